// "Extract Center Line" on painted bars: the selected ones become strokes
// along their axes with the current pen, in one undo step; the rest stays.

#include "support/SelectEditTestSupport.h"

#include "EditCommands/DT_ExtractCenterLine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ExtractCenterLineTests : public DT_SelectEditFixture {
protected:
    // A bar 100 long and 8 thick along y = axis, outlined by pen `pen` with
    // a point every 5 units (as a brush outline has) and painted with colour
    // 42, in a layer of its own.
    GR_Layer* AddBar(double axis, uint64_t pen)
    {
        const GR_Point2d c[5] = {{0, axis - 4}, {100, axis - 4}, {100, axis + 4}, {0, axis + 4}, {0, axis - 4}};
        std::vector<GR_StrokeData> sides;
        GR_ColorRef paint(new GR_Color(42));
        for (int i = 0; i < 4; ++i) {
            const int steps = std::abs(c[i + 1].x - c[i].x) > 1 ? 20 : 2;
            std::vector<GR_Point2d> points;
            for (int k = 0; k <= steps; ++k)
                points.push_back(GR_Point2d(c[i].x + (c[i + 1].x - c[i].x) * k / steps,
                                            c[i].y + (c[i + 1].y - c[i].y) * k / steps));
            sides.push_back(DT_TestPolyline(points));
            sides.back().lineStyle = GR_LineStyle(3, pen, 1.0);
            sides.back().leftColor = paint;
        }
        return AddLayer(sides);
    }

    void SetUp() override
    {
        DT_SelectEditFixture::SetUp();
        CPenStyle& pen = GR_PenStyleObservable::Instance().currentPen;
        pen.maxSize = 3;
        pen.colorId = 77;
        pen.smooth = 0;
    }
};

TEST_F(ExtractCenterLineTests, TheSelectedBarsBecomeStrokesAlongTheirAxes)
{
    AddBar(0, 10);
    AddBar(40, 11);
    AddBar(80, 12);
    Selection().Clear();
    for (uint64_t pen : {10u, 12u}) {
        GR_StyledStrokeData side(StrokeOfPen(pen), 0);
        ASSERT_TRUE(Selection().Add(&Access(), &side));
    }
    manager->GetSelection().CacheForClipboard();
    manager->ActivateTool(kDT_ToolSelect);

    ASSERT_FALSE(Selection().IsEmpty());
    ASSERT_TRUE(manager->GetCurrentTool()->HasSelection());
    manager->ExtractCenterLine();

    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Extract Center Line");
    EXPECT_TRUE(Selection().IsEmpty()) << LayerOrder();
    // The bar that was not selected is still there; the others are gone.
    EXPECT_NE(StrokeOfPen(11), nullptr) << LayerOrder();
    EXPECT_EQ(StrokeOfPen(10), nullptr);
    EXPECT_EQ(StrokeOfPen(12), nullptr);
    // The centre strokes: every point near one of the two axes, each axis
    // covered over most of its length.
    GR_Layer* top = drawing->GetLayer(uint32_t(drawing->GetLayerCount() - 1));
    ASSERT_GT(top->GetStrokeCount(), 0u);
    double reach[2][2] = {{1e9, -1e9}, {1e9, -1e9}};
    for (auto it = top->StrokesBegin(); it != top->StrokesEnd(); ++it) {
        EXPECT_EQ((*it)->data.lineStyle.GetType(), GR_LineStyle::kColorAndWidth);
        for (const auto& p : (*it)->data.path.points) {
            const int axis = p.y > 40 ? 1 : 0;
            // Away from the ends, where the middle line forks to the
            // corners.
            if (p.x > 8 && p.x < 92)
                EXPECT_NEAR(p.y, axis ? 80.0 : 0.0, 1.0) << p.x;
            reach[axis][0] = std::min(reach[axis][0], double(p.x));
            reach[axis][1] = std::max(reach[axis][1], double(p.x));
        }
    }
    for (auto& r : reach)
        EXPECT_GT(r[1] - r[0], 80.0);

    ASSERT_TRUE(History().Undo());
    EXPECT_NE(StrokeOfPen(10), nullptr);
    EXPECT_NE(StrokeOfPen(12), nullptr);
}

TEST_F(ExtractCenterLineTests, WithoutASelectionEveryPaintedShapeIsConvertedAndUnpaintedLinesStay)
{
    AddBar(0, 10);
    AddLayer({DT_TestPenLine(0, 50, 100, 50, 13)});
    manager->ActivateTool(kDT_ToolPencil);
    Selection().Clear();
    DT_ExtractCenterLine(Context());
    EXPECT_EQ(StrokeOfPen(10), nullptr);
    EXPECT_NE(StrokeOfPen(13), nullptr);
    EXPECT_EQ(History().GetUndoCount(), 1u);
}

} // namespace
