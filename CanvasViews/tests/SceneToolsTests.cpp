// The scene views' select, zoom and grabber tools, driven through the tool
// manager of a real scene view that picks through its off-screen pass over
// the seeded scene: positions land where the pointer went, every gesture is
// one undoable step, and undo gives the document back byte for byte.
#include "support/SceneViewTestScene.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Events/NSEventModifiers.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Drawing/SP_CameraDrawingObj.h"
#include "Interactive/DC_InteractiveSelectCommand.h"
#include "Pickables/SP_PickableHandle.h"
#include "Pickables/SP_PickableObject.h"
#include "Manager/SP_StandardSceneToolFactory.h"
#include "Pegs/AS_LevelMatrix.h"
#include "Tools/SP_CanvasGrabberTool.h"
#include "Tools/SP_CanvasSelectTool.h"
#include "Tools/SP_CanvasZoomTool.h"
#include "Tools/SP_ToolContext.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using SceneToolsTestsManager = SP_ScenePlanningToolManagerImp;

// The standard tools in a scene view of the seeded scene; modifiers are
// those of the event being handled.
class SceneToolsTestsFixture {
public:
    explicit SceneToolsTestsFixture(int32_t kind, RECT bounds = RECT{0, 0, 160, 120})
        : installed(Install()), scene(kind, bounds)
    {
        NSEventRef_clearCurrentEvent();
        manager = SceneToolsTestsManager::GetInstanceImp();
        manager->SetCurrentView(scene.view);
    }
    ~SceneToolsTestsFixture()
    {
        NSEventRef_clearCurrentEvent();
        SP_SetSceneToolFactory(nullptr);
    }
    static bool Install()
    {
        static SP_StandardSceneToolFactory factory;
        SP_SetSceneToolFactory(&factory);
        return true;
    }

    void Mouse(int32_t kind, POINT p)
    {
        const float pressure = 1.0f;
        manager->OnMouseEvent(kind, 0, &p, &pressure, 1, nullptr);
    }
    void Hold(uint32_t modifiers) { NSEventRef_setCurrentEventModifiers(modifiers); }
    // Button-down at `from`, drags through `path`, button-up at its end.
    void Drag(POINT from, std::initializer_list<POINT> path)
    {
        Mouse(SceneToolsTestsManager::kButtonDown, from);
        POINT last = from;
        for (const POINT& p : path)
            Mouse(SceneToolsTestsManager::kDrag, last = p);
        Mouse(SceneToolsTestsManager::kButtonUp, last);
    }
    POINT Quarter(SceneLayerElement* element)
    {
        const RECT& r = element->rect;
        return scene.DeviceOf(element,
                              UT_Vector3(r.left + (r.right - r.left) / 4.0, r.top + (r.bottom - r.top) / 4.0, 0.0));
    }
    UT_UndoRedoManager& History() { return *scene.seeded.set.GetCommandHistory(); }
    Bytes Saved() { return SavedBytes(scene.seeded.set); }

    bool installed;
    SceneViewTestScene scene;
    SceneToolsTestsManager* manager = nullptr;
};

} // namespace

