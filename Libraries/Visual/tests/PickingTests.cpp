// Picking on the real Cairo picking canvas: index colours, the ring search,
// validity of a stored picture and overlapping objects.

#include "support/CairoCanvasSupport.h"

#include "Picking/GR_PickingCanvas.h"
#include "Quartz/VS_CorePickingCanvas.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// The id lets a test read back which registration a pick returned. Id() maps a null pick to 0,
// which is never a registered number.
struct PickingObject : GR_PickableObj
{
    explicit PickingObject(int n) : id(n) {}
    int id;
};

// After the n-th push the pick colour encodes n one byte per channel, with red as the lowest byte:
// 1 gives (1,0,0), 256 gives (0,1,0) and 65536 gives (0,0,1). Alpha stays 255.
TEST(Picking, IndexColoursCountInBytesRedFirst)
{
    GR_PickingColorTransform transform;
    std::vector<CM_RGBA> colours;
    for (int n = 1; n <= 65536; ++n) {
        transform.PushPickable(new PickingObject(n));
        if (n == 1 || n == 256 || n == 65536)
            colours.push_back(transform.GetPickColor());
    }
    EXPECT_EQ(colours[0], CM_RGBA(1, 0, 0, 255));
    EXPECT_EQ(colours[1], CM_RGBA(0, 1, 0, 255));
    EXPECT_EQ(colours[2], CM_RGBA(0, 0, 1, 255));
    EXPECT_EQ(static_cast<PickingObject*>(transform.FindPickable(CM_RGBA(0, 0, 1, 255)))->id, 65536);
    EXPECT_EQ(static_cast<PickingObject*>(transform.FindPickable(CM_RGBA(0, 1, 0, 255)))->id, 256);
    // Index 0 finds nothing. (1,0,1) stands for 65537, one past the 65536 registered objects, so
    // it finds nothing too. Clear empties the list and puts the pick colour back to index 0.
    EXPECT_EQ(transform.FindPickable(CM_RGBA(0, 0, 0, 255)), nullptr);
    EXPECT_EQ(transform.FindPickable(CM_RGBA(1, 0, 1, 255)), nullptr);
    transform.Clear();
    EXPECT_EQ(transform.Count(), 0u);
    EXPECT_EQ(transform.GetPickColor(), CM_RGBA(0, 0, 0, 255));
}

// A view canvas of 32 x 24 pixels and a picking canvas drawing into the
// shared canvas with pixel coordinates.
class PickingFixture : public ::testing::Test
{
protected:
    // The view needs a non-empty viewport. Without one, BeginFull refuses, as the last test shows.
    void SetUp() override { view.SetViewport(0, 0, kWidth, kHeight); }

    // Draws each object as a rectangle of pixels, registering it first.
    void Pass(GR_PickingCanvas& picker, const std::vector<std::array<float, 4>>& rects)
    {
        // BeginFull puts the shared picking canvas into ops. The pixel projection and the identity
        // model view make each rectangle's numbers pixel coordinates.
        ASSERT_TRUE(picker.BeginFull(&view, &ops));
        VS_Canvas* canvas = ops.GetCanvas();
        ASSERT_EQ(canvas, GR_PickingCanvas::SharedCanvas());
        canvas->SetProjectionMatrix(CairoSupport_PixelProjection(kWidth, kHeight));
        canvas->SetModelViewMatrix(UT_Matrix4::Identity());
        int n = 0;
        for (const auto& r : rects) {
            // Each rectangle pushes a new object, which returns the colour in force before it, and
            // paints with the new pick colour. It then restores the old colour. Objects are
            // numbered from 1 in drawing order, so a later rectangle paints over an earlier one.
            GR_PickingColorTransform* transform = ops.GetPickingColorTransform();
            ASSERT_NE(transform, nullptr);
            const CM_RGBA previous = transform->PushPickable(new PickingObject(++n));
            const CM_RGBA c = transform->GetPickColor();
            CairoSupport_FillRect(*canvas, r[0], r[1], r[2], r[3], VS_Color(c.r, c.g, c.b, c.a));
            transform->SetPickColor(previous);
        }
        // End closes the pass. The overlap test expects ops to have no canvas afterwards.
        picker.End();
    }

    static int Id(GR_PickableObj* o) { return o ? static_cast<PickingObject*>(o)->id : 0; }

    static constexpr int32_t kWidth = 32;
    static constexpr int32_t kHeight = 24;
    VS_CoreCanvas view;
    CGraphicOps ops;
};

// Rectangle 1 spans 2..20 and rectangle 2 spans 10..30 by 10..22. (15,15) lies in both and returns
// 2 because it was painted last. (25,5) lies in neither and returns 0.
TEST_F(PickingFixture, TheTopObjectWinsWhereShapesOverlap)
{
    GR_PickingCanvas picker;
    Pass(picker, {{2, 2, 20, 20}, {10, 10, 30, 22}});
    EXPECT_EQ(Id(picker.PickAt(5, 5, 0)), 1);
    EXPECT_EQ(Id(picker.PickAt(15, 15, 0)), 2);
    EXPECT_EQ(Id(picker.PickAt(25, 21, 0)), 2);
    EXPECT_EQ(Id(picker.PickAt(25, 5, 0)), 0);
    EXPECT_EQ(ops.GetCanvas(), nullptr) << "the view state gets its canvas back";
}

