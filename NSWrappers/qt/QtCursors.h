#pragma once

#include "Cursors/NSCursorRef.h"

#include <QCursor>
#include <QEvent>
#include <QRect>

#include <utility>
#include <vector>

class QWidget;

// A cursor of the platform layer over a Qt cursor.
class QtCursor : public NSCursor {
public:
    explicit QtCursor(QCursor cursor)
        : m_cursor(std::move(cursor))
    {
    }
    const QCursor& cursor() const { return m_cursor; }

private:
    QCursor m_cursor;
};

inline const QtCursor* QtCursorOf(NSCursorRef cursor) { return static_cast<const QtCursor*>(cursor); }

// How many times NSCursorRef_set changed the cursor (tests).
int QtCursors_setCount();

// The event a view receives after NSViewRef_invalidateCursorRects: it adds
// its cursor rectangles again.
QEvent::Type QtResetCursorRectsEvent_type();

// The view's cursor rectangles in view coordinates, in the order added.
std::vector<std::pair<QRect, NSCursorRef>> QtCursorRects(QWidget* view);
