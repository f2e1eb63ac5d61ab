/*
 * Turns Qt icons for a file or a file type into new images of 32 by 32. For a path, the platform's
 * file icon provider decides. For a type, the MIME database picks a type from the name "file."
 * plus the extension, and the icon theme is asked for its icon, then its generic icon, then the
 * plain file icon.
 */
#include "Workspace/NSWorkspaceIcons.h"

#include "QtImage.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>

namespace {

constexpr int kIconSize = 32;

// Null when there is no icon or rendering it gives no pixels; otherwise every call makes a new
// image.
NSImageRef ImageOf(const QIcon& icon)
{
    if (icon.isNull())
        return nullptr;
    QImage bitmap = icon.pixmap(kIconSize, kIconSize).toImage();
    if (bitmap.isNull())
        return nullptr;
    auto* image = new QtImage(QSizeF(kIconSize, kIconSize));
    image->AddRepresentation(std::move(bitmap));
    return image;
}

} // namespace

NSImageRef NSWorkspace_iconForFile(std::string_view path)
{
    QFileIconProvider provider;
    return ImageOf(provider.icon(QFileInfo(QString::fromUtf8(path.data(), qsizetype(path.size())))));
}

NSImageRef NSWorkspace_iconForFileType(std::string_view type)
{
    const QString name = QStringLiteral("file.") + QString::fromUtf8(type.data(), qsizetype(type.size()));
    // MatchExtension looks only at the name, so no such file needs to exist.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(mime.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(mime.genericIconName());
    if (icon.isNull())
        icon = QFileIconProvider().icon(QFileIconProvider::File);
    return ImageOf(icon);
}
