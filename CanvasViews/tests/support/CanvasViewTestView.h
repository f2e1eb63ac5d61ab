/*
 * A tool manager that records every call it gets as one line of text in `calls`, and a minimal
 * canvas view whose geometry is fixed. The tool manager answers key and mouse events with flags a
 * test can change, and it answers cursor queries with its own `cursor` value. The view returns
 * whatever `toolManager` holds, so a test points it at a recording manager to see what the engine
 * forwards. The view has constant world ranges, canvas size and scroll steps, a centre, zoom and
 * rotation that simply store what they are given, and a simple world-to-view map. Each `Refresh`
 * is counted, and its update region and canvas are kept for checks.
 */
#pragma once

// A recording tool manager and the smallest engine canvas view over it: the
// view's renderer kind is whatever the test sets, its frame draws the layer
// list, and everything the tool manager is handed is written down as text.

#include "CanvasViewTestHost.h"

#include "View/CCanvasView.h"

#include "Responder/NSResponder.h"
#include "Tool/DT_ToolManager.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

#include <cstdio>
#include <string>
#include <vector>

class CanvasViewTestToolManager : public DT_ToolManager {
public:
    bool OnKeyUp(uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags) override
    {
        // Returns `keyAnswer`, false by default, so key presses count as unhandled unless a test
        // changes it.
        Log("keyUp", keyCode, repeatCount, modifierFlags);
        return keyAnswer;
    }
    bool OnKeyDown(uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags) override
    {
        Log("keyDown", keyCode, repeatCount, modifierFlags);
        return keyAnswer;
    }
    // The three arguments are logged as they come, and the event is always reported as handled.
    bool HandleViewEvent(int32_t a, int32_t b, int32_t c) override
    {
        calls.push_back("forward " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
        return true;
    }
    bool OnMouseEvent(int32_t kind, uint32_t flags, const POINT* points, const float* pressures, int32_t count,
                      void* nsView) override
    {
        // `snprintf` cuts the text at 160 bytes rather than overrunning the buffer.
        char text[160];
        // Only the first point and pressure are logged, so the caller must pass at least one of
        // each.
        std::snprintf(text, sizeof text, "mouse kind %d flags %u at (%d, %d) pressure %.2f count %d %s", kind,
                      flags, points[0].x, points[0].y, double(pressures[0]), count, nsView ? "view" : "null");
        calls.push_back(text);
        // `mouseAnswer` is true by default, so mouse events count as handled unless a test clears
        // it.
        return mouseAnswer;
    }
    void OnUnhandledDrag(const POINT& p, void* nsView) override
    {
        calls.push_back("unhandledDrag (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") " +
                        (nsView ? "view" : "null"));
    }
    void EndTool() override { calls.push_back("endTool"); }
    // Logs the point and returns `cursor`, so a test can check both that the query happened and
    // that the engine made this cursor current.
    NSCursorRef GetCursor(const POINT& p) override
    {
        calls.push_back("cursor (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
        return cursor;
    }
    bool IsBusy() override { return false; }
    void BeginInteractivePlayback(void*) override {}
    void EndInteractivePlayback(void*) override {}
    void OnIdleHook() override {}

    std::vector<std::string> calls;
    bool mouseAnswer = true;
    bool keyAnswer = false;
    // The address of `calls` gives a non-null value that is unique to each manager; tests compare
    // it against the journal's cursors.
    NSCursorRef cursor = reinterpret_cast<NSCursorRef>(&calls);

protected:
    NSResponder* CreateResponder() override { return new NSResponder(); }

private:
    void Log(const char* what, uint16_t code, int32_t repeat, uint32_t flags)
    {
        calls.push_back(std::string(what) + " " + std::to_string(code) + " " + std::to_string(repeat) + " " +
                        std::to_string(flags));
    }
};

class CanvasViewTestView : public CCanvasView {
public:
    // The renderer kind defaults to OpenGL; tests choose another by passing it here.
    explicit CanvasViewTestView(CAnimationSetObj* document = nullptr, int32_t kind = kOpenGLRenderer)
        : CCanvasView(document), rendererKind(kind)
    {
    }

    DT_ToolManager* GetToolManager() override { return toolManager; }
    void OnPlaybackStart() override {}
    void OnPlaybackStop() override {}
    // The fixed ranges let scroller arithmetic be checked against known numbers: horizontal -7..9,
    // vertical -3..5.
    void GetWorldHorizontalRange(int32_t* min, int32_t* max) override { *min = -7, *max = 9; }
    void GetWorldVerticalRange(int32_t* min, int32_t* max) override { *min = -3, *max = 5; }
    void GetCanvasSize(int32_t* width, int32_t* height) override { *width = 40, *height = 30; }
    void GetCanvasCenter(int32_t* h, int32_t* v) override { *h = center.x, *v = center.y; }
    void SetCanvasCenter(int32_t h, int32_t v) override { center = POINT{h, v}; }
    int32_t GetHorizontalLineScroll() override { return 4; }
    int32_t GetVerticalLineScroll() override { return 6; }
    void SetVerticalCenter(int32_t v) override { center.y = v; }
    void SetHorizontalCenter(int32_t h) override { center.x = h; }
    // The refresh is counted and its region and canvas are kept before the layer list draws, so a
    // test sees both what was asked and what was drawn.
    void Refresh(CGraphicOps& ops) override
    {
        ++refreshes;
        regionSeen = ops.GetUpdateRegion();
        canvasSeen = ops.GetCanvas();
        GetCanvasObjList()->Draw(ops);
    }
    void SetZoom(double z) override { zoom = z; }
    double GetZoom() override { return zoom; }
    void SetRotation(double r) override { rotation = r; }
    double GetRotation() override { return rotation; }
    // Doubles x and adds one to y: the world point (3, 4) becomes (6, 5) in the view.
    POINT WorldToView(const POINT& p) override { return POINT{p.x * 2, p.y + 1}; }
    int32_t GetRendererKind() override { return rendererKind; }

    // Null until a test sets it; `GetToolManager` hands it on unchanged, null included.
    DT_ToolManager* toolManager = nullptr;
    int32_t rendererKind;
    POINT center{0, 0};
    double zoom = 1.0;
    double rotation = 0.0;
    int refreshes = 0;
    CGraphicOpsUpdateRegion regionSeen;
    VS_Canvas* canvasSeen = nullptr;
};
