// Centre lines of filled regions: the skeleton of the triangulated region,
// its pruning, its cutting into coloured chains and the strokes that result.

#include "support/VectorTestSupport.h"

#include "CenterLine/GR_CenterLineExtractor.h"
#include "Color/GR_Color.h"
#include "Stroke/GR_LineStyle.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_DrawingEditAccess.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorStroke.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Adds the strokes to the layer and keeps what it was asked.
class CenterLineRecordingAccess : public GR_DrawingEditAccess {
public:
    struct Added {
        std::vector<GR_Point2d> points;
        GR_LineStyle style;
    };
    std::vector<Added> added;
    std::vector<size_t> pathSizes;

    GR_VectorStroke* AddStroke(const GR_StrokeData& data, GR_Layer* layer) override
    {
        pathSizes.push_back(data.path.points.size());
        auto* stroke = new GR_VectorStroke(data, layer);
        if (!layer->AddStroke(stroke)) {
            delete stroke;
            return nullptr;
        }
        Added a;
        for (int i = 0; i < stroke->GetPath().PointCount(); ++i)
            a.points.push_back(stroke->GetPath().GetPoint(i));
        added.push_back(a);
        strokes.push_back(stroke);
        return stroke;
    }
    void SetStrokeLineStyle(GR_VectorStroke* stroke, const GR_LineStyle& style) override
    {
        stroke->data.lineStyle = style;
        for (size_t i = 0; i < strokes.size(); ++i)
            if (strokes[i] == stroke)
                added[i].style = style;
    }
    void Forget()
    {
        added.clear();
        pathSizes.clear();
        strokes.clear();
    }

private:
    std::vector<GR_VectorStroke*> strokes;
};

// A closed stroke through the corners, with points every `step` along each
// side, as the flattening of the command hands outlines over.
GR_VectorStroke* CenterLineOutline(const std::vector<GR_Point2d>& corners, double step)
{
    GR_BezierPath2d path;
    GR_Point2d prev = corners.front();
    for (size_t i = 1; i <= corners.size(); ++i) {
        const GR_Point2d next = corners[i % corners.size()];
        const GR_Point2d d = next - prev;
        const int pieces = std::max(1, int(std::ceil(std::sqrt(d.Dot(d)) / step - 1e-9)));
        for (int k = 0; k < pieces; ++k)
            path.AddLine(prev + (double(k) / pieces) * d, prev + (double(k + 1) / pieces) * d);
        prev = next;
    }
    return new GR_VectorStroke(path);
}

// Fills every inner contour of the layer that contains the probe.
void CenterLinePaint(GR_Layer& layer, const GR_Point2d& probe, uint64_t colorId)
{
    GR_Contour* contour = layer.FindContourAt(probe);
    ASSERT_NE(contour, nullptr);
    contour->PaintRegion(GR_ColorRef(new GR_Color(colorId)));
}

struct CenterLineScene {
    GR_Layer colors;
    GR_Layer shapes;
    GR_Layer result;
    GR_LineStyle style{GR_LineStyle::kColorAndWidth, 99, 1.0};
    CenterLineRecordingAccess access;
    GR_CenterLineExtractor extractor;
    int skipped = 0;

    // The same outlines in both layers, the regions at the probes filled.
    void Add(const std::vector<GR_Point2d>& corners, double step = 2.0)
    {
        colors.AddStroke(CenterLineOutline(corners, step));
        shapes.AddStroke(CenterLineOutline(corners, step));
    }
    void Fill(const GR_Point2d& probe, uint64_t colorId = 7)
    {
        CenterLinePaint(colors, probe, colorId);
        CenterLinePaint(shapes, probe, 1);
    }
    void Run(double tolerance = 0.5)
    {
        skipped = extractor.Extract(colors, shapes, result, style, access, tolerance);
    }
};

// Points along the curves of every stroke of the layer.
std::vector<GR_Point2d> CenterLineCurvePoints(const GR_Layer& layer)
{
    std::vector<GR_Point2d> points;
    for (GR_VectorStroke* stroke : layer.Strokes()) {
        const GR_BezierPath2d& path = stroke->GetPath();
        for (int k = 0; k < path.SegmentCount(); ++k)
            for (int i = 0; i <= 8; ++i)
                points.push_back(path.GetSegment(k).Evaluate(i / 8.0));
    }
    return points;
}

double CenterLineDistance(const GR_Point2d& a, const GR_Point2d& b)
{
    return std::sqrt((a - b).Dot(a - b));
}

