// The closed area around a point found across layers: the faces that the
// ray meets first but that do not enclose the point are passed over,
// islands become holes, layers below the hint are ignored, and a set of
// strokes that encloses nothing leaves the drawing as it was.

#include "support/DrawToolTestSupport.h"

#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_VectorStroke.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RegionFinderStroke {
    int layer;
    std::vector<GR_Point2d> points;
};

struct RegionFinderCase {
    const char* name;
    std::vector<RegionFinderStroke> strokes;
    GR_Point2d point;
    int hint; // layer index, -1 for none
    bool found;
    GR_Box2d box; // of the region found
    std::vector<GR_Point2d> inside;
    std::vector<GR_Point2d> outside;
};

GR_Box2d RegionFinderBox(double x0, double y0, double x1, double y1)
{
    GR_Box2d box;
    box.AddPoint(GR_Point2d(x0, y0), 1);
    box.AddPoint(GR_Point2d(x1, y1), 1);
    return box;
}

// Two sides of a square on layer `low`, the other two on layer `high`.
std::vector<RegionFinderStroke> RegionFinderSplitSquare(double x0, double y0, double x1, double y1, int low, int high)
{
    return {{low, {GR_Point2d(x0, y1), GR_Point2d(x0, y0)}},
            {low, {GR_Point2d(x0, y0), GR_Point2d(x1, y0)}},
            {high, {GR_Point2d(x1, y0), GR_Point2d(x1, y1)}},
            {high, {GR_Point2d(x1, y1), GR_Point2d(x0, y1)}}};
}

