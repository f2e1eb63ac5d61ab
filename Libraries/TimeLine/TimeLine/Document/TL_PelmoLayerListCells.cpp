/*
 * Implements the timeline list's cell edits, either at scene planning's current frame or over the
 * selected range. The checks read the selected layer's track: where the frame falls and whether
 * the track has a symbol there. The edits copy scene planning's cell iterator and narrow it to one
 * cell or to the selection's rectangle. Each edit then runs a dopesheet command through Execute,
 * which makes it one undo step and rebuilds the layers. Exposure edits locate the level in the
 * exposure sheet's composition order, not the current one. Copying runs its command directly.
 */
#include "Document/TL_PelmoLayerList.h"

#include "CellCommands/DC_ChangeTimingCommand.h"
#include "CellCommands/DC_CreateCellsCommand.h"
#include "CellCommands/DC_RemoveCellsCommand.h"
#include "Composition/AS_CompositionOrder.h"
#include "CopyPaste/DC_CopyCommand.h"
#include "CopyPaste/DC_CutCommand.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Edit/SE_EditSoundLevelCmd.h"
#include "Model/TL_CameraLayer.h"
#include "Model/TL_Layer.h"
#include "Model/TL_MediaLayer.h"
#include "Model/TL_PegLayer.h"
#include "Model/TL_SoundLayer.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

namespace {

// Levels with cells of their own: the cell edits at the current frame
// apply to them only.
bool HasOwnCells(const TL_Layer& layer)
{
    // Pegs, cameras, sounds and media give false; any other layer kind, element layers included,
    // gives true.
    return !dynamic_cast<const TL_PegLayer*>(&layer) && !dynamic_cast<const TL_CameraLayer*>(&layer) &&
           !dynamic_cast<const TL_SoundLayer*>(&layer) && !dynamic_cast<const TL_MediaLayer*>(&layer);
}

} // namespace

// ---- Cells at the current frame ----

namespace {

// What a track holds at one frame: inside tells whether the frame is within the track, and
// hasSymbol whether a symbol sits there.
struct CurrentCell {
    const TL_Layer* layer = nullptr;
    int frame = 0;
    bool inside = false;
    bool hasSymbol = false;
};

// A null layer gives inside and hasSymbol both false.
CurrentCell ReadCurrentCell(const TL_Layer* layer, int frame)
{
    CurrentCell cell;
    cell.layer = layer;
    cell.frame = frame;
    if (!layer)
        return cell;
    const TL_Track& track = layer->GetTrack();
    // The range is half-open: with start 5 and length 3, frames 5, 6 and 7 are inside and frame 8
    // is not.
    cell.inside = frame >= track.GetStart() && frame < track.GetStart() + track.GetLength();
    // The symbol is looked up by offset from the track's start, so frame 6 on a track starting at
    // 5 reads symbol 1.
    cell.hasSymbol = cell.inside && track.GetSymbol(frame - track.GetStart()) != nullptr;
    return cell;
}

} // namespace

bool TL_PelmoLayerList::HasDrawingAtCurrentFrame() const
{
    const int index = SingleSelectedLayer();
    // False when SingleSelectedLayer gives -1; otherwise the layer index also serves as the track
    // to read.
    return index != -1 && ReadCurrentCell(m_layers[static_cast<size_t>(index)], GetCurrentFrame()).hasSymbol;
}

// A cell counts here only when it holds a symbol, so this is the same test as a drawing.
bool TL_PelmoLayerList::HasCellAtCurrentFrame() const { return HasDrawingAtCurrentFrame(); }

bool TL_PelmoLayerList::CanDecreaseExposure() const
{
    const int index = SingleSelectedLayer();
    AS_CompositionOrder* order = GetOrder();
    if (index == -1 || !order || !HasDrawingAtCurrentFrame())
        return false;
    // The layer index is used as a node index of the order; any node that is not a drawing level
    // gives false.
    auto* drawing = dynamic_cast<AS_DrawingLevelObj*>(order->GetNodeLevel(index));
    // A run must be longer than 1, so that DecreaseExposure never drops a run to zero: a run of 3
    // may become 2, a run of 1 may not.
    return drawing && drawing->GetCellRunLength(GetCurrentFrame()) > 1;
}

