/*
 * Carries out the list's layer-level commands: moving, reparenting, detaching and deleting layers,
 * adding and renaming elements, notes, track colours, waveforms, row collapse and undo. Level
 * changes go through commands passed to Execute. Reorders instead edit the current scene's
 * composition order directly. Before a reorder, a snapshot command is pushed onto the history as
 * its undo step. After it, the list rebuilds and broadcasts code 1 for a move within a parent or 2
 * for a reparent to the other observers. Many commands work on the first or only selected layer
 * and do nothing without one. Colours go both to the layer's track and to the timeline UI
 * settings, keyed by scene id and level id.
 */
#include "Document/TL_PelmoLayerList.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_CompositionOrder.h"
#include "DrawingCommands/DC_ModifyElementNoteCommand.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Interface/MessagePanel.h"
#include "LevelCommands/DC_CloneLevelCommand.h"
#include "LevelCommands/DC_CreateLevelCommand.h"
#include "LevelCommands/DC_ReSwitchLevelCommand.h"
#include "Files/CMemFile.h"
#include "LevelCommands/DC_RemoveLevelCommand.h"
#include "LevelCommands/DC_RenameLevelCommand.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "MMX_SoundEngine.h"
#include "Model/TL_CameraLayer.h"
#include "Model/TL_Color.h"
#include "Model/TL_ElementLayer.h"
#include "Model/TL_Layer.h"
#include "Model/TL_MediaLayer.h"
#include "Model/TL_PegLayer.h"
#include "Model/TL_SoundLayer.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Settings/SPO_SettingsMgr.h"
#include "Settings/TL_UISettings.h"
#include "Text/LocalizedText.h"

#include <algorithm>
#include <string>

namespace {

// The returned string is both the undo title and the key looked up in the "UndoRedo" table; a null
// result, for any other level kind, makes RenameLayer do nothing.
const char* RenameTitle(const AS_DopeSheetLevelObj* level)
{
    if (dynamic_cast<const AS_VectorGraphicLevelObj*>(level))
        return "Rename Drawing Element";
    if (dynamic_cast<const AS_DrawingLevelObj*>(level))
        return "Rename Image Element";
    if (dynamic_cast<const AS_SoundLevel*>(level))
        return "Rename Sound Element";
    if (dynamic_cast<const AS_PegLevelObj*>(level))
        return "Rename Peg Element";
    if (dynamic_cast<const AS_CameraLevelObj*>(level))
        return "Rename Camera Element";
    if (dynamic_cast<const AS_MediaLinkLevelObj*>(level))
        return "Rename Media Element";
    return nullptr;
}

TL_UISettings::Color SettingsColor(const TL_Color& color)
{
    // The alpha channel is dropped; only red, green and blue are stored.
    return TL_UISettings::Color{color.GetRed(), color.GetGreen(), color.GetBlue()};
}

// Stored colours come back fully opaque.
TL_Color OpaqueColor(const TL_UISettings::Color& color) { return TL_Color(color.red, color.green, color.blue, 255); }

} // namespace

int TL_PelmoLayerList::GetCurrentFrame() const { return m_settings ? m_settings->GetCurrentFrame() : 0; }

void TL_PelmoLayerList::NotifyOthers(int code)
{
    if (!m_manager)
        return;
    // The flag is cleared again right after the broadcast, so later records from scene planning
    // are treated as news.
    m_notifying = true;
    m_manager->NotifyObservers(SP_SelectionMgrObserverData{code, 0});
    m_notifying = false;
}

// ---- Reordering ----

void TL_PelmoLayerList::MoveNodes(int source, int target, bool reparent, bool after)
{
    AS_CompositionOrder* order = GetOrder();
    // Both indices must be nodes of the current order; anything else is ignored.
    if (!order || source < 0 || target < 0 || source >= order->GetNodeCount() || target >= order->GetNodeCount())
        return;
    if (reparent) {
        // With reparent, the source becomes a child of the target, and observers get code 2.
        order->ReparentNode(source, target);
        Rebuild();
        NotifyOthers(2);
        return;
    }
    const int sourceParent = order->GetParentNode(source);
    const int targetParent = order->GetParentNode(target);
    if (sourceParent == targetParent) {
        // Siblings are only reordered, with the order's flag given as !after; observers get code
        // 1.
        order->MoveNode(source, target, !after);
        Rebuild();
        NotifyOthers(1);
        return;
    }
    // Reparenting moves nodes: both are found again by their levels.
    const int sourceId = m_levelIds[static_cast<size_t>(source)];
    const int targetId = m_levelIds[static_cast<size_t>(target)];
    // The source first takes the target's parent, then is placed beside the target.
    order->ReparentNode(source, targetParent);
    order->MoveNode(order->FindNode(sourceId), order->FindNode(targetId), !after);
    Rebuild();
    NotifyOthers(2);
}

