// Scene views: zoom steps, ZoomBy, pan, stored states, the top and side
// projections, the camera view's near plane, fit scale and peg motion.

#include "support/SceneTestSupport.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Curves/CFunctionBase.h"
#include "Geometry/UT_Box3.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Views/AS_CameraView.h"
#include "Views/AS_SideView.h"
#include "Views/AS_TopView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// The ratio of one zoom step: StepZoomOut multiplies the base 1.01 by 4/3, and StepZoomIn
// multiplies it by 3/4.
constexpr double kQ = 4.0 / 3.0;

// Products with the pan translation give -0 where the hand-built matrix has 0.
void ExpectNear(const UT_Matrix4& actual, const UT_Matrix4& expected)
{
    // Compares all 16 entries within 1e-9 and streams the failing index.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-9) << i;
}

class SceneViewTests : public ::testing::Test {
protected:
    void SetUp() override { RegisterFixtures(); }

    // The 640 by 480 size gives the 4:3 ratio behind the fit scale in CameraViewFitsWideWindows.
    std::unique_ptr<AS_CameraLevelObj> camera{AS_CameraLevelObj::Create("Cam", 2001, 10, 640, 480)};
};

TEST_F(SceneViewTests, ZoomSteps)
{
    AS_TopView view;
    EXPECT_DOUBLE_EQ(view.GetZoom(), 1.01);
    view.StepZoomOut();
    EXPECT_DOUBLE_EQ(view.GetZoom(), 1.01 * kQ);
    view.StepZoomIn();
    view.StepZoomIn();
    EXPECT_DOUBLE_EQ(view.GetZoom(), 1.01 * 0.75);
    view.ResetZoom();
    // Twelve steps out are recorded as step 12, but reading the zoom clamps the step to 10, as the
    // step reads before and after GetZoom show.
    for (int i = 0; i < 12; ++i)
        view.StepZoomOut();
    EXPECT_EQ(view.GetZoomStep(), 12);
    EXPECT_NEAR(view.GetZoom(), 1.01 * std::pow(kQ, 10), 1e-9);
    EXPECT_EQ(view.GetZoomStep(), 10);
}

TEST_F(SceneViewTests, ZoomByWholeSteps)
{
    struct Case {
        double ratio;
        int32_t from, step;
    } cases[] = {{2.0, 0, -2}, {1.2, 3, 3}, {kQ, 0, 0}, {1.0, 5, 0}, {0.5, 0, 2}, {0.8, -1, -1}};
    for (const auto& c : cases) {
        AS_TopView view;
        view.SetZoomStep(c.from);
        view.ZoomBy(c.ratio);
        EXPECT_EQ(view.GetZoomStep(), c.step) << c.ratio;
    }
}

// The canvas window keeps a view's zoom as a float; the step must come back
// exactly, which the ratio steps of ZoomBy do not guarantee.
TEST_F(SceneViewTests, ZoomRestoresItsStepExactly)
{
    // Each step is kept as a float and then restored on a view that was moved off with
    // StepZoomOut. Both the step and the exact double zoom come back, so the zoom is rebuilt from
    // the recovered step, not from the float.
    for (int32_t step = -10; step <= 10; ++step) {
        for (bool exact : {false, true}) {
            AS_CameraView saved(exact);
            saved.SetZoomStep(step);
            const float kept = static_cast<float>(saved.GetZoom());
            AS_CameraView restored(exact);
            restored.StepZoomOut();
            restored.RestoreZoom(kept);
            EXPECT_EQ(restored.GetZoomStep(), step) << step;
            EXPECT_EQ(restored.GetZoom(), saved.GetZoom()) << step;
        }
    }
    AS_TopView view;
    view.SetZoomStep(-2);
    // A zero or NaN zoom is ignored, and the step stays at -2.
    view.RestoreZoom(0.0);
    view.RestoreZoom(std::nan(""));
    EXPECT_EQ(view.GetZoomStep(), -2);
}

TEST_F(SceneViewTests, PanMovesTheProjectionByTheZoomedOffset)
{
    AS_TopView view;
    view.SetCamera(camera.get());
    view.SetZoomStep(0);
    view.GetCurrentState().baseZoom = 2.0;
    // Setting step 0 again after changing baseZoom recomputes the zoom from the new base, 2.0.
    view.SetZoomStep(0);
    UT_Box3 box(UT_Vector3(0, 0, 0), UT_Vector3(0, 0, 0));
    const UT_Matrix4 before = view.GetProjectionMatrix(nullptr, 0, box);
    // Panning by 10 at zoom 2 moves the centre by 20. The projection equals the old one times a
    // translation of 10.
    view.Pan(10, 0);
    EXPECT_EQ(view.GetCurrentState().centre.GetX(), 20.0);
    const UT_Matrix4 after = view.GetProjectionMatrix(nullptr, 0, box);
    UT_Matrix4 t;
    t.SetTranslation(10, 0, 0);
    const UT_Matrix4 expected = before * t;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(after.m[i], expected.m[i], 1e-6) << i;
}

