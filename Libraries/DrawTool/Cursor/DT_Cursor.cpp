/*
 * Base cursor constructors, the empty outline hooks, and the tracker's update. The update erases
 * the outline last shown at its old position before drawing the current cursor at the new one.
 */
#include "Cursor/DT_Cursor.h"

#include "Cursor/DT_CursorTracker.h"
#include "Cursors/CursorRegistry.h"

DT_Cursor::DT_Cursor(uint32_t cursorId)
    : m_handle(CursorRegistry_Find(cursorId))
{
}

DT_Cursor::DT_Cursor(NSCursorRef handle, int32_t extra)
    : m_handle(handle), m_extra(extra)
{
}

void DT_Cursor::Erase(void*, POINT) {}

void DT_Cursor::Draw(void*, POINT) {}

void DT_CursorTracker::Update(void* viewContext, POINT position)
{
    // With no current cursor, whatever outline was shown stays on screen.
    if (!m_current)
        return;
    if (m_shown) {
        m_shown->Erase(viewContext, m_lastPosition);
        m_shown = DT_CursorPtr();
    }
    m_current->Draw(viewContext, position);
    m_shown = m_current;
    m_lastPosition = position;
}