void TL_PelmoLayerList::RecordOrderSnapshot(const char* title)
{
    AS_CompositionOrder* order = GetOrder();
    UT_UndoRedoManager* history = m_document ? m_document->GetCommandHistory() : nullptr;
    if (!order || !history)
        return;
    // The whole order is captured before the change and pushed as an undo step without being
    // executed; undoing it restores the earlier order. Without an order or a history, nothing is
    // recorded.
    history->AddUndo(std::make_unique<DC_ReSwitchLevelCommand>(m_document, 1, CellIteratorCopy(),
                                                               DC_ReSwitchLevelCommand::Snapshot(*order), 1,
                                                               CurrentSceneId()),
                     title);
}

namespace {

std::vector<int> SortedLevelIds(TL_Selection& selection, const std::vector<int>& levelIds)
{
    // Sorts the caller's copy in place, so element 0 becomes the lowest selected layer index; the
    // ids are taken before any move shifts the indices.
    selection.Sort();
    std::vector<int> ids;
    for (int i = 0; i < selection.GetCount(); ++i)
        ids.push_back(levelIds[static_cast<size_t>(selection.GetAt(i))]);
    return ids;
}

} // namespace

// The first id's layer has already been moved. Each later selected layer is placed right after the
// last one placed, keeping their sorted order. Example: with layers 2, 5 and 7 selected and 7 a
// child of 5, layer 5 follows 2, and 7 is skipped because it moved with 5.
void TL_PelmoLayerList::MoveSelectedAfterReparent(std::vector<int> levelIds)
{
    AS_CompositionOrder* order = GetOrder();
    if (!order || levelIds.empty())
        return;
    std::vector<int> moved{levelIds.front()};
    for (size_t k = 1; k < levelIds.size(); ++k) {
        // Every MoveNodes call rebuilds the list, so each layer is found again by level id at each
        // step; an id no longer found is skipped.
        const int node = FindLayerOfLevelId(levelIds[k]);
        if (node == -1)
            continue;
        // A descendant of a moved layer went with it.
        const bool carried = std::any_of(moved.begin(), moved.end(), [&](int id) {
            const int ancestor = FindLayerOfLevelId(id);
            return ancestor != -1 && ancestor != node && order->IsAncestor(ancestor, node);
        });
        if (carried)
            continue;
        MoveNodes(node, FindLayerOfLevelId(moved.back()), false, true);
        moved.push_back(levelIds[k]);
    }
    TL_Selection selection;
    // The selection is rebuilt from the ids at their new indices, anchored on the first. It is
    // assigned directly, without a broadcast.
    for (int id : levelIds) {
        const int index = FindLayerOfLevelId(id);
        if (index != -1)
            selection.Add(index);
    }
    selection.SetAnchor(selection.GetCount() > 0 ? selection.GetAt(0) : -1);
    m_selection = selection;
}

void TL_PelmoLayerList::MoveLayers(int row, bool reparent, bool after)
{
    // A row is turned into its layer index; rows outside the range do nothing.
    if (row >= 0 && row < GetRowCount())
        MoveSelectedLayers(m_rows[static_cast<size_t>(row)], reparent, after);
}

bool TL_PelmoLayerList::CanMoveLayers(int row, bool reparent, bool after) const
{
    if (row < 0 || row >= GetRowCount())
        return false;
    return CanMoveSelectedLayers(m_rows[static_cast<size_t>(row)], reparent, after);
}

