/*
 * Paints a QtImage's bitmap into the Cairo port of the current graphics context. The engine's
 * point-based, bottom-up source rectangle becomes a pixel offset on a Cairo surface that wraps the
 * bitmap's memory. QtImage_draw is the unscaled case and forwards with a destination the size of
 * the source. drawInRect saves the port, builds a local space, clips, paints and restores, so the
 * context's matrix, clip and operator come back unchanged.
 */
#include "QtImageDrawing.h"

#include "GraphicsContexts/GraphicsContext.h"
#include "QtImage.h"

#include <cairo.h>

namespace {

// Copy replaces the destination's pixels, alpha included, and Clear erases them; every other
// operation, source-over among them, draws over.
cairo_operator_t DrawOperator(int operation)
{
    switch (operation) {
    case NSCompositeCopy: return CAIRO_OPERATOR_SOURCE;
    case NSCompositeClear: return CAIRO_OPERATOR_CLEAR;
    default: return CAIRO_OPERATOR_OVER;
    }
}

} // namespace

void QtImage_draw(QtImage* image, NSPoint at, NSRect source, int operation, float fraction)
{
    QtImage_drawInRect(image, {at.x, at.y, source.width, source.height}, source, operation, fraction);
}

void QtImage_drawInRect(QtImage* image, NSRect destination, NSRect source, int operation, float fraction)
{
    const NSPoint at{destination.x, destination.y};
    cairo_t* port = GraphicsContext_currentGraphicsPort();
    if (!port || !image)
        return;
    const QImage bitmap = image->PreferredBitmap().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QSizeF size = image->GetSize();
    if (bitmap.isNull() || size.width() <= 0 || size.height() <= 0 || source.width <= 0 || source.height <= 0)
        return;
    // Cairo borrows the converted bitmap's pixels without copying them, so the surface is
    // destroyed before bitmap leaves scope at the end.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        const_cast<uchar*>(bitmap.constBits()), CAIRO_FORMAT_ARGB32, bitmap.width(), bitmap.height(),
        int(bitmap.bytesPerLine()));
    cairo_save(port);
    cairo_matrix_t matrix;
    cairo_get_matrix(port, &matrix);
    const bool yUp = matrix.xx * matrix.yy - matrix.xy * matrix.yx < 0;  // a mirrored context grows upwards
    // Local space: the source rectangle's top left at the origin, y down.
    if (yUp) {
        cairo_translate(port, at.x, at.y + destination.height);
        cairo_scale(port, 1, -1);
    } else {
        cairo_translate(port, at.x, at.y);
    }
    cairo_scale(port, destination.width / source.width, destination.height / source.height);
    cairo_rectangle(port, 0, 0, source.width, source.height);
    cairo_clip(port);
    // Bitmap pixels per point; the source's top edge counted from the top.
    const double sx = bitmap.width() / size.width(), sy = bitmap.height() / size.height();
    // Example: for an image 15 points high, the source {0, 5, 20, 10} gives top 0, because its
    // upper edge is the image's upper edge.
    const double top = size.height() - (source.y + source.height);
    cairo_scale(port, 1 / sx, 1 / sy);
    cairo_set_source_surface(port, surface, -source.x * sx, -top * sy);
    cairo_pattern_set_filter(cairo_get_source(port), CAIRO_FILTER_NEAREST);
    cairo_set_operator(port, DrawOperator(operation));
    if (fraction >= 1)
        cairo_paint(port);
    else
        cairo_paint_with_alpha(port, fraction);
    cairo_restore(port);
    cairo_surface_destroy(surface);
}
