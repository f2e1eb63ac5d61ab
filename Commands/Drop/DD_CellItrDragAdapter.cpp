/*
 * Carries exposure-sheet cells through drag and drop. The selection constructor walks the selected
 * levels and builds two lists, entry for entry: a descriptor per level (its kind, depth, runs of
 * selected frames and the grouping of empty and non-empty levels) and a dragged level (a drag
 * header plus one cell payload per run). Drop checks the whole payload with CheckPayload before
 * the scene is touched. For each accepted entry it then either makes a new level (PlaceNewLevel,
 * PlaceInOrders) or loads into an existing column (TakeExistingLevel), and pastes its runs
 * (PasteRuns). Record then pushes one undo entry and broadcasts the change, with DropState holding
 * the bookkeeping shared across these steps.
 */
#include "Drop/DD_CellItrDragAdapter.h"

#include "Base/DC_DrawingLevelsUndo.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Cells/AS_CellIterator.h"
#include "Cells/DD_SharedCellsBank.h"
#include "Cells/DD_SharedCellsBankList.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_CompositionOrder.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Drawings/AS_BitmapLevelObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Drop/DD_DraggedCells.h"
#include "Drop/DD_DropReceiver.h"
#include "Drop/DS_CellRange.h"
#include "LevelCommands/DC_RemoveLevelCommand.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Payload/DD_DragLevel.h"
#include "Payload/DD_DragLevelList.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "CellCommands/DC_RemoveCellsCommand.h"
#include "Scene/CDopeSheetObj.h"
#include "Store/DD_DragDataStore.h"

#include <algorithm>
#include <map>
#include <exception>
#include <vector>

namespace {

// The document's own cell command, unless a test put another in its place.
std::unique_ptr<UT_Command> CellItrDragAdapterRemoveCells(CAnimationSetObj* animationSet, int32_t notify,
                                                          const AS_CellIterator& cells, const DS_CellRange& result,
                                                          int32_t scenePlanning, int32_t sceneId)
{
    // The plain cell iterator is wrapped into a dope-sheet iterator for the remove command.
    return std::make_unique<DC_RemoveCellsCommand>(animationSet, notify, AS_DopeSheetCellIterator(cells), result,
                                                   scenePlanning, sceneId);
}

DD_RemoveCellsCommandMaker& CellItrDragAdapterCellsMaker()
{
    // A function-local static, so every caller reads the one maker and
    // DD_SetRemoveCellsCommandMaker replaces it in place.
    static DD_RemoveCellsCommandMaker maker = CellItrDragAdapterRemoveCells;
    return maker;
}

// A level made from a payload that is still being pasted when it fails.
struct CellItrDragAdapterFailure {};

} // namespace

const DD_RemoveCellsCommandMaker& DD_GetRemoveCellsCommandMaker()
{
    return CellItrDragAdapterCellsMaker();
}

void DD_SetRemoveCellsCommandMaker(DD_RemoveCellsCommandMaker maker)
{
    // An empty maker puts the default back instead of leaving none installed.
    CellItrDragAdapterCellsMaker() = maker ? std::move(maker) : DD_RemoveCellsCommandMaker(CellItrDragAdapterRemoveCells);
}

struct DD_CellItrDragAdapter::DropState {
    CAnimationSetObj* animationSet;
    CDopeSheetObj* scene;
    AS_CompositionOrder* order;
    DS_CellRange* result;
    bool newColumns;
    int column;
    int frame;
    // Both point at the drag object's own data and descriptor lists.
    DD_DragLevelList* levels = nullptr;
    DD_DragLevelDescriptorList* descriptors = nullptr;
    bool scenePlanning = false;
    // Used only when no animation set supplies a frame rate.
    double frameRate = 24;
    // One flag per descriptor entry, true when the receiver takes that level; refused entries are
    // skipped by both the checks and the paste.
    std::vector<bool> accepted;
    // Parent stack for scene-planning drops: entry d-1 is the parent for a level of depth d. It
    // starts with the drop's own parent and grows as levels are placed.
    std::vector<int32_t> parents;
    // Banks found by the name a level arrived with, so several dropped levels of one name become
    // clones sharing the first one's data.
    DD_SharedCellsBankList banks;
    // Ids of the levels this drop made, which the new-column undo removes together.
    std::vector<int32_t> created;
    // Bounding box of all pasted cells; a start frame of -1 means nothing was pasted.
    AS_CellPos boxStart{-1, -1};
    AS_CellPos boxEnd{-1, -1};
    // New levels placed so far, which sets each next level's target column.
    int32_t createdCount = 0;
    // New levels that also landed in the exposure-sheet order, used to stack them from its end.
    int32_t movedCount = 0;
    // The drawing levels before the paste: removing the pasted cells leaves
    // the drawings made for them, which the undo retracts too.
    std::unique_ptr<DC_DrawingLevelsUndo> drawingsBefore;
};

