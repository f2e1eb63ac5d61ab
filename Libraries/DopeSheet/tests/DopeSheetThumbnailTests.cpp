// The pictures in the exposure sheet's drawing cells: which cells are drawn,
// in what order, and when.

#include "support/DrawingLevelTestSupport.h"
#include "support/RecordingDopeSheetWindow.h"
#include "support/SceneTestSupport.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Color/CM_ColorEditorObservable.h"
#include "Color/GR_Color.h"
#include "Grid/DS_PelmoGridObservable.h"
#include "Images/BM_NSImage.h"
#include "Images/NSObjectHolder.h"
#include "Sheet/DS_DopeSheetViewImpl.h"
#include "Sheet/DS_DopeSheetViewImplEntryPoints.h"
#include "Sheet/DS_ThumbnailWalk.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorStroke.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks the order in which DS_ThumbnailWalk visits an area's cells, then drives a
// DS_DopeSheetViewImpl through selections, colour edits, drawn-on drawings, idle steps and
// thumbnail toggles, and checks which drawings get their pictures redrawn and when. The fixture
// installs a drawer that appends each drawing's name to `drawn` instead of rendering. The
// recording window's journal keeps the text and redraw calls made on cells. Each sheet test adds
// elements, then calls Attach and ShowThumbnails (which clears both records), moves the current
// cell with Select, then triggers work with EditColor or SetModified and runs OnIdle,
// IdleUntilQuiet or UpdateAllThumbnails. The two colour ids need only differ, so that an edit of
// one reaches just the drawings stroked in it.
constexpr int64_t kThumbTestInk = 41;
constexpr int64_t kThumbTestPaint = 42;

// Drains a walk taken by value, collecting each (column, row) that Next writes until it returns
// false; an empty area gives an empty vector.
std::vector<std::pair<int32_t, int32_t>> ThumbnailTests_Walk(DS_ThumbnailWalk walk)
{
    std::vector<std::pair<int32_t, int32_t>> cells;
    int32_t column = 0;
    int32_t row = 0;
    while (walk.Next(column, row))
        cells.push_back({column, row});
    return cells;
}

// Builds an expected walk column by column: every row of the first column in the given row order,
// then the same rows for the next column. Example: columns {4, 3} and rows {10, 11} give (4,10),
// (4,11), (3,10), (3,11).
std::vector<std::pair<int32_t, int32_t>> ThumbnailTests_Cells(const std::vector<int32_t>& columns,
                                                              const std::vector<int32_t>& rows)
{
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (int32_t column : columns)
        for (int32_t row : rows)
            cells.push_back({column, row});
    return cells;
}

TEST(ThumbnailWalk, NearestCellsFirstInPairsOfColumns)
{
    // The area's bounds are inclusive (left, top, right, bottom), which makes 5 columns by 7 rows.
    const DS_ThumbnailWalk::Area area{0, 0, 4, 6}; // 5 columns by 7 rows
    const struct {
        int32_t column;
        int32_t row;
        std::vector<int32_t> columns;
        std::vector<int32_t> rows;
    } cases[] = {
        {2, 3, {2, 1, 3, 4, 0}, {3, 2, 4, 1, 5, 0, 6}},
        {0, 0, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 5, 6}},
        {4, 6, {4, 3, 2, 1, 0}, {6, 5, 4, 3, 2, 1, 0}},
        {1, 5, {1, 0, 2, 3, 4}, {5, 4, 6, 3, 2, 1, 0}},
        // A start outside the area starts at its first cell.
        {9, 3, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 5, 6}},
    };
    // Each case gives the column order and the row order from its start. From (2,3) the walk is
    // (2,3), (2,2), (2,4), (2,1), (2,5), (2,0), (2,6), then those rows in column 1, then in
    // columns 3, 4 and 0.
    for (const auto& c : cases)
        EXPECT_EQ(ThumbnailTests_Walk(DS_ThumbnailWalk(area, c.column, c.row)), ThumbnailTests_Cells(c.columns, c.rows))
            << "from " << c.column << ", " << c.row;

    // An area away from the origin, and none at all.
    EXPECT_EQ(ThumbnailTests_Walk(DS_ThumbnailWalk({3, 10, 4, 11}, 4, 10)),
              ThumbnailTests_Cells({4, 3}, {10, 11}));
    // A right edge left of the left edge makes an empty area that walks nothing, as does a
    // default-constructed walk.
    EXPECT_TRUE(ThumbnailTests_Walk(DS_ThumbnailWalk({0, 0, -1, 6}, 0, 0)).empty());
    EXPECT_TRUE(ThumbnailTests_Walk(DS_ThumbnailWalk()).empty());
}