void TL_PelmoLayerList::MoveSelectedLayers(int target, bool reparent, bool after)
{
    if (m_selection.GetCount() == 0 || target < 0 || target >= GetLayerCount() ||
        !CanMoveSelectedLayers(target, reparent, after))
        return;
    // The snapshot is taken before any node moves, so one undo restores the whole gesture.
    RecordOrderSnapshot("Move");
    TL_Selection selection = m_selection;
    const std::vector<int> ids = SortedLevelIds(selection, m_levelIds);
    // The lowest selected layer goes to the target first; the rest follow it.
    MoveNodes(selection.GetAt(0), target, reparent, after);
    MoveSelectedAfterReparent(ids);
    UpdateViews(false);
}

bool TL_PelmoLayerList::CanMoveSelectedLayers(int target, bool reparent, bool after) const
{
    // Every selected layer must pass; an empty selection passes.
    for (int i = 0; i < m_selection.GetCount(); ++i) {
        if (!CanMoveLayer(m_selection.GetAt(i), target, reparent, after))
            return false;
    }
    return true;
}

bool TL_PelmoLayerList::CanMoveLayer(int source, int target, bool reparent, bool after) const
{
    AS_CompositionOrder* order = GetOrder();
    if (!order || source < 0 || target < 0 || source >= GetLayerCount() || target >= GetLayerCount())
        return false;
    const TL_Layer& moved = *m_layers[static_cast<size_t>(source)];
    const TL_Layer& onto = *m_layers[static_cast<size_t>(target)];
    // A reparent needs a layer that may be a child and a target outside the selection that may
    // have children. The source must also not be an ancestor of the target, which would form a
    // cycle.
    if (reparent)
        return moved.CanBeChild() && !m_selection.Contains(target) && onto.CanHaveChildren() &&
               !order->IsAncestor(source, target);
    if (source == target)
        return false;
    const bool sameDepth = moved.GetDepth() == onto.GetDepth();
    // Drops that would leave a layer where it is are refused: source 3 dropped before target 4 at
    // the same depth, or source 4 dropped after target 3.
    if (source + 1 == target && !after && sameDepth)
        return false;
    if (source == target + 1 && after && sameDepth)
        return false;
    const int parent = order->GetParentNode(target);
    // Moves between siblings are always allowed; moving to another parent needs the layer to be
    // allowed as a child.
    if (order->GetParentNode(source) == parent)
        return true;
    if (!moved.CanBeChild())
        return false;
    // A negative parent, meaning the top level, skips the children check.
    if (parent >= 0 && parent < GetLayerCount() && !m_layers[static_cast<size_t>(parent)]->CanHaveChildren())
        return false;
    return !order->IsAncestor(source, target);
}

void TL_PelmoLayerList::MoveToTop()
{
    const int layer = FirstSelectedLayer();
    if (layer == -1)
        return;
    int first = layer;
    // Walks back through earlier siblings to the first one, then moves the selection before it.
    for (int previous = FindPreviousSibling(first); previous != -1; previous = FindPreviousSibling(first))
        first = previous;
    if (first != layer)
        MoveSelectedLayers(first, false, false);
}

void TL_PelmoLayerList::MoveUp()
{
    const int layer = FirstSelectedLayer();
    // One step: before the previous sibling, or after the next one in MoveDown.
    const int previous = layer == -1 ? -1 : FindPreviousSibling(layer);
    if (previous != -1)
        MoveSelectedLayers(previous, false, false);
}

void TL_PelmoLayerList::MoveDown()
{
    const int layer = FirstSelectedLayer();
    const int next = layer == -1 ? -1 : FindNextSibling(layer);
    if (next != -1)
        MoveSelectedLayers(next, false, true);
}

void TL_PelmoLayerList::MoveToBottom()
{
    const int layer = FirstSelectedLayer();
    if (layer == -1)
        return;
    int last = layer;
    for (int next = FindNextSibling(last); next != -1; next = FindNextSibling(last))
        last = next;
    if (last != layer)
        MoveSelectedLayers(last, false, true);
}

void TL_PelmoLayerList::MoveIntoNextSibling()
{
    const int layer = FirstSelectedLayer();
    const int next = layer == -1 ? -1 : FindNextSibling(layer);
    // Reparents the selection into the next sibling, which then becomes its parent.
    if (next != -1)
        MoveSelectedLayers(next, true, false);
}