TEST_F(PickingFixture, RingSearchFindsTheNearestObject)
{
    struct Case
    {
        std::vector<std::array<float, 4>> rects;
        int32_t radius;
        int expected;
    };
    // In the first two cases the only object is 2 pixels from (10,10) along x: radius 1 misses and
    // radius 2 finds it. In the last two, both objects are 2 pixels away. The one on row 8 wins
    // whether it was registered first (id 1) or second (id 2), so rows decide and registration
    // order does not.
    const Case cases[] = {
        // An object only at (12, 10), picked at (10, 10).
        {{{12, 10, 13, 11}}, 1, 0},
        {{{12, 10, 13, 11}}, 2, 1},
        // A at (9, 8) and B at (11, 12): row y - 2 is searched before y + 2.
        {{{9, 8, 10, 9}, {11, 12, 12, 13}}, 2, 1},
        {{{11, 12, 12, 13}, {9, 8, 10, 9}}, 2, 2},
    };
    for (const Case& c : cases) {
        GR_PickingCanvas picker;
        Pass(picker, c.rects);
        EXPECT_EQ(Id(picker.PickAt(10, 10, c.radius)), c.expected) << c.radius;
    }
}

// Rectangle 1 covers row 0 and rectangle 2 covers column 31, the picture's outer edges. Points at
// x 32, y 24 or x -1 fall outside the 32 x 24 picture. They return null even with radius 3,
// although painted pixels lie within 3.
TEST_F(PickingFixture, EveryRowAndColumnOfThePictureCanBePicked)
{
    GR_PickingCanvas picker;
    Pass(picker, {{0, 0, 32, 1}, {31, 0, 32, 24}});
    EXPECT_EQ(Id(picker.PickAt(5, 0, 0)), 1) << "the top row";
    EXPECT_EQ(Id(picker.PickAt(31, 23, 0)), 2);
    EXPECT_EQ(picker.PickAt(32, 5, 3), nullptr);
    EXPECT_EQ(picker.PickAt(5, 24, 3), nullptr);
    EXPECT_EQ(picker.PickAt(-1, 5, 3), nullptr);
}

TEST_F(PickingFixture, AColourBeyondTheObjectsPicksNothingWithoutSearching)
{
    GR_PickingCanvas picker;
    Pass(picker, {{12, 10, 13, 11}});
    // The second pass registers one object but also paints index 3 at (10,10). Picking there with
    // radius 5 returns null rather than searching on to object 1, two pixels away at (12,10).
    ASSERT_TRUE(picker.BeginFull(&view, &ops));
    VS_Canvas* canvas = ops.GetCanvas();
    canvas->SetProjectionMatrix(CairoSupport_PixelProjection(kWidth, kHeight));
    ops.GetPickingColorTransform()->PushPickable(new PickingObject(1));
    CairoSupport_FillRect(*canvas, 12, 10, 13, 11, VS_Color(1, 0, 0, 255));
    CairoSupport_FillRect(*canvas, 10, 10, 11, 11, VS_Color(3, 0, 0, 255));
    picker.End();
    EXPECT_EQ(picker.PickAt(10, 10, 5), nullptr);
    EXPECT_EQ(Id(picker.PickAt(12, 10, 0)), 1);
}

// IsValidFor accepts only the view the picture was drawn for. A different view with the same
// viewport is refused, and so is null. A later pass for the same view makes the first picker's
// picture stale.
TEST_F(PickingFixture, AnotherPassMakesAStoredPictureStale)
{
    GR_PickingCanvas first;
    GR_PickingCanvas second;
    Pass(first, {{0, 0, 4, 4}});
    EXPECT_TRUE(first.IsValidFor(&view));
    EXPECT_FALSE(first.IsValidFor(nullptr));
    VS_CoreCanvas otherView;
    otherView.SetViewport(0, 0, kWidth, kHeight);
    EXPECT_FALSE(first.IsValidFor(&otherView));

    Pass(second, {{0, 0, 4, 4}});
    EXPECT_TRUE(second.IsValidFor(&view));
    EXPECT_FALSE(first.IsValidFor(&view));

    // A stored picture is read again after Attach.
    second.Reset();
    // After Reset, Attach reads the stored picture for this view again. The pick at (1,1) then
    // returns object 1 from the 0..4 rectangle.
    second.Attach(&view, &ops);
    EXPECT_EQ(Id(second.PickAt(1, 1, 0)), 1);
    second.Reset();
}

TEST_F(PickingFixture, NothingIsDrawnForAnEmptyView)
{
    GR_PickingCanvas picker;
    // This view has no viewport set. BeginFull fails, no drawing is open and ops keeps no canvas.
    VS_CoreCanvas empty;
    EXPECT_FALSE(picker.BeginFull(&empty, &ops));
    EXPECT_EQ(picker.IsDrawing(), 0);
    EXPECT_EQ(ops.GetCanvas(), nullptr);
}

} // namespace
