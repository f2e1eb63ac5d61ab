/*
 * Passes the engine's requests to the exposure-sheet table and window as single virtual calls on
 * their interfaces. On the way it converts integer points to float ones, float frames to RECTs,
 * UTF-8 texts to UT_String, 0-255 channels to DS_WindowColor, and the window's exclusive selection
 * ends to the engine's inclusive ones. No function keeps state, so calls may come in any order;
 * output pointers must be valid, like the handles.
 */
#include "Bridge/DopeSheetViewControllerBridge.h"

#include "String/UT_String.h"
#include "WinEmulation/WinGeometryConversions.h"

bool CPelmoTableRef_getCellAtPoint(CPelmoTableRef table, int x, int y, int* column, int* row)
{
    // Pixel integers become the table's float coordinates, so (12, 40) is asked as (12.0, 40.0),
    // and both lookups run even when the first misses.
    const NSPoint point{static_cast<float>(x), static_cast<float>(y)};
    *column = table->columnAtPoint(point);
    *row = table->rowAtPoint(point);
    // A cell needs both indices: a point beside the last column at row 3 returns false with column
    // -1 and row 3 written.
    return *column >= 0 && *row >= 0;
}

void CPelmoTableRef_frameOfCell(CPelmoTableRef table, int column, int row, RECT* frame)
{
    *frame = NSRectToRECT(table->frameOfCellAtColumnRow(column, row));
}

// Row count, drop receiver and drag source are read from the table on each call and never cached
// here.
int CPelmoTableRef_numberOfRows(CPelmoTableRef table) { return table->numberOfRows(); }

DD_DropReceiver* CPelmoTableRef_dropReceiver(CPelmoTableRef table) { return table->dropReceiver(); }

DD_ZarvonixDDSource* CPelmoTableRef_dragSource(CPelmoTableRef table) { return table->dragSource(); }

void DopeSheetViewControllerRef_setNumberOfRows(DopeSheetViewControllerRef ctrl, int rows)
{
    ctrl->setNumberOfRows(rows);
}

int DopeSheetViewControllerRef_numberOfRows(DopeSheetViewControllerRef ctrl) { return ctrl->numberOfRows(); }

void DopeSheetViewControllerRef_setNumberOfColumns(DopeSheetViewControllerRef ctrl, int columns)
{
    ctrl->setNumberOfColumns(columns);
}

void DopeSheetViewControllerRef_removeColumnAtIndex(DopeSheetViewControllerRef ctrl, int column)
{
    ctrl->removeColumnAtIndex(column);
}

int DopeSheetViewControllerRef_numberOfColumns(DopeSheetViewControllerRef ctrl) { return ctrl->numberOfColumns(); }

void DopeSheetViewControllerRef_addColumn(DopeSheetViewControllerRef ctrl, const char* identifier)
{
    // A named column goes straight to the window as a C string, not wrapped in a UT_String like
    // titles and level names.
    if (identifier) {
        ctrl->addColumnWithIdentifier(identifier);
        return;
    }
    // Growing the count lets the window name the new column itself.
    ctrl->setNumberOfColumns(ctrl->numberOfColumns() + 1);
}

void DopeSheetViewControllerRef_setColumnTitle(DopeSheetViewControllerRef ctrl, const char* title, int column)
{
    ctrl->setTitleForColumnAtIndex(UT_String(title), column);
}

void DopeSheetViewControllerRef_setColumnType(DopeSheetViewControllerRef ctrl, int column, int type)
{
    ctrl->setColumnType(column, type);
}

void DopeSheetViewControllerRef_setLabel(DopeSheetViewControllerRef ctrl, const UT_String& label, int column)
{
    ctrl->setLabelForColumn(label, column);
}

void DopeSheetViewControllerRef_setColumnColor(DopeSheetViewControllerRef ctrl, int column, unsigned red,
                                               unsigned green, unsigned blue)
{
    // Each channel is scaled into the window's 0-1 range, so (255, 51, 0) becomes (1.0, 0.2, 0.0)
    // with alpha 1.0.
    ctrl->changeColumnColor(column, DS_WindowColor{red / 255.0, green / 255.0, blue / 255.0, 1.0});
}

void DopeSheetViewControllerRef_resetContentForColumn(DopeSheetViewControllerRef ctrl, int column)
{
    ctrl->resetContentForColumn(column);
}

void DopeSheetViewControllerRef_setColumnAnnotStatus(DopeSheetViewControllerRef ctrl, int column, bool status)
{
    ctrl->setAnnotStatusForColumn(status, column);
}