void TL_PelmoLayerList::DetachLayers()
{
    AS_CompositionOrder* order = GetOrder();
    if (!order)
        return;
    bool nested = false;
    // Only selections holding some layer deeper than 1 are detached; if none is, no snapshot is
    // recorded.
    for (int i = 0; i < m_selection.GetCount(); ++i)
        nested = nested || m_layers[static_cast<size_t>(m_selection.GetAt(i))]->GetDepth() > 1;
    if (!nested)
        return;
    RecordOrderSnapshot("Detach");
    TL_Selection selection = m_selection;
    const std::vector<int> ids = SortedLevelIds(selection, m_levelIds);
    // Only the lowest selected layer is reparented to the top level (-1); the others follow it by
    // moves.
    order->ReparentNode(selection.GetAt(0), -1);
    // Rebuilding first makes indices match the changed order before the remaining layers are found
    // by level id.
    Rebuild();
    MoveSelectedAfterReparent(ids);
    // A second rebuild follows the moves, before observers get code 2.
    Rebuild();
    NotifyOthers(2);
    UpdateViews(false);
}

// ---- Deleting and adding ----

bool TL_PelmoLayerList::CanDeleteLayers() const
{
    TL_Selection doomed = m_selection;
    // The layers to delete include every descendant of the selected ones.
    AddChildren(doomed);
    if (doomed.GetCount() == 0)
        return false;
    CDopeSheetObj* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    const AS_DopeSheetLevelObj* camera = scene ? scene->GetCameraLevel() : nullptr;
    int selectedElements = 0;
    for (int i = 0; i < doomed.GetCount(); ++i) {
        const int index = doomed.GetAt(i);
        // Any deletion reaching the scene's camera level is refused.
        if (camera && m_levelIds[static_cast<size_t>(index)] == camera->GetLevelId())
            return false;
        if (dynamic_cast<const TL_ElementLayer*>(m_layers[static_cast<size_t>(index)]))
            ++selectedElements;
    }
    const auto elements = std::count_if(m_layers.begin(), m_layers.end(),
                                        [](const TL_Layer* layer) { return dynamic_cast<const TL_ElementLayer*>(layer); });
    // Deleting must leave at least one element layer. With 3 elements, deleting 1 is allowed and
    // deleting all 3 is refused; with a single element, deleting it is refused.
    if (selectedElements > 0 && (selectedElements == elements || elements < 2))
        return false;
    // A selection with no element layers is refused only when the scene has no element layers at
    // all.
    return !(selectedElements == 0 && elements == 0);
}

void TL_PelmoLayerList::DeleteLayers()
{
    if (!m_document || !CanDeleteLayers())
        return;
    TL_Selection doomed = m_selection;
    AddChildren(doomed);
    std::vector<int32_t> ids;
    for (int i = 0; i < doomed.GetCount(); ++i)
        ids.push_back(m_levelIds[static_cast<size_t>(doomed.GetAt(i))]);
    // One command removes all the levels, descendants included, as one undo step.
    DC_RemoveLevelCommand command(m_document, 1, CurrentSceneId(), ids, 1);
    Execute(command, "Delete Elements");
}

void TL_PelmoLayerList::AddElements(int count, const std::string& baseName, int kind, int frames)
{
    CDopeSheetObj* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    if (!scene)
        return;
    // A scene may already hold more levels than the cap (pasted or
    // imported): it gets none.
    const long long room = static_cast<long long>(GetMaxLayerCount()) - scene->GetLevelCount();
    // Example: with the cap at 10000 and 9998 levels present, a request for 5 creates 2.
    const long long number = std::min<long long>(count, room);
    if (number <= 0)
        return;
    DC_CreateLevelCommand command(m_document, 1, static_cast<int32_t>(number), UT_String(std::string_view(baseName)),
                                  kind >= 0 && kind <= 5 ? kind : -1, 0, frames, 1, CurrentSceneId());
    Execute(command, "DS_ADD_ELEMENT");
}

std::string TL_PelmoLayerList::MakeUniqueName() const
{
    // The project's name, made unique among the current scene's levels; an empty string without a
    // document.
    return m_document ? UniqueLevelName(m_document->GetName().str()) : std::string();
}

std::string TL_PelmoLayerList::UniqueLevelName(const std::string& base) const
{
    CDopeSheetObj* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    if (!scene)
        return base;
    return scene->MakeUniqueLevelName(UT_String(std::string_view(base))).str();
}

