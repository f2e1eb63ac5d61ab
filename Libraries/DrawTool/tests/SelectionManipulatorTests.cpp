// The object manipulator's geometry as tables: what a drag of each handle
// does to points on screen (side handles pin one axis, shift keeps the
// proportions, dragging across the anchor mirrors, a turned view scales
// along the screen), rotation and move; the handle box's widening; which
// handle a pick finds and when the drawing under it wins; and the copies a
// commit is built from.

#include "support/DrawingSelectionTestSupport.h"

#include "Manipulators/DT_SelectableObjectManipulator.h"

#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using SelectionManipulatorHandle = GR_AnchorData<DT_SelectableObjectManipulator::HandlePoints>;

constexpr RECT kSelectionManipulatorBox{100, 100, 200, 180};

void SelectionManipulatorView(CGraphicOps& ops, double rotation)
{
    ops.SetViewRect(RECT{0, 0, 400, 400});
    ops.SetRotation(rotation);
    ops.SetCenter(7.0, -3.0);
    ops.UpdateViewMatrices();
}

// Where the manipulation takes the point shown at `device`, on screen.
GR_Point2d SelectionManipulatorMapped(const DT_SelectableObjectManipulator& m, const CGraphicOps& ops,
                                      const GR_Point2d& device)
{
    const GR_Point2d w = ops.DeviceToWorld(device);
    return ops.WorldToDevice(m.TransformPoint(w.x, w.y));
}

// Drags handle `index` of the box to the device point.
void SelectionManipulatorDragHandle(DT_SelectableObjectManipulator& m, const CGraphicOps& ops, int index,
                                    POINT to, uint32_t flags)
{
    DT_SelectableObjectManipulator::HandlePoints handles[9];
    DT_HandleBoxHandles(ops, kSelectionManipulatorBox, handles);
    const SelectionManipulatorHandle picked(handles[index]);
    m.BeginHandleDrag(&picked);
    m.BeginDrag(POINT{0, 0}, nullptr, ops, nullptr);
    m.Drag(to, nullptr, ops, nullptr, flags);
}

class SelectionManipulatorTests : public DT_SelectionFixture {
protected:
    void SetUp() override
    {
        DT_SelectionFixture::SetUp();
        SelectionManipulatorView(ops, 0.0);
        context.SetOwner(&ops);
    }

    GR_StrokeData DeviceLine(double x0, double y0, double x1, double y1)
    {
        const GR_Point2d a = ops.DeviceToWorld(GR_Point2d(x0, y0)), b = ops.DeviceToWorld(GR_Point2d(x1, y1));
        return DT_TestPenLine(a.x, a.y, b.x, b.y, 5);
    }

    CGraphicOps ops;
};

} // namespace

TEST_F(SelectionManipulatorTests, HandleDragsScaleAlongTheScreenAboutTheOppositeHandle)
{
    struct Case {
        int handle;
        POINT pointer;
        uint32_t flags;
        double sx, sy;
        uint32_t mode;
    };
    const Case cases[] = {
        {6, {250, 170}, 0, 1.5, 1.0, 3},   // right edge: only x
        {5, {300, 260}, 0, 1.0, 2.0, 3},   // bottom edge: only y
        {2, {300, 220}, 0, 2.0, 1.5, 3},   // corner
        {2, {300, 220}, 4, 2.0, 2.0, 3},   // shift: the larger magnitude on both
        {2, {-100, 220}, 4, -2.0, 2.0, 3}, // across the anchor: mirrored, signs kept
        {2, {100, 220}, 4, 1.0, 1.5, 3},   // onto the anchor's x: that factor stays 1
        {0, {50, 60}, 0, 1.5, 1.5, 3},     // top-left about the bottom-right
    };
    for (double rotation : {0.0, 30.0}) {
        SelectionManipulatorView(ops, rotation);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "turn " << rotation << " handle " << c.handle << " flags " << c.flags);
            DT_SelectableObjectManipulator m;
            SelectionManipulatorDragHandle(m, ops, c.handle, c.pointer, c.flags);
            EXPECT_EQ(m.GetMode(), c.mode);
            EXPECT_STREQ(m.GetCommandName(), "Scale Object");
            DT_SelectableObjectManipulator::HandlePoints handles[9];
            DT_HandleBoxHandles(ops, kSelectionManipulatorBox, handles);
            const GR_Point2d anchor = ops.WorldToDevice(GR_Point2d(handles[c.handle].anchor.x, handles[c.handle].anchor.y));
            for (const GR_Point2d q : {GR_Point2d(120, 110), GR_Point2d(190, 175), GR_Point2d(150, 140)}) {
                const GR_Point2d got = SelectionManipulatorMapped(m, ops, q);
                EXPECT_NEAR(got.x, anchor.x + c.sx * (q.x - anchor.x), 0.05) << q.x << "," << q.y;
                EXPECT_NEAR(got.y, anchor.y + c.sy * (q.y - anchor.y), 0.05) << q.x << "," << q.y;
            }
        }
    }
}

