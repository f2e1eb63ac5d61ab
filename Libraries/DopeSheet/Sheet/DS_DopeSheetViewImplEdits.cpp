// The sheet's edits of the document.
#include "IllustratorImport/IM_IllustratorAi.h"
#include "Sheet/DS_DopeSheetViewImpl.h"

#include "Bridge/DopeSheetViewControllerBridge.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "CellCommands/DC_ReLabelCellCommand.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_CompositionOrder.h"
#include "DrawingCommands/DC_ClearDrawingCommand.h"
#include "DrawingCommands/DC_LockDrawingCommand.h"
#include "DrawingCommands/DC_ModifyCellNoteCommand.h"
#include "DrawingCommands/DC_ModifyElementNoteCommand.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "ImportCommands/DC_MediaCommand.h"
#include "FilePanels/NSOpenPanelRef.h"
#include "ImportCommands/DC_BitmapVectorizationImport.h"
#include "ImportCommands/DC_ImportImageCommand.h"
#include "Interface/MessagePanel.h"
#include "CellCommands/DC_AddFramesCommand.h"
#include "CellCommands/DC_ChangeTimingCommand.h"
#include "CellCommands/DC_CreateCellsCommand.h"
#include "CopyPaste/DC_CopyCommand.h"
#include "CopyPaste/DC_CutCommand.h"
#include "CopyPaste/DC_PasteCommand.h"
#include "LevelCommands/DC_CreateLevelCommand.h"
#include "CellCommands/DC_RemoveCellsCommand.h"
#include "LevelCommands/DC_CloneLevelCommand.h"
#include "LevelCommands/DC_RemoveLevelCommand.h"
#include "LevelCommands/DC_ShowLevelCommand.h"
#include "LevelCommands/DC_SwitchLevelCommand.h"
#include "LevelCommands/DC_RenameLevelCommand.h"
#include "DrawingCommands/DC_RenameDrawingCommand.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "SoundCommands/DC_SetLipSyncNameCommand.h"
#include "Text/LocalizedText.h"

#include <cstring>
#include <string>

namespace {

// A file name longer than this cannot be created on the file systems the
// project folders live on.
constexpr size_t kMaxFileNameBytes = 255;

// Maps an element kind to the undo name RenameElement records. The same key is also looked up in
// the "UndoRedo" table to title the rename dialog. Kinds not listed here, such as pegs or cameras,
// get an empty string.
const char* RenameTitleKey(int32_t kind)
{
    switch (kind) {
    case kAS_VectorKind: return "Rename Drawing Element";
    case kAS_BitmapKind: return "Rename Image Element";
    case kAS_SoundKind: return "Rename Sound Element";
    case kAS_MediaLinkKind: return "Rename Media Element";
    default: return "";
    }
}

} // namespace

// Runs command through the document's command history so it can be undone under the given name.
// Names starting with "DS_" are localization keys and are translated first; any other name, such
// as "Clone Element", is used as it stands. With no document or no history the command is not run
// at all, so every edit routed here silently does nothing in that state.
void DS_DopeSheetViewImpl::Execute(UT_Command& command, const char* undoName)
{
    UT_UndoRedoManager* history = m_document ? m_document->GetCommandHistory() : nullptr;
    if (!history)
        return;
    const UT_String name = std::strncmp(undoName, "DS_", 3) == 0 ? CString_localizedString(undoName)
                                                                  : UT_String(undoName);
    history->Execute(command, name.c_str());
}

// Accepts a drawing name only if it has no slash or NUL byte and the resulting file name fits
// kMaxFileNameBytes. For example, element "Hero" with drawing "12" gives 4 + 1 + 2 + 4 = 11 bytes.
// An element name of 250 bytes leaves room only for an empty drawing name, since 250 + 1 + 0 + 4 =
// 255.
bool DS_DopeSheetViewImpl::IsValidDrawingName(const UT_String& elementName, const UT_String& drawingName)
{
    const std::string& name = drawingName.str();
    // A std::string can hold embedded zero bytes, and such a name would be cut short once used as
    // a C path, so those bytes are rejected here too.
    if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos)
        return false;
    // The longest file: element name, "-", drawing name and an extension.
    return elementName.str().size() + 1 + name.size() + 4 <= kMaxFileNameBytes;
}

