/*
 * Turns edits of timeline bars into undoable document commands: whole-track moves, start, end and
 * loop edge drags, dialog values, visibility and solo. A gesture's Preview call only sets marks on
 * the layers. The final call ends those marks, updates each layer's TL_Track, and builds a command
 * per layer from the kind of its document level. The per-layer commands are gathered into one
 * UT_ComplexCommand, so each gesture is one undo step. Execute then runs it through the document's
 * history, rebuilds and updates the views. Layer indices are used as node indices of the
 * composition order.
 */
#include "Document/TL_PelmoLayerList.h"

#include "Camera/AS_CameraLevelObj.h"
#include "CameraCommands/DC_UpdateCameraCommand.h"
#include "CellCommands/DC_CreateCellsCommand.h"
#include "CellCommands/DC_RemoveCellsCommand.h"
#include "Commands/UT_ComplexCommand.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_CompositionOrder.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "ElementCommands/DC_UpdateElementCommand.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "Model/TL_Layer.h"
#include "Model/TL_PegLayer.h"
#include "PegCommands/DC_UpdatePegCommand.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "SceneCommands/DC_SetSceneVisibleCommand.h"
#include "SoundCommands/DC_ShiftSoundCommand.h"
#include "Text/LocalizedText.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Neither title starts with "DS_", so Execute passes them on as they stand rather than localizing
// them.
constexpr const char* kChangeStartFrame = "Change Start Frame";
constexpr const char* kChangeDuration = "Change Duration";

// A peg's bar as the document stores it: its loop repeated until the bar's
// end frame.
DC_PegChangeData PegTimeRecord(const TL_Layer& layer)
{
    // For example, a bar starting at 10 with length 6 and loop 0 gives value 16, frames 1 and
    // startFrame 10; frames is never below 1.
    const TL_Track& track = layer.GetTrack();
    DC_PegChangeData data;
    data.value = static_cast<double>(track.GetStart() + track.GetLength());
    data.flag = 1;
    data.loopType = AS_PegLevelObj::kRepeatUntilFrame;
    data.frames = std::max(layer.GetLoopLength(), 1);
    data.startFrame = track.GetStart();
    return data;
}

} // namespace

int TL_PelmoLayerList::CurrentSceneId() const
{
    // Returns -1 without a document or current scene; every command below takes this as its scene
    // id.
    CDopeSheetObj* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    return scene ? scene->GetSceneId() : -1;
}

AS_DopeSheetCellIterator TL_PelmoLayerList::CellIteratorCopy() const
{
    // Without a manager this is a default-built iterator. Callers set a range and cell on the
    // returned value.
    return m_manager ? AS_DopeSheetCellIterator(m_manager->GetCellIterator()) : AS_DopeSheetCellIterator();
}

void TL_PelmoLayerList::Execute(UT_Command& command, const char* title)
{
    // Does nothing without a command history. A title starting with "DS_" is a key for
    // CString_localizedString; any other title is used as given.
    UT_UndoRedoManager* history = m_document ? m_document->GetCommandHistory() : nullptr;
    if (!history)
        return;
    const UT_String name = std::strncmp(title, "DS_", 3) == 0 ? CString_localizedString(title) : UT_String(title);
    history->Execute(command, name.c_str());
    Rebuild();
    UpdateViews(false);
}

void TL_PelmoLayerList::ExecuteOrAdd(std::unique_ptr<UT_Command> command, UT_ComplexCommand* group, const char* title)
{
    if (!command)
        return;
    // With a group, the command joins it and runs when the group is executed; without one, it runs
    // at once. A null command, as made for a level kind with nothing to update, is dropped.
    if (group)
        group->Add(std::move(command));
    else
        Execute(*command, title);
}

int TL_PelmoLayerList::FirstSelectedLayer() const
{
    // Returns -1 on an empty selection.
    return m_selection.GetCount() > 0 ? m_selection.GetAt(0) : -1;
}

