#pragma once

#include "Drawing/SP_DrawingObj.h"

#include <cstdint>

class AS_BaseLevelElement;
class CAnimationSetObj;
class CGraphicOps;

// The scene-planning drawing of a scene element, embedded in the element,
// which sets itself as the owner when it is constructed: in the side and top
// views the outline of the element's drawing rectangle, placed in the scene,
// in the element's colour. (In the camera view the element draws its own
// content.)
//
// The drawing itself lives in the scene-planning drawing library, above the
// document model that embeds the object: the model only constructs it.
class SP_ElementDrawingObj : public SP_DrawingObj {
public:
    SP_ElementDrawingObj() = default;
    ~SP_ElementDrawingObj() override = default;

    AS_BaseLevelElement* GetOwner() const { return m_owner; }
    void SetOwner(AS_BaseLevelElement* owner) { m_owner = owner; }

    // The canvas model-view holds the element's placement; the picking flag
    // has been set (and, in a picking pass, the element's pickable begun).
    void DrawSideView(CAnimationSetObj* set, CGraphicOps& ops, int32_t frame) { DrawOutline(set, ops, frame); }
    void DrawTopView(CAnimationSetObj* set, CGraphicOps& ops, int32_t frame) { DrawOutline(set, ops, frame); }

    // The element's colour in the scene views, 24-bit RGB with red in the
    // low byte: one colour per level kind until the timeline gives each
    // element its own.
    static uint32_t GetElementColor(CAnimationSetObj* set, const AS_BaseLevelElement& element);

private:
    void DrawOutline(CAnimationSetObj* set, CGraphicOps& ops, int32_t frame);

    AS_BaseLevelElement* m_owner = nullptr;
};
