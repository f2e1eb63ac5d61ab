/*
 * Draws a scene element's drawing rectangle as an outline in the side and top views, only within
 * its exposed frames. The outline is 3 pixels wide in the element's kind colour or, in a picking
 * pass, 4 pixels wide in the pick colour.
 */
#include "Drawing/SP_ElementDrawingObj.h"

#include "Canvas/VS_Canvas.h"
#include "Geometry/WinTypes.h"
#include "Levels/AS_BaseLevelElement.h"
#include "View/CGraphicOps.h"

// The values are in 0xBBGGRR order, which SetColorRGB expects.
uint32_t SP_ElementDrawingObj::GetElementColor(CAnimationSetObj*, const AS_BaseLevelElement& element)
{
    switch (element.GetKind()) {
    case kAS_BitmapKind:
        return 0x0060C0u; // (192, 96, 0)
    case kAS_MediaLinkKind:
        return 0xA00080u; // (128, 0, 160)
    default:
        return 0xC06000u; // (0, 96, 192)
    }
}

void SP_ElementDrawingObj::DrawOutline(CAnimationSetObj* set, CGraphicOps& ops, int32_t frame)
{
    VS_Canvas* canvas = ops.GetCanvas();
    if (!canvas || !m_owner)
        return;
    // Compared unsigned, as frames are: a negative frame lies after the end.
    const uint32_t at = uint32_t(frame);
    // Both ends of the exposed range are inclusive.
    if (at < uint32_t(m_owner->GetFirstExposedFrame()) || at > uint32_t(m_owner->GetLastExposedFrame()))
        return;
    ApplyPickColor(*canvas, ops);
    const RECT r = m_owner->GetBoundsAt(frame);
    // An empty or inverted rectangle draws nothing. The pick colour has already been applied by
    // then.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    // A picking pass keeps the pick colour from ApplyPickColor; otherwise the kind colour replaces
    // it, forced opaque.
    if (GetPicking()) {
        canvas->SetLineWidth(4);
    } else {
        canvas->SetLineWidth(3);
        const CM_RGBA c = ops.ColorFromRGB(GetElementColor(set, *m_owner));
        const uint8_t rgba[4] = {c.r, c.g, c.b, 255};
        SetColorRGBA(*canvas, rgba);
    }
    // The closing vertex repeats the first, so the strip traces all four sides.
    canvas->BeginLineStrip();
    canvas->Vertex(UT_Vector3(r.left, r.top, 0.0));
    canvas->Vertex(UT_Vector3(r.left, r.bottom, 0.0));
    canvas->Vertex(UT_Vector3(r.right, r.bottom, 0.0));
    canvas->Vertex(UT_Vector3(r.right, r.top, 0.0));
    canvas->Vertex(UT_Vector3(r.left, r.top, 0.0));
    canvas->End();
    canvas->SetLineWidth(1);
}