DD_CellItrDragAdapter::DD_CellItrDragAdapter(CPersistentObjBase* data, DD_DragObjectDescriptor* descriptor,
                                             uint32_t operationMask)
    : DD_DragObject(data, descriptor, operationMask)
{
}

DD_CellItrDragAdapter::~DD_CellItrDragAdapter() = default;

namespace {

// Any kind not listed gets the base descriptor, for which CreateLevel makes no level.
DD_DragLevelDescriptor* CellItrDragAdapterDescriptorFor(const AS_DopeSheetLevelObj& level, int32_t depth)
{
    if (dynamic_cast<const AS_VectorGraphicLevelObj*>(&level))
        return new DD_DragVectorLevelDescriptor(depth);
    if (dynamic_cast<const AS_BitmapLevelObj*>(&level))
        return new DD_DragBitmapLevelDescriptor(depth);
    if (dynamic_cast<const AS_MediaLinkLevelObj*>(&level))
        return new DD_DragMediaLinkLevelDescriptor(depth);
    if (dynamic_cast<const AS_SoundLevel*>(&level))
        return new DD_DragSoundLevelDescriptor(depth);
    if (dynamic_cast<const AS_CameraLevelObj*>(&level))
        return new DD_DragCameraLevelDescriptor(depth);
    if (dynamic_cast<const AS_PegLevelObj*>(&level))
        return new DD_DragPegLevelDescriptor(depth);
    return new DD_DragLevelDescriptor(depth);
}

} // namespace

DD_CellItrDragAdapter::DD_CellItrDragAdapter(const AS_CellIterator& selection)
{
    m_operationMask = DD_OperationAll;
    AS_CellIterator iterator(selection);
    AS_CompositionOrder* order = iterator.GetOrder();
    // In the exposure-sheet order the levels are walked from last to first, so the lists come out
    // backward there.
    const bool backward = dynamic_cast<AS_DSCompositionOrder*>(order) != nullptr;
    // A default range is a single cell: only the current level is taken and the loop runs once.
    const bool single = iterator.IsDefaultRange() != 0;
    if (!single) {
        if (backward)
            iterator.GoToLastLevel();
        else
            iterator.GoToFirstLevel();
    }
    auto descriptors = std::make_unique<DD_DragLevelDescriptorList>();
    auto levels = std::make_unique<DD_DragLevelList>();
    // Depth by level id for levels seen so far; a level whose parent was not dragged, or not yet
    // seen, gets depth 1.
    std::map<int32_t, int32_t> depths;
    bool inGap = true;
    int32_t gaps = 0, runs = 0;
    do {
        AS_DopeSheetLevelObj* level = iterator.GetLevel();
        if (!level)
            break;
        int32_t depth = 1;
        if (order) {
            const int32_t parentNode = order->GetParentNodeOfKey(level->GetLevelId());
            if (parentNode >= 0) {
                const auto parent = depths.find(order->GetNodeKey(parentNode));
                if (parent != depths.end())
                    depth = parent->second + 1;
            }
        }
        depths[level->GetLevelId()] = depth;
        std::unique_ptr<DD_DragLevelDescriptor> descriptor(CellItrDragAdapterDescriptorFor(*level, depth));
        auto dragged = std::make_unique<DD_DragLevel>();
        CollectRuns(iterator, *descriptor, *dragged);
        // Runs of non-empty levels and the empty levels before each run are grouped, with
        // AddLevelRun(gaps, runs) called when a non-empty run ends; levels empty, full, full,
        // empty, full give (1,2) then (1,1), and empty levels after the last full one are not
        // recorded.
        if (descriptor->GetRunCount() > 0) {
            inGap = false;
            ++runs;
        } else {
            if (!inGap) {
                descriptors->AddLevelRun(gaps, runs);
                gaps = runs = 0;
            }
            inGap = true;
            ++gaps;
        }
        descriptors->Add(descriptor.release(), true);
        levels->Add(dragged.release(), true);
    } while (!single && (backward ? iterator.PrevColumn() : iterator.NextColumn()));
    if (!inGap)
        descriptors->AddLevelRun(gaps, runs);
    // The adapter takes ownership of both lists as its descriptor and data.
    m_descriptor = descriptors.release();
    m_data = levels.release();
}