int TL_PelmoLayerList::SingleSelectedLayer() const
{
    // Returns -1 unless exactly one layer is selected.
    return m_selection.GetCount() == 1 ? m_selection.GetAt(0) : -1;
}

// ---- Moving whole tracks ----

int TL_PelmoLayerList::BoundMoveFrame(int grab, int frame) const
{
    // Clamps frame so the shift frame - grab keeps the selection's first frame at 0 or later and
    // its end at GetMaxFrame or earlier. For example, with grab 5, 20 frames and max 100, frame 2
    // becomes 5 and frame 90 becomes 100 - 20 + 5 = 85.
    const int count = GetSelectionFrameCount();
    if (frame - grab < 0)
        frame = grab;
    if (frame - grab + count > GetMaxFrame())
        frame = GetMaxFrame() - count + grab;
    return frame;
}

void TL_PelmoLayerList::PreviewMoveTracks(int grab, int frame, unsigned)
{
    // Only marks are set here; the tracks stay unchanged until MoveTracks.
    frame = BoundMoveFrame(grab, frame);
    const int start = GetSelectionStartFrame();
    for (int i = 0; i < m_selection.GetCount(); ++i) {
        TL_Layer& layer = *m_layers[static_cast<size_t>(m_selection.GetAt(i))];
        const TL_CellsSelection& cells = m_selection.GetCellsAt(i);
        const int offset = layer.GetTrack().GetStart() + cells.GetStart() - start;
        layer.SetMoveMark(grab - offset, frame, cells);
    }
}

bool TL_PelmoLayerList::CanMoveTracks() const
{
    for (int i = 0; i < m_selection.GetCount(); ++i) {
        if (!m_layers[static_cast<size_t>(m_selection.GetAt(i))]->CanMoveTrack(m_selection.GetCellsAt(i)))
            return false;
    }
    return true;
}

void TL_PelmoLayerList::MoveTracks(int grab, int frame, unsigned)
{
    // Marks are cleared on every selected layer before the empty check and the bound.
    for (int i = 0; i < m_selection.GetCount(); ++i)
        m_layers[static_cast<size_t>(m_selection.GetAt(i))]->ClearMoveMark(grab, frame, m_selection.GetCellsAt(i));
    if (m_selection.GetCount() == 0)
        return;
    frame = BoundMoveFrame(grab, frame);
    const int start = GetSelectionStartFrame();
    // Every new start comes from the bars as they were; the layers change
    // one by one below.
    std::vector<std::pair<int, int>> moves;
    for (int i = 0; i < m_selection.GetCount(); ++i) {
        const TL_CellsSelection& cells = m_selection.GetCellsAt(i);
        // Only layers selected as whole bars move; a layer with cells picked inside its bar is
        // skipped.
        if (cells.GetCount() != 0)
            continue;
        const int index = m_selection.GetAt(i);
        const int offset = m_layers[static_cast<size_t>(index)]->GetTrack().GetStart() + cells.GetStart() - start;
        // The new start is the bounded shift plus the layer's offset. For example, frame 20, grab
        // 12 and offset 4 give 12.
        moves.emplace_back(index, frame - grab + offset);
    }
    UT_ComplexCommand group;
    for (const auto& [index, newStart] : moves) {
        // The track is set first because ApplyStartFrameOfLayer reads the start from it.
        m_layers[static_cast<size_t>(index)]->GetTrack().SetStart(newStart);
        ApplyStartFrameOfLayer(index, &group);
    }
    if (!group.IsEmpty())
        Execute(group, kChangeStartFrame);
}

// ---- Edges ----

bool TL_PelmoLayerList::CanMoveStartEdges() const
{
    for (int i = 0; i < m_selection.GetCount(); ++i) {
        if (!m_layers[static_cast<size_t>(m_selection.GetAt(i))]->CanMoveStartEdge())
            return false;
    }
    return true;
}

bool TL_PelmoLayerList::CanMoveEndEdges() const
{
    for (int i = 0; i < m_selection.GetCount(); ++i) {
        if (!m_layers[static_cast<size_t>(m_selection.GetAt(i))]->CanMoveEndEdge())
            return false;
    }
    return true;
}

