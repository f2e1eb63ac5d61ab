/*
 * Drives TL_TracksViewImpl with synthetic presses, drags and releases over a TableLayerList. The
 * tests check which bar edges are grabbed, how the row selection changes, which edge edits reach
 * the list, and the rectangles and sizes the view reports. Each test gets a view built with 10
 * (tracks{10}), which the cases treat as 10 pixels per column, linked to a fresh list in SetUp, so
 * it starts with no rows and an empty selection. Rows in the cases are 18 pixels high, so y 5 * 18
 * + 2 lies in row 5. The last test defines NSViewRef_addCursorRect to record rectangles and loads
 * a cursor through CursorRegistry.
 */
#include "Model/TL_ElementLayer.h"
#include "Model/TL_LayerList.h"
#include "Model/TL_PegLayer.h"
#include "Tracks/TL_TracksViewImpl.h"

#include "Cursors/CursorRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Every row shows its own layer; the selection is kept as given, and the
// edits the tracks ask for are written down.
class TableLayerList : public TL_LayerList {
public:
    // Adds a peg row starting at frame start and lasting length frames; the tests expect its loop
    // edge at start + loop, and the list passes itself as the peg's last argument.
    void AddPeg(int start, int length, int loop)
    {
        layers.push_back(std::make_unique<TL_PegLayer>("peg", 1, true, false, start, length, TL_Color(), TL_Color(),
                                                       nullptr, false, loop, this));
    }
    void AddElement(int start, int length)
    {
        layers.push_back(std::make_unique<TL_ElementLayer>("element", 1, true, false, start, length, TL_Color(),
                                                           TL_Color(), nullptr, false, false));
    }

    int GetRowCount() const override { return static_cast<int>(layers.size()); }
    TL_Layer* GetRowLayer(int row) const override { return layers[static_cast<size_t>(row)].get(); }
    TL_Selection GetRowSelection() const override { return selection; }
    // Journals "set" so a test can see each selection write; SetRowSelectionWithChildren stores
    // the selection without journaling.
    void SetRowSelection(const TL_Selection& s) override
    {
        selection = s;
        journal.push_back("set");
    }
    void SetRowSelectionWithChildren(const TL_Selection& s) override { selection = s; }
    void MoveLayers(int, bool, bool) override {}
    bool CanMoveLayers(int, bool, bool) const override { return false; }
    void SelectionChanged() override { journal.push_back("changed"); }
    void PreviewMoveTracks(int, int, unsigned) override {}
    void MoveTracks(int, int, unsigned) override {}
    bool CanMoveTracks() const override { return movable; }
    void PreviewStartEdge(int offset, unsigned m) override { Log("previewStart", offset, m); }
    void PreviewEndEdge(int offset, unsigned m) override { Log("previewEnd", offset, m); }
    void MoveStartEdge(int offset, unsigned m) override { Log("moveStart", offset, m); }
    void MoveEndEdge(int offset, unsigned m) override { Log("moveEnd", offset, m); }
    void PreviewLoopEdge(int offset, unsigned m) override { Log("previewLoop", offset, m); }
    void MoveLoopEdge(int offset, unsigned m) override { Log("moveLoop", offset, m); }
    bool CanMoveEndEdges() const override { return true; }
    bool CanMoveStartEdges() const override { return true; }
    void DetachLayers() override {}
    void DeleteLayers() override {}
    bool CanDeleteLayers() const override { return false; }
    void CollapseRow(int) override {}
    void ExpandRow(int) override {}
    void RenameLayer(TimelineControllerRef) override {}
    void DeleteCells() override {}
    void ShowAll(bool) override {}
    bool HasHiddenLayer() const override { return false; }
    int GetFirstShownFrame() const override { return 0; }
    int GetLastShownFrame(bool) const override { return 0; }
    // One past the last frame of any layer, counting marks when asked; 0 for an empty list.
    int GetFrameCount(bool includeMarks) const override
    {
        int end = 0;
        for (const auto& layer : layers)
            end = std::max(end, layer->GetLastFrame(includeMarks) + 1);
        return end;
    }
    int GetSelectionStartFrame() const override { return selectionStart; }
    int GetSelectionFrameCount() const override { return selectionCount; }
    void ApplyVisibility(int) override {}
    TL_DDDragObject* CreateDragObject(bool) override { return nullptr; }
    int CanDropOnLayers(TL_DDDragObject*, int, unsigned, bool, bool, DS_CellRange*) override { return 0; }
    int CanDropOnCells(TL_DDDragObject*, int, unsigned, int, DS_CellRange*) override { return 0; }
    void DropOnLayers(TL_DDDragObject*, int, unsigned, bool, bool, DS_CellRange*) override {}
    void DropOnCells(TL_DDDragObject*, int, unsigned, int, DS_CellRange*) override {}
    void ClearFrameMarks() override {}
    int GetMaxFrame() const override { return 16000; }
    int GetMaxLayerCount() const override { return 10000; }
    void SetSolo(bool) override {}
    bool IsSolo() const override { return false; }
    void AddPeg() override {}
    int GetSceneCount() const override { return 0; }
    std::string GetSceneName(int) const override { return {}; }
    int GetCurrentSceneIndex() const override { return 0; }
    void SetCurrentScene(int) override {}
    void UpdateViews(bool) override {}
    void UpdateTrackViews() override {}