std::vector<GR_Point2d> CenterLineCircle(double cx, double cy, double r, int n)
{
    std::vector<GR_Point2d> points;
    for (int i = 0; i < n; ++i)
        points.emplace_back(cx + r * std::cos(2.0 * M_PI * i / n), cy + r * std::sin(2.0 * M_PI * i / n));
    return points;
}

GR_Contour* CenterLineInnerContourAt(GR_Layer& layer, const GR_Point2d& probe)
{
    GR_Contour* c = layer.FindContourAt(probe);
    return c && !c->IsOuter() ? c : nullptr;
}

} // namespace

TEST(CenterLine, FilledRectangleGivesOneStrokeAlongItsMiddle)
{
    CenterLineScene scene;
    scene.Add({{0, 0}, {100, 0}, {100, 20}, {0, 20}}, 10.0);
    scene.Fill({50, 10});
    scene.Run();
    EXPECT_EQ(scene.skipped, 0);
    ASSERT_EQ(scene.access.added.size(), 1u);
    const auto& stroke = scene.access.added[0];
    ASSERT_GE(stroke.points.size(), 2u);
    double minX = 1e9, maxX = -1e9;
    for (const GR_Point2d& p : CenterLineCurvePoints(scene.result)) {
        EXPECT_NEAR(p.y, 10.0, 1.0);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    // The tips lose about one mean width (the thickness, 20) at each end.
    EXPECT_GT(minX, 5.0);
    EXPECT_LT(minX, 35.0);
    EXPECT_LT(maxX, 95.0);
    EXPECT_GT(maxX, 65.0);
    EXPECT_NEAR(scene.style.GetWidth(), 10.0, 1.0);
    EXPECT_NEAR(stroke.style.GetWidth(), 10.0, 1.0);
    EXPECT_EQ(stroke.style.GetColorId(), 7u);
    EXPECT_EQ(stroke.style.GetType(), GR_LineStyle::kColorAndWidth);
    EXPECT_EQ(scene.result.GetStrokeCount(), 1u);
}

TEST(CenterLine, BranchesMeetAtTheJunctionAndShortOnesGo)
{
    struct Case {
        const char* name;
        double stemTop;
        size_t strokes;
    };
    // A bar of width 10 with a stem of width 10 standing on its middle.
    const Case cases[] = {{"long stem", 70.0, 3}, {"stub shorter than twice the width", 18.0, 2}};
    for (const Case& c : cases) {
        CenterLineScene scene;
        scene.Add({{0, 0}, {120, 0}, {120, 10}, {65, 10}, {65, c.stemTop}, {55, c.stemTop}, {55, 10}, {0, 10}}, 5.0);
        scene.Fill({30, 5});
        scene.Run();
        ASSERT_EQ(scene.access.added.size(), c.strokes) << c.name;
        // Every stroke has one end at the same point, in the middle where
        // the stem meets the bar.
        std::vector<GR_Point2d> ends;
        for (const auto& a : scene.access.added) {
            ends.push_back(a.points.front());
            ends.push_back(a.points.back());
        }
        const GR_Point2d centre(60, 6.666015625);
        int atCentre = 0;
        for (const GR_Point2d& e : ends)
            atCentre += CenterLineDistance(e, centre) < 0.01 ? 1 : 0;
        EXPECT_EQ(atCentre, int(c.strokes)) << c.name;
        for (const GR_Point2d& p : CenterLineCurvePoints(scene.result))
            EXPECT_TRUE(std::fabs(p.y - 5.0) < 2.5 || std::fabs(p.x - 60.0) < 2.5) << c.name << " " << p.x << "," << p.y;
        EXPECT_NEAR(scene.style.GetWidth(), 5.0, 1.0) << c.name;
    }
}

TEST(CenterLine, RingGivesAClosedLineAroundTheHole)
{
    CenterLineScene scene;
    scene.Add(CenterLineCircle(0, 0, 30, 64));
    scene.Add(CenterLineCircle(0, 0, 20, 48));
    scene.Fill({25, 0});
    scene.Run();
    ASSERT_EQ(scene.access.added.size(), 1u);
    const auto& ring = scene.access.added[0].points;
    EXPECT_LT(CenterLineDistance(ring.front(), ring.back()), 0.01);
    for (const GR_Point2d& p : CenterLineCurvePoints(scene.result))
        EXPECT_NEAR(std::sqrt(p.Dot(p)), 25.0, 1.0);
    // Nothing of the skeleton in the hole.
    for (const GR_SkeletonNode& n : scene.extractor.Nodes())
        EXPECT_GT(std::hypot(n.x, n.y), 19.0);
    EXPECT_NEAR(scene.style.GetWidth(), 5.0, 1.0);
}

TEST(CenterLine, HolePointsComeFromIslandsOnly)
{
    struct Case {
        const char* name;
        std::vector<GR_VectorStroke*> strokes;
        GR_Point2d probe;
        bool outer;
        int holes;
    };
    const std::vector<GR_Point2d> lShape = {{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 40}, {0, 40}};
    Case cases[] = {
        // A convex region has no ear on its outside.
        {"convex region", {CenterLineOutline({{0, 0}, {40, 0}, {40, 40}, {0, 40}}, 10)}, {20, 20}, false, 0},
        // An ear of the outside, at the inner corner.
        {"concave region", {CenterLineOutline(lShape, 10)}, {5, 5}, false, 1},
        {"island", {CenterLineOutline({{0, 0}, {40, 0}, {40, 40}, {0, 40}}, 10)}, {50, 50}, true, 1},
        // No ear in an outline without area: no hole point at all.
        {"open stroke", {MakePolyline({{10, 0}, {15, 5}, {20, 0}})}, {50, 50}, true, 0},
    };
    for (Case& c : cases) {
        GR_Layer layer;
        for (GR_VectorStroke* s : c.strokes)
            layer.AddStroke(s);
        GR_Contour* contour = nullptr;
        for (GR_Contour* k : layer.Contours())
            if (k->IsOuter() == (c.outer ? 1 : 0) && (c.outer || k->Contains(c.probe, 1, nullptr)))
                contour = k;
        ASSERT_NE(contour, nullptr) << c.name;
        GR_CenterLineExtractor extractor;
        GR_TriangulationData data;
        EXPECT_EQ(extractor.AddContourOutline(data, *contour), c.holes) << c.name;
        ASSERT_EQ(data.holes.size(), size_t(c.holes)) << c.name;
        if (c.holes == 0)
            continue;
        // An island's point lies in the island; a region's own lies outside
        // the region.
        const GR_Contour* at = layer.FindContourAt(data.holes[0]);
        if (c.outer) {
            EXPECT_TRUE(at && !at->IsOuter()) << c.name;
        } else {
            EXPECT_NE(at, contour) << c.name;
        }
    }
}

TEST(CenterLine, OpenStrokeInARegionAroundTheOriginCarvesNothing)
{
    CenterLineScene scene;
    scene.Add({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}, 10.0);
    scene.colors.AddStroke(MakePolyline({{10, 0}, {15, 5}, {20, 0}}));
    scene.shapes.AddStroke(MakePolyline({{10, 0}, {15, 5}, {20, 0}}));
    scene.Fill({-30, -30});
    scene.Run();
    EXPECT_EQ(scene.skipped, 0);
    EXPECT_FALSE(scene.access.added.empty());
    // The skeleton spans the region on both sides of the origin.
    double minX = 1e9, maxX = -1e9;
    for (const GR_SkeletonNode& n : scene.extractor.Nodes()) {
        minX = std::min(minX, n.x);
        maxX = std::max(maxX, n.x);
    }
    EXPECT_LT(minX, -10.0);
    EXPECT_GT(maxX, 10.0);
}

TEST(CenterLine, ColourAreasSplitTheLine)
{
    CenterLineScene scene;
    // One band to skeletonise; in the colour layer it is two areas.
    scene.shapes.AddStroke(CenterLineOutline({{0, 0}, {100, 0}, {100, 10}, {0, 10}}, 5.0));
    CenterLinePaint(scene.shapes, {50, 5}, 1);
    scene.colors.AddStroke(CenterLineOutline({{50, 0}, {0, 0}, {0, 10}, {50, 10}}, 5.0));
    scene.colors.AddStroke(CenterLineOutline({{50, 10}, {100, 10}, {100, 0}, {50, 0}}, 5.0));
    scene.colors.AddStroke(MakeLine(50, 0, 50, 10));
    CenterLinePaint(scene.colors, {25, 5}, 7);
    CenterLinePaint(scene.colors, {75, 5}, 8);
    scene.Run();
    ASSERT_EQ(scene.access.added.size(), 2u);
    std::vector<std::pair<double, uint64_t>> byX;
    for (const auto& a : scene.access.added) {
        const double x = 0.5 * (a.points.front().x + a.points.back().x);
        byX.emplace_back(x, a.style.GetColorId());
        for (const GR_Point2d& p : a.points)
            EXPECT_TRUE(a.style.GetColorId() == 7 ? p.x <= 51.0 : p.x >= 49.0) << p.x;
    }
    std::sort(byX.begin(), byX.end());
    EXPECT_EQ(byX[0].second, 7u);
    EXPECT_EQ(byX[1].second, 8u);
    // The line style keeps the colour of the last stroke.
    EXPECT_EQ(scene.style.GetColorId(), scene.access.added.back().style.GetColorId());
}

TEST(CenterLine, NothingFromOuterOrUnfilledContours)
{
    CenterLineScene scene;
    scene.Add({{0, 0}, {100, 0}, {100, 20}, {0, 20}}, 10.0);
    scene.shapes.AddStroke(MakePolyline({{200, 0}, {230, 10}, {260, 0}}));
    scene.Run();
    EXPECT_TRUE(scene.access.added.empty());
    EXPECT_EQ(scene.style, GR_LineStyle(GR_LineStyle::kColorAndWidth, 99, 1.0));
}

TEST(CenterLine, RegionThatCannotBeTriangulatedIsSkipped)
{
    CenterLineScene scene;
    scene.Add({{0, 0}, {100, 0}, {100, 20}, {0, 20}}, 10.0);
    scene.Add({{0, 100}, {100, 100}, {100, 120}, {0, 120}}, 10.0);
    scene.Fill({50, 10});
    scene.Fill({50, 110});
    // A point of one outline that is not a number, as a damaged file can
    // carry; the regions were found before.
    GR_Contour* broken = CenterLineInnerContourAt(scene.shapes, {50, 110});
    ASSERT_NE(broken, nullptr);
    for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity()}) {
        broken->first.stroke->data.path.points[3].x = bad;
        scene.access.Forget();
        scene.Run();
        EXPECT_EQ(scene.skipped, 1);
        ASSERT_EQ(scene.access.added.size(), 1u);
        EXPECT_NEAR(scene.access.added[0].points.front().y, 10.0, 1.0);
    }
}

