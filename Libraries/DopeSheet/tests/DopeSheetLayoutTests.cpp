/*
 * Tests how the dope sheet view lays out scenes on a recording window, and how it keeps the window
 * and the shared current cell in step. The fixture builds a two-scene project and creates the
 * sheet. Each test calls SetDocument with a grid and an element-list observable, then makes a
 * change. It sends a change record through the set's notification proxy, broadcasts a current-cell
 * update, or simulates a grid notification. Checks read the window's journal of calls, its row and
 * column counts, and what CellWatcher records. TearDown removes the watcher, detaches, then
 * destroys the sheet before the set.
 */
#include "support/DrawingLevelTestSupport.h"
#include "support/RecordingDopeSheetWindow.h"
#include "support/SceneTestSupport.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Grid/DS_PelmoGridObservable.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Media/AS_MediaObj.h"
#include "Preferences/PR_Color.h"
#include "Sheet/DS_DopeSheetViewImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A media object of fixed length 100, linked into a media-link level by the media tests.
class WalkClip : public AS_MediaObj {
public:
    WalkClip() : AS_MediaObj(UT_String("/m/walk.mov")) {}
    int32_t GetLength() const override { return 100; }
};

// Counts the current cell's reports to its other observers.
class CellWatcher : public AS_CellIteratorObserverInterface {
public:
    // Records the kind of each current-cell broadcast in arrival order; tests clear told before
    // the step they measure.
    void OnCellIteratorUpdate(const AS_CellIteratorObserverData& data) override { told.push_back(data.kind); }
    std::vector<int32_t> told;
};

