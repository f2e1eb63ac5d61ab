#pragma once

#include "Drawing/SP_DrawingObj.h"

class AS_PegLevelObj;

// The scene-planning drawing of a peg (its handles and motion path), embedded
// in the peg level, which sets itself as the owner when it is constructed.
class SP_PegDrawingObj : public SP_DrawingObj {
public:
    SP_PegDrawingObj() = default;
    ~SP_PegDrawingObj() override = default;

    AS_PegLevelObj* GetOwner() const { return m_owner; }
    void SetOwner(AS_PegLevelObj* owner) { m_owner = owner; }

private:
    AS_PegLevelObj* m_owner = nullptr;
};