TEST(CenterLine, LongSpikeEndsAtItsCentroidWithoutATip)
{
    // Triangle 0 is a spike on the short side it shares with triangle 1, a
    // stubby terminal triangle.
    GR_CenterLineExtractor extractor;
    extractor.Vertices() = {{0, 0}, {1, 0}, {0.5, 10}, {0.5, -1}};
    int triangles[] = {0, 1, 2, 0, 3, 1};
    int neighbours[] = {-1, -1, 1, -1, 0, -1};
    triangulateio out;
    out.trianglelist = triangles;
    out.neighborlist = neighbours;
    out.numberoftriangles = 2;
    extractor.AddTriangles(out);
    const int32_t centroid = extractor.FindNode({0.5, 3.3330078125});
    const int32_t mid = extractor.FindNode({0.5, 0});
    const int32_t stubTip = extractor.FindNode({0.5, -1});
    ASSERT_GE(centroid, 0);
    ASSERT_GE(mid, 0);
    ASSERT_GE(stubTip, 0);
    EXPECT_EQ(extractor.Tips(), std::vector<int32_t>{stubTip});
    EXPECT_EQ(extractor.FindNode({0.5, 10}), -1);
    EXPECT_EQ(extractor.Edges(), (GR_CenterLineExtractor::EdgeSet{
                                     {centroid, mid}, {mid, centroid}, {mid, stubTip}, {stubTip, mid}}));
    // Width across the spike's base along the line to the centroid.
    EXPECT_DOUBLE_EQ(extractor.Nodes()[size_t(centroid)].width, 1.0);
}

