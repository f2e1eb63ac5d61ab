// The stroke graph of a layer: contour cycles, components, their outer
// contours and nesting, point containment and the innermost face.

#include "support/VectorTestSupport.h"

#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_Layer.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace {

// Collects a contour's directed stroke accesses in ForEach order, so the size is the number of
// edges around that contour.
std::vector<GR_StrokeAccess> Cycle(const GR_Contour& c)
{
    std::vector<GR_StrokeAccess> cycle;
    c.ForEach([&](const GR_StrokeAccess& d) { cycle.push_back(d); });
    return cycle;
}

// Counts the contours that are not outer, which are the bounded faces in the Euler check below.
int InnerCount(GR_Layer& layer)
{
    int n = 0;
    for (GR_Contour* c : layer.Contours())
        n += c->IsOuter() ? 0 : 1;
    return n;
}

} // namespace

TEST(StrokeGraph, ClosedStrokeHasInnerAndOuterContour)
{
    GR_Layer layer;
    GR_VectorStroke* s = AddClosedSquare(layer, 0, 0, 10, 10);
    const GR_StrokeAccess fwd(s, 0), rev(s, 1);
    // One closed stroke gives two directed accesses, each the other's Next, so the ring has length
    // 2.
    EXPECT_EQ(fwd.Next(), rev);
    EXPECT_EQ(rev.Next(), fwd);
    EXPECT_EQ(fwd.CountLinked(), 2);
    ASSERT_EQ(layer.GetComponentCount(), 1u);
    // One component with two contours: the outer one and a single inner face.
    ASSERT_EQ(layer.GetContourCount(), 2u);
    const GR_Component* k = layer.Components()[0];
    ASSERT_NE(k->outer, nullptr);
    ASSERT_EQ(k->inner.size(), 1u);
    // The square runs counter-clockwise, so its left side is the inside.
    EXPECT_EQ(k->inner[0]->first, fwd);
    EXPECT_EQ(k->outer->first, rev);
    // Contours lists a component's outer contour before its inner ones.
    EXPECT_EQ(layer.Contours()[0], k->outer);
    EXPECT_EQ(layer.Contours()[1], k->inner[0]);
}

TEST(StrokeGraph, OpenStrokeHasOneOuterContour)
{
    GR_Layer layer;
    GR_VectorStroke* s = MakePolyline({{0, 0}, {3, 1}, {5, 4}});
    layer.AddStroke(s);
    ASSERT_EQ(layer.GetComponentCount(), 1u);
    ASSERT_EQ(layer.GetContourCount(), 1u);
    const GR_Contour* c = layer.Contours()[0];
    EXPECT_EQ(c->IsOuter(), 1);
    // The open stroke's cycle has two accesses, out and back.
    EXPECT_EQ(Cycle(*c).size(), 2u);
    EXPECT_TRUE(layer.Components()[0]->inner.empty());
}

TEST(StrokeGraph, SquareWithDiagonalHasTwoTrianglesAndAnOuterSquare)
{
    GR_Layer layer;
    auto sides = AddSquare(layer, 0, 0, 10, 10);
    GR_VectorStroke* diagonal = MakeLine(0, 0, 10, 10);
    layer.AddStroke(diagonal);
    ASSERT_EQ(layer.GetComponentCount(), 1u);
    // The diagonal splits the face into two triangles of three accesses each, plus the outer
    // square of four.
    ASSERT_EQ(layer.GetContourCount(), 3u);
    const GR_Component* k = layer.Components()[0];
    ASSERT_EQ(k->inner.size(), 2u);
    EXPECT_EQ(Cycle(*k->outer).size(), 4u);
    EXPECT_EQ(Cycle(*k->inner[0]).size(), 3u);
    EXPECT_EQ(Cycle(*k->inner[1]).size(), 3u);
    // (8, 2) lies in the lower-right triangle, (2, 8) in the other.
    GR_Contour* lower = layer.FindContourAt(GR_Point2d(8, 2));
    GR_Contour* upper = layer.FindContourAt(GR_Point2d(2, 8));
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    EXPECT_NE(lower, upper);
    EXPECT_EQ(lower->IsOuter(), 0);
    // A point outside every face finds no contour.
    EXPECT_EQ(layer.FindContourAt(GR_Point2d(20, 20)), nullptr);
}

