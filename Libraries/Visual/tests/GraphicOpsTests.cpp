// The view transformation state: matrices from the view parameters, the
// pixel-size queries, bounds, world/device round trips and colour
// resolution; and the paints built through it.

#include "support/RecordingCanvas.h"

#include "Color/CM_Color.h"
#include "Color/CM_ColorRegistry.h"
#include "Color/CM_PaletteList.h"
#include "Color/GR_PickingColorTransform.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// A 200 × 200 view centred on the origin with the default zoom of 1 and field of 100, which gives
// 2 pixels per world unit. The matrices are built here because the transform queries need them.
CGraphicOps StandardView()
{
    CGraphicOps ops;
    ops.SetViewRect(RECT{-100, -100, 100, 100});
    ops.UpdateViewMatrices();
    return ops;
}

// Each coordinate is checked on its own against the same tolerance.
void ExpectNear(const UT_Point& a, const UT_Point& b, double tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

} // namespace

TEST(GraphicOps, Defaults)
{
    CGraphicOps ops;
    EXPECT_EQ(ops.GetZoom(), 1.0);
    EXPECT_EQ(ops.GetFieldSize(), 100);
    EXPECT_EQ(ops.IsFixedScale(), 1);
    EXPECT_EQ(ops.GetRenderMode(), 0);
    EXPECT_EQ(ops.GetCanvas(), nullptr);
    EXPECT_TRUE(ops.GetColorTransform()->IsNormal());
    EXPECT_EQ(ops.GetViewRect(), UT_Rect(-100, -100, 100, 100));
    EXPECT_TRUE(ops.GetModelViewMatrix() == UT_Matrix4::Identity());
    // Matrices are not valid until UpdateViewMatrices runs.
    EXPECT_EQ(ops.AreMatricesValid(), 0);
    // Under fixed scale the size is multiplied by the cached factor, which starts at 1, so 3 stays
    // 3.
    EXPECT_EQ(ops.GetPixelSize(3.0), 3.0);
}

TEST(GraphicOps, StandardViewMapsCentreAndFlipsY)
{
    CGraphicOps ops = StandardView();
    // The view rect is centred on 0, so the world origin lands at the device origin.
    ExpectNear(ops.WorldToDevice(UT_Point(0, 0)), UT_Point(0, 0), 1e-9);
    // 50 units × 2 px = 100; device y grows downwards, so world +y becomes −100.
    ExpectNear(ops.WorldToDevice(UT_Point(50, 50)), UT_Point(100, -100), 1e-4);
    // 25.1 × 2 = 50.2 rounds to 50; −25.3 flips to 50.6 and rounds to 51.
    const POINT rounded = ops.WorldToDeviceRounded(25.1, -25.3);
    EXPECT_EQ(rounded.x, 50);
    EXPECT_EQ(rounded.y, 51);

    RecordingCanvas canvas;
    ops.SetCanvas(&canvas);
    // Live scale with a canvas attached: one unit measures 2 px, and the cached factor reads 2.
    ops.SetFixedScale(0);
    EXPECT_DOUBLE_EQ(ops.GetPixelSize(1.0), 2.0);
    EXPECT_DOUBLE_EQ(ops.GetCachedPixelFactor(), 2.0);
}

