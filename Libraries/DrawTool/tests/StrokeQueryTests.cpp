// Picking the stroke under the pointer, catching strokes with an outline,
// and following one drawn line across the cuts of the merge.

#include "support/DrawToolTestSupport.h"

#include "Query/DT_StrokePick.h"
#include "Vector/GR_VectorStroke.h"

#include <gtest/gtest.h>

namespace {

GR_StrokeData StrokeQueryTestsLine(double x0, double y0, double x1, double y1, uint8_t type, uint64_t color)
{
    GR_StrokeData data = DT_TestLine(x0, y0, x1, y1, type);
    data.lineStyle = GR_LineStyle(type, color, 1.0);
    return data;
}

class StrokeQueryTests : public ::testing::Test {
protected:
    void SetUp() override { access.SetDrawing(&drawing); }

    // One edit per call, all into the layer (made on first use), so that
    // later strokes cut earlier ones as the pencil's would.
    GR_VectorStroke* Add(const GR_StrokeData& data)
    {
        if (!layer) {
            std::vector<GR_StrokeData*> first{new GR_StrokeData(data)};
            layer = access.AddStrokesAsNewLayer(first, nullptr);
            return *layer->Strokes().rbegin();
        }
        access.BeginEdit(1);
        GR_VectorStroke* stroke = access.AddStroke(data, layer);
        access.EndEdit();
        return stroke;
    }

    // The stroke of the layer that passes through the point.
    GR_VectorStroke* StrokeThrough(double x, double y)
    {
        DT_StrokePick pick;
        return access.PickStroke(GR_Point2d(x, y), 1e-6, pick) ? pick.stroke : nullptr;
    }