TEST(StrokeGraph, NestedSquaresFlattenOuterBeforeInner)
{
    GR_Layer layer;
    AddSquare(layer, 0, 0, 10, 10);
    AddSquare(layer, 3, 3, 6, 6);
    ASSERT_EQ(layer.GetComponentCount(), 2u);
    // The small square is its own component, nested in the big square's face rather than being a
    // root.
    ASSERT_EQ(layer.GetRootComponentCount(), 1u);
    const GR_Component* outerSquare = layer.RootComponents()[0];
    ASSERT_EQ(outerSquare->inner.size(), 1u);
    ASSERT_EQ(outerSquare->inner[0]->nested.size(), 1u);
    const GR_Component* island = outerSquare->inner[0]->nested[0];
    EXPECT_EQ(island->parent, outerSquare->inner[0]);
    const auto& contours = layer.Contours();
    ASSERT_EQ(contours.size(), 4u);
    EXPECT_EQ(contours[0], outerSquare->outer);
    EXPECT_EQ(contours[1], outerSquare->inner[0]);
    EXPECT_EQ(contours[2], island->outer);
    // A nested component's contours come after the face it sits in.
    EXPECT_EQ(contours[3], island->inner[0]);

    // The innermost face wins; between the squares the outer face.
    EXPECT_EQ(layer.FindContourAt(GR_Point2d(4, 4)), island->inner[0]);
    EXPECT_EQ(layer.FindContourAt(GR_Point2d(1, 1)), outerSquare->inner[0]);
}

TEST(StrokeGraph, ContainsIsZeroOnTheOutline)
{
    GR_Layer layer;
    AddClosedSquare(layer, 0, 0, 10, 10);
    const GR_Contour* inner = layer.Components()[0]->inner[0];
    for (int nonZero : {0, 1}) {
        // Under both rules a point strictly inside gives 1, while edge, corner and outside points
        // give 0.
        EXPECT_EQ(inner->Contains(GR_Point2d(5, 5), nonZero, nullptr), 1);
        EXPECT_EQ(inner->Contains(GR_Point2d(0, 5), nonZero, nullptr), 0) << "left edge";
        EXPECT_EQ(inner->Contains(GR_Point2d(5, 0), nonZero, nullptr), 0) << "bottom edge";
        EXPECT_EQ(inner->Contains(GR_Point2d(10, 10), nonZero, nullptr), 0) << "corner";
        EXPECT_EQ(inner->Contains(GR_Point2d(10.5, 5), nonZero, nullptr), 0) << "beyond the bounds";
    }
    double crossing = 0.0;
    ASSERT_EQ(inner->Contains(GR_Point2d(2, 5), 1, &crossing), 1);
    EXPECT_DOUBLE_EQ(crossing, 10.0);
}

TEST(StrokeGraph, DoubleWindingInsideOnlyUnderNonZero)
{
    // One stroke that runs twice around the square, crossing no joint.
    GR_Layer layer;
    GR_VectorStroke* s = MakePolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 0.5},
                                       {0, 0}});
    layer.AddStroke(s);
    // The probe contour is built straight from the forward access rather than taken from the
    // layer.
    GR_Contour probe(GR_StrokeAccess(s, 0));
    // The stroke winds twice around (5, 5), once on the outer lap and once on the 1..9 lap, so
    // nonzero says inside and even-odd says outside.
    EXPECT_EQ(probe.Contains(GR_Point2d(5, 5), 1, nullptr), 1);
    EXPECT_EQ(probe.Contains(GR_Point2d(5, 5), 0, nullptr), 0);
    // (5, 0.75) lies between the outer bottom at y = 0 and the inner one at y = 1, so only one lap
    // encloses it.
    EXPECT_EQ(probe.Contains(GR_Point2d(5, 0.75), 0, nullptr), 1) << "wound once there";
}

