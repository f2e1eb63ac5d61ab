// What the document's layer list does when the timeline starts a drag and
// when something is dragged over or dropped on the outline or the tracks.
#include "Document/TL_PelmoLayerList.h"

#include "Archive/DB_Exception.h"
#include "CellCommands/DC_RemoveCellsCommand.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_CompositionOrder.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Descriptors/DD_DragObject.h"
#include "Descriptors/DD_DragObjectDescriptorList.h"
#include "Drag/TL_DDDragObject.h"
#include "Drop/DD_CellItrDragAdapter.h"
#include "Drop/DD_DraggedCells.h"
#include "Drop/DD_FileDragAdapter.h"
#include "Drop/DD_LentAdapter.h"
#include "Drop/DD_SceneLevelTags.h"
#include "Files/DD_DragFile.h"
#include "Files/DD_DragFileDescriptor.h"
#include "LevelCommands/DC_RemoveLevelCommand.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Model/TL_ElementLayer.h"
#include "Model/TL_Layer.h"
#include "Payload/DD_DragLevelList.h"
#include "Payload/DD_DragObjectDataList.h"
#include "Project/AS_Settings.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Tags/DD_LevelTagMatching.h"

#include <algorithm>
#include <memory>

namespace {

// Bits tested against the modifiers argument of the drop functions; each one picks a part of the
// mode that TL_DropMode returns.
constexpr unsigned kOptionBit = 0x100000;
constexpr unsigned kControlBit = 0x80000;
constexpr unsigned kShiftBit = 0x20000;

// Who asks for a mode: CanDropOnCells uses CheckCells, DropOnCells uses Cells, and both layer
// functions use Layers.
enum class DropPlace { CheckCells, Cells, Layers };

// Option moves, Control links, neither copies; the check of a drop on the
// tracks looks at Control alone and always overwrites.
DS_CellRange TL_DropMode(unsigned modifiers, DropPlace place)
{
    // Exactly one of move, link and copy is set. Option wins over Control when both are held,
    // except under CheckCells, where Option is ignored: there Option alone copies and Option with
    // Control links.
    DS_CellRange mode;
    if (place != DropPlace::CheckCells && (modifiers & kOptionBit))
        mode.move = 1;
    else if (modifiers & kControlBit)
        mode.link = 1;
    else
        mode.copy = 1;
    // Examples: Shift alone on Cells gives copy with mode 2, and no modifiers on Cells gives copy
    // with mode 1. Layers leaves mode as a default-built DS_CellRange has it.
    if (place == DropPlace::CheckCells)
        mode.mode = 2;
    else if (place == DropPlace::Cells)
        mode.mode = (modifiers & kShiftBit) ? 2 : 1;
    return mode;
}

// The levels and the file of a drag, each with its data when it has any:
// directly, or the first of each kind in a list.
struct TL_DroppedParts {
    // Each pointer stays null when the drag has no part of that kind. A data pointer is also null
    // when data was not asked for, or when the payload is missing or of another type.
    DD_DragLevelDescriptorList* levelDescriptors = nullptr;
    DD_DragLevelList* levels = nullptr;
    DD_DragFileDescriptor* fileDescriptor = nullptr;
    DD_DragFile* file = nullptr;
};

// The descriptor is tried first as a level list, then as a file, and only then as a list of items.
// A descriptor that is none of these gives all nulls.
TL_DroppedParts TL_FindParts(DD_DragObjectDescriptor* descriptor, CPersistentObjBase* data)
{
    TL_DroppedParts parts;
    if (auto* levels = dynamic_cast<DD_DragLevelDescriptorList*>(descriptor)) {
        parts.levelDescriptors = levels;
        parts.levels = dynamic_cast<DD_DragLevelList*>(data);
        return parts;
    }
    if (auto* file = dynamic_cast<DD_DragFileDescriptor*>(descriptor)) {
        parts.fileDescriptor = file;
        parts.file = dynamic_cast<DD_DragFile*>(data);
        return parts;
    }
    auto* list = dynamic_cast<DD_DragObjectDescriptorList*>(descriptor);
    auto* dataList = dynamic_cast<DD_DragObjectDataList*>(data);
    // Item i of the descriptor list pairs with item i of the data list. When the data list is
    // absent or shorter, that item's data is null. Once a level list or a file has been found,
    // later ones of the same kind are skipped.
    for (int32_t i = 0; list && i < list->GetCount(); ++i) {
        CPersistentObjBase* itemData = dataList && i < dataList->GetCount() ? dataList->GetAt(i) : nullptr;
        if (auto* levels = dynamic_cast<DD_DragLevelDescriptorList*>(list->GetAt(i)); levels && !parts.levelDescriptors) {
            parts.levelDescriptors = levels;
            parts.levels = dynamic_cast<DD_DragLevelList*>(itemData);
        } else if (auto* file = dynamic_cast<DD_DragFileDescriptor*>(list->GetAt(i)); file && !parts.fileDescriptor) {
            parts.fileDescriptor = file;
            parts.file = dynamic_cast<DD_DragFile*>(itemData);
        }
    }
    return parts;
}

// A null drag gives empty parts. The descriptor comes from the drag's DD object when it has one,
// and from the drag itself otherwise. Data is read only when withData is set and a DD object
// exists, so the hover check, which passes false, sees descriptors only.
TL_DroppedParts TL_PartsOf(TL_DDDragObject* drag, bool withData)
{
    if (!drag)
        return {};
    DD_DragObject* object = drag->GetDDObject();
    DD_DragObjectDescriptor* descriptor = object ? object->GetDescriptor() : drag->GetDescriptor();
    return TL_FindParts(descriptor, withData && object ? object->GetData() : nullptr);
}

// True as soon as any level in the list is a sound level. The layer checks use it to refuse such a
// drag under a parent.
bool TL_HasSoundLevel(const DD_DragLevelDescriptorList& levels)
{
    for (int32_t i = 0; i < levels.GetCount(); ++i) {
        if (dynamic_cast<DD_DragSoundLevelDescriptor*>(levels.GetAt(i)))
            return true;
    }
    return false;
}

// A descriptor list (not itself a level list) whose first item is a level
// list: that level list, else null.
DD_DragLevelDescriptorList* TL_FirstItemLevels(DD_DragObjectDescriptor* descriptor)
{
    // A descriptor that is itself a level list, or an empty list, gives null. Only item 0 is
    // looked at, so levels later in the list do not count.
    auto* list = dynamic_cast<DD_DragObjectDescriptorList*>(descriptor);
    if (!list || dynamic_cast<DD_DragLevelDescriptorList*>(descriptor) || list->GetCount() == 0)
        return nullptr;
    return dynamic_cast<DD_DragLevelDescriptorList*>(list->GetAt(0));
}

// Sets the scene's camera size from the document's settings. When the document or its settings are
// null, a default-built AS_Settings is used instead. It is called after level drops, and after a
// file drop on the layers.
void TL_GiveCamerasProjectSize(CAnimationSetObj* document, CDopeSheetObj* scene)
{
    if (!scene)
        return;
    // The defaults live on the stack only for this call, and the pointer to them is not used after
    // SetCameraSize.
    const AS_Settings defaults;
    const AS_Settings* settings = document && document->GetSettings() ? document->GetSettings() : &defaults;
    scene->SetCameraSize(static_cast<uint32_t>(settings->m_cameraWidth),
                         static_cast<uint32_t>(settings->m_cameraHeight));
}

} // namespace

