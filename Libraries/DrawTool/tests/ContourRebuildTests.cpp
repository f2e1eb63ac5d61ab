// Regions settled after an edit: fills decided from the old strokes' sides,
// higher layers' fills winning, strokes that separate nothing dropped, and
// every region's boundary sharing one colour object.

#include "support/DrawToolTestSupport.h"

#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_VectorStroke.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr uint64_t kContourRebuildRed = 7;
constexpr uint64_t kContourRebuildBlue = 8;
constexpr uint64_t kContourRebuildEraser = 1;

// Each call makes a new colour object, so two calls with one id give two distinct objects; the
// uniformity check compares object pointers, not ids.
GR_ColorRef ContourRebuildColor(uint64_t id) { return GR_ColorRef(new GR_Color(id)); }

// A counter-clockwise square: its inside lies on the left.
GR_StrokeData ContourRebuildSquare(double x0, double y0, double x1, double y1, const GR_ColorRef& inside,
                                   uint8_t type = 3)
{
    // The corners run (x0,y0), (x1,y0), (x1,y1), (x0,y1) and back to the start, which closes the
    // outline. The type is handed to DT_TestPolyline; the tests use 3 for a visible cut and 0 for
    // an invisible one.
    GR_StrokeData data = DT_TestPolyline({GR_Point2d(x0, y0), GR_Point2d(x1, y0), GR_Point2d(x1, y1),
                                          GR_Point2d(x0, y1), GR_Point2d(x0, y0)},
                                         type);
    // Only the left side gets a colour. With this corner order the left side is the inside, so the
    // outside stays unset.
    data.leftColor = inside;
    return data;
}

// The colour id filling the innermost region at the point; 0 when unfilled.
uint64_t ContourRebuildFillAt(GR_Layer& layer, double x, double y)
{
    // FindContourAt may answer null at a point outside every region, and a region may have no
    // fill. Both cases give 0, so the tests can compare the result with a plain id.
    GR_Contour* contour = layer.FindContourAt(GR_Point2d(x, y));
    const GR_ColorRef fill = contour ? contour->GetFillColor() : GR_ColorRef();
    return fill ? fill->GetColorId() : 0;
}

// The point decides which side of a boundary a stroke piece lies on. For example, a cut piece from
// (5,-5) to (5,0) gives (5,-2.5) and counts as lying outside the square.
GR_Point2d ContourRebuildMidpoint(const GR_VectorStroke& stroke)
{
    const GR_Point2d a = stroke.GetStartPoint();
    const GR_Point2d b = stroke.GetEndPoint();
    const GR_BezierPath2d& path = stroke.GetPath();
    // The middle anchor for a polyline, else the middle of its end points.
    if (path.AnchorCount() > 2)
        return path.GetAnchorPoint(path.AnchorCount() / 2);
    return GR_Point2d((a.x + b.x) / 2, (a.y + b.y) / 2);
}

// Lays a stroke straight into a layer without the drawing access, so no edit runs to settle fills
// or simplify the layer.
void ContourRebuildPlace(const GR_StrokeData& data, GR_Layer* layer)
{
    auto* stroke = new GR_VectorStroke(data, layer);
    // Set by hand because no edit is involved; the drawing access tests expect homeLayer to equal
    // layer once an edit ends.
    stroke->homeLayer = layer;
    // Any answer other than 1 means the layer did not take the stroke, and the calling test stops
    // here.
    ASSERT_EQ(layer->AddStroke(stroke), 1);
}

// A stroke lying wholly on the line x = 5.
bool ContourRebuildOnDivider(const GR_VectorStroke& stroke)
{
    // The exact float comparison holds because the divider is drawn at x = 5, which a float stores
    // exactly. A stroke with even one point off that line is not counted, and a stroke with no
    // points would count.
    for (const UT_Point2f& p : stroke.GetPath().points) {
        if (p.x != 5.0f)
            return false;
    }
    return true;
}