void DD_CellItrDragAdapter::CollectRuns(AS_CellIterator& iterator, DD_DragLevelDescriptor& descriptor,
                                        DD_DragLevel& dragged)
{
    // The caller stops before the iterator runs out of levels, so a level is present here.
    AS_DopeSheetLevelObj& level = *iterator.GetLevel();
    if (iterator.IsDefaultRange()) {
        const int32_t frame = iterator.GetFrame();
        // AddRun takes the gap before a run; counted from frame 0, that gap is the frame itself.
        descriptor.AddRun(frame, 1);
        dragged.SetHead(level.CreateDragData(), true);
        dragged.Add(level.CopyCells(frame, 1), true);
        return;
    }
    // Restarts at frame 0 of the same level so the first gap counts from the start of the sheet.
    iterator.SetCell(0, iterator.GetLevelPosition());
    dragged.SetHead(level.CreateDragData(), true);
    int32_t skip = 0, length = 0, first = 0;
    bool outside = true;
    // Records the gap and length, copies the run's cells, and resets the gap so the next one
    // counts from this run's end; selected frames 3 to 5 and 8 give runs (3,3) and (2,1).
    auto closeRun = [&] {
        descriptor.AddRun(skip, length);
        dragged.Add(level.CopyCells(first, length), true);
        skip = length = 0;
    };
    do {
        if (iterator.IsInRange()) {
            if (outside)
                first = iterator.GetFrame();
            ++length;
            outside = false;
        } else {
            if (!outside)
                closeRun();
            ++skip;
            outside = true;
        }
    } while (iterator.NextFrame());
    // A run that reaches the last frame is closed here.
    if (!outside)
        closeRun();
}

void DD_ExtendCellBox(AS_CellPos& start, AS_CellPos& end, int32_t position, int32_t frame, int32_t length)
{
    // A start frame of -1 marks an empty box. The first run sets the box, and later runs widen it:
    // position 2 frames 10 to 14, then position 0 frames 12 to 19, give start (10,0) and end
    // (19,2).
    if (start.frame == -1) {
        start = {frame, position};
        end = {frame + length - 1, position};
        return;
    }
    start.level = std::min(start.level, position);
    start.frame = std::min(start.frame, frame);
    end.level = std::max(end.level, position);
    end.frame = std::max(end.frame, frame + length - 1);
}

AS_DopeSheetLevelObj* DD_CellItrDragAdapter::CreateLevel(const DD_DragLevelDescriptor& descriptor,
                                                         DD_DragDataStore& head, int32_t levelId, double frameRate)
{
    try {
        // Every reader starts at the head's current position, so callers rewind it first; only the
        // sound kind also needs the frame rate.
        if (descriptor.IsA(DD_DragVectorLevelDescriptor::GetClassType()))
            return AS_VectorGraphicLevelObj::CreateFromDragData(head, levelId);
        if (descriptor.IsA(DD_DragBitmapLevelDescriptor::GetClassType()))
            return AS_BitmapLevelObj::CreateFromDragData(head, levelId);
        if (descriptor.IsA(DD_DragMediaLinkLevelDescriptor::GetClassType()))
            return AS_MediaLinkLevelObj::CreateFromDragData(head, levelId);
        if (descriptor.IsA(DD_DragSoundLevelDescriptor::GetClassType()))
            return AS_SoundLevel::CreateFromDragData(head, levelId, frameRate);
        if (descriptor.IsA(DD_DragCameraLevelDescriptor::GetClassType()))
            return AS_CameraLevelObj::CreateFromDragData(head, levelId);
        if (descriptor.IsA(DD_DragPegLevelDescriptor::GetClassType()))
            return AS_PegLevelObj::CreateFromDragData(head, levelId);
    } catch (...) {
        // A head that does not read makes no level, whatever the reader threw.
    }
    return nullptr;
}