// A drawing of one line in a colour.
GR_VectorDrawingObj* ThumbnailTests_LineIn(int64_t colorId)
{
    // The layer goes into the drawing at index 0 and the stroke into the layer, so the returned
    // drawing holds exactly one stroke.
    auto* drawing = new FxVectorDrawing(1);
    auto* layer = new GR_Layer;
    drawing->InsertLayer(layer, 0);
    GR_BezierPath2d path;
    path.AddLine(GR_Point2d(0, 0), GR_Point2d(10, 10));
    auto* stroke = new GR_VectorStroke(path);
    // The colour-only line style carrying colorId is what a colour edit of that id matches in the
    // tests below.
    stroke->data.lineStyle = GR_LineStyle(GR_LineStyle::kColorOnly, uint64_t(colorId), 1.0);
    layer->AddStroke(stroke);
    return drawing;
}

// One scene of drawing elements whose drawings are lines in a colour; the
// sheet's pictures are drawn by a recorder of the drawings' names.
class DopeSheetThumbnailTest : public ::testing::Test {
protected:
    // The drawer is installed before the sheet is made. It gives the holder a 50 by 50 image only
    // when it has none, so a second draw of the same cell reuses it.
    void SetUp() override
    {
        RegisterDrawingFixtures();
        set = std::make_unique<CAnimationSetObj>();
        auto main = NewScene(set->NewSceneId(), "Main");
        scene = main.get();
        // `main` is released into the set, and `scene` keeps only a plain pointer to it.
        set->AddScene(main.release(), -1);
        set->SetCurrentScene(scene);
        DS_ThumbnailCache::InstallDrawer([this](NSObjectHolder& holder, AS_DopeSheetDrawingObj* drawing,
                                                        int32_t, int32_t, int32_t, CM_PaletteList*) {
            drawn.push_back(drawing->GetName().str());
            if (!holder.GetImage())
                holder.SetImage(BM_NSImageWithSize(50, 50));
        });
        sheet = std::make_unique<DS_DopeSheetViewImpl>(&window, set.get());
    }
    void TearDown() override
    {
        // The sheet is detached from the grid and destroyed first, since it was built on the
        // window and the set. The drawer is reset to null because its lambda captures this
        // fixture.
        sheet->Detach(&grid, nullptr);
        sheet.reset();
        DS_ThumbnailCache::InstallDrawer(nullptr);
        set.reset();
    }

    // Drawings named in the picture ("." for an empty cell), each a line in
    // the colour that `colors` gives its name, kThumbTestInk when none.
    AS_VectorGraphicLevelObj* AddElement(const char* name, const char* picture,
                                         const std::vector<std::pair<std::string, int64_t>>& colors = {})
    {
        // MakeLevel turns the picture into one cell per frame; the level is released here and
        // added to the scene once its drawings have lines.
        AS_VectorGraphicLevelObj* level = MakeLevel(picture, name, scene->NewLevelId()).release();
        for (int32_t frame = 0; frame < level->GetCellCount(); ++frame) {
            AS_DopeSheetDrawingObj* drawing = level->GetDrawingAt(frame);
            // Empty cells (".") have no drawing, and a drawing that already holds a vector drawing
            // is left as it is.
            if (!drawing || drawing->GetDrawing())
                continue;
            int64_t color = kThumbTestInk;
            // The last pair naming this drawing wins. For example, colors {{"2", kThumbTestPaint}}
            // strokes drawing 2 in paint and every other drawing in ink.
            for (const auto& [drawingName, c] : colors)
                color = drawingName == drawing->GetName().str() ? c : color;
            drawing->SetDrawing(ThumbnailTests_LineIn(color));
        }
        scene->AddLevel(level);
        return level;
    }
    void Attach() { sheet->SetDocument(&grid, nullptr); }
    void ShowThumbnails()
    {
        // Thumbnails start off. One toggle turns them on and draws what is exposed, so Forget
        // clears those draws and journal lines before the test's own steps.
        sheet->ToggleThumbnails();
        ASSERT_TRUE(sheet->IsShowingThumbnails());
        Forget();
    }
    void Forget()
    {
        drawn.clear();
        window.journal.clear();
    }
    // The window's report of a new current cell, with a selection from
    // (firstColumn, firstRow) up to but excluding (endColumn, endRow).
    void Select(int32_t column, int32_t row, int32_t firstColumn, int32_t firstRow, int32_t endColumn, int32_t endRow)
    {
        window.current = {column, row};
        window.shownSelection = {firstColumn, firstRow, endColumn, endRow};
        // The second argument is true only when the selection spans more than one column or row.
        // The single-cell overload passes an end one past the start and so gives false.
        grid.NotifySelectionChanged(nullptr, endColumn - firstColumn > 1 || endRow - firstRow > 1);
    }
    void Select(int32_t column, int32_t row) { Select(column, row, column, row, column + 1, row + 1); }
    void EditColor(int64_t colorId)
    {
        OB_ObservableUpdateData data;
        data.colorId = colorId;
        CM_ColorEditorObservable::Instance().Notify(data);
    }
    // Idle steps until one draws nothing; how many drew.
    int IdleUntilQuiet()
    {
        // Returns how many steps drew before the first that drew nothing; a queue drained one
        // drawing per step over three steps returns 3. The 1000-step cap turns an endless loop
        // into a test failure that returns -1.
        for (int steps = 0; steps < 1000; ++steps) {
            const size_t before = drawn.size();
            sheet->OnIdle();
            if (drawn.size() == before)
                return steps;
        }
        ADD_FAILURE() << "the idle steps never stop drawing";
        return -1;
    }
    bool Has(const std::string& line) const
    {
        return std::find(window.journal.begin(), window.journal.end(), line) != window.journal.end();
    }
    std::set<std::string> DrawnSet() const { return {drawn.begin(), drawn.end()}; }

