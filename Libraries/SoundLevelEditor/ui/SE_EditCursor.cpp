#include "SE_EditCursor.h"

#include "QtCursors.h"

#include "Cursors/CursorRegistry.h"

QCursor SE_EditCursor()
{
    constexpr std::uint32_t kResizeHorizontal = 32644;
    if (NSCursorRef cursor = CursorRegistry_Find(kResizeHorizontal))
        return QtCursorOf(cursor)->cursor();
    return QCursor(Qt::SizeHorCursor);
}