// Every directed stroke around a region, and the outer strokes of the
// islands in it, carry one colour object on the region's side.
bool ContourRebuildRegionsAreUniform(GR_Layer& layer, std::string& why)
{
    // For each region, every boundary stroke seen from the region's side, and the outer boundary
    // of each nested island, must point at the fill's own object. Equal ids held in separate
    // objects fail this check.
    for (GR_Contour* contour : layer.Contours()) {
        const GR_Color* fill = contour->GetFillColor().Get();
        bool uniform = true;
        contour->ForEach([&](const GR_StrokeAccess& d) { uniform = uniform && d.GetLeftColor().Get() == fill; });
        // Null islands, and islands without an outer boundary, are skipped.
        for (GR_Component* island : contour->nested) {
            if (island && island->outer)
                island->outer->ForEach(
                    [&](const GR_StrokeAccess& d) { uniform = uniform && d.GetLeftColor().Get() == fill; });
        }
        if (!uniform) {
            // The message names the region by the low corner of its bounds, so the gtest output
            // points at the region that failed.
            why = "region at " + std::to_string(contour->bounds.minX) + "," + std::to_string(contour->bounds.minY);
            return false;
        }
    }
    return true;
}

// Each test builds its drawing in a local target and points the access at it. It points the access
// back at the fixture drawing before the target goes out of scope.
class ContourRebuildTests : public ::testing::Test {
protected:
    void SetUp() override { access.SetDrawing(&drawing); }

    GR_Layer* NewLayer()
    {
        auto* layer = new GR_Layer();
        // Inserting at the current count puts the new layer on top.
        drawing.InsertLayer(layer, uint32_t(drawing.GetLayerCount()));
        return layer;
    }

    // All strokes go into one edit, so settling runs once, at EndEdit, over the whole batch. The
    // mode goes to BeginEdit; the mode test expects 3 to take the colour met most often and 1 the
    // colour made last.
    void Add(const std::vector<GR_StrokeData>& strokes, GR_Layer* layer, int mode = 1)
    {
        access.BeginEdit(mode);
        for (const GR_StrokeData& data : strokes)
            access.AddStroke(data, layer);
        access.EndEdit();
    }

    GR_VectorDrawingObj drawing;
    DT_CurrentDrawingAccess access;
};

TEST_F(ContourRebuildTests, AFilledClosedStrokeCutByANewStrokeStaysFilledOnBothSides)
{
    struct Case {
        uint8_t cutType;
        size_t cutPiecesLeft;
    };
    // A visible cut stays in its three pieces; an invisible one separates
    // regions of one fill and goes again.
    for (const Case& c : {Case{3, 3}, Case{0, 0}}) {
        SCOPED_TRACE(int(c.cutType));
        GR_VectorDrawingObj target;
        // Each case gets a fresh drawing, so the first case's cut does not carry into the second.
        access.SetDrawing(&target);
        auto* layer = new GR_Layer();
        target.InsertLayer(layer, 0);
        const GR_ColorRef red = ContourRebuildColor(kContourRebuildRed);
        Add({ContourRebuildSquare(0, 0, 10, 10, red)}, layer);
        ASSERT_EQ(ContourRebuildFillAt(*layer, 5, 5), kContourRebuildRed);
        ASSERT_EQ(ContourRebuildFillAt(*layer, 20, 20), 0u);

        // The cut reaches 5 units past the square on each side, so it can split into a piece below
        // the square, a piece inside it and a piece above it.
        Add({DT_TestLine(5, -5, 5, 15, c.cutType)}, layer);
        EXPECT_EQ(ContourRebuildFillAt(*layer, 2, 5), kContourRebuildRed);
        EXPECT_EQ(ContourRebuildFillAt(*layer, 8, 5), kContourRebuildRed);
        EXPECT_EQ(ContourRebuildFillAt(*layer, 20, 20), 0u);
        size_t cutPieces = 0;
        for (GR_VectorStroke* s : layer->Strokes()) {
            if (!ContourRebuildOnDivider(*s))
                continue;
            ++cutPieces;
            const GR_Point2d mid = ContourRebuildMidpoint(*s);
            // A midpoint with y strictly between 0 and 10 marks the inside piece: the piece
            // (5,0)-(5,10) gives y = 5. That piece must be red on both sides; the pieces outside
            // must have no colour on either side.
            const bool inside = mid.y > 0 && mid.y < 10;
            const uint64_t left = s->data.leftColor ? s->data.leftColor->GetColorId() : 0;
            const uint64_t right = s->data.rightColor ? s->data.rightColor->GetColorId() : 0;
            EXPECT_EQ(left, inside ? kContourRebuildRed : 0u);
            EXPECT_EQ(right, inside ? kContourRebuildRed : 0u);
        }
        // With a visible cut all three pieces stay. With an invisible one, no stroke on x = 5 is
        // left.
        EXPECT_EQ(cutPieces, c.cutPiecesLeft);
        std::string why;
        EXPECT_TRUE(ContourRebuildRegionsAreUniform(*layer, why)) << why;
        // Points the access back at the fixture drawing before this iteration's target is
        // destroyed.
        access.SetDrawing(&drawing);
    }
}