// Builds the drag from the selection, plus children when asked: a cell iterator over the selected
// cells, one span of frames per level, and the dragged level ids that DeleteDraggedCells and
// DeleteDraggedLayers read back later. It returns null without a manager or document, or when
// constructing the drag throws DB_Exception. On success the caller owns the result.
TL_DDDragObject* TL_PelmoLayerList::CreateDragObject(bool withChildren)
{
    if (!m_manager || !m_document)
        return nullptr;
    // A copy, so AddChildren does not change m_selection.
    TL_Selection selection = m_selection;
    if (withChildren)
        AddChildren(selection);
    AS_SPCellIterator cells = m_manager->GetCellIterator();
    SelectionToCellIterator(selection, cells);
    std::unique_ptr<TL_DDDragObject> drag;
    try {
        drag = std::make_unique<TL_DDDragObject>(cells, m_document);
    } catch (const DB_Exception&) {
        // A drawing that cannot be written cannot be dragged either.
        return nullptr;
    }
    // One span per level position from the range's start level to its end level, and every span
    // covers the same frames, start.frame to end.frame. For example, a range from level 2 frame 5
    // to level 4 frame 9 gives up to three spans of frames 5 to 9; positions without a level are
    // skipped. An empty selection gives no spans.
    std::vector<DD_DraggedCells::Span> spans;
    AS_CompositionOrder* order = cells.GetOrder();
    const AS_CellPos start = cells.GetRangeStart();
    const AS_CellPos end = cells.GetRangeEnd();
    for (int32_t position = start.level; order && selection.GetCount() > 0 && position <= end.level; ++position) {
        if (AS_DopeSheetLevelObj* level = order->GetLevelAt(position))
            spans.push_back({level->GetLevelId(), start.frame, end.frame});
    }
    CDopeSheetObj* scene = m_document->GetCurrentScene();
    // The scene id is -1 without a current scene. Both delete functions compare it with the
    // current scene and do nothing when the two differ.
    drag->SetDraggedCells(scene ? scene->GetSceneId() : -1, std::move(spans));
    std::vector<int> levels;
    // Level ids are stored rather than layer indices. DeleteDraggedLayers maps them back with
    // FindLayerOfLevelId after a Rebuild.
    for (int i = 0; i < selection.GetCount(); ++i)
        levels.push_back(m_levelIds[static_cast<size_t>(selection.GetAt(i))]);
    drag->SetDraggedLevels(std::move(levels));
    return drag.release();
}

