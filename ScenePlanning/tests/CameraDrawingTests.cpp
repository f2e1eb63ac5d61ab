// The camera's drawing object: the field-of-view handle and its inverse,
// the view cone's rays under placements that magnify it, and the camera's
// share of the scene bounds.
#include "support/RecordingCanvas.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Drawing/SP_CameraDrawingObj.h"
#include "Geometry/UT_Box3.h"
#include "View/CGraphicOps.h"
#include "Views/AS_CameraView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

double CameraDrawingHalfWidth(double fov) { return 4000.0 * std::tan(fov * 0.5 * std::numbers::pi / 180.0); }

std::unique_ptr<AS_CameraLevelObj> CameraDrawingCamera()
{
    return std::unique_ptr<AS_CameraLevelObj>(AS_CameraLevelObj::Create("Cam", 7, 10, 640, 480));
}

bool CameraDrawingAllFinite(const RecordingCanvas& canvas)
{
    for (const RecordedDraw& d : canvas.draws)
        for (const UT_Vector3& v : d.vertices)
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
                return false;
    return true;
}

} // namespace

TEST(CameraDrawing, HandleSitsAtNineTenthsOfTheHalfWidthAtTheEndsOfTheRange)
{
    EXPECT_NEAR(SP_CameraDrawingObj::FovToHandleOffset(10.0), -0.9 * CameraDrawingHalfWidth(10.0), 1e-9);
    EXPECT_NEAR(SP_CameraDrawingObj::FovToHandleOffset(150.0), 0.9 * CameraDrawingHalfWidth(150.0), 1e-9);
    EXPECT_NEAR(SP_CameraDrawingObj::FovToHandleOffset(80.0), 0.0, 1e-9) << "the middle of the range";
}

// The handle is drawn where FovToHandleOffset puts it, under the frame, and
// seen through the camera itself; reading its device position back gives
// the field of view again.
TEST(CameraDrawing, HandlePositionGivesBackTheFieldOfView)
{
    auto camera = CameraDrawingCamera();
    camera->positionEW = 120.0;
    camera->positionNS = -40.0;
    AS_CameraView view;
    view.SetCamera(camera.get());
    view.SetViewSize(400, 300);
    RecordingCanvas canvas;
    CGraphicOps ops;
    ops.SetFixedScale(0);
    ops.SetViewRect(RECT{0, 0, 400, 300});
    ops.SetCanvas(&canvas);
    for (double fov : {10.0, 12.5, 30.0, 45.0, 80.0, 100.0, 135.0, 150.0}) {
        camera->SetFieldOfView(fov);
        const UT_Box3 box(UT_Vector3(-5000, -5000, -5000), UT_Vector3(5000, 5000, 5000));
        ops.SetModelViewMatrix(view.GetViewMatrix(nullptr, 0, box));
        ops.SetProjectionMatrix(view.GetProjectionMatrix(nullptr, 0, box));
        const double h = CameraDrawingHalfWidth(fov) * 480.0 / 640.0;
        const UT_Vector3 handle(camera->positionEW + SP_CameraDrawingObj::FovToHandleOffset(fov),
                                camera->positionNS - h - 8.0, camera->positionFB - 4000.0 + 1.0);
        const UT_Vector3 device = ops.TransformToDevice(handle);
        const double back = camera->GetDrawingObject()->FovFromHandlePosition(ops, fov, UT_Point(device.x, device.y));
        EXPECT_NEAR(back, fov, 0.05) << fov;
    }
    // Dragged past either end, the field of view stops at the range.
    camera->SetFieldOfView(30.0);
    EXPECT_EQ(camera->GetDrawingObject()->FovFromHandlePosition(ops, 30.0, UT_Point(-1e6, 150)), 10.0);
    EXPECT_EQ(camera->GetDrawingObject()->FovFromHandlePosition(ops, 30.0, UT_Point(1e6, 150)), 150.0);
}

// A placement that scales the cone by more than 1 / sin of its half angle
// (3 for 30 degrees) used to take asin out of its domain: the rays came out
// as NaN. Tables of view kinds and placements; every vertex is a number and
// the rays are still drawn.
TEST(CameraDrawing, RaysUnderAMagnifyingPlacementAreNumbers)
{
    auto camera = CameraDrawingCamera();
    for (double scale : {1.0, 3.0, 1000.0}) {
        for (int32_t kind : {2, 3}) {
            RecordingCanvas canvas;
            CGraphicOps ops;
            ops.SetFixedScale(0);
            ops.SetViewRect(RECT{0, 0, 200, 200});
            ops.SetFieldSize(20000);
            ops.UpdateViewMatrices();
            ops.SetCanvas(&canvas);
            ops.SetViewKind(kind);
            canvas.SetModelViewMatrix(UT_Matrix4::Scaling(UT_Vector3(scale, scale, scale)));
            camera->GetDrawingObject()->SetPicking(0);
            camera->GetDrawingObject()->Draw(ops, 0, 1, 0, 0);
            ASSERT_EQ(canvas.draws.size(), 1u) << "scale " << scale << " kind " << kind;
            EXPECT_EQ(canvas.draws[0].vertices.size(), 3u);
            EXPECT_TRUE(CameraDrawingAllFinite(canvas)) << "scale " << scale << " kind " << kind;
            EXPECT_EQ(canvas.modelView, UT_Matrix4::Scaling(UT_Vector3(scale, scale, scale)))
                << "the placement is put back";
        }
    }
    const double quarter = std::numbers::pi / 2;
    EXPECT_NEAR(SP_CameraDrawingObj::GetProjectedHalfAngle(0.26, 0, UT_Matrix4::Scaling(UT_Vector3(5, 5, 5)), 0, 0,
                                                           4.0 / 3.0),
                quarter, 1e-6);
}