TEST(CenterLine, EqualPointsAreMerged)
{
    struct Case {
        const char* name;
        std::vector<GR_Point2d> points;
        std::vector<std::pair<int32_t, int32_t>> segments;
        std::vector<GR_Point2d> mergedPoints;
        std::vector<std::pair<int32_t, int32_t>> mergedSegments;
    };
    const Case cases[] = {
        {"nothing repeated", {{0, 0}, {1, 0}, {0, 1}}, {{0, 1}, {1, 2}, {2, 0}},
         {{0, 0}, {1, 0}, {0, 1}}, {{0, 1}, {1, 2}, {2, 0}}},
        // A figure eight touching itself at one point.
        {"touching outline", {{0, 0}, {1, 1}, {2, 0}, {2, 2}, {1, 1}, {0, 2}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}},
         {{0, 0}, {1, 1}, {2, 0}, {2, 2}, {0, 2}}, {{0, 1}, {1, 2}, {2, 3}, {3, 1}, {1, 4}, {4, 0}}},
        // A segment whose ends merge goes.
        {"repeated neighbour", {{0, 0}, {1, 0}, {1, 0}, {0, 1}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}},
         {{0, 0}, {1, 0}, {0, 1}}, {{0, 1}, {1, 2}, {2, 0}}},
    };
    for (const Case& c : cases) {
        GR_TriangulationData data;
        data.points = c.points;
        data.segments = c.segments;
        data.MergeEqualPoints();
        EXPECT_EQ(data.points, c.mergedPoints) << c.name;
        EXPECT_EQ(data.segments, c.mergedSegments) << c.name;
    }
}