bool TL_PelmoLayerList::CanInsertEmptyCell() const
{
    const int index = SingleSelectedLayer();
    if (index == -1 || !HasOwnCells(*m_layers[static_cast<size_t>(index)]))
        return false;
    const TL_Track& track = m_layers[static_cast<size_t>(index)]->GetTrack();
    const int frame = GetCurrentFrame();
    // The current frame must lie strictly after the track's start and before its end: with start
    // 10 and length 5, frames 11 to 14 qualify, and frame 10 does not.
    return track.GetStart() < frame && frame < track.GetStart() + track.GetLength();
}

bool TL_PelmoLayerList::CanAddDrawing() const
{
    const int index = SingleSelectedLayer();
    if (index == -1 || !HasOwnCells(*m_layers[static_cast<size_t>(index)]))
        return false;
    const CurrentCell cell = ReadCurrentCell(m_layers[static_cast<size_t>(index)], GetCurrentFrame());
    // True on an empty frame inside the track, such as a gap between drawings.
    return cell.inside && !cell.hasSymbol;
}

namespace {

// The iterator reads two equal corners as the whole scene; the command
// works at the current cell.
AS_DopeSheetCellIterator AtCell(AS_DopeSheetCellIterator cells, int rangeFrame, int frame, int position)
{
    // Callers choose the range frame separately: the insert and increase edits pass 0, while the
    // delete and decrease edits pass the current frame.
    cells.SetRange(AS_CellPos{rangeFrame, position}, AS_CellPos{rangeFrame, position});
    cells.SetCell(frame, position);
    return cells;
}

} // namespace

void TL_PelmoLayerList::InsertEmptyCell()
{
    AS_CompositionOrder* order = GetOrder();
    if (!m_document || !order || !CanInsertEmptyCell())
        return;
    // The column is the display position of the selected layer's node in the current order.
    const int position = order->GetDisplayPosition(m_selection.GetAt(0));
    // Inserts one cell in that column at the current frame.
    DC_CreateCellsCommand command(m_document, 1, 1, 0, AtCell(CellIteratorCopy(), 0, GetCurrentFrame(), position),
                                  DS_CellRange(), 1, CurrentSceneId());
    Execute(command, "DS_ADD_EMPTY_CELL");
}

void TL_PelmoLayerList::DeleteCell()
{
    AS_CompositionOrder* order = GetOrder();
    if (!m_document || !order || !CanAddDrawing())
        return;
    const int frame = GetCurrentFrame();
    const int position = order->GetDisplayPosition(m_selection.GetAt(0));
    DS_CellRange closeGap;
    // Unlike DeleteCells, which passes DS_CellRange::MakeCopy, this range has removal set to 0.
    closeGap.removal = 0;
    DC_RemoveCellsCommand command(m_document, 1, AtCell(CellIteratorCopy(), frame, frame, position), closeGap, 1,
                                  CurrentSceneId());
    Execute(command, "DS_DELETE_CELL");
}

namespace {

// The timing commands read their cells in the exposure sheet's order,
// whatever mode they run in.
AS_DopeSheetCellIterator SheetCell(CDopeSheetObj* scene, const AS_DopeSheetLevelObj* level, int rangeFrame, int frame)
{
    // Without a scene, a level or the scene's exposure-sheet order, a default iterator is
    // returned.
    AS_CompositionOrder* sheet = scene && level ? scene->GetDSCompositionOrder() : nullptr;
    if (!sheet)
        return AS_DopeSheetCellIterator();
    // The node is found again by level id, because its index in the current order may differ from
    // its index in the sheet.
    return AtCell(AS_DopeSheetCellIterator(scene, sheet), rangeFrame, frame,
                  sheet->GetDisplayPosition(sheet->FindNode(level->GetLevelId())));
}

int RunAt(AS_CompositionOrder* order, int node, int frame)
{
    // Non-drawing levels and a missing order give a run of 0, which the exposure edits treat as
    // nothing to change.
    auto* drawing = order ? dynamic_cast<AS_DrawingLevelObj*>(order->GetNodeLevel(node)) : nullptr;
    return drawing ? drawing->GetCellRunLength(frame) : 0;
}

} // namespace

