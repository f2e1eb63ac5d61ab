// The exposure sheet's requests to its window and table: what each one asks
// of the window and how it converts on the way.

#include "support/RecordingDopeSheetWindow.h"

#include "Bridge/DopeSheetViewControllerBridge.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One request made through the bridge, with the window journal entries it must produce, in order.
struct RequestCase {
    const char* what;
    // Called with a RecordingDopeSheetWindow pointer passed as the view controller reference.
    std::function<void(DopeSheetViewControllerRef)> request;
    std::vector<std::string> journal;
};

TEST(WindowRequestTests, EachRequestIsOneMessageWithItsArguments)
{
    // Some conversions to note: the column note's arguments come out status first, setTextAndImage
    // with null text records "null" and no image as "noimage", quoted text keeps its quotes, and
    // null sound data sends nothing at all.
    const RequestCase cases[] = {
        {"rows", [](auto w) { DopeSheetViewControllerRef_setNumberOfRows(w, 2100); }, {"setNumberOfRows 2100"}},
        {"title", [](auto w) { DopeSheetViewControllerRef_setColumnTitle(w, "Walk é", 2); }, {"setTitle Walk é 2"}},
        {"type", [](auto w) { DopeSheetViewControllerRef_setColumnType(w, 3, 6); }, {"setColumnType 3 6"}},
        {"label", [](auto w) { DopeSheetViewControllerRef_setLabel(w, UT_String("L"), 1); }, {"setLabel L 1"}},
        {"column note, status first",
         [](auto w) { DopeSheetViewControllerRef_setColumnAnnotStatus(w, 5, true); },
         {"setAnnotStatus 1 5"}},
        {"cell note", [](auto w) { DopeSheetViewControllerRef_setCellAnnotStatus(w, 1, 9, true); },
         {"setAnnotStatus 1 1 9"}},
        {"lock", [](auto w) { DopeSheetViewControllerRef_setLock(w, 2, 7, false); }, {"setLock 0 2 7"}},
        {"null text keeps, null image clears",
         [](auto w) { DopeSheetViewControllerRef_setTextAndImage(w, nullptr, nullptr, 0, 3); },
         {"setText null noimage 0 3"}},
        {"text", [](auto w) { DopeSheetViewControllerRef_setTextAndImage(w, "12", nullptr, 1, 0); },
         {"setText \"12\" noimage 1 0"}},
        {"sound data",
         [](auto w) {
             _SoundCellData data;
             data.type = 1;
             data.lipSync.mouth = 'E';
             DopeSheetViewControllerRef_setSoundData(w, &data, 2, 4);
         },
         {"setSoundData 2 4"}},
        {"no sound data asks nothing", [](auto w) { DopeSheetViewControllerRef_setSoundData(w, nullptr, 2, 4); }, {}},
        {"redraw", [](auto w) { DopeSheetViewControllerRef_redrawCell(w, 4, 8); }, {"redrawCell 4 8"}},
        {"selection passes unchanged", [](auto w) { DopeSheetViewControllerRef_setSelection(w, 3, 10, 4, 11); },
         {"setSelection 3 10 4 11"}},
        {"list", [](auto w) {
             DopeSheetViewControllerRef_listResetContent(w);
             DopeSheetViewControllerRef_listAddLevel(w, "A", false);
             DopeSheetViewControllerRef_listResetLevel(w, 0, true);
         },
         {"listResetContent", "listAddLevel A 0", "listResetLevel 0 1"}},
        {"window title", [](auto w) { DopeSheetViewControllerRef_updateWindowTitle(w, 7); }, {"updateWindowTitle 7"}},
        {"toggles", [](auto w) {
             DopeSheetViewControllerRef_changeTimingAsBar(w);
             DopeSheetViewControllerRef_changeDisplayLevelName(w);
             DopeSheetViewControllerRef_setShowToolTips(w, true);
             DopeSheetViewControllerRef_setCellToolTip(w, UT_String("tip"));
         },
         {"changeTimingAsBar", "changeDisplayLevelName", "setShowToolTips 1", "setCellToolTip tip"}},
        {"columns", [](auto w) {
             DopeSheetViewControllerRef_removeColumnAtIndex(w, 1);
             DopeSheetViewControllerRef_resetContentForColumn(w, 0);
             DopeSheetViewControllerRef_addColumn(w, "Sound");
         },
         {"removeColumnAtIndex 1", "resetContentForColumn 0", "addColumnWithIdentifier Sound"}},
    };
    // A fresh window for each case keeps the journals from mixing.
    for (const RequestCase& c : cases) {
        RecordingDopeSheetWindow window;
        c.request(&window);
        EXPECT_EQ(window.journal, c.journal) << c.what;
    }
    // The sound data must reach the window with its values, not just the call.
    RecordingDopeSheetWindow window;
    _SoundCellData data;
    data.wave.endTime = 0.5;
    DopeSheetViewControllerRef_setSoundData(&window, &data, 0, 0);
    EXPECT_DOUBLE_EQ(window.lastSound.wave.endTime, 0.5);
}

