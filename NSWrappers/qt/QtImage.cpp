/*
 * Resizes an image and gives it a drawing focus. FocusSurface turns the representations into a
 * single premultiplied ARGB bitmap of the image's pixel size, redrawing the old preferred bitmap
 * into it, and wraps that bitmap's memory in a Cairo surface. The surface is cached until the
 * pixels move or the size changes.
 */
#include "QtImage.h"

#include <QPainter>
#include <cairo.h>
#include <cmath>

namespace {

QSize ImagePixelSize(QSizeF size)
{
    // Each side is rounded up and negatives become zero: 10.2 by 0.5 points give 11 by 1 pixels.
    return QSize(int(std::ceil(std::max(0.0, size.width()))), int(std::ceil(std::max(0.0, size.height()))));
}

} // namespace

QtImage::~QtImage()
{
    DropFocusSurface();
}

void QtImage::DropFocusSurface()
{
    if (m_focusSurface)
        cairo_surface_destroy(m_focusSurface);
    m_focusSurface = nullptr;
    m_focusPixels = nullptr;
}

void QtImage::SetSize(QSizeF size)
{
    if (size == m_size)
        return;
    m_size = size;
    if (!m_scalesWhenResized)
        return;
    const QSize pixels = ImagePixelSize(size);
    for (Representation& r : m_representations)
        if (!r.bitmap.isNull() && !pixels.isEmpty())
            r.bitmap = r.bitmap.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Scaled bitmaps live in new memory, so the cached surface would still point at the old
    // pixels.
    DropFocusSurface();
}

bool QtImage::CanDraw() const
{
    return !ImagePixelSize(m_size).isEmpty();
}

NSRect QtImage::FocusBounds() const
{
    return {0, 0, float(m_size.width()), float(m_size.height())};
}

cairo_surface_t* QtImage::FocusSurface()
{
    const QSize pixels = ImagePixelSize(m_size);
    if (pixels.isEmpty())
        return nullptr;
    const bool usable = !m_representations.empty() &&
                        m_representations.front().bitmap.format() == QImage::Format_ARGB32_Premultiplied &&
                        m_representations.front().bitmap.size() == pixels;
    if (!usable) {
        // Drawing goes into one bitmap of the image's size that shows what
        // the image showed so far.
        QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        const QImage old = PreferredBitmap();
        if (!old.isNull()) {
            QPainter painter(&canvas);
            painter.drawImage(QRect(QPoint(0, 0), pixels), old);
        }
        m_representations.clear();
        AddRepresentation(std::move(canvas));
    }
    QImage& canvas = m_representations.front().bitmap;
    uchar* bits = canvas.bits();  // detached: Cairo writes into this memory
    // The cached surface is kept only while the bitmap's memory is the same; if bits() detached
    // into new memory, a new surface is made.
    if (m_focusSurface && m_focusPixels == bits)
        return m_focusSurface;
    DropFocusSurface();
    m_focusPixels = bits;
    // Cairo writes into the QImage's memory without owning it, so the bitmap has to outlive the
    // surface.
    m_focusSurface = cairo_image_surface_create_for_data(bits, CAIRO_FORMAT_ARGB32, canvas.width(), canvas.height(),
                                                         int(canvas.bytesPerLine()));
    return m_focusSurface;
}