TEST(Regions, PaintingAroundAnIsland)
{
    GR_Layer layer;
    AddSquare(layer, 0, 0, 10, 10);
    AddSquare(layer, 3, 3, 6, 6);
    const GR_Component* outerSquare = layer.RootComponents()[0];
    GR_Contour* face = outerSquare->inner[0];
    const GR_Component* island = face->nested[0];
    GR_ColorRef islandFill(new GR_Color(2));
    island->inner[0]->SetFillColor(islandFill);
    GR_ColorRef paint(new GR_Color(1));
    // Painting fills the face and the island's outer contour, but keeps the island's own face
    // colour and leaves the big square's outer contour unfilled.
    face->PaintRegion(paint);
    EXPECT_EQ(face->GetFillColor(), paint);
    EXPECT_EQ(island->outer->GetFillColor(), paint);
    EXPECT_EQ(island->inner[0]->GetFillColor(), islandFill);
    EXPECT_EQ(outerSquare->outer->GetFillColor(), GR_ColorRef());
    // Painting leaves the regions valid.
    EXPECT_TRUE(layer.IsDerivedDataValid());

    GR_StrokeSet strokes;
    face->CollectRegionStrokes(strokes);
    // Eight strokes: the four sides of the big square and the four of the island.
    EXPECT_EQ(strokes.size(), 8u);
    const GR_Box2d filled = layer.GetFilledBounds();
    EXPECT_EQ(filled.maxX, 10.0);
    // Painting with an empty colour reference clears the face, so the filled bounds shrink to the
    // island.
    face->PaintRegion(GR_ColorRef());
    const GR_Box2d after = layer.GetFilledBounds();
    EXPECT_EQ(after.minX, 3.0) << "only the island's own face is filled now";
    EXPECT_EQ(after.maxX, 6.0);
}

TEST(Regions, CutLineHalvesTheLongerSide)
{
    struct Case {
        double w;
        double h;
        int vertical;
        GR_Point2d start;
        GR_Point2d end;
    } cases[] = {
        {10, 4, 1, {5 - 0.00048828125, -1.0}, {5 - 0.00048828125, 5.0}},
        {4, 10, 0, {-1.0, 5 - 0.00048828125}, {5.0, 5 - 0.00048828125}},
    };
    for (const Case& c : cases) {
        GR_Layer layer;
        AddSquare(layer, 0, 0, c.w, c.h);
        GR_Contour* inner = layer.Components()[0]->inner[0];
        GR_Segment2d line;
        int vertical = -1;
        // For a 10-by-4 rectangle the cut is vertical, just left of the midpoint x = 5, and runs
        // one unit beyond each side, from y = -1 to 5; a 4-by-10 one is cut horizontally in the
        // same way.
        ASSERT_EQ(inner->GetCutLine(line, vertical), 1);
        EXPECT_EQ(vertical, c.vertical);
        EXPECT_EQ(line.start, c.start);
        EXPECT_EQ(line.end, c.end);
        GR_CurveIntersectionList records;
        EXPECT_EQ(inner->IntersectSegment(line, records), 2) << "crosses two sides";
    }
}

TEST(Regions, PathTestsAgainstAContour)
{
    GR_Layer layer;
    AddSquare(layer, 0, 0, 10, 10);
    GR_Contour* inner = layer.Components()[0]->inner[0];
    GR_BezierPath2d far;
    far.AddLine(GR_Point2d(50, 50), GR_Point2d(60, 50));
    far.AddLine(GR_Point2d(60, 50), GR_Point2d(60, 60));
    far.AddLine(GR_Point2d(60, 60), GR_Point2d(50, 50));
    // The far triangle is wholly outside, while the crossing one overlaps the square's lower-right
    // part.
    EXPECT_EQ(inner->IsOutsidePath(far, 1), 1);
    GR_BezierPath2d crossing;
    crossing.AddLine(GR_Point2d(5, -5), GR_Point2d(15, 5));
    crossing.AddLine(GR_Point2d(15, 5), GR_Point2d(5, 5));
    crossing.AddLine(GR_Point2d(5, 5), GR_Point2d(5, -5));
    EXPECT_EQ(inner->IsOutsidePath(crossing, 1), 0);

    GR_BezierPath2d insidePath;
    insidePath.AddLine(GR_Point2d(2, 2), GR_Point2d(8, 3));
    EXPECT_EQ(inner->ContainsPath(insidePath, 1), 1);
    GR_BezierPath2d touching;
    touching.AddLine(GR_Point2d(2, 2), GR_Point2d(10, 5));
    // A path ending on the right side at (10, 5) is not contained.
    EXPECT_EQ(inner->ContainsPath(touching, 1), 0);
}