    FixtureLevelServices services;
    RecordingDopeSheetWindow window;
    DS_PelmoGridObservable grid;
    std::unique_ptr<CAnimationSetObj> set;
    std::unique_ptr<DS_DopeSheetViewImpl> sheet;
    CDopeSheetObj* scene = nullptr;
    std::vector<std::string> drawn;
};

TEST_F(DopeSheetThumbnailTest, IdleStepsDrawTheWalkedCellsNearestFirst)
{
    // 5 elements by 7 frames, every cell its own drawing "1cr".
    for (int column = 0; column < 5; ++column) {
        std::string picture;
        for (int row = 0; row < 7; ++row)
            picture += std::to_string(100 + column * 10 + row) + " ";
        AddElement(("E" + std::to_string(column)).c_str(), picture.c_str());
    }
    Attach();
    ShowThumbnails();
    // The selection covers all 5 by 7 cells with (2,3) current, and that is the area the walk then
    // covers.
    Select(2, 3, 0, 0, 5, 7);
    EXPECT_TRUE(drawn.empty()) << "a move alone draws nothing: every cell has its picture";
    // Every drawing uses the edited colour: all 35 cells wait.
    EditColor(kThumbTestInk);
    // After the edit, at most one cell waits in the render queue; the walk feeds the rest in over
    // later idle steps.
    EXPECT_LE(sheet->GetRenderQueue().GetQueue().size(), 1u) << "the walk hands its cells over one at a time";
    std::vector<std::string> order;
    // The 40 steps are more than the 35 cells need. The first step may draw two cells, the current
    // one and one walked cell, and each later step at most one.
    for (int step = 0; step < 40; ++step) {
        const size_t before = drawn.size();
        sheet->OnIdle();
        ASSERT_LE(drawn.size() - before, step == 0 ? 2u : 1u) << "the current cell and at most one more";
    }
    std::vector<std::string> expected;
    // The expected order is the walk from (2,3): all of column 2 nearest row first, then columns
    // 1, 3, 4 and 0.
    for (const auto& [column, row] : ThumbnailTests_Cells({2, 1, 3, 4, 0}, {3, 2, 4, 1, 5, 0, 6}))
        expected.push_back(std::to_string(100 + column * 10 + row));
    EXPECT_EQ(drawn, expected);
}

TEST_F(DopeSheetThumbnailTest, OneIdleStepDrawsTheCurrentCellAndOneQueuedCellForTheirRuns)
{
    // Rows 0-2 show drawing 1, rows 3-4 drawing 2, row 5 is empty and rows 6-7 show drawing 3.
    // Drawings 2 and 3 are in paint.
    AS_VectorGraphicLevelObj* level = AddElement("Ink", "1 1 1 2 2 . 3 3", {{"2", kThumbTestPaint}, {"3", kThumbTestPaint}});
    Attach();
    ShowThumbnails();
    Select(0, 1);
    // The current cell's drawing was drawn on; two others use the edited
    // colour.
    level->GetDrawingAt(1)->GetDrawing()->SetModified();
    EditColor(kThumbTestPaint);
    Forget();
    // The first step draws the current cell's modified drawing 1 and one queued drawing, 2. It
    // updates every row of both runs, 0 to 4, with one setText each, while row 6 waits.
    sheet->OnIdle();
    EXPECT_EQ(drawn, (std::vector<std::string>{"1", "2"}));
    for (int row : {0, 1, 2, 3, 4}) {
        EXPECT_TRUE(Has("setText null image 0 " + std::to_string(row))) << row;
        EXPECT_TRUE(Has("redrawCell 0 " + std::to_string(row))) << row;
    }
    EXPECT_FALSE(Has("redrawCell 0 6"));
    EXPECT_EQ(std::count_if(window.journal.begin(), window.journal.end(),
                            [](const std::string& line) { return line.rfind("setText", 0) == 0; }),
              5);
    Forget();
    // The second step draws 3 and updates both of its rows; with the queue then empty, the next
    // idle step draws nothing.
    sheet->OnIdle();
    EXPECT_EQ(drawn, (std::vector<std::string>{"3"}));
    EXPECT_TRUE(Has("setText null image 0 6"));
    EXPECT_TRUE(Has("setText null image 0 7"));
    EXPECT_EQ(IdleUntilQuiet(), 0);
}