TEST(WindowRequestTests, SelectionReadsBackInclusiveAndSetsExclusive)
{
    RecordingDopeSheetWindow window;
    // Right and bottom are set exclusive and read back inclusive: 4 - 1 = 3 and 11 - 1 = 10.
    DopeSheetViewControllerRef_setSelection(&window, 3, 10, 4, 11);
    int values[4] = {-9, -9, -9, -9};
    DopeSheetViewControllerRef_getSelection(&window, &values[0], &values[1], &values[2], &values[3]);
    EXPECT_EQ(std::vector<int>(values, values + 4), (std::vector<int>{3, 10, 3, 10}));

    // The current cell comes through as a point, with the column in x and the row in y.
    window.current = POINT{2, 40};
    const POINT cell = DopeSheetViewControllerRef_currentCell(&window);
    EXPECT_EQ(cell.x, 2);
    EXPECT_EQ(cell.y, 40);
}

TEST(WindowRequestTests, ColoursAreChannelsOver255AndOpaque)
{
    struct ColourCase {
        unsigned r, g, b;
        double red, green, blue;
    };
    // Each channel is divided by 255 and alpha is 1; 51 / 255 = 0.2 and 510 / 255 = 2.0.
    const ColourCase cases[] = {
        {255, 128, 0, 1.0, 128 / 255.0, 0.0},
        {0, 0, 0, 0.0, 0.0, 0.0},
        {1, 254, 51, 1 / 255.0, 254 / 255.0, 0.2},
        // Not clamped: a caller's value beyond a byte goes through as it is.
        {510, 0, 0, 2.0, 0.0, 0.0},
    };
    for (const ColourCase& c : cases) {
        RecordingDopeSheetWindow window;
        DopeSheetViewControllerRef_setColumnColor(&window, 4, c.r, c.g, c.b);
        ASSERT_EQ(window.journal, std::vector<std::string>{"changeColumnColor 4"});
        EXPECT_DOUBLE_EQ(window.lastColor.red, c.red);
        EXPECT_DOUBLE_EQ(window.lastColor.green, c.green);
        EXPECT_DOUBLE_EQ(window.lastColor.blue, c.blue);
        EXPECT_DOUBLE_EQ(window.lastColor.alpha, 1.0);
    }
    // Pins 128 / 255 to five places as 0.50196.
    EXPECT_NEAR(128 / 255.0, 0.50196, 1e-5);
}

TEST(WindowRequestTests, AColumnWithoutIdentifierIsOneMoreOfTheWindowsNaming)
{
    RecordingDopeSheetWindow window;
    // The window starts with four columns, and the journal is cleared so only the add's own
    // requests remain.
    window.setNumberOfColumns(4);
    window.journal.clear();
    // With no identifier the add raises the column count to five, and the new column's identifier
    // ends in that count.
    DopeSheetViewControllerRef_addColumn(&window, nullptr);
    EXPECT_EQ(DopeSheetViewControllerRef_numberOfColumns(&window), 5);
    EXPECT_EQ(window.journal, std::vector<std::string>{"setNumberOfColumns 5"});
    EXPECT_EQ(window.identifiers.back(), "TableScrollViewColumn5");
}