    // Lists the selected rows in the selection's own order, anchor first; First and Next are
    // called on a copy so the stored selection is left as it is, and -1 ends the walk.
    std::vector<int> Rows() const
    {
        TL_Selection copy = selection;
        std::vector<int> rows;
        for (int r = copy.First(); r != -1; r = copy.Next())
            rows.push_back(r);
        return rows;
    }

    std::vector<std::unique_ptr<TL_Layer>> layers;
    TL_Selection selection;
    // Records, in order, selection writes ("set"), change notices ("changed") and each edge
    // preview or move as name, offset and modifier bits, e.g. "moveEnd -12 1048576".
    std::vector<std::string> journal;
    // Answer of CanMoveTracks; when false, a press inside a selected bar sets no grab.
    bool movable = true;
    // Returned as the selection's first frame and frame count, against which edge offsets are
    // measured.
    int selectionStart = 0;
    int selectionCount = 0;

private:
    void Log(const char* what, int offset, unsigned modifiers)
    {
        journal.push_back(std::string(what) + " " + std::to_string(offset) + " " + std::to_string(modifiers));
    }
};

class TracksViewImplTest : public ::testing::Test {
protected:
    void SetUp() override { tracks.SetLayerList(&list); }

    // Declared before tracks, so the list is built first and destroyed last, outliving the view
    // that points to it.
    TableLayerList list;
    TL_TracksViewImpl tracks{10};
};

// At 10 pixels per column the peg's start (frame 12), loop (12 + 8 = 20) and end (12 + 24 = 36)
// edges sit at x 120, 200 and 360. Each is grabbed within 2 pixels either side, 118-122, 198-202
// and 358-362, while 117, 123, 197, 203, 357 and 363 miss.
TEST_F(TracksViewImplTest, PegEdgesAreGrabbedWithinTwoPixels)
{
    list.AddPeg(12, 24, 8);
    struct Case {
        int x;
        bool grabbed;
        bool end;
        bool loop;
    };
    const Case cases[] = {
        {117, false, false, false}, {118, true, false, false}, {120, true, false, false}, {122, true, false, false},
        {123, false, false, false}, {197, false, false, false}, {198, true, false, true},  {202, true, false, true},
        {203, false, false, false}, {357, false, false, false}, {358, true, true, false},  {362, true, true, false},
        {363, false, false, false},
    };
    for (const Case& c : cases) {
        bool changed = false;
        tracks.MouseDown(c.x, 5, 0, changed);
        EXPECT_EQ(tracks.IsEdgeDrag(), c.grabbed) << "x " << c.x;
        if (c.grabbed) {
            EXPECT_EQ(tracks.IsEndEdge(), c.end) << "x " << c.x;
            EXPECT_EQ(tracks.IsLoopEdge(), c.loop) << "x " << c.x;
        }
        // Each press is released, so the next case starts with no drag in progress.
        tracks.MouseUp(c.x, 5, 0);
    }
}

// At two frames per column the start frame 12 falls at column 6, x 60, and the end frame 36 at
// column 18, x 180, so 61 and 179 are within the grab. The loop edge, also at frame 36 here, gives
// way to the end edge.
TEST_F(TracksViewImplTest, TwoFramesPerColumnHalveTheBar)
{
    list.AddPeg(12, 24, 24);
    tracks.SetFramesPerColumn(2);
    bool changed = false;
    EXPECT_TRUE(tracks.MouseDown(61, 3, 0, changed));
    EXPECT_TRUE(tracks.IsEdgeDrag());
    EXPECT_FALSE(tracks.IsEndEdge());
    tracks.MouseUp(61, 3, 0);
    EXPECT_TRUE(tracks.MouseDown(179, 3, 0, changed));
    EXPECT_TRUE(tracks.IsEndEdge());
}

