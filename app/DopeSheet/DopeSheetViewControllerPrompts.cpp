#include "DopeSheet/DopeSheetViewController.h"

#include "DopeSheet/Dialogs/ExposureController.h"
#include "DopeSheet/Dialogs/RenameCellController.h"
#include "DopeSheet/Dialogs/RenameElementController.h"

#include "String/UT_String.h"

#include "CPelmoTable.h"
#include "TableColumn.h"

// The questions the sheet's engine asks through the window. The answer is
// written back whatever the button, as the engine expects; the return value
// alone says whether to go on.

bool DopeSheetViewController::askForNewLevelName(UT_String& answer, const UT_String& title, const UT_String& oldName)
{
    auto dialog = RenameElementController::newWithName(oldName.str(), title.str(), window());
    const bool ok = dialog->runModal() == DialogController::kOK;
    answer = UT_String(std::string_view(dialog->newName()));
    return ok;
}

bool DopeSheetViewController::askForNewCellName(UT_String& answer, const UT_String& oldName)
{
    // The drawing's file name begins with its element's, which the current
    // column carries as its identifier.
    std::string elementName;
    if (m_pelmoGrid) {
        const POINT cell = m_pelmoGrid->currentCell();
        if (cell.x >= 0 && cell.x < m_pelmoGrid->numberOfColumns())
            elementName = m_pelmoGrid->table().tableColumn(cell.x).identifier().toStdString();
    }
    auto dialog = RenameCellController::newWithName(oldName.str(), elementName, window());
    const bool ok = dialog->runModal() == DialogController::kOK;
    answer = UT_String(std::string_view(dialog->newName()));
    return ok;
}

bool DopeSheetViewController::askForExposure(int& exposure, int oldExposure)
{
    exposure = 0;
    auto dialog = ExposureController::newWithExposure(oldExposure, window());
    if (dialog->runModal() != DialogController::kOK)
        return false;
    exposure = dialog->exposure();
    return true;
}
