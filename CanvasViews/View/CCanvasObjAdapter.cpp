/*
 * Binds the drawing tool manager's layer to DrawToolLayer, skipping null targets.
 */
#include "View/CCanvasObjAdapter.h"

#include "Manager/DT_DrawingToolManager.h"

template <> void CCanvasObjAdapter<DT_DrawingToolManager>::Draw(CGraphicOps& ops)
{
    if (m_target)
        m_target->DrawToolLayer(ops);
}