// Returns 1 when the drop is allowed and 0 when it is not. Result is filled with the Layers mode
// whatever the answer. With reparent, the target row must exist and its layer must be able to have
// children.
int TL_PelmoLayerList::CanDropOnLayers(TL_DDDragObject* drag, int row, unsigned modifiers, bool reparent, bool after,
                                       DS_CellRange* result)
{
    if (result)
        *result = TL_DropMode(modifiers, DropPlace::Layers);
    (void)after;
    const bool rowExists = row >= 0 && row < GetRowCount();
    DD_DragObjectDescriptor* descriptor = nullptr;
    if (drag)
        descriptor = drag->GetDDObject() ? drag->GetDDObject()->GetDescriptor() : drag->GetDescriptor();
    if (reparent) {
        if (!rowExists || !GetRowLayer(row)->CanHaveChildren())
            return 0;
        // For example, two drawing levels and a sound level dragged onto a parent give 0; the same
        // drag without the sound level gives 1.
        if (auto* levels = dynamic_cast<DD_DragLevelDescriptorList*>(descriptor))
            return TL_HasSoundLevel(*levels) ? 0 : 1;
        // A non-empty list whose first item is not a level list, such as a file first, is refused
        // even when a later item holds levels.
        if (auto* list = dynamic_cast<DD_DragObjectDescriptorList*>(descriptor); list && list->GetCount() > 0) {
            DD_DragLevelDescriptorList* first = TL_FirstItemLevels(descriptor);
            return first && !TL_HasSoundLevel(*first) ? 1 : 0;
        }
        // A null descriptor, a single file, or an empty list may be nested.
        return 1;
    }
    // Between rows: anything may go to the top level (also behind the last
    // row); under a parent only levels that can be children.
    if (!rowExists || GetRowLayer(row)->GetDepth() == 1)
        return 1;
    // Under a parent, a plain level-list descriptor gives null here and is refused. Only a list
    // whose first item is levels without sound passes.
    DD_DragLevelDescriptorList* first = TL_FirstItemLevels(descriptor);
    return first && !TL_HasSoundLevel(*first) ? 1 : 0;
}

