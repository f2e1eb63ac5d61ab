// The timeline's model: colours, tracks, layers' frame marks and edge rules,
// selections, the list's rectangle selection, the mapper and the window
// requests.

#include "support/FakeLayerList.h"

#include "Color/CM_HLS.h"
#include "Draw/TL_ColorUtils.h"
#include "Draw/TL_DrawingSymbol.h"
#include "Draw/TL_TimelineMapper.h"
#include "Model/TL_CameraLayer.h"
#include "Model/TL_ElementLayer.h"
#include "Model/TL_MediaLayer.h"
#include "Model/TL_PegLayer.h"
#include "Model/TL_SoundLayer.h"
#include "String/UT_String.h"
#include "Window/TimelineControllerRef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the timeline's model types against fixed expected values. It covers colour arithmetic and
// installable system colours, track symbol slots, and each layer kind's type name, tree and edge
// rules. It also covers the frame marks that drag previews set, cell and row selections, the layer
// list's rectangle selection and subtree frames, the frame-to-column mapper, HLS conversion, and
// the forwarding of window requests. Layers are mostly made through FakeLayerList, which gives
// each one the next row in order of creation. Each TEST builds its own list and layers.
const TL_Color kModelBar(100, 150, 200, 255);

// Adds an element layer with a fixed name, fixed colours and fixed flags, so only start, length
// and depth vary. With the last argument false it is the vector kind; the kinds test passes true
// to get the image kind.
TL_ElementLayer* AddElement(FakeLayerList& list, int start, int length, int depth = 1)
{
    return list.AddLayer<TL_ElementLayer>("E", depth, true, false, start, length, kModelBar, kModelBar, nullptr,
                                          false, false);
}

TEST(TimelineColor, DarkerAndLighterClampAndAreOpaque)
{
    // Each channel moves by 64, is clamped to 0..255, and alpha becomes 255 whatever it was.
    // Darker: 10-64 clamps to 0, 200-64 gives 136 and 64-64 gives 0. Lighter: 200+64 and 191+64
    // clamp to 255, and 100+64 gives 164.
    EXPECT_EQ(TL_Color(10, 200, 64, 0).Darker(), TL_Color(0, 136, 0, 255));
    EXPECT_EQ(TL_Color(200, 100, 191, 7).Lighter(), TL_Color(255, 164, 255, 255));
}

TEST(TimelineColor, SystemColorsComeFromTheInstalledSourceTruncated)
{
    TL_SystemColors fixed;
    fixed.lightGray = [](float* r, float* g, float* b) { *r = 0.999f, *g = 0.5f, *b = 0.0f; };
    fixed.controlDarkShadow = [](float* r, float* g, float* b) { *r = *g = *b = 0.25f; };
    // Install returns the set it replaces, and the test puts that set back at the end so later
    // tests see the usual colours.
    const TL_SystemColors before = TL_ColorUtils_install(fixed);
    // Components in 0..1 are scaled by 255 and truncated: 0.999 gives 254, 0.5 gives 127 and 0.25
    // gives 63.
    EXPECT_EQ(TL_Color::LightGray(), TL_Color(254, 127, 0, 255));
    EXPECT_EQ(TL_Color::ControlDarkShadow(), TL_Color(63, 63, 63, 255));
    // Not installed: the fixed grey.
    EXPECT_EQ(TL_Color::ControlShadow(), TL_Color(127, 127, 127, 255));
    TL_ColorUtils_install(before);
}