// Renames the current cell with text. A sound element stores text as the lip-sync mouth shape, and
// any text is allowed. Every other element relabels its drawing, but only after the empty-name and
// file-name checks. Both paths record the same undo name.
void DS_DopeSheetViewImpl::RenameCell(const UT_String& text)
{
    const AS_CellIteratorObservable& current = AS_GetCurrentCell();
    AS_DopeSheetLevelObj* element = current.GetLevel();
    if (!element || !GetScene())
        return;
    const AS_DopeSheetCellIterator cells(current);
    const int32_t sceneId = GetScene()->GetSceneId();
    if (element->GetKind() == kAS_SoundKind) {
        // Lip-sync names are not files: any text goes.
        auto* sound = dynamic_cast<AS_SoundLevel*>(element);
        // The previous mouth shape is passed along with the new one. An element that reports the
        // sound kind but is not an AS_SoundLevel falls back to an empty old name.
        const UT_String oldName = sound ? sound->GetMouthShapeAt(current.GetFrame()) : UT_String("");
        DC_SetLipSyncNameCommand command(m_document, 1, cells, oldName, text, 0, sceneId);
        Execute(command, "DS_RENAME_CELL");
        return;
    }
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(element);
    const AS_DopeSheetDrawingObj* drawing = level ? level->GetDrawingAt(current.GetFrame()) : nullptr;
    const UT_String oldName = drawing ? drawing->GetName() : UT_String("");
    // Clearing the name of a cell that already shows a drawing is ignored. An empty text on a cell
    // without a drawing goes on to the checks below.
    if (text.IsEmpty() && !oldName.IsEmpty())
        return;
    if (!IsValidDrawingName(element->GetName(), text)) {
        MessagePanel_runAlert(nullptr, "DS_InvalidCharacterAlert", "OKButton");
        return;
    }
    // The relabel covers the cell or range held in cells, which is copied from the current cell.
    DC_ReLabelCellCommand command(m_document, 1, cells, oldName, text, DS_CellRange::MakeCopy(), 0, sceneId);
    Execute(command, "DS_RENAME_CELL");
}

// Removes the current cell's element from the scene as one undoable command. It refuses when the
// window shows exactly one column, so this path never deletes the last remaining column.
void DS_DopeSheetViewImpl::DeleteElement()
{
    AS_DopeSheetLevelObj* element = AS_GetCurrentCell().GetLevel();
    if (!element || !GetScene() || DopeSheetViewControllerRef_numberOfColumns(m_window) == 1)
        return;
    DC_RemoveLevelCommand command(m_document, 1, GetScene()->GetSceneId(), {element->GetLevelId()}, 0);
    Execute(command, "DS_DELETE_ELEMENT");
}

// Asks for a new element name until the user cancels, keeps the same name, or picks one that no
// other level of the scene has.
void DS_DopeSheetViewImpl::RenameElement()
{
    AS_DopeSheetLevelObj* element = AS_GetCurrentCell().GetLevel();
    CDopeSheetObj* scene = GetScene();
    if (!element || !scene)
        return;
    const UT_String oldName = element->GetName();
    const char* titleKey = RenameTitleKey(element->GetKind());
    const UT_String title = CString_localizedStringFromTable(titleKey, "UndoRedo");
    for (;;) {
        UT_String name;
        if (!DopeSheetViewControllerRef_askForNewLevelName(m_window, name, title, oldName))
            return;
        // The comparison ignores case, so a change of case only, e.g. "hero" to "Hero", counts as
        // no change and nothing is renamed.
        if (name.CompareNoCase(oldName) == 0)
            return;
        // A name already taken shows an error, and the loop asks again instead of giving up.
        if (scene->HasLevelNamed(name)) {
            MessagePanel_runCriticalAlert("DS_RENAME_ELEMENT_ERROR_TITLE", "DS_RENAME_ELEMENT_ERROR", "OKButton");
            continue;
        }
        DC_RenameLevelCommand command(m_document, 1, element->GetLevelId(), name, 0, scene->GetSceneId());
        // titleKey is an English phrase rather than a "DS_" key, so Execute records it
        // untranslated.
        Execute(command, titleKey);
        return;
    }
}