TEST(CameraDrawing, OnlyTheCameraViewCountsTheCameraInTheSceneBounds)
{
    auto camera = CameraDrawingCamera();
    const UT_Box3 start(UT_Vector3(-1, -1, -1), UT_Vector3(1, 1, 1));
    UT_Box3 box = start;
    camera->GetDrawingObject()->GetBounds(box, 0.0, 2);
    EXPECT_TRUE(box.isEmpty);
    box = start;
    camera->GetDrawingObject()->GetBounds(box, 0.0, 3);
    EXPECT_TRUE(box.isEmpty);
    box = start;
    camera->GetDrawingObject()->GetBounds(box, 0.0, 0);
    EXPECT_EQ(box.GetMax(), start.GetMax());
    // The camera view: the camera itself and its small frame, 400 / tan 15°
    // in front of it.
    box.SetEmpty();
    camera->GetDrawingObject()->GetBounds(box, 0.0, 1);
    ASSERT_FALSE(box.isEmpty);
    EXPECT_NEAR(box.GetMax().z, camera->positionFB, 1e-2);
    EXPECT_NEAR(box.GetMax().x, 400.0, 1e-3);
    EXPECT_NEAR(box.GetMin().y, -300.0, 1e-3);
    EXPECT_NEAR(box.GetMin().z, camera->positionFB - 400.0 / std::tan(15.0 * std::numbers::pi / 180.0), 1e-2);
}

// What each camera shows in the camera view, as the primitives it asks of
// the canvas: the view camera's frame, its fill with transparency on, its
// handle (two primitives) while the field of view is fixed or the frame lies
// within the camera's frames; another camera's point, and its frame and
// pyramid once selected, but only its point in a picking pass.
TEST(CameraDrawing, WhatTheCameraViewShows)
{
    struct Case {
        int32_t viewCamera, selected, transparency, fixed, frame, picking;
        std::vector<std::string> ops;
    } cases[] = {
        {1, 0, 1, 1, 0, 0, {"DrawLineStrip"}},
        {1, 1, 0, 1, 0, 0, {"DrawLineStrip", "DrawTriangles", "DrawLineStrip"}},
        {1, 1, 1, 1, 0, 0, {"DrawLineStrip", "DrawTriangleStrip", "DrawTriangles", "DrawLineStrip"}},
        {1, 1, 0, 1, 40, 0, {"DrawLineStrip", "DrawTriangles", "DrawLineStrip"}},
        {1, 1, 0, 0, 5, 0, {"DrawLineStrip", "DrawTriangles", "DrawLineStrip"}},
        {1, 1, 0, 0, 40, 0, {"DrawLineStrip"}},
        {1, 1, 1, 1, 0, 1, {"DrawLineStrip", "DrawTriangleStrip", "DrawTriangles", "DrawLineStrip"}},
        {0, 0, 1, 1, 0, 0, {"DrawPoints"}},
        {0, 1, 0, 1, 0, 0, {"DrawPoints", "DrawLineStrip", "DrawLineStrip", "DrawLineStrip"}},
        {0, 1, 1, 1, 0, 0, {"DrawPoints", "DrawLineStrip", "DrawLineStrip", "DrawLineStrip", "DrawTriangleStrip"}},
        {0, 1, 1, 1, 0, 1, {"DrawPoints"}},
    };
    auto camera = CameraDrawingCamera();
    int32_t row = 0;
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        CGraphicOps ops;
        ops.SetFixedScale(0);
        ops.SetViewRect(RECT{0, 0, 200, 200});
        ops.SetFieldSize(20000);
        ops.UpdateViewMatrices();
        ops.SetCanvas(&canvas);
        ops.SetViewKind(1);
        camera->SetFixedFieldOfView(c.fixed);
        camera->GetDrawingObject()->SetPicking(c.picking);
        camera->GetDrawingObject()->Draw(ops, int16_t(c.frame), c.selected, c.viewCamera, c.transparency);
        std::vector<std::string> drawn;
        for (const RecordedDraw& d : canvas.draws)
            drawn.push_back(d.op);
        EXPECT_EQ(drawn, c.ops) << "row " << row;
        EXPECT_EQ(canvas.lineWidth, 1) << "row " << row;
        EXPECT_EQ(canvas.pointSize, 1) << "row " << row;
        ++row;
    }
}
