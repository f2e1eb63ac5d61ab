// The scene view engine: its scroll geometry and zoom steps, and picking
// through the off-screen pass over a seeded scene drawn by Mesa.
#include "support/SceneViewTestScene.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "DisplayList/VS_CanvasObj.h"
#include "Cache/VS_CanvasObjManager.h"
#include "Drawing/SP_DrawingObj.h"
#include "Picking/GR_PickingCanvas.h"
#include "Pickables/SP_PickableHandle.h"
#include "Pickables/SP_PickableObject.h"
#include "View/CCanvasObj.h"
#include "View/CCanvasObjList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Draws, in a picking pass only, two one-pixel pickables next to a point:
// handle 1 one pixel above it, handle 2 one pixel to its right.
class SceneViewTestsNeighbours : public CCanvasObj {
public:
    explicit SceneViewTestsNeighbours(POINT at) : m_at(at) {}
    void Draw(CGraphicOps& ops) override
    {
        if (ops.GetRenderMode() != 1)
            return;
        Pixel(ops, new SP_PickableHandle(1), m_at.x, m_at.y - 1);
        Pixel(ops, new SP_PickableHandle(2), m_at.x + 1, m_at.y);
    }

private:
    void Pixel(CGraphicOps& ops, SP_PickableHandle* pickable, int32_t x, int32_t y)
    {
        VS_Canvas* canvas = ops.GetCanvas();
        canvas->SetModelViewMatrix(UT_Matrix4::Identity());
        SP_DrawingObj marker;
        marker.SetPicking(1);
        marker.BeginPickable(ops, pickable);
        canvas->BeginTriangleStrip();
        for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
            canvas->Vertex(ops.TransformToWorld(UT_Vector3(x + dx, y + dy, 0.0)));
        canvas->End();
        marker.EndPickable(ops);
    }
    POINT m_at;
};

} // namespace

TEST(SceneViewScroll, RangesExtentAndCentreRoundTrip)
{
    SceneViewTestScene scene(CSceneView::kCameraView);
    CSceneView& view = *scene.view;
    int32_t min = -1, max = -1;
    view.GetWorldHorizontalRange(&min, &max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 1420);
    view.GetWorldVerticalRange(&min, &max);
    EXPECT_EQ(max, 1420);

    int32_t width = 0, height = 0, h = 0, v = 0;
    view.GetCanvasSize(&width, &height);
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 80);
    view.GetCanvasCenter(&h, &v);
    EXPECT_EQ(h, 670);
    EXPECT_EQ(v, 670);
    view.GetView()->SetCentre(C2DPoint(3.0, -2.0));
    view.SetCanvasCenter(670, 670);
    EXPECT_LT(std::abs(view.GetView()->GetCurrentState().centre.GetX()), 1.0 / 40.0);
    EXPECT_LT(std::abs(view.GetView()->GetCurrentState().centre.GetY()), 1.0 / 40.0);

    // Any centre comes back from its scroll position within a scroll unit.
    for (const C2DPoint& centre : {C2DPoint(5.5, -3.25), C2DPoint(-12.0, 7.0)}) {
        view.GetView()->SetCentre(centre);
        view.GetCanvasCenter(&h, &v);
        view.SetCanvasCenter(h, v);
        EXPECT_NEAR(view.GetView()->GetCurrentState().centre.GetX(), centre.GetX(), 1.0 / 40.0);
        EXPECT_NEAR(view.GetView()->GetCurrentState().centre.GetY(), centre.GetY(), 1.0 / 40.0);
    }
}

TEST(SceneViewScroll, ZoomRatiosMoveWholeSteps)
{
    SceneViewTestScene scene(CSceneView::kSideView);
    CSceneView& view = *scene.view;
    const struct {
        double ratio;
        int32_t expectedStep;
    } cases[] = {{2.0, 1}, {0.5, 5}, {1.0, 0}, {1.2, 3}};
    for (const auto& c : cases) {
        view.GetView()->SetZoomStep(3);
        view.SetZoom(c.ratio);
        EXPECT_EQ(view.GetView()->GetZoomStep(), c.expectedStep) << c.ratio;
    }
}

TEST(SceneViewScroll, ZoomInShrinksTheExtentZoomOutStaysInRange)
{
    SceneViewTestScene scene(CSceneView::kTopView);
    CSceneView& view = *scene.view;
    view.GetView()->SetZoomStep(0);
    int32_t before = 0, after = 0, height = 0;
    view.GetCanvasSize(&before, &height);
    view.ZoomIn();
    view.GetCanvasSize(&after, &height);
    EXPECT_LT(after, before);

    view.GetView()->SetCentre(C2DPoint(-17.0, 17.0));
    for (int i = 0; i < 12; ++i)
        view.ZoomOut();
    int32_t h = 0, v = 0, width = 0;
    view.GetCanvasSize(&width, &height);
    view.GetCanvasCenter(&h, &v);
    EXPECT_LE(width, 1420);
    EXPECT_GE(h, 0);
    EXPECT_LE(h, 1420 - width);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 1420 - height);
}