namespace {

// Why a drop changed nothing (string-table keys).
constexpr const char* kCellItrDragAdapterDamaged = "DD_DropPayloadDamaged";
constexpr const char* kCellItrDragAdapterTooLong = "DD_DropBeyondLastFrame";

} // namespace

// The runs come from outside bytes (a template file, another program's
// drag): each pastes frame by frame, so what they claim is held to the frames
// a scene holds before anything is made for them. A drag of cells never
// makes a run of no frames or one that goes back.
const char* DD_CellItrDragAdapter::CheckRuns(const DD_DragLevelDescriptor& descriptor, int frame)
{
    // Entries alternate gap and length, and an odd trailing entry is ignored. Each run starts at
    // the previous run's end plus its gap and lands at `frame` plus its offset from the first run:
    // entries (3,3,2,1) dropped at frame 100 start at 3 and 8 and land at 100 and 105.
    const std::vector<int32_t>& entries = descriptor.GetRunEntries();
    // 64-bit so that large claimed gaps and lengths cannot wrap before the bound check.
    int64_t position = 0;
    int64_t base = 0;
    for (size_t k = 0; k + 1 < entries.size(); k += 2) {
        const int32_t skip = entries[k];
        const int32_t length = entries[k + 1];
        if (skip < 0 || length < 1)
            return kCellItrDragAdapterDamaged;
        const int64_t first = position + skip;
        if (k == 0)
            base = first;
        const int64_t target = int64_t(frame) + (first - base);
        if (target < 0 || target + length > CDopeSheetObj::kMaxFrameCount)
            return kCellItrDragAdapterTooLong;
        position = first + length;
    }
    return nullptr;
}

// Everything the payload says is checked before the scene is touched: a
// descriptor with a level whose head is a store, a payload per run, runs within the scene's frames, and depths that name a
// parent already placed. Answers why the drop is refused, or null.
const char* DD_CellItrDragAdapter::CheckPayload(DropState& state) const
{
    // The stack size tracks how the parent stack will grow, as PlaceInOrders grows it, without
    // touching it. A depth must lie between 1 and the current size and grows the size when equal
    // to it; the stack starts with one entry, so the first level must be depth 1.
    size_t stackSize = state.parents.size();
    for (int32_t i = 0; i < state.descriptors->GetCount(); ++i) {
        if (!state.accepted[static_cast<size_t>(i)])
            continue;
        const auto* descriptor = dynamic_cast<const DD_DragLevelDescriptor*>(state.descriptors->GetAt(i));
        // The two lists must match entry for entry.
        if (!descriptor || i >= state.levels->GetCount())
            return kCellItrDragAdapterDamaged;
        const DD_DragLevel* level = state.levels->GetAt(i);
        // Placement casts the head to a store without checking, and PasteRuns reads one payload
        // per run, so both are required here.
        if (!level || !dynamic_cast<DD_DragDataStore*>(level->GetHead()) ||
            level->GetCount() < descriptor->GetRunCount())
            return kCellItrDragAdapterDamaged;
        if (const char* refusal = CheckRuns(*descriptor, state.frame))
            return refusal;
        if (state.newColumns && state.scenePlanning) {
            const int32_t depth = descriptor->GetDepth();
            if (depth < 1 || static_cast<size_t>(depth) > stackSize)
                return kCellItrDragAdapterDamaged;
            if (static_cast<size_t>(depth) == stackSize)
                ++stackSize;
        }
        // A drop into existing columns needs a level at every target column, computed as
        // TakeExistingLevel computes it.
        if (!state.newColumns) {
            const int32_t count = state.descriptors->GetCount();
            const int32_t position = state.scenePlanning ? state.column + i : state.column + count - i - 1;
            if (!state.order->GetLevelAt(position))
                return kCellItrDragAdapterDamaged;
        }
    }
    return nullptr;
}