// Pressing x 361 grabs the end edge at 360 with modifier bits 0x100000, which the journal shows
// unchanged as 1048576.
TEST_F(TracksViewImplTest, EdgeDragPreviewsAndCommitsThroughTheList)
{
    list.AddPeg(12, 24, 8);
    list.selectionStart = 12;
    list.selectionCount = 24;
    bool changed = false;
    EXPECT_TRUE(tracks.MouseDown(361, 5, 0x100000, changed)) << "an edge grab starts a drag";
    EXPECT_TRUE(changed);
    EXPECT_EQ(list.Rows(), std::vector<int>{0}) << "an edge grab leaves the pressed row selected";
    list.journal.clear();
    // A drag during an edge grab answers false; x 405 is column 40, frame 40, previewed as 40 - 12
    // = 28 from the selection start.
    EXPECT_FALSE(tracks.MouseDragged(405, 5, 0));
    tracks.MouseUp(-7, 5, 0);
    // Frame 40 lies 28 frames after the selection's start; on release x is
    // not raised to 0 first, so -7 is column 0, frame 0.
    EXPECT_EQ(list.journal, (std::vector<std::string>{"previewEnd 28 1048576", "moveEnd -12 1048576"}));
    EXPECT_FALSE(tracks.IsEdgeDrag());

    // x 119 grabs the start edge at 120. Dragging to -30 previews frame 0, giving 0 + 1 - 36 =
    // -35, and releasing at 50 commits frame 5, giving 5 + 1 - 36 = -30.
    tracks.MouseDown(119, 5, 0, changed);
    list.journal.clear();
    tracks.MouseDragged(-30, 5, 0);
    tracks.MouseUp(50, 5, 0);
    // Start edge: f + 1 - (start + count).
    EXPECT_EQ(list.journal, (std::vector<std::string>{"previewStart -35 0", "moveStart -30 0"}));
}

// A peg of length 0 yields no start edge at x 120 and no loop edge at x 200, so neither press
// starts a drag.
TEST_F(TracksViewImplTest, ZeroLengthBarOffersNoGrabAndNoCursorRect)
{
    list.AddPeg(12, 0, 8);
    bool changed = false;
    EXPECT_FALSE(tracks.MouseDown(120, 5, 0, changed));
    EXPECT_FALSE(tracks.IsEdgeDrag());
    tracks.MouseUp(120, 5, 0);
    EXPECT_FALSE(tracks.MouseDown(200, 5, 0, changed)) << "not even its loop edge";
    EXPECT_FALSE(tracks.IsEdgeDrag());
}

// Ten element rows; y 92 lies in row 5, y 36 in row 2 and y 161 is the last pixel of row 8, and
// 0x20000 is the modifier these calls use for Shift.
TEST_F(TracksViewImplTest, ShiftExtendsFromTheFirstSelectedRow)
{
    for (int i = 0; i < 10; ++i)
        list.AddElement(0, 5);
    bool changed = false;
    tracks.MouseDown(300, 5 * 18 + 2, 0, changed);
    tracks.MouseUp(300, 5 * 18 + 2, 0);
    EXPECT_EQ(list.Rows(), std::vector<int>{5});

    // A Shift press from anchor 5 to row 2 keeps 5 first and adds rows 2 to 4 in rising order. It
    // answers false, as no drag follows, yet reports a change.
    EXPECT_FALSE(tracks.MouseDown(300, 2 * 18, 0x20000, changed));
    EXPECT_TRUE(changed);
    tracks.MouseUp(300, 2 * 18, 0x20000);
    EXPECT_EQ(list.Rows(), (std::vector<int>{5, 2, 3, 4}));
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(list.layers[static_cast<size_t>(row)]->IsSelected(), row >= 2 && row <= 5) << "row " << row;

    // Extending again from the first selected row, 5, to row 8 replaces the earlier range instead
    // of adding to it.
    tracks.MouseDown(300, 8 * 18 + 17, 0x20000, changed);
    tracks.MouseUp(300, 8 * 18 + 17, 0);
    EXPECT_EQ(list.Rows(), (std::vector<int>{5, 6, 7, 8})) << "a Shift press is not undone by its release";
    EXPECT_FALSE(list.layers[2]->IsSelected());

    // With an empty selection, a Shift press selects the pressed row alone.
    TL_Selection none;
    list.selection = none;
    tracks.MouseDown(300, 3 * 18, 0x20000, changed);
    EXPECT_EQ(list.Rows(), std::vector<int>{3}) << "with nothing selected only the pressed row";
}