// An element on a peg has the peg's path through its centre, and pegs are
// drawn over the drawings: its inner quarter point is all its own.
TEST(SceneViewPicking, EachObjectAnswersWhereItShows)
{
    SceneViewTestScene scene(CSceneView::kCameraView);
    if (!scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    scene.Draw();
    for (SceneLayerElement* element : {scene.seeded.onA, scene.seeded.onB, scene.seeded.free}) {
        const RECT& r = element->rect;
        const POINT at = scene.DeviceOf(
            element, UT_Vector3(r.left + (r.right - r.left) / 4.0, r.top + (r.bottom - r.top) / 4.0, 0.0));
        auto* picked = dynamic_cast<SP_PickableDrawingLevelObj*>(scene.view->PickAt(at, 0));
        ASSERT_NE(picked, nullptr) << element->GetName().c_str() << " at " << at.x << ", " << at.y;
        EXPECT_EQ(picked->GetLevel(), element);
    }
    // The path of each peg where it carries its element at frame 0.
    for (AS_PegLevelObj* peg : {scene.seeded.pegA, scene.seeded.pegB}) {
        const C3DPoint p = peg->GetPathPositionAt(0.0);
        const POINT at = scene.DeviceOf(peg, UT_Vector3(p.GetX(), p.GetY(), p.GetZ()));
        auto* picked = dynamic_cast<SP_PickableLevelObj*>(scene.view->PickAt(at, 1));
        ASSERT_NE(picked, nullptr) << peg->GetName().c_str() << " at " << at.x << ", " << at.y;
        EXPECT_EQ(picked->GetLevel(), peg);
    }
    // One picture served every query.
    EXPECT_EQ(scene.view->GetPickingPassCount(), 1);
}

TEST(SceneViewPicking, TheCameraAnswersInTheSideView)
{
    SceneViewTestScene scene(CSceneView::kSideView);
    if (!scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    scene.Draw();
    int32_t cameraPixels = 0;
    for (int32_t y = 0; y < 120; ++y)
        for (int32_t x = 0; x < 160; ++x)
            cameraPixels += dynamic_cast<SP_PickableCameraLevelObj*>(scene.view->PickAt(POINT{x, y}, 0)) ? 1 : 0;
    EXPECT_GT(cameraPixels, 20);
}

// Between two draws the picture is reused, even when the scene changed;
// the draw that shows the change makes the next query render a new one.
TEST(SceneViewPicking, AMovedObjectAnswersAtItsNewPlaceAfterTheRedraw)
{
    SceneViewTestScene scene(CSceneView::kCameraView);
    if (!scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    SceneLayerElement* free = scene.seeded.free;
    scene.Draw();
    const UT_Vector3 centre(-30.0, -20.0, 0.0);
    const POINT before = scene.DeviceOf(free, centre);
    ASSERT_EQ(dynamic_cast<SP_PickableLevelObj*>(scene.view->PickAt(before, 0))->GetLevel(), free);

    free->SetPositionEW(free->GetPositionEW() + 260.0);
    EXPECT_EQ(dynamic_cast<SP_PickableLevelObj*>(scene.view->PickAt(before, 0))->GetLevel(), free);
    EXPECT_EQ(scene.view->GetPickingPassCount(), 1);

    scene.Draw();
    const POINT after = scene.DeviceOf(free, centre);
    ASSERT_GT(std::abs(after.x - before.x), 20);
    auto* there = dynamic_cast<SP_PickableLevelObj*>(scene.view->PickAt(after, 0));
    ASSERT_NE(there, nullptr);
    EXPECT_EQ(there->GetLevel(), free);
    auto* left = dynamic_cast<SP_PickableLevelObj*>(scene.view->PickAt(before, 0));
    EXPECT_TRUE(!left || left->GetLevel() != free);
    EXPECT_EQ(scene.view->GetPickingPassCount(), 2);
}

TEST(SceneViewPicking, NeighbourSearchTriesAboveBeforeRight)
{
    SceneViewTestScene scene(CSceneView::kCameraView);
    if (!scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    // A corner of the view that the seeded scene leaves empty.
    const POINT at{150, 6};
    scene.view->GetCanvasObjList()->Add(new SceneViewTestsNeighbours(at));
    scene.Draw();
    EXPECT_EQ(scene.view->PickAt(at, 0), nullptr);
    auto* found = dynamic_cast<SP_PickableHandle*>(scene.view->PickAt(at, 1));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetHandleIndex(), 1);
    auto* right = dynamic_cast<SP_PickableHandle*>(scene.view->PickAt(POINT{at.x + 1, at.y}, 0));
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->GetHandleIndex(), 2);
}

TEST(SceneViewPicking, NothingWithoutACamera)
{
    SceneViewTestScene scene(CSceneView::kCameraView);
    if (!scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    scene.view->GetView()->SetCamera(nullptr);
    scene.Draw();
    EXPECT_EQ(scene.view->PickAt(POINT{80, 60}, 1), nullptr);
    EXPECT_EQ(scene.view->GetPickingPassCount(), 0);
}

// A scene about to be deleted leaves the view without a camera (its frames
// draw nothing); the scene made current after it gives its camera back.
TEST(SceneViewScenes, DeletedSceneDropsTheCameraTheNextCurrentSceneGivesItsOwn)
{
    SceneViewTestScene scene(CSceneView::kTopView);
    AS_DopeSheetUpdateData record;
    record.kind = AS_DopeSheetUpdateData::kScene;
    record.reason = AS_DopeSheetUpdateData::kSceneWillBeDeleted;
    scene.view->OnDopeSheetUpdate(record);
    EXPECT_EQ(scene.view->GetView()->GetCamera(), nullptr);
    const uint32_t frames = scene.view->GetCanvas()->GetFrameCount();
    scene.Draw();
    EXPECT_EQ(scene.view->GetCanvas()->GetFrameCount(), frames);

    record.reason = AS_DopeSheetUpdateData::kSceneSwitched;
    scene.view->OnDopeSheetUpdate(record);
    EXPECT_EQ(scene.view->GetView()->GetCamera(), scene.seeded.camera);
}

// The display-refresh broadcast that follows a change of the preferences:
// every scene view drops the lists recorded for its canvas, and takes a
// canvas of the scene renderer now asked for, in the scene view's colour.
TEST(SceneViewScenes, APreferenceChangeSwitchesTheRendererAndDropsTheCachedLists)
{
    auto listsOf = [](const VS_Canvas* canvas) {
        const std::vector<VS_CanvasObjKey> keys = VS_CanvasObjManager::Instance().Keys();
        return std::count_if(keys.begin(), keys.end(), [&](const VS_CanvasObjKey& key) { return key.canvas == canvas; });
    };
    struct Case {
        const char* name;
        int32_t kind;
    };
    for (const Case& c : {Case{"camera view", CSceneView::kCameraView}, Case{"side view", CSceneView::kSideView},
                          Case{"top view", CSceneView::kTopView}}) {
        SCOPED_TRACE(c.name);
        SceneViewTestScene scene(c.kind);
        AS_DopeSheetNotifProxy& broadcaster = *scene.seeded.set.GetDopeSheetNotifProxy();
        VS_CanvasObjManager& cache = VS_CanvasObjManager::Instance();
        int32_t owner = 0;
        cache.NewOwnerId(owner);
        VS_Canvas* gl = scene.view->GetCanvas();
        ASSERT_NE(gl, nullptr);
        ASSERT_EQ(gl->GetCanvasKind(), VS_Canvas::kOpenGL);
        const uint32_t background = gl->GetBackgroundColor();

        // The same renderer: the canvas stays, its lists go.
        ASSERT_TRUE(cache.Store(owner, gl, VS_CanvasObjRef(new VS_CanvasObj(nullptr)), 1.0f));
        broadcaster.NotifyCurrentCellChanged();
        EXPECT_EQ(scene.view->GetCanvas(), gl);
        EXPECT_EQ(listsOf(gl), 0);

        // Only the broadcast switches.
        ASSERT_TRUE(cache.Store(owner, gl, VS_CanvasObjRef(new VS_CanvasObj(nullptr)), 1.0f));
        PR_Renderer::Instance().SetSceneRenderer(kPR_Renderer2D);
        EXPECT_EQ(scene.view->GetCanvas(), gl);
        broadcaster.NotifyCurrentCellChanged();
        VS_Canvas* cairo = scene.view->GetCanvas();
        ASSERT_NE(cairo, nullptr);
        EXPECT_EQ(cairo->GetCanvasKind(), VS_Canvas::kQuartz);
        EXPECT_EQ(scene.view->GetRendererKindCached(), CCanvasView::kQuartzRenderer);
        EXPECT_EQ(scene.view->GetCanvasObjList()->GetCanvas(), cairo) << "the scene layer draws into the new canvas";
        EXPECT_EQ(cairo->GetBackgroundColor(), background) << "the scene view's own colour";
        EXPECT_EQ(cache.Find(owner, gl, 1.0f, 1.0f).IsValid(), false);

        // And back.
        PR_Renderer::Instance().SetSceneRenderer(kPR_RendererOpenGL);
        broadcaster.NotifyCurrentCellChanged();
        ASSERT_NE(scene.view->GetCanvas(), nullptr);
        EXPECT_EQ(scene.view->GetCanvas()->GetCanvasKind(), VS_Canvas::kOpenGL);
        cache.RemoveOwner(owner);
    }
}
