/*
 * Imports image files as bitmap drawings, one inserted cell per readable file, as an undoable
 * command. Execute walks the paths under a progress window, ImportOne loads each file and places
 * it at the working cell, and DC_ImportCells_NextFrame advances the cell after each success. The
 * command returned removes the block of cells made, or is an empty command when none were made.
 */
#include "ImportCommands/DC_ImportImageCommand.h"

#include "ImportCommands/DC_ImportCells.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "CellCommands/DC_RemoveCellsCommand.h"
#include "Commands/UT_ComplexCommand.h"
#include "Drawing/GR_BitmapDrawingObj.h"
#include "Drawings/AS_BitmapLevelObj.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Interface/CProgressWnd.h"
#include "Interface/MessagePanel.h"
#include "String/CheckedFormat.h"
#include "Persistent/BM_ZVXBitmap.h"
#include "Text/LocalizedText.h"

#include <filesystem>


DC_ImportImageCommand::DC_ImportImageCommand(CAnimationSetObj* animationSet, int32_t notify,
                                             const AS_DopeSheetCellIterator& target,
                                             const std::vector<UT_String>& paths, const DS_CellRange& options,
                                             int32_t scenePlanning, const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_paths(paths), m_target(target), m_options(options)
{
}

void DC_ImportImageCommand::ActivateContext()
{
    // m_target is rebound after the base class sets its context, since Execute starts from it.
    DC_Command::ActivateContext();
    RebindCellIterator(m_target);
}

bool DC_ImportImageCommand::ImportOne(const UT_String& path, AS_DopeSheetCellIterator& cell)
{
    auto bitmap = std::make_unique<BM_ZVXBitmap>();
    // An unreadable file gets its own alert naming the path and makes no cell; the bitmap is then
    // freed along with its unique_ptr.
    if (!bitmap->LoadFromFile(path)) {
        MessagePanel_runAlert(nullptr, "DS_IMPORT_IMAGE_ERROR", nullptr, nullptr, nullptr,
                              {FormatArgument(path.str())});
        return false;
    }
    auto* level = dynamic_cast<AS_BitmapLevelObj*>(cell.GetLevel());
    // Only bitmap levels take these drawings; any other level makes no cell, and no alert is
    // shown.
    if (!level)
        return false;
    const int32_t frame = cell.GetFrame();
    // A new cell is inserted at the frame, pushing later cells down, and the drawing in it is then
    // replaced.
    level->InsertCells(frame, true, 1, true);
    AS_DopeSheetDrawingObj* drawing = level->GetDrawingAt(frame);
    if (!drawing)
        return false;
    drawing->ClearDrawing();
    // Ownership of the bitmap passes to the new drawing only here, after every check has passed.
    drawing->SetDrawing(new GR_BitmapDrawingObj(bitmap.release()));
    return true;
}

std::unique_ptr<UT_Command> DC_ImportImageCommand::Execute()
{
    m_handled = 0;
    AS_DopeSheetCellIterator cell = m_target;
    if (!cell.IsDefaultRange())
        cell.GoToRangeStart();
    const AS_CellPos start = cell.GetCell();

    CProgressWnd progress;
    progress.CreateModal(nullptr, CString_localizedString("IDS_Import"));
    // One step per path, whether the file imports or not.
    progress.SetRange(0, static_cast<int32_t>(m_paths.size()), 1);
    for (const UT_String& path : m_paths) {
        progress.PeekAndPump();
        if (progress.IsCancelled())
            break;
        const std::string name = std::filesystem::path(path.str()).filename().string();
        progress.SetText(UT_String(
            CheckedFormat(CString_localizedString("IDS_IMPORTING_FILE").str(), {FormatArgument(name)}).c_str()));
        // A file that is not imported leaves the working cell where it is, so
        // that the cells made stay together from the target on and the undo
        // removes those and no others.
        if (ImportOne(path, cell)) {
            ++m_handled;
            if (const auto* level = dynamic_cast<const AS_DrawingLevelObj*>(cell.GetLevel()))
                cell.SetCell(DC_ImportCells_NextFrame(*level, cell.GetFrame()), start.level);
        }
        progress.StepIt();
    }

    if (m_handled == 0) {
        // Nothing changed: an empty step keeps the history as it was.
        return std::make_unique<UT_ComplexCommand>();
    }
    AS_DopeSheetCellIterator made = m_target;
    // The removal range covers m_handled frames on the start level: start frame 4 with 2 cells
    // made covers frames 4..5.
    made.Set(m_target.GetScene(), m_target.GetOrder(), start, {start.frame + m_handled - 1, start.level}, start);
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelContentChanged(nullptr, AS_DopeSheetUpdateData::kLevelContentChanged, made.GetLevel(), 0,
                                            made);
    DS_CellRange removal;
    // The options' mode selects the removal mode: 2 gives 1, 1 gives 0, and any other value keeps
    // the DS_CellRange default.
    if (m_options.mode == 2)
        removal.removal = 1;
    else if (m_options.mode == 1)
        removal.removal = 0;
    return std::make_unique<DC_RemoveCellsCommand>(GetAnimationSet(), 1, made, removal, IsScenePlanning(),
                                                   GetSceneId());
}
