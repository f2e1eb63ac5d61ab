// The close gap tool: which hits lie at one place, a small gap bridged so
// that the region it bounds closes (a large one left alone), a line that
// passes two strokes three times, and strokes of identical geometry that
// the line reaches both (each bridge must end at its own anchor).

#include "support/ShapeToolTestFixture.h"

#include "Tools/DT_CloseGapTool.h"
#include "Tools/DT_GapBridgePlan.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Tool/DT_ToolContext.h"
#include "Vector/GR_Contour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// Joins each consecutive pair of points with a straight segment, so n points give n − 1 segments.
// Fewer than two points give an empty path.
GR_BezierPath2d CloseGapToolTestsPolyline(const std::vector<GR_Point2d>& points)
{
    GR_BezierPath2d path;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        path.AddLine(points[i], points[i + 1]);
    return path;
}

// True when v is an exact multiple of 1/1024. For example, 0.5 × 1024 = 512 passes, while 0.0001 ×
// 1024 ≈ 0.1 fails.
bool CloseGapToolTestsOnGrid(double v) { return v * 1024.0 == std::floor(v * 1024.0); }

class CloseGapToolTests : public ShapeToolTestFixture {
protected:
    void SetUp() override
    {
        ShapeToolTestFixture::SetUp();
        manager->ActivateTool(kDT_ToolCloseGap);
    }

    // A straight stroke between two device points.
    GR_StrokeData Line(POINT a, POINT b)
    {
        const GR_Point2d wa = World(a.x, a.y);
        const GR_Point2d wb = World(b.x, b.y);
        return DT_TestLine(wa.x, wa.y, wb.x, wb.y);
    }

    // The pointer through the device points, one event every 2 pixels.
    void Stroke(const std::vector<POINT>& corners)
    {
        std::vector<POINT> points{corners.front()};
        for (size_t i = 0; i + 1 < corners.size(); ++i) {
            const POINT a = corners[i];
            const POINT b = corners[i + 1];
            // The step count is the longer axis distance halved by integer division. For example,
            // (-15,-45)→(15,-15) gives 30 / 2 = 15 events, 2 px apart. Corners less than 2 px
            // apart add no point for that leg.
            const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) / 2;
            for (int k = 1; k <= steps; ++k)
                points.push_back(POINT{a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps});
        }
        Gesture(points);
    }

    // The end points of every stroke of the layer, as pairs.
    std::vector<std::pair<GR_Point2d, GR_Point2d>> Ends(GR_Layer* layer)
    {
        std::vector<std::pair<GR_Point2d, GR_Point2d>> ends;
        for (GR_VectorStroke* s : layer->Strokes())
            ends.emplace_back(s->GetStartPoint(), s->GetEndPoint());
        return ends;
    }

    // Compares coordinates exactly, with no tolerance, so a bridge end counts only if it lands on
    // the very anchor value.
    static bool HasAnchorAt(const GR_VectorStroke& stroke, const GR_Point2d& p)
    {
        const GR_BezierPath2d& path = stroke.GetPath();
        for (int a = 0; a < path.AnchorCount(); ++a) {
            const GR_Point2d q = path.GetAnchorPoint(a);
            if (q.x == p.x && q.y == p.y)
                return true;
        }
        return false;
    }

    static bool SamePoint(const GR_Point2d& a, const GR_Point2d& b) { return a.x == b.x && a.y == b.y; }

    // Whether one of the pairs joins the two points, in either direction.
    static bool Joins(const std::vector<std::pair<GR_Point2d, GR_Point2d>>& ends, const GR_Point2d& p,
                      const GR_Point2d& q)
    {
        for (const auto& e : ends) {
            if ((SamePoint(e.first, p) && SamePoint(e.second, q)) || (SamePoint(e.first, q) && SamePoint(e.second, p)))
                return true;
        }
        return false;
    }
};

