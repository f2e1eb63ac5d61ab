// The pasteboard bridge over the toolkit's drag and drop, driven by
// synthetic drag events on the offscreen platform: the descriptor and the
// promised payload travel as the program's MIME types from a source widget's
// drag data to a drop target.

#include "QtDragDrop.h"
#include "QtDragMimeData.h"

#include "Archive/DB_Archive.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Descriptors/DD_DragObject.h"
#include "Drop/DD_DragMessage.h"
#include "Drop/DD_DragSource.h"
#include "Drop/DD_DropReceiver.h"
#include "Drop/DD_LastDropResult.h"
#include "Events/NSEventModifiers.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Pasteboard/DD_PasteboardTypes.h"
#include "Pasteboard/DD_ZarvonixDDSource.h"
#include "Store/DD_DragDataStore.h"
#include "String/UT_String.h"
#include "support/QtTestApplication.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A receiver that accepts the level descriptor list and vector level descriptor classes. It keeps
// the last message, counts drops and reads the first string from the dropped data store, so the
// tests can see what crossed the toolkit on each side.
class LevelReceiver : public DD_DropReceiver {
public:
    LevelReceiver()
    {
        AddAcceptedType(&DD_DragLevelDescriptorList::GetClassType());
        AddAcceptedType(&DD_DragVectorLevelDescriptor::GetClassType());
    }
    DS_CellRange DragUpdated(const DD_DragMessage& message, DD_DragObjectDescriptor*) override
    {
        last = message;
        // Every hover answers the fixed range (0, 1, 0). The drop test later expects this same
        // range as the last drop result, which shows that the hover's answer is passed on to
        // PerformDrop.
        return DS_CellRange(0, 1, 0);
    }
    bool PerformDrop(const DD_DragMessage& message, const DS_CellRange& result, DD_DragObject* drag) override
    {
        ++drops;
        last = message;
        DD_SetLastDropResult(result);
        // Only a data store payload is read. Rewind lets the string that NewDrag wrote be read
        // from the start of the archive rather than from where the writing left it.
        if (auto* store = dynamic_cast<DD_DragDataStore*>(drag->GetData())) {
            store->Rewind();
            UT_String text;
            store->GetArchive() >> text;
            dropped = text.c_str();
        }
        return true;
    }
    DD_DragMessage last;
    int drops = 0;
    std::string dropped;
};

// Builds a drag of one vector level descriptor in a list, plus a store holding "cells", and offers
// copy and move. The caller owns the result; the drop test holds it in a unique_ptr.
DD_DragObject* NewDrag()
{
    auto* list = new DD_DragLevelDescriptorList();
    list->Add(new DD_DragVectorLevelDescriptor(1), true);
    auto* store = new DD_DragDataStore();
    store->GetArchive() << UT_String("cells");
    return new DD_DragObject(store, list, DD_OperationCopy | DD_OperationMove);
}

// Delivers the event synchronously, then returns whether the target's handler accepted it. The
// event is taken by forwarding reference, so a named event can be passed and inspected afterwards.
template <class Event> bool Send(QWidget& widget, Event&& event)
{
    QApplication::sendEvent(&widget, &event);
    return event.isAccepted();
}

class DragDropQtTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registering the persistent types lets archived descriptors be read back. Resetting the
        // last drop result and the current event stops state from an earlier test from satisfying
        // or spoiling the checks.
        DragDrop_RegisterPersistentTypes();
        DD_ResetLastDropResult();
        NSEventRef_clearCurrentEvent();
    }
    void TearDown() override { NSEventRef_clearCurrentEvent(); }

    // Widgets need the application first.
    QApplication& app = QtTestApplication();
    QWidget sourceWidget;
    QWidget targetWidget;
    LevelReceiver receiver;
    // Connects the target widget to the receiver; the drop test first checks that this turned on
    // acceptDrops.
    QtDropTarget* target = new QtDropTarget(&targetWidget, &receiver);
    // Every synthetic event offers copy and move, the same operations that NewDrag's drag allows.
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
};

TEST_F(DragDropQtTests, OperationsAndActions)
{
    // Each pair must convert in both directions. The zero row checks that no operations map to an
    // empty action set and back.
    const std::pair<uint32_t, Qt::DropActions> cases[] = {
        {0, {}},
        {DD_OperationCopy, Qt::CopyAction},
        {DD_OperationLink, Qt::LinkAction},
        {DD_OperationMove, Qt::MoveAction},
        {DD_OperationCopy | DD_OperationMove, Qt::CopyAction | Qt::MoveAction},
    };
    for (const auto& [operations, actions] : cases) {
        EXPECT_EQ(QtDropActionsFromOperations(operations), actions) << operations;
        EXPECT_EQ(QtOperationsFromDropActions(actions), operations) << operations;
    }
    EXPECT_EQ(QtDropActionFromOperation(DD_OperationMove), Qt::MoveAction);
    // A single zero operation becomes IgnoreAction, not an empty flag set.
    EXPECT_EQ(QtDropActionFromOperation(0), Qt::IgnoreAction);
    EXPECT_EQ(QtDragMimeType(GetZarvonixDropObjectDescriptorFormat()),
              QStringLiteral("application/x-zarvonix-technologies-drop-objects-descriptor"));
    EXPECT_EQ(QtDragMimeType(GetZarvonixDropObjectFormat()),
              QStringLiteral("application/x-zarvonix-technologies-drop-objects"));
    // A name that is not one of the program's formats passes through unchanged.
    EXPECT_EQ(QtDragMimeType("text/plain"), QStringLiteral("text/plain"));
}