TEST_F(SelectionManipulatorTests, TheRotateHandleTurnsAboutTheBoxCentreAndMoveTranslates)
{
    for (double rotation : {0.0, 30.0}) {
        SCOPED_TRACE(rotation);
        SelectionManipulatorView(ops, rotation);
        // The rotate handle is 20 pixels right of the box, level with its
        // middle; the centre is (150, 140).
        DT_SelectableObjectManipulator m;
        SelectionManipulatorDragHandle(m, ops, 8, POINT{150, 70}, 0);
        EXPECT_EQ(m.GetMode(), 4u);
        EXPECT_STREQ(m.GetCommandName(), "Rotate Object");
        // A quarter turn on screen: the handle goes where the pointer is.
        GR_Point2d got = SelectionManipulatorMapped(m, ops, GR_Point2d(220, 140));
        EXPECT_NEAR(got.x, 150.0, 0.05);
        EXPECT_NEAR(got.y, 70.0, 0.05);
        got = SelectionManipulatorMapped(m, ops, GR_Point2d(150, 140));
        EXPECT_NEAR(got.x, 150.0, 0.05);
        EXPECT_NEAR(got.y, 140.0, 0.05);

        // The pointer on the centre: nothing turns.
        DT_SelectableObjectManipulator still;
        SelectionManipulatorDragHandle(still, ops, 8, POINT{150, 140}, 0);
        got = SelectionManipulatorMapped(still, ops, GR_Point2d(120, 110));
        EXPECT_NEAR(got.x, 120.0, 0.05);
        EXPECT_NEAR(got.y, 110.0, 0.05);

        DT_SelectableObjectManipulator move;
        move.BeginDrag(POINT{10, 10}, nullptr, ops, nullptr);
        EXPECT_STREQ(move.GetCommandName(), "Move Object");
        move.Drag(POINT{40, -20}, nullptr, ops, nullptr, 4);
        got = SelectionManipulatorMapped(move, ops, GR_Point2d(120, 110));
        EXPECT_NEAR(got.x, 150.0, 0.05);
        EXPECT_NEAR(got.y, 80.0, 0.05);
    }
}

TEST_F(SelectionManipulatorTests, CommandNamesAndIdleModes)
{
    const char* names[] = {"", "Move Object", "Copy Object", "Scale Object", "Rotate Object", ""};
    DT_SelectableObjectManipulator m;
    for (uint32_t mode = 0; mode < 6; ++mode) {
        m.SetMode(mode);
        EXPECT_STREQ(m.GetCommandName(), names[mode]) << mode;
    }
    // An empty selection sends a drag back to idle.
    DT_DrawingSelection empty;
    m.SetMode(0);
    m.BeginDrag(POINT{0, 0}, nullptr, ops, &empty);
    EXPECT_EQ(m.GetMode(), 0u);
    RECT box;
    EXPECT_FALSE(m.GetHandleBox(&empty, ops, box));
}

TEST_F(SelectionManipulatorTests, AThinSelectionGetsAHandleBoxOfAboutThirtyTwoPixels)
{
    struct Case {
        double x0, x1;
        int32_t width;
    };
    // Device x from x0 to x1: the box encloses floor and ceiling.
    const Case cases[] = {{100.5, 109.5, 32}, {100.5, 128.5, 31}, {100.5, 130.5, 31}, {100.5, 139.5, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x1);
        GR_Layer* layer = AddLayer({DeviceLine(c.x0, 100.5, c.x1, 160.5)});
        ASSERT_NE(layer, nullptr);
        DT_DrawingSelection selection;
        ASSERT_TRUE(selection.SelectLayer(&Access(), layer));
        DT_SelectableObjectManipulator m;
        RECT box;
        ASSERT_TRUE(m.GetHandleBox(&selection, ops, box));
        EXPECT_EQ(box.right - box.left, c.width);
        EXPECT_EQ(box.bottom - box.top, 61);
        EXPECT_EQ((box.left + box.right) / 2, int32_t(std::floor(c.x0) + std::ceil(c.x1)) / 2);
    }
}