void TL_PelmoLayerList::IncreaseExposure()
{
    AS_CompositionOrder* order = GetOrder();
    if (!m_document || !order || !HasDrawingAtCurrentFrame())
        return;
    const int index = m_selection.GetAt(0);
    const int frame = GetCurrentFrame();
    const int run = RunAt(order, index, frame);
    if (run < 1)
        return;
    // Lengthens the run at the current frame by one, for example from 3 to 4.
    DC_ChangeTimingCommand command(m_document, 1, run + 1, 1,
                                   SheetCell(m_document->GetCurrentScene(), order->GetNodeLevel(index), 0, frame), 1,
                                   CurrentSceneId());
    Execute(command, "DS_CHANGE_EXPOSURE");
}

void TL_PelmoLayerList::DecreaseExposure()
{
    AS_CompositionOrder* order = GetOrder();
    if (!m_document || !order || !CanDecreaseExposure())
        return;
    const int index = m_selection.GetAt(0);
    const int frame = GetCurrentFrame();
    const int run = RunAt(order, index, frame);
    // Shortens the run by one; CanDecreaseExposure ensured the run is above 1, so the result is at
    // least 1.
    DC_ChangeTimingCommand command(m_document, 1, run - 1, 1,
                                   SheetCell(m_document->GetCurrentScene(), order->GetNodeLevel(index), frame, frame), 1,
                                   CurrentSceneId());
    Execute(command, "DS_CHANGE_EXPOSURE");
}

void TL_PelmoLayerList::SetExposure()
{
    AS_CompositionOrder* order = GetOrder();
    if (!m_document || !order || !HasCellAtCurrentFrame())
        return;
    const int index = m_selection.GetAt(0);
    const int frame = GetCurrentFrame();
    const int run = RunAt(order, index, frame);
    int value = run;
    // The dialog starts at the current run; a cancel, or any value below 1 such as 0, leaves the
    // timing unchanged.
    if (!TimelineControllerRef_askForExposure(m_controller, &value, run) || value < 1)
        return;
    DC_ChangeTimingCommand command(m_document, 1, value, 1,
                                   SheetCell(m_document->GetCurrentScene(), order->GetNodeLevel(index), 0, frame), 1,
                                   CurrentSceneId());
    Execute(command, "DS_CHANGE_EXPOSURE");
}

// ---- Ranges of cells ----

void TL_PelmoLayerList::DeleteCells()
{
    if (!m_document || m_selection.GetCount() == 0)
        return;
    AS_DopeSheetCellIterator cells = CellIteratorCopy();
    // The command acts on the selection's rectangle, with the current cell on its anchor.
    SelectionToCellIterator(m_selection, cells);
    DC_RemoveCellsCommand command(m_document, 1, cells, DS_CellRange::MakeCopy(), 1, CurrentSceneId());
    // This title is not a "DS_" key, so Execute does not localize it.
    Execute(command, "Delete Cells");
}

void TL_PelmoLayerList::CutCells()
{
    if (!m_document || m_selection.GetCount() == 0)
        return;
    AS_DopeSheetCellIterator cells = CellIteratorCopy();
    SelectionToCellIterator(m_selection, cells);
    DC_CutCommand command(m_document, 1, cells, DS_CellRange::MakeCopy(), 1, 1, CurrentSceneId());
    Execute(command, "DS_EDIT_CUT");
}

void TL_PelmoLayerList::CopyCells()
{
    if (!m_document || m_selection.GetCount() == 0)
        return;
    AS_DopeSheetCellIterator cells = CellIteratorCopy();
    SelectionToCellIterator(m_selection, cells);
    DC_CopyCommand command(m_document, 1, cells, 1, CurrentSceneId());
    // Run directly rather than through Execute, so copying adds no undo step and triggers no
    // rebuild.
    command.Execute();
}

void TL_PelmoLayerList::EditSound()
{
    const int index = SingleSelectedLayer();
    AS_CompositionOrder* order = GetOrder();
    if (!m_document || !order || index == -1 || !dynamic_cast<TL_SoundLayer*>(m_layers[static_cast<size_t>(index)]))
        return;
    AS_DopeSheetCellIterator cells = CellIteratorCopy();
    const int position = order->GetDisplayPosition(index);
    // The sound edit targets the cell at the first frame of the sound layer's track, in that
    // layer's column.
    cells.SetCell(m_layers[static_cast<size_t>(index)]->GetTrack().GetStart(), position);
    SE_EditSoundLevelCmd command(m_document, cells, 1, CurrentSceneId());
    // Executed only when the dialog is confirmed; a cancel records nothing.
    if (command.DoDialog())
        Execute(command, "DS_EDIT_SOUND");
}