TEST(Regions, ComponentAndContourOfAStroke)
{
    GR_Layer layer;
    auto sides = AddSquare(layer, 0, 0, 10, 10);
    GR_Layer other;
    GR_VectorStroke* foreign = MakeLine(0, 0, 1, 1);
    other.AddStroke(foreign);
    EXPECT_EQ(layer.FindComponentOfStroke(foreign), nullptr);
    EXPECT_FALSE(layer.IsDerivedDataValid()) << "a foreign stroke costs no rebuild";
    // A stroke of this layer does map to its component.
    EXPECT_EQ(layer.FindComponentOfStroke(sides[0]), layer.Components()[0]);
    GR_Contour* c = layer.FindContourOfStroke(GR_StrokeAccess(sides[0], 0));
    ASSERT_NE(c, nullptr);
    // The first side's forward access lies on the inner face, and its reverse lies on the outer
    // contour.
    EXPECT_EQ(c->IsOuter(), 0);
    EXPECT_EQ(layer.FindContourOfStroke(GR_StrokeAccess(sides[0], 1))->IsOuter(), 1);
}

// Random planar grids: strokes are unit edges of a lattice, so they meet only
// at joints. Every directed stroke lies on exactly one cycle, and Euler's
// formula V - E + F = 1 + C holds with F counting the unbounded face once and
// every inner contour once, so V - E + (inner contours) = C.
TEST(StrokeGraph, RandomGridsSatisfyEulerAndOneCyclePerDirectedStroke)
{
    // A fixed seed makes every run build the same 40 grids.
    std::mt19937 rng(1234);
    for (int round = 0; round < 40; ++round) {
        GR_Layer layer;
        // Grid sizes cycle through 3 to 7 cells a side.
        const int n = 3 + round % 5;
        std::set<std::pair<int, int>> points;
        int edges = 0;
        for (int x = 0; x <= n; ++x)
            for (int y = 0; y <= n; ++y) {
                // Each edge is kept when rng() % 3 is nonzero, so about two thirds survive.
                if (x < n && rng() % 3 != 0) {
                    layer.AddStroke(MakeLine(x, y, x + 1, y));
                    points.insert({x, y});
                    points.insert({x + 1, y});
                    ++edges;
                }
                if (y < n && rng() % 3 != 0) {
                    // Some vertical edges run downward, so both directions occur.
                    layer.AddStroke(rng() % 2 ? MakeLine(x, y, x, y + 1) : MakeLine(x, y + 1, x, y));
                    points.insert({x, y});
                    points.insert({x, y + 1});
                    ++edges;
                }
            }
        // Counts each (stroke, direction) pair over all contours.
        std::map<std::pair<const GR_VectorStroke*, uint32_t>, int> seen;
        for (GR_Contour* c : layer.Contours())
            c->ForEach([&](const GR_StrokeAccess& d) { ++seen[{d.stroke, d.reversed}]; });
        // Both directions of every edge appear, and the loop below checks that each appears
        // exactly once.
        EXPECT_EQ(seen.size(), size_t(2 * edges)) << round;
        for (const auto& [key, count] : seen)
            EXPECT_EQ(count, 1) << round;
        const int v = int(points.size());
        const int c = int(layer.GetComponentCount());
        // Worked: a lone unit square has V = 4, E = 4 and one inner contour, so 4 - 4 + 1 = 1 = C.
        EXPECT_EQ(v - edges + InnerCount(layer), c) << round;
        // Strokes meeting at a lattice point share one joint, so the joint count equals the number
        // of distinct points used.
        EXPECT_EQ(layer.GetJointCount(), points.size());
        for (GR_Component* k : layer.Components())
            EXPECT_NE(k->outer, nullptr) << round;
    }
}
