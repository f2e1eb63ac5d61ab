// The merge at the end of an edit: crossings become joints on the grid,
// classes of identical strokes are cut together, cutter crossings break
// chains, and random stroke sets end as planar maps.

#include "support/DrawToolTestSupport.h"
#include "support/MergeShapes.h"

#include "Geometry/GR_Bezier2d.h"
#include "Vector/GR_Joint.h"
#include "Vector/GR_VectorStroke.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

double StrokeMergeTestsGrid(double v) { return std::floor(v * 1024.0 + 0.5) / 1024.0; }

bool StrokeMergeTestsOnGrid(float v) { return double(v) * 1024.0 == std::floor(double(v) * 1024.0); }

// Strokes whose start or end lies at the point.
int StrokeMergeTestsEndsAt(GR_Layer& layer, double x, double y)
{
    int count = 0;
    for (GR_VectorStroke* stroke : layer.Strokes()) {
        for (const GR_Point2d& end : {stroke->GetStartPoint(), stroke->GetEndPoint()})
            count += end.x == x && end.y == y ? 1 : 0;
    }
    return count;
}

class StrokeMergeTests : public ::testing::Test {
protected:
    void SetUp() override { access.SetDrawing(&drawing); }

    // A layer made outside the access: an edit would drop it again while it
    // is empty.
    GR_Layer* NewLayer(GR_VectorDrawingObj& target)
    {
        auto* layer = new GR_Layer();
        target.InsertLayer(layer, uint32_t(target.GetLayerCount()));
        return layer;
    }

    void Add(const GR_StrokeData& data, GR_Layer* layer)
    {
        access.BeginEdit(1);
        access.AddStroke(data, layer);
        access.EndEdit();
    }

    GR_VectorDrawingObj drawing;
    DT_CurrentDrawingAccess access;
};

TEST_F(StrokeMergeTests, CrossingStrokesBecomeFourPiecesMeetingAtOneJointOnTheGrid)
{
    GR_Layer* layer = NewLayer(drawing);
    Add(DT_TestLine(-10, 0.3, 10, 0.3), layer);
    EXPECT_EQ(access.GetLastMergePassCount(), 1);
    Add(DT_TestLine(0.1, -10, 0.1, 10), layer);
    EXPECT_EQ(access.GetLastMergePassCount(), 2);
    EXPECT_FALSE(access.LastMergeWasStopped());

    ASSERT_EQ(layer->GetStrokeCount(), 4u);
    const double x = StrokeMergeTestsGrid(0.1);
    const double y = StrokeMergeTestsGrid(0.3);
    EXPECT_EQ(StrokeMergeTestsEndsAt(*layer, x, y), 4);
    const GR_Joint* joint = layer->FindJoint(GR_Point2d(x, y));
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetHead().CountLinked(), 4);
    for (GR_VectorStroke* stroke : layer->Strokes()) {
        for (const UT_Point2f& p : stroke->GetPath().points) {
            EXPECT_TRUE(StrokeMergeTestsOnGrid(p.x) && StrokeMergeTestsOnGrid(p.y)) << p.x << "," << p.y;
        }
    }
}

