/*
 * Test doubles for the exposure sheet's window and table. RecordingDopeSheetWindow turns each call
 * on its view-controller interface into one text line appended to journal. It answers queries and
 * dialog questions from public fields that the test fills in beforehand. Column identifiers are
 * kept, so the column count follows adds, removes and resizes. RecordingPelmoTable answers hit
 * tests and cell frames from a uniform grid set by its public fields, or from one fixed frame, and
 * hands back whatever receiver and source pointers the test stores.
 */
#pragma once

// A window and a table that record every request the exposure sheet sends
// them, as one line of text each, and answer from state the test sets.

#include "Bridge/CPelmoTableInterface.h"
#include "Bridge/DS_SoundCellData.h"
#include "Bridge/DopeSheetViewControllerInterface.h"
#include "String/UT_String.h"

#include <cmath>
#include <string>
#include <vector>

class RecordingDopeSheetWindow : public DopeSheetViewControllerInterface {
public:
    // Stores n as the row count inside the log call, so numberOfRows reports the last value set.
    void setNumberOfRows(int n) override { Log("setNumberOfRows " + std::to_string(rows = n)); }
    int numberOfRows() override { return rows; }
    void setNumberOfColumns(int n) override
    {
        Log("setNumberOfColumns " + std::to_string(n));
        // New columns are named from a counter that is never reset, so a column dropped and
        // regrown gets a fresh name: setting 2, then 1, then 2 columns leaves
        // TableScrollViewColumn1 and TableScrollViewColumn3.
        while (int(identifiers.size()) < n)
            identifiers.push_back("TableScrollViewColumn" + std::to_string(++namedColumns));
        // Shrinking drops identifiers from the end; after growth this changes nothing.
        identifiers.resize(size_t(n));
    }
    int numberOfColumns() override { return int(identifiers.size()); }
    void addColumnWithIdentifier(const char* identifier) override
    {
        Log(std::string("addColumnWithIdentifier ") + identifier);
        // Appended columns keep the caller's identifier and do not advance namedColumns.
        identifiers.push_back(identifier);
    }
    void removeColumnAtIndex(int column) override
    {
        Log("removeColumnAtIndex " + std::to_string(column));
        // An out-of-range index is logged but leaves identifiers unchanged.
        if (column >= 0 && column < int(identifiers.size()))
            identifiers.erase(identifiers.begin() + column);
    }
    void resetContentForColumn(int column) override { Log("resetContentForColumn " + std::to_string(column)); }
    void setColumnType(int column, int type) override
    {
        Log("setColumnType " + std::to_string(column) + " " + std::to_string(type));
    }
    void setTitleForColumnAtIndex(const UT_String& title, int column) override
    {
        Log("setTitle " + title.str() + " " + std::to_string(column));
    }
    void setLabelForColumn(const UT_String& label, int column) override
    {
        Log("setLabel " + label.str() + " " + std::to_string(column));
    }
    void changeColumnColor(int column, const DS_WindowColor& c) override
    {
        // Only the latest colour is kept for the test to inspect; the journal records just the
        // column.
        lastColor = c;
        Log("changeColumnColor " + std::to_string(column));
    }
    void setAnnotStatusForColumn(bool status, int column) override
    {
        Log("setAnnotStatus " + std::to_string(status) + " " + std::to_string(column));
    }
    void setTextImageForCell(const UT_String* text, NSImageRef image, POINT cell) override
    {
        // A null text logs as null rather than as a quoted string, and the image only as present
        // or absent; the cell is written x first, then y.
        Log("setText " + (text ? "\"" + text->str() + "\"" : std::string("null")) + (image ? " image" : " noimage") +
            " " + std::to_string(cell.x) + " " + std::to_string(cell.y));
    }
    void setSoundDataForColumnRow(const _SoundCellData& data, int column, int row) override
    {
        // Only the latest sound data is kept; the journal gets the column and row.
        lastSound = data;
        Log("setSoundData " + std::to_string(column) + " " + std::to_string(row));
    }
    void setAnnotStatusForColumnRow(bool status, int column, int row) override
    {
        Log("setAnnotStatus " + std::to_string(status) + " " + std::to_string(column) + " " + std::to_string(row));
    }
    void setLockForColumnRow(bool lock, int column, int row) override
    {
        Log("setLock " + std::to_string(lock) + " " + std::to_string(column) + " " + std::to_string(row));
    }
    void redrawCellAtColumnRow(int column, int row) override
    {
        Log("redrawCell " + std::to_string(column) + " " + std::to_string(row));
    }
    // Current cell and selection come from fields the test sets; setSelection writes
    // shownSelection, so a later selection() returns what was set.
    POINT currentCell() override { return current; }
    RECT selection() override { return shownSelection; }
    void setSelection(RECT r) override
    {
        shownSelection = r;
        Log("setSelection " + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
            " " + std::to_string(r.bottom));
    }
    void setCellToolTip(const UT_String& text) override { Log("setCellToolTip " + text.str()); }
    void setShowToolTips(bool show) override { Log("setShowToolTips " + std::to_string(show)); }
    void changeTimingAsBar() override { Log("changeTimingAsBar"); }
    void changeDisplayLevelName() override { Log("changeDisplayLevelName"); }
    void listResetContent() override { Log("listResetContent"); }
    void listAddLevelVisible(const UT_String& name, bool visible) override
    {
        Log("listAddLevel " + name.str() + " " + std::to_string(visible));
    }
    void listResetLevelVisible(int index, bool visible) override
    {
        Log("listResetLevel " + std::to_string(index) + " " + std::to_string(visible));
    }
    void updateWindowTitle(int value) override { Log("updateWindowTitle " + std::to_string(value)); }
    bool askForNewLevelName(UT_String& answer, const UT_String& title, const UT_String& oldName) override
    {
        Log("askForNewLevelName " + title.str() + " " + oldName.str());
        return Answer(answer);
    }
    bool askForNewCellName(UT_String& answer, const UT_String& oldName) override
    {
        Log("askForNewCellName " + oldName.str());
        return Answer(answer);
    }
    bool askForExposure(int& exposure, int oldExposure) override
    {
        Log("askForExposure " + std::to_string(oldExposure));
        // A cancelled dialog reports 0 as the exposure along with false.
        exposure = dialogOk ? dialogExposure : 0;
        return dialogOk;
    }

