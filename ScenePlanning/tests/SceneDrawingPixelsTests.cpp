// The three drawing objects drawn by Mesa off screen, each alone, through
// the camera, side and top views: pictures compared with stored references
// (QUENLO_UPDATE_GOLDEN=1 rewrites them after a deliberate change), and the
// picking pass read back pixel by pixel.
#include "support/SceneViewOfKind.h"
#include "support/DrawingObjScene.h"
#include "support/SceneTestSupport.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Curves/C3DInterpolation.h"
#include "Curves/CCatmullCurve.h"
#include "Drawing/SP_CameraDrawingObj.h"
#include "Drawing/SP_ElementDrawingObj.h"
#include "Drawing/SP_PegDrawingObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Handles/SP_Handles.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Pickables/SP_PickableHandle.h"
#include "Pickables/SP_PickableObject.h"
#include "Selection/SP_SelectionManager.h"
#include "Views/AS_CameraView.h"
#include "Views/AS_SideView.h"
#include "Views/AS_TopView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int32_t kPixelsSize = 96;

// A drawing element showing a fixed rectangle on every frame.
class PixelsElement : public AS_VectorGraphicLevelObj {
public:
    PixelsElement(int32_t id, const char* name, RECT shown)
        : AS_VectorGraphicLevelObj(id, new AS_CommonVectorDrawingLevel(name)), rect(shown)
    {
    }
    RECT GetBoundsAt(int32_t) override { return rect; }
    int32_t GetFirstExposedFrame() const override { return 0; }
    int32_t GetLastExposedFrame() const override { return 100; }
    RECT rect;
};

// One camera, one peg carrying an element (its ghost), two elements, in the
// current scene of a project; the peg is selected so that its pivot path and
// ghosts show.
class SceneDrawingPixels : public ::testing::Test {
public:
    void SetUp() override
    {
        auto owned = NewScene(set.NewSceneId(), "One");
        scene = owned.get();
        set.AddScene(owned.release(), -1);
        camera = AS_CameraLevelObj::Create("Cam", 101, 10, 640, 480);
        camera->positionFB = 1500.0;
        peg = AS_PegLevelObj::Create("Peg", 102, 10);
        carried = new PixelsElement(103, "Carried", RECT{0, 0, 20, 30});
        first = new PixelsElement(104, "First", RECT{-200, -120, -40, 60});
        second = new PixelsElement(105, "Second", RECT{0, -60, 160, 110});
        for (AS_DopeSheetLevelObj* level : std::initializer_list<AS_DopeSheetLevelObj*>{camera, second, first, carried, peg})
            scene->AddLevel(level);
        AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
        order->ReparentNode(order->FindNode(103), order->FindNode(102));
        order->SetNodeFlag4(order->FindNode(103), 1);
        set.SetCurrentScene(scene);

        CCatmullCurve* path = peg->GetSharedData()->GetPath();
        double time = 0;
        path->MovePoint(0, C3DPoint(-250, -120, -60), time);
        path->MovePoint(1, C3DPoint(-100, -40, 60), time);
        int16_t index = 0;
        path->AddPoint(C3DPoint(-150, 40, 0), 4.0, index, false);
        path->RenumberPoints();
        path->SetLockInTime(1, 4.0, true);
        peg->GetSharedData()->GetPivotPath()->MovePoint(1, C3DPoint(40, 0, 0), time);
        peg->SetRepeat(1);
        peg->SetRepeatMode(AS_PegLevelObj::kRepeatTimes);
        peg->SetRepeatValue(3.0);
        carried->SetPositionEW(60);
        carried->SetPositionNS(80);
        carried->SetScalingPivot(C3DPoint(5, 10, 0));
        second->SetPositionFB(100);
        second->SetAngle(20);
        SP_SelectionMgrObservable::Instance().Select(peg);
    }
    void TearDown() override { SP_SelectionMgrObservable::Instance().ClearSelection(); }

    // The camera view looks through the camera; the side and top views are
    // zoomed in on what they show.
    std::unique_ptr<AS_View> View(int32_t kind, int32_t zoomStep)
    {
        std::unique_ptr<AS_View> view = SceneViewOfKind(kind, camera);
        if (kind != 1)
            view->SetZoomStep(zoomStep);
        return view;
    }

