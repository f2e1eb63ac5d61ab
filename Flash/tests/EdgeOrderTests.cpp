// The order in which a layer's strokes become a shape's edges.

#include "support/FlashExportTestDrawing.h"

#include "Export/FL_DrawingOptimizer.h"
#include "Geometry/GR_PlaneGeometry.h"
#include "Vector/GR_VectorStroke.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace {

// The point an element's path is written from: the start of its turned access. For an element
// reversed from (0,0) to (10,0) this gives (0,0).
GR_Point2d EndPoint(const GR_StrokeAccess& a) { return a.Reversed().GetStartPoint(); }

// The choice among unconnected strokes as a full scan of the layer makes it.
GR_StrokeAccess ScanForNext(const FL_DrawingOptimizer& optimizer, GR_Layer* layer,
                            const std::set<GR_VectorStroke*>& placed, const GR_StrokeAccess& current)
{
    // Returns current unchanged when every stroke of the layer is already placed.
    GR_StrokeAccess best = current;
    bool chosen = false;
    int bestCost = -1;
    // First the strokes linked at the current joint are tried, walking Next() until the walk comes
    // back round to current. The lowest cost wins, the first seen wins ties, and a cost of 0 ends
    // the search at once.
    for (GR_StrokeAccess a = current.Next(); a != current; a = a.Next()) {
        if (placed.count(a.stroke))
            continue;
        const int cost = optimizer.EdgeCost(current, a);
        if (!chosen || cost < bestCost) {
            // The chosen access is stored turned, matching how BuildEdgeOrder lists its elements.
            best = a.Reversed();
            bestCost = cost;
            chosen = true;
            if (bestCost == 0)
                return best;
        }
    }
    if (chosen)
        return best;
    // Only when nothing at the joint is free are all unplaced strokes of the layer tried, each in
    // both directions.
    for (GR_VectorStroke* s : layer->Strokes()) {
        if (placed.count(s))
            continue;
        // The turned direction is tried first, so it is kept when the other direction's tie-break
        // comparisons do not favour it.
        for (uint32_t reversed : {1u, 0u}) {
            const GR_StrokeAccess a(s, reversed);
            const int cost = optimizer.EdgeCost(current, a);
            bool take = !chosen || cost < bestCost;
            // On equal cost the lower start y wins, then the lower x. At the same point, the start
            // tangent that GR_VectorAngleLess orders first wins.
            if (!take && cost == bestCost) {
                const GR_Point2d p = a.GetStartPoint();
                // best is held turned, so it is turned back to compare start points with the
                // candidate.
                const GR_StrokeAccess was = best.Reversed();
                const GR_Point2d q = was.GetStartPoint();
                take = p.y < q.y || (p.y == q.y && p.x < q.x) ||
                       (p == q && GR_VectorAngleLess()(a.GetStartTangent(), was.GetStartTangent()));
            }
            if (take) {
                best = a.Reversed();
                bestCost = cost;
                chosen = true;
            }
        }
    }
    return best;
}

} // namespace

// A lone stroke gives one element, reversed, so that its path is written from the joint it leaves.
TEST(EdgeOrder, OneStrokeStartsFromItsLoneEnd)
{
    FlashExportTestDrawing d;
    GR_Layer* layer = d.AddLayer({FlashExportTestLine(0, 0, 10, 0)});
    FL_DrawingOptimizer optimizer;
    std::vector<GR_StrokeAccess> list;
    optimizer.BuildEdgeOrder(layer, list);
    ASSERT_EQ(list.size(), 1u);
    // The first joint (0,0) records the stroke leaving it; turned, the
    // element starts at (10,0) and its path is written from (0,0).
    EXPECT_EQ(list[0].reversed, 1u);
    EXPECT_EQ(list[0].GetStartPoint(), GR_Point2d(10, 0));
}

TEST(EdgeOrder, AnEmptyLayerGivesNothing)
{
    GR_Layer layer;
    FL_DrawingOptimizer optimizer;
    // The list starts non-empty to show that BuildEdgeOrder clears it rather than appending.
    std::vector<GR_StrokeAccess> list{GR_StrokeAccess()};
    optimizer.BuildEdgeOrder(&layer, list);
    EXPECT_TRUE(list.empty());
}