TEST(GraphicOps, ViewParametersPlaceTheWorld)
{
    CGraphicOps ops;
    ops.SetViewRect(RECT{0, 0, 400, 200});
    ops.SetZoom(2.0);
    ops.SetCenter(10, 20);
    ops.UpdateViewMatrices();
    // The centre lands in the middle of the view; one unit covers
    // zoom / field × width = 8 pixels across, and half of that down the
    // half-as-high view (the pixel scale is what corrects the aspect).
    ExpectNear(ops.WorldToDevice(UT_Point(10, 20)), UT_Point(200, 100), 1e-4);
    // One unit along x is 2 / 100 × 400 = 8 pixels.
    ExpectNear(ops.WorldToDevice(UT_Point(11, 20)), UT_Point(208, 100), 1e-4);
    // World +y moves device y down by 4, which is upwards on screen.
    ExpectNear(ops.WorldToDevice(UT_Point(10, 21)), UT_Point(200, 96), 1e-4);

    // A positive rotation turns the drawing counter-clockwise on screen:
    // the world's x axis now points up.
    ops.SetRotation(90);
    ops.UpdateViewMatrices();
    // The unit step along x now lands where the +y step did before, 4 px up, because vertical
    // spacing is still half the horizontal.
    ExpectNear(ops.WorldToDevice(UT_Point(11, 20)), UT_Point(200, 96), 1e-3);
}

TEST(GraphicOps, RotationIsTakenModulo360)
{
    CGraphicOps a = StandardView();
    CGraphicOps b = StandardView();
    // 370 reduces to 10, and both the forward and inverse matrices must match exactly.
    a.SetRotation(370);
    b.SetRotation(10);
    a.UpdateViewMatrices();
    b.UpdateViewMatrices();
    EXPECT_TRUE(a.GetWorldToDeviceMatrix() == b.GetWorldToDeviceMatrix());
    EXPECT_TRUE(a.GetDeviceToWorldMatrix() == b.GetDeviceToWorldMatrix());
}

TEST(GraphicOps, FixedScaleUsesTheCachedFactor)
{
    CGraphicOps ops = StandardView();
    RecordingCanvas canvas;
    ops.SetCanvas(&canvas);
    ops.SetZoom(3.0); // not yet applied
    // Fixed scale uses the factor of 2 cached when StandardView built its matrices, so the
    // unapplied zoom has no effect.
    EXPECT_DOUBLE_EQ(ops.GetPixelSize(1.0), 2.0);

    ops.SetFixedScale(0);
    // Live parameters: the on-demand refresh resets the cached factor.
    EXPECT_DOUBLE_EQ(ops.GetPixelSize(1.0), 6.0);
    EXPECT_EQ(ops.GetCachedPixelFactor(), 1.0);
    ops.SetFixedScale(1);
    // Back on fixed scale, the factor reset to 1 above is what is used.
    EXPECT_DOUBLE_EQ(ops.GetPixelSize(1.0), 1.0);

    // No canvas: the cached factor too.
    CGraphicOps alone = StandardView();
    alone.SetFixedScale(0);
    // Without a canvas the cached factor of 2 is used even with fixed scale off: 2 × 2 = 4.
    EXPECT_DOUBLE_EQ(alone.GetPixelSize(2.0), 4.0);
}

TEST(GraphicOps, PixelSizeLimitedStopsAtFour)
{
    CGraphicOps ops = StandardView();
    RecordingCanvas canvas;
    ops.SetCanvas(&canvas);
    ops.SetFixedScale(0);
    // 0.707 units along both axes at 2 px per unit: 1.9996 px, times 1.25.
    EXPECT_NEAR(ops.GetPixelSizeLimited(), 0.707 * 2 * std::sqrt(2.0) * 1.25, 1e-5);

    ops.SetZoom(1000);
    ops.UpdateViewMatrices();
    // A zoom of 1000 would give a huge size, so the result is capped at 4.
    EXPECT_EQ(ops.GetPixelSizeLimited(), 4.0);

    // The canvas's local transform counts.
    ops.SetZoom(1);
    ops.UpdateViewMatrices();
    canvas.modelView.SetScaling(0.5);
    // The canvas's 0.5 scaling halves the earlier result, to about 1.25.
    EXPECT_NEAR(ops.GetPixelSizeLimited(), 0.707 * std::sqrt(2.0) * 1.25, 1e-5);

    ops.SetFixedScale(1);
    // With fixed scale the limited size is simply the plain pixel size of one unit.
    EXPECT_EQ(ops.GetPixelSizeLimited(), ops.GetPixelSize(1.0));
}