bool DD_CellItrDragAdapter::Drop(CAnimationSetObj* animationSet, CDopeSheetObj* scene, AS_CompositionOrder* order,
                                 DD_DropReceiver* receiver, DS_CellRange* result, bool newColumns, int column,
                                 int frame, bool asChild)
{
    // Cleared first so GetRefusal speaks only of this drop.
    m_refusal = nullptr;
    DropState state{animationSet, scene, order, result, newColumns, column, frame};
    state.levels = dynamic_cast<DD_DragLevelList*>(GetData());
    state.descriptors = dynamic_cast<DD_DragLevelDescriptorList*>(GetDescriptor());
    if (!state.levels || !state.descriptors || !scene || !order || !result) {
        m_refusal = kCellItrDragAdapterDamaged;
        return false;
    }
    if (animationSet)
        state.frameRate = animationSet->GetFrameRate();

    // As a child, the node at the column becomes the parent. Otherwise the new levels share that
    // node's parent, or -1 at the top level or outside the order.
    int32_t parent = -1;
    if (asChild)
        parent = order->GetNodeKey(order->GetNodeAt(column));
    else if (column >= 0 && column < order->GetCount()) {
        const int32_t parentNode = order->GetParentNode(order->GetNodeAt(column));
        if (parentNode >= 0)
            parent = order->GetNodeKey(parentNode);
    }
    state.parents.push_back(parent);
    // Scene planning is decided by which order was passed in.
    state.scenePlanning = order == scene->GetSPCompositionOrder();

    for (int32_t i = 0; i < state.descriptors->GetCount(); ++i)
        state.accepted.push_back(!receiver || receiver->CanAccept(state.descriptors->GetAt(i)) != 0);
    if ((m_refusal = CheckPayload(state)))
        return false;
    // Only pastes into existing columns need the drawing levels kept, since new columns are undone
    // by removing their levels whole.
    if (animationSet && !newColumns)
        state.drawingsBefore = std::make_unique<DC_DrawingLevelsUndo>(animationSet, scene->GetSceneId());

    bool complete = true;
    // The loop stops after the first level that fails.
    for (int32_t i = 0; i < state.descriptors->GetCount() && complete; ++i) {
        if (!state.accepted[static_cast<size_t>(i)])
            continue;
        try {
            DD_SharedCellsBank* bank = nullptr;
            AS_DopeSheetLevelObj* level =
                newColumns ? PlaceNewLevel(state, i, bank) : TakeExistingLevel(state, i, bank);
            if (!level)
                throw CellItrDragAdapterFailure();
            PasteRuns(state, i, *level, bank);
        } catch (...) {
            // What was placed stays, and is recorded below so that it can be
            // undone like any drop.
            complete = false;
        }
    }
    // Recorded whether every level succeeded or not.
    Record(state);
    return complete;
}

AS_DopeSheetLevelObj* DD_CellItrDragAdapter::PlaceNewLevel(DropState& state, int index, DD_SharedCellsBank*& bank)
{
    const auto& descriptor = static_cast<const DD_DragLevelDescriptor&>(*state.descriptors->GetAt(index));
    auto& head = static_cast<DD_DragDataStore&>(*state.levels->GetAt(index)->GetHead());
    CDopeSheetObj& scene = *state.scene;
    const int32_t id = scene.NewLevelId();
    // Rewound so the level reads its header from the start.
    head.Rewind();
    std::unique_ptr<AS_DopeSheetLevelObj> made(CreateLevel(descriptor, head, id, state.frameRate));
    if (!made)
        return nullptr;
    const UT_String cameName = made->GetName();
    const UT_String unique = scene.MakeUniqueLevelName(cameName);
    if (unique != cameName)
        made->SetName(unique);

    AS_DopeSheetLevelObj* level = nullptr;
    // Banks are found by the incoming name, not the unique one given in the scene.
    bank = state.banks.Find(cameName);
    if (!bank) {
        bank = new DD_SharedCellsBank(id, cameName, unique);
        state.banks.Add(bank, true);
        level = made.release();
        scene.AddLevel(level);
    } else {
        // A clone of a level already dropped: it shares that level's data
        // and pastes through its bank.
        made.reset();
        // The made level is dropped; the clone takes the new id and then reads the same header.
        scene.CloneLevel(bank->GetLevelId(), id, false);
        level = scene.FindLevel(id);
        if (!level)
            return nullptr;
        head.Rewind();
        level->LoadDragDataWithHeader(head);
    }
    state.created.push_back(id);
    // The level is placed before createdCount is raised, so its target column counts only the
    // levels placed before it.
    PlaceInOrders(state, descriptor.GetDepth(), id);
    ++state.createdCount;
    return level;
}

