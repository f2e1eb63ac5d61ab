#pragma once

class CGraphicOps;
class VS_Canvas;

// Points a view state at another canvas for the length of a pass (picking,
// a view's frame, a light table, an export) and puts the previous canvas
// back when it ends.
class GR_CanvasScope
{
public:
    GR_CanvasScope() = default;
    GR_CanvasScope(CGraphicOps& ops, VS_Canvas* canvas) { Install(ops, canvas); }
    GR_CanvasScope(const GR_CanvasScope&) = delete;
    GR_CanvasScope& operator=(const GR_CanvasScope&) = delete;
    ~GR_CanvasScope() { Restore(); }

    // Only an empty scope installs; a second Install does nothing.
    void Install(CGraphicOps& ops, VS_Canvas* canvas);
    void Restore();

    VS_Canvas* GetCanvas() const { return m_canvas; }
    VS_Canvas* GetPrevious() const { return m_previous; }

private:
    CGraphicOps* m_ops = nullptr;
    VS_Canvas* m_canvas = nullptr;
    VS_Canvas* m_previous = nullptr;
};