TEST_F(SceneViewTests, TopViewDepthRangeAndWidth)
{
    AS_TopView view;
    view.SetViewSize(800, 400);
    UT_Box3 flat(UT_Vector3(-5, 0, -5), UT_Vector3(5, 0, 5));
    UT_Matrix4 expected;
    // The half-width is the zoom times 5000. The 800 by 400 window halves the height.
    const double w = 1.01 * 5000.0;
    // Far is twice (distance from eye to box bottom + 1). For the flat box the eye is 1000 above y
    // 0, giving 2 × 1001.
    expected.SetOrthographic(-w, w, w / 2, -w / 2, 1.0, 2002.0);
    ExpectNear(view.GetProjectionMatrix(nullptr, 0, flat), expected);
    UT_Box3 tall(UT_Vector3(0, -500, 0), UT_Vector3(0, 1500, 0));
    // For the tall box the eye is at 2500 and the bottom at -500, giving 2 × (3000 + 1).
    expected.SetOrthographic(-w, w, w / 2, -w / 2, 1.0, 2.0 * 3001.0);
    ExpectNear(view.GetProjectionMatrix(nullptr, 0, tall), expected);
    // No camera: no view matrix; with one, the eye is 1000 above the box.
    EXPECT_EQ(view.GetViewMatrix(nullptr, 0, tall), UT_Matrix4::Identity());
    view.SetCamera(camera.get());
    const UT_Vector3 top = view.GetViewMatrix(nullptr, 0, tall).TransformPoint(UT_Vector3(0, 1500, 0));
    EXPECT_NEAR(top.z, -1000.0, 1e-3);
    EXPECT_EQ(view.GetViewKind(), 3);
    EXPECT_EQ(view.GetBackgroundColour(), 0xFFE0FFFFu);
}

TEST_F(SceneViewTests, SideViewKeepsItsHeight)
{
    AS_SideView view(C3DPoint(3500, 0, 0), 180.0);
    view.SetViewSize(800, 400);
    UT_Box3 box(UT_Vector3(-100, 0, 0), UT_Vector3(300, 0, 0));
    UT_Matrix4 expected;
    const double h = 1.01 * 5000.0;
    // The height stays fixed from the zoom and the 2:1 window doubles the width. The eye sits 1000
    // past x 300, so x -100 is 1400 away, giving far 2 × 1401.
    expected.SetOrthographic(-2 * h, 2 * h, h, -h, 1.0, 2.0 * 1401.0);
    ExpectNear(view.GetProjectionMatrix(nullptr, 0, box), expected);
    view.SetCamera(camera.get());
    const UT_Vector3 right = view.GetViewMatrix(nullptr, 0, box).TransformPoint(UT_Vector3(300, 0, 0));
    EXPECT_NEAR(right.z, -1000.0, 1e-3);
    EXPECT_EQ(view.GetViewKind(), 2);
}

TEST_F(SceneViewTests, SwapStatesTwiceRestoresBoth)
{
    AS_TopView view;
    view.SetCentre(C2DPoint(3, 4));
    view.SetZoomStep(2);
    // SwapStates exchanges the current and stored states. A fresh stored state has step 0 and zoom
    // 1.01, and a second swap brings back step 2, zoom 1.01·kQ² and the centre.
    view.SwapStates();
    EXPECT_EQ(view.GetZoomStep(), 0);
    EXPECT_EQ(view.GetStoredState().zoomStep, 2);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 1.01);
    view.SwapStates();
    EXPECT_EQ(view.GetZoomStep(), 2);
    EXPECT_EQ(view.GetCurrentState().centre.GetY(), 4.0);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 1.01 * kQ * kQ);
}

TEST_F(SceneViewTests, NearPlaneIsAQuotient)
{
    // Traced values: -0.5 gives 1.75, a very small distance gives the upper value 3500, and a
    // large distance or a positive z gives 1.
    EXPECT_EQ(AS_CameraView::NearPlane(-9000.0), 1.0);
    EXPECT_DOUBLE_EQ(AS_CameraView::NearPlane(-0.5), 1.75);
    EXPECT_EQ(AS_CameraView::NearPlane(-0.0001), 3500.0);
    EXPECT_EQ(AS_CameraView::NearPlane(20.0), 1.0);
}

