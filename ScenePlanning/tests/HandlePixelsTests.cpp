// Device-pixel marks drawn by Mesa off screen (antialiasing off): a handle
// covers the same pixels at every zoom and view turn and inside a level's
// placement; in a picking pass it reads back as its own pickable; a circle
// handle faces the viewer in the camera, side and top views.

#include "support/SceneViewOfKind.h"
#include "support/DrawingObjScene.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Canvas/VS_Color.h"
#include "Color/GR_PickingColorTransform.h"
#include "Drawing/SP_DrawingObj.h"
#include "Handles/AS_PegHandles.h"
#include "Handles/SP_Handles.h"
#include "OpenGL/VS_CanvasGL.h"
#include "Pickables/SP_PickableHandle.h"
#include "View/CGraphicOps.h"
#include "Views/AS_CameraView.h"
#include "Views/AS_SideView.h"
#include "Views/AS_TopView.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

namespace {

constexpr int32_t kHandlePixelsSize = 64;

// The handle's world anchor, which is also the view centre: it lands on the
// device centre (32, 32) whatever the zoom and turn.
const UT_Vector3 kHandlePixelsAnchor(3.0f, -2.0f, 0.0f);

struct HandlePixelsView {
    HandlePixelsView(double zoom, double degrees)
    {
        canvas = std::make_unique<VS_CanvasGL>();
        attached = canvas->AttachToBitmap(kHandlePixelsSize, kHandlePixelsSize, 32);
        ops.SetFieldSize(kHandlePixelsSize);
        ops.SetZoom(zoom);
        ops.SetRotation(degrees);
        ops.SetCenter(kHandlePixelsAnchor.x, kHandlePixelsAnchor.y);
        ops.SetViewRect(RECT{0, 0, kHandlePixelsSize, kHandlePixelsSize});
        ops.UpdateViewMatrices();
        ops.SetCanvas(canvas.get());
        const uint8_t white[4] = {255, 255, 255, 255};
        canvas->SetBackgroundColor(white);
        canvas->SetAntialiasing(0);
        canvas->SetBlending(0);
    }
    ~HandlePixelsView() { ops.SetCanvas(nullptr); }

    uint32_t Pixel(int32_t x, int32_t y) { return canvas->ReadPixel(x, y); }

    // The pixels that are not white.
    std::set<std::pair<int32_t, int32_t>> Inked()
    {
        std::set<std::pair<int32_t, int32_t>> inked;
        const uint32_t white = VS_MakeColorWord(255, 255, 255, 255);
        for (int32_t y = 0; y < kHandlePixelsSize; ++y)
            for (int32_t x = 0; x < kHandlePixelsSize; ++x)
                if (Pixel(x, y) != white)
                    inked.insert({x, y});
        return inked;
    }

    std::unique_ptr<VS_CanvasGL> canvas;
    bool attached = false;
    CGraphicOps ops;
};

const uint8_t kHandlePixelsBlack[4] = {0, 0, 0, 255};
const uint8_t kHandlePixelsRed[4] = {220, 20, 20, 255};

} // namespace

TEST(HandlePixels, ASquareHandleCoversTheSamePixelsAtEveryZoomAndTurn)
{
    std::set<std::pair<int32_t, int32_t>> reference;
    const struct {
        double zoom;
        double degrees;
        bool placed;
    } views[] = {{1.0, 0.0, false}, {0.25, 0.0, false}, {8.0, 0.0, false}, {1.0, 30.0, false}, {8.0, 30.0, true}};
    for (const auto& v : views) {
        SCOPED_TRACE(::testing::Message() << "zoom " << v.zoom << " turn " << v.degrees << " placed " << v.placed);
        HandlePixelsView view(v.zoom, v.degrees);
        if (!view.attached)
            GTEST_SKIP() << "no off-screen OpenGL here";
        ASSERT_TRUE(view.canvas->BeginDrawing(nullptr, 1));
        UT_Vector3 point = kHandlePixelsAnchor;
        if (v.placed) {
            // Inside a level placed 10 units east the point is given in the
            // level's own coordinates.
            view.canvas->SetModelViewMatrix(UT_Matrix4::Translation(UT_Vector3(10.0f, 0.0f, 0.0f)));
            point = UT_Vector3(kHandlePixelsAnchor.x - 10.0f, kHandlePixelsAnchor.y, 0.0f);
        }
        SP_DrawSquareHandle(view.ops, point, kHandlePixelsBlack, kHandlePixelsRed, 10.0f);
        UT_Matrix4 after;
        view.canvas->GetModelViewMatrix(after);
        view.canvas->EndDrawing(0);
        const std::set<std::pair<int32_t, int32_t>> inked = view.Inked();
        // A disc of 10 pixels across about the centre: between the inscribed
        // and the enclosing square.
        EXPECT_GE(inked.size(), 50u);
        EXPECT_LE(inked.size(), 110u);
        for (const auto& p : inked) {
            EXPECT_GE(p.first, 26);
            EXPECT_LE(p.first, 37);
            EXPECT_GE(p.second, 26);
            EXPECT_LE(p.second, 37);
        }
        EXPECT_EQ(view.Pixel(32, 32), VS_MakeColorWord(220, 20, 20, 255)) << "filled";
        if (reference.empty())
            reference = inked;
        else
            EXPECT_EQ(inked, reference);
        EXPECT_NEAR(after.m[12], v.placed ? 10.0f : 0.0f, 1e-6) << "the model-view is put back";
    }
}