TEST_F(DopeSheetThumbnailTest, AColourEditQueuesOnlyTheDrawingsThatUseIt)
{
    // Column A has paint in 2 and 4, column B in 7, and everything else is ink.
    AddElement("A", "1 2 3 4", {{"2", kThumbTestPaint}, {"4", kThumbTestPaint}});
    AddElement("B", "5 6 7", {{"7", kThumbTestPaint}});
    Attach();
    ShowThumbnails();
    // The range covers the first element only: the second one's drawing
    // waits for a walk that covers it.
    Select(0, 0, 0, 0, 1, 4);
    EditColor(kThumbTestPaint);
    IdleUntilQuiet();
    // Idling draws only the paint drawings inside the selected column, while B's 7 stays queued.
    EXPECT_EQ(drawn, (std::vector<std::string>{"2", "4"}));
    Forget();
    // UpdateAllThumbnails draws the remaining queued cells at once, here only 7.
    sheet->UpdateAllThumbnails();
    EXPECT_EQ(drawn, (std::vector<std::string>{"7"}));

    // A colour nothing uses queues nothing.
    Forget();
    // No drawing uses colour 999, so neither idling nor a full update draws anything.
    EditColor(999);
    EXPECT_EQ(IdleUntilQuiet(), 0);
    sheet->UpdateAllThumbnails();
    EXPECT_TRUE(drawn.empty());
}

TEST_F(DopeSheetThumbnailTest, AQueuedCellOfARemovedElementIsDropped)
{
    AddElement("A", "1 2");
    AS_VectorGraphicLevelObj* gone = AddElement("B", "3 4");
    Attach();
    ShowThumbnails();
    Select(1, 0);
    // With the current cell on B, the ink edit queues all four drawings before B's level is
    // removed.
    EditColor(kThumbTestInk);
    const int32_t goneId = gone->GetLevelId();
    scene->RemoveLevel(goneId, 0);
    Forget();
    IdleUntilQuiet();
    // Only A's drawings are drawn and no queued cell keeps B's level id; the full update then adds
    // nothing of B.
    EXPECT_EQ(DrawnSet(), (std::set<std::string>{"1", "2"}));
    for (const DS_QueuedCell& cell : sheet->GetRenderQueue().GetQueue())
        EXPECT_NE(cell.levelId, goneId);
    sheet->UpdateAllThumbnails();
    EXPECT_EQ(DrawnSet(), (std::set<std::string>{"1", "2"}));
}

TEST_F(DopeSheetThumbnailTest, CellsWithoutAPictureToRedrawLeaveTheQueue)
{
    AddElement("A", "1 2 3");
    AddElement("B", "4 5");
    Attach();
    ShowThumbnails();
    Select(0, 0);
    EditColor(kThumbTestInk);
    // The pictures are gone (a cache emptied under the queue): no queued
    // cell can be drawn again, and neither loop may stop at one.
    sheet->GetThumbnailCache().Clear();
    Forget();
    sheet->OnIdle();
    sheet->OnIdle();
    EXPECT_TRUE(drawn.empty());
    sheet->UpdateAllThumbnails();
    EXPECT_TRUE(drawn.empty());
    EXPECT_TRUE(sheet->GetRenderQueue().GetQueue().empty());
    // Once the first element's cell has left the queue, GetFlag for its level at 1 answers -1.
    EXPECT_EQ(sheet->GetRenderQueue().GetFlag(scene->GetDSCompositionOrder()->GetLevelAt(0)->GetLevelId(), 1), -1);

    // Once the cells have pictures again, a colour edit draws them again.
    sheet->ResetColumnImages(0);
    sheet->ResetColumnImages(1);
    EditColor(kThumbTestInk);
    Forget();
    IdleUntilQuiet();
    EXPECT_EQ(DrawnSet(), (std::set<std::string>{"1", "2", "3", "4", "5"}));
}