// Checks a hover over a track cell. It returns 1 and marks the frames a drop would cover, or
// returns 0 with the marks cleared. Only level drags that are not links, and file drags, can pass,
// and each must match the tags of the manager's cell iterator.
int TL_PelmoLayerList::CanDropOnCells(TL_DDDragObject* drag, int row, unsigned modifiers, int frame,
                                      DS_CellRange* result)
{
    const DS_CellRange mode = TL_DropMode(modifiers, DropPlace::CheckCells);
    if (result)
        *result = mode;
    if (!m_manager || row < 0 || row >= GetRowCount()) {
        ClearFrameMarks();
        return 0;
    }
    const int target = m_rows[static_cast<size_t>(row)];
    // Under CheckCells, mode.mode is always 2, so this flag is always false here.
    const bool newColumns = mode.mode != 2;
    const TL_DroppedParts parts = TL_PartsOf(drag, false);
    const std::string columnTags = DD_GetLevelTags(m_manager->GetCellIterator());
    // A link of a drag that holds only levels falls past the file test to the final 0.
    if (parts.levelDescriptors && !mode.link) {
        const DD_DragLevelDescriptorList& levels = *parts.levelDescriptors;
        ClearFrameMarks();
        if (!DD_MatchLevelTag(mode, newColumns, levels.GetTags(), columnTags, target, frame))
            return 0;
        for (int32_t k = 0; k < levels.GetCount(); ++k) {
            DD_DragObjectDescriptor* level = levels.GetAt(k);
            // A single peg or camera level refuses the whole drag onto cells.
            if (dynamic_cast<DD_DragPegLevelDescriptor*>(level) || dynamic_cast<DD_DragCameraLevelDescriptor*>(level))
                return 0;
        }
        // One mark per dragged level on the rows from the target down; the
        // rows end before the levels may.
        for (int32_t k = 0; k < levels.GetCount() && row + k < GetRowCount(); ++k) {
            auto* level = dynamic_cast<DD_DragLevelDescriptor*>(levels.GetAt(k));
            if (!level || level->GetRunCount() <= 0)
                continue;
            int32_t first = 0;
            int32_t length = 0;
            int32_t lastFirst = 0;
            int32_t lastLength = 0;
            // The mark runs from the first frame of the first run to the end of the last run. For
            // example, runs at 3 for 4 frames and at 10 for 2 frames mark 10 + 2 - 3 = 9 frames
            // from the hovered frame.
            level->GetRun(0, first, length);
            level->GetRun(static_cast<unsigned>(level->GetRunCount() - 1), lastFirst, lastLength);
            GetRowLayer(row + k)->SetRangeMark(frame, lastFirst + lastLength - first);
        }
        return 1;
    }
    if (parts.fileDescriptor) {
        ClearFrameMarks();
        if (!DD_MatchLevelTagOrMediaLink(mode, newColumns, parts.fileDescriptor->GetTag(), columnTags, target, frame))
            return 0;
        // A file marks one frame, on the hovered row only.
        GetRowLayer(row)->SetRangeMark(frame, 1);
        return 1;
    }
    ClearFrameMarks();
    return 0;
}

// Drops on a track. A file goes through a file adapter, and a level list with its data goes
// through a cell-iterator adapter. The file is tried first, so a drag holding both drops only the
// file. A link of levels drops nothing. The layers are rebuilt even when nothing was dropped.
void TL_PelmoLayerList::DropOnCells(TL_DDDragObject* drag, int row, unsigned modifiers, int frame,
                                    DS_CellRange* result)
{
    DS_CellRange mode = TL_DropMode(modifiers, DropPlace::Cells);
    if (result)
        *result = mode;
    CDopeSheetObj* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    DD_DragObject* object = drag ? drag->GetDDObject() : nullptr;
    if (object && scene && m_manager && row >= 0 && row < GetRowCount()) {
        // m_rows maps a visible row to the layer index that the adapters receive as their target.
        const int target = m_rows[static_cast<size_t>(row)];
        const TL_DroppedParts parts = TL_PartsOf(drag, true);
        const uint32_t mask = object->GetOperationMask();
        if (parts.fileDescriptor && parts.file) {
            // The adapter wraps the file, its descriptor and the drag's operation mask for this
            // block only.
            DD_LentAdapter<DD_FileDragAdapter> adapter(parts.file, parts.fileDescriptor, mask);
            adapter->DropOnCells(scene, scene->GetSPCompositionOrder(), drag->GetReceiver(), &mode, false, target,
                                 frame, false, m_document);
        } else if (parts.levelDescriptors && parts.levels && !mode.link) {
            AS_SPCellIterator cells = m_manager->GetCellIterator();
            DD_LentAdapter<DD_CellItrDragAdapter> adapter(parts.levels, parts.levelDescriptors, mask);
            adapter->Drop(m_document, scene, cells.GetOrder(), drag->GetReceiver(), &mode, false, target, frame,
                          false);
            // A file dropped on cells does not reset the camera size; a level drop does.
            TL_GiveCamerasProjectSize(m_document, scene);
        }
    }
    Rebuild();
}

