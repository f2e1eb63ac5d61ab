#pragma once

// Drags of a matrix run by the test instead of the toolkit. Under the
// offscreen platform the toolkit's drag ends at once; here the script
// delivers the drag's events itself while the matrix's drag runs, with the
// drag's own data, as the toolkit does for a drag within the program.

#include "DragMatrix.h"
#include "support/DopeSheetUiTestApp.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <functional>

// Installs the script as the matrices' drag runner for its lifetime.
class ScriptedDrag {
public:
    explicit ScriptedDrag(std::function<void(QDrag&)> script)
    {
        DragMatrix::setDragRunner([script = std::move(script), this](QDrag& drag) {
            ++runs;
            script(drag);
            return Qt::MoveAction;
        });
    }
    ~ScriptedDrag() { DragMatrix::setDragRunner(nullptr); }
    ScriptedDrag(const ScriptedDrag&) = delete;
    ScriptedDrag& operator=(const ScriptedDrag&) = delete;

    int runs = 0;
};

// The toolkit sends moves and drops only to the widget that took the drag
// when it entered; each answers whether the widget accepted.
inline bool DragEnter(QWidget& target, const QMimeData* data, QPoint at)
{
    QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &enter);
    return enter.isAccepted();
}

inline bool DragMove(QWidget& target, const QMimeData* data, QPoint at)
{
    QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &move);
    return move.isAccepted();
}

inline void DragLeave(QWidget& target)
{
    QDragLeaveEvent leave;
    QApplication::sendEvent(&target, &leave);
}

inline bool DragDrop(QWidget& target, const QMimeData* data, QPoint at)
{
    QDropEvent drop(at, Qt::MoveAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

// A press on `widget` at `at`, one move and the release: the drag starts on
// the move, when the press armed it, and runs the installed script.
inline void PressMoveRelease(QWidget& widget, QPoint at, QWidget& releaseOn, QPoint releaseAt)
{
    QTest::mousePress(&widget, Qt::LeftButton, {}, at);
    QTest::mouseMove(&widget, at + QPoint(4, 0));
    QTest::mouseRelease(&releaseOn, Qt::LeftButton, {}, releaseAt);
}