TEST_F(ContourRebuildTests, MergedLayersTakeTheHigherFillAndHideTheLowerLines)
{
    struct Case {
        uint64_t upperColor;
        uint64_t overlapFill;
    };
    // The eraser colour of a higher layer leaves no fill and still hides.
    for (const Case& c : {Case{kContourRebuildRed, kContourRebuildRed}, Case{kContourRebuildEraser, 0}}) {
        SCOPED_TRACE(c.upperColor);
        GR_VectorDrawingObj target;
        access.SetDrawing(&target);
        auto* lower = new GR_Layer();
        target.InsertLayer(lower, 0);
        auto* upper = new GR_Layer();
        target.InsertLayer(upper, 1);
        // Laid straight into the layers: an edit of the upper layer alone
        // would already wipe the eraser fill.
        ContourRebuildPlace(ContourRebuildSquare(0, 0, 10, 10, ContourRebuildColor(kContourRebuildBlue)), lower);
        ContourRebuildPlace(ContourRebuildSquare(5, 5, 15, 15, ContourRebuildColor(c.upperColor)), upper);

        // The merge leaves a single layer, settled as a whole; the two squares overlap on 5..10 in
        // both x and y.
        access.MergeAllLayers();
        ASSERT_EQ(target.GetLayerCount(), 1u);
        GR_Layer& merged = *target.GetLayer(0);
        // (7,7) lies in both squares, (2,2) only in the lower one and (12,12) only in the upper
        // one. The upper fill decides every point it covers, and the eraser case leaves 0 there.
        EXPECT_EQ(ContourRebuildFillAt(merged, 7, 7), c.overlapFill);
        EXPECT_EQ(ContourRebuildFillAt(merged, 2, 2), kContourRebuildBlue);
        EXPECT_EQ(ContourRebuildFillAt(merged, 12, 12), c.overlapFill);
        int visibleInside = 0;
        int visibleOutside = 0;
        for (GR_VectorStroke* s : merged.Strokes()) {
            const GR_Point2d mid = ContourRebuildMidpoint(*s);
            // A stroke whose midpoint is strictly inside the upper square is lower outline that
            // the upper fill covers, such as a piece from (10,5) to (10,10), and it must not draw.
            // The upper square's own edges lie on x or y equal to 5 or 15, so they are never
            // counted inside.
            const bool inUpper = mid.x > 5 && mid.x < 15 && mid.y > 5 && mid.y < 15;
            if (GR_DrawsLine(s->data.lineStyle))
                (inUpper ? visibleInside : visibleOutside) += 1;
        }
        EXPECT_EQ(visibleInside, 0);
        EXPECT_GT(visibleOutside, 0);
        std::string why;
        EXPECT_TRUE(ContourRebuildRegionsAreUniform(merged, why)) << why;
        access.SetDrawing(&drawing);
    }
}

TEST_F(ContourRebuildTests, TheContourEditingModeTakesTheColourMetMostOften)
{
    // Inside three nested squares: red met twice, blue once.
    const GR_ColorRef red = ContourRebuildColor(kContourRebuildRed);
    const GR_ColorRef blue = ContourRebuildColor(kContourRebuildBlue);
    // Mode 1 takes the colour made last: blue, the inner square's.
    struct Case {
        int mode;
        uint64_t fill;
    };
    // The same three squares are settled once under each mode.
    for (const Case& c : {Case{3, kContourRebuildRed}, Case{1, kContourRebuildBlue}}) {
        SCOPED_TRACE(c.mode);
        GR_VectorDrawingObj target;
        access.SetDrawing(&target);
        auto* layer = new GR_Layer();
        target.InsertLayer(layer, 0);
        Add({ContourRebuildSquare(0, 0, 30, 30, red), ContourRebuildSquare(5, 5, 25, 25, red),
             ContourRebuildSquare(10, 10, 20, 20, blue)},
            layer, c.mode);
        // (15,15) lies inside all three squares.
        EXPECT_EQ(ContourRebuildFillAt(*layer, 15, 15), c.fill);
        access.SetDrawing(&drawing);
    }
}

