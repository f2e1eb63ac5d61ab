#pragma once

#include "Cursors/NSCursorRef.h"
#include "Interface/CResponder.h"
#include "Types/WinRect.h"

#include <cstdint>

class CCmdUI;

// Key codes of the window system's key events that the tool managers read.
enum DT_KeyCode : uint16_t {
    kDT_KeySpace = 49,
    kDT_KeyLeftArrow = 123,
    kDT_KeyRightArrow = 124,
    kDT_KeyDownArrow = 125,
    kDT_KeyUpArrow = 126,
};

// Mouse event kinds of OnMouseEvent.
enum DT_MouseEventKind : int32_t {
    kDT_MouseDown = 0,
    kDT_MouseUp = 1,
    kDT_MouseDrag = 2,
    kDT_MouseDoubleClick = 3,
    kDT_MouseEvent4 = 4,
};

// Bits of the mouse key-state mask handed to the tools.
enum DT_MouseFlag : uint32_t {
    kDT_MouseLeft = 0x1,
    kDT_MouseRight = 0x2,
    kDT_MouseShift = 0x4,
    kDT_MouseCommand = 0x8,
};

// What a canvas view asks of the tool manager that serves it: the drawing
// tool manager and the scene-planning one both implement it. A key event of
// repeat count 0 reports a modifier key going down or up (its own key code).
class DT_ToolManager : public CResponder {
public:
    DT_ToolManager() = default;
    ~DT_ToolManager() override = default;

    virtual bool OnKeyUp(uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags);
    virtual bool OnKeyDown(uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags);
    virtual bool HandleViewEvent(int32_t a, int32_t b, int32_t c) = 0;
    virtual bool OnMouseEvent(int32_t kind, uint32_t flags, const POINT* points, const float* pressures,
                              int32_t count, void* nsView) = 0;
    virtual void OnUnhandledDrag(const POINT&, void*) {}
    virtual void OnCursorHook() {}
    virtual void EndTool() = 0;
    virtual NSCursorRef GetCursor(const POINT& point) = 0;
    virtual bool IsBusy() = 0;
    virtual void BeginInteractivePlayback(void* view) = 0;
    virtual void EndInteractivePlayback(void* view) = 0;
    virtual void OnIdleHook() = 0;
    // Disables the item.
    virtual void ValidateToolCommand(CCmdUI& item);

    bool IsSpaceHeld() const { return m_spaceHeld; }

protected:
    bool m_spaceHeld = false;
};
