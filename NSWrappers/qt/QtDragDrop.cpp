/*
 * Connects the engine's drag-and-drop objects to Qt's drag events. On the receiving side,
 * QtDropTarget filters a widget's drag events, wraps each event's MIME data as a read-only
 * pasteboard, and asks the receiver adapter which operation applies. On the sending side,
 * QtDragSession owns a QDrag whose MIME data is the source's pasteboard. While Exec runs the modal
 * drag, it records the widget and source in one process-wide slot, so a receiver in this program
 * can find the source. The operation-to-action converters sit between the two sides' bit sets.
 */
#include "QtDragDrop.h"

#include "Descriptors/DD_DragObject.h"
#include "Events/NSEventModifiers.h"
#include "Pasteboard/DD_ZarvonixDDReceiver.h"
#include "Pasteboard/DD_ZarvonixDDSource.h"
#include "QtDragMimeData.h"
#include "QtEventModifiers.h"

#include <QDrag>
#include <QDropEvent>
#include <QWidget>

namespace {

// The drag this program runs; drags are modal, so there is one at most.
struct RunningDrag {
    const QObject* widget = nullptr;
    DD_ZarvonixDDSource* source = nullptr;
};

// A function-local static, so the slot exists on first use; Exec fills it for the length of the
// modal drag and empties it afterwards.
RunningDrag& CurrentDrag()
{
    static RunningDrag drag;
    return drag;
}

} // namespace

// This also sets the current event's modifiers, so each call changes global state before the
// receiver reads it.
DD_DraggingInfo QtDraggingInfo(QDropEvent& event, DD_Pasteboard& pasteboard)
{
    // The receiver reads the keys held from the current event's state.
    NSEventRef_setCurrentEventModifiers(QtHostModifiers(event.modifiers()));
    DD_DraggingInfo info;
    info.pasteboard = &pasteboard;
    info.x = event.position().x();
    info.y = event.position().y();
    info.sourceOperationMask = QtOperationsFromDropActions(event.possibleActions());
    info.source = QtDragSession::CurrentSource(event.source());
    return info;
}

Qt::DropActions QtDropActionsFromOperations(uint32_t operations)
{
    Qt::DropActions actions;
    if (operations & DD_OperationCopy)
        actions |= Qt::CopyAction;
    if (operations & DD_OperationLink)
        actions |= Qt::LinkAction;
    if (operations & DD_OperationMove)
        actions |= Qt::MoveAction;
    return actions;
}

uint32_t QtOperationsFromDropActions(Qt::DropActions actions)
{
    uint32_t operations = 0;
    if (actions & Qt::CopyAction)
        operations |= DD_OperationCopy;
    if (actions & Qt::LinkAction)
        operations |= DD_OperationLink;
    if (actions & Qt::MoveAction)
        operations |= DD_OperationMove;
    return operations;
}

// Link is checked before move and move before copy: for example, copy|move becomes MoveAction, and
// 0 becomes IgnoreAction.
Qt::DropAction QtDropActionFromOperation(uint32_t operation)
{
    if (operation & DD_OperationLink)
        return Qt::LinkAction;
    if (operation & DD_OperationMove)
        return Qt::MoveAction;
    if (operation & DD_OperationCopy)
        return Qt::CopyAction;
    return Qt::IgnoreAction;
}