TEST_F(ContourRebuildTests, StrokesThatSeparateNothingAreRemovedOrHidden)
{
    enum Sides { kNoFill, kSameFill, kDifferentFills };
    struct Case {
        Sides sides;
        uint8_t type;
        int expected; // the divider's type afterwards, -1 when removed
    };
    // Reading the table: with no fill on either side, types 0 and 1 are removed and 2 is kept.
    // With equal fills, only type 0 is removed. With different fills, the divider always stays,
    // with type 0.
    const Case cases[] = {
        {kNoFill, 0, -1},         {kNoFill, 1, -1},         {kNoFill, 2, 2},
        {kSameFill, 0, -1},       {kSameFill, 1, 1},        {kSameFill, 2, 2},
        {kDifferentFills, 0, 0},  {kDifferentFills, 1, 0},  {kDifferentFills, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.sides)) + "/" + std::to_string(int(c.type)));
        GR_VectorDrawingObj target;
        access.SetDrawing(&target);
        auto* layer = new GR_Layer();
        target.InsertLayer(layer, 0);
        const GR_ColorRef red = ContourRebuildColor(kContourRebuildRed);
        // kNoFill leaves both sides unset, kSameFill uses one red object on both sides, and
        // kDifferentFills puts a blue object on the right.
        GR_ColorRef leftFill = c.sides == kNoFill ? GR_ColorRef() : red;
        GR_ColorRef rightFill = c.sides == kDifferentFills ? ContourRebuildColor(kContourRebuildBlue) : leftFill;
        // Two halves of a square with the divider between them; each half's
        // inside lies on the right of its outline.
        GR_StrokeData west = DT_TestPolyline({GR_Point2d(5, 0), GR_Point2d(0, 0), GR_Point2d(0, 10), GR_Point2d(5, 10)});
        west.rightColor = leftFill;
        GR_StrokeData east =
            DT_TestPolyline({GR_Point2d(5, 10), GR_Point2d(10, 10), GR_Point2d(10, 0), GR_Point2d(5, 0)});
        east.rightColor = rightFill;
        // The divider runs up from (5,0) to (5,10), so its left side faces the west half and its
        // right side faces the east half.
        GR_StrokeData divider = DT_TestLine(5, 0, 5, 10, c.type);
        divider.leftColor = leftFill;
        divider.rightColor = rightFill;
        Add({west, east, divider}, layer);

        // The value stays -1 when no stroke lies on x = 5 after the edit. If several strokes did,
        // the last one listed would decide.
        int found = -1;
        for (GR_VectorStroke* s : layer->Strokes()) {
            if (ContourRebuildOnDivider(*s))
                found = s->data.lineStyle.GetType();
        }
        EXPECT_EQ(found, c.expected);
        access.SetDrawing(&drawing);
    }
}

TEST_F(ContourRebuildTests, OverlappingStrokesAtAJointBecomeOneCopy)
{
    GR_Layer* layer = NewLayer();
    // Both strokes share their end points; only the style of the second differs.
    GR_StrokeData first = DT_TestLine(0, 0, 10, 0);
    GR_StrokeData second = DT_TestLine(0, 0, 10, 0);
    second.lineStyle = GR_LineStyle(4, 6, 2.0);
    Add({first, second}, layer);
    ASSERT_EQ(layer->GetStrokeCount(), 1u);
    const GR_VectorStroke* kept = *layer->StrokesBegin();
    // Either style may survive, but only one copy of the line remains.
    EXPECT_TRUE(kept->data.lineStyle == first.lineStyle || kept->data.lineStyle == second.lineStyle);
    EXPECT_EQ(kept->GetStartPoint(), GR_Point2d(0, 0));
    EXPECT_EQ(kept->GetEndPoint(), GR_Point2d(10, 0));
}

