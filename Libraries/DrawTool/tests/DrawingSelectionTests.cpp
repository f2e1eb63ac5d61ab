// The drawing selection: what a stroke or region brings with it, the
// answers about the selection, and its stored form, which finds strokes
// again by their points after an edit.

#include "support/DrawingSelectionTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class DrawingSelectionTests : public DT_SelectionFixture {};

TEST_F(DrawingSelectionTests, TheStoredFormHasItsFixedBytes)
{
    // Layer 0: a closed triangle, painted inside, selected as a region and
    // as a stroke (so listed twice, region first); layer 1: one line.
    GR_StrokeData triangle = DT_TestPolyline({GR_Point2d(0, 0), GR_Point2d(4, 0), GR_Point2d(0, 4), GR_Point2d(0, 0)});
    triangle.leftColor = GR_ColorRef(new GR_Color(42));
    GR_Layer* bottom = AddLayer({triangle});
    GR_Layer* top = AddLayer({DT_TestLine(8, 0, 8, 1.5)});
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(top, nullptr);

    DT_DrawingSelection selection;
    GR_SolidContourData region(FaceAt(bottom, 1, 1), 0);
    ASSERT_NE(region.contour, nullptr);
    GR_StyledStrokeData line(*top->Strokes().begin(), 0);
    GR_StyledStrokeData edge(*bottom->Strokes().begin(), 0);
    ASSERT_TRUE(selection.Add(&Access(), &line));
    ASSERT_TRUE(selection.Add(&Access(), &region));
    ASSERT_TRUE(selection.Add(&Access(), &edge));

    const std::vector<GR_Point2d> trianglePoints = {{0, 0}, {4, 0}, {0, 4}, {0, 0}};
    DT_TestBytes expected;
    expected.U32(2).U32(0).U32(2).Points(trianglePoints).Points(trianglePoints);
    expected.U32(1).U32(1).Points({{8, 0}, {8, 1.5}});
    bool wrote = false;
    EXPECT_EQ(SaveBytes(selection, &wrote), expected.bytes);
    EXPECT_TRUE(wrote);

    // Nothing selected: a layer count of 0, and reading it back selects
    // nothing but succeeds.
    DT_DrawingSelection empty;
    EXPECT_EQ(SaveBytes(empty, &wrote), std::string(4, '\0'));
    EXPECT_FALSE(wrote);
    EXPECT_TRUE(LoadBytes(selection, std::string(4, '\0'), &context));
    EXPECT_TRUE(selection.IsEmpty());
}

TEST_F(DrawingSelectionTests, AfterAnEditThatCutsOneSelectedStrokeTheUntouchedOnesAndThePaintBesideThemComeBack)
{
    // Four sides of four pens, so no side brings another with it as its line.
    GR_Layer* layer = AddLayer(Square(0, 0, {11, 12, 13, 14}, 42));
    ASSERT_NE(layer, nullptr);
    GR_VectorStroke* bottomSide = StrokeThrough(5, 0);
    GR_VectorStroke* leftSide = StrokeThrough(0, 5);
    DT_DrawingSelection selection;
    selection.SelectStrokes(&Access(), {bottomSide, leftSide});
    ASSERT_EQ(selection.GetStrokes().size(), 2u);
    ASSERT_EQ(selection.GetContours().size(), 1u); // the painted inside
    const std::string stored = SaveBytes(selection);

    // A line across the square cuts the left side (and the unselected right
    // one) and splits the painted inside in two; contour rebuilding keeps
    // both halves painted.
    AddToLayer(DT_TestPenLine(-5, 5, 15, 5, 20), layer);
    ASSERT_EQ(layer->GetStrokeCount(), 9u);

    // The stored form held the selected sides and the boundary of the
    // selected inside: of those, bottom and top are untouched and come back,
    // the cut left and right sides do not, and the painted halves beside
    // the sides that came back are selected again.
    ASSERT_TRUE(LoadBytes(selection, stored, &context));
    DT_DrawingSelection::StrokePointerSet strokes;
    for (const auto& entry : selection.GetStrokes())
        strokes.insert(entry.stroke);
    EXPECT_EQ(strokes, (DT_DrawingSelection::StrokePointerSet{StrokeThrough(5, 0), StrokeThrough(5, 10)}));
    std::set<const GR_Contour*> halves;
    for (const auto& entry : selection.GetContours()) {
        halves.insert(entry.contour);
        EXPECT_EQ(entry.contour->GetFillColor()->GetColorId(), 42u);
    }
    EXPECT_EQ(halves, (std::set<const GR_Contour*>{FaceAt(layer, 5, 2.5), FaceAt(layer, 5, 7.5)}));
    EXPECT_EQ(halves.size(), 2u);
    // The cut pieces are selected only as the boundary of those halves.
    for (GR_VectorStroke* piece : {StrokeThrough(0, 2), StrokeThrough(0, 8), StrokeThrough(10, 2)}) {
        EXPECT_EQ(strokes.count(piece), 0u);
        EXPECT_TRUE(selection.IsStrokeSelected(piece));
    }
    EXPECT_FALSE(selection.IsStrokeSelected(StrokeThrough(-3, 5)));
}