int TL_PelmoLayerList::BoundStartEdgeOffset(int offset) const
{
    const int last = GetSelectionStartFrame() + GetSelectionFrameCount() - 1;
    int smallestLast = INT_MAX;
    int minLength = 1;
    for (int i = 0; i < m_selection.GetCount(); ++i) {
        const TL_Layer& layer = *m_layers[static_cast<size_t>(m_selection.GetAt(i))];
        smallestLast = std::min(smallestLast, layer.GetLastFrame(false));
        minLength = std::max(minLength, layer.GetMinLength());
    }
    // The offset counts back from a layer's last frame. It is capped by the gap between the
    // selection's last frame and the earliest layer end, and by 1 - minLength, so every bar keeps
    // at least its minimum length. For example, minLength 3 caps it at -2.
    offset = std::min(offset, last - smallestLast);
    offset = std::min(offset, 1 - minLength);
    // The floor -last keeps the start of the latest-ending bar at frame 0.
    return std::max(offset, -last);
}

namespace {

// The selection's bound holds for the layer with the latest end; a layer
// that ends sooner stops at frame 0 rather than before it.
int OwnStartEdgeOffset(const TL_Layer& layer, int offset)
{
    return std::max(offset, -layer.GetLastFrame(false));
}

} // namespace

void TL_PelmoLayerList::PreviewStartEdge(int offset, unsigned modifiers)
{
    // Only marks; each layer gets its own floor from OwnStartEdgeOffset.
    offset = BoundStartEdgeOffset(offset);
    for (int i = 0; i < m_selection.GetCount(); ++i) {
        TL_Layer& layer = *m_layers[static_cast<size_t>(m_selection.GetAt(i))];
        layer.SetStartEdgeMark(OwnStartEdgeOffset(layer, offset), modifiers);
    }
}

void TL_PelmoLayerList::MoveStartEdge(int offset, unsigned)
{
    if (m_selection.GetCount() == 0)
        return;
    offset = BoundStartEdgeOffset(offset);
    const TL_Selection selection = m_selection;
    UT_ComplexCommand group;
    for (int i = 0; i < selection.GetCount(); ++i) {
        const int index = selection.GetAt(i);
        TL_Layer& layer = *m_layers[static_cast<size_t>(index)];
        const int own = OwnStartEdgeOffset(layer, offset);
        const int last = layer.GetLastFrame(false);
        // The end stays where it was. For example, last frame 30 and own -10 give start 20 and
        // length 11.
        layer.EndStartEdgeDrag(own);
        layer.GetTrack().SetStart(last + own);
        layer.GetTrack().SetLength(std::abs(own) + 1);
        ApplyStartAndDurationOfLayer(index, &group);
    }
    if (!group.IsEmpty())
        Execute(group, kChangeDuration);
}

int TL_PelmoLayerList::BoundEndEdgeOffset(int offset) const
{
    // The offset counts from the selection's start frame, and every selected bar gets length
    // offset + 1.
    const int start = GetSelectionStartFrame();
    int latestStart = INT_MIN;
    int minLength = 1;
    for (int i = 0; i < m_selection.GetCount(); ++i) {
        const TL_Layer& layer = *m_layers[static_cast<size_t>(m_selection.GetAt(i))];
        latestStart = std::max(latestStart, layer.GetTrack().GetStart());
        minLength = std::max(minLength, layer.GetMinLength());
    }
    // INT_MIN is still there only with an empty selection, so the latest-start floor applies only
    // when a layer is selected.
    if (latestStart != INT_MIN)
        offset = std::max(offset, latestStart - start);
    offset = std::max(offset, minLength - 1);
    // For example, start 10 and max 100 cap the offset at 89.
    return std::min(offset, GetMaxFrame() - (start + 1));
}

void TL_PelmoLayerList::PreviewEndEdge(int offset, unsigned modifiers)
{
    offset = BoundEndEdgeOffset(offset);
    for (int i = 0; i < m_selection.GetCount(); ++i)
        m_layers[static_cast<size_t>(m_selection.GetAt(i))]->SetEndEdgeMark(offset, modifiers);
}