// Three rows with bars over frames 10 to 29, all selected.
TEST_F(TracksViewImplTest, ClickInsideASelectedBarReducesOnRelease)
{
    for (int i = 0; i < 3; ++i)
        list.AddElement(10, 20);
    TL_Selection three(0);
    three.Add(1);
    three.Add(2);
    list.selection = three;
    list.selectionStart = 10;
    list.selectionCount = 20;
    bool changed = true;
    // x 155 is column 15 in row 1, and the grab offset is 15 - 10 = 5 columns into the bar. The
    // press leaves the selection alone, and only the release shrinks it to the pressed row.
    EXPECT_TRUE(tracks.MouseDown(155, 18 + 4, 0, changed)) << "a press inside a selected bar may move it";
    EXPECT_FALSE(changed);
    EXPECT_EQ(list.Rows(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(tracks.GetLastColumn(), 15);
    EXPECT_EQ(tracks.GetGrabOffset(), 5);
    tracks.MouseUp(155, 18 + 4, 0);
    EXPECT_EQ(list.Rows(), std::vector<int>{1});

    // When the list refuses track moves, a press at x 255 (frame 25, inside the bar) still answers
    // true but keeps the earlier grab column 15. A press at x 305, frame 30, is past the bar and
    // selects row 0 alone.
    list.movable = false;
    list.selection = three;
    EXPECT_TRUE(tracks.MouseDown(255, 4, 0, changed)) << "refused moves still answer true";
    EXPECT_EQ(tracks.GetLastColumn(), 15) << "but set no grab";
    EXPECT_FALSE(tracks.MouseDown(305, 4, 0, changed)) << "outside the bar";
    EXPECT_TRUE(changed);
    EXPECT_EQ(list.Rows(), std::vector<int>{0});
}

// Two rows span y 0 to 35, so y -3, y 36 and x -1 all miss; each press clears both the list
// selection and the layer's own selected flag.
TEST_F(TracksViewImplTest, PressOutsideTheRowsClearsTheSelection)
{
    list.AddElement(0, 5);
    list.AddElement(0, 5);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{5, -3}, {5, 36}, {-1, 4}}) {
        list.selection = TL_Selection(1);
        list.layers[1]->SetSelected(true);
        bool changed = false;
        EXPECT_FALSE(tracks.MouseDown(x, y, 0, changed));
        EXPECT_TRUE(changed);
        EXPECT_EQ(list.selection.GetCount(), 0) << x << "," << y;
        EXPECT_FALSE(list.layers[1]->IsSelected());
    }
}

// y 20 is row 1 and y 40 lies below both rows. A row selected as a whole is kept, a row with only
// cells selected loses the cells, and a point below the rows clears the selection.
TEST_F(TracksViewImplTest, ContextMenuSelection)
{
    list.AddElement(0, 5);
    list.AddElement(0, 5);
    list.selection = TL_Selection(1);
    EXPECT_FALSE(tracks.SelectRowAt(3, 20)) << "a row selected as a whole stays";
    list.selection = TL_Selection(1, TL_CellsSelection(1, 2));
    EXPECT_TRUE(tracks.SelectRowAt(3, 20));
    EXPECT_EQ(list.selection.GetCurrentCells().GetCount(), 0);
    EXPECT_TRUE(tracks.SelectRowAt(3, 40));
    EXPECT_EQ(list.selection.GetCount(), 0);
}

// Rows 2 to 4 at 18 pixels give top 36 and bottom 90. Frame 12 at 10 pixels per column gives left
// 120, and at two frames per column it gives left 60.
TEST_F(TracksViewImplTest, DragImageRectangle)
{
    for (int i = 0; i < 6; ++i)
        list.AddElement(0, 40);
    TL_Selection rows(4);
    rows.Add(2);
    rows.Add(3);
    list.selection = rows;
    list.selectionStart = 12;
    list.selectionCount = 7;
    RECT rect = tracks.GetSelectionRect();
    EXPECT_EQ(rect.left, 120);
    EXPECT_EQ(rect.top, 36);
    EXPECT_EQ(rect.right, 200);
    EXPECT_EQ(rect.bottom, 90);
    tracks.SetFramesPerColumn(2);
    rect = tracks.GetSelectionRect();
    EXPECT_EQ(rect.left, 60);
    EXPECT_EQ(rect.right, 100);
}