namespace {

// Track length, in frames, of each element added by the single-add commands.
constexpr int kSingleAddFrames = 10;

} // namespace

void TL_PelmoLayerList::AddVectorElement()
{
    // Each single-add command localizes its base name, makes it unique, and adds one element of
    // its kind.
    AddElements(1, UniqueLevelName(CString_localizedString("IDS_VECTOR").str()), 0, kSingleAddFrames);
}

void TL_PelmoLayerList::AddImageElement()
{
    AddElements(1, UniqueLevelName(CString_localizedString("IDS_BITMAP_BMP").str()), 1, kSingleAddFrames);
}

void TL_PelmoLayerList::AddSoundElement()
{
    AddElements(1, UniqueLevelName(CString_localizedString("IDS_SOUND").str()), 2, kSingleAddFrames);
}

void TL_PelmoLayerList::AddPeg()
{
    AddElements(1, UniqueLevelName(CString_localizedString("IDS_PEG").str()), 3, kSingleAddFrames);
}

void TL_PelmoLayerList::AddCameraElement()
{
    AddElements(1, UniqueLevelName(CString_localizedString("IDS_CAMERA").str()), 4, kSingleAddFrames);
}

void TL_PelmoLayerList::AddMediaElement()
{
    AddElements(1, UniqueLevelName(CString_localizedString("IDS_MEDIA").str()), 5, kSingleAddFrames);
}

void TL_PelmoLayerList::CloneElement()
{
    if (!m_document || !CanClone())
        return;
    // CanClone has approved the selection; the first selected layer's level is cloned.
    const int index = m_selection.GetAt(0);
    DC_CloneLevelCommand command(m_document, 1, CellIteratorCopy(), CurrentSceneId(),
                                 m_levelIds[static_cast<size_t>(index)], 1);
    Execute(command, "Clone Element");
}

void TL_PelmoLayerList::DuplicateElement()
{
    // Duplicating is offered only for pegs and cameras.
    if (!m_document || !IsPegOrCameraSelected())
        return;
    const int index = m_selection.GetAt(0);
    DC_DuplicateLevelCommand command(m_document, 1, CellIteratorCopy(), CurrentSceneId(),
                                     m_levelIds[static_cast<size_t>(index)], 1);
    Execute(command, "Duplicate Element");
}

// ---- Names and notes ----

void TL_PelmoLayerList::RenameLayer(TimelineControllerRef controller)
{
    AS_CompositionOrder* order = GetOrder();
    CDopeSheetObj* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    const int index = FirstSelectedLayer();
    if (!order || !scene || index == -1)
        return;
    AS_DopeSheetLevelObj* level = order->GetNodeLevel(index);
    const char* undoName = RenameTitle(level);
    if (!undoName)
        return;
    const UT_String oldName = level->GetDisplayName();
    const UT_String title = CString_localizedStringFromTable(undoName, "UndoRedo");
    // Asks again after each clash. A cancel ends the loop, and so does a name equal to the old one
    // ignoring case, so a change of letter case alone is never applied.
    for (;;) {
        UT_String newName;
        if (!TimelineControllerRef_askForNewLevelName(controller, newName, title, oldName))
            return;
        if (newName.CompareNoCase(oldName) == 0)
            return;
        if (!scene->HasLevelNamed(newName)) {
            DC_RenameLevelCommand command(m_document, 1, level->GetLevelId(), newName, 1, CurrentSceneId());
            Execute(command, undoName);
            return;
        }
        MessagePanel_runCriticalAlert("DS_RENAME_ELEMENT_ERROR_TITLE", "DS_RENAME_ELEMENT_ERROR", "OKButton");
    }
}

void TL_PelmoLayerList::SetElementNote(const std::string& note)
{
    // The note goes to the level under scene planning's cell iterator, not to the timeline
    // selection.
    AS_DopeSheetLevelObj* level = m_manager ? m_manager->GetCellIterator().GetLevel() : nullptr;
    if (!m_document || !level)
        return;
    DC_ModifyElementNoteCommand command(m_document, UT_String(std::string_view(note)), level->GetLevelId(), 1,
                                        CurrentSceneId());
    Execute(command, "Modify Element Note");
}

// ---- Colours and waveforms ----

