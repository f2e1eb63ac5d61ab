#pragma once

#include "Images/NSImageRef.h"
#include "Types/NSGeometry.h"
#include "Types/WinRect.h"

struct _SoundCellData;
class UT_String;

// A colour as the window takes it: channels from 0 to 1.
struct DS_WindowColor {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;
};

// The exposure-sheet window as the engine reaches it. The window speaks its
// own types (platform strings, float channels, selections with exclusive
// right and bottom); the engine never calls these directly but goes through
// the DopeSheetViewControllerRef_ functions, which do the converting. The
// Qt window implements it; tests use a recording window.
class DopeSheetViewControllerInterface {
public:
    virtual void setNumberOfRows(int rows) = 0;
    virtual int numberOfRows() = 0;
    virtual void setNumberOfColumns(int columns) = 0;
    virtual int numberOfColumns() = 0;
    virtual void addColumnWithIdentifier(const char* identifier) = 0;
    virtual void removeColumnAtIndex(int column) = 0;
    virtual void resetContentForColumn(int column) = 0;
    virtual void setColumnType(int column, int type) = 0;
    virtual void setTitleForColumnAtIndex(const UT_String& title, int column) = 0;
    virtual void setLabelForColumn(const UT_String& label, int column) = 0;
    virtual void changeColumnColor(int column, const DS_WindowColor& color) = 0;
    virtual void setAnnotStatusForColumn(bool status, int column) = 0;

    // A null text leaves the cell's text; the image always replaces the
    // cell's, so a null one removes it.
    virtual void setTextImageForCell(const UT_String* text, NSImageRef image, POINT cell) = 0;
    virtual void setSoundDataForColumnRow(const _SoundCellData& data, int column, int row) = 0;
    virtual void setAnnotStatusForColumnRow(bool status, int column, int row) = 0;
    virtual void setLockForColumnRow(bool lock, int column, int row) = 0;
    virtual void redrawCellAtColumnRow(int column, int row) = 0;

    virtual POINT currentCell() = 0;
    // Right and bottom lie one past the last column and row.
    virtual RECT selection() = 0;
    virtual void setSelection(RECT selection) = 0;

    virtual void setCellToolTip(const UT_String& text) = 0;
    virtual void setShowToolTips(bool show) = 0;
    virtual void changeTimingAsBar() = 0;
    virtual void changeDisplayLevelName() = 0;

    virtual void listResetContent() = 0;
    virtual void listAddLevelVisible(const UT_String& name, bool visible) = 0;
    virtual void listResetLevelVisible(int index, bool visible) = 0;
    virtual void updateWindowTitle(int value) = 0;

    // Modal prompts: true on OK; the answer is written whatever the outcome.
    virtual bool askForNewLevelName(UT_String& answer, const UT_String& title, const UT_String& oldName) = 0;
    virtual bool askForNewCellName(UT_String& answer, const UT_String& oldName) = 0;
    // True on OK with the new exposure stored, false with 0 stored.
    virtual bool askForExposure(int& exposure, int oldExposure) = 0;

protected:
    ~DopeSheetViewControllerInterface() = default;
};

using DopeSheetViewControllerRef = DopeSheetViewControllerInterface*;
