#pragma once

#include "Drawing/SP_DrawingObj.h"

class AS_CameraLevelObj;

// The scene-planning drawing of a camera (body and view frustum), embedded in
// the camera level, which sets itself as the owner when it is constructed.
class SP_CameraDrawingObj : public SP_DrawingObj {
public:
    SP_CameraDrawingObj() = default;
    ~SP_CameraDrawingObj() override = default;

    AS_CameraLevelObj* GetOwner() const { return m_owner; }
    void SetOwner(AS_CameraLevelObj* owner) { m_owner = owner; }

private:
    AS_CameraLevelObj* m_owner = nullptr;
};