void TL_PelmoLayerList::SetTrackColor(const TL_Color& color)
{
    const int index = FirstSelectedLayer();
    TL_UISettings* settings = m_document ? m_document->GetTimelineUISettings() : nullptr;
    if (index == -1)
        return;
    // The track takes the colour at once; it is also stored in the settings when they exist.
    m_layers[static_cast<size_t>(index)]->GetTrack().SetBarColor(color);
    if (settings)
        settings->SetLevelColor(CurrentSceneId(), m_levelIds[static_cast<size_t>(index)], SettingsColor(color));
    // Tells the dopesheet's notification proxy that the current cell changed.
    if (AS_DopeSheetNotifProxy* proxy = m_document ? m_document->GetDopeSheetNotifProxy() : nullptr)
        proxy->NotifyCurrentCellChanged();
}

TL_Color TL_PelmoLayerList::GetTrackColor() const
{
    const int index = FirstSelectedLayer();
    return index == -1 ? TL_Color() : m_layers[static_cast<size_t>(index)]->GetTrack().GetBarColor();
}

void TL_PelmoLayerList::SetTrackBackColor(const TL_Color& color)
{
    const int index = FirstSelectedLayer();
    TL_UISettings* settings = m_document ? m_document->GetTimelineUISettings() : nullptr;
    if (index == -1)
        return;
    m_layers[static_cast<size_t>(index)]->GetTrack().SetRowColor(color);
    if (settings)
        settings->SetLevelBackgroundColor(CurrentSceneId(), m_levelIds[static_cast<size_t>(index)],
                                          SettingsColor(color));
    if (AS_DopeSheetNotifProxy* proxy = m_document ? m_document->GetDopeSheetNotifProxy() : nullptr)
        proxy->NotifyCurrentCellChanged();
}

TL_Color TL_PelmoLayerList::GetTrackBackColor() const
{
    const int index = FirstSelectedLayer();
    return index == -1 ? TL_Color() : m_layers[static_cast<size_t>(index)]->GetTrack().GetRowColor();
}

void TL_PelmoLayerList::ResetColors()
{
    const int index = FirstSelectedLayer();
    AS_CompositionOrder* order = GetOrder();
    TL_UISettings* settings = m_document ? m_document->GetTimelineUISettings() : nullptr;
    if (index == -1 || !order || !settings)
        return;
    AS_DopeSheetLevelObj* level = order->GetNodeLevel(index);
    if (!level)
        return;
    const int sceneId = CurrentSceneId();
    const int levelId = level->GetLevelId();
    // The stored colours are dropped first, so the settings' reads below return their default bar
    // colour for the level's kind and default background.
    settings->ForgetLevelColor(sceneId, levelId);
    settings->ForgetLevelBackgroundColor(sceneId, levelId);
    TL_Track& track = m_layers[static_cast<size_t>(index)]->GetTrack();
    track.SetBarColor(OpaqueColor(settings->GetLevelColor(sceneId, levelId, level->GetKind())));
    track.SetRowColor(OpaqueColor(settings->GetLevelBackgroundColor(sceneId, levelId)));
    if (AS_DopeSheetNotifProxy* proxy = m_document->GetDopeSheetNotifProxy())
        proxy->NotifyCurrentCellChanged();
}

void TL_PelmoLayerList::ToggleWaveform()
{
    m_waveform = m_waveform ? 0 : 1;
    // Turning waveforms on refreshes every sound; a nonzero result turns the flag off again.
    if (m_waveform && MMX_SoundEngine::GetInstance().RefreshAll() != 0)
        m_waveform = 0;
}

void TL_PelmoLayerList::RefreshWaveformFlag()
{
    if (m_waveform && MMX_SoundEngine::GetInstance().RefreshAll() != 0)
        m_waveform = 0;
}

void TL_PelmoLayerList::ToggleRowCollapsed()
{
    TL_Selection rows = GetRowSelection();
    // Toggles the first selected row; with no row selected nothing changes.
    const int row = rows.First();
    if (row == -1)
        return;
    if (GetRowLayer(row)->IsCollapsed())
        ExpandRow(row);
    else
        CollapseRow(row);
}

void TL_PelmoLayerList::Undo()
{
    UT_UndoRedoManager* history = m_document ? m_document->GetCommandHistory() : nullptr;
    // The list is rebuilt only when an undo actually ran.
    if (history && history->Undo())
        Rebuild();
}