void DD_CellItrDragAdapter::PlaceInOrders(DropState& state, int32_t depth, int32_t id)
{
    CDopeSheetObj& scene = *state.scene;
    AS_CompositionOrder& order = *state.order;
    if (state.scenePlanning) {
        // The n-th new level goes to column plus n, under the parent recorded for its depth.
        const int32_t target = state.column + state.createdCount;
        const int32_t parent = state.parents[static_cast<size_t>(depth - 1)];
        if (parent != -1)
            order.ReparentAt(order.FindPosition(id), order.FindPosition(parent));
        const int32_t position = order.FindPosition(id);
        if (position != target && target < order.GetCount())
            order.MoveAt(position, target, false);
        // This level becomes the parent for a following level one deeper.
        if (static_cast<size_t>(depth) < state.parents.size())
            state.parents[static_cast<size_t>(depth)] = id;
        else
            state.parents.push_back(id);
        // Levels also present in the exposure-sheet order are stacked from its end: the first
        // stays, then with 10 levels the second (movedCount 1) moves to position 8.
        AS_CompositionOrder* sheet = scene.GetDSCompositionOrder();
        if (sheet && sheet->FindPosition(id) >= 0) {
            if (state.movedCount > 0) {
                const int32_t sheetTarget = sheet->GetCount() - state.movedCount - 1;
                if (sheetTarget >= 0)
                    sheet->MoveAt(sheet->FindPosition(id), sheetTarget, true);
            }
            ++state.movedCount;
        }
        return;
    }
    // Every new level is moved to the same drop column.
    const int32_t position = order.FindPosition(id);
    if (position != state.column && state.column >= 0 && state.column < order.GetCount())
        order.MoveAt(position, state.column, true);
    // In the planning order each level after the first moves to the position given by the count
    // placed before it.
    AS_CompositionOrder* planning = scene.GetSPCompositionOrder();
    if (state.createdCount > 0 && planning && planning->FindPosition(id) >= 0 &&
        state.createdCount < planning->GetCount())
        planning->MoveAt(planning->FindPosition(id), state.createdCount, false);
}

AS_DopeSheetLevelObj* DD_CellItrDragAdapter::TakeExistingLevel(DropState& state, int index, DD_SharedCellsBank*& bank)
{
    const int32_t count = state.descriptors->GetCount();
    // The exposure-sheet list was built from the last level backward.
    const int32_t position = state.scenePlanning ? state.column + index : state.column + count - index - 1;
    AS_DopeSheetLevelObj* level = state.order->GetLevelAt(position);
    if (!level)
        return nullptr;
    // A bank over the existing level itself, same name in and out, so the paste goes through a
    // bank as for a new level.
    bank = new DD_SharedCellsBank(level->GetLevelId(), level->GetName(), level->GetName());
    state.banks.Add(bank, true);
    auto& head = static_cast<DD_DragDataStore&>(*state.levels->GetAt(index)->GetHead());
    head.Rewind();
    level->LoadDragDataWithHeader(head);
    return level;
}

