// The stroke display: the drawing's strokes as they lie once every layer is
// merged into one, with the free ends and branch points of that network.

#include "support/DrawingSelectionTestSupport.h"

#include "Selection/DT_ShowStroke.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

class ShowStrokeTests : public DT_SelectionFixture {};

TEST_F(ShowStrokeTests, TwoCrossingStrokesOfTwoLayersShowFourPiecesOneBranchPointAndFourFreeEnds)
{
    AddLayer({DT_TestLine(-10, 0, 10, 0)});
    AddLayer({DT_TestLine(0, -10, 0, 10)});
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);

    DT_ShowStroke shown;
    shown.Rebuild(nullptr);
    EXPECT_EQ(shown.GetPaths().size(), 4u);
    std::vector<std::pair<double, double>> joints;
    for (const DT_ShowStroke::ShownJoint& j : shown.GetJoints()) {
        joints.emplace_back(j.x, j.y);
        EXPECT_EQ(j.surrounded, 0);
    }
    const std::vector<std::pair<double, double>> expected = {{-10, 0}, {0, -10}, {0, 0}, {0, 10}, {10, 0}};
    EXPECT_EQ(joints, expected);
    for (const DT_ShowStroke::ShownPath& path : shown.GetPaths())
        EXPECT_EQ(path.betweenFills, 0);
    // The display merges a copy: the drawing keeps its two uncut layers.
    EXPECT_EQ(DT_TestDrawingBytes(*drawing), before);
}

TEST_F(ShowStrokeTests, StrokesBetweenFillsAndJointsAmongThemAreMarked)
{
    // A painted square with a cross inside it that touches no side: the
    // cross has paint on both sides, the square only inside.
    std::vector<GR_StrokeData> strokes = Square(0, 0, {1, 1, 1, 1}, 42);
    for (GR_StrokeData arm : {DT_TestLine(5, 1, 5, 9), DT_TestLine(1, 5, 9, 5)}) {
        arm.leftColor = arm.rightColor = strokes.front().leftColor;
        strokes.push_back(arm);
    }
    strokes.push_back(DT_TestLine(20, 0, 30, 0)); // unpainted, outside
    AddLayer(strokes);

    DT_ShowStroke shown;
    shown.Rebuild(nullptr);
    int between = 0;
    for (const DT_ShowStroke::ShownPath& path : shown.GetPaths())
        between += path.betweenFills;
    EXPECT_EQ(shown.GetPaths().size(), 9u); // four sides, four arms, the line
    EXPECT_EQ(between, 4);
    // Corners are where a line goes on: not shown. Joints among painted
    // strokes only are surrounded.
    std::vector<std::tuple<double, double, int>> joints;
    for (const DT_ShowStroke::ShownJoint& j : shown.GetJoints())
        joints.emplace_back(j.x, j.y, j.surrounded);
    const std::vector<std::tuple<double, double, int>> expected = {
        {1, 5, 1}, {5, 1, 1}, {5, 5, 1}, {5, 9, 1}, {9, 5, 1}, {20, 0, 0}, {30, 0, 0}};
    EXPECT_EQ(joints, expected);

    // A rebuild over a cell without a vector drawing shows nothing.
    AS_GetCurrentCell().SetCell(0, 1);
    shown.Rebuild(nullptr);
    EXPECT_TRUE(shown.GetPaths().empty());
    EXPECT_TRUE(shown.GetJoints().empty());
}

} // namespace
