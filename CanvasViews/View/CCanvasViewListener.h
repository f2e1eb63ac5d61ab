#pragma once

// Told by a canvas view after its zoom, rotation, centre or size changed
// (rulers, the scene views' neighbours, the navigator).
class CCanvasViewListener {
public:
    virtual void OnViewChanged() = 0;

protected:
    ~CCanvasViewListener() = default;
};