TEST(EdgeOrder, AChainIsOneRunFromItsEnd)
{
    FlashExportTestDrawing d;
    // Added out of order, so that stroke order is not chain order.
    GR_Layer* layer = d.AddLayer({FlashExportTestLine(20, 5, 30, 0), FlashExportTestLine(0, 0, 10, 5),
                         FlashExportTestLine(10, 5, 20, 5)});
    FL_DrawingOptimizer optimizer;
    FlashExportUsePixelUnits(optimizer);
    std::vector<GR_StrokeAccess> list;
    optimizer.BuildEdgeOrder(layer, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(EndPoint(list[0]), GR_Point2d(0, 0)) << "written first from the lone end at the first joint";
    for (size_t i = 1; i < list.size(); ++i) {
        // Each element is written from the point where the previous one starts, so the chain needs
        // no moves.
        EXPECT_EQ(EndPoint(list[i]), list[i - 1].GetStartPoint()) << i;
        // Cost 0 means no move and no style change between neighbours.
        EXPECT_EQ(optimizer.EdgeCost(list[i - 1], list[i].Reversed()), 0) << i;
    }
    EXPECT_EQ(list[2].GetStartPoint(), GR_Point2d(30, 0));
}

TEST(EdgeOrder, AClosedLoopStartsAtTheFirstJointsRecordedStroke)
{
    FlashExportTestDrawing d;
    GR_Layer* layer = d.AddLayer({FlashExportTestLine(0, 0, 10, 0), FlashExportTestLine(10, 0, 5, 8),
                         FlashExportTestLine(5, 8, 0, 0)});
    ASSERT_EQ(layer->GetStrokeCount(), 3u);
    FL_DrawingOptimizer optimizer;
    FlashExportUsePixelUnits(optimizer);
    std::vector<GR_StrokeAccess> list;
    optimizer.BuildEdgeOrder(layer, list);
    ASSERT_EQ(list.size(), 3u);
    // Every joint of the triangle has degree 2, so the first joint's head is taken as it is.
    EXPECT_EQ(list[0], layer->JointsBegin()->GetHead()) << "no joint of odd degree: unturned";
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_EQ(EndPoint(list[i]), list[i - 1].GetStartPoint()) << i;
}

TEST(EdgeOrder, AJointOfOddDegreeIsTakenWhenNoneHasDegreeOne)
{
    // A triangle with a stroke across from its first corner: two corners of
    // degree 3, the third (5,8) of degree 2.
    FlashExportTestDrawing d;
    GR_Layer* layer = d.AddLayer({FlashExportTestLine(0, 0, 10, 0), FlashExportTestLine(10, 0, 5, 8),
                         FlashExportTestLine(5, 8, 0, 0), FlashExportTestLine(0, 0, 10, 0.5)});
    FL_DrawingOptimizer optimizer;
    std::vector<GR_StrokeAccess> list;
    optimizer.BuildEdgeOrder(layer, list);
    ASSERT_EQ(list.size(), layer->GetStrokeCount());
    // The last joint of odd degree in joint order gives the start.
    GR_StrokeAccess expected;
    // Each odd joint overwrites expected, so the last one in joint order is kept, turned.
    for (auto j = layer->JointsBegin(); j != layer->JointsEnd(); ++j)
        if (j->GetHead().CountLinked() % 2 == 1)
            expected = j->GetHead().Reversed();
    EXPECT_EQ(list[0], expected);
}

TEST(EdgeOrder, StyleIndexWidthsFollowTheLayersStyles)
{
    FlashExportTestDrawing d;
    std::vector<GR_StrokeData> strokes;
    const GR_ColorRef red(new GR_Color(1));
    const GR_ColorRef blue(new GR_Color(2));
    for (int i = 0; i < 5; ++i) {
        // Five strokes with distinct values 10 to 14 in the last argument, and fill colours
        // alternating between two.
        GR_StrokeData s = FlashExportTestLine(0, i * 10.0, 5, i * 10.0, 4, uint64_t(10 + i));
        s.leftColor = i % 2 ? red : blue;
        strokes.push_back(s);
    }
    GR_Layer colored;
    FlashExportAddRawStrokes(colored, strokes);
    GR_Layer* layer = &colored;
    FL_DrawingOptimizer optimizer;
    std::vector<GR_StrokeAccess> list;
    optimizer.BuildEdgeOrder(layer, list);
    // Two fill colours fit in 2 bits and five line styles in 3.
    EXPECT_EQ(optimizer.fillBits, 2);
    EXPECT_EQ(optimizer.lineBits, 3);
    EXPECT_EQ(list.size(), 5u);

    GR_Layer* plain = d.AddLayer({FlashExportTestLine(0, 0, 5, 0)});
    // The same optimizer and list are reused. The widths are recomputed for each layer, and one
    // style with no fill gives 1 bit for each.
    optimizer.BuildEdgeOrder(plain, list);
    EXPECT_EQ(optimizer.fillBits, 1);
    EXPECT_EQ(optimizer.lineBits, 1);
}

TEST(EdgeOrder, EdgeCostCountsStyleChangesAndTheMoveInTwips)
{
    FlashExportTestDrawing d;
    GR_StrokeData other = FlashExportTestLine(100, 0, 100, 10, 4, 6);
    // This stroke differs from the others in both style arguments and has a right fill, so
    // reaching it pays both widths.
    other.rightColor = GR_ColorRef(new GR_Color(1));
    GR_Layer raw;
    FlashExportAddRawStrokes(raw, {FlashExportTestLine(0, 0, 10, 0), other, FlashExportTestLine(0, 0, 0, -10)});
    GR_Layer* layer = &raw;
    FL_DrawingOptimizer optimizer;
    FlashExportUsePixelUnits(optimizer);
    // Set by hand, so the style change terms in the costs below are exactly 2 and 3.
    optimizer.fillBits = 2;
    optimizer.lineBits = 3;
    GR_VectorStroke* first = nullptr;
    GR_VectorStroke* far = nullptr;
    GR_VectorStroke* down = nullptr;
    // The strokes are told apart by their geometry, so nothing depends on the order the layer
    // keeps them in.
    for (GR_VectorStroke* s : layer->Strokes()) {
        if (s->GetStartPoint().x == 100)
            far = s;
        else if (s->GetEndPoint().y == -10)
            down = s;
        else
            first = s;
    }
    ASSERT_TRUE(first && far && down);
    const GR_StrokeAccess current(first, 0);
    EXPECT_EQ(optimizer.EdgeCost(current, GR_StrokeAccess(down, 0)), 0) << "same start, same styles";
    // From (0,0) to (100,0): 2000 twips (11 binary digits), plus the move's 5,
    // one fill side and the line style.
    EXPECT_EQ(optimizer.EdgeCost(current, GR_StrokeAccess(far, 0)), 2 + 3 + 5 + 11);
    // To (100,10): x still decides.
    EXPECT_EQ(optimizer.EdgeCost(current, GR_StrokeAccess(far, 1)), 2 + 3 + 5 + 11);
    // To (0,-10): 200 twips, 8 digits.
    EXPECT_EQ(optimizer.EdgeCost(current, GR_StrokeAccess(down, 1)), 5 + 8);
}

TEST(EdgeOrder, UnconnectedStrokesOfEqualCostGoLowestFirstThenLeftmost)
{
    struct Case {
        const char* what;
        GR_StrokeData a;
        GR_StrokeData b;
        GR_Point2d next; // where the chosen element's path is written from
    };
    // From (10,0) every near end below lies 40 to 60 twips away: one cost.
    const Case cases[] = {
        {"lower y", FlashExportTestLine(12, 3, 12, 200), FlashExportTestLine(12, -3, 12, -200), {12, -3}},
        {"same y, lower x", FlashExportTestLine(13, 3, 13, 200), FlashExportTestLine(11, 3, 11, 200), {11, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlashExportTestDrawing d;
        GR_Layer* layer = d.AddLayer({FlashExportTestLine(0, 0, 10, 0), c.a, c.b});
        ASSERT_EQ(layer->GetStrokeCount(), 3u);
        FL_DrawingOptimizer optimizer;
        FlashExportUsePixelUnits(optimizer);
        std::vector<GR_StrokeAccess> list;
        optimizer.BuildEdgeOrder(layer, list);
        ASSERT_EQ(list.size(), 3u);
        // The horizontal stroke comes first and ends at (10,0). Neither vertical stroke shares
        // that joint, so the next one is picked by the layer-wide scan with its tie-break.
        ASSERT_EQ(list[0].GetStartPoint(), GR_Point2d(10, 0));
        EXPECT_EQ(EndPoint(list[1]), c.next);
    }
}

TEST(EdgeOrder, TheIndexChoosesAsAFullScanWould)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> at(-300.0, 300.0);
        std::uniform_real_distribution<double> step(-6.0, 6.0);
        std::uniform_int_distribution<int> pick(0, 2);
        FlashExportTestDrawing d;
        std::vector<GR_StrokeData> strokes;
        const GR_ColorRef colors[] = {GR_ColorRef(), GR_ColorRef(new GR_Color(1)), GR_ColorRef(new GR_Color(2))};
        for (int i = 0; i < 150; ++i) {
            // Starts on a coarse grid, so that equal costs and equal rows
            // occur and the ties are decided.
            const double x = std::floor(at(random) / 8) * 8;
            const double y = std::floor(at(random) / 8) * 8;
            GR_StrokeData s = FlashExportTestLine(x, y, x + step(random), y + step(random), 3, uint64_t(pick(random)));
            s.leftColor = colors[pick(random)];
            strokes.push_back(s);
        }
        GR_Layer* layer = d.AddLayer(strokes);
        FL_DrawingOptimizer optimizer;
        // Movie size and scales are set directly instead of pixel units, so costs use these
        // unequal horizontal and vertical scales.
        optimizer.movieWidth = 640;
        optimizer.movieHeight = 480;
        optimizer.horizontalScale = 0.004;
        optimizer.verticalScale = 0.005;
        std::vector<GR_StrokeAccess> list;
        optimizer.BuildEdgeOrder(layer, list);
        ASSERT_EQ(list.size(), layer->GetStrokeCount());

        std::set<GR_VectorStroke*> placed;
        // Each successor is checked against the reference scan, given exactly the strokes placed
        // before it.
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            placed.insert(list[i].stroke);
            const GR_StrokeAccess expected = ScanForNext(optimizer, layer, placed, list[i]);
            ASSERT_EQ(list[i + 1], expected) << "element " << i + 1;
        }
        placed.insert(list.back().stroke);
        // The set holding as many strokes as the layer shows that no stroke was listed twice.
        EXPECT_EQ(placed.size(), layer->GetStrokeCount()) << "every stroke once";
    }
}
