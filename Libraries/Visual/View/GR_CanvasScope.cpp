/*
 * Swaps a canvas into a CGraphicOps, remembering the one it replaced; Restore puts that one back
 * and empties the scope.
 */
#include "View/GR_CanvasScope.h"

#include "View/CGraphicOps.h"

void GR_CanvasScope::Install(CGraphicOps& ops, VS_Canvas* canvas)
{
    if (m_canvas)
        return;
    m_ops = &ops;
    m_canvas = canvas;
    // Read before SetCanvas so the outer canvas, not the new one, is what Restore reinstates.
    m_previous = ops.GetCanvas();
    ops.SetCanvas(canvas);
}

void GR_CanvasScope::Restore()
{
    if (m_ops)
        m_ops->SetCanvas(m_previous);
    m_ops = nullptr;
    m_canvas = nullptr;
    m_previous = nullptr;
}