TEST(TimelineTrack, SetLengthEmptiesEverySymbolSlotEvenAtTheSameLength)
{
    TL_Track track(3, 4, kModelBar, kModelBar);
    track.SetSymbol(0, TL_ElementLayer::GetKeySymbol());
    track.SetSymbol(3, TL_ElementLayer::GetHoldSymbol());
    // The constructor's length was already 4, yet both symbols set above come back empty.
    track.SetLength(4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(track.GetSymbol(i), nullptr) << i;
    // Growing from 4 to 6 leaves the new slots empty too.
    track.SetLength(6);
    EXPECT_EQ(track.GetSymbol(5), nullptr);
}

TEST(TimelineLayer, KindsAnswerTheirTypeNamesAndTreeRules)
{
    FakeLayerList list;
    const TL_Layer* vector = AddElement(list, 0, 1);
    const TL_Layer* image =
        list.AddLayer<TL_ElementLayer>("I", 1, true, false, 0, 1, kModelBar, kModelBar, nullptr, false, true);
    const TL_Layer* peg =
        list.AddLayer<TL_PegLayer>("P", 1, true, false, 0, 5, kModelBar, kModelBar, nullptr, false, 5, &list);
    const TL_Layer* media =
        list.AddLayer<TL_MediaLayer>("M", 1, true, false, 0, 1, kModelBar, kModelBar, nullptr, false);
    const TL_Layer* sound = list.AddLayer<TL_SoundLayer>("S", 1, true, false, 0, 1, kModelBar, kModelBar, nullptr,
                                                         false, nullptr, &list);
    const TL_Layer* camera = list.AddLayer<TL_CameraLayer>("C", 1, true, false, 0, 5, kModelBar, kModelBar,
                                                           nullptr, true, false, &list);
    // One row per layer kind: the expected type name, whether it may parent, whether it may be a
    // child, whether both bar edges can be dragged, and its minimum and loop lengths. Every kind
    // but the peg answers -1 for the loop.
    struct Row {
        const TL_Layer* layer;
        std::string name;
        bool parent, child, edges;
        int minLength, loop;
    };
    const Row rows[] = {
        {vector, "vector_element", false, true, false, 1, -1}, {image, "image_element", false, true, false, 1, -1},
        {peg, "peg_element", true, true, true, 3, 5},          {media, "media_element", false, true, false, 1, -1},
        {sound, "sound_element", false, false, false, 1, -1},  {camera, "camera_element", false, true, true, 3, -1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.layer->GetTypeName(), row.name);
        EXPECT_EQ(row.layer->CanHaveChildren(), row.parent) << row.name;
        EXPECT_EQ(row.layer->CanBeChild(), row.child) << row.name;
        EXPECT_EQ(row.layer->CanMoveEndEdge(), row.edges) << row.name;
        EXPECT_EQ(row.layer->CanMoveStartEdge(), row.edges) << row.name;
        EXPECT_EQ(row.layer->GetMinLength(), row.minLength) << row.name;
        EXPECT_EQ(row.layer->GetLoopLength(), row.loop) << row.name;
        // With the default cells selection each of these kinds can move its track, but not with a
        // one-cell run starting at 0.
        EXPECT_TRUE(row.layer->CanMoveTrack(TL_CellsSelection())) << row.name;
        EXPECT_FALSE(row.layer->CanMoveTrack(TL_CellsSelection(0, 1))) << row.name;
    }
    EXPECT_TRUE(camera->IsBold());
    // A bar of length 0 cannot be moved, even with the default selection.
    EXPECT_FALSE(AddElement(list, 4, 0)->CanMoveTrack(TL_CellsSelection()));
}

TEST(TimelineLayer, NoteIsCopiedAndRemovedByNull)
{
    const std::string note = "remember";
    TL_ElementLayer layer("E", 1, true, false, 0, 1, kModelBar, kModelBar, &note, false, false);
    ASSERT_NE(layer.GetNote(), nullptr);
    // The layer keeps its own copy of the note, so its pointer differs from the caller's string.
    EXPECT_NE(layer.GetNote(), &note);
    EXPECT_EQ(*layer.GetNote(), "remember");
    layer.SetNote(nullptr);
    EXPECT_EQ(layer.GetNote(), nullptr);
}

TEST(TimelineLayer, FrameMarksFollowTheirFormulas)
{
    FakeLayerList list;
    TL_Layer* layer = AddElement(list, 10, 6);
    // Each case applies one mark setter to the same layer, whose bar covers 10..15. The next
    // setter replaces the mark, so each expected start and count belong to that setter alone.
    struct Case {
        const char* label;
        void (*apply)(TL_Layer&);
        int start, count;
        TL_Color color;
    };
    // The range mark takes its start and count as given. The loop edge mark starts at the bar's
    // start and covers offset+1 frames, so 3 gives 4. The moves start at 18 and keep the bar's 6
    // frames, or the run's 3.
    const Case cases[] = {
        {"move whole", [](TL_Layer& l) { l.SetMoveMark(2, 20, TL_CellsSelection()); }, 18, 6, TL_MoveMarkColor()},
        {"move run", [](TL_Layer& l) { l.SetMoveMark(2, 20, TL_CellsSelection(1, 3)); }, 18, 3, TL_MoveMarkColor()},
        {"end edge", [](TL_Layer& l) { l.SetEndEdgeMark(8, 0); }, 10, 9, TL_MoveMarkColor()},
        {"start edge", [](TL_Layer& l) { l.SetStartEdgeMark(-3, 0); }, 12, 4, TL_MoveMarkColor()},
        {"range", [](TL_Layer& l) { l.SetRangeMark(4, 2); }, 4, 2, TL_MoveMarkColor()},
        {"loop edge", [](TL_Layer& l) { l.SetLoopEdgeMark(3); }, 10, 4, TL_LoopMarkColor()},
    };
    for (const Case& c : cases) {
        c.apply(*layer);
        EXPECT_EQ(layer->GetMarkStart(), c.start) << c.label;
        EXPECT_EQ(layer->GetMarkCount(), c.count) << c.label;
        EXPECT_EQ(layer->GetMarkColor(), c.color) << c.label;
    }
    // The last frame is start+length-1, here 10+6-1=15. Passing true also counts the mark, so a
    // mark at 14 of 5 frames gives 14+5-1=18.
    EXPECT_EQ(layer->GetLastFrame(false), 15);
    layer->SetRangeMark(14, 5);
    EXPECT_EQ(layer->GetLastFrame(true), 18);
    layer->ClearMoveMark(0, 0, TL_CellsSelection());
    EXPECT_EQ(layer->GetMarkCount(), 0);
    // An empty bar at 7 gives 7+0-1=6, one before its start.
    EXPECT_EQ(AddElement(list, 7, 0)->GetLastFrame(false), 6);
}

TEST(TimelinePegLayer, EndEdgeDragFollowsTheLoopOnlyWhenItSpansTheBar)
{
    // Each case drags the end edge of a fresh peg whose bar covers 0..9, then ends the drag.
    // loopAfter is the loop length afterwards, and green means the preview used the detached-loop
    // colour.
    struct Case {
        const char* label;
        int loop, lastOffset;
        unsigned modifiers;
        int loopAfter;
        bool green;
    };
    // With a loop covering the whole bar (10 of 10) and no Command key, the loop becomes
    // lastOffset+1: 14 gives 15 and 5 gives 6. With Command held, or with a loop of 4, the loop is
    // only cut to the new end: min(10,15)=10, min(10,6)=6, and 4 stays 4. An offset of 0 still
    // leaves 3.
    const Case cases[] = {
        {"loop spans the bar: grows with it", 10, 14, 0, 15, false},
        {"loop spans the bar: shrinks with it", 10, 5, 0, 6, false},
        {"Command: only cut", 10, 14, TL_kCommandModifier, 10, true},
        {"Command: cut to the new end", 10, 5, TL_kCommandModifier, 6, true},
        {"shorter loop: only cut", 4, 14, 0, 4, true},
        {"never below 3", 10, 0, 0, 3, false},
    };
    for (const Case& c : cases) {
        TL_PegLayer peg("P", 1, true, false, 0, 10, kModelBar, kModelBar, nullptr, false, c.loop, nullptr);
        peg.SetEndEdgeMark(c.lastOffset, c.modifiers);
        EXPECT_EQ(peg.GetMarkColor(), c.green ? TL_DetachedLoopMarkColor() : TL_MoveMarkColor()) << c.label;
        peg.EndEndEdgeDrag(c.lastOffset, c.modifiers);
        EXPECT_EQ(peg.GetLoopLength(), c.loopAfter) << c.label;
        // Ending the drag also clears the preview mark.
        EXPECT_EQ(peg.GetMarkCount(), 0) << c.label;
    }
}

TEST(TimelinePegLayer, StartEdgeAndLoopEdgeDrags)
{
    TL_PegLayer peg("P", 1, true, false, 0, 10, kModelBar, kModelBar, nullptr, false, 10, nullptr);
    peg.EndStartEdgeDrag(-12);
    // A start edge drag of -12 on a loop of 10 gives 13. Below, -2 on a loop of 4 gives 3, which
    // is also the peg's minimum length in the kinds table.
    EXPECT_EQ(peg.GetLoopLength(), 13);
    peg.SetLoopLength(4);
    peg.EndStartEdgeDrag(-2);
    EXPECT_EQ(peg.GetLoopLength(), 3);

    // The key symbol at 9 shows that the loop edge drag resizes the track, and resizing empties
    // every slot.
    peg.GetTrack().SetSymbol(9, TL_ElementLayer::GetKeySymbol());
    peg.SetLoopEdgeMark(13);
    // Dropping the loop edge at offset 13 sets the loop to 14 and grows the track to match.
    peg.EndLoopEdgeDrag(13);
    EXPECT_EQ(peg.GetLoopLength(), 14);
    EXPECT_EQ(peg.GetTrack().GetLength(), 14);
    EXPECT_EQ(peg.GetTrack().GetSymbol(9), nullptr);
    EXPECT_EQ(peg.GetMarkCount(), 0);
    // A shorter loop, offset 4 giving 5, leaves the track at 14, so the track only grows here.
    peg.EndLoopEdgeDrag(4);
    EXPECT_EQ(peg.GetLoopLength(), 5);
    EXPECT_EQ(peg.GetTrack().GetLength(), 14);
}

TEST(TimelineCellsSelection, RunIterationAndContains)
{
    // A count of 0 is the whole selection: it keeps its start but has no first run and contains no
    // frame. A run of 3 from 2 covers frames 2, 3 and 4 and has no second run.
    const TL_CellsSelection whole(5, 0);
    EXPECT_EQ(whole.GetFirst(), -1);
    EXPECT_EQ(whole.GetStart(), 5);
    EXPECT_FALSE(whole.Contains(5));
    const TL_CellsSelection run(2, 3);
    EXPECT_EQ(run.GetFirst(), 2);
    EXPECT_EQ(run.GetNext(), -1);
    EXPECT_EQ(run.GetRunLength(), 3);
    EXPECT_FALSE(run.Contains(1));
    EXPECT_TRUE(run.Contains(4));
    EXPECT_FALSE(run.Contains(5));
}

TEST(TimelineSelection, ReadingAddingRemovingAndCopying)
{
    TL_Selection empty;
    EXPECT_EQ(empty.First(), -1);
    EXPECT_EQ(empty.GetAnchor(), -1);

    TL_Selection selection(4, TL_CellsSelection(1, 2));
    selection.Add(9);
    // Row 4 is already present, so adding it again with other cells changes nothing and its cells
    // stay (1, 2). Removing the absent row 12 is a no-op, which leaves a count of 2.
    selection.AddWithCells(4, TL_CellsSelection(7, 7));
    selection.Remove(12);
    EXPECT_EQ(selection.GetCount(), 2);
    std::vector<int> read;
    // First and Next walk the rows in insertion order and return -1 past the end, also on later
    // calls.
    for (int row = selection.First(); row != -1; row = selection.Next())
        read.push_back(row);
    EXPECT_EQ(read, (std::vector<int>{4, 9}));
    EXPECT_EQ(selection.Next(), -1);

    // Find sets the current cells: a missing row leaves the default cells, and a found row gives
    // its own.
    EXPECT_FALSE(selection.Find(3));
    EXPECT_EQ(selection.GetCurrentCells(), TL_CellsSelection());
    EXPECT_TRUE(selection.Find(4));
    EXPECT_EQ(selection.GetCurrentCells(), TL_CellsSelection(1, 2));

    selection.SetAnchor(9);
    TL_Selection copy;
    // Assignment copies rows, cells and anchor, and self-assignment keeps them. The copy is
    // unaffected when the source later loses row 4.
    copy = selection;
    copy = copy;
    EXPECT_EQ(copy.GetAnchor(), 9);
    EXPECT_EQ(copy.GetCount(), 2);
    selection.Remove(4);
    EXPECT_EQ(selection.First(), 9);
    EXPECT_EQ(copy.First(), 4);
}

TEST(TimelineSelection, SortKeepsEachRowWithItsCells)
{
    TL_Selection selection(7, TL_CellsSelection(1, 3));
    selection.Add(2);
    selection.AddWithCells(5, TL_CellsSelection(4, 1));
    selection.SetAnchor(7);
    // Sort orders the rows ascending, so 7, 2, 5 becomes 2, 5, 7, and each row's cells move with
    // it. Row 2 was added without cells and reads (0, 0). The anchor stays 7.
    selection.Sort();
    EXPECT_EQ(selection.GetAt(0), 2);
    EXPECT_EQ(selection.GetAt(1), 5);
    EXPECT_EQ(selection.GetAt(2), 7);
    EXPECT_EQ(selection.GetCellsAt(0), TL_CellsSelection(0, 0));
    EXPECT_EQ(selection.GetCellsAt(1), TL_CellsSelection(4, 1));
    EXPECT_EQ(selection.GetCellsAt(2), TL_CellsSelection(1, 3));
    EXPECT_EQ(selection.GetAnchor(), 7);
}

// One rectangle selection: two corners, each a row and a frame, plus the rows and per-row cells
// expected in visiting order.
struct RangeCase {
    const char* label;
    int rowA, frameA, rowB, frameB;
    std::vector<int> rows;
    std::vector<TL_CellsSelection> cells;
};

TEST(TimelineLayerList, SelectRangeStopsAtTheFirstRowOutsideTheFrames)
{
    FakeLayerList list;
    AddElement(list, 0, 10);  // row 0
    AddElement(list, 4, 4);   // row 1
    AddElement(list, 20, 5);  // row 2: wholly after
    AddElement(list, 2, 10);  // row 3
    AddElement(list, 6, 0);   // row 4: empty, inside the range
    AddElement(list, 3, 0);   // row 5: empty, at the range's start
    // Rows are visited from rowA toward rowB, and the visit stops at the first row with no frame
    // in the range. Down from row 0 to row 3 over frames 5..9 stops at row 2. Row 0 gets offset 5
    // and 5 frames; row 1, starting at 4, gets offset 1 and 3 frames. Swapping the corners visits
    // row 1, then row 0. Over frames 3..8, row 3 gets offset 1 and 6 frames. An empty bar inside
    // the range is taken whole as (0, 0), but one at the range's start selects nothing.
    const RangeCase cases[] = {
        {"down", 0, 5, 3, 9, {0, 1}, {{5, 5}, {1, 3}}},
        {"up, frames swapped", 1, 9, 0, 5, {1, 0}, {{1, 3}, {5, 5}}},
        {"bar starting after the first frame", 1, 2, 1, 5, {1}, {{0, 2}}},
        {"empty bar inside: whole layer", 3, 3, 4, 8, {3, 4}, {{1, 6}, {0, 0}}},
        {"empty bar at the start ends the visit", 5, 3, 3, 8, {}, {}},
    };
    for (const RangeCase& c : cases) {
        list.SelectRange(c.rowA, c.frameA, c.rowB, c.frameB);
        const TL_Selection selection = list.GetRowSelection();
        ASSERT_EQ(selection.GetCount(), static_cast<int>(c.rows.size())) << c.label;
        for (int i = 0; i < selection.GetCount(); ++i) {
            EXPECT_EQ(selection.GetAt(i), c.rows[static_cast<size_t>(i)]) << c.label;
            EXPECT_EQ(selection.GetCellsAt(i), c.cells[static_cast<size_t>(i)]) << c.label;
        }
        // A range selection leaves no anchor.
        EXPECT_EQ(selection.GetAnchor(), -1) << c.label;
    }
}

TEST(TimelineLayerList, ClearMovePreviewsClearsOnlySelectedRows)
{
    FakeLayerList list;
    TL_Layer* a = AddElement(list, 0, 5);
    TL_Layer* b = AddElement(list, 0, 5);
    TL_Layer* c = AddElement(list, 0, 5);
    for (TL_Layer* layer : {a, b, c})
        layer->SetRangeMark(1, 2);
    // Rows 2 and 0 are selected, so only row 1 keeps its mark.
    TL_Selection selection(2);
    selection.Add(0);
    list.SetRowSelection(selection);
    list.ClearMovePreviews();
    EXPECT_EQ(a->GetMarkCount(), 0);
    EXPECT_EQ(b->GetMarkCount(), 2);
    EXPECT_EQ(c->GetMarkCount(), 0);
}

TEST(TimelineLayerList, LayerRowsAndSubtreeFrames)
{
    FakeLayerList list;
    TL_Layer* peg =
        list.AddLayer<TL_PegLayer>("P", 1, true, false, 4, 6, kModelBar, kModelBar, nullptr, false, 6, &list);
    // The depths make row 0 the peg, rows 1 and 2 its children, row 3 a grandchild, and row 4,
    // back at depth 1, a sibling.
    AddElement(list, 2, 3, 2);
    AddElement(list, 30, 0, 2);  // empty: not counted
    AddElement(list, 8, 10, 3);
    AddElement(list, 50, 5, 1);  // a sibling, not a child
    TL_ElementLayer outside("O", 1, true, false, 0, 1, kModelBar, kModelBar, nullptr, false, false);
    EXPECT_EQ(list.GetLayerRow(list.GetRowLayer(3)), 3);
    // A layer not in the list gets the row count, 5, from GetLayerRow, but -1 from FindLayerRow.
    EXPECT_EQ(list.GetLayerRow(&outside), 5);
    EXPECT_EQ(list.FindLayerRow(&outside), -1);
    int first = -1, count = -1;
    // The subtree spans the earliest start and latest end of its non-empty bars. The child at 2
    // and the grandchild's last frame, 8+10-1=17, give first 2 and count 17-2+1=16. The empty
    // child at 30 and the sibling at 50 are left out.
    list.GetSubtreeFrames(peg, &first, &count);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(count, 16);
}

TEST(TimelineMapper, TruncatesTowardZero)
{
    TL_TimelineMapper mapper;
    // By default there is one frame per column. With 2, division truncates toward zero, so -1 maps
    // to column 0 and -2 to -1. ColumnToFrame multiplies back, so column 2 gives frame 4.
    EXPECT_EQ(mapper.FrameToColumn(7), 7);
    mapper.SetFramesPerColumn(2);
    const int frames[][2] = {{4, 2}, {5, 2}, {-1, 0}, {-2, -1}, {0, 0}};
    for (const auto& [frame, column] : frames)
        EXPECT_EQ(mapper.FrameToColumn(frame), column) << frame;
    EXPECT_EQ(mapper.ColumnToFrame(2), 4);
}

TEST(ColorHLS, ConvertsAndComesBack)
{
    struct Case {
        uint32_t color;
        float hue, saturation, lightness;
    };
    // The table pairs 0x0000FF with hue 0 and 0xFF0000 with hue 240, so the lowest byte is the
    // channel at hue 0. Grey gets hue 0 and saturation 0, with lightness 128/255.
    const Case cases[] = {
        {0x0000FF, 0.0f, 1.0f, 0.5f},    {0x00FF00, 120.0f, 1.0f, 0.5f}, {0xFF0000, 240.0f, 1.0f, 0.5f},
        {0xFFFFFF, 0.0f, 0.0f, 1.0f},    {0x000000, 0.0f, 0.0f, 0.0f},   {0x808080, 0.0f, 0.0f, 128 / 255.0f},
        {0x00FFFF, 60.0f, 1.0f, 0.5f},   {0xC89664, 210.0f, 0.4762f, 0.5882f},
    };
    for (const Case& c : cases) {
        CM_HLSColor hls;
        CM_ColorToHLS(c.color, &hls);
        EXPECT_NEAR(hls.hue, c.hue, 0.01f) << std::hex << c.color;
        EXPECT_NEAR(hls.saturation, c.saturation, 0.001f) << std::hex << c.color;
        EXPECT_NEAR(hls.lightness, c.lightness, 0.001f) << std::hex << c.color;
        // Starting at 1 means a conversion that writes nothing fails the round trip for every
        // case.
        uint32_t back = 1;
        CM_HLSToColor(hls, &back);
        EXPECT_EQ(back, c.color) << std::hex << c.color;
    }
}

// Records each request as a line in calls, writes fixed results into the out arguments ("New", 12
// and 3), and returns answer.
class RecordingController : public TimelineControllerInterface {
public:
    std::vector<std::string> calls;
    bool answer = true;

    bool askForNewLevelName(UT_String& newName, const UT_String& title, const UT_String& oldName) override
    {
        calls.push_back("name " + std::string(title.c_str()) + " " + oldName.c_str());
        newName = UT_String("New");
        return answer;
    }
    bool askForInteger(int* value, const UT_String&, const UT_String&, int minValue, int maxValue) override
    {
        calls.push_back("integer " + std::to_string(*value) + " " + std::to_string(minValue) + " " +
                        std::to_string(maxValue));
        *value = 12;
        return answer;
    }
    void update() override { calls.push_back("update"); }
    void updateTrackViews() override { calls.push_back("tracks"); }
    bool askForExposure(int* newExposure, int oldExposure) override
    {
        calls.push_back("exposure " + std::to_string(oldExposure));
        *newExposure = 3;
        return answer;
    }
    void updateWindowTitle(int scene) override { calls.push_back("title " + std::to_string(scene)); }
    void setupPlayBackRange() override { calls.push_back("range"); }
};

TEST(TimelineWindowRequests, EachRequestReachesTheControllerAndNullIgnoresThem)
{
    RecordingController window;
    UT_String name;
    int value = 5;
    int exposure = 0;
    // Each forwarder passes its arguments to the controller unchanged and returns its answer, so
    // calls ends up holding the requests in call order.
    EXPECT_TRUE(TimelineControllerRef_askForNewLevelName(&window, name, UT_String("Rename"), UT_String("Old")));
    EXPECT_EQ(std::string(name.c_str()), "New");
    EXPECT_TRUE(TimelineControllerRef_askForInteger(&window, &value, UT_String("T"), UT_String("C"), 1, 16000));
    EXPECT_EQ(value, 12);
    TimelineControllerRef_update(&window);
    TimelineControllerRef_updateTrackViews(&window);
    EXPECT_TRUE(TimelineControllerRef_askForExposure(&window, &exposure, 2));
    EXPECT_EQ(exposure, 3);
    TimelineControllerRef_updateWindowTitle(&window, 4);
    TimelineControllerRef_setupPlayBackRange(&window);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"name Rename Old", "integer 5 1 16000", "update", "tracks",
                                                      "exposure 2", "title 4", "range"}));

    value = 5;
    // With no controller, the forwarder returns false and leaves the value as it was; update on
    // null does nothing.
    EXPECT_FALSE(TimelineControllerRef_askForInteger(nullptr, &value, UT_String("T"), UT_String("C"), 1, 9));
    EXPECT_EQ(value, 5);
    TimelineControllerRef_update(nullptr);
}

} // namespace