TEST(CloseGapHitTests, HitsLessThanASegmentApartOrAcrossAClosingPointAreOnePlace)
{
    GR_VectorStroke open(CloseGapToolTestsPolyline({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}));
    GR_VectorStroke other(CloseGapToolTestsPolyline({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}));
    // Four segments, closed: n = 4.
    GR_VectorStroke closed(CloseGapToolTestsPolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
    struct Case {
        GR_VectorStroke* a;
        double pa;
        GR_VectorStroke* b;
        double pb;
        bool different;
    };
    // On the open stroke, 0.2 and 0.9 are 0.7 apart (one place), while 0.2 and 1.5 or 3.7 are a
    // segment or more apart. On the closed four-segment stroke, 0.2 and 3.7 are only 0.5 apart
    // across the closing point. A hit on the other stroke counts as different even at the same
    // parameter and geometry.
    const Case cases[] = {
        {&open, 0.2, &open, 0.9, false},  {&open, 0.2, &open, 1.5, true},    {&open, 0.2, &other, 0.2, true},
        {&open, 0.2, &open, 3.7, true},   {&closed, 0.2, &closed, 3.7, false}, {&closed, 3.7, &closed, 0.2, false},
        {&closed, 0.2, &closed, 1.5, true}, {&closed, 0.5, &closed, 0.9, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DT_IsDifferentGapHit(DT_CloseGapHit{c.a, c.pa}, DT_CloseGapHit{c.b, c.pb}), c.different)
            << c.pa << " " << c.pb;
    }
}

TEST_F(CloseGapToolTests, ASmallGapIsBridgedSoThatItsRegionClosesALargeOneIsLeftAlone)
{
    struct Case {
        int halfGap;
        bool closes;
        int32_t frame;
        int32_t column;
        double zoom;
    };
    // Each case on a drawing of its own; the reach is in device pixels,
    // whatever the zoom.
    const Case cases[] = {{10, true, 0, 0, 1.0}, {35, false, 2, 0, 1.0}, {35, false, 0, 2, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.halfGap) + " zoom " + std::to_string(c.zoom));
        // Cleared per case so that the undo checks see only this case's gesture.
        History().ClearUndo();
        GoTo(c.frame, c.column);
        view.ops.SetZoom(c.zoom);
        view.ops.UpdateViewMatrices();
        GR_VectorDrawingObj* drawing = DrawingOf(c.column == 0 ? ink : chalk, c.frame);
        ASSERT_EQ(drawing->GetLayerCount(), 0u);
        // An outline open at the top middle.
        std::vector<GR_Point2d> outline;
        // The outline starts at the left end of the gap, goes around the box, and stops at the
        // right end. The only opening is between (-halfGap,-30) and (halfGap,-30).
        for (POINT p : std::vector<POINT>{{-c.halfGap, -30}, {-50, -30}, {-50, 40}, {50, 40}, {50, -30}, {c.halfGap, -30}})
            outline.push_back(World(p.x, p.y));
        Seed(drawing, DT_TestPolyline(outline));
        const size_t layers = drawing->GetLayerCount();

        // A short line across the gap.
        Stroke({{-15, -45}, {15, -15}});
        if (c.closes) {
            ASSERT_EQ(drawing->GetLayerCount(), layers + 1);
            EXPECT_EQ(History().GetUndoTitle().str(), "Stroke Tool");
            // The bridge layer is appended after the seeded ones, so its index equals the earlier
            // layer count.
            const auto bridges = Ends(drawing->GetLayer(uint32_t(layers)));
            ASSERT_EQ(bridges.size(), 1u);
            EXPECT_TRUE(Joins(bridges, World(-c.halfGap, -30), World(c.halfGap, -30)));
            for (GR_VectorStroke* s : drawing->GetLayer(uint32_t(layers))->Strokes())
                EXPECT_EQ(s->data.lineStyle.GetType(), GR_LineStyle::kBoundary);
        } else {
            EXPECT_EQ(drawing->GetLayerCount(), layers);
            EXPECT_TRUE(History().IsUndoEmpty());
        }
        // All layers as one planar map: is the inside a region?
        DT_CurrentDrawingAccess merge;
        merge.SetDrawing(drawing);
        merge.MergeAllLayers();
        ASSERT_EQ(drawing->GetLayerCount(), 1u);
        EXPECT_EQ(drawing->GetLayer(0)->FindContourAt(World(0, 10)) != nullptr, c.closes);
    }
}