// Renames the drawing shown in the current cell. This works only on a single cell that holds a
// drawing, never on a range.
void DS_DopeSheetViewImpl::RenameDrawing()
{
    const AS_CellIteratorObservable& current = AS_GetCurrentCell();
    AS_DopeSheetLevelObj* element = current.GetLevel();
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(element);
    const AS_DopeSheetDrawingObj* drawing = level ? level->GetDrawingAt(current.GetFrame()) : nullptr;
    if (!drawing || !current.IsDefaultRange() || !GetScene())
        return;
    const UT_String oldName = drawing->GetName();
    UT_String name;
    // Cancelling, or an unchanged name, ends the rename quietly. This comparison is exact, unlike
    // the case-insensitive one in RenameElement.
    if (!DopeSheetViewControllerRef_askForNewCellName(m_window, name, oldName) || name == oldName)
        return;
    if (!IsValidDrawingName(element->GetName(), name)) {
        MessagePanel_runAlert(nullptr, "DS_InvalidCharacterAlert", "OKButton");
        return;
    }
    // If the level already holds a drawing with that name, the user is warned, and the rename goes
    // on only when the alert returns 1.
    if (level->FindDrawingByName(name) &&
        MessagePanel_runInformationalAlert(nullptr, "IDS_CELL_IN_USE", "OKButton", "CancelButton", nullptr,
                                           {name.str()}) != 1)
        return;
    DC_RenameDrawingCommand command(m_document, 1, AS_DopeSheetCellIterator(current), name, 0,
                                    GetScene()->GetSceneId());
    Execute(command, "DS_RENAME_DRAWING");
}

// from and to are display positions in the composition order. Nothing happens for equal positions
// or when no level sits at from. The command gets the moved element's key and both positions. The
// columns are rebuilt afterwards so the sheet shows the new order.
void DS_DopeSheetViewImpl::ReorderByPosition(int32_t from, int32_t to)
{
    AS_CompositionOrder* order = GetOrder();
    if (from == to || !order || !GetScene() || order->GetLevelAt(from) == nullptr)
        return;
    DC_SwitchLevelCommand command(m_document, 1, AS_DopeSheetCellIterator(AS_GetCurrentCell()),
                                  {order->GetKeyAt(from)}, from, to, this, 0, GetScene()->GetSceneId());
    Execute(command, "DS_REORDER_ELEMENT");
    RebuildColumns(true, nullptr);
}

// Takes node indices and converts both to display positions for ReorderByPosition. It then
// refreshes the element list, which ReorderByPosition does not do.
void DS_DopeSheetViewImpl::ReorderByNode(int32_t from, int32_t to)
{
    AS_CompositionOrder* order = GetOrder();
    if (from == to || !order)
        return;
    ReorderByPosition(order->GetDisplayPosition(from), order->GetDisplayPosition(to));
    FillElementList();
}

// Reorders by display position, then makes position to part of the current cell and asks the sheet
// to show the selection. Finally it refreshes the element list.
void DS_DopeSheetViewImpl::MoveElement(int32_t from, int32_t to)
{
    ReorderByPosition(from, to);
    RebuildColumns(true, nullptr);
    SetCurrentCell(0, to, true);
    ShowCurrentSelection();
    FillElementList();
}

// Shows or hides all given levels in one undoable command. An empty list or a missing scene
// records nothing.
void DS_DopeSheetViewImpl::ShowElements(const std::vector<int32_t>& levelIds, bool show)
{
    if (levelIds.empty() || !GetScene())
        return;
    DC_ShowLevelCommand command(m_document, 1, levelIds, show ? 1 : 0, 0, GetScene()->GetSceneId());
    Execute(command, show ? "DS_SHOW_ELEMENT" : "DS_HIDE_ELEMENT");
}

// Collects the key of every display position except the current cell's column, then hides them all
// in one command. With a single column, or no order, the list is empty and nothing happens.
void DS_DopeSheetViewImpl::HideOtherElements()
{
    AS_CompositionOrder* order = GetOrder();
    std::vector<int32_t> others;
    for (int32_t position = 0; order && position < order->GetCount(); ++position) {
        if (position != AS_GetCurrentCell().GetLevelPosition())
            others.push_back(order->GetKeyAt(position));
    }
    ShowElements(others, false);
}