TEST_F(DrawingSelectionTests, ReadingSkipsLayersAndStrokesItCannotFindAndStaysInStep)
{
    AddLayer({DT_TestLine(0, 0, 3, 0), DT_TestLine(0, 5, 3, 5)});
    DT_TestBytes form;
    form.U32(3);
    form.U32(0).U32(2).Points({{0, 0}, {3, 0.5}}).Points({{0, 5}, {3, 5}}); // the first no longer matches
    form.U32(7).U32(1).Points({{0, 0}, {3, 0}});                           // no layer 7
    form.U32(0).U32(1).Points({{0, 0}, {3, 0}});                           // read after the missing layer
    DT_DrawingSelection selection;
    ASSERT_TRUE(LoadBytes(selection, form.bytes, &context));
    EXPECT_EQ(selection.GetStrokes().size(), 2u);
    EXPECT_TRUE(selection.IsStrokeSelected(StrokeThrough(1, 0)));
    EXPECT_TRUE(selection.IsStrokeSelected(StrokeThrough(1, 5)));

    // Without a vector drawing in the current cell nothing is read.
    AS_GetCurrentCell().SetCell(0, 1); // the bitmap level
    EXPECT_FALSE(LoadBytes(selection, form.bytes, &context));
    EXPECT_EQ(selection.GetStrokes().size(), 2u);
}

TEST_F(DrawingSelectionTests, AStrokeBringsItsWholeLineButLeavesAlone)
{
    GR_Layer* layer = AddLayer({DT_TestPenLine(-10, 0, 10, 0, 5)});
    AddToLayer(DT_TestPenLine(0, -5, 0, 5, 7), layer);
    GR_VectorStroke* leftPiece = StrokeThrough(-5, 0);
    GR_VectorStroke* rightPiece = StrokeThrough(5, 0);
    ASSERT_NE(leftPiece, rightPiece);

    DT_DrawingSelection selection;
    GR_StyledStrokeData left(leftPiece, 0), right(rightPiece, 0);
    ASSERT_TRUE(selection.Add(&Access(), &left));
    EXPECT_TRUE(selection.Contains(&right));
    EXPECT_EQ(selection.GetStrokes().size(), 2u);
    EXPECT_TRUE(selection.Remove(&left));
    EXPECT_FALSE(selection.Contains(&left));
    EXPECT_TRUE(selection.Contains(&right));
    EXPECT_FALSE(selection.Remove(&left));

    GR_AnchorData<int> other(3);
    EXPECT_FALSE(DT_DrawingSelection::IsSelectable(&other));
    EXPECT_FALSE(selection.Add(&Access(), &other));
    EXPECT_EQ(selection.GetStrokes().size(), 1u);
}

