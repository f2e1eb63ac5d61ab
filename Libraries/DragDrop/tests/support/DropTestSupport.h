/*
 * Test doubles for the drop tests. RecordingReceiver accepts level lists and vector levels and
 * logs each call by name. It keeps the last message and answers every enter and update with
 * answer. On a drop it stores the result as the last drop result, reads the payload's string and
 * takes over the descriptor. NewLevelDrag builds a drag object whose store holds one string and
 * whose descriptor list owns one vector level, offering copy and move.
 */
#pragma once

// A receiver that records what it was asked, and a drag of level
// descriptors with a small payload.

#include "Descriptors/DD_DragObject.h"
#include "Drop/DD_DragMessage.h"
#include "Drop/DD_DropReceiver.h"
#include "Drop/DD_LastDropResult.h"
#include "Archive/DB_Archive.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Store/DD_DragDataStore.h"
#include "String/UT_String.h"

#include <memory>
#include <string>
#include <vector>

class RecordingReceiver : public DD_DropReceiver {
public:
    RecordingReceiver()
    {
        AddAcceptedType(&DD_DragLevelDescriptorList::GetClassType());
        AddAcceptedType(&DD_DragVectorLevelDescriptor::GetClassType());
    }
    DS_CellRange DragEntered(const DD_DragMessage& message, DD_DragObjectDescriptor*) override
    {
        calls.push_back("entered");
        last = message;
        return answer;
    }
    DS_CellRange DragUpdated(const DD_DragMessage& message, DD_DragObjectDescriptor*) override
    {
        calls.push_back("updated");
        last = message;
        return answer;
    }
    void DragExited() override { calls.push_back("exited"); }
    bool PerformDrop(const DD_DragMessage&, const DS_CellRange& result, DD_DragObject* dragObject) override
    {
        calls.push_back("drop");
        DD_SetLastDropResult(result);
        if (auto* store = dynamic_cast<DD_DragDataStore*>(dragObject->GetData())) {
            store->Rewind();
            UT_String text;
            store->GetArchive() >> text;
            droppedText = text.c_str();
        }
        // DetachDescriptor takes the descriptor from the drag object, so kept owns it after the
        // drop.
        kept.reset(dragObject->DetachDescriptor());
        return accept;
    }

    // Defaults to a move answer, read as (copy, move, link).
    DS_CellRange answer{0, 1, 0};
    bool accept = true;
    DD_DragMessage last;
    std::vector<std::string> calls;
    std::string droppedText;
    std::unique_ptr<DD_DragObjectDescriptor> kept;
};

// The caller owns the returned drag object; the tests wrap it in a unique_ptr.
inline DD_DragObject* NewLevelDrag(const char* text)
{
    auto* list = new DD_DragLevelDescriptorList();
    auto* level = new DD_DragVectorLevelDescriptor(1);
    level->AddRun(0, 2);
    list->Add(level, true);
    list->AddLevelRun(0, 1);
    auto* store = new DD_DragDataStore();
    store->GetArchive() << UT_String(text);
    return new DD_DragObject(store, list, DD_OperationCopy | DD_OperationMove);
}
