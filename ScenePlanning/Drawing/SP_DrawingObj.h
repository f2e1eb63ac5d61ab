#pragma once

#include <cstdint>

class CGraphicOps;
class GR_PickableObj;
class VS_Canvas;

// The base of the objects that draw levels in scene-planning mode. Every
// level embeds its drawing object by value, so this part holds only data and
// non-virtual operations: the document model constructs and destroys it
// without linking the rendering code. The operations are defined with the
// drawing code, in the scene-planning view library.
class SP_DrawingObj {
public:
    SP_DrawingObj() = default;
    virtual ~SP_DrawingObj() = default;
    SP_DrawingObj(const SP_DrawingObj&) = delete;
    SP_DrawingObj& operator=(const SP_DrawingObj&) = delete;

    // Set by the scene layer before every draw: 1 in a picking pass.
    int32_t GetPicking() const { return m_picking; }
    void SetPicking(int32_t picking) { m_picking = picking; }

    // In a picking pass the canvas takes the current pick colour (nothing
    // without a picking transform); otherwise black, through the view's
    // colour transform.
    static void ApplyPickColor(VS_Canvas& canvas, CGraphicOps& ops);
    static void SetColorRGBA(VS_Canvas& canvas, const uint8_t* rgba);
    // A 0xBBGGRR colour through the view's colour transform.
    static void SetColorRGB(VS_Canvas& canvas, const CGraphicOps& ops, uint32_t rgb);
    // Outside a picking pass: null, and the pickable (which callers create
    // only in a picking pass) is deleted. In one: the pickable gets the next
    // pick colour, which becomes current on the canvas; answers the canvas.
    VS_Canvas* BeginPickable(CGraphicOps& ops, GR_PickableObj* pickable);
    // Puts back the pick colour that BeginPickable replaced.
    void EndPickable(CGraphicOps& ops);

protected:
    int32_t m_picking = 0;
    uint8_t m_savedPickColor[4] = {0, 0, 0, 255};
    int32_t m_spare = 0;
};
