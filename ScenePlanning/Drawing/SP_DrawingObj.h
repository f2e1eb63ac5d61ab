#pragma once

// The base of the objects that draw levels in scene-planning mode.
class SP_DrawingObj {
public:
    SP_DrawingObj() = default;
    virtual ~SP_DrawingObj() = default;
    SP_DrawingObj(const SP_DrawingObj&) = delete;
    SP_DrawingObj& operator=(const SP_DrawingObj&) = delete;
};