TEST_F(StrokeMergeTests, WhatIsAndIsNotCut)
{
    struct Case {
        const char* name;
        std::vector<GR_StrokeData> first; // in the layer beforehand
        GR_StrokeData added;
        bool otherLayer; // the added stroke goes into a second layer
        size_t strokesAfter; // of the first layer
    };
    const Case cases[] = {
        {"no crossing", {DT_TestLine(0, 0, 10, 0)}, DT_TestLine(0, 5, 10, 5), false, 2},
        {"crossing in another layer", {DT_TestLine(0, 0, 10, 0)}, DT_TestLine(5, -5, 5, 5), true, 1},
        {"touching end cuts the other only", {DT_TestLine(0, 0, 10, 0)}, DT_TestLine(5, 0, 5, 5), false, 3},
        {"shared end point", {DT_TestLine(0, 0, 10, 0)}, DT_TestLine(10, 0, 10, 5), false, 2},
        {"two strokes through one point: one cut",
         {DT_TestLine(0, 0, 10, 0), DT_TestLine(5, -5, 5, 5)},
         DT_TestLine(0, -5, 10, 5), false, 6},
        {"self-crossing", {},
         DT_TestPolyline({{0, 0}, {10, 10}, {10, 0}, {0, 10}}), false, 3},
        {"closed stroke stays whole", {},
         DT_TestPolyline({{0, 0}, {10, 0}, {10, 10}, {0, 0}}), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GR_VectorDrawingObj fresh;
        access.SetDrawing(&fresh);
        GR_Layer* layer = NewLayer(fresh);
        GR_Layer* other = NewLayer(fresh);
        access.BeginEdit(1);
        for (const GR_StrokeData& data : c.first)
            access.AddStroke(data, layer);
        access.EndEdit();
        Add(c.added, c.otherLayer ? other : layer);
        EXPECT_EQ(layer->GetStrokeCount(), c.strokesAfter);
        EXPECT_FALSE(access.LastMergeWasStopped());
        EXPECT_LE(access.GetLastMergePassCount(), 3);
    }
}

TEST_F(StrokeMergeTests, IdenticalStrokesOfSeveralLayersAreCutTogether)
{
    access.BeginEdit(1);
    GR_Layer* lower = access.InsertLayer(nullptr);
    GR_Layer* upper = access.InsertLayer(nullptr);
    access.AddStroke(DT_TestLine(-10, 0, 10, 0), lower);
    access.AddStroke(DT_TestLine(-10, 0, 10, 0), upper);
    access.EndEdit();
    Add(DT_TestLine(0, -10, 0, 10), lower);
    EXPECT_EQ(lower->GetStrokeCount(), 4u);
    ASSERT_EQ(upper->GetStrokeCount(), 2u);
    EXPECT_EQ(StrokeMergeTestsEndsAt(*upper, 0, 0), 2);
}

TEST_F(StrokeMergeTests, ACutterCrossingBreaksTheChainsAtTheCut)
{
    for (uint8_t type : {uint8_t(1), uint8_t(3)}) {
        SCOPED_TRACE(int(type));
        GR_VectorDrawingObj fresh;
        access.SetDrawing(&fresh);
        GR_Layer* layer = NewLayer(fresh);
        Add(DT_TestLine(-10, 0, 10, 0), layer);
        Add(DT_TestLine(0, -10, 0, 10, type), layer);
        // A cutter with no fill on either side separates nothing: its pieces
        // leave again once the regions are settled, the cut stays.
        ASSERT_EQ(layer->GetStrokeCount(), type == 1 ? 2u : 4u);
        for (GR_VectorStroke* stroke : layer->Strokes()) {
            const bool horizontal = stroke->GetStartPoint().y == stroke->GetEndPoint().y;
            const uint32_t atCut = stroke->GetStartPoint().x == 0 && stroke->GetStartPoint().y == 0
                                       ? stroke->data.startBreak
                                       : stroke->data.endBreak;
            const uint32_t away = stroke->GetStartPoint().x == 0 && stroke->GetStartPoint().y == 0
                                      ? stroke->data.endBreak
                                      : stroke->data.startBreak;
            // Only the pieces of the crossed line break, and only when the
            // crossing line is a cutter.
            EXPECT_EQ(atCut, horizontal && type == 1 ? 1u : 0u);
            EXPECT_EQ(away, 0u);
        }
    }
}

// After the merge no two strokes of a layer meet anywhere but at shared
// ends, checked by intersecting every pair again.
void StrokeMergeTestsExpectPlanar(GR_Layer& layer)
{
    std::vector<GR_VectorStroke*> strokes(layer.StrokesBegin(), layer.StrokesEnd());
    const double tolerance = 1.0 / 512.0;
    auto nearEnd = [&](const GR_VectorStroke* s, const GR_Point2d& p) {
        for (const GR_Point2d& e : {s->GetStartPoint(), s->GetEndPoint()}) {
            if (std::fabs(e.x - p.x) <= tolerance && std::fabs(e.y - p.y) <= tolerance)
                return true;
        }
        return false;
    };
    int crossings = 0;
    for (size_t i = 0; i < strokes.size(); ++i) {
        for (size_t j = i + 1; j < strokes.size(); ++j) {
            GR_CurveIntersectionList hits;
            strokes[i]->GetPath().Intersect(strokes[j]->GetPath(), false, hits);
            for (const GR_CurveIntersection& hit : hits) {
                if (!nearEnd(strokes[i], hit.first.point) || !nearEnd(strokes[j], hit.first.point))
                    ++crossings;
            }
        }
    }
    EXPECT_EQ(crossings, 0);
}

// Three lines crossing at tiny angles: every cut moves a piece's end onto the
// grid, which moves the crossings of the nearly parallel neighbours along
// them, so the merge needs several passes; it still ends with a planar layer.
TEST_F(StrokeMergeTests, NearlyParallelCrossingsSettleInAFewPasses)
{
    for (const DT_MergeShapesTriple& lines : DT_MergeShapesTightTriples()) {
        GR_VectorDrawingObj fresh;
        access.SetDrawing(&fresh);
        GR_Layer* layer = NewLayer(fresh);
        access.BeginEdit(1);
        for (const auto& l : lines)
            access.AddStroke(DT_TestLine(l[0], l[1], l[2], l[3]), layer);
        access.EndEdit();
        EXPECT_FALSE(access.LastMergeWasStopped());
        EXPECT_GE(access.GetLastMergePassCount(), 3);
        StrokeMergeTestsExpectPlanar(*layer);
    }
}

// Nearly parallel lines a hundredth of a unit apart, drawn together or one
// by one: the merge cuts them where they really cross and no more. Leading a
// neighbour through a moved piece end, rather than cutting it at a new
// crossing beside the end, keeps the pieces to what the crossings need.
TEST_F(StrokeMergeTests, NearlyParallelLinesBecomeNoMorePiecesThanTheirCrossingsNeed)
{
    struct Case {
        int lines;
        double length;
        double spacing;
        double tilt;
        uint32_t seed;
    };
    const Case cases[] = {{12, 100.0, 0.01, 0.3, 4}, {10, 200.0, 0.05, 1.0, 3}, {40, 200.0, 0.02, 1.0, 6}};
    for (const Case& c : cases) {
        const std::vector<GR_StrokeData> lines =
            DT_MergeShapesNearlyParallel(c.lines, c.length, c.spacing, c.tilt, c.seed);
        size_t crossings = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            for (size_t j = i + 1; j < lines.size(); ++j) {
                GR_CurveIntersectionList hits;
                lines[i].path.Intersect(lines[j].path, false, hits);
                crossings += hits.size();
            }
        }
        for (bool oneByOne : {false, true}) {
            SCOPED_TRACE(std::to_string(c.lines) + (oneByOne ? " lines one by one" : " lines together"));
            GR_VectorDrawingObj fresh;
            access.SetDrawing(&fresh);
            GR_Layer* layer = NewLayer(fresh);
            for (size_t first = 0; first < lines.size();) {
                const size_t last = oneByOne ? first + 1 : lines.size();
                access.BeginEdit(1);
                for (size_t k = first; k < last; ++k)
                    access.AddStroke(lines[k], layer);
                access.EndEdit();
                EXPECT_FALSE(access.LastMergeWasStopped());
                EXPECT_LE(access.GetLastMergePassCount(), 3);
                first = last;
            }
            // Each crossing cuts two lines once: two more pieces.
            EXPECT_LE(layer->GetStrokeCount(), lines.size() + 2 * crossings);
            StrokeMergeTestsExpectPlanar(*layer);
        }
    }
}

