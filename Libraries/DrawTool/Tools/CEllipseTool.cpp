/*
 * Turns the rectangle tool's box into an ellipse. BuildShape lets CRectTool build the rectangle,
 * takes the bounding box of its points and replaces them with a thirteen-point cubic ellipse. The
 * cursor is looked up on first use and cached.
 */
#include "Tools/CEllipseTool.h"

#include "Tool/DT_ToolContext.h"

#include "Cursors/CursorRegistry.h"
#include "Geometry/GR_BezierPath2d.h"
#include "Geometry/GR_Point2d.h"
#include "View/CGraphicOps.h"

#include <algorithm>

NSCursorRef CEllipseTool::GetCursor(DT_ToolContext&, const POINT*)
{
    if (!m_cursorHandle)
        m_cursorHandle = CursorRegistry_Find(kCursorId);
    return m_cursorHandle;
}

const char* CEllipseTool::GetCommandName() const { return "Ellipse Tool"; }

void CEllipseTool::BuildShape(DT_ToolContext& context, uint32_t flags, const POINT& point, int32_t)
{
    // Passing 0 for toWorld keeps the rectangle in device coordinates, which BuildEllipsePath
    // expects; it converts the points to world coordinates itself.
    CRectTool::BuildShape(context, flags, point, 0);
    // The path is empty while the pointer is still at the start point, and null without a press;
    // then there is no ellipse to build.
    if (!m_path || m_path->points.empty())
        return;
    GR_Point2d min(m_path->points[0].x, m_path->points[0].y);
    GR_Point2d max = min;
    for (const UT_Point2f& p : m_path->points) {
        min.x = std::min(min.x, double(p.x));
        min.y = std::min(min.y, double(p.y));
        max.x = std::max(max.x, double(p.x));
        max.y = std::max(max.y, double(p.y));
    }
    BuildEllipsePath(min, max, *m_path, context);
}

void CEllipseTool::BuildEllipsePath(const GR_Point2d& min, const GR_Point2d& max, GR_BezierPath2d& path,
                                    DT_ToolContext& context)
{
    // ky is negative: with min.y 0 and max.y 100 it is about -27.6, so cy + ky (22.4) lies toward
    // min.y, next to the top anchor.
    const double kx = (max.x - min.x) * kHalfCircleConstant;
    const double ky = (min.y - max.y) * kHalfCircleConstant;
    const double cx = (max.x + min.x) * 0.5;
    const double cy = (max.y + min.y) * 0.5;
    const double device[13][2] = {
        {cx, min.y},      {cx + kx, min.y}, {max.x, cy + ky}, {max.x, cy},      {max.x, cy - ky},
        {cx + kx, max.y}, {cx, max.y},      {cx - kx, max.y}, {min.x, cy - ky}, {min.x, cy},
        {min.x, cy + ky}, {cx - kx, min.y}, {cx, min.y},
    };
    CGraphicOps* ops = context.GetOwner();
    path.points.clear();
    path.anchors.clear();
    for (int i = 0; i < 13; ++i) {
        GR_Point2d p(device[i][0], device[i][1]);
        if (ops)
            p = ops->DeviceToWorld(p);
        path.points.push_back(UT_Point2f{float(p.x), float(p.y)});
        // Points 0, 3, 6, 9 and 12 are anchors; each pair of points between them is the control
        // points of one cubic segment.
        if (i % 3 == 0)
            path.anchors.push_back(uint16_t(i));
    }
}