TEST_F(SelectionManipulatorTests, PicksFindEachHandleAndTheDrawingWinsWhereItIsNearer)
{
    GR_Layer* selected = AddLayer({DeviceLine(100.5, 100.5, 199.5, 179.5)});
    ASSERT_NE(selected, nullptr);
    DT_DrawingSelection selection;
    ASSERT_TRUE(selection.SelectLayer(&Access(), selected));
    DT_SelectableObjectManipulator m;
    RECT b;
    ASSERT_TRUE(m.GetHandleBox(&selection, ops, b));
    DT_SelectableObjectManipulator::HandlePoints handles[9];
    DT_HandleBoxHandles(ops, b, handles);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const GR_Point2d at = ops.WorldToDevice(GR_Point2d(handles[i].point.x, handles[i].point.y));
        // Two pixels off the handle's middle still hits it.
        const POINT p{int32_t(std::lround(at.x)) + 2, int32_t(std::lround(at.y)) - 2};
        const auto* h = dynamic_cast<const SelectionManipulatorHandle*>(m.PickAt(p, context, &selection));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->value.point.x, handles[i].point.x);
        EXPECT_EQ(h->value.point.y, handles[i].point.y);
        EXPECT_EQ(h->value.anchor.x == h->value.point.x && h->value.anchor.y == h->value.point.y, i == 8);
        m.ReleasePickingCanvas();
    }
    // A line through x = rotate handle + 5 pixels: on the line, the line
    // wins; on the handle's square, the handle does.
    const int32_t rx = b.right + 20, my = (b.top + b.bottom) / 2;
    ASSERT_NE(AddLayer({DeviceLine(rx + 5.25, my - 40.25, rx + 5.25, my + 40.25)}), nullptr);
    const auto* line = dynamic_cast<const GR_StyledStrokeData*>(m.PickAt(POINT{rx + 5, my}, context, &selection));
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->stroke, nullptr);
    EXPECT_NE(dynamic_cast<const SelectionManipulatorHandle*>(m.PickAt(POINT{rx + 2, my}, context, &selection)),
              nullptr);
    // Beyond five pixels of anything: nothing.
    EXPECT_EQ(m.PickAt(POINT{rx + 40, my}, context, &selection), nullptr);
}

TEST_F(SelectionManipulatorTests, CopiesOfARegionCarryItsPaintWithoutItsLines)
{
    const uint64_t pens[4] = {11, 12, 13, 14};
    GR_Layer* painted = AddLayer(Square(0, 0, pens, 7));
    ASSERT_NE(painted, nullptr);
    GR_Layer* bare = AddLayer(Square(40, 0, pens, 0));
    ASSERT_NE(bare, nullptr);
    DT_DrawingSelection selection;
    GR_SolidContourData region(FaceAt(painted, 5, 5), 0);
    GR_SolidContourData unpainted(FaceAt(bare, 45, 5), 0);
    ASSERT_NE(region.contour, nullptr);
    ASSERT_NE(unpainted.contour, nullptr);
    ASSERT_TRUE(selection.Add(&Access(), &region));
    ASSERT_TRUE(selection.Add(&Access(), &unpainted));

    DT_SelectableObjectManipulator m;
    m.SetTranslation(5.0, 0.0);
    LayerStrokeMap copies;
    m.BuildTransformedCopies(selection, copies);
    // The unpainted region has nothing to carry.
    ASSERT_EQ(copies.size(), 1u);
    ASSERT_EQ(copies.begin()->first, painted->index);
    const std::vector<GR_StrokeData*>& strokes = copies.begin()->second;
    ASSERT_EQ(strokes.size(), 4u);
    for (const GR_StrokeData* s : strokes) {
        EXPECT_EQ(s->lineStyle.GetType(), 0) << "the region's lines stay behind";
        const GR_ColorRef& inside = s->leftColor ? s->leftColor : s->rightColor;
        ASSERT_TRUE(inside);
        EXPECT_FALSE(s->leftColor && s->rightColor);
        EXPECT_EQ(inside->GetColorId(), 7u);
        // The gradient axis moves with the region.
        EXPECT_FLOAT_EQ(float(inside->GetGradientGeometry().x0), 5.0f);
        for (const UT_Point2f& p : s->path.points)
            EXPECT_TRUE(p.x >= 5.0f && p.x <= 15.0f) << p.x;
    }
    DT_SelectionManipulator::DeleteCopies(copies);
    EXPECT_TRUE(copies.empty());

    // Its strokes selected as well come along with their pens.
    selection.SelectLayer(&Access(), painted);
    m.BuildCopies(selection, copies);
    size_t visible = 0;
    for (const GR_StrokeData* s : copies[painted->index])
        visible += GR_DrawsLine(s->lineStyle) ? 1 : 0;
    EXPECT_EQ(visible, 4u);
    DT_SelectionManipulator::DeleteCopies(copies);
}