void TL_PelmoLayerList::MoveEndEdge(int offset, unsigned modifiers)
{
    if (m_selection.GetCount() == 0)
        return;
    offset = BoundEndEdgeOffset(offset);
    const TL_Selection selection = m_selection;
    UT_ComplexCommand group;
    for (int i = 0; i < selection.GetCount(); ++i) {
        const int index = selection.GetAt(i);
        TL_Layer& layer = *m_layers[static_cast<size_t>(index)];
        // Each layer's drag end receives the bounded offset, and every length is set to the same
        // offset + 1.
        layer.EndEndEdgeDrag(offset, modifiers);
        layer.GetTrack().SetLength(offset + 1);
        ApplyDurationOfLayer(index, &group);
    }
    if (!group.IsEmpty())
        Execute(group, kChangeDuration);
}

void TL_PelmoLayerList::PreviewLoopEdge(int offset, unsigned)
{
    // Uses the same bound as the end edge.
    offset = BoundEndEdgeOffset(offset);
    for (int i = 0; i < m_selection.GetCount(); ++i)
        m_layers[static_cast<size_t>(m_selection.GetAt(i))]->SetLoopEdgeMark(offset);
}

void TL_PelmoLayerList::MoveLoopEdge(int offset, unsigned)
{
    if (m_selection.GetCount() == 0)
        return;
    offset = BoundEndEdgeOffset(offset);
    const TL_Selection selection = m_selection;
    UT_ComplexCommand group;
    for (int i = 0; i < selection.GetCount(); ++i) {
        const int index = selection.GetAt(i);
        TL_Layer& layer = *m_layers[static_cast<size_t>(index)];
        // Every selected layer ends its loop drag, but only pegs below get a command.
        layer.EndLoopEdgeDrag(offset);
        // Only a peg has a loop to keep.
        if (dynamic_cast<TL_PegLayer*>(&layer))
            ApplyStartAndDurationOfLayer(index, &group);
    }
    if (!group.IsEmpty())
        Execute(group, kChangeDuration);
}

// ---- Applying a bar to the document ----

void TL_PelmoLayerList::ApplyStartFrame(int row, int)
{
    // The second argument is not used.
    if (row >= 0 && row < GetRowCount())
        ApplyStartFrameOfLayer(m_rows[static_cast<size_t>(row)], nullptr);
}

void TL_PelmoLayerList::ApplyDuration(int row)
{
    if (row >= 0 && row < GetRowCount())
        ApplyDurationOfLayer(m_rows[static_cast<size_t>(row)]);
}