// A project of two scenes: "Main" with a drawing element "Ink" (drawings
// 1 1 2 . 3), an image element "Scan" and a hidden drawing element "Ghost"; "Empty" with
// none, then given one element by the tests that need it.
class DopeSheetLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDrawingFixtures();
        set = std::make_unique<CAnimationSetObj>();
        auto main = NewScene(set->NewSceneId(), "Main");
        ink = MakeLevel("1 1 2 . 3", "Ink", main->NewLevelId()).release();
        main->AddLevel(ink);
        scan = AS_CreateBitmapLevel("Scan", main->NewLevelId());
        main->AddLevel(scan);
        ghost = MakeLevel("7 7", "Ghost", main->NewLevelId()).release();
        main->AddLevel(ghost);
        AS_CompositionOrder* order = main->GetDSCompositionOrder();
        // Hiding Ghost in the composition order keeps it off the grid, while it stays in the
        // element list.
        order->SetNodeShown(order->FindNode(ghost->GetLevelId()), 0);
        // The scene pointer is taken before main hands ownership to the set.
        mainScene = main.get();
        set->AddScene(main.release(), -1);
        auto empty = NewScene(set->NewSceneId(), "Empty");
        emptyScene = empty.get();
        set->AddScene(empty.release(), -1);
        // Main is current by default; a test that needs Empty switches before calling SetDocument.
        set->SetCurrentScene(mainScene);
        sheet = std::make_unique<DS_DopeSheetViewImpl>(&window, set.get());
        // Registered after the sheet exists, so told holds only broadcasts made during the test.
        AS_GetCurrentCell().AddObserver(&watcher);
    }
    void TearDown() override
    {
        AS_GetCurrentCell().RemoveObserver(&watcher);
        sheet->Detach(&grid, &list);
        sheet.reset();
        set.reset();
    }

    int Count(const std::string& prefix) const
    {
        return int(std::count_if(window.journal.begin(), window.journal.end(),
                                 [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
    }
    // Unlike Count, this needs the whole journal line to match exactly.
    bool Has(const std::string& line) const
    {
        return std::find(window.journal.begin(), window.journal.end(), line) != window.journal.end();
    }
    // Clearing the journal first leaves only the lines this one record causes.
    void Broadcast(AS_DopeSheetUpdateData record)
    {
        window.journal.clear();
        set->GetDopeSheetNotifProxy()->Notify(record, nullptr);
    }
    // Broadcasts a current-cell update with the given code, as another observer would see it, and
    // starts a fresh journal.
    void TellCurrentCell(int32_t code)
    {
        window.journal.clear();
        AS_CellIteratorObserverData data;
        data.kind = code;
        AS_GetCurrentCell().Broadcast(data, nullptr);
    }

    FixtureLevelServices services;
    RecordingDopeSheetWindow window;
    DS_PelmoGridObservable grid;
    DS_PelmoGridObservable list;
    CellWatcher watcher;
    std::unique_ptr<CAnimationSetObj> set;
    std::unique_ptr<DS_DopeSheetViewImpl> sheet;
    CDopeSheetObj* mainScene = nullptr;
    CDopeSheetObj* emptyScene = nullptr;
    AS_VectorGraphicLevelObj* ink = nullptr;
    AS_VectorGraphicLevelObj* ghost = nullptr;
    AS_BitmapLevelObj* scan = nullptr;
};

TEST_F(DopeSheetLayoutTest, AttachLaysOutShownElementsAndListsEveryElement)
{
    sheet->SetDocument(&grid, &list);
    // The grid gets the scene length plus 100 spare rows.
    EXPECT_EQ(window.rows, AS_GetCurrentCell().GetSceneLength() + 100);
    EXPECT_EQ(window.numberOfColumns(), 2) << "the hidden element has no column";
    EXPECT_TRUE(Has("setTitle Ink 0"));
    EXPECT_TRUE(Has("setColumnType 0 0"));
    EXPECT_TRUE(Has("setColumnType 1 1"));
    EXPECT_TRUE(Has("setText \"2\" noimage 0 2"));
    // Frame 3 of Ink is empty, and a freshly reset column sends nothing for empty cells.
    EXPECT_FALSE(Has("setText \"\" noimage 0 3")) << "an empty cell of a column just reset gets nothing";
    EXPECT_TRUE(Has("listAddLevel Ink 1"));
    // Ghost is listed even though it has no column, so the list has all three elements.
    EXPECT_TRUE(Has("listAddLevel Ghost 0"));
    EXPECT_EQ(Count("listAddLevel"), 3);
    EXPECT_EQ(grid.GetObserverCount(), 1u);
    EXPECT_EQ(list.GetObserverCount(), 1u);
    // Detach must remove the sheet from the grid's observers.
    sheet->Detach(&grid, &list);
    EXPECT_EQ(grid.GetObserverCount(), 0u);
}

TEST_F(DopeSheetLayoutTest, ChangeRecordsRefreshOnlyWhatTheyName)
{
    sheet->SetDocument(&grid, &list);
    // Every record points at frame 2, column 0 of Main, so a single-cell redraw has a target.
    auto record = [&](int32_t kind, int32_t reason, void* object = nullptr) {
        AS_DopeSheetUpdateData data;
        data.kind = kind;
        data.reason = reason;
        data.object = object;
        // Cell notes and a restored drawing redraw one cell, while a relabel resets the column of
        // the element it names. A relabel on hidden Ghost resets nothing. A cleared drawing,
        // settings and level display reset both columns, and the last three records refresh
        // neither.
        data.cells = AS_CellIterator(mainScene, mainScene->GetDSCompositionOrder());
        data.cells.SetCell(2, 0);
        return data;
    };
    using D = AS_DopeSheetUpdateData;
    const struct {
        D data;
        int columns; // columns reset and filled again
        int redraws; // single cells redrawn
    } cases[] = {
        {record(D::kCells, D::kCellNoteChanged, ink), 0, 1},
        {record(D::kCells, D::kDrawingRestored, ink), 0, 1},
        {record(D::kCells, D::kCellRelabelled, ink), 1, 0},
        {record(D::kCells, D::kCellRelabelled, ghost), 0, 0},
        {record(D::kLevels, D::kLipSyncNameSet, ink), 1, 0},
        {record(D::kCells, D::kDrawingCleared), 2, 0},
        {record(D::kSettings, D::kNoReason), 2, 0},
        {record(D::kLevelDisplay, D::kNoReason), 2, 0},
        {record(D::kScene, D::kSceneRenamed), 0, 0},
        {record(D::kSceneElements, D::kNoReason), 0, 0},
        {record(D::kPegChanged, D::kPegChanged), 0, 0},
    };
    // Broadcast clears the journal, so both counts belong to that record alone.
    for (const auto& c : cases) {
        Broadcast(c.data);
        EXPECT_EQ(Count("resetContentForColumn"), c.columns) << "kind " << c.data.kind << " code " << c.data.reason;
        EXPECT_EQ(Count("redrawCell"), c.redraws) << "kind " << c.data.kind << " code " << c.data.reason;
    }
}

// One element added: the grid grows by a column at its right edge, so an
// element placed before other columns moves them all and every column is
// filled again; one placed last fills its own column alone.
TEST_F(DopeSheetLayoutTest, AnElementAddedBeforeOthersRefillsEveryColumnAndOneAddedLastOnlyItsOwn)
{
    sheet->SetDocument(&grid, &list);
    AS_CompositionOrder* order = mainScene->GetDSCompositionOrder();
    const struct {
        const char* name;
        bool first;
        std::vector<std::string> titles;
    } cases[] = {
        {"Walk", true, {"setTitle Walk 0", "setTitle Ink 1", "setTitle Scan 2"}},
        {"Run", false, {"setTitle Run 3"}},
    };
    for (const auto& c : cases) {
        AS_VectorGraphicLevelObj* added = MakeLevel("1", c.name, mainScene->NewLevelId()).release();
        mainScene->AddLevel(added);
        // The first element is moved to position 0, ahead of Ink and Scan.
        if (c.first)
            order->MoveAt(order->FindPosition(added->GetLevelId()), 0, true);
        AS_DopeSheetUpdateData data;
        data.kind = AS_DopeSheetUpdateData::kLevels;
        data.reason = AS_DopeSheetUpdateData::kLevelAdded;
        data.object = added;
        data.flag = 1;
        Broadcast(data);
        for (const std::string& title : c.titles)
            EXPECT_TRUE(Has(title)) << c.name << ": " << title;
        // The count is exact, so the last-placed element must not retitle the other columns.
        EXPECT_EQ(Count("setTitle"), int(c.titles.size())) << c.name;
    }
    // Walk, Ink, Scan and Run: Ghost is still hidden.
    EXPECT_EQ(window.numberOfColumns(), 4);
}

TEST_F(DopeSheetLayoutTest, RowsGrowByExactlyOneHundredAtTheLastRow)
{
    sheet->SetDocument(&grid, &list);
    const int rows = window.rows;
    AS_GetCurrentCell().SetCell(rows - 2, 0);
    // One row before the last does not grow the grid.
    TellCurrentCell(1);
    EXPECT_EQ(window.rows, rows);
    AS_GetCurrentCell().SetCell(rows - 1, 0);
    // Reaching the last row adds exactly 100 rows with a single setNumberOfRows call.
    TellCurrentCell(1);
    EXPECT_EQ(window.rows, rows + 100);
    EXPECT_EQ(Count("setNumberOfRows"), 1);
}

TEST_F(DopeSheetLayoutTest, AnEmptySceneStartsWithNoLevelAndTheNextScenesColumnsAppear)
{
    // Switched before attaching, so the first layout is of the scene without elements.
    set->SetCurrentScene(emptyScene);
    sheet->SetDocument(&grid, &list);
    ASSERT_GE(window.journal.size(), 2u);
    // The second journal line is a placeholder column, which the rebuild then removes.
    EXPECT_EQ(window.journal[1], "addColumnWithIdentifier NoLevel");
    EXPECT_EQ(window.numberOfColumns(), 0) << "the rebuild removes it again";

    // A scene without columns still takes a new element.
    emptyScene->AddLevel(MakeLevel("4", "New", emptyScene->NewLevelId()).release());
    AS_DopeSheetUpdateData added;
    added.kind = AS_DopeSheetUpdateData::kLevels;
    added.reason = AS_DopeSheetUpdateData::kLevelAdded;
    // The record names no object, yet the new element still gets a column.
    Broadcast(added);
    EXPECT_EQ(window.numberOfColumns(), 1);
    EXPECT_TRUE(Has("setTitle New 0"));

    window.journal.clear();
    // Selecting scene 0 makes Main current, rebuilds its two columns and updates the window title.
    sheet->SelectScene(0);
    EXPECT_EQ(set->GetCurrentScene(), mainScene);
    EXPECT_EQ(window.numberOfColumns(), 2);
    EXPECT_TRUE(Has("setTitle Ink 0"));
    EXPECT_TRUE(Has("updateWindowTitle 0"));
    EXPECT_EQ(sheet->GetSceneCount(), 2);
    EXPECT_EQ(sheet->GetSceneName(1), "Empty");
    EXPECT_EQ(sheet->GetCurrentSceneIndex(), 0);
}

TEST_F(DopeSheetLayoutTest, ARangeSetThroughTheCurrentCellShowsWholeAndSurvivesItsEcho)
{
    sheet->SetDocument(&grid, &list);
    AS_CellIteratorObservable& cell = AS_GetCurrentCell();
    cell.SetCell(2, 0);
    // The range is frames 2 to 5 across columns 0 and 1.
    cell.SetRange({2, 0}, {5, 1});
    TellCurrentCell(AS_CellIteratorObserverData::kCellMoved);
    ASSERT_EQ(Count("setSelection"), 1);
    // The window takes column, row, end column and end row, with both ends exclusive: {2,0} to
    // {5,1} becomes 0 2 2 6.
    EXPECT_TRUE(Has("setSelection 0 2 2 6"));

    watcher.told.clear();
    // The window reports column 0, row 2, the cell the range started from; this echo of the
    // sheet's own selection must change nothing.
    window.current = {0, 2};
    grid.NotifySelectionChanged(nullptr, true);
    EXPECT_EQ(cell.IsDefaultRange(), 0) << "the echo must not clear the range";
    EXPECT_EQ(cell.GetRangeEnd(), (AS_CellPos{5, 1}));
    EXPECT_TRUE(watcher.told.empty());
}

TEST_F(DopeSheetLayoutTest, AWindowSelectionBecomesTheCurrentCellsRangeAndIsToldOnce)
{
    sheet->SetDocument(&grid, &list);
    AS_CellIteratorObservable& cell = AS_GetCurrentCell();
    watcher.told.clear();
    // The window selects column 1, rows 3 up to 8 exclusive, so the current cell's range runs from
    // frame 3 to frame 7 in column 1.
    window.shownSelection = {1, 3, 2, 8};
    window.current = {1, 3};
    grid.NotifySelectionChanged(nullptr, true);
    EXPECT_EQ(cell.GetCell(), (AS_CellPos{3, 1}));
    EXPECT_EQ(cell.GetRangeStart(), (AS_CellPos{3, 1}));
    EXPECT_EQ(cell.GetRangeEnd(), (AS_CellPos{7, 1}));
    // The new range is broadcast once to the other observers.
    EXPECT_EQ(watcher.told, (std::vector<int32_t>{1}));

    window.shownSelection = {1, 4, 2, 5};
    window.current = {1, 4};
    // A one-cell selection reported with false sets a default range at that cell.
    grid.NotifySelectionChanged(nullptr, false);
    EXPECT_EQ(cell.IsDefaultRange(), 1);
    EXPECT_EQ(cell.GetCell(), (AS_CellPos{4, 1}));
    // The same one-cell report sent again changes nothing, so told gains no entry.
    grid.NotifySelectionChanged(nullptr, false);
    EXPECT_EQ(watcher.told, (std::vector<int32_t>{1, 1})) << "a repeated one-cell report tells nobody";
}

TEST_F(DopeSheetLayoutTest, DefaultColourGivesEveryKindItsPreferenceColour)
{
    // The preferences are saved first and put back at the end, so other tests see the usual
    // colours.
    const PR_ColorRecord saved = PR_Color::Instance().GetColors();
    PR_ColorRecord colors = saved;
    // The test expects {1,2,3} back from 0x00030201, so the lowest byte is taken as red.
    colors.imageColor = 0x00030201;
    colors.drawingColor = 0x00060504;
    PR_Color::Instance().SetColors(colors);
    sheet->SetDocument(&grid, &list);

    // Column 1 is Scan, the image element.
    AS_GetCurrentCell().SetCell(0, 1);
    sheet->SetElementColor(200, 100, 50);
    EXPECT_EQ(sheet->GetElementColor(), (TL_UISettings::Color{200, 100, 50}));
    sheet->ResetElementColor();
    EXPECT_EQ(sheet->GetElementColor(), (TL_UISettings::Color{1, 2, 3})) << "an image shows the image colour";
    // The window receives components as fractions of 255.
    EXPECT_DOUBLE_EQ(window.lastColor.red, 1 / 255.0);
    // Resetting leaves no custom colour stored in the timeline settings.
    EXPECT_TRUE(set->GetTimelineUISettings()->GetBarColors().empty());
    PR_Color::Instance().SetColors(saved);
}

TEST_F(DopeSheetLayoutTest, ToolTipsAnswerTheCellAndHeaderNotes)
{
    ink->SetCellNote(2, "redo hands");
    ink->SetNote("check timing");
    sheet->SetDocument(&grid, &list);
    window.journal.clear();
    // The cell note is shown for frame 2 of column 0, and the element note for column 0's header.
    grid.NotifyCellToolTip(nullptr, 0, 2);
    grid.NotifyHeaderToolTip(nullptr, 0);
    EXPECT_EQ(window.journal, (std::vector<std::string>{"setCellToolTip redo hands", "setCellToolTip check timing"}));
}

TEST_F(DopeSheetLayoutTest, MediaCellsShowTheirRunLabelAndInformation)
{
    AS_MediaLinkLevelObj* clip = AS_CreateMediaLinkLevel("Clip", mainScene->NewLevelId());
    mainScene->AddLevel(clip);
    // Media frames 5 to 7 shown in rows 3 to 5.
    ASSERT_EQ(clip->LinkMediaObject(new WalkClip, 3, 6), 3);
    std::vector<DD_MediaLinkSegment> runs = clip->GetRuns();
    runs.front().offset = 4;
    clip->SetRuns(runs);
    const int32_t column = mainScene->GetDSCompositionOrder()->FindPosition(clip->GetLevelId());
    // A " column " infix between each journal line's fixed part and its frame.
    const std::string at = " " + std::to_string(column) + " ";
    sheet->SetDocument(&grid, &list);
    struct Case {
        int32_t frame;
        std::string text;
        bool info;
    };
    // The run's first row shows the file name and each later row "| frame", for example row 4
    // showing "| 6". Rows outside the run show no text and no information mark.
    for (const Case& c : {Case{2, "", false}, Case{3, "walk.mov", true}, Case{4, "| 6", true},
                          Case{5, "| 7", true}, Case{6, "", false}}) {
        const std::string cell = at + std::to_string(c.frame);
        EXPECT_TRUE(Has("setText \"" + c.text + "\" noimage" + cell)) << c.frame;
        EXPECT_TRUE(Has("setAnnotStatus " + std::to_string(c.info) + cell)) << c.frame;
        EXPECT_FALSE(Has("setAnnotStatus " + std::to_string(!c.info) + cell)) << c.frame;
    }

    window.journal.clear();
    grid.NotifyCellToolTip(nullptr, column, 4);
    // Row 4 lies in the run and gets the clip's cell information, while row 7 lies outside it and
    // gets an empty tip.
    grid.NotifyCellToolTip(nullptr, column, 7);
    const std::string info = clip->GetCellInfoAt(4).str();
    EXPECT_FALSE(info.empty());
    EXPECT_EQ(window.journal, (std::vector<std::string>{"setCellToolTip " + info, "setCellToolTip "}));
}

} // namespace
