#pragma once

#include "Color/GR_PickingColorTransform.h"

#include <cstdint>

class CGraphicOps;
class GR_GraphicOpsColorTransform;
class VS_Canvas;
class VS_CorePickingCanvas;

// Finds the object under a pixel: the caller draws the view once more
// between Begin (or BeginFull) and End, every pickable object in its own
// index colour, into one off-screen canvas that all picking canvases share;
// PickAt reads the colour back, searching square rings around the pixel
// when it is empty.
class GR_PickingCanvas
{
public:
    GR_PickingCanvas();
    GR_PickingCanvas(const GR_PickingCanvas&) = delete;
    GR_PickingCanvas& operator=(const GR_PickingCanvas&) = delete;
    virtual ~GR_PickingCanvas();

    // A pass for a pick near (x, y); false when nothing can be drawn.
    bool Begin(VS_Canvas* view, CGraphicOps* ops, int32_t x, int32_t y);
    // A pass over the whole view; false when nothing can be drawn.
    bool BeginFull(VS_Canvas* view, CGraphicOps* ops);
    void End();
    // Prepares to read a picture drawn earlier.
    void Attach(VS_Canvas* view, CGraphicOps* ops);
    void Reset();
    // Null outside the picture or when nothing is found.
    GR_PickableObj* PickAt(int32_t x, int32_t y, int32_t radius);
    bool IsValidFor(VS_Canvas* view) const;

    GR_PickingColorTransform& GetTransform() { return m_transform; }
    int32_t IsReadable() const { return m_readable; }
    int32_t IsDrawing() const { return m_drawing; }
    void SetReleaseBuffer(int32_t flag) { m_releaseBuffer = flag; }

    // The canvas every picking pass of the process draws into.
    static VS_CorePickingCanvas* SharedCanvas();

private:
    bool SetUpPass(VS_Canvas* view, CGraphicOps* ops);
    void InstallCanvas();
    void RestoreCanvas();

    GR_PickingColorTransform m_transform;
    GR_GraphicOpsColorTransform* m_savedTransform = nullptr;
    CGraphicOps* m_graphicOps = nullptr;
    VS_Canvas* m_savedCanvas = nullptr;
    int32_t m_canvasInstalled = 0;
    int32_t m_height = 0;
    int32_t m_width = 0;
    int64_t m_viewTag = -1;
    int32_t m_readable = 0;
    int32_t m_drawing = 0;
    int32_t m_releaseBuffer = 0;
};