    // Lines are appended in call order, so the journal is the exact sequence of requests.
    void Log(std::string line) { journal.push_back(std::move(line)); }

    // The queued names first, one per question (each accepted), then
    // dialogName with dialogOk.
    bool Answer(UT_String& answer)
    {
        // Queued names are consumed front first: with {"A","B"} queued and dialogOk false, three
        // questions get A (true), B (true), then dialogName (false).
        if (!dialogNames.empty()) {
            answer = UT_String(dialogNames.front().c_str());
            dialogNames.erase(dialogNames.begin());
            return true;
        }
        answer = UT_String(dialogName.c_str());
        return dialogOk;
    }

    std::vector<std::string> journal;
    std::vector<std::string> identifiers;
    // Counter behind generated column names; starting at 0 makes the first one
    // TableScrollViewColumn1.
    int namedColumns = 0;
    int rows = 0;
    POINT current{0, 0};
    // The initial selection is a one-cell rectangle at the origin.
    RECT shownSelection{0, 0, 1, 1};
    DS_WindowColor lastColor;
    _SoundCellData lastSound;
    std::string dialogName;
    std::vector<std::string> dialogNames;
    // dialogOk decides the fallback name answer and askForExposure; dialogExposure is returned
    // only when it is true.
    bool dialogOk = true;
    int dialogExposure = 0;
};

// A table of equal cells from the origin: `columns` wide and `rows` high,
// each `width` by `height`.
class RecordingPelmoTable : public CPelmoTableInterface {
public:
    int columnAtPoint(NSPoint p) override
    {
        // With width 60, x 59.9 gives column 0, x 60 gives 1, and x 180 gives 3, which equals
        // columns and so yields -1.
        const int column = int(std::floor(p.x / width));
        return p.x < 0 || column >= columns ? -1 : column;
    }
    int rowAtPoint(NSPoint p) override
    {
        // With height 18 and 20 rows, y 359 gives row 19, and y 360 gives 20, which is outside and
        // yields -1.
        const int row = int(std::floor(p.y / height));
        return p.y < 0 || row >= rows ? -1 : row;
    }
    NSRect frameOfCellAtColumnRow(int column, int row) override
    {
        // When the test sets frameOverride, every cell reports that one frame; the table does not
        // own the pointed-to rect.
        if (frameOverride)
            return *frameOverride;
        // Otherwise frames tile from the origin: column 2, row 3 is at (120, 54), 60 by 18.
        return NSRect{column * width, row * height, width, height};
    }
    int numberOfRows() override { return rows; }
    // Both pointers are returned exactly as the test set them and are never deleted here.
    DD_DropReceiver* dropReceiver() override { return receiver; }
    DD_ZarvonixDDSource* dragSource() override { return source; }

    int columns = 3;
    int rows = 20;
    float width = 60.0f;
    float height = 18.0f;
    const NSRect* frameOverride = nullptr;
    DD_DropReceiver* receiver = nullptr;
    DD_ZarvonixDDSource* source = nullptr;
};
