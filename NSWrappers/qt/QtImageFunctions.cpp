// Qt implementation of the engine's image functions; drawing goes through
// the Cairo port of the current graphics context.
#include <QImageReader>
#include <QPainter>
#include <cairo.h>
#include <filesystem>
#include <map>
#include <string>

#include "Bundle/NSBundleRef.h"
#include "GraphicsContexts/GraphicsContext.h"
#include "GraphicsContexts/GridRotation.h"
#include "GridImage.h"
#include "Images/BM_NSImage.h"
#include "Images/NSImages.h"
#include "QtImageDrawing.h"

namespace {

// Every image found by name is kept for the rest of the program, so the same name always answers
// the same pointer.
std::map<std::string, NSImageRef>& NamedImages()
{
    static std::map<std::string, NSImageRef> images;
    return images;
}

NSImageRef LoadNamed(const std::string& name)
{
    // The bare name is tried first, then each extension in this order; the first file that loads
    // wins.
    for (const char* extension : {"", "png", "tiff", "tif", "jpg"}) {
        const std::filesystem::path path = NSBundle_pathForResource(name, extension);
        if (path.empty())
            continue;
        if (NSImageRef image = NSImageRef_imageWithContentsOfFile(path.string().c_str()))
            return image;
    }
    return nullptr;
}

} // namespace

// Rotates the current graphics context, not an angle stored in the grid image.
void GridImage::rotateByDegrees(float degrees, float tx, float ty)
{
    GridRotation_rotateCurrentContext(degrees, tx, ty);
}

NSImageRef NSImageRef_imageWithSize(float width, float height)
{
    return new QtImage(QSizeF(width, height));
}

NSImageRef NSImageRef_imageWithBitmapData(float width, float height, unsigned char** planes)
{
    // Only the first plane is read, as packed RGBA pixels.
    return planes ? BM_NSImageFromRgbaPixels(width, height, planes[0]) : nullptr;
}

NSImageRef NSImageRef_imageNamed(const char* name)
{
    // Null and empty names answer null without touching the cache.
    if (!name || !*name)
        return nullptr;
    auto& images = NamedImages();
    auto found = images.find(name);
    if (found != images.end())
        return found->second;
    NSImageRef image = LoadNamed(name);
    // A failed load is not cached, so each later call with that name searches the bundle again.
    if (image)
        images.emplace(name, image);
    return image;
}

NSImageRef NSImageRef_imageWithContentsOfFile(const char* path)
{
    if (!path)
        return nullptr;
    // Makes one read attempt, unlike BM_NSImageWithContentsOfFile; the image's size in points is
    // its size in pixels.
    QImageReader reader(QString::fromUtf8(path));
    QImage bitmap = reader.read();
    if (bitmap.isNull() || bitmap.width() <= 0 || bitmap.height() <= 0)
        return nullptr;
    auto* image = new QtImage(QSizeF(bitmap.width(), bitmap.height()));
    image->AddRepresentation(std::move(bitmap));
    return image;
}

NSImageRef NSImageRef_setSizeScaling(NSImageRef image, float width, float height, bool scales)
{
    if (QtImage* qt = QtImage_from(image)) {
        qt->SetScalesWhenResized(scales);
        qt->SetSize(QSizeF(width, height));
    }
    return image;
}

void NSImageRef_setSize(NSImageRef image, float width, float height)
{
    if (QtImage* qt = QtImage_from(image))
        qt->SetSize(QSizeF(width, height));
}

void NSImageRef_lockFocus(NSImageRef image)
{
    NSFocusStack_lock(QtImage_from(image));
}

void NSImageRef_unlockFocus(NSImageRef image)
{
    NSFocusStack_unlock(QtImage_from(image));
}

void NSImageRef_clear(NSImageRef image)
{
    if (QtImage* qt = QtImage_from(image)) {
        const QSizeF size = qt->GetSize();
        // The rectangle sits at the origin of whatever context is current, so this clears the
        // image only when that context draws into it.
        GraphicsContext_fillRectUsingOperation({0, 0, float(size.width()), float(size.height())}, NSCompositeClear);
    }
}

void NSImageRef_compositeCopyToPoint(float x, float y, NSImageRef image)
{
    QtImage* qt = QtImage_from(image);
    // Copy puts the image's own alpha in place of the destination's, transparent pixels included,
    // where the over variant below keeps what shows through.
    if (qt)
        QtImage_draw(qt, {x, y}, {0, 0, float(qt->GetSize().width()), float(qt->GetSize().height())}, NSCompositeCopy, 1);
}

void NSImageRef_compositeOverToPoint(float x, float y, NSImageRef image)
{
    QtImage* qt = QtImage_from(image);
    if (qt)
        QtImage_draw(qt, {x, y}, {0, 0, float(qt->GetSize().width()), float(qt->GetSize().height())},
                     NSCompositeSourceOver, 1);
}

void NSImageRef_compositeToPoint(NSImageRef image, float x, float y, int operation)
{
    // The whole image is drawn with the caller's operation at full opacity.
    QtImage* qt = QtImage_from(image);
    if (qt)
        QtImage_draw(qt, {x, y}, {0, 0, float(qt->GetSize().width()), float(qt->GetSize().height())},
                     operation, 1);
}

void NSImageRef_compositeInsetToPoint(float x, float y, NSImageRef image, float inset)
{
    QtImage* qt = QtImage_from(image);
    if (!qt)
        return;
    const QSizeF size = qt->GetSize();
    // Example: a 20 by 10 image with inset 2 draws the source {2, 2, 16, 6}; an inset of 5 leaves
    // a height of 0 and draws nothing.
    const NSRect source{inset, inset, float(size.width()) - 2 * inset, float(size.height()) - 2 * inset};
    if (source.width > 0 && source.height > 0)
        QtImage_draw(qt, {x, y}, source, NSCompositeSourceOver, 1);
}

bool NSImageRef_bitmapData(NSImageRef image, unsigned char** pixels, float* width, float* height, int* rowBytes)
{
    QtImage* qt = QtImage_from(image);
    const QImage bitmap = qt ? qt->PreferredBitmap() : QImage();
    unsigned char* data = nullptr;
    float w = 0, h = 0;
    int row = 0;
    if (!bitmap.isNull()) {
        // The RGBA copy is kept in the image, so the returned pointer stays valid after this call;
        // a later call reassigns it and can free the earlier pixels.
        QImage& exported = qt->ExportedBitmap();
        exported = bitmap.convertToFormat(QImage::Format_RGBA8888);
        data = exported.bits();
        w = float(exported.width());
        h = float(exported.height());
        row = int(exported.bytesPerLine());
    }
    // Each output is optional. On failure the given ones get null and zeros, and the result is
    // false.
    if (pixels)
        *pixels = data;
    if (width)
        *width = w;
    if (height)
        *height = h;
    if (rowBytes)
        *rowBytes = row;
    return data != nullptr;
}

NSImageRef NSImageRef_createGridImage(float width, float height)
{
    return new GridImage(QSizeF(width, height));
}

void NSImageRef_setGridImageAngle(NSImageRef image, float degrees)
{
    if (GridImage* grid = GridImage_from(image))
        grid->setAngle(degrees);
}

float NSImageRef_gridImageAngle(NSImageRef image)
{
    GridImage* grid = GridImage_from(image);
    // References that GridImage_from does not accept answer 0.
    return grid ? grid->angle() : 0.0f;
}

void NSImageRef_rotateGridImage(NSImageRef image, float degrees, float tx, float ty)
{
    if (GridImage* grid = GridImage_from(image))
        grid->rotateByDegrees(degrees, tx, ty);
}