TEST_F(DragDropQtTests, ADropFulfilsThePromiseOnceAndReachesTheReceiver)
{
    EXPECT_TRUE(targetWidget.acceptDrops());
    std::unique_ptr<DD_DragObject> drag(NewDrag());
    DD_ZarvonixDDSource source;
    {
        QtDragSession session(&sourceWidget, source);
        // Starting the drag puts both formats on the session's MIME data, but the payload is only
        // promised. The request count stays 0 through enter and move and becomes 1 at the drop.
        DD_DragSource().StartDrag(&source, DS_CellRange(1, 1, 0), drag.get(), true);
        QtDragMimeData& data = session.GetMimeData();
        EXPECT_EQ(data.formats(), QStringList({QtDragMimeType(GetZarvonixDropObjectDescriptorFormat()),
                                               QtDragMimeType(GetZarvonixDropObjectFormat())}));
        EXPECT_EQ(data.GetPromiseRequests(), 0);

        QDragEnterEvent enter(QPoint(5, 6), offered, &data, Qt::LeftButton, Qt::NoModifier);
        EXPECT_TRUE(Send(targetWidget, enter));
        // With copy and move both offered, entering picks move.
        EXPECT_EQ(enter.dropAction(), Qt::MoveAction);
        QDragMoveEvent move(QPoint(7, 8), offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        EXPECT_TRUE(Send(targetWidget, move));
        EXPECT_EQ(receiver.last.shiftKey, 1);
        EXPECT_EQ(data.GetPromiseRequests(), 0);

        // The fractional point (9.8, 10.2) reaches the receiver as (9, 10), so both coordinates
        // are truncated rather than rounded; rounding would give x = 10.
        QDropEvent drop(QPointF(9.8, 10.2), offered, &data, Qt::LeftButton, Qt::AltModifier);
        EXPECT_TRUE(Send(targetWidget, drop));
        EXPECT_EQ(receiver.drops, 1);
        EXPECT_EQ(receiver.dropped, "cells");
        EXPECT_EQ(std::tuple(receiver.last.x, receiver.last.y, receiver.last.altKey), std::tuple(9, 10, 1));
        EXPECT_EQ(DD_GetLastDropResult(), DS_CellRange(0, 1, 0));

        // Promised once; later readers get the kept bytes.
        EXPECT_EQ(data.GetPromiseRequests(), 1);
        // Once the promise is fulfilled, the source lets go of the drag object, and a further read
        // returns the kept bytes without another request.
        EXPECT_FALSE(source.HoldsDragObject());
        EXPECT_FALSE(data.data(QtDragMimeType(GetZarvonixDropObjectFormat())).isEmpty());
        EXPECT_EQ(data.GetPromiseRequests(), 1);
    }
    // The session's scope has ended here, and the source no longer has a drag pasteboard.
    EXPECT_EQ(source.GetDragPasteboard(), nullptr);
}

// The three drags are text alone, both program formats with unreadable bytes, and a descriptor
// alone. Each must be refused at enter and at drop. The receiver must never run, and the last drop
// result must stay default-constructed.
TEST_F(DragDropQtTests, ForeignOrGarbageDragsGiveNoOperation)
{
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    QMimeData garbage;
    garbage.setData(QtDragMimeType(GetZarvonixDropObjectDescriptorFormat()), QByteArray("\x38\x00\xff\xff\xff\x7f", 6));
    garbage.setData(QtDragMimeType(GetZarvonixDropObjectFormat()), QByteArray("junk"));
    QMimeData unknownClass;
    unknownClass.setData(QtDragMimeType(GetZarvonixDropObjectDescriptorFormat()), QByteArray("\x0f\x27", 2));
    for (const QMimeData* data : {&text, &garbage, &unknownClass}) {
        QDragEnterEvent enter(QPoint(1, 1), offered, data, Qt::LeftButton, Qt::NoModifier);
        EXPECT_FALSE(Send(targetWidget, enter)) << data->formats().join(' ').toStdString();
        QDropEvent drop(QPointF(1, 1), offered, data, Qt::LeftButton, Qt::NoModifier);
        EXPECT_FALSE(Send(targetWidget, drop));
    }
    EXPECT_EQ(receiver.drops, 0);
    EXPECT_EQ(DD_GetLastDropResult(), DS_CellRange());
}

} // namespace