std::vector<RegionFinderStroke> RegionFinderJoin(std::vector<RegionFinderStroke> a, const std::vector<RegionFinderStroke>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<RegionFinderStroke> RegionFinderRing(double x0, double y0, double x1, double y1, int layer)
{
    return {{layer,
             {GR_Point2d(x0, y0), GR_Point2d(x1, y0), GR_Point2d(x1, y1), GR_Point2d(x0, y1), GR_Point2d(x0, y0)}}};
}

class RegionFinderTests : public DT_DocumentFixture, public ::testing::WithParamInterface<RegionFinderCase> {
protected:
    // Builds the drawing of the case, one layer per index, bottom first.
    GR_VectorDrawingObj* Build(const std::vector<RegionFinderStroke>& strokes)
    {
        GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
        access.SetDrawing(drawing);
        int top = -1;
        for (const RegionFinderStroke& s : strokes)
            top = std::max(top, s.layer);
        for (int layer = 0; layer <= top; ++layer) {
            std::vector<GR_StrokeData*> data;
            for (const RegionFinderStroke& s : strokes) {
                if (s.layer == layer)
                    data.push_back(new GR_StrokeData(DT_TestPolyline(s.points)));
            }
            access.AddStrokesAsNewLayer(data, nullptr);
        }
        return drawing;
    }

    DT_CurrentDrawingAccess access;
};

TEST_P(RegionFinderTests, FindsTheAreaAroundThePoint)
{
    const RegionFinderCase& c = GetParam();
    GR_VectorDrawingObj* drawing = Build(c.strokes);
    GR_Layer* hint = c.hint >= 0 ? drawing->GetLayer(uint32_t(c.hint)) : nullptr;
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);
    GR_Point2d p = c.point;
    GR_Contour* region = access.GetPaintableContourAt(p, hint);
    if (!c.found) {
        EXPECT_EQ(region, nullptr);
        EXPECT_EQ(DT_TestDrawingBytes(*drawing), before);
        return;
    }
    ASSERT_NE(region, nullptr);
    EXPECT_FALSE(region->IsOuter());
    EXPECT_NEAR(region->bounds.minX, c.box.minX, 1e-3);
    EXPECT_NEAR(region->bounds.minY, c.box.minY, 1e-3);
    EXPECT_NEAR(region->bounds.maxX, c.box.maxX, 1e-3);
    EXPECT_NEAR(region->bounds.maxY, c.box.maxY, 1e-3);
    // Filled, the region covers exactly the area: holes stay empty.
    access.BeginEdit(1);
    access.SetContourFillWithNested(region, GR_ColorRef(new GR_Color(77)));
    access.EndEdit();
    auto filledAt = [drawing](const GR_Point2d& q) {
        for (size_t i = drawing->GetLayerCount(); i-- > 0;) {
            GR_Contour* at = drawing->GetLayer(uint32_t(i))->FindContourAt(q);
            if (at && at->GetFillColor())
                return at->GetFillColor()->GetColorId() == 77;
        }
        return false;
    };
    for (const GR_Point2d& q : c.inside)
        EXPECT_TRUE(filledAt(q)) << q.x << "," << q.y;
    for (const GR_Point2d& q : c.outside)
        EXPECT_FALSE(filledAt(q)) << q.x << "," << q.y;
    // The boundary copies draw nothing: the picture's lines are unchanged.
    for (size_t i = 0; i < drawing->GetLayerCount(); ++i) {
        for (auto it = drawing->GetLayer(uint32_t(i))->StrokesBegin(); it != drawing->GetLayer(uint32_t(i))->StrokesEnd(); ++it) {
            const uint8_t type = (*it)->data.lineStyle.GetType();
            EXPECT_TRUE(type == 0 || type == 3) << int(type);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Areas, RegionFinderTests,
    ::testing::Values(
        RegionFinderCase{"SquareOverTwoLayers", RegionFinderSplitSquare(0, 0, 10, 10, 0, 1), GR_Point2d(5, 5), 0, true,
                         RegionFinderBox(0, 0, 10, 10), {GR_Point2d(2, 2), GR_Point2d(8, 8)},
                         {GR_Point2d(12, 5), GR_Point2d(-1, 5)}},
        RegionFinderCase{"SquareOverTwoLayersWithoutHint", RegionFinderSplitSquare(0, 0, 10, 10, 0, 1),
                         GR_Point2d(5, 5), -1, true, RegionFinderBox(0, 0, 10, 10), {GR_Point2d(8, 2)},
                         {GR_Point2d(12, 5)}},
        // The ring to the right is met first; its face does not enclose the
        // point, and it becomes a hole of the area found next.
        RegionFinderCase{"RingToTheRightBecomesAHole",
                         RegionFinderJoin(RegionFinderSplitSquare(0, 0, 40, 20, 0, 1), RegionFinderRing(20, 5, 30, 15, 1)),
                         GR_Point2d(5, 10), 0, true, RegionFinderBox(0, 0, 40, 20),
                         {GR_Point2d(5, 10), GR_Point2d(35, 10), GR_Point2d(25, 2)}, {GR_Point2d(25, 10)}},
        RegionFinderCase{"IslandOnALowerLayerOfTheBoundary",
                         RegionFinderJoin(RegionFinderSplitSquare(0, 0, 40, 20, 0, 1), RegionFinderRing(20, 5, 30, 15, 0)),
                         GR_Point2d(5, 10), 0, true, RegionFinderBox(0, 0, 40, 20), {GR_Point2d(35, 10)},
                         {GR_Point2d(25, 10)}},
        // Crossing lines: the face is cut out of strokes that run on.
        RegionFinderCase{"CrossingBarsMakeTheMiddleSquare",
                         {{0, {GR_Point2d(0, 10), GR_Point2d(40, 10)}},
                          {0, {GR_Point2d(0, 30), GR_Point2d(40, 30)}},
                          {1, {GR_Point2d(10, 0), GR_Point2d(10, 40)}},
                          {1, {GR_Point2d(30, 0), GR_Point2d(30, 40)}}},
                         GR_Point2d(20, 20), 0, true, RegionFinderBox(10, 10, 30, 30), {GR_Point2d(15, 25)},
                         {GR_Point2d(5, 20), GR_Point2d(20, 35), GR_Point2d(35, 35)}},
        RegionFinderCase{"OnlyBelowTheHint",
                         RegionFinderJoin(RegionFinderSplitSquare(0, 0, 10, 10, 0, 0),
                                          {{1, {GR_Point2d(50, 50), GR_Point2d(60, 50)}}}),
                         GR_Point2d(5, 5), 1, false, GR_Box2d(), {}, {}},
        RegionFinderCase{"OutsideEverything", RegionFinderSplitSquare(0, 0, 10, 10, 0, 1), GR_Point2d(20, 5), -1,
                         false, GR_Box2d(), {}, {}},
        RegionFinderCase{"OpenCorner", {{0, {GR_Point2d(0, 0), GR_Point2d(10, 0)}}, {1, {GR_Point2d(10, 0), GR_Point2d(10, 10)}}},
                         GR_Point2d(5, 5), -1, false, GR_Box2d(), {}, {}}),
    [](const ::testing::TestParamInfo<RegionFinderCase>& info) { return std::string(info.param.name); });

class RegionFinderBuildTests : public DT_DocumentFixture {};

// Strokes that enclose nothing around the point: the drawing keeps its
// bytes and no change is announced (so a named edit records nothing).
TEST_F(RegionFinderBuildTests, StrokesEnclosingNothingLeaveTheDrawingAsItWas)
{
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    DT_CurrentDrawingAccess access;
    access.SetDrawing(drawing);
    std::vector<GR_StrokeData*> lower{new GR_StrokeData(DT_TestLine(0, 0, 10, 0))};
    std::vector<GR_StrokeData*> upper{new GR_StrokeData(DT_TestLine(10, 0, 10, 10))};
    GR_Layer* low = access.AddStrokesAsNewLayer(lower, nullptr);
    access.AddStrokesAsNewLayer(upper, nullptr);
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);
    DT_TestRecordingListener listener;
    access.AddListener(&listener);
    DT_CurrentDrawingAccess::QueryStrokeSet strokes;
    for (size_t i = 0; i < drawing->GetLayerCount(); ++i)
        strokes.insert(drawing->GetLayer(uint32_t(i))->StrokesBegin(), drawing->GetLayer(uint32_t(i))->StrokesEnd());
    for (GR_Layer* target : {low, static_cast<GR_Layer*>(nullptr)}) {
        EXPECT_EQ(access.BuildRegionFromStrokes(target, GR_Point2d(5, 5 - 1.0 / 2048), strokes), nullptr);
        EXPECT_EQ(drawing->GetLayerCount(), 2u);
        EXPECT_EQ(DT_TestDrawingBytes(*drawing), before);
        EXPECT_TRUE(listener.kinds.empty());
    }
    access.RemoveListener(&listener);
}

} // namespace
