/*
 * Forwards the handle index to the tool's pick and cursor hooks. A null tool picks nothing and
 * gets the arrow cursor.
 */
#include "Pickables/SP_PickableHandle.h"

#include "Cursors/SP_Cursors.h"
#include "Tools/SP_CanvasTool.h"

void SP_PickableHandle::DispatchPick(SP_CanvasTool* tool)
{
    if (tool)
        tool->OnPickHandle(m_index);
}

NSCursorRef SP_PickableHandle::CursorFor(SP_CanvasTool* tool)
{
    return tool ? tool->CursorForHandle(m_index) : SP_GetArrowCursor();
}
