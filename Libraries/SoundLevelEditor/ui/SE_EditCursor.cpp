#include "SE_EditCursor.h"

#include "QtCursors.h"

#include "Cursors/CursorRegistry.h"

#include <QWidget>

QCursor SE_EditCursor()
{
    constexpr std::uint32_t kResizeHorizontal = 32644;
    if (NSCursorRef cursor = CursorRegistry_Find(kResizeHorizontal))
        return QtCursorOf(cursor)->cursor();
    return QCursor(Qt::SizeHorCursor);
}

void SE_ShowEditCursor(QWidget* view, bool overZone)
{
    // Only these views set a cursor of their own: a set cursor is the edit
    // cursor.
    if (overZone == view->testAttribute(Qt::WA_SetCursor))
        return;
    if (overZone)
        view->setCursor(SE_EditCursor());
    else
        view->unsetCursor();
}
