// Qt implementation of the bitmap library's window-system images.
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Images/BM_NSImage.h"
#include "GraphicsContexts/GraphicsContext.h"
#include "QtImageDrawing.h"
#include "QtImage.h"

namespace {

// Reads are retried back to back, with no pause between attempts.
constexpr int kLoadAttempts = 5;

QtImage* NewImageWith(QImage bitmap)
{
    auto* image = new QtImage(QSizeF(bitmap.width(), bitmap.height()));
    image->AddRepresentation(std::move(bitmap));
    return image;
}

// Answers null when the reference is not a QtImage or has no representations. Otherwise it answers
// the first representation, which the functions below treat as the image's bitmap.
const QtImage::Representation* FirstBitmap(NSImageRef image)
{
    QtImage* qt = QtImage_from(image);
    if (!qt || qt->Representations().empty())
        return nullptr;
    return &qt->Representations().front();
}

// Installs a thumbnail bitmap as the image's only representation.
NSImageRef InstallThumbnail(NSImageRef image, QImage bitmap, std::uint32_t width, std::uint32_t height)
{
    // A reference that is not a QtImage gets a new image of the thumbnail's size. Either way, the
    // image returned holds just this bitmap.
    QtImage* qt = QtImage_from(image);
    if (!qt)
        qt = new QtImage(QSizeF(width, height));
    auto& representations = qt->Representations();
    while (!representations.empty())
        representations.pop_back();  // the last one first
    qt->AddRepresentation(std::move(bitmap));
    return qt;
}

} // namespace

NSImageRef BM_NSImageWithContentsOfFile(const char* path)
{
    if (!path)
        return nullptr;
    // A file still being written can read as nothing for a moment: retry.
    for (int attempt = 0; attempt < kLoadAttempts; ++attempt) {
        QImageReader reader(QString::fromUtf8(path));
        QImage bitmap = reader.read();
        if (!bitmap.isNull() && bitmap.width() > 0 && bitmap.height() > 0)
            return NewImageWith(std::move(bitmap));
    }
    return nullptr;
}

NSImageRef BM_NSImageWithSize(float width, float height)
{
    return new QtImage(QSizeF(width, height));
}

NSImageRef BM_NSImageRecompressTIFF(NSImageRef image)
{
    const QtImage::Representation* first = FirstBitmap(image);
    NSImageRef result = nullptr;
    if (first && !first->bitmap.isNull()) {
        // A plain, uncompressed copy of the pixels that owns its memory.
        QImage copy = first->bitmap.convertToFormat(QImage::Format_RGBA8888);
        copy.detach();
        auto* fresh = new QtImage(QtImage_from(image)->GetSize());
        fresh->AddRepresentation(std::move(copy));
        result = fresh;
    }
    // The image passed in is released whether or not a copy was made. The caller owns only the
    // result, which is null when there was no bitmap.
    BM_NSObjectRelease(image);
    return result;
}

std::uint32_t BM_NSImageWidth(NSImageRef image)
{
    QtImage* qt = QtImage_from(image);
    // Fractional sizes are truncated, so 12.7 gives 12. Zero or negative sizes and non-QtImage
    // references give 0.
    return qt && qt->GetSize().width() > 0 ? std::uint32_t(qt->GetSize().width()) : 0;
}

std::uint32_t BM_NSImageHeight(NSImageRef image)
{
    QtImage* qt = QtImage_from(image);
    return qt && qt->GetSize().height() > 0 ? std::uint32_t(qt->GetSize().height()) : 0;
}

int BM_NSImageBitsPerPixel(NSImageRef image)
{
    const QtImage::Representation* first = FirstBitmap(image);
    // Answers the depth of the first representation, such as 32 for a 32-bit format, or 0 when
    // there is none.
    return first ? first->bitmap.depth() : 0;
}

