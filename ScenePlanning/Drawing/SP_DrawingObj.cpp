/*
 * Shared colour and picking helpers for the scene-planning drawings. A drawing brackets each
 * pickable part between BeginPickable and EndPickable. BeginPickable pushes the pickable on the
 * view's picking colour transform, keeps the displaced colour in m_savedPickColor and paints with
 * the new pick colour; EndPickable restores the kept colour. Pairs must not nest, because a second
 * BeginPickable overwrites the only saved colour.
 */
#include "Drawing/SP_DrawingObj.h"

#include "Canvas/VS_Canvas.h"
#include "Canvas/VS_Color.h"
#include "Color/GR_PickingColorTransform.h"
#include "View/CGraphicOps.h"

void SP_DrawingObj::ApplyPickColor(VS_Canvas& canvas, CGraphicOps& ops)
{
    // Render mode 1 is the picking pass. Without a picking transform the canvas colour is left as
    // it was.
    if (ops.GetRenderMode() == 1) {
        if (GR_PickingColorTransform* picking = ops.GetPickingColorTransform()) {
            const CM_RGBA c = picking->TransformSolid(nullptr);
            canvas.Color(VS_Color(c.r, c.g, c.b, c.a));
        }
        return;
    }
    const CM_RGBA c = ops.ColorFromRGB(0);
    canvas.Color(VS_Color(c.r, c.g, c.b, c.a));
}

void SP_DrawingObj::SetColorRGBA(VS_Canvas& canvas, const uint8_t* rgba)
{
    canvas.Color(VS_Color(rgba[0], rgba[1], rgba[2], rgba[3]));
}

void SP_DrawingObj::SetColorRGB(VS_Canvas& canvas, const CGraphicOps& ops, uint32_t rgb)
{
    const CM_RGBA c = ops.ColorFromRGB(rgb);
    const uint8_t rgba[4] = {c.r, c.g, c.b, c.a};
    SetColorRGBA(canvas, rgba);
}

VS_Canvas* SP_DrawingObj::BeginPickable(CGraphicOps& ops, GR_PickableObj* pickable)
{
    if (!m_picking) {
        // Outside a picking pass the pickable is deleted here, so callers may always pass a new
        // object. In a picking pass it is handed to PushPickable.
        delete pickable;
        return nullptr;
    }
    GR_PickingColorTransform* picking = ops.GetPickingColorTransform();
    if (picking) {
        const CM_RGBA previous = picking->PushPickable(pickable);
        m_savedPickColor[0] = previous.r;
        m_savedPickColor[1] = previous.g;
        m_savedPickColor[2] = previous.b;
        m_savedPickColor[3] = previous.a;
    } else {
        // Without a transform the pickable is deleted, but the canvas is still returned and
        // coloured.
        delete pickable;
    }
    VS_Canvas* canvas = ops.GetCanvas();
    if (canvas)
        ApplyPickColor(*canvas, ops);
    return canvas;
}

void SP_DrawingObj::EndPickable(CGraphicOps& ops)
{
    // Outside a picking pass BeginPickable saved nothing, so there is nothing to put back.
    if (!m_picking)
        return;
    if (GR_PickingColorTransform* picking = ops.GetPickingColorTransform())
        picking->SetPickColor(CM_RGBA(m_savedPickColor[0], m_savedPickColor[1], m_savedPickColor[2],
                                      m_savedPickColor[3]));
}
