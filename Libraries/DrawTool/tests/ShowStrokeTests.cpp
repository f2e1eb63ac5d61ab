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
    std::vector<GR_StrokeData> sides = Square(0, 0, {1, 1, 1, 1}, 42);
    for (GR_StrokeData& side : sides)
        side.rightColor = GR_ColorRef(new GR_Color(43));
    GR_StrokeData across = DT_TestLine(5, -5, 5, 5); // painted both sides, ends inside
    across.leftColor = across.rightColor = GR_ColorRef(new GR_Color(44));
    sides.push_back(across);
    sides.push_back(DT_TestLine(20, 0, 30, 0)); // unpainted
    AddLayer(sides);

    DT_ShowStroke shown;
    shown.Rebuild(nullptr);
    int between = 0;
    for (const DT_ShowStroke::ShownPath& path : shown.GetPaths())
        between += path.betweenFills;
    EXPECT_EQ(shown.GetPaths().size(), 8u); // the bottom side and the line cut in two
    EXPECT_EQ(between, 7);
    // Corners are where a line goes on: not shown. Among painted strokes
    // only, a joint is surrounded.
    std::vector<std::tuple<double, double, int>> joints;
    for (const DT_ShowStroke::ShownJoint& j : shown.GetJoints())
        joints.emplace_back(j.x, j.y, j.surrounded);
    const std::vector<std::tuple<double, double, int>> expected = {
        {5, -5, 1}, {5, 0, 1}, {5, 5, 1}, {20, 0, 0}, {30, 0, 0}};
    EXPECT_EQ(joints, expected);

    // A rebuild over a cell without a vector drawing shows nothing.
    AS_GetCurrentCell().SetCell(0, 1);
    shown.Rebuild(nullptr);
    EXPECT_TRUE(shown.GetPaths().empty());
    EXPECT_TRUE(shown.GetJoints().empty());
}

} // namespace