TEST(CenterLine, ColourRunsOfOneNodeGiveNoStroke)
{
    // A chain of nine nodes along x whose colours change at consecutive
    // positions: runs from 0 (7), 3 (8), 4 (9), 6 (8); 3 holds one node.
    const uint64_t colours[] = {7, 7, 7, 8, 9, 9, 8, 8, 8};
    GR_CenterLineExtractor extractor;
    for (int i = 0; i < 9; ++i) {
        GR_SkeletonNode node;
        node.x = 10.0 * i;
        node.colorId = colours[i];
        extractor.Nodes().push_back(node);
        if (i > 0) {
            extractor.Edges().emplace(i - 1, i);
            extractor.Edges().emplace(i, i - 1);
        }
    }
    std::deque<int32_t> chain = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<GR_ColorRun> runs;
    extractor.SplitIntoColorRuns(chain, runs);
    std::vector<std::pair<int32_t, uint64_t>> got;
    for (const GR_ColorRun& r : runs)
        got.emplace_back(r.start, r.colorId);
    EXPECT_EQ(got, (std::vector<std::pair<int32_t, uint64_t>>{{0, 7}, {3, 8}, {4, 9}, {6, 8}, {9, 8}}));

    GR_Layer colors;
    GR_Layer result;
    GR_LineStyle style(GR_LineStyle::kColorAndWidth, 99, 2.0);
    CenterLineRecordingAccess access;
    extractor.SetFittingTolerance(0.5);
    extractor.BuildStrokes(colors, result, style, access);
    EXPECT_TRUE(extractor.Edges().empty());
    ASSERT_EQ(access.added.size(), 3u);
    for (size_t n : access.pathSizes)
        EXPECT_GE(n, 2u);
    EXPECT_EQ(access.added[0].style.GetColorId(), 7u);
    EXPECT_EQ(access.added[1].style.GetColorId(), 9u);
    EXPECT_EQ(access.added[2].style.GetColorId(), 8u);
}

TEST(CenterLine, ChainsEndAtJunctionsAndTakeTheirColourPastThem)
{
    // A star: junction 0 with arms 1-2-3, 4-5 and 6. Arm nodes have no
    // colour of their own except node 2 (7) and node 5 (8).
    GR_CenterLineExtractor extractor;
    const GR_Point2d at[] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {0, 10}, {0, 20}, {-10, 0}};
    for (const GR_Point2d& p : at) {
        GR_SkeletonNode node;
        node.x = p.x;
        node.y = p.y;
        extractor.Nodes().push_back(node);
    }
    extractor.Nodes()[2].colorId = 7;
    extractor.Nodes()[5].colorId = 8;
    for (auto [a, b] : {std::pair{0, 1}, {1, 2}, {2, 3}, {0, 4}, {4, 5}, {0, 6}}) {
        extractor.Edges().emplace(a, b);
        extractor.Edges().emplace(b, a);
    }
    extractor.Junctions().insert(0);
    GR_Layer colors;
    GR_Layer result;
    GR_LineStyle style(GR_LineStyle::kColorAndWidth, 99, 2.0);
    CenterLineRecordingAccess access;
    extractor.SetFittingTolerance(0.5);
    extractor.BuildStrokes(colors, result, style, access);
    ASSERT_EQ(access.added.size(), 3u);
    // Each arm is its own stroke from the junction.
    std::vector<std::pair<double, uint64_t>> ends;
    for (const auto& a : access.added) {
        EXPECT_EQ(a.points.front(), GR_Point2d(0, 0));
        ends.emplace_back(a.points.back().x + a.points.back().y, a.style.GetColorId());
    }
    std::sort(ends.begin(), ends.end());
    // The two-node arm takes its colour from its far node, which took the
    // junction's; the junction took the first colour found along the first
    // chain.
    EXPECT_EQ(ends, (std::vector<std::pair<double, uint64_t>>{{-10, 7}, {20, 8}, {30, 7}}));
}
