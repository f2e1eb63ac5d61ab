/*
 * Forwards each grid request from the exposure sheet to a CPelmoGrid. Text is converted to a
 * QString as UTF-8, colour components to a QColor, and cell points from (x column, y row) to the
 * grid's row-then-column argument order. The element-list, title and prompt requests do nothing.
 * The prompts all answer false, and askForExposure also sets the exposure to 0.
 */
#pragma once

// The exposure-sheet window's requests as far as its grid takes them: each
// goes to the real CPelmoGrid; the element list, the title and the prompts
// are left out.

#include "CPelmoGrid.h"
#include "PelmoCellData.h"

#include "Bridge/DS_SoundCellData.h"
#include "Bridge/DopeSheetViewControllerInterface.h"
#include "QtImage.h"
#include "TestThumbnailImages.h"
#include "String/UT_String.h"

#include <memory>

class GridWindow : public DopeSheetViewControllerInterface {
public:
    // Holds the grid by reference, so the grid must outlive this window.
    explicit GridWindow(CPelmoGrid& grid) : m_grid(grid) {}

    void setNumberOfRows(int rows) override { m_grid.setNumberOfRows(rows); }
    int numberOfRows() override { return m_grid.numberOfRows(); }
    void setNumberOfColumns(int columns) override { m_grid.setNumberOfColumns(columns); }
    int numberOfColumns() override { return m_grid.numberOfColumns(); }
    void addColumnWithIdentifier(const char* identifier) override
    {
        m_grid.addColumnWithIdentifier(QString::fromUtf8(identifier));
    }
    void removeColumnAtIndex(int column) override { m_grid.removeColumnAtIndex(column); }
    void resetContentForColumn(int column) override { m_grid.resetContentForColumn(column); }
    void setColumnType(int column, int type) override { m_grid.setColumnType(column, type); }
    void setTitleForColumnAtIndex(const UT_String& title, int column) override
    {
        m_grid.setTitleForColumnAtIndex(Q(title), column);
    }
    void setLabelForColumn(const UT_String& label, int column) override { m_grid.setLabelForColumn(Q(label), column); }
    void changeColumnColor(int column, const DS_WindowColor& c) override
    {
        m_grid.changeColumnColor(column, QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha)));
    }
    void setAnnotStatusForColumn(bool status, int column) override { m_grid.setAnnotStatusForColumn(status, column); }
    void setTextImageForCell(const UT_String* text, NSImageRef image, POINT cell) override
    {
        // The text may be null; then only the image is set and the cell's text is left as it was.
        if (text)
            m_grid.setTextForRowColumn(Q(*text), cell.y, cell.x);
        m_grid.setImageForRowColumn(Picture(image), cell.y, cell.x);
    }
    void setSoundDataForColumnRow(const _SoundCellData& data, int column, int row) override
    {
        // Each sound cell gets its own new cell-data object, stored in the grid by shared pointer.
        auto cellData = std::make_shared<PelmoCellData>();
        cellData->setSoundData(&data);
        m_grid.setUserDataForRowColumn(cellData, row, column);
    }
    void setAnnotStatusForColumnRow(bool status, int column, int row) override
    {
        m_grid.setAnnotStatus(status, column, row);
    }
    void setLockForColumnRow(bool lock, int column, int row) override { m_grid.setLock(lock, column, row); }
    // The request names the column first, but the grid takes the row first.
    void redrawCellAtColumnRow(int column, int row) override { m_grid.setNeedsDisplayCellAtRowColumn(row, column); }
    POINT currentCell() override { return m_grid.currentCell(); }
    RECT selection() override { return m_grid.selection(); }
    void setSelection(RECT selection) override { m_grid.setSelection(selection); }
    void setCellToolTip(const UT_String& text) override { m_grid.setCellToolTip(Q(text)); }
    void setShowToolTips(bool show) override { m_grid.setShowToolTips(show); }
    void changeTimingAsBar() override { m_grid.changeTimingAsBar(); }
    void changeDisplayLevelName() override { m_grid.changeDisplayLevelName(); }
    void listResetContent() override {}
    void listAddLevelVisible(const UT_String&, bool) override {}
    void listResetLevelVisible(int, bool) override {}
    void updateWindowTitle(int) override {}
    bool askForNewLevelName(UT_String&, const UT_String&, const UT_String&) override { return false; }
    bool askForNewCellName(UT_String&, const UT_String&) override { return false; }
    bool askForExposure(int& exposure, int) override
    {
        // The exposure is written even when the prompt is refused, so the caller never reads an
        // unset value.
        exposure = 0;
        return false;
    }

private:
    static QString Q(const UT_String& text) { return QString::fromUtf8(text.c_str()); }
    // The test program's thumbnails are the stand-ins' images (their RGBA
    // bytes), not the toolkit's: the picture is taken from whichever it is.
    static QImage Picture(NSImageRef image)
    {
        if (const auto* qt = dynamic_cast<const QtImage*>(image))
            return qt->PreferredBitmap();
        // For a test thumbnail, the byte count must be exactly width × height × 4. For example, 2
        // × 3 pixels needs 24 bytes; any other size, or an image of neither kind, gives a null
        // QImage.
        const auto* bytes = dynamic_cast<const TestThumbnailImage*>(image);
        if (!bytes || bytes->rgba.size() != size_t(bytes->width) * bytes->height * 4)
            return QImage();
        return QImage(bytes->rgba.data(), int(bytes->width), int(bytes->height), int(bytes->width) * 4,
                      QImage::Format_RGBA8888)
            .copy();
    }

    CPelmoGrid& m_grid;
};