TEST(GraphicOps, WorldBoundsAreEmptyUntilTheMatricesExist)
{
    CGraphicOps ops;
    ops.SetViewRect(RECT{0, 0, 200, 100});
    // World bounds need the device-to-world matrix, while device bounds come straight from the
    // view rect.
    EXPECT_TRUE(ops.GetWorldBounds().empty);
    EXPECT_FALSE(ops.GetDeviceBounds().empty);
    EXPECT_EQ(ops.GetDeviceBounds().maxX, 200.0);

    ops.SetRotation(30);
    ops.UpdateViewMatrices();
    const GR_Box2d& box = ops.GetWorldBounds();
    ASSERT_FALSE(box.empty);
    const UT_Rect& r = ops.GetViewRect();
    // Every corner of the view, taken back to world space, must fall inside the bounds, so the box
    // encloses the rotated view.
    for (const UT_Point& corner : {UT_Point(r.x0, r.y0), UT_Point(r.x1, r.y0), UT_Point(r.x1, r.y1),
                                   UT_Point(r.x0, r.y1)}) {
        const UT_Point w = ops.DeviceToWorld(corner);
        EXPECT_GE(w.x, box.minX);
        EXPECT_LE(w.x, box.maxX);
        EXPECT_GE(w.y, box.minY);
        EXPECT_LE(w.y, box.maxY);
    }
    EXPECT_TRUE(box.minXClosed && box.minYClosed && box.maxXClosed && box.maxYClosed);
    // A rotated view covers more than its unrotated extent.
    EXPECT_GT(box.maxX - box.minX, 100.0);
}

TEST(GraphicOps, DeviceAndWorldRoundTrips)
{
    // A fixed seed makes the random views repeatable from run to run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-300, 300);
    for (int view = 0; view < 20; ++view) {
        CGraphicOps ops;
        // x0 falls between −700 and −100 and x1 between 100 and 700, so every view has a positive
        // width.
        ops.SetViewRect(RECT{int32_t(u(rng)) - 400, 0, int32_t(u(rng)) + 400, 300});
        // The zoom falls between 0.25 and 6.25, so it is never zero.
        ops.SetZoom(0.25 + std::abs(u(rng)) / 50);
        ops.SetFieldSize(50 + view * 10);
        ops.SetCenter(u(rng), u(rng));
        ops.SetRotation(u(rng));
        // Odd views use a vertical pixel scale of 0.9, which tests non-square pixels.
        ops.SetPixelScale(1.0, view % 2 ? 0.9 : 1.0);
        ops.UpdateViewMatrices();
        for (int i = 0; i < 20; ++i) {
            const UT_Point world(u(rng), u(rng));
            const UT_Point back = ops.DeviceToWorld(ops.WorldToDevice(world));
            // The tolerance grows with the size of the coordinates, so far points are allowed
            // proportionally more rounding.
            ExpectNear(back, world, 1e-3 * (1 + std::abs(world.x) + std::abs(world.y)));

            const UT_Vector3 device = ops.TransformToDevice(UT_Vector3(world.x, world.y, 0));
            const UT_Vector3 again = ops.TransformToWorld(device);
            // The 3-D transform pair is checked with a looser fixed tolerance of 0.05.
            EXPECT_NEAR(again.x, world.x, 0.05);
            EXPECT_NEAR(again.y, world.y, 0.05);
        }
        UT_Rect rect(-10, -20, 30, 40);
        ops.WorldRectToDevice(rect);
        UT_Rect back;
        // Rounding to an integer RECT moves each edge by up to half a pixel, so the round trip is
        // not exact.
        ops.DeviceRectToWorld(RECT{int32_t(std::lround(rect.x0)), int32_t(std::lround(rect.y0)),
                                   int32_t(std::lround(rect.x1)), int32_t(std::lround(rect.y1))},
                              back);
        // The tolerance is derived from the cached factor and the field size, so it follows each
        // random view.
        const double tol = 2.0 / ops.GetCachedPixelFactor() * ops.GetFieldSize();
        EXPECT_NEAR(back.x0, -10, tol);
        EXPECT_NEAR(back.y1, 40, tol);
    }
}

