#pragma once

#include "Descriptors/DD_DragObject.h"

#include <cstdint>
#include <functional>
#include <memory>

class AS_CellIterator;
class AS_CompositionOrder;
class AS_DopeSheetLevelObj;
class CAnimationSetObj;
class CDopeSheetObj;
class DD_DragDataStore;
class DD_DragLevel;
class DD_DragLevelDescriptor;
class DD_DropReceiver;
class DD_SharedCellsBank;
class UT_Command;
struct AS_CellPos;
struct DS_CellRange;

// The command that removes (blanks or deletes, by the result's removal word)
// the cells of a span; the drop executes one before each overwrite and
// records one over the dropped cells. It is the document's cell command
// (DC_RemoveCellsCommand); tests may put a recording one in its place, and
// an empty maker puts the document's back.
using DD_RemoveCellsCommandMaker = std::function<std::unique_ptr<UT_Command>(
    CAnimationSetObj* animationSet, int32_t notify, const AS_CellIterator& cells, const DS_CellRange& result,
    int32_t scenePlanning, int32_t sceneId)>;
void DD_SetRemoveCellsCommandMaker(DD_RemoveCellsCommandMaker maker);

// The drag object of exposure-sheet cells: a level descriptor list and a
// dragged-level list, entry for entry. On a drop it places the dragged
// levels in new columns or the existing ones and records the drop as one
// "Drop Elements" entry.
class DD_CellItrDragAdapter : public DD_DragObject {
public:
    // Wraps what arrived (takes both).
    DD_CellItrDragAdapter(CPersistentObjBase* data, DD_DragObjectDescriptor* descriptor, uint32_t operationMask);
    // What a drag of the selected cells carries: per level of the selection
    // (backward in the exposure-sheet order) its descriptor, with its depth
    // among the dragged levels and its runs of selected frames, and its drag
    // header with one cell payload per run. Every operation allowed.
    explicit DD_CellItrDragAdapter(const AS_CellIterator& selection);
    ~DD_CellItrDragAdapter() override;

    // False when a dragged level cannot be made or placed, or the payload
    // does not hold together (then nothing is changed and GetRefusal says
    // why); what an earlier level of the same drop placed stays, recorded
    // and broadcast. True otherwise, also when every level was refused.
    bool Drop(CAnimationSetObj* animationSet, CDopeSheetObj* scene, AS_CompositionOrder* order,
              DD_DropReceiver* receiver, DS_CellRange* result, bool newColumns, int column, int frame, bool asChild);

    // The string-table key of why the last Drop changed nothing: a payload
    // that does not hold together, or runs that reach past the frames a
    // scene holds. Null when it was not refused.
    const char* GetRefusal() const { return m_refusal; }

    // A new level, not in the scene yet, of the descriptor's kind read from the
    // head; null for a kind of no level or a head that does not read.
    static AS_DopeSheetLevelObj* CreateLevel(const DD_DragLevelDescriptor& descriptor, DD_DragDataStore& head,
                                             int32_t levelId, double frameRate);

    // Adds the runs of selected frames of the iterator's level to the
    // descriptor and the level's payload for each to `dragged`.
    static void CollectRuns(AS_CellIterator& iterator, DD_DragLevelDescriptor& descriptor, DD_DragLevel& dragged);

private:
    struct DropState;

    const char* CheckPayload(DropState& state) const;
    static const char* CheckRuns(const DD_DragLevelDescriptor& descriptor, int frame);
    AS_DopeSheetLevelObj* PlaceNewLevel(DropState& state, int index, DD_SharedCellsBank*& bank);
    static void PlaceInOrders(DropState& state, int32_t depth, int32_t id);
    AS_DopeSheetLevelObj* TakeExistingLevel(DropState& state, int index, DD_SharedCellsBank*& bank);
    void PasteRuns(DropState& state, int index, AS_DopeSheetLevelObj& level, DD_SharedCellsBank* bank);
    static void BlankBeforeOverwrite(DropState& state, AS_DopeSheetLevelObj& level, DS_CellRange& copy, int32_t frame,
                                     int32_t length);
    void Record(DropState& state) const;

    const char* m_refusal = nullptr;
};

// Grows the box of pasted cells by `length` frames from `frame` at `position`.
void DD_ExtendCellBox(AS_CellPos& start, AS_CellPos& end, int32_t position, int32_t frame, int32_t length);

// The maker installed, empty when none.
const DD_RemoveCellsCommandMaker& DD_GetRemoveCellsCommandMaker();