    void Look(DrawingObjScene& pixels, int32_t kind, int32_t zoomStep)
    {
        views.push_back(View(kind, zoomStep));
        pixels.Look(*views.back(), UT_Box3(UT_Vector3(-500, -500, -500), UT_Vector3(500, 500, 500)), 0.0);
    }

    void DrawCamera(DrawingObjScene& pixels)
    {
        SP_CameraDrawingObj* object = camera->GetDrawingObject();
        const int32_t picking = pixels.ops.GetRenderMode();
        object->SetPicking(picking);
        pixels.canvas->SetModelViewMatrix(UT_Matrix4::Identity());
        // As the scene layer does, the level's own pickable around it.
        if (picking)
            object->BeginPickable(pixels.ops, new SP_PickableCameraLevelObj(camera));
        object->Draw(pixels.ops, 0, 1, 1, 1);
        object->EndPickable(pixels.ops);
    }

    void DrawPeg(DrawingObjScene& pixels)
    {
        SP_PegDrawingObj* object = peg->GetDrawingObject();
        object->SetPicking(pixels.ops.GetRenderMode());
        pixels.canvas->SetModelViewMatrix(peg->GetOffsetMatrix());
        object->Draw(pixels.ops, 1, 1, 1, 0, 1, 1);
    }

    void DrawElements(DrawingObjScene& pixels)
    {
        for (PixelsElement* element : {first, second}) {
            SP_ElementDrawingObj* object = element->GetDrawingObject();
            object->SetPicking(pixels.ops.GetRenderMode());
            pixels.canvas->SetModelViewMatrix(element->GetTransform());
            if (object->GetPicking())
                object->BeginPickable(pixels.ops, new SP_PickableDrawingLevelObj(element));
            object->DrawSideView(&set, pixels.ops, 0);
            object->EndPickable(pixels.ops);
        }
    }

    FixtureLevelServices services;
    CAnimationSetObj set;
    CDopeSheetObj* scene = nullptr;
    AS_CameraLevelObj* camera = nullptr;
    AS_PegLevelObj* peg = nullptr;
    PixelsElement* carried = nullptr;
    PixelsElement* first = nullptr;
    PixelsElement* second = nullptr;
    std::vector<std::unique_ptr<AS_View>> views;
};

} // namespace