void* BM_NSImageBitmapData(NSImageRef image)
{
    QtImage* qt = QtImage_from(image);
    if (!qt || qt->Representations().empty())
        return nullptr;
    QtImage::Representation& first = qt->Representations().front();
    if (first.planar || first.bitmap.isNull())
        return nullptr;
    // bits() is QImage's non-const accessor, so a bitmap sharing its data with another QImage is
    // detached first and the pointer is this image's own.
    return first.bitmap.bits();
}

void BM_NSImageDrawInRect(NSImageRef image, float x1, float y1, float x2, float y2, float sx1, float sy1, float sx2,
                          float sy2)
{
    // Corners become rectangles: x1 10 and x2 50 give a width of 40. Reversed source corners give
    // a negative size, and drawInRect then draws nothing.
    QtImage_drawInRect(QtImage_from(image), {x1, y1, x2 - x1, y2 - y1}, {sx1, sy1, sx2 - sx1, sy2 - sy1},
                       NSCompositeSourceOver, 1.0f);
}

void BM_ClearRect(float x, float y, float width, float height)
{
    GraphicsContext_fillRectUsingOperation({x, y, width, height}, NSCompositeClear);
}

NSImageRef BM_NSImageFromRgbaPixels(float width, float height, void* pixels)
{
    if (!pixels)
        return nullptr;
    const int w = int(width), h = int(height);
    // The QImage is built over the caller's buffer without copying it, with rows packed at four
    // bytes per pixel: a width of 10 puts rows 40 bytes apart. Width and height are truncated to
    // whole pixels.
    QImage view(static_cast<uchar*>(pixels), w, h, qsizetype(w) * 4, QImage::Format_RGBA8888);
    auto* image = new QtImage(QSizeF(width, height));
    image->AddRepresentation(std::move(view));
    return image;
}

NSImageRef Thumbnail_ImageFromArgb32(NSImageRef image, const void* pixels, std::uint32_t width, std::uint32_t height,
                                     std::size_t rowBytes)
{
    // A fresh RGBA bitmap. It is null when allocation fails or a size is zero, and then the image
    // passed in comes back unchanged.
    QImage bitmap(int(width), int(height), QImage::Format_RGBA8888);
    if (bitmap.isNull() || !pixels)
        return image;
    const auto* source = static_cast<const std::uint8_t*>(pixels);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* s = source + std::size_t(y) * rowBytes;
        std::uint8_t* d = bitmap.scanLine(int(y));
        // Each source pixel's first byte moves to the fourth place and the other three move up
        // one, turning ARGB byte order into RGBA.
        for (std::uint32_t x = 0; x < width; ++x, s += 4, d += 4) {
            d[0] = s[1];
            d[1] = s[2];
            d[2] = s[3];
            d[3] = s[0];
        }
    }
    return InstallThumbnail(image, std::move(bitmap), width, height);
}

NSImageRef Thumbnail_ImageFromRgba32(NSImageRef image, const void* pixels, std::size_t byteCount,
                                     std::uint32_t width, std::uint32_t height, std::size_t rowBytes)
{
    // Bad input hands back the image unchanged; rows must hold at least four bytes per pixel.
    if (!pixels || rowBytes < std::size_t(width) * 4 || width == 0 || height == 0)
        return image;
    // A bitmap whose rows are rowBytes apart, in memory it owns.
    const std::size_t size = rowBytes * height;
    // The buffer is zero-filled, so input shorter than rowBytes times height leaves the remaining
    // bytes transparent black. For example, rowBytes 48 and height 5 give 240 bytes.
    auto* memory = new std::uint8_t[size]();
    std::memcpy(memory, pixels, std::min(byteCount, size));
    // The deleter frees the buffer when the last QImage sharing it goes away.
    QImage bitmap(memory, int(width), int(height), qsizetype(rowBytes), QImage::Format_RGBA8888,
                  [](void* data) { delete[] static_cast<std::uint8_t*>(data); }, memory);
    return InstallThumbnail(image, std::move(bitmap), width, height);
}
