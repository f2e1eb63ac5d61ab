/*
 * Draws with Cairo into a premultiplied ARGB32 QImage the size of `dirty`, wrapping the image's
 * own bits as the Cairo surface.
 */
#include "TL_CairoPainting.h"

QImage TL_PaintWithCairo(const QRect& dirty, const std::function<void(cairo_t*)>& draw)
{
    QImage image(dirty.size(), QImage::Format_ARGB32_Premultiplied);
    // An empty rectangle gives a null image, which is returned without drawing.
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_ARGB32, image.width(),
                                                                   image.height(), int(image.bytesPerLine()));
    cairo_t* context = cairo_create(surface);
    // This shift puts view point (40, 10) of a dirty rect at (40, 10) on pixel (0, 0).
    cairo_translate(context, -dirty.x(), -dirty.y());
    draw(context);
    cairo_destroy(context);
    // The flush comes before the surface is destroyed so that pending drawing reaches the image
    // bits.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return image;
}