TEST_F(DopeSheetThumbnailTest, OffAndOnDrawsEveryExposedDrawingAgain)
{
    // Ink shows 1 on rows 0-1, 2 on row 2, nothing on row 3 and 3 on row 4; Pen shows 4 on row 0
    // and 5 on row 2.
    AddElement("Ink", "1 1 2 . 3");
    AddElement("Pen", "4 . 5");
    Attach();
    EXPECT_TRUE(drawn.empty()) << "no pictures while thumbnails are off";
    // Journal lines name the column, then the row: "0 0" is Ink's first cell, given text with no
    // image while thumbnails are off.
    EXPECT_TRUE(Has("setText null noimage 0 0"));
    ShowThumbnails();
    // Turning thumbnails back off empties the cache and returns cells to no image.
    sheet->ToggleThumbnails();
    EXPECT_FALSE(sheet->IsShowingThumbnails());
    EXPECT_EQ(sheet->GetThumbnailCache().GetCount(), 0u);
    EXPECT_TRUE(Has("setText null noimage 0 0"));
    EXPECT_FALSE(Has("setText null image 0 0"));
    sheet->OnIdle();
    EXPECT_TRUE(drawn.empty()) << "the idle step draws nothing while off";

    Forget();
    // Turning them on draws every exposed drawing at once, without idle steps, and gives each
    // non-empty cell an image; Ink's empty row 3 gets none.
    sheet->ToggleThumbnails();
    EXPECT_EQ(DrawnSet(), (std::set<std::string>{"1", "2", "3", "4", "5"}));
    for (const char* cell : {"0 0", "0 1", "0 2", "0 4", "1 0", "1 2"})
        EXPECT_TRUE(Has(std::string("setText null image ") + cell)) << cell;
    EXPECT_FALSE(Has("setText null image 0 3"));
}

TEST_F(DopeSheetThumbnailTest, TheLastCellDrawnOnComesFirstWhenLeft)
{
    AS_VectorGraphicLevelObj* level = AddElement("Ink", "1 2 3 4 5 6");
    Attach();
    ShowThumbnails();
    // The edit at (0,0) queues all six drawings. Moving to (0,4), drawing on its drawing 5 and
    // then leaving for (0,1) makes 5 the first thing the next idle step draws.
    Select(0, 0);
    EditColor(kThumbTestInk);
    Select(0, 4);
    level->GetDrawingAt(4)->GetDrawing()->SetModified();
    Select(0, 1);
    Forget();
    sheet->OnIdle();
    // The cell just left was drawn on: it comes before the walk's cells.
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), "5");
}

TEST_F(DopeSheetThumbnailTest, EntryPointsReachTheSheetAndIgnoreNull)
{
    AddElement("Ink", "1 2");
    Attach();
    // With a null sheet, each entry point does nothing, and isShowingThumbnails answers 0.
    DS_DopeSheetViewImpl_onIdle(nullptr);
    DS_DopeSheetViewImpl_toggleThumbnails(nullptr);
    DS_DopeSheetViewImpl_updateAllThumbnails(nullptr);
    EXPECT_EQ(DS_DopeSheetViewImpl_isShowingThumbnails(nullptr), 0);

    EXPECT_EQ(DS_DopeSheetViewImpl_isShowingThumbnails(sheet.get()), 0);
    // Toggling through the entry point turns thumbnails on and draws both drawings at once.
    DS_DopeSheetViewImpl_toggleThumbnails(sheet.get());
    EXPECT_EQ(DS_DopeSheetViewImpl_isShowingThumbnails(sheet.get()), 1);
    EXPECT_EQ(DrawnSet(), (std::set<std::string>{"1", "2"}));
    EditColor(kThumbTestInk);
    drawn.clear();
    // After an edit, the update entry point draws both queued drawings and empties the queue.
    // After a second edit, one idle step draws two.
    DS_DopeSheetViewImpl_updateAllThumbnails(sheet.get());
    EXPECT_EQ(DrawnSet(), (std::set<std::string>{"1", "2"}));
    EXPECT_TRUE(sheet->GetRenderQueue().GetQueue().empty());
    EditColor(kThumbTestInk);
    drawn.clear();
    DS_DopeSheetViewImpl_onIdle(sheet.get());
    EXPECT_EQ(drawn, (std::vector<std::string>{"1", "2"})) << "the current cell, then one queued cell";
}

} // namespace