TEST(GraphicOps, DeviceLengthToWorld)
{
    CGraphicOps ops = StandardView();
    // The 3-4 offset has length 5, which is the value expected here.
    EXPECT_FLOAT_EQ(ops.DeviceLengthToWorld(UT_Point(3, 4), 10.0), 5.0f);
}

TEST(GraphicOps, CanvasReceivesModelViewTimesProjection)
{
    CGraphicOps ops = StandardView();
    RecordingCanvas canvas;
    // SetCanvas returns the previously attached canvas, which is null at first, and pushes the
    // ops' projection to the new canvas.
    EXPECT_EQ(ops.SetCanvas(&canvas), nullptr);
    EXPECT_TRUE(canvas.projection == ops.GetProjectionMatrix());

    UT_Matrix4 view;
    view.SetTranslation(1, 2, 3);
    ops.SetModelViewMatrix(view);
    // Replacing the model-view matrix marks the derived matrices invalid.
    EXPECT_EQ(ops.AreMatricesValid(), 0);
    // The canvas receives the product in this order, view × projection.
    EXPECT_TRUE(canvas.projection == view * ops.GetProjectionMatrix());
    // The canvas's own model-view stays free.
    EXPECT_TRUE(canvas.modelView == UT_Matrix4::Identity());

    // While recording, the projection goes into the list.
    canvas.BeginCanvasObj();
    ops.SetProjectionMatrix(UT_Matrix4::Identity());
    // Detaching ends the recording, and the unique_ptr takes ownership of the list.
    std::unique_ptr<VS_CanvasObj> list(canvas.DetachCanvasObj());
    EXPECT_EQ(list->Buffer().Read<uint16_t>(0), 8);
    // Detaching returns the attached canvas, so the ops hold no pointer once the local canvas goes
    // out of scope.
    EXPECT_EQ(ops.SetCanvas(nullptr), &canvas);
}

TEST(GraphicOps, ConcatTransformAppliesBeforeTheProjection)
{
    CGraphicOps ops = StandardView();
    GR_Affine2d shift;
    shift.Translate(10, 0);
    ops.ConcatTransform(shift);
    // A 10-unit shift at 2 px per unit moves the origin 20 px.
    ExpectNear(ops.WorldToDevice(UT_Point(0, 0)), UT_Point(20, 0), 1e-4);
    // Unlike SetModelViewMatrix, concatenating a transform keeps the matrices valid.
    EXPECT_EQ(ops.AreMatricesValid(), 1);
}

// ---- colours ----

namespace {

// Registers a solid red at id 10 and a black-to-white linear and radial gradient at ids 11 and 12.
// The destructor unregisters them while the list still exists.
struct Palette
{
    CM_Color red{"red", CM_Color::kSolid, 10, 1};
    CM_Color linear{"linear", CM_Color::kLinear, 11, 1};
    CM_Color radial{"radial", CM_Color::kRadial, 12, 1};
    CM_PaletteList list;
    CM_Color* fallback = nullptr;