TEST_F(ContourRebuildTests, AGradientContinuesAcrossACutAndAFillWithoutAxisGetsOne)
{
    GR_Layer* layer = NewLayer();
    // The axis runs along y = 10 from x = 0 to x = 10.
    GR_GradientGeometry axis;
    axis.x0 = 0;
    axis.y0 = 10;
    axis.x1 = 10;
    axis.y1 = 10;
    const GR_ColorRef gradient(new GR_Color(kContourRebuildRed, axis));
    Add({ContourRebuildSquare(0, 0, 10, 10, gradient)}, layer);
    // After the cut, both halves must hold the very same gradient object, so the gradient
    // continues unbroken across x = 5.
    Add({DT_TestLine(5, -5, 5, 15)}, layer);
    for (const GR_Point2d& p : {GR_Point2d(2, 5), GR_Point2d(8, 5)}) {
        GR_Contour* half = layer->FindContourAt(p);
        ASSERT_NE(half, nullptr);
        EXPECT_EQ(half->GetFillColor().Get(), gradient.Get());
    }

    GR_Layer* other = NewLayer();
    const GR_ColorRef plain = ContourRebuildColor(kContourRebuildBlue);
    // A plain colour with no axis fills a square in a separate layer.
    Add({ContourRebuildSquare(20, 0, 30, 10, plain)}, other);
    GR_Contour* inside = other->FindContourAt(GR_Point2d(25, 5));
    ASSERT_NE(inside, nullptr);
    const GR_ColorRef fill = inside->GetFillColor();
    ASSERT_TRUE(fill);
    // The region gets a new object that keeps the colour's id and now has an axis, while the
    // stroke's own colour object is not reused.
    EXPECT_NE(fill.Get(), plain.Get());
    EXPECT_EQ(fill->GetColorId(), kContourRebuildBlue);
    EXPECT_TRUE(fill->HasGradientAxis());
}

TEST_F(ContourRebuildTests, RandomDrawingsEndWithOneFillObjectPerRegion)
{
    // Fixed seeds make the random drawings repeat from run to run.
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
        std::uniform_int_distribution<int> pick(0, 3);
        // Pool entry 0 means no colour; id 9 is a third colour besides the named constants.
        const GR_ColorRef pool[] = {GR_ColorRef(), ContourRebuildColor(kContourRebuildRed),
                                    ContourRebuildColor(kContourRebuildBlue), ContourRebuildColor(9)};
        GR_VectorDrawingObj target;
        access.SetDrawing(&target);
        for (int edit = 0; edit < 4; ++edit) {
            // An edit that leaves a layer empty takes it away.
            while (target.GetLayerCount() < 2)
                target.InsertLayer(new GR_Layer(), uint32_t(target.GetLayerCount()));
            std::vector<GR_StrokeData> strokes;
            for (int i = 0; i < 6; ++i) {
                GR_StrokeData data;
                // One pick in four makes a 20 by 15 square with its corner in -25..25. The other
                // picks make a line with ends in -50..50, invisible one time in four.
                if (pick(random) == 0) {
                    const double x = coordinate(random) / 2;
                    const double y = coordinate(random) / 2;
                    data = ContourRebuildSquare(x, y, x + 20, y + 15, pool[pick(random)]);
                } else {
                    data = DT_TestLine(coordinate(random), coordinate(random), coordinate(random),
                                       coordinate(random), uint8_t(pick(random) == 0 ? 0 : 3));
                    data.leftColor = pool[pick(random)];
                    data.rightColor = pool[pick(random)];
                }
                strokes.push_back(data);
            }
            // The edits alternate between layer 0 and layer 1.
            Add(strokes, target.GetLayer(uint32_t(edit % 2)));
        }
        access.MergeAllLayers();
        for (size_t i = 0; i < target.GetLayerCount(); ++i) {
            GR_Layer& layer = *target.GetLayer(uint32_t(i));
            std::string why;
            EXPECT_TRUE(ContourRebuildRegionsAreUniform(layer, why)) << why;
            for (GR_VectorStroke* s : layer.Strokes())
                EXPECT_EQ(s->layer, &layer);
        }
        access.SetDrawing(&drawing);
    }
}

