#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <Qt>

#include <cstdint>
#include <memory>

class DD_DropReceiver;
class DD_Pasteboard;
struct DD_DraggingInfo;
class DD_ZarvonixDDReceiver;
class DD_ZarvonixDDSource;
class QDrag;
class QDropEvent;
class QWidget;
class QtDragMimeData;

// The engine counts drag operations as 1 copy, 2 link, 16 move; these
// convert to and from the toolkit's actions.
Qt::DropActions QtDropActionsFromOperations(uint32_t operations);
uint32_t QtOperationsFromDropActions(Qt::DropActions actions);
// The one action an operation answer stands for (link before move before copy).
Qt::DropAction QtDropActionFromOperation(uint32_t operation);
// A toolkit drop event as the engine's receivers see it, over `pasteboard`;
// the keys held become the current event's.
DD_DraggingInfo QtDraggingInfo(QDropEvent& event, DD_Pasteboard& pasteboard);

// Makes a widget take the program's drags: it accepts drops, and the drag
// events reaching it go to the engine receiver with the modifier keys of the
// event. It holds the descriptor of the drag over the widget.
class QtDropTarget : public QObject {
public:
    QtDropTarget(QWidget* widget, DD_DropReceiver* receiver);
    ~QtDropTarget() override;

    DD_ZarvonixDDReceiver& GetReceiverSide() { return *m_receiver; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Entered(QDropEvent& event);
    void Moved(QDropEvent& event);
    void Dropped(QDropEvent& event);

    QPointer<QWidget> m_widget;
    std::unique_ptr<DD_ZarvonixDDReceiver> m_receiver;
};

// One drag started by a widget. The engine object calls DD_DragSource's
// StartDrag with the source between construction and Exec; the drag data
// goes to the toolkit's drag and the source forgets its drag when the
// session ends.
class QtDragSession {
public:
    QtDragSession(QWidget* widget, DD_ZarvonixDDSource& source);
    ~QtDragSession();
    QtDragSession(const QtDragSession&) = delete;
    QtDragSession& operator=(const QtDragSession&) = delete;

    QtDragMimeData& GetMimeData() { return *m_mimeData; }
    // The picture that follows the pointer, `hotSpot` being the point of it
    // under the pointer.
    void SetPixmap(const QPixmap& pixmap, QPoint hotSpot);
    // Runs the toolkit's drag with the operations the source allows.
    Qt::DropAction Exec(uint32_t allowedOperations);

    // The source of the drag running in this program, for receivers that
    // read the payload directly; null when none runs.
    static DD_ZarvonixDDSource* CurrentSource(const QObject* eventSource);

private:
    DD_ZarvonixDDSource& m_source;
    QPointer<QWidget> m_widget;
    QPointer<QDrag> m_drag;
    QPointer<QtDragMimeData> m_mimeData;
};
