#pragma once

#include "Types/WinRect.h"

class CCanvasObjList;
class CGraphicOps;

// What the drawing tools need of the drawing view that forwards its events
// to them. The views are built above the tools and implement it.
class DT_DrawingView {
public:
    virtual ~DT_DrawingView() = default;

    virtual CCanvasObjList* GetCanvasObjList() = 0;
    virtual CGraphicOps* GetGraphicOps() = 0;
    // The window-side view (an NSViewRef), handed to the tools with events.
    virtual void* GetNSView() = 0;
    // The pointer's position in view coordinates.
    virtual POINT GetMouseLocation() = 0;
    // {left, top, right, bottom} in view coordinates.
    virtual RECT GetBounds() = 0;
    virtual void Invalidate() = 0;
    // The view transformation changed.
    virtual void NotifyViewChanged() = 0;
    // Onion skin and light table switch to and from their playback form.
    virtual void BeginPlayback() = 0;
    virtual void EndPlayback() = 0;
    // The view's drawing layer shows the strokes.
    virtual bool ShowsStrokes() = 0;
    // Whether the picture last drawn is the current cell's already (a
    // drawing held over several frames): a move of the current cell then
    // asks for no frame. Views that cannot tell answer false.
    virtual bool ShowsCurrentCell() { return false; }
};