    Palette()
    {
        red.AddMarker(CM_GradientData(0.0, CM_RGBA(255, 0, 0, 255)));
        for (CM_Color* g : {&linear, &radial}) {
            g->AddMarker(CM_GradientData(0.0, CM_RGBA(0, 0, 0, 255)));
            g->AddMarker(CM_GradientData(1.0, CM_RGBA(255, 255, 255, 255)));
        }
        for (CM_Color* c : {&red, &linear, &radial})
            CM_RegisterColor(list.GetRegistry(), c);
        // The default colour is looked up after registration; it may be null, which the tests
        // check before using it.
        fallback = list.FindColor(CM_PaletteList::kDefaultColorId);
    }
    ~Palette()
    {
        for (CM_Color* c : {&red, &linear, &radial})
            CM_UnregisterColor(list.GetRegistry(), c);
    }
};

// Inverts every colour, as an onion skin would change it.
class InvertTransform : public GR_GraphicOpsColorTransform
{
public:
    // Alpha is kept; only the colour channels are inverted.
    static CM_RGBA Invert(CM_RGBA c) { return CM_RGBA(255 - c.r, 255 - c.g, 255 - c.b, c.a); }
    CM_RGBA TransformColorObj(const GR_ColorRef& ref, const CM_Color* c) override
    {
        // The normal transform resolves the colour first, and only its result is inverted.
        return Invert(m_normal.TransformColorObj(ref, c));
    }
    CM_RGBA TransformGradientAt(const GR_ColorRef& ref, const CM_Color* c, double x, double y) override
    {
        return Invert(m_normal.TransformGradientAt(ref, c, x, y));
    }
    CM_RGBA TransformSolid(const CM_Color* c) override { return Invert(m_normal.TransformSolid(c)); }

private:
    GR_GraphicNormalColorTransform m_normal;
};

uint32_t Word(CM_RGBA c)
{
    return VS_MakeColorWord(c.r, c.g, c.b, c.a);
}

} // namespace

TEST(GraphicOpsColours, IdsResolveThroughThePaletteWithTheDefaultAsFallback)
{
    Palette p;
    CGraphicOps ops;
    // With no palette list the id cannot be found, and this cyan value is returned.
    EXPECT_EQ(ops.GetColorRGBA(10), CM_RGBA(0, 255, 255, 255)); // no palette list yet
    ops.SetPaletteList(&p.list);
    EXPECT_EQ(ops.FindColorObject(10), &p.red);
    EXPECT_EQ(ops.GetColorRGBA(10), CM_RGBA(255, 0, 0, 255));
    ASSERT_NE(p.fallback, nullptr);
    // An unknown id resolves to the default colour rather than to null.
    EXPECT_EQ(ops.FindColorObject(999), p.fallback);
    EXPECT_EQ(ops.GetColorRGBA(999), p.fallback->GetColor());
    EXPECT_EQ(ops.GetColor(GR_ColorRef(new GR_Color(999))), p.fallback->GetColor());

    GR_GradientGeometry axis;
    axis.x1 = 10.0;
    GR_ColorRef ref(new GR_Color(11, axis));
    // The gradient runs from black at x = 0 to white at x = 10, so x = 5 is the midpoint, 127.
    EXPECT_EQ(ops.GetColorAt(ref, UT_Point(5, 3)), CM_RGBA(127, 127, 127, 255));

    CM_UnregisterColor(p.list.GetRegistry(), p.fallback);
    // Once the default colour is removed there is no fallback, and lookups behave as with no
    // palette.
    EXPECT_EQ(ops.FindColorObject(999), nullptr);
    EXPECT_EQ(ops.GetColorRGBA(999), CM_RGBA(0, 255, 255, 255));
}

TEST(GraphicOpsColours, PickingPassAnswersThePickColour)
{
    CGraphicOps ops;
    // The low byte is red: 0x030201 gives r = 1, g = 2, b = 3.
    EXPECT_EQ(ops.ColorFromRGB(0x030201), CM_RGBA(1, 2, 3, 255));
    EXPECT_EQ(ops.GetPickingColorTransform(), nullptr);

    GR_PickingColorTransform picking;
    ops.SetColorTransform(&picking);
    // Render mode 2 with a picking transform installed is what makes the picking query return it.
    ops.SetRenderMode(2);
    EXPECT_EQ(ops.GetPickingColorTransform(), &picking);
    picking.PushPickable(new GR_PickableObj);
    // PushPickable returns the pick colour that was current before the push; after the first push
    // that is (1, 0, 0).
    const CM_RGBA previous = picking.PushPickable(new GR_PickableObj);
    EXPECT_EQ(previous, CM_RGBA(1, 0, 0, 255));
    // While picking, the requested colour is ignored and the current pick colour is returned.
    EXPECT_EQ(ops.ColorFromRGB(0x030201), CM_RGBA(2, 0, 0, 255));
    picking.SetPickColor(previous);
    // Restoring the earlier pick colour makes it the answer again, whatever colour is requested.
    EXPECT_EQ(ops.ColorFromRGB(0xffffff), CM_RGBA(1, 0, 0, 255));

    ops.SetRenderMode(0);
    // Back in mode 0, colours pass through unchanged.
    EXPECT_EQ(ops.ColorFromRGB(0x030201), CM_RGBA(1, 2, 3, 255));
}