TEST_F(SceneViewTests, CameraViewFitsWideWindows)
{
    AS_CameraView view;
    view.SetCamera(camera.get());
    UT_Box3 box(UT_Vector3(-100, -100, 0), UT_Vector3(100, 100, 0));
    view.SetViewSize(800, 400);
    const UT_Matrix4 wide = view.GetProjectionMatrix(nullptr, 0, box);
    // The fit scale is the camera ratio 4/3 divided by the window ratio 2, which is 2/3.
    EXPECT_DOUBLE_EQ(view.GetFitScale(), (640.0 / 480.0) / 2.0);
    // Hand-built: near 1 (the box is 9330 units away), far from the nearest
    // corner's distance, field of view 30.
    const double x = std::tan(15.0 * std::numbers::pi / 180.0) * 1.01;
    UT_Matrix4 expected;
    const double far = std::max(4500.0, (2500.0 / std::tan(std::numbers::pi / 12)) * 1.125);
    expected.SetFrustum(-x, x, x / 2, -x / 2, 1.0, far);
    expected.Scale(2.0 / 3.0, 2.0 / 3.0, 1.0);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(wide.m[i], expected.m[i], 1e-4) << i;
    // After the switch to a square window and a new projection, the fit scale still holds the 2/3
    // set for the wide window.
    view.SetViewSize(400, 400);
    (void)view.GetProjectionMatrix(nullptr, 0, box);
    EXPECT_DOUBLE_EQ(view.GetFitScale(), (640.0 / 480.0) / 2.0);
    EXPECT_EQ(view.GetViewKind(), 1);
    EXPECT_EQ(view.GetBackgroundColour(), 0xFFFFFFFFu);
}

TEST_F(SceneViewTests, CameraFieldOfViewIsClampedBeforeTheView)
{
    // With the fixed field of view off, the curve's value of 4 is used. The expected matrix uses
    // tan(5°), so a field of view of 10 reaches the projection instead of 4.
    camera->SetFixedFieldOfView(0);
    camera->GetFieldOfViewCurve()->SetAllValues(4.0);
    AS_CameraView view;
    view.SetCamera(camera.get());
    UT_Box3 box(UT_Vector3(0, 0, 0), UT_Vector3(0, 0, 0));
    const UT_Matrix4 p = view.GetProjectionMatrix(nullptr, 0, box);
    // m[0] = near / (x · zoom) with x = near · tan(f / 2).
    EXPECT_NEAR(p.m[0], 1.0 / (std::tan(5.0 * std::numbers::pi / 180.0) * 1.01), 1e-3);
}

TEST_F(SceneViewTests, CameraViewFollowsTheInverseOfItsPegs)
{
    FixtureLevelServices services;
    auto scene = NewScene(1);
    auto* peg = AS_PegLevelObj::Create("Peg", 2002, 10);
    peg->SetOffsetEW(300.0);
    peg->GetSharedData()->SetBaseAngle(30.0);
    peg->GetSharedData()->SetBaseScaleX(4.0);
    auto* cam = AS_CameraLevelObj::Create("Cam", 2001, 10, 0, 0);
    scene->AddLevel(cam);
    scene->AddLevel(peg);
    AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
    // Positions from FindNode are passed, putting the camera under the peg.
    order->ReparentNode(order->FindNode(2001), order->FindNode(2002));
    AS_CameraView view;
    view.SetCamera(cam);
    UT_Box3 box;
    const UT_Matrix4 v = view.GetViewMatrix(order, 2.7, box);
    // A point carried by the peg's motion (without scale) looks the same as
    // the bare point through an unattached camera.
    const UT_Vector3 moved = peg->GetMatrixWithoutScaleAt(2.0).TransformPoint(UT_Vector3(5, 6, 7));
    UT_Matrix4 look;
    look.SetLookAt(UT_Vector3(0, 0, cam->GetPositionFB()), UT_Vector3(0, 0, cam->GetPositionFB() - 1),
                   UT_Vector3(0, 1, 0), 0.0);
    const UT_Vector3 seen = v.TransformPoint(moved);
    const UT_Vector3 bare = look.TransformPoint(UT_Vector3(5, 6, 7));
    EXPECT_NEAR(seen.x, bare.x, 1e-2);
    EXPECT_NEAR(seen.y, bare.y, 1e-2);
    EXPECT_NEAR(seen.z, bare.z, 1e-2);
}

} // namespace