// At four frames per column, frames 9 and 10 are both column 2, so the change rectangle is empty.
// Moving to frame 1, column 0, covers columns 0 to 2: 30 pixels wide from x 0.
TEST_F(TracksViewImplTest, CurrentFrameChangeRectangle)
{
    tracks.SetFramesPerColumn(4);
    tracks.SetCurrentFrame(9, 0);
    tracks.SetCurrentFrame(10, 0);
    NSRect rect = tracks.GetCurrentFrameChangeRect(NSRect{1, 2, 3, 4});
    EXPECT_EQ(rect.width, 0.0f) << "frames 9 and 10 share column 2";
    EXPECT_EQ(rect.height, 0.0f);
    tracks.SetCurrentFrame(1, 0);
    rect = tracks.GetCurrentFrameChangeRect(NSRect{});
    EXPECT_EQ(rect.x, 0.0f);
    EXPECT_EQ(rect.width, 30.0f);
    EXPECT_EQ(rect.height, 1.0f);
}

// Two 18-pixel rows give a height of 36. The element over frames 5 to 24 makes the frame count 25,
// so 250 pixels of tracks and a content width one column wider, 260. A range of 0 to 39 gives 40
// columns, 400, and current frame 60 widens the tracks to 61 columns, 610.
TEST_F(TracksViewImplTest, ContentSizes)
{
    EXPECT_EQ(tracks.GetContentHeight(), 0);
    list.AddElement(5, 20);
    list.AddElement(0, 3);
    EXPECT_EQ(tracks.GetContentHeight(), 36);
    EXPECT_EQ(tracks.GetTracksWidth(), 250);
    EXPECT_EQ(tracks.GetContentWidth(true), 260);
    tracks.SetRange(0, 39);
    EXPECT_EQ(tracks.GetContentWidth(false), 400);
    EXPECT_EQ(tracks.GetTracksWidth(), 250);
    tracks.SetCurrentFrame(60, 0);
    EXPECT_EQ(tracks.GetTracksWidth(), 610);
}

} // namespace

// The view layer's cursor rectangles, written down for the test below.
namespace {
// Every rectangle and cursor passed to NSViewRef_addCursorRect, in call order; the test clears
// both before use.
std::vector<RECT> g_cursorRects;
std::vector<NSCursorRef> g_cursorsSeen;

class FakeCursor : public NSCursor {};

// Supplies a cursor to CursorRegistry_Load while the counter in context is above zero, lowering it
// each time, so left = 1 loads exactly one. The cursor is a function-local static, so its address
// stays valid after the registry is unloaded.
int ProvideResizeCursor(NSCursorRef* cursor, std::uint32_t* id, void* context)
{
    auto* left = static_cast<int*>(context);
    if (*left == 0)
        return 0;
    --*left;
    static FakeCursor resize;
    *cursor = &resize;
    *id = 32644;
    return 1;
}
} // namespace

// Records the rectangle and cursor instead of touching a view; the view argument is ignored, so
// AddCursorRects may be given nullptr.
void NSViewRef_addCursorRect(NSViewRef, NSCursorRef cursor, RECT rect)
{
    g_cursorRects.push_back(rect);
    g_cursorsSeen.push_back(cursor);
}

// Only row 0's peg has edges: start 118-122, end 358-362 and loop 198-202, in that order, each
// spanning the 18-pixel row. The element in row 1 and the zero-length peg in row 2 add no
// rectangle.
TEST_F(TracksViewImplTest, CursorRectsOnEditableEdges)
{
    list.AddPeg(12, 24, 8);
    list.AddElement(0, 30);
    list.AddPeg(40, 0, 5);
    int left = 1;
    CursorRegistry_Load(&ProvideResizeCursor, &left);
    g_cursorRects.clear();
    g_cursorsSeen.clear();
    tracks.AddCursorRects(nullptr);
    // The cursor is looked up before unloading; the checks below compare only its address.
    NSCursorRef resize = CursorRegistry_Find(32644);
    CursorRegistry_Unload([](NSCursorRef, std::uint32_t, void*) {}, nullptr);
    ASSERT_NE(resize, nullptr);
    ASSERT_EQ(g_cursorRects.size(), 3u);
    const int expected[3][4] = {{118, 0, 122, 18}, {358, 0, 362, 18}, {198, 0, 202, 18}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g_cursorRects[static_cast<size_t>(i)].left, expected[i][0]);
        EXPECT_EQ(g_cursorRects[static_cast<size_t>(i)].top, expected[i][1]);
        EXPECT_EQ(g_cursorRects[static_cast<size_t>(i)].right, expected[i][2]);
        EXPECT_EQ(g_cursorRects[static_cast<size_t>(i)].bottom, expected[i][3]);
    }
    for (NSCursorRef cursor : g_cursorsSeen)
        EXPECT_EQ(cursor, resize);
}