void TL_PelmoLayerList::ApplyStartFrameOfLayer(int index, UT_ComplexCommand* group)
{
    AS_CompositionOrder* order = GetOrder();
    // Index is a layer index, and it is looked up as a node of the composition order.
    if (!m_document || !order || index < 0 || index >= GetLayerCount())
        return;
    AS_DopeSheetLevelObj* level = order->GetNodeLevel(index);
    if (!level)
        return;
    const TL_Layer& layer = *m_layers[static_cast<size_t>(index)];
    const int start = layer.GetTrack().GetStart();
    const int sceneId = CurrentSceneId();
    std::unique_ptr<UT_Command> command;
    if (dynamic_cast<AS_DrawingLevelObj*>(level)) {
        // A drawing level's start is changed by editing its cells at frame 0 of its column. For
        // example, with first exposed frame 5, a new start of 8 gives shift 3 and creates 3 cells.
        // A new start of 2 gives -3 and removes frames 0 to 2.
        const int shift = start - level->GetFirstExposedFrame();
        const int position = order->GetDisplayPosition(index);
        AS_DopeSheetCellIterator cells = CellIteratorCopy();
        if (shift > 0) {
            cells.SetRange(AS_CellPos{0, position}, AS_CellPos{0, position});
            cells.SetCell(0, position);
            command = std::make_unique<DC_CreateCellsCommand>(m_document, 1, shift, 0, cells, DS_CellRange(), 1, sceneId);
        } else if (shift < 0) {
            cells.SetRange(AS_CellPos{0, position}, AS_CellPos{-shift - 1, position});
            cells.SetCell(0, position);
            DS_CellRange closeGap;
            closeGap.removal = 0;
            command = std::make_unique<DC_RemoveCellsCommand>(m_document, 1, cells, closeGap, 1, sceneId);
        }
    } else if (dynamic_cast<AS_PegLevelObj*>(level)) {
        // A peg always gets its whole time record: start, length and loop.
        command = std::make_unique<DC_UpdatePegCommand>(m_document, level->GetLevelId(),
                                                        DC_UpdatePegCommand::kStartLengthAndLoop, PegTimeRecord(layer),
                                                        sceneId);
    } else if (dynamic_cast<AS_MediaLinkLevelObj*>(level)) {
        DC_ElementChangeData data;
        data.startFrame = start;
        command = std::make_unique<DC_UpdateElementCommand>(m_document, level->GetLevelId(),
                                                            DC_UpdateElementCommand::kStartFrame, data, sceneId);
    } else if (dynamic_cast<AS_CameraLevelObj*>(level)) {
        DC_CameraChangeData data;
        data.first = start;
        command = std::make_unique<DC_UpdateCameraCommand>(m_document, level->GetLevelId(),
                                                           DC_UpdateCameraCommand::kStartFrame, data, sceneId);
    } else if (dynamic_cast<AS_SoundLevel*>(level)) {
        // A sound level's whole exposure, first to last, is shifted by start - first.
        const int first = level->GetFirstExposedFrame();
        const int last = level->GetLastExposedFrame();
        const int position = order->GetDisplayPosition(index);
        AS_DopeSheetCellIterator cells = CellIteratorCopy();
        cells.SetRange(AS_CellPos{first, position}, AS_CellPos{last, position});
        cells.SetCell(first, position);
        command = std::make_unique<DC_ShiftSoundCommand>(m_document, 1, cells, start - first, first, last, 1, sceneId);
    }
    // Levels of any other kind get no command.
    ExecuteOrAdd(std::move(command), group, kChangeStartFrame);
}

std::unique_ptr<UT_Command> TL_PelmoLayerList::MakeDurationCommand(int index, bool withStart) const
{
    AS_CompositionOrder* order = GetOrder();
    // Only pegs and cameras get a duration command; every other kind, and a null level, gives
    // null, so ApplyDurationOfLayer does nothing for them.
    if (!m_document || !order || index < 0 || index >= GetLayerCount())
        return nullptr;
    AS_DopeSheetLevelObj* level = order->GetNodeLevel(index);
    const TL_Layer& layer = *m_layers[static_cast<size_t>(index)];
    if (dynamic_cast<AS_PegLevelObj*>(level))
        return std::make_unique<DC_UpdatePegCommand>(m_document, level->GetLevelId(),
                                                     DC_UpdatePegCommand::kStartLengthAndLoop, PegTimeRecord(layer),
                                                     CurrentSceneId());
    if (dynamic_cast<AS_CameraLevelObj*>(level)) {
        DC_CameraChangeData data;
        // For cameras, first holds the length and second holds the start; withStart picks whether
        // the start is sent too.
        data.first = layer.GetTrack().GetLength();
        data.second = layer.GetTrack().GetStart();
        return std::make_unique<DC_UpdateCameraCommand>(
            m_document, level->GetLevelId(),
            withStart ? DC_UpdateCameraCommand::kStartAndLength : DC_UpdateCameraCommand::kLength, data,
            CurrentSceneId());
    }
    return nullptr;
}

void TL_PelmoLayerList::ApplyDurationOfLayer(int index, UT_ComplexCommand* group)
{
    ExecuteOrAdd(MakeDurationCommand(index, false), group, kChangeDuration);
}

void TL_PelmoLayerList::ApplyStartAndDurationOfLayer(int index, UT_ComplexCommand* group)
{
    ExecuteOrAdd(MakeDurationCommand(index, true), group, kChangeDuration);
}