TEST(Paints, FromAColourReference)
{
    Palette p;
    CGraphicOps ops;
    ops.SetPaletteList(&p.list);

    GR_ColorRef solidRef(new GR_Color(10));
    VS_GradientData solid(solidRef, &ops);
    EXPECT_FALSE(solid.HasGradient());
    EXPECT_EQ(VS_ColorWord(solid), Word(CM_RGBA(255, 0, 0, 255)));
    EXPECT_EQ(solid.GetColorRef(), solidRef);
    EXPECT_EQ(solid.GetSource(), &ops);
    EXPECT_EQ(solid.GetGradientColor(), &p.red);
    EXPECT_EQ(solid.GetColorTransform(), ops.GetColorTransform());

    // Both gradient kinds report a gradient, and their colour word is the first marker, black.
    for (uint64_t id : {uint64_t(11), uint64_t(12)}) {
        VS_GradientData gradient(GR_ColorRef(new GR_Color(id)), &ops);
        EXPECT_TRUE(gradient.HasGradient());
        EXPECT_EQ(VS_ColorWord(gradient), Word(CM_RGBA(0, 0, 0, 255)));
    }

    // An id missing from the palette paints in the default colour.
    VS_GradientData missing(GR_ColorRef(new GR_Color(4242)), &ops);
    EXPECT_FALSE(missing.HasGradient());
    EXPECT_EQ(VS_ColorWord(missing), Word(p.fallback->GetColor()));
}

TEST(Paints, FromAColourIdAreAlwaysPlain)
{
    Palette p;
    CGraphicOps ops;
    ops.SetPaletteList(&p.list);
    // A paint built from an id is plain even when the id names a gradient; it takes the first
    // marker's colour.
    VS_GradientData paint(uint64_t(11), &ops);
    EXPECT_FALSE(paint.HasGradient());
    EXPECT_EQ(VS_ColorWord(paint), Word(CM_RGBA(0, 0, 0, 255))); // the first marker
    ASSERT_NE(paint.GetColorRef().Get(), nullptr);
    EXPECT_EQ(paint.GetColorRef()->GetColorId(), 11u);
}

TEST(Paints, UnderATransformTheColourIsFixedWhenBuilt)
{
    Palette p;
    CGraphicOps ops;
    ops.SetPaletteList(&p.list);
    InvertTransform invert;
    // SetColorTransform returns the transform it replaces, so it can be restored afterwards.
    GR_GraphicOpsColorTransform* previous = ops.SetColorTransform(&invert);
    VS_GradientData paint(GR_ColorRef(new GR_Color(10)), &ops);
    VS_GradientData byId(uint64_t(10), &ops);
    // The transform is restored before the checks: the inverted red (cyan) was fixed when each
    // paint was built.
    ops.SetColorTransform(previous);
    EXPECT_EQ(VS_ColorWord(paint), Word(CM_RGBA(0, 255, 255, 255)));
    EXPECT_EQ(VS_ColorWord(byId), Word(CM_RGBA(0, 255, 255, 255)));
    // A copy carries the same fixed colour word.
    EXPECT_EQ(VS_ColorWord(paint), VS_ColorWord(VS_GradientData(paint)));
}
