/*
 * Renders the drawer's current gradient paint into an ARGB image the size of the viewport. The
 * walk reads the stop list, the pattern builder turns its interior stops into a Cairo linear or
 * radial pattern, and the constructor paints that pattern through the drawer's device matrix. The
 * result is flipped so that row 0 is the top, and the destructor releases it.
 */
#include "Quartz/VS_CoreGradient.h"

#include "Quartz/VS_CoreCanvasDrawer.h"

#include "Canvas/VS_GradientStops.h"
#include "Color/CM_Color.h"
#include "Geometry/GR_Affine2d.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct VS_CoreGradientStop
{
    float position;
    float rgba[4];
};

// The stops a strip-by-strip renderer would visit: from the start extension
// up to the first position of 1 or more.
std::vector<VS_CoreGradientStop> VS_CoreGradientWalk(const VS_GradientStopData& data)
{
    std::vector<VS_CoreGradientStop> stops;
    const int32_t n = VS_GradientStopMarkerCount(data.color);
    // Index 0 is the start extension, 1 to n are the markers and n + 1 is the end extension; the
    // walk stops early at the first entry after the start whose position reaches 1.
    for (int32_t i = 0; i <= n + 1; ++i) {
        VS_CoreGradientStop s;
        s.position = VS_GradientStopColor(data, i, s.rgba);
        stops.push_back(s);
        if (i > 0 && s.position >= 1.0f)
            break;
    }
    return stops;
}

// A Cairo gradient over the interior stops; the extensions become Cairo's
// padding, which shows the same first and last colours.
cairo_pattern_t* VS_CoreGradientPattern(int32_t type, const std::vector<VS_CoreGradientStop>& stops,
                                        const GR_GradientGeometry& axis, const UT_Rect& area, bool opaque)
{
    // The first and last entries are the extensions, so fewer than three leaves no interior stop
    // to build a pattern from.
    if (stops.size() < 3)
        return nullptr;
    const size_t first = 1, last = stops.size() - 2;
    // The pattern's ends widen from [0, 1] to cover every stop. For example, positions -0.5 and
    // 1.5 give lo -0.5 and hi 1.5, so the linear endpoints become x0 - 0.5·dx and x0 + 1.5·dx.
    double lo = 0.0, hi = 1.0;
    for (size_t i = first; i <= last; ++i) {
        lo = std::min<double>(lo, stops[i].position);
        hi = std::max<double>(hi, stops[i].position);
    }
    cairo_pattern_t* pattern = nullptr;
    double x0 = axis.x0, y0 = axis.y0, x1 = axis.x1, y1 = axis.y1;
    if (type == 2) {
        // A radius can't be negative, so radial offsets start at the centre and the outer circle
        // is the axis length times hi.
        lo = 0.0;
        const double r = std::hypot(x1 - x0, y1 - y0);
        pattern = cairo_pattern_create_radial(x0, y0, 0.0, x0, y0, r * hi);
    } else {
        if (x0 == x1 && y0 == y1) {
            // No axis: across the filled area's width, unrotated.
            x0 = area.x0;
            x1 = area.x1;
            y0 = y1 = area.y0;
        }
        const double dx = x1 - x0, dy = y1 - y0;
        pattern = cairo_pattern_create_linear(x0 + lo * dx, y0 + lo * dy, x0 + hi * dx, y0 + hi * dy);
    }
    for (size_t i = first; i <= last; ++i) {
        const VS_CoreGradientStop& s = stops[i];
        // hi - lo is at least 1, so the division is always defined; with lo -0.5 and hi 1.5,
        // position 0 maps to offset 0.25.
        const double offset = std::clamp((s.position - lo) / (hi - lo), 0.0, 1.0);
        cairo_pattern_add_color_stop_rgba(pattern, offset, s.rgba[0], s.rgba[1], s.rgba[2], opaque ? 1.0 : s.rgba[3]);
    }
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    return pattern;
}

} // namespace

VS_CoreGradient::VS_CoreGradient(VS_CoreCanvasDrawer& drawer, const UT_Rect& gradientRect)
{
    UT_Rect viewport = drawer.GetViewportRect();
    viewport.Normalize();
    const int x = static_cast<int>(viewport.x0), y = static_cast<int>(viewport.y0);
    const int width = static_cast<int>(viewport.Width()), height = static_cast<int>(viewport.Height());
    m_drawRect = UT_Rect(x, y, double(x) + width, double(y) + height);
    // Nothing is drawn into a viewport of one pixel or less.
    if (width <= 1 || height <= 1)
        return;
    const VS_GradientData& paint = drawer.GetCurrentColor();
    const CM_Color* color = paint.GetColorRef() && paint.GetSource() ? paint.GetGradientColor() : nullptr;
    if (!color || color->GetMarkers().empty())
        return;
    const int32_t type = color->GetGradientType();
    // Only types 0 to 2 are drawn; type 2 builds a radial pattern and the others a linear one.
    if (type < 0 || type > 2)
        return;
    GR_GradientGeometry axis;
    paint.GetGradientGeometry(&axis);
    VS_GradientStopData data;
    data.color = color;
    data.transform = paint.GetColorTransform();
    data.start = type == 2 ? 0.0f : -32000.0f;
    data.end = 32000.0f;
    UT_Rect area = gradientRect;
    area.Normalize();
    // When the drawer isn't blending, every stop's alpha is forced to 1.
    const bool opaque = !drawer.GetBlending();
    cairo_pattern_t* pattern = VS_CoreGradientPattern(type, VS_CoreGradientWalk(data), axis, area, opaque);
    if (!pattern)
        return;

    m_image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(m_image);
    // Device space (y up) onto the image rows (row 0 at the top).
    cairo_translate(cr, 0.0, height);
    cairo_scale(cr, 1.0, -1.0);
    cairo_translate(cr, -x, -y);
    GR_Affine2d a;
    a.FromMatrix4(drawer.GetDeviceMatrix());
    cairo_matrix_t toDevice;
    // The model-to-device affine becomes the pattern's user space, so the gradient axis is read in
    // model coordinates.
    cairo_matrix_init(&toDevice, a.a, a.c, a.b, a.d, a.tx, a.ty);
    cairo_matrix_t check = toDevice;
    // A singular matrix paints nothing, and the image stays fully transparent.
    if (cairo_matrix_invert(&check) == CAIRO_STATUS_SUCCESS) {
        cairo_transform(cr, &toDevice);
        cairo_set_source(cr, pattern);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_flush(m_image);
}

VS_CoreGradient::~VS_CoreGradient()
{
    // The image is null when the constructor returned before creating it.
    if (m_image)
        cairo_surface_destroy(m_image);
}
