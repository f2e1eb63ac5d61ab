// "Extract Center Line" on painted bars: the selected ones become strokes
// along their axes with the current pen, in one undo step; the rest stays.

#include "support/SelectEditTestSupport.h"

#include "EditCommands/DT_ExtractCenterLine.h"

#include "Interface/MessagePanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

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
        previousPresenter = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request);
            return 1;
        });
    }

    void TearDown() override
    {
        MessagePanel_SetPresenter(previousPresenter);
        DT_SelectEditFixture::TearDown();
    }

    // A point of the bar's outline that is not a number, as memory damaged
    // after the drawing was read can hold: the shape cannot be triangulated.
    void Damage(uint64_t pen)
    {
        GR_VectorStroke* side = StrokeOfPen(pen);
        ASSERT_NE(side, nullptr);
        side->data.path.points[3].y = std::numeric_limits<float>::quiet_NaN();
    }

    std::vector<MessagePanelRequest> alerts;
    MessagePanelPresenter previousPresenter;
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

TEST_F(ExtractCenterLineTests, ShapesThatCannotBeConvertedAreReportedWithTheirCount)
{
    struct Case {
        int damaged;
        const char* told;
    };
    const Case cases[] = {
        {0, nullptr},
        {1, "1 painted shape could not be turned into a center line"},
        {2, "2 painted shapes could not be turned into center lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damaged);
        AddBar(0, 10);
        AddBar(40, 11);
        AddBar(80, 12);
        for (int i = 0; i < c.damaged; ++i)
            Damage(10 + 2 * uint64_t(i));
        manager->ActivateTool(kDT_ToolPencil);
        History().ClearUndo();
        alerts.clear();
        DT_ExtractCenterLine(Context());

        if (!c.told) {
            EXPECT_TRUE(alerts.empty());
        } else {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].style, kMessagePanelInformational);
            EXPECT_EQ(alerts[0].message.rfind(c.told, 0), 0u) << alerts[0].message;
            EXPECT_EQ(alerts[0].title, "Some Shapes Were Not Converted");
        }
        // The shapes that could be converted still are, and one undo step
        // brings every shape back.
        GR_Layer* top = drawing->GetLayer(uint32_t(drawing->GetLayerCount() - 1));
        ASSERT_GT(top->GetStrokeCount(), 0u);
        EXPECT_EQ(History().GetUndoCount(), 1u);
        ASSERT_TRUE(History().Undo());
        for (uint64_t pen : {10u, 11u, 12u})
            EXPECT_NE(StrokeOfPen(pen), nullptr) << pen;
        while (drawing->GetLayerCount() > 0) {
            Access().BeginEdit(1);
            GR_Layer* layer = drawing->GetLayer(0);
            for (GR_VectorStroke* stroke : std::vector<GR_VectorStroke*>(layer->StrokesBegin(), layer->StrokesEnd()))
                Access().RemoveStroke(stroke);
            Access().EndEdit();
        }
        History().ClearUndo();
        History().ClearRedo();
    }
}

} // namespace