TEST_F(SceneDrawingPixels, PicturesMatchTheStoredReferences)
{
    DrawingObjScene pixels(kPixelsSize);
    if (!pixels.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    using Draw = void (SceneDrawingPixels::*)(DrawingObjScene&);
    const struct {
        const char* subject;
        Draw draw;
        int32_t zoomStep;
    } subjects[] = {{"Camera", &SceneDrawingPixels::DrawCamera, -3},
                    {"Peg", &SceneDrawingPixels::DrawPeg, -9},
                    {"Elements", &SceneDrawingPixels::DrawElements, -9}};
    const struct {
        const char* view;
        int32_t kind;
    } kinds[] = {{"CameraView", 1}, {"SideView", 2}, {"TopView", 3}};
    for (const auto& subject : subjects) {
        for (const auto& kind : kinds) {
            Look(pixels, kind.kind, subject.zoomStep);
            ASSERT_TRUE(pixels.Begin());
            (this->*subject.draw)(pixels);
            pixels.End();
            DrawingObjExpectGolden(pixels.Picture(), std::string("SceneDrawing") + subject.subject + kind.view);
        }
    }
}

// The view camera's frame reads back as the camera (the scene layer's
// pickable), its field-of-view handle as handle 0; in the side view the rays
// are the camera.
TEST_F(SceneDrawingPixels, CameraPartsPickApart)
{
    DrawingObjScene pixels(kPixelsSize);
    if (!pixels.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    Look(pixels, 1, 0);
    ASSERT_TRUE(pixels.BeginPicking());
    DrawCamera(pixels);
    pixels.EndPicking();
    const double t = 4000.0 * std::tan(15.0 * 3.141592653589793 / 180.0), h = t * 0.75;
    const double zc = camera->positionFB - 4000.0 + 1.0;
    const UT_Vector3 handle = pixels.Device(
        UT_Vector3(SP_CameraDrawingObj::FovToHandleOffset(30.0), -h - 8.0, zc));
    auto* picked = dynamic_cast<SP_PickableHandle*>(pixels.PickAt(handle.x, handle.y - 2));
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->GetHandleIndex(), 0);
    const UT_Vector3 top = pixels.Device(UT_Vector3(0.0, h, zc));
    EXPECT_NE(dynamic_cast<SP_PickableCameraLevelObj*>(pixels.PickAt(top.x, top.y + 1)), nullptr);

    Look(pixels, 2, -3);
    ASSERT_TRUE(pixels.BeginPicking());
    DrawCamera(pixels);
    pixels.EndPicking();
    EXPECT_GT(pixels.CountPicked<SP_PickableCameraLevelObj>(), 50);
    EXPECT_EQ(pixels.CountPicked<SP_PickableHandle>(), 0);
}

// Every part of the peg is its own pickable; where a frame tick crosses the
// path, the path wins.
TEST_F(SceneDrawingPixels, PegPartsPickApart)
{
    DrawingObjScene pixels(kPixelsSize);
    if (!pixels.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    Look(pixels, 3, -9);
    ASSERT_TRUE(pixels.BeginPicking());
    DrawPeg(pixels);
    pixels.EndPicking();

    int32_t pathPixels = 0, pivotPixels = 0;
    for (int32_t y = 0; y < kPixelsSize; ++y)
        for (int32_t x = 0; x < kPixelsSize; ++x)
            if (auto* part = dynamic_cast<SP_PickablePegLevelObj*>(pixels.PickAt(x, y)))
                (part->GetPart() == 0 ? pathPixels : pivotPixels) += 1;
    EXPECT_GT(pathPixels, 100);
    EXPECT_GT(pivotPixels, 20);
    EXPECT_GT(pixels.CountPicked<SP_PickableFramePointObj>(), 20);
    EXPECT_GT(pixels.CountPicked<SP_PickableSplinePointObj>(), 3 * 40);
    EXPECT_GT(pixels.CountPicked<SP_PickableGhostSpline>(), 50);

    // Frames 12 and 15 lie on the second pass, which has no key markers:
    // the path (or the pivot path drawn after it, close by) covers the
    // ticks across it.
    for (int32_t frame : {12, 15}) {
        const UT_Vector3 on = pixels.Device(UT_Vector3(peg->GetPathPositionAt(frame).GetX(),
                                                       peg->GetPathPositionAt(frame).GetY(),
                                                       peg->GetPathPositionAt(frame).GetZ()));
        auto* part = dynamic_cast<SP_PickablePegLevelObj*>(pixels.PickAt(on.x, on.y));
        EXPECT_NE(part, nullptr) << "frame " << frame;
    }
    // Key point 1 (locked in time) is a marker of its own.
    const C3DFunctionPoint* key = peg->GetSharedData()->GetPath()->GetPoint(1);
    const UT_Vector3 marker = pixels.Device(UT_Vector3(key->GetX(), key->GetY(), key->GetZ()));
    EXPECT_NE(dynamic_cast<SP_PickableSplinePointObj*>(pixels.PickAt(marker.x, marker.y)), nullptr);
}

TEST_F(SceneDrawingPixels, EachElementOutlinePicksAsItsElement)
{
    DrawingObjScene pixels(kPixelsSize);
    if (!pixels.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    Look(pixels, 3, -9);
    ASSERT_TRUE(pixels.BeginPicking());
    DrawElements(pixels);
    pixels.EndPicking();
    for (PixelsElement* element : {first, second}) {
        const UT_Vector3 corner = element->GetTransform().TransformPoint(
            UT_Vector3((element->rect.left + element->rect.right) / 2.0, element->rect.top, 0.0));
        const UT_Vector3 at = pixels.Device(corner);
        auto* picked = dynamic_cast<SP_PickableDrawingLevelObj*>(pixels.PickAt(at.x, at.y));
        ASSERT_NE(picked, nullptr) << element->GetName().c_str();
        EXPECT_EQ(picked->GetLevel(), element);
    }
}