TEST_F(CloseGapToolTests, ALineCrossingABAGivesTwoBridgesOnTheGridMeetingAnchors)
{
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    Seed(drawing, Line({-20, -60}, {-20, 60}));
    Seed(drawing, Line({20, -60}, {20, 60}));
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);

    // The pointer goes right along y = -20, down at x = 40, then left along y = 20, passing the A
    // and B lines both going out and coming back.
    Stroke({{-40, -20}, {40, -20}, {40, 20}, {-40, 20}});
    ASSERT_EQ(drawing->GetLayerCount(), 3u);
    const auto bridges = Ends(drawing->GetLayer(2));
    ASSERT_EQ(bridges.size(), 2u);
    // A to B at their closest points, then B back to A below.
    EXPECT_TRUE(Joins(bridges, World(-20, -20), World(20, -20)));
    EXPECT_TRUE(Joins(bridges, World(20, -20), World(-20, 20)));
    const GR_VectorStroke& a = **drawing->GetLayer(0)->StrokesBegin();
    const GR_VectorStroke& b = **drawing->GetLayer(1)->StrokesBegin();
    for (const auto& e : bridges) {
        for (const GR_Point2d& p : {e.first, e.second}) {
            EXPECT_TRUE(CloseGapToolTestsOnGrid(p.x) && CloseGapToolTestsOnGrid(p.y));
            EXPECT_TRUE(HasAnchorAt(a, p) || HasAnchorAt(b, p)) << p.x << "," << p.y;
        }
    }
    // A keeps its two ends and gains cuts at y = -20 and y = 20, which gives anchors at -60, -20,
    // 20 and 60.
    EXPECT_EQ(a.GetPath().AnchorCount(), 4);

    // The whole gesture is recorded as one undo step. Undo must restore the seeded bytes, and redo
    // must restore the bridged bytes.
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Stroke Tool");
    const std::vector<std::string> after = DT_TestDrawingBytes(*drawing);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(ink, 0)), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(ink, 0)), after);
}

TEST_F(CloseGapToolTests, StrokesOfOneGeometryBothReachedShareTheCutsAndEachBridgeKeepsItsOwnAnchor)
{
    // The line passes one copy, the other stroke, then the other copy; the
    // later copy's list goes into the earlier one's, after its entries
    // (second case) or before them (first case).
    struct Case {
        int32_t frame;
        bool laterCopyFirst;
    };
    const Case cases[] = {{0, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.laterCopyFirst);
        GoTo(c.frame, 0);
        History().ClearUndo();
        GR_VectorDrawingObj* drawing = DrawingOf(ink, c.frame);
        Seed(drawing, Line({-20, -60}, {-20, 60}));
        Seed(drawing, Line({-20, -60}, {-20, 60}));
        Seed(drawing, Line({20, -60}, {20, 60}));
        GR_VectorStroke* a1 = *drawing->GetLayer(0)->StrokesBegin();
        GR_VectorStroke* a2 = *drawing->GetLayer(1)->StrokesBegin();
        GR_VectorStroke* b = *drawing->GetLayer(2)->StrokesBegin();
        ASSERT_TRUE(DT_SameStrokeGeometry(a1->GetPath(), a2->GetPath()));
        GR_VectorStroke* first = c.laterCopyFirst ? a2 : a1;
        GR_VectorStroke* last = c.laterCopyFirst ? a1 : a2;

        // Each line spans 120 device px in one segment. Parameter 0.25 is therefore at y = -60 +
        // 30 = -30 (upper), 0.75 at y = 30 (lower), and B's 0.5 at y = 0 (middle).
        const std::vector<DT_CloseGapHit> hits{{first, 0.25}, {b, 0.5}, {last, 0.75}};
        DT_GapBridgePlan plan;
        DT_PlanGapBridges(hits, plan);
        ASSERT_EQ(plan.links.size(), 2u);
        ASSERT_EQ(plan.cuts.size(), 2u);
        const std::vector<double> merged =
            c.laterCopyFirst ? std::vector<double>{0.75, 0.25} : std::vector<double>{0.25, 0.75};
        // The cuts of both copies are gathered under a1, the earlier seeded copy, whichever copy
        // was hit first.
        EXPECT_EQ(plan.cuts.at(a1), merged);
        // Each link points to its own entry in a1's merged list, so the first bridge starts at
        // 0.25 and the second ends at 0.75, even when the hits came from a2.
        EXPECT_EQ(plan.links[0].a.stroke, a1);
        EXPECT_EQ(plan.cuts.at(a1).at(plan.links[0].a.entry), 0.25);
        EXPECT_EQ(plan.links[1].b.stroke, a1);
        EXPECT_EQ(plan.cuts.at(a1).at(plan.links[1].b.entry), 0.75);

        DT_CloseGapTool::CloseGaps(*manager->GetVectorContext(), hits);
        // Three seeded layers plus one layer holding both bridges.
        ASSERT_EQ(drawing->GetLayerCount(), 4u);
        const GR_Point2d upper = World(-20, -30);
        const GR_Point2d lower = World(-20, 30);
        const GR_Point2d middle = World(20, 0);
        const auto bridges = Ends(drawing->GetLayer(3));
        ASSERT_EQ(bridges.size(), 2u);
        EXPECT_TRUE(Joins(bridges, upper, middle));
        EXPECT_TRUE(Joins(bridges, middle, lower));
        // Both copies are cut alike, each gaining the upper and lower anchors: two ends plus two
        // cuts makes four.
        for (uint32_t layer : {0u, 1u}) {
            const GR_VectorStroke& copy = **drawing->GetLayer(layer)->StrokesBegin();
            EXPECT_EQ(copy.GetPath().AnchorCount(), 4) << layer;
            EXPECT_TRUE(HasAnchorAt(copy, upper) && HasAnchorAt(copy, lower)) << layer;
        }
        EXPECT_TRUE(HasAnchorAt(**drawing->GetLayer(2)->StrokesBegin(), middle));
        ASSERT_EQ(History().GetUndoCount(), 1u);
        EXPECT_EQ(History().GetUndoTitle().str(), "Stroke Tool");
    }
}