// ---- Dialogs ----

void TL_PelmoLayerList::AskStartFrame(TimelineControllerRef controller)
{
    const int index = FirstSelectedLayer();
    if (index == -1)
        return;
    TL_Track& track = m_layers[static_cast<size_t>(index)]->GetTrack();
    // The dialog counts frames from 1, and the maximum lets the bar end at GetMaxFrame. For
    // example, with max 100 and length 10, the maximum is 91, and entering 91 stores start 90.
    const int maximum = GetMaxFrame() - track.GetLength() + 1;
    int value = track.GetStart() + 1;
    if (!TimelineControllerRef_askForInteger(controller, &value, CString_localizedString("TL_CHANGESTARTFRAMETITLE"),
                                             CString_localizedString("TL_CHANGESTARTFRAMECAPTION"), 1, maximum))
        return;
    // The clamp repeats the dialog's range and keeps the upper end at least 1 when the bar is
    // longer than the frames.
    track.SetStart(std::clamp(value, 1, std::max(maximum, 1)) - 1);
    ApplyStartFrameOfLayer(index, nullptr);
}

void TL_PelmoLayerList::AskDuration(TimelineControllerRef controller)
{
    const int index = FirstSelectedLayer();
    if (index == -1)
        return;
    TL_Layer& layer = *m_layers[static_cast<size_t>(index)];
    TL_Track& track = layer.GetTrack();
    const int minimum = layer.GetMinLength();
    const int maximum = std::max(GetMaxFrame() - track.GetStart(), minimum);
    int value = track.GetLength();
    // The dialog is given a lower limit of 3, and the value is then clamped again to the layer's
    // own minimum and maximum.
    if (!TimelineControllerRef_askForInteger(controller, &value, CString_localizedString("TL_CHANGEDURATIONTITLE"),
                                             CString_localizedString("TL_CHANGEDURATIONCAPTION"), 3, maximum))
        return;
    value = std::clamp(value, minimum, maximum);
    if (auto* peg = dynamic_cast<TL_PegLayer*>(&layer)) {
        const int loop = peg->GetLoopLength();
        // A loop as long as the bar follows the new length, and a shorter loop is cut to it. For
        // example, length 12 with loop 12 set to 20 gives loop 20; loop 4 set to 3 gives loop 3.
        peg->SetLoopLength(loop == track.GetLength() ? value : std::min(loop, value));
    }
    track.SetLength(value);
    ApplyDurationOfLayer(index);
}

void TL_PelmoLayerList::AskLoopCount(TimelineControllerRef controller)
{
    const int index = FirstSelectedLayer();
    if (index == -1)
        return;
    TL_Layer& layer = *m_layers[static_cast<size_t>(index)];
    TL_Track& track = layer.GetTrack();
    const int loop = layer.GetLoopLength();
    // A loop of fewer than two frames cannot be counted: it is one loop
    // that cannot repeat.
    const bool counted = loop >= 2;
    // Loops after the first share one frame with the one before, so the count is (length - 1) /
    // (loop - 1). For example, length 13 with loop 5 gives 3.
    int value = counted ? (track.GetLength() - 1) / (loop - 1) : 0;
    const int maximum = counted ? std::max((GetMaxFrame() - track.GetStart()) / loop - 1, 0) : 0;
    if (!TimelineControllerRef_askForInteger(controller, &value, CString_localizedString("TL_CHANGELOOPTITLE"),
                                             CString_localizedString("TL_CHANGELOOPCAPTION"), 0, maximum))
        return;
    // An uncounted loop still shows the dialog, limited to 0, and then changes nothing.
    if (!counted)
        return;
    value = std::clamp(value, 1, std::max(maximum, 1));
    // For example, loop 5 with value 3 gives length 13, raised to the minimum length and cut at
    // the frames left after the start.
    const int length = std::max((loop - 1) * value + 1, layer.GetMinLength());
    track.SetLength(std::min(length, GetMaxFrame() - track.GetStart()));
    ApplyDurationOfLayer(index);
}