// Drops into the outline: between rows, or onto a row as children when reparent is set. After any
// attempt, the selection's gaps are filled, the selection change is announced and the layers are
// rebuilt.
void TL_PelmoLayerList::DropOnLayers(TL_DDDragObject* drag, int row, unsigned modifiers, bool reparent, bool after,
                                     DS_CellRange* result)
{
    DS_CellRange mode = TL_DropMode(modifiers, DropPlace::Layers);
    if (result)
        *result = mode;
    CDopeSheetObj* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    DD_DragObject* object = drag ? drag->GetDDObject() : nullptr;
    if (object && scene && m_manager) {
        // Behind the last row is behind every layer.
        int target = row >= 0 && row < GetRowCount() ? m_rows[static_cast<size_t>(row)] : GetLayerCount();
        if (!reparent && after && row >= 0 && row < GetRowCount())
            ++target;
        const TL_DroppedParts parts = TL_PartsOf(drag, true);
        const uint32_t mask = object->GetOperationMask();
        if (parts.fileDescriptor && parts.file) {
            DD_LentAdapter<DD_FileDragAdapter> adapter(parts.file, parts.fileDescriptor, mask);
            // Here the flag is true and the frame is 0, where DropOnCells passes false and the
            // hovered frame.
            adapter->DropOnCells(scene, scene->GetSPCompositionOrder(), drag->GetReceiver(), &mode, true, target, 0,
                                 reparent, m_document);
            TL_GiveCamerasProjectSize(m_document, scene);
        } else if (parts.levelDescriptors && parts.levels && !mode.link) {
            AS_SPCellIterator cells = m_manager->GetCellIterator();
            DD_LentAdapter<DD_CellItrDragAdapter> adapter(parts.levels, parts.levelDescriptors, mask);
            adapter->Drop(m_document, scene, cells.GetOrder(), drag->GetReceiver(), &mode, true, target, 0, reparent);
            TL_GiveCamerasProjectSize(m_document, scene);
        }
    }
    // These run even when nothing was dropped, so the selection is tidied after every attempt.
    FillSelectionGaps();
    SelectionChanged();
    Rebuild();
}

// Removes the dragged cells with one undoable command per span, finding each span's level by its
// id. Nothing happens without a scene, order or history, or when the current scene is not the
// drag's scene.
void TL_PelmoLayerList::DeleteDraggedCells(const TL_DDDragObject& drag)
{
    CDopeSheetObj* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    AS_CompositionOrder* order = GetOrder();
    UT_UndoRedoManager* history = m_document ? m_document->GetCommandHistory() : nullptr;
    if (!scene || !order || !history || scene->GetSceneId() != drag.GetSceneId())
        return;
    // A drop into the dragged levels above the dragged cells moved them
    // down; the drag layer kept count while the drag lasted.
    const bool followed = DD_DraggedCells::IsActive() && DD_DraggedCells::GetSceneId() == drag.GetSceneId();
    const std::vector<DD_DraggedCells::Span> spans = followed ? DD_DraggedCells::GetSpans() : drag.GetDraggedCells();
    for (const DD_DraggedCells::Span& span : spans) {
        // A level no longer in the order is skipped, and the other spans are still removed.
        const int32_t position = order->FindPosition(span.levelId);
        if (position < 0)
            continue;
        // The iterator covers frames span.first to span.last on that single position.
        const AS_DopeSheetCellIterator cells(scene, order, {span.first, position}, {span.last, position});
        DC_RemoveCellsCommand command(m_document, 1, cells, DS_CellRange::MakeCopy(), 1, scene->GetSceneId());
        history->Execute(command, "Delete Cells");
    }
    Rebuild();
}

// Removes the dragged levels in one undoable command. Levels already gone are skipped, and a
// camera among them stops the whole delete.
void TL_PelmoLayerList::DeleteDraggedLayers(const TL_DDDragObject& drag)
{
    CDopeSheetObj* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    UT_UndoRedoManager* history = m_document ? m_document->GetCommandHistory() : nullptr;
    AS_CompositionOrder* order = GetOrder();
    if (!scene || !history || !order || scene->GetSceneId() != drag.GetSceneId())
        return;
    // The guards of a delete, over what was dragged rather than over the
    // selection, which the drop may have emptied: never the scene's camera,
    // never every drawing element.
    Rebuild();
    const AS_DopeSheetLevelObj* camera = scene->GetCameraLevel();
    std::vector<int32_t> ids;
    int doomedElements = 0;
    for (int id : drag.GetDraggedLevels()) {
        const int layer = FindLayerOfLevelId(id);
        if (layer == -1)
            continue;
        if (camera && camera->GetLevelId() == id)
            return;
        if (dynamic_cast<const TL_ElementLayer*>(m_layers[static_cast<size_t>(layer)]))
            ++doomedElements;
        ids.push_back(id);
    }
    const auto elements = std::count_if(m_layers.begin(), m_layers.end(),
                                        [](const TL_Layer* layer) { return dynamic_cast<const TL_ElementLayer*>(layer); });
    // Nothing is removed when no dragged level is left. For example, with three element layers,
    // dragging all three gives 3 == 3 and is refused. With a single element layer, any drag that
    // includes it is refused. Drags of non-element layers only are not limited.
    if (ids.empty() || (doomedElements > 0 && (doomedElements == elements || elements < 2)))
        return;
    DC_RemoveLevelCommand command(m_document, 1, scene->GetSceneId(), ids, 1);
    history->Execute(command, "Delete Elements");
    Rebuild();
}
