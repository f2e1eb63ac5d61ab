/*
 * Converts curves between cairo paths and the element list. loadFromCairo reads a context's
 * current path, and build captures whatever a drawing callback puts on a scratch context.
 * appendToCairo replays the elements onto a context, mapped returns a transformed copy, and
 * controlPointBounds boxes every stored point.
 */
#include "ColorUI/OnlyViewPath.h"

#include <cairo.h>

#include <algorithm>

void OnlyViewPath::loadFromCairo(cairo_t* cr)
{
    // Clearing comes first, so a failed copy or an error status leaves the path empty rather than
    // stale.
    clear();
    cairo_path_t* path = cairo_copy_path(cr);
    if (!path)
        return;
    if (path->status == CAIRO_STATUS_SUCCESS) {
        // Each cairo path element is a header followed by its points, and header.length counts the
        // header too: at(1) is the first point, and stepping by length lands on the next header.
        for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
            const cairo_path_data_t* d = &path->data[i];
            auto at = [d](int k) { return QPointF(d[k].point.x, d[k].point.y); };
            switch (d->header.type) {
            case CAIRO_PATH_MOVE_TO: moveTo(at(1)); break;
            case CAIRO_PATH_LINE_TO: lineTo(at(1)); break;
            case CAIRO_PATH_CURVE_TO: curveTo(at(1), at(2), at(3)); break;
            case CAIRO_PATH_CLOSE_PATH: close(); break;
            }
        }
    }
    cairo_path_destroy(path);
}

void OnlyViewPath::build(const std::function<void(cairo_t*)>& draw)
{
    // The 1×1 surface only exists so that a context can be created; the copied path is in user
    // space, so the surface size does not clip it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    // The path is read before the context is destroyed, because it lives in the context.
    loadFromCairo(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void OnlyViewPath::appendToCairo(cairo_t* cr) const
{
    for (const Element& e : m_elements) {
        switch (e.kind) {
        case MoveTo: cairo_move_to(cr, e.points[0].x(), e.points[0].y()); break;
        case LineTo: cairo_line_to(cr, e.points[0].x(), e.points[0].y()); break;
        case CurveTo:
            cairo_curve_to(cr, e.points[0].x(), e.points[0].y(), e.points[1].x(), e.points[1].y(), e.points[2].x(),
                           e.points[2].y());
            break;
        case Close: cairo_close_path(cr); break;
        }
    }
}

OnlyViewPath OnlyViewPath::mapped(const QTransform& t) const
{
    OnlyViewPath out;
    out.m_elements = m_elements;
    for (Element& e : out.m_elements)
        for (QPointF& p : e.points)
            p = t.map(p);
    return out;
}

QRectF OnlyViewPath::controlPointBounds() const
{
    bool any = false;
    double left = 0, right = 0, bottom = 0, top = 0;
    for (const Element& e : m_elements) {
        // Only the slots each kind fills are counted (three for a curve-to, none for close, one
        // otherwise), so the zeroed unused slots never pull the box to the origin. Example:
        // moveTo(1,2), then curveTo((0,5),(3,1),(4,4)) gives left 0, right 4, bottom 1 and top 5,
        // that is QRectF(0,1,4,4).
        const int used = e.kind == CurveTo ? 3 : (e.kind == Close ? 0 : 1);
        for (int k = 0; k < used; ++k) {
            const QPointF& p = e.points[k];
            // The first point seeds all four edges; a later point only widens them.
            if (!any) {
                left = right = p.x();
                bottom = top = p.y();
                any = true;
                continue;
            }
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            bottom = std::min(bottom, p.y());
            top = std::max(top, p.y());
        }
    }
    return any ? QRectF(left, bottom, right - left, top - bottom) : QRectF();
}
