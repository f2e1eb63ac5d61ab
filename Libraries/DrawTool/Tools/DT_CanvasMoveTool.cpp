/*
 * Pans the view with the grabber. A press records the device point. Each drag pans a copy of the
 * view's graphic ops to the latest point and draws a preview frame through it. Release pans the
 * real view, invalidates the layers and notifies the view. Press and release both drop the
 * canvas's scaled objects.
 */
#include "Tools/DT_CanvasMoveTool.h"

#include "Tool/DT_ToolContext.h"

#include "Cursors/CursorRegistry.h"
#include "View/CGraphicOps.h"

DT_CanvasMoveTool::DT_CanvasMoveTool()
    : m_idleCursor(CursorRegistry_Find(kCursorIdle)), m_dragCursor(CursorRegistry_Find(kCursorDrag))
{
}

void DT_CanvasMoveTool::Pan(CGraphicOps& ops, const POINT& point) const
{
    // Valid matrices are needed before DeviceToWorld, so both points map through the same
    // transform.
    if (!ops.AreMatricesValid())
        ops.UpdateViewMatrices();
    const UT_Point to = ops.DeviceToWorld(point);
    const UT_Point from = ops.DeviceToWorld(m_pressPoint);
    const UT_Point c = ops.GetCenter();
    // The offset first: a release where the press was leaves the centre
    // exactly as it was.
    ops.SetCenter(c.x + (from.x - to.x), c.y + (from.y - to.y));
    ops.UpdateViewMatrices();
}

void DT_CanvasMoveTool::OnButtonDown(DT_ToolContext& context, uint32_t, const POINT* point, float)
{
    if (!point)
        return;
    m_pressed = true;
    m_pressPoint = *point;
    DropScaledCache(context);
}

void DT_CanvasMoveTool::OnDrag(DT_ToolContext& context, uint32_t, const POINT* points, const float*,
                               int32_t count)
{
    CGraphicOps* ops = context.GetOwner();
    if (!m_pressed || !ops || !points || count <= 0)
        return;
    // A preview frame through a copy: the view's own transformation stays.
    CGraphicOps preview(*ops);
    // Panning is measured from the press, so only the last point of a batch matters.
    Pan(preview, points[count - 1]);
    DrawThroughClosure(context, preview);
}

void DT_CanvasMoveTool::OnButtonUp(DT_ToolContext& context, uint32_t, const POINT* point)
{
    CGraphicOps* ops = context.GetOwner();
    if (m_pressed && ops && point) {
        Pan(*ops, *point);
        InvalidateLayers(context);
        NotifyViewChanged(context);
    }
    // The cache is dropped and the flag cleared even when no press was recorded.
    DropScaledCache(context);
    m_pressed = false;
}

NSCursorRef DT_CanvasMoveTool::GetCursor(DT_ToolContext&, const POINT*)
{
    return m_pressed ? m_dragCursor : m_idleCursor;
}