// A top-view drag moves the element east-west and front-back so that it
// stays under the pointer; one step, undone to the same bytes.
TEST(SceneToolsSelect, TopViewDragFollowsThePointerInOneStep)
{
    SceneToolsTestsFixture f(CSceneView::kTopView);
    if (!f.scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    SceneLayerElement* free = f.scene.seeded.free;
    f.scene.Draw();
    const Bytes before = f.Saved();
    const size_t steps = f.History().GetUndoCount();
    const POINT at = f.Quarter(free);
    const double ns = free->GetPositionNS();
    const double ew = free->GetPositionEW(), fb = free->GetPositionFB();
    f.Drag(at, {{at.x + 6, at.y + 2}, {at.x + 12, at.y + 8}});
    f.scene.Draw();
    const POINT now = f.Quarter(free);
    EXPECT_NEAR(now.x, at.x + 12, 1);
    EXPECT_NEAR(now.y, at.y + 8, 1);
    EXPECT_NE(free->GetPositionEW(), ew);
    EXPECT_NE(free->GetPositionFB(), fb);
    EXPECT_DOUBLE_EQ(free->GetPositionNS(), ns);
    EXPECT_EQ(f.History().GetUndoCount(), steps + 1);
    ASSERT_TRUE(f.History().Undo());
    EXPECT_EQ(f.Saved(), before);
}

// Shift holds the drag to the nearest multiple of 45 degrees and keeps its
// length; a drag that comes back to its start leaves the object there.
TEST(SceneToolsSelect, ShiftSnapsTheDragTo45Degrees)
{
    SceneToolsTestsFixture f(CSceneView::kTopView);
    if (!f.scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    SceneLayerElement* free = f.scene.seeded.free;
    const struct {
        int32_t dx, dy;
        double snapped; // degrees
    } cases[] = {
        {26, 15, 45.0}, // 29.98
        {28, 10, 0.0},  // 19.65
        {70, 29, 45.0}, // 22.501
        {-15, 26, 135.0}, // 119.98
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.snapped);
        f.scene.Draw();
        const POINT at = f.Quarter(free);
        f.Hold(0);
        f.Mouse(SceneToolsTestsManager::kButtonDown, at);
        f.Hold(kNSHostShift);
        const POINT end{at.x + c.dx, at.y + c.dy};
        f.Mouse(SceneToolsTestsManager::kDrag, end);
        f.Mouse(SceneToolsTestsManager::kButtonUp, end);
        f.Hold(0);
        f.scene.Draw();
        const POINT now = f.Quarter(free);
        const double r = std::hypot(c.dx, c.dy);
        const double a = c.snapped * M_PI / 180.0;
        EXPECT_NEAR(now.x - at.x, r * std::cos(a), 1.5);
        EXPECT_NEAR(now.y - at.y, r * std::sin(a), 1.5);
        ASSERT_TRUE(f.History().Undo());
    }
    f.scene.Draw();
    const POINT at = f.Quarter(free);
    const double ew = free->GetPositionEW(), fb = free->GetPositionFB();
    f.Hold(kNSHostShift);
    f.Drag(at, {{at.x + 20, at.y + 9}, at});
    EXPECT_DOUBLE_EQ(free->GetPositionEW(), ew);
    EXPECT_DOUBLE_EQ(free->GetPositionFB(), fb);
}

// With Option held from the button-down, a vertical drag in the camera view
// moves the element along the depth axis by ten device-depth units per
// pixel factor; a horizontal one moves nothing.
TEST(SceneToolsSelect, OptionDragMovesInDepthInTheCameraView)
{
    SceneToolsTestsFixture f(CSceneView::kCameraView);
    if (!f.scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    SceneLayerElement* free = f.scene.seeded.free;
    f.scene.Draw();
    const POINT at = f.Quarter(free);
    const double factor = f.scene.view->GetGraphicOps()->GetCachedPixelFactor();
    ASSERT_GT(factor, 0.0);
    const double ew = free->GetPositionEW(), ns = free->GetPositionNS(), fb = free->GetPositionFB();

    f.Hold(kNSHostAlt);
    f.Drag(at, {{at.x + 20, at.y}});
    EXPECT_FLOAT_EQ(float(free->GetPositionFB()), float(fb));

    const Bytes before = f.Saved();
    f.Drag(at, {{at.x, at.y + 10}});
    // No peg above the element: the inverse placement is the identity.
    EXPECT_NEAR(free->GetPositionFB(), fb + 10.0 * 10.0 / factor, 1e-3 * std::abs(fb) + 1e-3);
    EXPECT_FLOAT_EQ(float(free->GetPositionEW()), float(ew));
    EXPECT_FLOAT_EQ(float(free->GetPositionNS()), float(ns));
    ASSERT_TRUE(f.History().Undo());
    EXPECT_EQ(f.Saved(), before);
}

// A button-down that comes while a drag still tracks (its button-up was
// lost) records the moved object rather than leaving it moved without a
// step; and under a peg scaled to nothing a drag refuses to move and
// records nothing.
TEST(SceneToolsSelect, LostButtonUpIsRecordedAndASingularParentRefusesTheMove)
{
    SceneToolsTestsFixture f(CSceneView::kTopView);
    if (!f.scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    SceneLayerElement* free = f.scene.seeded.free;
    f.scene.Draw();
    const Bytes before = f.Saved();
    const size_t steps = f.History().GetUndoCount();
    const POINT at = f.Quarter(free);
    f.Mouse(SceneToolsTestsManager::kButtonDown, at);
    f.Mouse(SceneToolsTestsManager::kDrag, POINT{at.x + 15, at.y});
    const double moved = free->GetPositionEW();
    auto* select = dynamic_cast<SP_CanvasSelectTool*>(f.manager->GetCurrentTool());
    ASSERT_NE(select, nullptr);
    // The next button-down reaches the tool with no button-up between.
    select->OnButtonDown(*f.manager->GetContext(), 0, &at, 1.0);
    EXPECT_EQ(f.History().GetUndoCount(), steps + 1);
    EXPECT_DOUBLE_EQ(free->GetPositionEW(), moved);
    select->FinishTracking();
    EXPECT_EQ(f.History().GetUndoCount(), steps + 1);
    ASSERT_TRUE(f.History().Undo());
    EXPECT_EQ(f.Saved(), before);

    // The element on peg A, the peg scaled to nothing.
    SceneLayerElement* onA = f.scene.seeded.onA;
    f.scene.Draw();
    const POINT onPoint = f.Quarter(onA);
    const size_t count = f.History().GetUndoCount();
    const double ew = onA->GetPositionEW(), fb = onA->GetPositionFB();
    select->OnButtonDown(*f.manager->GetContext(), 0, &onPoint, 1.0);
    ASSERT_EQ(SP_SelectionMgrObservable::Instance().GetSelectedLevel(), onA);
    ASSERT_TRUE(select->IsTracking());
    // The model keeps a scale of exactly 0 away from 0; one this small
    // still comes to nothing in the single-precision placement.
    f.scene.seeded.pegA->GetSharedData()->SetBaseScaleX(1e-50);
    f.scene.seeded.pegA->GetSharedData()->SetBaseScaleY(1e-50);
    const POINT path[] = {{onPoint.x + 30, onPoint.y + 10}};
    select->OnDrag(*f.manager->GetContext(), 0, path, nullptr, 1);
    select->OnButtonUp(*f.manager->GetContext(), 0, path);
    EXPECT_EQ(onA->GetPositionEW(), ew);
    EXPECT_EQ(onA->GetPositionFB(), fb);
    EXPECT_FALSE(std::isnan(onA->GetPositionEW()));
    EXPECT_EQ(f.History().GetUndoCount(), count);
}

// Arrow keys nudge the selection in the view's own axes: repeat x 50 x zoom,
// a tenth with Shift, through one "Move" step each.
TEST(SceneToolsSelect, ArrowKeysNudgeByTheViewsAxes)
{
    SceneToolsTestsFixture f(CSceneView::kTopView);
    AS_View* view = f.scene.view->GetView();
    view->SetZoomStep(0);
    const double zoom = view->GetZoom();
    SceneLayerScene& s = f.scene.seeded;
    SP_SelectionMgrObservable& selection = SP_SelectionMgrObservable::Instance();
    SP_CanvasTool* select = f.manager->GetCurrentTool();
    SP_ToolContext& context = *f.manager->GetContext();
    enum { kLeft = 123, kRight = 124, kDown = 125, kUp = 126 };
    struct Case {
        AS_DopeSheetLevelObj* level;
        uint16_t key;
        int32_t repeat;
        uint32_t modifiers;
        double dEW, dNS, dFB;
    };
    const Case cases[] = {
        {s.pegA, kRight, 3, 0, 150, 0, 0},
        {s.pegA, kRight, 3, kNSHostShift, 15, 0, 0},
        {s.pegA, kDown, 1, 0, 0, 0, 50},
        {s.free, kUp, 2, 0, 0, 0, -100},
        {s.camera, kLeft, 1, 0, -50, 0, 0},
    };
    auto position = [](AS_DopeSheetLevelObj* level) {
        if (auto* peg = dynamic_cast<AS_PegLevelObj*>(level))
            return std::array<double, 3>{peg->GetOffsetEW(), peg->GetOffsetNS(), peg->GetOffsetFB()};
        if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(level))
            return std::array<double, 3>{camera->GetPositionEW(), camera->GetPositionNS(), camera->GetPositionFB()};
        auto* element = dynamic_cast<AS_BaseLevelElement*>(level);
        return std::array<double, 3>{element->GetPositionEW(), element->GetPositionNS(), element->GetPositionFB()};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level->GetName().c_str());
        SCOPED_TRACE(c.key);
        selection.Select(c.level);
        f.Hold(c.modifiers);
        const auto p0 = position(c.level);
        const size_t steps = f.History().GetUndoCount();
        EXPECT_EQ(select->OnKeyDown(context, c.key, c.repeat, 0), 1);
        const auto p1 = position(c.level);
        EXPECT_NEAR(p1[0] - p0[0], c.dEW * zoom, 1e-3);
        EXPECT_NEAR(p1[1] - p0[1], c.dNS * zoom, 1e-3);
        EXPECT_NEAR(p1[2] - p0[2], c.dFB * zoom, 1e-3);
        EXPECT_EQ(f.History().GetUndoCount(), steps + 1);
        EXPECT_EQ(f.History().GetUndoTitle().str(), "Move");
    }
    // Option with an arrow answers only in the camera view.
    f.Hold(kNSHostAlt);
    EXPECT_EQ(select->OnKeyDown(context, kUp, 1, 0), 0);
    f.Hold(0);
    // A key during a drag is used and ignored.
    if (!f.scene.attached)
        return;
    f.scene.Draw();
    const POINT at = f.Quarter(s.free);
    select->OnButtonDown(context, 0, &at, 1.0);
    ASSERT_TRUE(select->IsTracking());
    const double ew = s.free->GetPositionEW();
    const size_t steps = f.History().GetUndoCount();
    EXPECT_EQ(select->OnKeyDown(context, kRight, 1, 0), 1);
    EXPECT_EQ(f.History().GetUndoCount(), steps);
    EXPECT_EQ(s.free->GetPositionEW(), ew);
    select->FinishTracking();
}

// The camera the views look through, seen in the camera view: its frame
// drawn 4000 units in front, the device point of a point of that frame.
struct SceneToolsTestsViewCamera {
    explicit SceneToolsTestsViewCamera(SceneToolsTestsFixture& f) : f(f), camera(f.scene.seeded.camera)
    {
        const double fov = camera->GetFieldOfViewAt(0);
        t = SP_CameraDrawingObj::kFrameDistance * std::tan(fov * M_PI / 360.0);
        h = t / (camera->GetWidth() / camera->GetHeight());
    }
    UT_Vector3 Device(double dx, double dy, double dz = 0.0) const
    {
        return f.scene.view->GetGraphicOps()->TransformToDevice(
            UT_Vector3(camera->GetPositionEW() + dx, camera->GetPositionNS() + dy,
                       camera->GetPositionFB() - SP_CameraDrawingObj::kFrameDistance + dz));
    }
    static POINT Point(const UT_Vector3& d) { return POINT{int32_t(std::lround(d.x)), int32_t(std::lround(d.y))}; }

    SceneToolsTestsFixture& f;
    AS_CameraLevelObj* camera;
    double t = 0.0, h = 0.0;
};

// Dragging the camera the views look through moves it in the plane 4000
// units in front of it: by the pointer's displacement measured on the frame
// drawn there, not at the camera's own depth (where it has no size).
TEST(SceneToolsSelect, TheViewCameraMovesInThePlane4000InFrontOfIt)
{
    SceneToolsTestsFixture f(CSceneView::kCameraView, RECT{0, 0, 640, 480});
    if (!f.scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    f.scene.view->GetView()->SetZoomStep(3);
    f.scene.Draw();
    SceneToolsTestsViewCamera v(f);
    ASSERT_EQ(f.manager->GetRenderData().GetViewCamera(), v.camera);
    // The frame's left edge, half-way up.
    const UT_Vector3 left = v.Device(-v.t, 0.0, 1.0), right = v.Device(v.t, 0.0, 1.0);
    const UT_Vector3 top = v.Device(0.0, v.h, 1.0), bottom = v.Device(0.0, -v.h, 1.0);
    const POINT at = SceneToolsTestsViewCamera::Point(left);
    ASSERT_GT(at.x, 4);
    auto* picked = dynamic_cast<SP_PickableLevelObj*>(f.scene.view->PickAt(at, 1));
    ASSERT_NE(picked, nullptr);
    ASSERT_EQ(picked->GetLevel(), v.camera);
    const double ew = v.camera->GetPositionEW(), ns = v.camera->GetPositionNS(), fb = v.camera->GetPositionFB();
    const Bytes before = f.Saved();
    const size_t steps = f.History().GetUndoCount();

    const int32_t dx = 24, dy = -16;
    f.Drag(at, {{at.x + dx, at.y + dy}});
    EXPECT_EQ(SP_SelectionMgrObservable::Instance().GetSelectedLevel(), v.camera);
    const double expectEW = dx * 2.0 * v.t / (right.x - left.x);
    const double expectNS = dy * 2.0 * v.h / (top.y - bottom.y);
    EXPECT_NEAR(v.camera->GetPositionEW() - ew, expectEW, 0.01 * std::abs(expectEW));
    EXPECT_NEAR(v.camera->GetPositionNS() - ns, expectNS, 0.01 * std::abs(expectNS));
    EXPECT_NEAR(v.camera->GetPositionFB(), fb, 1e-6);
    EXPECT_EQ(f.History().GetUndoCount(), steps + 1);
    ASSERT_TRUE(f.History().Undo());
    EXPECT_EQ(f.Saved(), before);
}

// The field-of-view handle under the selected view camera's frame: dragged
// to where the frame's centre is 0.9 x 4000 x tan(fov / 2) x k away, the
// camera's field of view becomes 80 + 70 k, in one step.
TEST(SceneToolsSelect, TheFieldOfViewHandleSetsTheFieldOfView)
{
    SceneToolsTestsFixture f(CSceneView::kCameraView, RECT{0, 0, 640, 480});
    if (!f.scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    f.scene.view->GetView()->SetZoomStep(3);
    SceneToolsTestsViewCamera v(f);
    SP_SelectionMgrObservable::Instance().Select(v.camera);
    f.scene.Draw();
    const double fov0 = v.camera->GetFieldOfViewAt(0);
    const POINT handle = SceneToolsTestsViewCamera::Point(
        v.Device(SP_CameraDrawingObj::FovToHandleOffset(fov0), -v.h - 8.0, 1.0));
    ASSERT_TRUE(handle.x > 2 && handle.y > 2 && handle.x < 638 && handle.y < 478) << handle.x << ", " << handle.y;
    auto* picked = dynamic_cast<SP_PickableHandle*>(f.scene.view->PickAt(handle, 1));
    ASSERT_NE(picked, nullptr);
    ASSERT_EQ(picked->GetHandleIndex(), 0);
    const double reach = SP_CameraDrawingObj::kHandleReach * v.t;
    const Bytes before = f.Saved();
    const size_t steps = f.History().GetUndoCount();

    for (const double k : {-0.5, 0.25}) {
        SCOPED_TRACE(k);
        const POINT to{int32_t(std::lround(v.Device(reach * k, 0.0).x)), handle.y};
        ASSERT_GT(std::abs(to.x - handle.x), 3);
        // One pixel of the pointer: 70 / reach degrees per world unit.
        const double perPixel = 70.0 / reach * (2.0 * v.t / (v.Device(v.t, 0.0).x - v.Device(-v.t, 0.0).x));
        f.Drag(handle, {to});
        EXPECT_NEAR(v.camera->GetFieldOfViewAt(0), 80.0 + 70.0 * k, std::abs(perPixel) + 1e-6);
        EXPECT_EQ(f.History().GetUndoCount(), steps + 1);
        ASSERT_TRUE(f.History().Undo());
        EXPECT_EQ(f.Saved(), before);
        f.scene.Draw();
    }
}

// The magnifier: within 24 pixels a click zooms one step, 25 makes a
// marquee that zooms by the smaller ratio of view to marquee; Option zooms
// out once at the press.
TEST(SceneToolsZoom, ClicksMarqueesAndOption)
{
    SceneToolsTestsFixture f(CSceneView::kTopView, RECT{0, 0, 400, 400});
    f.scene.Draw();
    ASSERT_DOUBLE_EQ(f.scene.view->GetGraphicOps()->GetViewRect().Width(), 400.0);
    AS_View* view = f.scene.view->GetView();
    SP_CanvasZoomTool zoom;
    SP_ToolContext& context = *f.manager->GetContext();
    const struct {
        POINT down, up;
        uint32_t modifiers;
        int32_t steps;
    } cases[] = {
        {{100, 100}, {124, 124}, 0, -1},          // a click
        {{100, 100}, {125, 100}, 0, -9},          // 400 / 25: nine steps of 4 / 3
        {{100, 100}, {200, 150}, 0, -4},          // 100 x 50: ratio 4
        {{100, 100}, {100, 160}, 0, -6},          // width 0: 400 / 60
        {{100, 100}, {110, 100}, kNSHostAlt, 1}, // Option-click: out once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.up.x);
        view->SetZoomStep(0);
        f.Hold(c.modifiers);
        zoom.OnButtonDown(context, 0, &c.down, 1.0);
        zoom.OnDrag(context, 0, &c.up, nullptr, 1);
        zoom.OnButtonUp(context, 0, &c.up);
        EXPECT_EQ(view->GetZoomStep(), c.steps);
        EXPECT_FALSE(zoom.IsTracking());
    }
    f.Hold(0);
    EXPECT_EQ(zoom.OnKeyDown(context, 124, 1, 0), 1);
}

// The hand: a drag of half the view's width pans by exactly 1; each arrow
// pans a quarter, right toward negative x.
TEST(SceneToolsGrabber, DragsAndArrowsPanTheView)
{
    SceneToolsTestsFixture f(CSceneView::kTopView, RECT{0, 0, 400, 400});
    AS_View* view = f.scene.view->GetView();
    SP_CanvasGrabberTool grabber;
    SP_ToolContext& context = *f.manager->GetContext();
    f.scene.Draw();
    view->SetZoomStep(0);
    const double extent = view->GetZoom();
    auto centre = [&] { return view->GetCurrentState().centre; };
    view->SetCentre(C2DPoint(0, 0));
    const POINT down{100, 100}, to{300, 100};
    grabber.OnButtonDown(context, 0, &down, 1.0);
    EXPECT_TRUE(grabber.IsTracking());
    grabber.OnDrag(context, 0, &to, nullptr, 1);
    grabber.OnButtonUp(context, 0, &to);
    EXPECT_FALSE(grabber.IsTracking());
    EXPECT_DOUBLE_EQ(centre().GetX(), 1.0 * extent);
    EXPECT_DOUBLE_EQ(centre().GetY(), 0.0);

    const struct {
        uint16_t key;
        double dx, dy;
    } keys[] = {{124, -0.25, 0}, {123, 0.25, 0}, {125, 0, 0.25}, {126, 0, -0.25}};
    for (const auto& k : keys) {
        view->SetCentre(C2DPoint(0, 0));
        EXPECT_EQ(grabber.OnKeyDown(context, k.key, 5, 0), 1);
        EXPECT_DOUBLE_EQ(centre().GetX(), k.dx * extent) << k.key;
        EXPECT_DOUBLE_EQ(centre().GetY(), k.dy * extent) << k.key;
    }
    EXPECT_EQ(grabber.OnKeyDown(context, 36, 1, 0), 0);
}