// ---- Visibility and solo ----

void TL_PelmoLayerList::ApplyVisibility(int row)
{
    if (row >= 0 && row < GetRowCount())
        ApplyVisibilityOfLayer(m_rows[static_cast<size_t>(row)], nullptr);
}

void TL_PelmoLayerList::ApplyVisibilityOfLayer(int index, UT_ComplexCommand* group)
{
    // Index goes to the command as the manager's layer index; the title follows the layer's
    // current visibility.
    if (!m_document || !m_manager || index < 0 || index >= GetLayerCount())
        return;
    const bool visible = m_layers[static_cast<size_t>(index)]->IsVisible();
    ExecuteOrAdd(std::make_unique<DC_SetSceneVisibleCommand>(m_document, 1, m_manager, index, visible ? 1 : 0, 1,
                                                             CurrentSceneId()),
                 group, visible ? "Show" : "Hide");
}

void TL_PelmoLayerList::ShowAll(bool show)
{
    if (m_layers.empty())
        return;
    // All layers change in one step.
    UT_ComplexCommand group;
    for (int index = 0; index < GetLayerCount(); ++index) {
        m_layers[static_cast<size_t>(index)]->SetVisible(show);
        ApplyVisibilityOfLayer(index, &group);
    }
    if (!group.IsEmpty())
        Execute(group, show ? "Show All" : "Hide All");
}

void TL_PelmoLayerList::ShowAllOthers(bool show)
{
    UT_ComplexCommand group;
    for (int index = 0; index < GetLayerCount(); ++index) {
        // Only layers outside the selection change.
        if (m_selection.Contains(index))
            continue;
        m_layers[static_cast<size_t>(index)]->SetVisible(show);
        ApplyVisibilityOfLayer(index, &group);
    }
    if (!group.IsEmpty())
        Execute(group, show ? "Show All Others" : "Hide All Others");
}

void TL_PelmoLayerList::ShowAllLayers() { ShowAll(true); }

void TL_PelmoLayerList::HideAllOthers() { ShowAllOthers(false); }

void TL_PelmoLayerList::ToggleSelectedVisibility()
{
    if (m_selection.GetCount() == 0)
        return;
    // Every selected layer is shown when IsSelectionPartlyHidden returns true, and hidden
    // otherwise.
    const bool show = IsSelectionPartlyHidden();
    const TL_Selection selection = m_selection;
    // One gesture, one step: the layers change together.
    UT_ComplexCommand group;
    for (int i = 0; i < selection.GetCount(); ++i) {
        const int index = selection.GetAt(i);
        m_layers[static_cast<size_t>(index)]->SetVisible(show);
        ApplyVisibilityOfLayer(index, &group);
    }
    if (!group.IsEmpty())
        Execute(group, show ? "Show" : "Hide");
}

void TL_PelmoLayerList::SetSolo(bool solo)
{
    AS_CompositionOrder* order = GetOrder();
    // Soloing with an empty selection does nothing and leaves m_solo as it was.
    if (!order || !m_manager || (solo && m_selection.GetCount() == 0))
        return;
    m_solo = solo ? 1 : 0;
    // Solo clears flag 5 on every node and sets it again only on selected layers; unsolo sets it
    // on every node. No command is made, so this is not undoable.
    for (int node = 0; node < order->GetNodeCount(); ++node)
        order->SetNodeFlag5(node, solo ? 0 : 1);
    if (solo) {
        for (int i = 0; i < m_selection.GetCount(); ++i) {
            // Selection indices past the node count are skipped.
            if (m_selection.GetAt(i) < order->GetNodeCount())
                order->SetNodeFlag5(m_selection.GetAt(i), 1);
        }
    }
    // Observers of the selection manager are told after the flags change.
    m_manager->NotifyObservers(SP_SelectionMgrObserverData{1, 0});
}

// Toggles between the two states that SetSolo sets.
void TL_PelmoLayerList::ToggleSolo() { SetSolo(!IsSolo()); }
