/*
 * Fills an axis-aligned box with an opaque colour by writing straight into an ARGB32 image
 * surface's memory, without going through cairo's rasteriser. TL_FillPixelBox first checks that
 * the context's state allows this. When it does not, the function returns false with nothing
 * drawn, so the caller can draw the box through cairo instead. Otherwise it moves the box into
 * device pixels and intersects it with each clip rectangle, and TL_WriteBox clamps each piece to
 * the surface and marks it dirty.
 */
#include "Draw/TL_DirectPixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Only a pure whole-pixel offset keeps user units equal to device pixels. The 1e6 bound keeps the
// offsets far inside the range of long once they are added to coordinates.
bool TL_IsWholeTranslation(const cairo_matrix_t& m)
{
    return m.xx == 1.0 && m.yy == 1.0 && m.xy == 0.0 && m.yx == 0.0 && m.x0 == std::floor(m.x0) &&
           m.y0 == std::floor(m.y0) && std::abs(m.x0) < 1e6 && std::abs(m.y0) < 1e6;
}

// The box is half-open, covering columns x0 to x1 - 1. Rows are addressed by stride, which may
// exceed width times 4.
void TL_WriteBox(cairo_surface_t* surface, long x0, long y0, long x1, long y1, uint32_t pixel)
{
    x0 = std::max(x0, 0L);
    y0 = std::max(y0, 0L);
    x1 = std::min(x1, long(cairo_image_surface_get_width(surface)));
    y1 = std::min(y1, long(cairo_image_surface_get_height(surface)));
    if (x0 >= x1 || y0 >= y1)
        return;
    unsigned char* data = cairo_image_surface_get_data(surface);
    const long stride = cairo_image_surface_get_stride(surface);
    for (long y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        std::fill(row + x0, row + x1, pixel);
    }
    cairo_surface_mark_dirty_rectangle(surface, int(x0), int(y0), int(x1 - x0), int(y1 - y0));
}

} // namespace

bool TL_FillPixelBox(cairo_t* context, double x0, double y0, double x1, double y1, const TL_Color& color)
{
    cairo_surface_t* surface = cairo_get_target(context);
    // While a group is pushed, drawing goes to the group's surface and not to the target, so
    // writing the target would be wrong.
    if (cairo_get_group_target(context) != surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32)
        return false;
    const cairo_operator_t op = cairo_get_operator(context);
    // With an opaque pixel, OVER and SOURCE give the same result, so a plain store matches either
    // operator.
    if (op != CAIRO_OPERATOR_OVER && op != CAIRO_OPERATOR_SOURCE)
        return false;
    cairo_matrix_t matrix;
    cairo_get_matrix(context, &matrix);
    if (!TL_IsWholeTranslation(matrix))
        return false;
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(context);
    // A failed status means the clip cannot be expressed as rectangles.
    const bool rectangles = clip->status == CAIRO_STATUS_SUCCESS;
    if (!rectangles) {
        cairo_rectangle_list_destroy(clip);
        return false;
    }
    // Opaque: cairo's 16-bit channel of c / 255 is c * 257, whose top byte
    // is c again.
    const uint32_t pixel = 0xff000000u | uint32_t(color.GetRed()) << 16 | uint32_t(color.GetGreen()) << 8 |
                           uint32_t(color.GetBlue());
    // Example: x0 5, x1 2 and an offset of 10 give left 12 and right 15, which fills columns 12 to
    // 14.
    const long left = long(std::min(x0, x1) + matrix.x0), right = long(std::max(x0, x1) + matrix.x0);
    const long top = long(std::min(y0, y1) + matrix.y0), bottom = long(std::max(y0, y1) + matrix.y0);
    // Flushing before touching memory makes any drawing cairo still holds land first.
    cairo_surface_flush(surface);
    // The clip's rectangles are in user space; whole ones under a whole
    // translation, as the tracks' dirty rectangles are. A clip that is
    // neither covers everything (an unclipped context reports one
    // rectangle of the whole surface).
    bool wrote = true;
    // A single fractional clip rectangle makes the function give up before writing anything, so
    // the caller draws the whole box itself.
    for (int i = 0; i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& r = clip->rectangles[i];
        if (r.x != std::floor(r.x) || r.y != std::floor(r.y) || r.width != std::floor(r.width) ||
            r.height != std::floor(r.height)) {
            wrote = false;
            break;
        }
    }
    if (wrote) {
        for (int i = 0; i < clip->num_rectangles; ++i) {
            const cairo_rectangle_t& r = clip->rectangles[i];
            const long cx0 = long(r.x + matrix.x0), cy0 = long(r.y + matrix.y0);
            TL_WriteBox(surface, std::max(left, cx0), std::max(top, cy0), std::min(right, cx0 + long(r.width)),
                        std::min(bottom, cy0 + long(r.height)), pixel);
        }
    }
    cairo_rectangle_list_destroy(clip);
    return wrote;
}