// Crossings packed close: a star whose edges all pass near its centre and
// lines through nearly one point, drawn together and one by one, end as
// planar layers within a few passes.
TEST_F(StrokeMergeTests, CrossingsPackedCloseEndAsPlanarMaps)
{
    struct Case {
        const char* name;
        std::vector<GR_StrokeData> strokes;
        bool oneByOne;
    };
    const Case cases[] = {
        {"star of 31 points", DT_MergeShapesStar(31, 100.0), false},
        {"lines through one point", DT_MergeShapesThroughOnePoint(24, 200.0, 0.3, 8), false},
        {"lines through one point, one by one", DT_MergeShapesThroughOnePoint(24, 200.0, 0.3, 8), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GR_VectorDrawingObj fresh;
        access.SetDrawing(&fresh);
        GR_Layer* layer = NewLayer(fresh);
        for (size_t first = 0; first < c.strokes.size();) {
            const size_t last = c.oneByOne ? first + 1 : c.strokes.size();
            access.BeginEdit(1);
            for (size_t k = first; k < last; ++k)
                access.AddStroke(c.strokes[k], layer);
            access.EndEdit();
            EXPECT_FALSE(access.LastMergeWasStopped());
            EXPECT_LE(access.GetLastMergePassCount(), 5);
            first = last;
        }
        StrokeMergeTestsExpectPlanar(*layer);
    }
}

TEST_F(StrokeMergeTests, SeededRandomStrokeSetsEndAsPlanarMapsAndTheLoopEnds)
{
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        GR_VectorDrawingObj fresh;
        access.SetDrawing(&fresh);
        GR_Layer* layer = NewLayer(fresh);
        for (int edit = 0; edit < 4; ++edit) {
            access.BeginEdit(1);
            // Every other stroke curved: one cubic through random handles.
            for (int k = 0; k < 5; ++k)
                access.AddStroke(DT_MergeShapesRandomStroke(random, 20.0, k % 2 == 1), layer);
            access.EndEdit();
            EXPECT_FALSE(access.LastMergeWasStopped());
        }
        EXPECT_GT(layer->GetStrokeCount(), 20u);
        StrokeMergeTestsExpectPlanar(*layer);
    }
}

} // namespace