// The widget is the QObject parent, so the target is deleted with its widget. The filter catches
// the widget's drag events before the widget's own handlers.
QtDropTarget::QtDropTarget(QWidget* widget, DD_DropReceiver* receiver)
    : QObject(widget), m_widget(widget), m_receiver(std::make_unique<DD_ZarvonixDDReceiver>(receiver))
{
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

QtDropTarget::~QtDropTarget() = default;

bool QtDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    // Events of other objects pass through untouched; the drag cases below return true, so the
    // widget never handles them itself.
    if (watched != m_widget)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
        Entered(*static_cast<QDropEvent*>(event));
        return true;
    case QEvent::DragMove:
        Moved(*static_cast<QDropEvent*>(event));
        return true;
    case QEvent::DragLeave:
        // A leave event carries no position or data, so the receiver gets an empty info with no
        // pasteboard.
        m_receiver->DraggingExited(DD_DraggingInfo());
        return true;
    case QEvent::Drop:
        Dropped(*static_cast<QDropEvent*>(event));
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

void QtDropTarget::Entered(QDropEvent& event)
{
    QtMimeDataPasteboard pasteboard(event.mimeData());
    const uint32_t operation = m_receiver->DraggingEntered(QtDraggingInfo(event, pasteboard));
    // Without acceptance the toolkit sends no moves; a drag the receiver
    // takes in part may become acceptable as the pointer or the keys change.
    if (m_receiver->GetDropRenderMode() == 0) {
        event.ignore();
        return;
    }
    // Acceptance follows the receiver's render mode, not this operation: with a nonzero mode and
    // operation 0, the event is still accepted with IgnoreAction.
    event.setDropAction(QtDropActionFromOperation(operation));
    event.accept();
}

void QtDropTarget::Moved(QDropEvent& event)
{
    QtMimeDataPasteboard pasteboard(event.mimeData());
    const uint32_t operation = m_receiver->DraggingUpdated(QtDraggingInfo(event, pasteboard));
    // An answer of 0 rejects this position; later moves are still delivered and may accept again.
    if (operation == 0) {
        event.ignore();
        return;
    }
    event.setDropAction(QtDropActionFromOperation(operation));
    event.accept();
}

void QtDropTarget::Dropped(QDropEvent& event)
{
    QtMimeDataPasteboard pasteboard(event.mimeData());
    const DD_DraggingInfo info = QtDraggingInfo(event, pasteboard);
    m_receiver->PrepareForDragOperation(info);
    if (m_receiver->PerformDragOperation(info)) {
        // The source reads what happened from the last-drop result; the
        // toolkit is told the action the drop was offered with.
        event.acceptProposedAction();
    } else {
        event.ignore();
    }
    // The widget may have been deleted while the drop was performed; the guarded pointer is then
    // null.
    if (m_widget)
        m_widget->update();
}

QtDragSession::QtDragSession(QWidget* widget, DD_ZarvonixDDSource& source)
    : m_source(source), m_widget(widget), m_drag(new QDrag(widget)), m_mimeData(new QtDragMimeData())
{
    m_drag->setMimeData(m_mimeData);
    m_source.SetDragPasteboard(m_mimeData);
}

QtDragSession::~QtDragSession()
{
    // Owners are forgotten before the drag ends, so a late reader of the MIME data gets no answer
    // from a source that is gone. The pointer is null if Qt already deleted the data with the
    // drag.
    if (m_mimeData)
        m_mimeData->ForgetOwners();
    m_source.EndDrag();
    delete m_drag.data();
}

void QtDragSession::SetPixmap(const QPixmap& pixmap, QPoint hotSpot)
{
    m_drag->setPixmap(pixmap);
    m_drag->setHotSpot(hotSpot);
}

Qt::DropAction QtDragSession::Exec(uint32_t allowedOperations)
{
    // Set before exec because exec blocks in a nested loop, and drop events reaching this
    // program's targets during it look the source up here.
    CurrentDrag() = RunningDrag{m_widget.data(), &m_source};
    const Qt::DropAction action = m_drag->exec(QtDropActionsFromOperations(allowedOperations));
    CurrentDrag() = RunningDrag();
    return action;
}

DD_ZarvonixDDSource* QtDragSession::CurrentSource(const QObject* eventSource)
{
    const RunningDrag& drag = CurrentDrag();
    // A null event source, for example a drag from another program, or a different widget never
    // yields the running source.
    return eventSource && eventSource == drag.widget ? drag.source : nullptr;
}
