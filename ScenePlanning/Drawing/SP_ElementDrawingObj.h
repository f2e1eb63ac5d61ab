#pragma once

#include "Drawing/SP_DrawingObj.h"

class AS_BaseLevelElement;

// The scene-planning drawing of a scene element, embedded in the element,
// which sets itself as the owner when it is constructed.
class SP_ElementDrawingObj : public SP_DrawingObj {
public:
    SP_ElementDrawingObj() = default;
    ~SP_ElementDrawingObj() override = default;

    AS_BaseLevelElement* GetOwner() const { return m_owner; }
    void SetOwner(AS_BaseLevelElement* owner) { m_owner = owner; }

private:
    AS_BaseLevelElement* m_owner = nullptr;
};
