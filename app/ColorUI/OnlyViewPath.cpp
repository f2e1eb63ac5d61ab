#include "ColorUI/OnlyViewPath.h"

#include <cairo.h>

void OnlyViewPath::loadFromCairo(cairo_t* cr)
{
    clear();
    cairo_path_t* path = cairo_copy_path(cr);
    if (!path)
        return;
    if (path->status == CAIRO_STATUS_SUCCESS) {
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
