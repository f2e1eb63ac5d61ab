/*
 * Looks the name up in the bundle as .png, then .tiff, then .tif, returning the first that exists
 * and decodes; an unreadable file falls through to the next extension.
 */
#include "Shell/ShellNamedImage.h"

#include "Bundle/NSBundleRef.h"

std::optional<QImage> ShellNamedImage(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    for (const char* extension : {"png", "tiff", "tif"}) {
        const std::filesystem::path path = NSBundle_pathForResource(name, extension);
        if (path.empty())
            continue;
        QImage image(QString::fromStdString(path.string()));
        if (!image.isNull())
            return image;
    }
    return std::nullopt;
}