TEST(WindowRequestTests, PromptsAnswerOkAndAlwaysWriteTheName)
{
    RecordingDopeSheetWindow window;
    UT_String answer("before");
    window.dialogName = "typed";
    window.dialogOk = false;
    // The name is written even when the dialog is cancelled, and the return value tells whether it
    // was accepted.
    EXPECT_FALSE(DopeSheetViewControllerRef_askForNewLevelName(&window, answer, UT_String("T"), UT_String("old")));
    EXPECT_EQ(answer.str(), "typed");
    window.dialogOk = true;
    window.dialogName = "cell";
    EXPECT_TRUE(DopeSheetViewControllerRef_askForNewCellName(&window, answer, UT_String("1")));
    EXPECT_EQ(answer.str(), "cell");

    int exposure = -1;
    window.dialogExposure = 6;
    EXPECT_TRUE(DopeSheetViewControllerRef_askForExposure(&window, &exposure, 2));
    EXPECT_EQ(exposure, 6);
    window.dialogOk = false;
    // A cancelled exposure prompt returns false and writes 0.
    EXPECT_FALSE(DopeSheetViewControllerRef_askForExposure(&window, &exposure, 2));
    EXPECT_EQ(exposure, 0);
    EXPECT_EQ(window.journal, (std::vector<std::string>{"askForNewLevelName T old", "askForNewCellName 1",
                                                        "askForExposure 2", "askForExposure 2"}));
}

TEST(WindowRequestTests, PointToCellKeepsTheMissAndFramesCoverTheCell)
{
    // The table spans 3 × 60 = 180 pixels across and 20 × 18 = 360 down.
    RecordingPelmoTable table; // 3 columns of 60, 20 rows of 18
    struct PointCase {
        int x, y;
        bool found;
        int column, row;
    };
    // (61, 19) is column 61 / 60 = 1 and row 19 / 18 = 1, while 180 and 360 are one past the last
    // pixel. A miss on one axis gives -1 on that axis only, the other keeps its cell, and found is
    // false.
    const PointCase cases[] = {
        {61, 19, true, 1, 1},   {0, 0, true, 0, 0},      {179, 359, true, 2, 19},
        {180, 5, false, -1, 0}, {30, 360, false, 0, -1}, {-1, -1, false, -1, -1},
    };
    for (const PointCase& c : cases) {
        int column = 99, row = 99;
        EXPECT_EQ(CPelmoTableRef_getCellAtPoint(&table, c.x, c.y, &column, &row), c.found) << c.x << "," << c.y;
        EXPECT_EQ(column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }

    struct FrameCase {
        NSRect frame;
        RECT expected;
    };
    // Frames grow to whole pixels: left and top drop their fraction, and right and bottom are
    // origin plus size rounded up, so 10.7 + 60.1 = 70.8 gives 71, and -0.5 gives a left of 0 and
    // a right of 1.
    const FrameCase frames[] = {
        {{10.0f, 20.0f, 60.0f, 18.0f}, {10, 20, 70, 38}},
        {{10.7f, 20.2f, 60.1f, 17.9f}, {10, 20, 71, 39}},
        {{-0.5f, 0.0f, 1.0f, 0.25f}, {0, 0, 1, 1}},
    };
    for (const FrameCase& f : frames) {
        // Points the table at this case's frame before asking for cell (0, 0).
        table.frameOverride = &f.frame;
        RECT r{};
        CPelmoTableRef_frameOfCell(&table, 0, 0, &r);
        EXPECT_EQ(r.left, f.expected.left);
        EXPECT_EQ(r.top, f.expected.top);
        EXPECT_EQ(r.right, f.expected.right);
        EXPECT_EQ(r.bottom, f.expected.bottom);
    }
    // The recording table offers no drop receiver and reports its 20 rows.
    EXPECT_EQ(CPelmoTableRef_dropReceiver(&table), nullptr);
    EXPECT_EQ(CPelmoTableRef_numberOfRows(&table), 20);
}

} // namespace
