#include "Images/NSImages.h"

#include <QByteArray>
#include <QImageReader>

// Kept apart from the other image functions: test programs give the file
// panels their own list of image types while drawing through the Qt ones.
std::vector<std::string> NSImage_imageFileTypes()
{
    std::vector<std::string> types;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        types.push_back(format.toLower().toStdString());
    return types;
}
