/*
 * Renders a caller's drawing into a QImage. The image's own pixel buffer is wrapped in a Cairo
 * surface, and the draw callback gets a graphics context over that surface.
 */
#include "ColorUI/CUI_CairoPainting.h"

#include "GraphicsContexts/VS_BitmapGraphicsContext.h"

#include <cairo.h>

#include <memory>

QImage CUI_PaintWithCairo(QSize size, const std::function<void(NSGraphicsContext*)>& draw)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A size Qt cannot allocate, such as an empty one, comes back as a null image and no surface
    // is made.
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    // Cairo writes straight into the image's bits at the image's stride. Both formats are
    // native-endian premultiplied 32-bit ARGB, so the pixels need no conversion afterwards.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_ARGB32, image.width(),
                                                                   image.height(), int(image.bytesPerLine()));
    cairo_t* cr = cairo_create(surface);
    {
        std::unique_ptr<VS_BitmapGraphicsContext> context(VS_BitmapGraphicsContext::newGraphicsContextWithCGContext(cr));
        draw(context.get());
    }
    cairo_destroy(cr);
    // The flush completes pending drawing into the image's memory before the surface is released.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return image;
}