// Walks the order's nodes rather than its display positions. Every node whose shown flag is off is
// shown again, all in one command.
void DS_DopeSheetViewImpl::ShowAllElements()
{
    AS_CompositionOrder* order = GetOrder();
    std::vector<int32_t> hidden;
    for (int32_t node = 0; order && node < order->GetNodeCount(); ++node) {
        if (!order->GetNodeShown(node))
            hidden.push_back(order->GetNodeKey(node));
    }
    ShowElements(hidden, true);
}

void DS_DopeSheetViewImpl::HideCurrentElement()
{
    if (AS_DopeSheetLevelObj* element = AS_GetCurrentCell().GetLevel())
        ShowElements({element->GetLevelId()}, false);
}

// Sets the exposure of the current cell or range. A negative exposure means ask the user, offering
// the run length at the current frame. Cancelling that dialog aborts the change.
void DS_DopeSheetViewImpl::ChangeExposure(int32_t exposure)
{
    const AS_CellIteratorObservable& current = AS_GetCurrentCell();
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(current.GetLevel());
    if (!level || !GetScene())
        return;
    if (exposure < 0 &&
        !DopeSheetViewControllerRef_askForExposure(m_window, &exposure, level->GetCellRunLength(current.GetFrame())))
        return;
    // The range's corners are inclusive; without a chosen range the current
    // cell's range spans the whole scene, and that span is what is passed on.
    const int32_t count = current.GetRangeEnd().frame - current.GetRangeStart().frame + 1;
    DC_ChangeTimingCommand command(m_document, 1, exposure, count, AS_DopeSheetCellIterator(current), 0,
                                   GetScene()->GetSceneId());
    Execute(command, "DS_CHANGE_EXPOSURE");
}

// When dragSource is set, the removal applies to the iterator saved in m_dragSource instead of the
// current cell. range is passed through unchanged.
void DS_DopeSheetViewImpl::DeleteCells(bool dragSource, const DS_CellRange& range)
{
    if (!GetScene())
        return;
    const AS_DopeSheetCellIterator cells(dragSource ? m_dragSource : AS_GetCurrentCell());
    DC_RemoveCellsCommand command(m_document, 1, cells, range, 0, GetScene()->GetSceneId());
    Execute(command, "DS_DELETE_CELL");
}

// Duplicates the current cell's element as one undoable command. Its undo name is an English
// phrase, so it is recorded untranslated.
void DS_DopeSheetViewImpl::CloneElement()
{
    AS_DopeSheetLevelObj* element = AS_GetCurrentCell().GetLevel();
    if (!element || !GetScene())
        return;
    DC_CloneLevelCommand command(m_document, 1, AS_DopeSheetCellIterator(AS_GetCurrentCell()),
                                 GetScene()->GetSceneId(), element->GetLevelId(), 0);
    Execute(command, "Clone Element");
}

// Creates count elements of the given kind at the column the controller reports as its current
// cell (the x of that cell).
void DS_DopeSheetViewImpl::AddElement(int32_t count, const UT_String& name, int32_t kind, int32_t duration)
{
    if (!GetScene())
        return;
    const int32_t column = DopeSheetViewControllerRef_currentCell(m_window).x;
    DC_CreateLevelCommand command(m_document, 1, count, name, kind, column, duration, 0, GetScene()->GetSceneId());
    Execute(command, "DS_ADD_ELEMENT");
    // After a peg or camera is created, the user gets an alert built from the not-visible
    // messages; the element is still created.
    if (kind == kAS_PegKind || kind == kAS_CameraKind)
        MessagePanel_runAlert("DS_ELEMENT_NOT_VISIBLE_TITLE", "DS_ELEMENT_NOT_VISIBLE", "OKButton");
}