    GR_VectorDrawingObj drawing;
    DT_CurrentDrawingAccess access;
    GR_Layer* layer = nullptr;
};

TEST_F(StrokeQueryTests, PickFindsTheNearestStrokeAndWhereOnItsPath)
{
    GR_StrokeData bent = DT_TestPolyline({GR_Point2d(0, 0), GR_Point2d(10, 0), GR_Point2d(10, 10)});
    Add(bent);
    GR_VectorStroke* far = Add(DT_TestLine(20, 0, 20, 10));

    DT_StrokePick pick;
    ASSERT_TRUE(access.PickStroke(GR_Point2d(11, 2.5), 4.0, pick));
    EXPECT_NE(pick.stroke, far);
    EXPECT_NEAR(pick.position, 1.25, 1e-3); // a quarter along the second segment
    ASSERT_TRUE(access.PickStroke(GR_Point2d(19, 5), 4.0, pick));
    EXPECT_EQ(pick.stroke, far);
    EXPECT_NEAR(pick.position, 0.5, 1e-3);

    // Nothing within the distance: false, and the result is left alone.
    DT_StrokePick untouched{far, 7.0};
    EXPECT_FALSE(access.PickStroke(GR_Point2d(15, 5), 4.0, untouched));
    EXPECT_EQ(untouched.stroke, far);
    EXPECT_EQ(untouched.position, 7.0);
}

TEST_F(StrokeQueryTests, OfTwoEquallyNearStrokesTheLaterMadeOneIsPicked)
{
    // Whichever side is drawn last wins, so the rule is not one of position.
    for (bool upperFirst : {true, false}) {
        SCOPED_TRACE(upperFirst);
        GR_VectorDrawingObj fresh;
        access.SetDrawing(&fresh);
        layer = nullptr;
        GR_VectorStroke* first = Add(DT_TestLine(-5, upperFirst ? 1 : -1, 5, upperFirst ? 1 : -1));
        GR_VectorStroke* second = Add(DT_TestLine(-5, upperFirst ? -1 : 1, 5, upperFirst ? -1 : 1));
        ASSERT_NE(first, second);
        for (double limit : {4.0, 1.0}) { // 1: both exactly at the limit
            DT_StrokePick pick;
            ASSERT_TRUE(access.PickStroke(GR_Point2d(0, 0), limit, pick));
            EXPECT_EQ(pick.stroke, second);
        }
    }
}

TEST_F(StrokeQueryTests, AnOutlineCatchesStrokesByAnEndInsideOrByACrossing)
{
    struct Case {
        const char* name;
        GR_StrokeData stroke;
        bool caught;
    };
    // The outline: the square (0, 0)-(10, 10), given open; its closing side
    // runs along x = 0.
    const GR_StrokeData outline =
        DT_TestPolyline({GR_Point2d(0, 0), GR_Point2d(10, 0), GR_Point2d(10, 10), GR_Point2d(0, 10)});
    const Case cases[] = {
        {"one end of a long stroke inside", DT_TestLine(5, 5, 500, 5), true},
        {"the other end inside", DT_TestLine(-500, 3, 5, 3), true},
        {"wholly inside", DT_TestLine(2, 2, 8, 8), true},
        {"across, both ends outside", DT_TestLine(5, -20, 5, 20), true},
        {"in and out across the closing side",
         DT_TestPolyline({GR_Point2d(-3, 2), GR_Point2d(0.5, 5), GR_Point2d(-3, 8)}), true},
        {"in and out across a drawn side", DT_TestPolyline({GR_Point2d(3, -3), GR_Point2d(5, 0.5), GR_Point2d(7, -3)}),
         true},
        {"outside", DT_TestLine(20, -20, 20, 20), false},
        {"outside, in the same index cell", DT_TestLine(11, 11, 14, 14), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GR_VectorDrawingObj fresh;
        access.SetDrawing(&fresh);
        layer = nullptr;
        GR_VectorStroke* stroke = Add(c.stroke);
        DT_CurrentDrawingAccess::QueryStrokeSet found;
        access.FindStrokesInPath(outline.path, found);
        EXPECT_EQ(found.count(stroke), c.caught ? 1u : 0u);
        EXPECT_EQ(found.size(), c.caught ? 1u : 0u);
    }
}

TEST_F(StrokeQueryTests, OutlinesCollectIntoOneSetAndNeverDropWhatIsThere)
{
    GR_VectorStroke* left = Add(DT_TestLine(0, 0, 1, 1));
    GR_VectorStroke* right = Add(DT_TestLine(50, 0, 51, 1));
    DT_CurrentDrawingAccess::QueryStrokeSet found;
    access.FindStrokesInPath(DT_TestPolyline({GR_Point2d(-1, -1), GR_Point2d(2, -1), GR_Point2d(2, 2)}).path, found);
    access.FindStrokesInPath(DT_TestPolyline({GR_Point2d(49, -1), GR_Point2d(52, -1), GR_Point2d(52, 2)}).path, found);
    EXPECT_EQ(found, (DT_CurrentDrawingAccess::QueryStrokeSet{left, right}));

    // Without a drawing the set is emptied.
    access.SetDrawing(nullptr);
    access.FindStrokesInPath(DT_TestPolyline({GR_Point2d(-1, -1), GR_Point2d(2, -1)}).path, found);
    EXPECT_TRUE(found.empty());
    DT_StrokePick pick;
    EXPECT_FALSE(access.PickStroke(GR_Point2d(0, 0), 100.0, pick));
}

TEST_F(StrokeQueryTests, AChainFollowsOneDrawnLineAcrossCutsAndStopsAtCutterCrossingsAndNewPens)
{
    struct Case {
        const char* name;
        uint8_t rightCrossingType; // the line crossing at x = 5
        uint64_t rightPieceColor;  // the colour of the piece drawn on from x = 10
        size_t chainOfLeftPiece;
        size_t strokes; // a cutter line goes once it has cut
    };
    const Case cases[] = {
        {"cut by two lines of other pens: one line", 3, 5, 4, 8},
        {"a cutter crossing stops the chain", 1, 5, 2, 6},
        {"a piece of another colour is another line", 3, 8, 3, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GR_VectorDrawingObj fresh;
        access.SetDrawing(&fresh);
        layer = nullptr;
        Add(StrokeQueryTestsLine(-10, 0, 10, 0, 3, 5));
        Add(StrokeQueryTestsLine(10, 0, 20, 0, 3, c.rightPieceColor)); // drawn on from the end
        Add(StrokeQueryTestsLine(-5, -10, -5, 10, 3, 7));
        Add(StrokeQueryTestsLine(5, -10, 5, 10, c.rightCrossingType, 7));
        ASSERT_EQ(layer->GetStrokeCount(), c.strokes);

        GR_VectorStroke* leftPiece = StrokeThrough(-7, 0);
        ASSERT_NE(leftPiece, nullptr);
        DT_CurrentDrawingAccess::QueryStrokeSet chain;
        access.CollectStrokeChain(leftPiece, chain);
        EXPECT_EQ(chain.size(), c.chainOfLeftPiece);
        EXPECT_EQ(chain.count(StrokeThrough(0, 0)), 1u);
        for (GR_VectorStroke* s : chain)
            EXPECT_EQ(s->data.lineStyle.GetColorId(), 5u);
    }
}

TEST_F(StrokeQueryTests, AClosedLoopOfPiecesIsOneChain)
{
    // A square drawn as four strokes of one pen, plus a stroke of the same
    // pen going on from a corner.
    Add(DT_TestLine(0, 0, 10, 0));
    Add(DT_TestLine(10, 0, 10, 10));
    Add(DT_TestLine(10, 10, 0, 10));
    Add(DT_TestLine(0, 10, 0, 0));
    Add(DT_TestLine(10, 10, 20, 20));
    DT_CurrentDrawingAccess::QueryStrokeSet chain;
    access.CollectStrokeChain(StrokeThrough(5, 0), chain);
    EXPECT_EQ(chain.size(), 5u);
    // Adding to a set that holds the stroke already adds nothing.
    DT_CurrentDrawingAccess::QueryStrokeSet again{StrokeThrough(5, 0)};
    access.CollectStrokeChain(StrokeThrough(5, 0), again);
    EXPECT_EQ(again.size(), 1u);
}

} // namespace