TEST_F(DrawingSelectionTests, ALayerSelectsItsVisibleLinesAndItsPaintedRegions)
{
    std::vector<GR_StrokeData> strokes = Square(0, 0, {11, 11, 11, 11}, 42);
    strokes.push_back(DT_TestPenLine(20, 0, 30, 0, 9, 1)); // a cutter line: no line of its own
    strokes.push_back(DT_TestPenLine(20, 5, 30, 5, 9, 0));
    GR_Layer* layer = AddLayer(strokes);
    DT_DrawingSelection selection;
    ASSERT_TRUE(selection.SelectLayer(&Access(), layer));
    EXPECT_EQ(selection.GetStrokes().size(), 4u);
    ASSERT_EQ(selection.GetContours().size(), 1u);
    const GR_Box2d box = selection.GetBounds();
    EXPECT_EQ(box.empty, 0);
    EXPECT_EQ(box.minX, 0.0);
    EXPECT_EQ(box.maxX, 10.0);
    EXPECT_EQ(box.maxY, 10.0);
}

TEST_F(DrawingSelectionTests, PenWidthAndColourComeFromTheFirstSelectedThatHasThem)
{
    // Made first, so first in set order: a region nobody painted.
    GR_Layer* layer = AddLayer(Square(0, 0, {1, 1, 1, 1}, 0));
    GR_Layer* upper = AddLayer(Square(20, 0, {2, 2, 2, 2}, 42));
    GR_StrokeData wide = DT_TestPenLine(40, 0, 50, 0, 77, 4);
    wide.lineStyle = GR_LineStyle(4, 77, 2.7);
    AddToLayer(wide, layer);
    GR_SolidContourData unpainted(FaceAt(layer, 5, 5), 0);
    GR_SolidContourData painted(FaceAt(upper, 25, 5), 0);
    ASSERT_NE(painted.contour, nullptr);
    ASSERT_TRUE(painted.contour->GetFillColor());
    ASSERT_NE(unpainted.contour, nullptr);
    ASSERT_FALSE(unpainted.contour->GetFillColor());

    struct Case {
        const char* name;
        std::vector<const GR_ManipulableObj*> objects;
        bool hasWidth;
        int width;
        bool hasColor;
        uint64_t color;
    };
    GR_StyledStrokeData thin(StrokeThrough(5, 0), 0);
    GR_StyledStrokeData thick(StrokeThrough(45, 0), 0);
    const Case cases[] = {
        {"an unpainted region alone", {&unpainted}, false, 0, false, 0},
        {"an unpainted and a painted region", {&unpainted, &painted}, false, 0, true, 42},
        {"an unpainted region and a line", {&unpainted, &thin}, true, 0, true, 1},
        {"a line of width 2.7", {&thick}, true, 2, true, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DT_DrawingSelection selection;
        for (const GR_ManipulableObj* obj : c.objects)
            selection.Add(nullptr, obj);
        int width = -1;
        uint64_t color = 0;
        EXPECT_EQ(selection.GetPenWidth(width), c.hasWidth);
        if (c.hasWidth)
            EXPECT_EQ(width, c.width);
        EXPECT_EQ(selection.GetColorId(color), c.hasColor);
        if (c.hasColor)
            EXPECT_EQ(color, c.color);
    }
}

TEST_F(DrawingSelectionTests, TheRememberedFormBringsTheSelectionBackAgainAndAgain)
{
    GR_Layer* layer = AddLayer(Square(0, 0, {11, 12, 13, 14}, 42));
    ASSERT_NE(layer, nullptr);
    DT_Selection selection;
    selection.CacheForClipboard();
    EXPECT_FALSE(selection.HasCache()); // nothing selected, nothing remembered

    GR_SolidContourData region(FaceAt(layer, 5, 5), 0);
    selection.GetDrawingSelection().Add(&Access(), &region);
    selection.CacheForClipboard();
    ASSERT_TRUE(selection.HasCache());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        selection.Clear();
        ASSERT_TRUE(selection.IsEmpty());
        selection.RestoreFromCache(&context);
        // The boundary strokes are found by their points and bring the
        // painted region beside them.
        EXPECT_EQ(selection.GetDrawingSelection().GetStrokes().size(), 4u);
        ASSERT_EQ(selection.GetDrawingSelection().GetContours().size(), 1u);
        EXPECT_EQ(selection.GetDrawingSelection().GetContours().begin()->contour, FaceAt(layer, 5, 5));
    }
    selection.DropCache();
    selection.Clear();
    selection.RestoreFromCache(&context);
    EXPECT_TRUE(selection.IsEmpty());
}

} // namespace