// Inserts count cells, empty or named, either at the current cell or range or one frame after it.
void DS_DopeSheetViewImpl::CreateCells(int32_t count, bool named, bool atCurrent, const DS_CellRange& range)
{
    if (!GetScene())
        return;
    AS_DopeSheetCellIterator target(AS_GetCurrentCell());
    // When not inserting at the current cell, the target moves one frame down in its own columns.
    // A single cell at frame 5 becomes frame 6, and a range over frames 5 to 8 becomes 6 to 9.
    if (!atCurrent) {
        if (target.IsDefaultRange()) {
            target.SetCell(target.GetFrame() + 1, target.GetLevelPosition());
        } else {
            AS_CellPos start = target.GetRangeStart();
            AS_CellPos end = target.GetRangeEnd();
            ++start.frame;
            ++end.frame;
            target.SetRange(start, end);
        }
    }
    DC_CreateCellsCommand command(m_document, 1, count, named ? 1 : 0, target, range, 0, GetScene()->GetSceneId());
    Execute(command, named ? "DS_CREATE_NAMED_CELL" : "DS_ADD_EMPTY_CELL");
}

void DS_DopeSheetViewImpl::CreateEmptyCells(int32_t count, bool atCurrent, const DS_CellRange& range)
{
    CreateCells(count, false, atCurrent, range);
}

void DS_DopeSheetViewImpl::CreateNamedCells(int32_t count, bool atCurrent, const DS_CellRange& range)
{
    CreateCells(count, true, atCurrent, range);
}

// Inserts count empty frames at frame across every column, using the whole row as the target. flag
// is passed on unchanged.
void DS_DopeSheetViewImpl::AddEmptyFrames(int32_t count, int32_t frame, int32_t flag)
{
    if (!GetScene())
        return;
    // The whole row of that frame.
    AS_DopeSheetCellIterator row(AS_GetCurrentCell());
    row.SetCell(frame, 0);
    // With 3 columns and frame 12, the range runs from frame 12, column 0 to frame 12, column 2.
    row.SetRange({frame, 0}, {frame, DopeSheetViewControllerRef_numberOfColumns(m_window) - 1});
    DC_AddFramesCommand command(m_document, 1, count, frame, row, flag, DS_CellRange(), 0,
                                GetScene()->GetSceneId());
    Execute(command, "DS_ADD_EMPTY_CELL");
}

// Empties the current cells with the same cut command that Cut uses. It differs only by a copy
// range, a different fourth argument and its own undo name.
void DS_DopeSheetViewImpl::ClearCells()
{
    if (!GetScene())
        return;
    DC_CutCommand command(m_document, 1, AS_DopeSheetCellIterator(AS_GetCurrentCell()), DS_CellRange::MakeCopy(), 0,
                          0, GetScene()->GetSceneId());
    Execute(command, "DS_CLEAR");
}

void DS_DopeSheetViewImpl::Cut()
{
    if (!GetScene())
        return;
    // The default range and a fourth argument of 1 are all that set this apart from ClearCells.
    DC_CutCommand command(m_document, 1, AS_DopeSheetCellIterator(AS_GetCurrentCell()), DS_CellRange(), 1, 0,
                          GetScene()->GetSceneId());
    Execute(command, "DS_EDIT_CUT");
}

void DS_DopeSheetViewImpl::Copy()
{
    if (!GetScene())
        return;
    // Not an edit: nothing to undo.
    DC_CopyCommand command(m_document, 1, AS_DopeSheetCellIterator(AS_GetCurrentCell()), 0,
                           GetScene()->GetSceneId());
    // The command runs directly instead of through Execute, so copying works even when the
    // document has no command history.
    command.Execute();
}

// Pastes the pasteboard at the current cell, as labels when labels is set. Only kPasted counts as
// success. A refused paste shows an alert whose message depends on labels; any other result
// returns false without a message.
bool DS_DopeSheetViewImpl::Paste(bool labels)
{
    if (!GetScene())
        return false;
    const DC_PasteResult result =
        DC_PasteCellsFromPasteboard(m_document, AS_DopeSheetCellIterator(AS_GetCurrentCell()), labels ? 1 : 0, 0);
    if (result == DC_PasteResult::kRefused) {
        if (labels)
            MessagePanel_runInformationalAlert("DS_CANT_PASTE_LABELS_TITLE", "DS_CANT_PASTE_LABELS", "OKButton");
        else
            MessagePanel_runAlert("DS_CANT_PASTE_LABELS_TITLE", "DS_PASTE_LABELS_DONT_ALLOWED", "OKButton");
    }
    return result == DC_PasteResult::kPasted;
}