void DopeSheetViewControllerRef_setTextAndImage(DopeSheetViewControllerRef ctrl, const char* text, NSImageRef image,
                                                int column, int row)
{
    // The converted text lives only until the return, so the pointer the window gets is valid just
    // for this call.
    if (text) {
        const UT_String converted(text);
        ctrl->setTextImageForCell(&converted, image, POINT{column, row});
        return;
    }
    // Without a text, null is passed while the image still goes through.
    ctrl->setTextImageForCell(nullptr, image, POINT{column, row});
}

void DopeSheetViewControllerRef_setSoundData(DopeSheetViewControllerRef ctrl, const _SoundCellData* data, int column,
                                             int row)
{
    // A null data pointer sends nothing to the window.
    if (data)
        ctrl->setSoundDataForColumnRow(*data, column, row);
}

void DopeSheetViewControllerRef_setCellAnnotStatus(DopeSheetViewControllerRef ctrl, int column, int row, bool status)
{
    ctrl->setAnnotStatusForColumnRow(status, column, row);
}

void DopeSheetViewControllerRef_setLock(DopeSheetViewControllerRef ctrl, int column, int row, bool lock)
{
    ctrl->setLockForColumnRow(lock, column, row);
}

void DopeSheetViewControllerRef_redrawCell(DopeSheetViewControllerRef ctrl, int column, int row)
{
    ctrl->redrawCellAtColumnRow(column, row);
}

void DopeSheetViewControllerRef_setSelection(DopeSheetViewControllerRef ctrl, int left, int top, int right,
                                             int bottom)
{
    // The rectangle is passed on as given, so a single cell at column 3, row 7 is set with 3, 7,
    // 4, 8.
    ctrl->setSelection(RECT{left, top, right, bottom});
}

void DopeSheetViewControllerRef_getSelection(DopeSheetViewControllerRef ctrl, int* firstColumn, int* firstRow,
                                             int* lastColumn, int* lastRow)
{
    // A window selection {2, 5, 4, 9} gives first column 2, first row 5, last column 3, last row
    // 8; an empty one with right equal to left gives a last column one below the first.
    const RECT selection = ctrl->selection();
    *firstColumn = selection.left;
    *firstRow = selection.top;
    *lastColumn = selection.right - 1;
    *lastRow = selection.bottom - 1;
}

// The window's POINT is returned as it stands, with no conversion.
POINT DopeSheetViewControllerRef_currentCell(DopeSheetViewControllerRef ctrl) { return ctrl->currentCell(); }

void DopeSheetViewControllerRef_setCellToolTip(DopeSheetViewControllerRef ctrl, const UT_String& text)
{
    ctrl->setCellToolTip(text);
}

void DopeSheetViewControllerRef_setShowToolTips(DopeSheetViewControllerRef ctrl, bool show)
{
    ctrl->setShowToolTips(show);
}

void DopeSheetViewControllerRef_changeTimingAsBar(DopeSheetViewControllerRef ctrl) { ctrl->changeTimingAsBar(); }

void DopeSheetViewControllerRef_changeDisplayLevelName(DopeSheetViewControllerRef ctrl)
{
    ctrl->changeDisplayLevelName();
}

void DopeSheetViewControllerRef_listAddLevel(DopeSheetViewControllerRef ctrl, const char* name, bool visible)
{
    ctrl->listAddLevelVisible(UT_String(name), visible);
}

void DopeSheetViewControllerRef_listResetLevel(DopeSheetViewControllerRef ctrl, int index, bool visible)
{
    ctrl->listResetLevelVisible(index, visible);
}

void DopeSheetViewControllerRef_listResetContent(DopeSheetViewControllerRef ctrl) { ctrl->listResetContent(); }

void DopeSheetViewControllerRef_updateWindowTitle(DopeSheetViewControllerRef ctrl, int value)
{
    ctrl->updateWindowTitle(value);
}

bool DopeSheetViewControllerRef_askForNewLevelName(DopeSheetViewControllerRef ctrl, UT_String& answer,
                                                   const UT_String& title, const UT_String& oldName)
{
    return ctrl->askForNewLevelName(answer, title, oldName);
}

bool DopeSheetViewControllerRef_askForNewCellName(DopeSheetViewControllerRef ctrl, UT_String& answer,
                                                  const UT_String& oldName)
{
    return ctrl->askForNewCellName(answer, oldName);
}

bool DopeSheetViewControllerRef_askForExposure(DopeSheetViewControllerRef ctrl, int* exposure, int oldExposure)
{
    // The pointer is dereferenced so the window writes straight into the caller's int, so it must
    // not be null.
    return ctrl->askForExposure(*exposure, oldExposure);
}
