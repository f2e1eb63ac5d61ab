/*
 * Builds bezier paths as lists of segments and replays them into the current Cairo context to fill
 * or stroke them. Each path function ignores a null path, and drawing also does nothing when there
 * is no current port. Points are kept in double precision, so retransforming rewrites them in
 * place and a later fill or stroke draws the new coordinates.
 */
#include "Paths/NSBezierPathRef.h"

#include "GraphicsContexts/GraphicsContext.h"

#include <cairo.h>

namespace {

using PathSegment = NSBezierPathObject::Segment;
using PathElement = NSBezierPathObject::Element;

// Copies the values pairwise into the point slots in call order. Unused slots stay zero, and
// ClosePath passes no values. Every caller passes at most three pairs, which is the number of
// slots.
void AddPathSegment(NSBezierPathRef path, PathElement element, std::initializer_list<double> xy)
{
    if (!path)
        return;
    PathSegment segment{element, {{0, 0}, {0, 0}, {0, 0}}};
    int i = 0;
    for (auto it = xy.begin(); it != xy.end(); it += 2, ++i) {
        segment.points[i][0] = *it;
        segment.points[i][1] = *(it + 1);
    }
    path->Segments().push_back(segment);
}

// Builds the path in the current Cairo context; none when there is no context.
cairo_t* TracePathInPort(NSBezierPathRef path)
{
    cairo_t* port = GraphicsContext_currentGraphicsPort();
    if (!port || !path)
        return nullptr;
    // Clears any path the port already held, so each fill or stroke draws only this path.
    cairo_new_path(port);
    for (const PathSegment& s : path->Segments()) {
        switch (s.element) {
        case PathElement::MoveTo: cairo_move_to(port, s.points[0][0], s.points[0][1]); break;
        case PathElement::LineTo: cairo_line_to(port, s.points[0][0], s.points[0][1]); break;
        // Cairo takes control 1, then control 2, then the end point, which is the order
        // NSBezierPathRef_curveTo stored them in.
        case PathElement::CurveTo:
            cairo_curve_to(port, s.points[0][0], s.points[0][1], s.points[1][0], s.points[1][1], s.points[2][0],
                           s.points[2][1]);
            break;
        case PathElement::ClosePath: cairo_close_path(port); break;
        }
    }
    return port;
}

cairo_matrix_t PathCairoMatrix(const NSAffineTransformStruct& t)
{
    cairo_matrix_t m;
    // Cairo's xx, yx, xy, yy order lines up with m11, m12, m21, m22, giving x' = m11·x + m21·y +
    // tX as the header states.
    cairo_matrix_init(&m, t.m11, t.m12, t.m21, t.m22, t.tX, t.tY);
    return m;
}

} // namespace

NSBezierPathRef NSBezierPathRef_create()
{
    return new NSBezierPathObject;
}

void NSBezierPathRef_release(NSBezierPathRef path)
{
    delete path;
}

void NSBezierPathRef_moveTo(NSBezierPathRef path, float x, float y)
{
    AddPathSegment(path, PathElement::MoveTo, {x, y});
}

void NSBezierPathRef_lineTo(NSBezierPathRef path, float x, float y)
{
    AddPathSegment(path, PathElement::LineTo, {x, y});
}

void NSBezierPathRef_curveTo(NSBezierPathRef path, float x, float y, float cp1x, float cp1y, float cp2x, float cp2y)
{
    AddPathSegment(path, PathElement::CurveTo, {cp1x, cp1y, cp2x, cp2y, x, y});
}

void NSBezierPathRef_closePath(NSBezierPathRef path)
{
    AddPathSegment(path, PathElement::ClosePath, {});
}

void NSBezierPathRef_removeAllPoints(NSBezierPathRef path)
{
    if (path)
        path->Segments().clear();
}

void NSBezierPathRef_fill(NSBezierPathRef path)
{
    if (cairo_t* port = TracePathInPort(path)) {
        cairo_set_fill_rule(port, CAIRO_FILL_RULE_WINDING);
        cairo_fill(port);
    }
}

void NSBezierPathRef_stroke(NSBezierPathRef path)
{
    if (cairo_t* port = TracePathInPort(path)) {
        // Like the fill rule set by fill, the width is set on the port itself and stays in effect
        // for later drawing on it.
        cairo_set_line_width(port, 1.0);
        cairo_stroke(port);
    }
}

bool NSBezierPathRef_cachesBezierPath(NSBezierPathRef path)
{
    return path && path->cachesBezierPath;
}

void NSBezierPathRef_setCachesBezierPath(NSBezierPathRef path, bool flag)
{
    if (path)
        path->cachesBezierPath = flag;
}

void NSBezierPathRef_retransform(NSBezierPathRef path, const NSAffineTransformStruct* oldTransform,
                                 const NSAffineTransformStruct* newTransform)
{
    if (!path || !oldTransform || !newTransform)
        return;
    cairo_matrix_t inverse = PathCairoMatrix(*oldTransform);
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS)
        return;
    const cairo_matrix_t target = PathCairoMatrix(*newTransform);
    cairo_matrix_t mapping;
    // Cairo applies the first matrix before the second. For example, an old scale of 2 and an
    // identity new transform map (4, 6) to (2, 3).
    cairo_matrix_multiply(&mapping, &inverse, &target);  // inverse first
    for (PathSegment& s : path->Segments()) {
        // A curve moves both its control points and its end point. ClosePath has no point, and the
        // unused zero slots of moves and lines are never touched.
        const int count = s.element == PathElement::CurveTo ? 3 : s.element == PathElement::ClosePath ? 0 : 1;
        for (int i = 0; i < count; ++i)
            cairo_matrix_transform_point(&mapping, &s.points[i][0], &s.points[i][1]);
    }
}