// Lets the user pick several image files and imports them all at the current cell in one undoable
// command.
void DS_DopeSheetViewImpl::ImportImages()
{
    if (!GetScene())
        return;
    NSOpenPanelRef panel = NSOpenPanelRef_create();
    NSOpenPanelRef_setAllowsMultipleSelection(panel, true);
    std::vector<UT_String> paths;
    if (NSOpenPanelRef_runForImageFiles(panel)) {
        // Null file names are skipped, and a cancelled panel leaves paths empty.
        for (size_t i = 0; i < NSOpenPanelRef_fileCount(panel); ++i) {
            if (const char* path = NSOpenPanelRef_fileName(panel, i))
                paths.emplace_back(path);
        }
    }
    // The panel is released before the empty check, so it is freed whether or not anything was
    // chosen.
    NSOpenPanelRef_release(panel);
    if (paths.empty())
        return;
    DC_ImportImageCommand command(m_document, 1, AS_DopeSheetCellIterator(AS_GetCurrentCell()), paths,
                                  DS_CellRange::MakeCopy(), 0, GetScene()->GetSceneId());
    Execute(command, "DS_IMPORT_IMAGE");
}

// Hands the bitmaps, threshold and options straight to the vectorizing import with the document.
// This does not go through Execute.
void DS_DopeSheetViewImpl::ImportAndVectorize(const std::vector<UT_String>& paths, int32_t threshold,
                                              int32_t options)
{
    if (!GetScene() || paths.empty())
        return;
    DC_BitmapVectorizationImport_ImportBitmaps(AS_DopeSheetCellIterator(AS_GetCurrentCell()), paths, m_document,
                                               threshold, options);
}

// Imports one Illustrator file chosen by the user into the document's palette list and command
// history. Returns false for a missing document, a cancelled panel or an importer status other
// than 1. Otherwise it returns whether the import added anything.
bool DS_DopeSheetViewImpl::ImportIllustrator()
{
    if (!m_document)
        return false;
    NSOpenPanelRef panel = NSOpenPanelRef_create();
    std::string path;
    if (NSOpenPanelRef_runForIllustratorFile(panel)) {
        if (const char* chosen = NSOpenPanelRef_fileName(panel, 0))
            path = chosen;
    }
    NSOpenPanelRef_release(panel);
    if (path.empty())
        return false;
    IM_IllustratorAi importer(path, m_document->GetPaletteList(), m_document->GetCommandHistory());
    if (importer.GetStatus() != 1)
        return false;
    importer.Import();
    return importer.HasImported();
}

UT_String DS_DopeSheetViewImpl::GetDefaultElementName() const
{
    // The document's name, made unique within the scene; without a document the result is empty.
    return m_document ? MakeElementName(m_document->GetName()) : UT_String("");
}

UT_String DS_DopeSheetViewImpl::MakeElementName(const UT_String& base) const
{
    // Without a scene, base is returned unchanged and may clash with an existing name.
    return GetScene() ? GetScene()->MakeUniqueLevelName(base) : base;
}

// Returns true when any level in the order already has name, ignoring case. It walks nodes rather
// than display positions.
bool DS_DopeSheetViewImpl::CheckElementName(const UT_String& name) const
{
    AS_CompositionOrder* order = GetOrder();
    for (int32_t node = 0; order && node < order->GetNodeCount(); ++node) {
        const AS_DopeSheetLevelObj* element = order->GetNodeLevel(node);
        if (element && element->GetName().CompareNoCase(name) == 0)
            return true;
    }
    return false;
}

void DS_DopeSheetViewImpl::ClearDrawing()
{
    if (!GetScene())
        return;
    DC_ClearDrawingCommand command(m_document, 1, AS_DopeSheetCellIterator(AS_GetCurrentCell()), 0,
                                   GetScene()->GetSceneId());
    Execute(command, "DS_CLEAR_DRAWING");
}

