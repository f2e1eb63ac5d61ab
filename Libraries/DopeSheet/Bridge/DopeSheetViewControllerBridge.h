#pragma once

#include "Bridge/CPelmoTableInterface.h"
#include "Bridge/DopeSheetViewControllerInterface.h"

// The exposure sheet's requests to its window, one message each, with the
// conversions between the engine's integers, UTF-8 texts and 0-255 channels
// and the window's types. The handles are neither owned nor checked: the
// window lives as long as the sheet that holds it.

// Both answers are kept, so a miss leaves -1 in the output that missed;
// true when both are found.
bool CPelmoTableRef_getCellAtPoint(CPelmoTableRef table, int x, int y, int* column, int* row);
// The cell's frame grown to whole units: left and top truncated, right and
// bottom rounded up.
void CPelmoTableRef_frameOfCell(CPelmoTableRef table, int column, int row, RECT* frame);
int CPelmoTableRef_numberOfRows(CPelmoTableRef table);
DD_DropReceiver* CPelmoTableRef_dropReceiver(CPelmoTableRef table);
DD_ZarvonixDDSource* CPelmoTableRef_dragSource(CPelmoTableRef table);

void DopeSheetViewControllerRef_setNumberOfRows(DopeSheetViewControllerRef ctrl, int rows);
int DopeSheetViewControllerRef_numberOfRows(DopeSheetViewControllerRef ctrl);
void DopeSheetViewControllerRef_setNumberOfColumns(DopeSheetViewControllerRef ctrl, int columns);
void DopeSheetViewControllerRef_removeColumnAtIndex(DopeSheetViewControllerRef ctrl, int column);
int DopeSheetViewControllerRef_numberOfColumns(DopeSheetViewControllerRef ctrl);
// A null identifier appends one column that the window names itself.
void DopeSheetViewControllerRef_addColumn(DopeSheetViewControllerRef ctrl, const char* identifier);
void DopeSheetViewControllerRef_setColumnTitle(DopeSheetViewControllerRef ctrl, const char* title, int column);
void DopeSheetViewControllerRef_setColumnType(DopeSheetViewControllerRef ctrl, int column, int type);
void DopeSheetViewControllerRef_setLabel(DopeSheetViewControllerRef ctrl, const UT_String& label, int column);
// Channels 0-255, passed on unclamped as channel / 255, opaque.
void DopeSheetViewControllerRef_setColumnColor(DopeSheetViewControllerRef ctrl, int column, unsigned red,
                                               unsigned green, unsigned blue);
void DopeSheetViewControllerRef_resetContentForColumn(DopeSheetViewControllerRef ctrl, int column);
void DopeSheetViewControllerRef_setColumnAnnotStatus(DopeSheetViewControllerRef ctrl, int column, bool status);
// A null text keeps the cell's text; a null image removes the cell's image.
void DopeSheetViewControllerRef_setTextAndImage(DopeSheetViewControllerRef ctrl, const char* text, NSImageRef image,
                                                int column, int row);
void DopeSheetViewControllerRef_setSoundData(DopeSheetViewControllerRef ctrl, const _SoundCellData* data, int column,
                                             int row);
void DopeSheetViewControllerRef_setCellAnnotStatus(DopeSheetViewControllerRef ctrl, int column, int row, bool status);
void DopeSheetViewControllerRef_setLock(DopeSheetViewControllerRef ctrl, int column, int row, bool lock);
void DopeSheetViewControllerRef_redrawCell(DopeSheetViewControllerRef ctrl, int column, int row);
// The window's form: right and bottom one past the last column and row.
void DopeSheetViewControllerRef_setSelection(DopeSheetViewControllerRef ctrl, int left, int top, int right,
                                             int bottom);
// The engine's form: last column and row inclusive.
void DopeSheetViewControllerRef_getSelection(DopeSheetViewControllerRef ctrl, int* firstColumn, int* firstRow,
                                             int* lastColumn, int* lastRow);
POINT DopeSheetViewControllerRef_currentCell(DopeSheetViewControllerRef ctrl);
void DopeSheetViewControllerRef_setCellToolTip(DopeSheetViewControllerRef ctrl, const UT_String& text);
void DopeSheetViewControllerRef_setShowToolTips(DopeSheetViewControllerRef ctrl, bool show);
void DopeSheetViewControllerRef_changeTimingAsBar(DopeSheetViewControllerRef ctrl);
void DopeSheetViewControllerRef_changeDisplayLevelName(DopeSheetViewControllerRef ctrl);
void DopeSheetViewControllerRef_listAddLevel(DopeSheetViewControllerRef ctrl, const char* name, bool visible);
void DopeSheetViewControllerRef_listResetLevel(DopeSheetViewControllerRef ctrl, int index, bool visible);
void DopeSheetViewControllerRef_listResetContent(DopeSheetViewControllerRef ctrl);
void DopeSheetViewControllerRef_updateWindowTitle(DopeSheetViewControllerRef ctrl, int value);
// True on OK; the answer holds the dialog's name either way, so callers act
// only on true.
bool DopeSheetViewControllerRef_askForNewLevelName(DopeSheetViewControllerRef ctrl, UT_String& answer,
                                                   const UT_String& title, const UT_String& oldName);
bool DopeSheetViewControllerRef_askForNewCellName(DopeSheetViewControllerRef ctrl, UT_String& answer,
                                                  const UT_String& oldName);
bool DopeSheetViewControllerRef_askForExposure(DopeSheetViewControllerRef ctrl, int* exposure, int oldExposure);