TEST(HandlePixels, InAPickingPassTheHandleReadsBackAsItsPickable)
{
    HandlePixelsView view(2.0, 30.0);
    if (!view.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    GR_PickingColorTransform picking;
    view.ops.SetColorTransform(&picking);
    SP_DrawingObj object;

    // Outside a picking pass nothing is registered and the colour stays.
    EXPECT_EQ(object.BeginPickable(view.ops, nullptr), nullptr);
    EXPECT_EQ(picking.Count(), 0u);

    object.SetPicking(1);
    view.ops.SetRenderMode(1);
    ASSERT_TRUE(view.canvas->BeginDrawing(nullptr, 1));
    const CM_RGBA before = picking.GetPickColor();
    VS_Canvas* canvas = object.BeginPickable(view.ops, new SP_PickableHandle(1));
    ASSERT_EQ(canvas, view.canvas.get());
    // Colours through the view's colour transform: the pick colour.
    const CM_RGBA c = view.ops.ColorFromRGB(0x00FF00);
    const uint8_t pick[4] = {c.r, c.g, c.b, c.a};
    SP_DrawRotatedSquareHandle(view.ops, UT_Vector3(3.0f, -2.0f, 0.0f), 15.0f, 8.0f, pick, pick);
    object.EndPickable(view.ops);
    EXPECT_EQ(picking.GetPickColor(), before) << "the previous pick colour is back";
    object.BeginPickable(view.ops, new SP_PickableHandle(2));
    const CM_RGBA c2 = view.ops.ColorFromRGB(0x00FF00);
    const uint8_t pick2[4] = {c2.r, c2.g, c2.b, c2.a};
    UT_Vector3 device = view.ops.TransformToDevice(kHandlePixelsAnchor);
    device.x = 50.0f;
    device.y = 12.0f;
    SP_DrawRotatedSquareHandle(view.ops, view.ops.TransformToWorld(device), 0.0f, 6.0f, pick2, pick2);
    object.EndPickable(view.ops);
    view.canvas->EndDrawing(0);

    auto pickedAt = [&](int32_t x, int32_t y) -> int32_t {
        const uint32_t word = view.Pixel(x, y);
        uint8_t b[4];
        std::memcpy(b, &word, 4);
        auto* handle = dynamic_cast<SP_PickableHandle*>(picking.FindPickable(CM_RGBA(b[0], b[1], b[2], 255)));
        return handle ? handle->GetHandleIndex() : 0;
    };
    EXPECT_EQ(pickedAt(32, 32), 1);
    // Read-back rows count from the bottom, device rows from the top.
    EXPECT_EQ(pickedAt(50, kHandlePixelsSize - 1 - 12), 2);
    EXPECT_EQ(pickedAt(5, 5), 0);
    view.ops.SetColorTransform(nullptr);
}

TEST(HandlePixels, PixelLengthsTruncateToWholeDiagonalPixels)
{
    CGraphicOps ops;
    ops.SetViewRect(RECT{0, 0, 200, 200});
    ops.SetZoom(3.0);
    ops.SetRotation(40.0);
    ops.UpdateViewMatrices();
    EXPECT_EQ(SP_PixelLengthToWorld(ops, 1.0), 0.0f);
    EXPECT_EQ(SP_PixelLengthToWorld(ops, 1.414), 0.0f);
    const float one = SP_PixelLengthToWorld(ops, 1.5);
    EXPECT_GT(one, 0.0f);
    EXPECT_NEAR(SP_PixelLengthToWorld(ops, 4.3), 3.0f * one, 1e-4f * one);
    const UT_Vector3 none = SP_OffsetPointByPixels(ops, UT_Vector3(5.0f, 6.0f, 0.0f), 0, 0);
    EXPECT_NEAR(none.Length(), 0.0f, 1e-5f);
}

TEST(HandlePixels, ALocalRectangleAroundAPointSpansItsPixelsOnScreen)
{
    CGraphicOps ops;
    ops.SetViewRect(RECT{0, 0, 200, 200});
    ops.SetZoom(2.0);
    ops.UpdateViewMatrices();
    // A level placed 5 east and scaled by 3 across: local units are small.
    UT_Matrix4 toWorld = UT_Matrix4::Scaling(UT_Vector3(3.0f, 1.0f, 1.0f));
    toWorld.Translate(UT_Vector3(5.0f, 0.0f, 0.0f));
    UT_Matrix4 toLocal;
    ASSERT_TRUE(toLocal.SetInverse(toWorld));
    UT_Rect rect;
    SP_LocalRectAroundPoint(toWorld, toLocal, ops, UT_Vector3(1.0f, 1.0f, 0.0f), rect, 4.0);
    EXPECT_NEAR((rect.x0 + rect.x1) / 2, 1.0, 1e-4);
    EXPECT_NEAR((rect.y0 + rect.y1) / 2, 1.0, 1e-4);
    const UT_Vector3 a = ops.TransformToDevice(toWorld.TransformPoint(UT_Vector3(rect.x0, rect.y0, 0.0f)));
    const UT_Vector3 b = ops.TransformToDevice(toWorld.TransformPoint(UT_Vector3(rect.x1, rect.y1, 0.0f)));
    EXPECT_NEAR(std::fabs(b.x - a.x), 8.0, 1e-3);
    EXPECT_NEAR(std::fabs(b.y - a.y), 8.0, 1e-3);
}

// A circle handle at the world origin, seen by each scene view: a ring of
// 5 diagonal pixels' radius (about 7) and a third as wide around a disc a
// third as large, with white between them; filled, one disc. The ring lies
// across the viewing direction, so it shows round in every view.
TEST(HandlePixels, ACircleHandleIsARingAroundADiscFacingEachView)
{
    std::unique_ptr<AS_CameraLevelObj> camera(AS_CameraLevelObj::Create("Cam", 7, 10, 640, 480));
    const UT_Box3 box(UT_Vector3(-500, -500, -500), UT_Vector3(500, 500, 500));
    const uint32_t red = VS_MakeColorWord(255, 0, 0, 255);
    for (int32_t kind : {1, 2, 3}) {
        std::unique_ptr<AS_View> shown = SceneViewOfKind(kind, camera.get());
        for (int32_t filled : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "view kind " << kind << " filled " << filled);
            DrawingObjScene pixels(kHandlePixelsSize);
            if (!pixels.attached)
                GTEST_SKIP() << "no off-screen OpenGL here";
            pixels.Look(*shown, box, 0.0);
            ASSERT_TRUE(pixels.Begin());
            AS_DrawCircleHandle(pixels.ops, UT_Vector3(0, 0, 0), 0x0000FF, 0, 0, filled);
            pixels.End();
            const UT_Vector3 c = pixels.Device(UT_Vector3(0, 0, 0));
            ASSERT_NEAR(c.x, 32.0, 1.0);
            ASSERT_NEAR(c.y, 32.0, 1.0);
            auto at = [&](double dx, double dy) {
                const std::array<uint8_t, 4> b = pixels.Pixel(c.x + dx, c.y + dy);
                return VS_MakeColorWord(b[0], b[1], b[2], 255);
            };
            EXPECT_EQ(at(0, 0), red) << "the disc";
            for (auto [dx, dy] : {std::pair{4.0, 0.0}, std::pair{-4.0, 0.0}, std::pair{0.0, 4.0}, std::pair{0.0, -4.0}})
                EXPECT_EQ(at(dx, dy) == red, filled == 1) << "between disc and ring at " << dx << ", " << dy;
            // Pixels are read at whole device positions: 7 reaches into the
            // band of the ring on both sides, 6 stays inside the filled disc.
            const double rim = filled ? 6.0 : 7.0;
            for (auto [dx, dy] : {std::pair{rim, 0.0}, std::pair{-rim, 0.0}, std::pair{0.0, rim}, std::pair{0.0, -rim}})
                EXPECT_EQ(at(dx, dy), red) << "on the rim at " << dx << ", " << dy;
            for (auto [dx, dy] : {std::pair{10.0, 0.0}, std::pair{0.0, -10.0}, std::pair{8.0, 8.0}})
                EXPECT_NE(at(dx, dy), red) << "outside at " << dx << ", " << dy;
        }
    }
}