// Writes into locked whether the selected drawings are locked, and returns whether that answer is
// defined. A single cell is defined only if it holds a drawing. For a range, every drawing in
// every column and frame is checked and empty cells are skipped. Locked, locked, unlocked returns
// false with locked false. A range with no drawings returns true with locked false.
bool DS_DopeSheetViewImpl::GetLockState(bool& locked) const
{
    const AS_CellIteratorObservable& current = AS_GetCurrentCell();
    locked = false;
    if (current.IsDefaultRange()) {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(current.GetLevel());
        const AS_DopeSheetDrawingObj* drawing = level ? level->GetDrawingAt(current.GetFrame()) : nullptr;
        if (!drawing)
            return false;
        locked = drawing->IsLocked();
        return true;
    }
    AS_CompositionOrder* order = GetOrder();
    bool seen = false;
    for (int32_t column = current.GetRangeStart().level; order && column <= current.GetRangeEnd().level; ++column) {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(order->GetLevelAt(column));
        for (int32_t frame = current.GetRangeStart().frame; level && frame <= current.GetRangeEnd().frame; ++frame) {
            const AS_DopeSheetDrawingObj* drawing = level->GetDrawingAt(frame);
            if (!drawing)
                continue;
            if (seen && drawing->IsLocked() != locked) {
                locked = false;
                return false;
            }
            seen = true;
            locked = drawing->IsLocked();
        }
    }
    return true;
}

// Unlocks the selection only when it reads as all locked; otherwise it locks it. A mixed or empty
// selection reads as unlocked and is therefore locked. The undo name follows the chosen direction.
void DS_DopeSheetViewImpl::ToggleLock()
{
    if (!GetScene())
        return;
    bool locked = false;
    GetLockState(locked);
    DC_LockDrawingCommand command(m_document, 1, locked ? 0 : 1, AS_DopeSheetCellIterator(AS_GetCurrentCell()), 0,
                                  GetScene()->GetSceneId());
    Execute(command, locked ? "UnLock Drawing" : "Lock Drawing");
}

void DS_DopeSheetViewImpl::SetElementNote(const UT_String& text)
{
    AS_DopeSheetLevelObj* element = AS_GetCurrentCell().GetLevel();
    if (!element || !GetScene())
        return;
    // The note goes on the element of the current cell; no current element means no command.
    DC_ModifyElementNoteCommand command(m_document, text, element->GetLevelId(), 0, GetScene()->GetSceneId());
    Execute(command, "Modify Element Note");
}

void DS_DopeSheetViewImpl::SetCellNote(const UT_String& text)
{
    if (!GetScene())
        return;
    // The note goes on the current cell or range.
    DC_ModifyCellNoteCommand command(m_document, text, AS_DopeSheetCellIterator(AS_GetCurrentCell()), 0,
                                     GetScene()->GetSceneId());
    Execute(command, "Modify Cell Note");
}

UT_String DS_DopeSheetViewImpl::GetElementNote() const
{
    AS_DopeSheetLevelObj* element = AS_GetCurrentCell().GetLevel();
    return element ? element->GetNote() : UT_String("");
}

// Reports the first selected frame and how many frames follow. A single cell gives count 1; a
// range over frames 4 to 6 gives frame 4 and count 3.
void DS_DopeSheetViewImpl::GetSelectedFrames(int32_t& frame, int32_t& count) const
{
    const AS_CellIteratorObservable& current = AS_GetCurrentCell();
    if (current.IsDefaultRange()) {
        frame = current.GetFrame();
        count = 1;
        return;
    }
    // Both corners of a range are inclusive.
    frame = current.GetRangeStart().frame;
    count = current.GetRangeEnd().frame - frame + 1;
}

// True only when the current element is a media link and FindRunAt finds a run for the selected
// frames.
bool DS_DopeSheetViewImpl::CanExtendMedia() const
{
    auto* media = dynamic_cast<AS_MediaLinkLevelObj*>(AS_GetCurrentCell().GetLevel());
    if (!media)
        return false;
    int32_t frame = 0, count = 0;
    GetSelectedFrames(frame, count);
    return media->FindRunAt(frame, count) != nullptr;
}

// Resets the media directly instead of through Execute. Elements that are not media links are
// ignored.
void DS_DopeSheetViewImpl::ExtendMedia()
{
    if (!GetScene() || !dynamic_cast<AS_MediaLinkLevelObj*>(AS_GetCurrentCell().GetLevel()))
        return;
    DC_MediaCommand_ResetMedia(m_document, AS_DopeSheetCellIterator(AS_GetCurrentCell()), 0,
                               GetScene()->GetSceneId());
}