void DD_CellItrDragAdapter::PasteRuns(DropState& state, int index, AS_DopeSheetLevelObj& level,
                                      DD_SharedCellsBank* bank)
{
    const auto& descriptor = static_cast<const DD_DragLevelDescriptor&>(*state.descriptors->GetAt(index));
    const DD_DragLevel& dragged = *state.levels->GetAt(index);
    int32_t base = 0;
    for (int32_t k = 0; k < descriptor.GetRunCount(); ++k) {
        int32_t first = 0, length = 0;
        descriptor.GetRun(static_cast<unsigned>(k), first, length);
        if (k == 0)
            base = first;
        // Each run lands at the drop frame plus its offset from the first run. The bound is
        // checked again because the result is narrowed to 32 bits.
        const int64_t target = int64_t(state.frame) + (int64_t(first) - base);
        if (target < 0 || target + length > INT32_MAX || length < 0)
            throw CellItrDragAdapterFailure();
        const auto t = static_cast<int32_t>(target);
        // A run without a payload pastes nothing but still widens the box.
        if (CPersistentObjBase* payload = dragged.GetAt(k)) {
            if (state.newColumns) {
                level.PasteCells(t, length, payload, false, state.result->mode, bank);
            } else {
                DS_CellRange copy = *state.result;
                // Mode 2 overwrites, so the span is blanked first through an executed command.
                if (copy.mode == 2 && length > 0)
                    BlankBeforeOverwrite(state, level, copy, t, length);
                level.PasteCells(t, length, payload, false, copy.mode, bank);
                // Cells a drag carries out of this level may have moved down.
                if (copy.mode != 2)
                    DD_DraggedCells::NoteInserted(state.scene->GetSceneId(), level.GetLevelId(), t, length);
            }
        }
        DD_ExtendCellBox(state.boxStart, state.boxEnd, state.order->FindPosition(level.GetLevelId()), t, length);
    }
}

void DD_CellItrDragAdapter::BlankBeforeOverwrite(DropState& state, AS_DopeSheetLevelObj& level, DS_CellRange& copy,
                                                 int32_t frame, int32_t length)
{
    // Removal 1 is set on the copy the caller then pastes with, even when no blanking command
    // runs.
    copy.removal = 1;
    const DD_RemoveCellsCommandMaker& maker = CellItrDragAdapterCellsMaker();
    if (!state.animationSet || !maker)
        return;
    const int32_t position = state.order->FindPosition(level.GetLevelId());
    // A one-column iterator over the span, set on its first cell.
    AS_CellIterator cells(state.scene, state.order, {frame, position}, {frame + length - 1, position});
    cells.SetCell(frame, position);
    std::unique_ptr<UT_Command> blank =
        maker(state.animationSet, 1, cells, copy, dynamic_cast<AS_SPCompositionOrder*>(state.order) ? 1 : 0,
              state.scene->GetSceneId());
    if (blank)
        state.animationSet->GetCommandHistory()->Execute(*blank, "");
}

void DD_CellItrDragAdapter::Record(DropState& state) const
{
    CAnimationSetObj* set = state.animationSet;
    if (!set)
        return;
    UT_UndoRedoManager* history = set->GetCommandHistory();
    CDopeSheetObj* current = set->GetCurrentScene();
    // The undo uses the current scene's id when there is one, else the dropped scene's.
    const int32_t sceneId = current ? current->GetSceneId() : state.scene->GetSceneId();
    if (state.newColumns) {
        // New columns are undone by removing every level this drop made.
        if (state.created.empty())
            return;
        history->AddUndo(
            std::make_unique<DC_RemoveLevelCommand>(set, 1, sceneId, state.created, state.scenePlanning ? 1 : 0),
            "Drop Elements");
    } else {
        // Nothing pasted: nothing to undo.
        if (state.boxStart.frame == -1)
            return;
        DS_CellRange copy = *state.result;
        // Mode 2 undoes with removal 1 and mode 1 with removal 0; other modes keep the result's
        // own removal.
        if (copy.mode == 2)
            copy.removal = 1;
        else if (copy.mode == 1)
            copy.removal = 0;
        AS_CellIterator cells(state.scene, state.order, state.boxStart, state.boxEnd);
        cells.SetCell(state.boxStart.frame, state.boxStart.level);
        if (const DD_RemoveCellsCommandMaker& maker = CellItrDragAdapterCellsMaker()) {
            // Around wraps the cell removal with the drawing levels kept before the paste, so the
            // undo also retracts drawings the paste made.
            if (std::unique_ptr<UT_Command> undo = maker(set, 1, cells, copy, state.scenePlanning ? 1 : 0, sceneId))
                history->AddUndo(DC_DrawingLevelsUndo::Around(std::move(state.drawingsBefore), std::move(undo)),
                                 "Drop Elements");
        }
    }
    // Broadcast after any recorded drop, whether or not it completed.
    if (AS_DopeSheetNotifProxy* proxy = set->GetDopeSheetNotifProxy())
        proxy->NotifyLevelsChanged(nullptr, AS_DopeSheetUpdateData::kLevelSwitched, nullptr, 0);
}