TEST_F(ContourRebuildTests, RemovingAnOutlineSettlesTheIslandsItHeld)
{
    GR_Layer* layer = NewLayer();
    Add({ContourRebuildSquare(0, 0, 30, 30, ContourRebuildColor(kContourRebuildRed)),
         ContourRebuildSquare(10, 10, 20, 20, ContourRebuildColor(kContourRebuildBlue))},
        layer);
    ASSERT_EQ(ContourRebuildFillAt(*layer, 5, 5), kContourRebuildRed);
    ASSERT_EQ(ContourRebuildFillAt(*layer, 15, 15), kContourRebuildBlue);
    // The outer square is the only stroke whose bounds reach x = 30.
    GR_VectorStroke* outline = nullptr;
    for (GR_VectorStroke* s : layer->Strokes()) {
        if (s->GetPointBounds().maxX == 30)
            outline = s;
    }
    ASSERT_NE(outline, nullptr);
    access.BeginEdit(1);
    access.RemoveStroke(outline);
    access.EndEdit();
    // Only the inner blue square remains.
    ASSERT_EQ(layer->GetStrokeCount(), 1u);
    EXPECT_EQ(ContourRebuildFillAt(*layer, 15, 15), kContourRebuildBlue);
    // The island's outside is the drawing's outside now.
    const GR_VectorStroke* island = *layer->StrokesBegin();
    EXPECT_FALSE(island->data.rightColor);
}

TEST_F(ContourRebuildTests, SettlingOnlyTheRegionsAnEditReachedMatchesSettlingTheWholeLayer)
{
    for (uint32_t seed = 11; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> coordinate(-60.0, 60.0);
        std::uniform_int_distribution<int> pick(0, 3);
        const GR_ColorRef pool[] = {GR_ColorRef(), ContourRebuildColor(kContourRebuildRed),
                                    ContourRebuildColor(kContourRebuildBlue), ContourRebuildColor(9)};
        GR_VectorDrawingObj target;
        access.SetDrawing(&target);
        // All eight edits work on layer 0.
        for (int edit = 0; edit < 8; ++edit) {
            if (target.GetLayerCount() == 0)
                target.InsertLayer(new GR_Layer(), 0);
            GR_Layer* layer = target.GetLayer(0);
            access.BeginEdit(1);
            // Edits 2 and 5 remove three strokes picked at random, where the same stroke may be
            // picked twice, and then repaint one region.
            if (edit % 3 == 2 && layer->GetStrokeCount() > 0) {
                // Take a few strokes away and paint a region.
                std::vector<GR_VectorStroke*> strokes(layer->StrokesBegin(), layer->StrokesEnd());
                for (int i = 0; i < 3; ++i)
                    access.RemoveStroke(strokes[size_t(random() % strokes.size())]);
                // A random point may miss every region, and then nothing is repainted.
                GR_Contour* region = layer->FindContourAt(GR_Point2d(coordinate(random), coordinate(random)));
                if (region)
                    access.SetContourFill(region, pool[pick(random)]);
            } else {
                for (int i = 0; i < 5; ++i) {
                    GR_StrokeData data;
                    if (pick(random) == 0) {
                        const double x = coordinate(random) / 2;
                        const double y = coordinate(random) / 2;
                        data = ContourRebuildSquare(x, y, x + 12, y + 9, pool[pick(random)]);
                    } else {
                        // The x ends are divided by 3, so the lines stay within -20..20 across
                        // while their y spans -60..60.
                        data = DT_TestLine(coordinate(random) / 3, coordinate(random), coordinate(random) / 3,
                                           coordinate(random), uint8_t(pick(random) == 0 ? 0 : 3));
                        data.leftColor = pool[pick(random)];
                        data.rightColor = pool[pick(random)];
                    }
                    access.AddStroke(data, layer);
                }
            }
            access.EndEdit();
            // An edit that empties the layer takes it away, leaving nothing to compare.
            if (target.GetLayerCount() == 0)
                continue;
            GR_Layer* settled = target.GetLayer(0);
            // Snapshot of the layer as settled by the edit alone.
            const std::string local = DT_TestLayerBytes(*settled);
            access.BeginEdit(1);
            // Reruns the whole-layer passes for fills, simplification and gradients. The bytes
            // must not change, which shows the edit's local settling had already reached the same
            // state.
            access.ResolveFills(settled);
            access.SimplifyLayer(settled);
            access.RefreshGradients(settled);
            access.EndEdit();
            EXPECT_EQ(DT_TestLayerBytes(*settled), local) << "edit " << edit;
        }
        access.SetDrawing(&drawing);
    }
}

} // namespace
