#pragma once

// A drawing view for tool tests: its own layer list and view state, a fixed
// size and pointer, and a count of the view changes it was told about.

#include "Tool/DT_DrawingView.h"

#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

class DT_TestDrawingView : public DT_DrawingView {
public:
    explicit DT_TestDrawingView(RECT bounds = RECT{-100, -100, 100, 100}, POINT mouse = POINT{0, 0})
        : bounds(bounds), mouse(mouse)
    {
    }

    CCanvasObjList* GetCanvasObjList() override { return &list; }
    CGraphicOps* GetGraphicOps() override { return &ops; }
    void* GetNSView() override { return nullptr; }
    POINT GetMouseLocation() override { return mouse; }
    RECT GetBounds() override { return bounds; }
    void Invalidate() override { ++invalidations; }
    void NotifyViewChanged() override { ++viewChanges; }
    void BeginPlayback() override {}
    void EndPlayback() override {}
    bool ShowsStrokes() override { return false; }

    CCanvasObjList list;
    CGraphicOps ops;
    RECT bounds;
    POINT mouse;
    int viewChanges = 0;
    int invalidations = 0;
};
