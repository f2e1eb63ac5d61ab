#pragma once

#include "Cursor/DT_Cursor.h"

// The tool manager's record of the cursor in use and of the one whose outline
// was last drawn in the view.
class DT_CursorTracker {
public:
    // Takes over the caller's handle.
    void SetCursor(DT_CursorPtr cursor) { m_current = std::move(cursor); }
    // The current cursor's platform cursor, or null.
    NSCursorRef GetCursorHandle() const { return m_current ? m_current->GetHandle() : nullptr; }
    const DT_CursorPtr& GetCurrent() const { return m_current; }
    const DT_CursorPtr& GetShown() const { return m_shown; }
    void ForgetShown() { m_shown = DT_CursorPtr(); }
    // Moves the outline of the current cursor to the position.
    void Update(void* viewContext, POINT position);

    // Hooks around mouse events; outlines are not drawn in this system.
    void BeforeEvent(void*) {}
    void AfterEvent(void*, POINT) {}
    void Track(void*, POINT) {}

private:
    DT_CursorPtr m_current;
    POINT m_lastPosition{0, 0};
    DT_CursorPtr m_shown;
};