TEST_F(CloseGapToolTests, ALineOverCoincidentStrokesCutsThemAlike)
{
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    Seed(drawing, Line({-20, -60}, {-20, 60}));
    Seed(drawing, Line({-20, -60}, {-20, 60}));
    Seed(drawing, Line({20, -60}, {20, 60}));
    // The same ABA gesture as above, now with two copies of A. After cutting, the copies must
    // still match in geometry and carry the cuts at y = ±20.
    Stroke({{-40, -20}, {40, -20}, {40, 20}, {-40, 20}});
    ASSERT_EQ(drawing->GetLayerCount(), 4u);
    const auto bridges = Ends(drawing->GetLayer(3));
    ASSERT_EQ(bridges.size(), 2u);
    const GR_VectorStroke& a1 = **drawing->GetLayer(0)->StrokesBegin();
    const GR_VectorStroke& a2 = **drawing->GetLayer(1)->StrokesBegin();
    EXPECT_TRUE(DT_SameStrokeGeometry(a1.GetPath(), a2.GetPath()));
    EXPECT_TRUE(HasAnchorAt(a1, World(-20, -20)));
    EXPECT_TRUE(HasAnchorAt(a1, World(-20, 20)));
}

TEST_F(CloseGapToolTests, ALineThatReachesNothingOrOnePlaceMakesNoStep)
{
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    Seed(drawing, Line({-20, -60}, {-20, 60}));
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);
    // The first line passes far from A, the second crosses A once, and the tap lands on A. None of
    // them reaches two different places.
    Stroke({{40, -40}, {80, 40}});
    Stroke({{-30, -10}, {-10, 10}});
    Down(POINT{-20, 0});
    Up(POINT{-20, 0});
    EXPECT_EQ(DT_TestDrawingBytes(*drawing), before);
    EXPECT_TRUE(History().IsUndoEmpty());
    auto* tool = dynamic_cast<DT_CloseGapTool*>(manager->GetCurrentTool());
    ASSERT_NE(tool, nullptr);
    // No recording is left open after gestures that made no step.
    EXPECT_FALSE(tool->IsRecording());
}

TEST_F(CloseGapToolTests, PlacesThatAlreadyMeetGetNoBridgeAndNoStep)
{
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    Seed(drawing, Line({-40, 0}, {0, 0}));
    Seed(drawing, Line({0, 0}, {0, 40}));
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);
    GR_VectorStroke* x = *drawing->GetLayer(0)->StrokesBegin();
    GR_VectorStroke* y = *drawing->GetLayer(1)->StrokesBegin();
    // The end of one and the start of the other: the joint itself.
    DT_CloseGapTool::CloseGaps(*manager->GetVectorContext(), {{x, 1.0}, {y, 0.0}});
    EXPECT_EQ(DT_TestDrawingBytes(*drawing), before);
    EXPECT_TRUE(History().IsUndoEmpty());
}

} // namespace
