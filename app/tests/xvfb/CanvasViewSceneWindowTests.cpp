// The scene windows of a new project on real OpenGL windows (xvfb-run, xcb
// platform), with what the program installs at start-up: the scene
// shortcuts reach the scene-planning tool manager's responder through the
// chain of the current view, a refused action leaves its key to the engine,
// the responder validates the scene items, and the real scene tools and the
// playback responder are in place.
#include "support/NewProjectFixture.h"

#include "CanvasViews/CanvasViewClasses.h"
#include "CanvasViews/InteractivePlaybackResponder.h"
#include "CanvasViews/SceneView.h"
#include "CanvasViews/SceneViewController.h"
#include "CanvasViews/DrawingViewController.h"
#include "ScenePlanning/SP_ScenePlanningToolManagerResponder.h"
#include "Shell/CCorvaneDoc.h"
#include "Shell/ProjectDocumentController.h"
#include "Startup/WindowSideInstalls.h"

#include "Document/CCorvaneDocImp.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Archive/Foundation_RegisterPersistentTypes.h"
#include "Controls/CInteractivePlaybackControl.h"
#include "Cursors/CursorRegistry.h"
#include "Cursors/SP_Cursors.h"
#include "Controls/InteractivePlaybackResponderEntryPoints.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Interface/MessagePanel.h"
#include "Levels/AS_BaseLevelElement.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Manager/DT_ToolFactory.h"
#include "Manager/SP_SceneToolFactory.h"
#include "Manager/SP_ScenePlanningToolManagerImp.h"
#include "Pegs/AS_LevelMatrix.h"
#include "Persistent/Bitmaps_RegisterPersistentTypes.h"
#include "Preferences/PR_Preferences.h"
#include "Preferences/PR_Renderer.h"
#include "Project/CAnimationSetObj.h"
#include "QtCommandRouting.h"
#include "QtCursors.h"
#include "QtKeyCodes.h"
#include "Canvas/VS_Canvas.h"
#include "Quartz/VS_CoreCanvas.h"
#include "Responder/NSApplicationRef.h"
#include "Scene/CDopeSheetObj.h"
#include "SceneView/CSceneView.h"
#include "Selection/SP_SelectionManager.h"
#include "Tools/SP_CanvasRotateTool.h"
#include "Tools/SP_CanvasScaleTool.h"
#include "Tools/SP_CanvasSelectTool.h"
#include "Tools/SP_CanvasZoomTool.h"
#include "View/CCanvasViewEntryPoints.h"
#include "View/CGraphicOps.h"
#include "Views/AS_View.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

class SceneWindowTest : public NewProjectFixture {
protected:
    void SetUp() override
    {
        NewProjectFixture::SetUp();
        if (setUpEndedEarly())
            return;
        SP_SelectionMgrObservable::Instance().ClearSelection();
        app->activateModeNamed("ScenePlanningMode");
        settle();
        ASSERT_EQ(app->activeModeName(), "ScenePlanningMode");
        camera = scene("CameraWindow");
        ASSERT_NE(camera, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(camera->window()));
        focus(view());
    }

    void TearDown() override
    {
        SP_SelectionMgrObservable::Instance().ClearSelection();
        actions.clear();
        NewProjectFixture::TearDown();
    }

    const char* projectFileName() const override { return "Layout.zvpd"; }

    SceneViewController* scene(const char* name) const
    {
        return dynamic_cast<SceneViewController*>(app->windowControllerWithInternalName(name));
    }
    SceneView* view() const { return static_cast<SceneView*>(camera->drawingView()); }
    CSceneView* engine() const
    {
        return dynamic_cast<CSceneView*>(reinterpret_cast<CCanvasView*>(view()->attachedView()));
    }
    static SP_ScenePlanningToolManagerImp* manager() { return SP_ScenePlanningToolManagerImp::GetInstanceImp(); }

    static void focus(QWidget* w)
    {
        w->activateWindow();
        // Without a window manager the activation comes back from the X
        // server later.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w->window()));
        w->setFocus();
        settle();
    }
    static void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        focus(w);
        QTest::keyClick(w, k, modifiers);
        settle();
    }
    static std::uint16_t keyCode(Qt::Key k)
    {
        const QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
        return QtVirtualKeyCode(&event);
    }
    // The key code the engine's manager saw while the key was held.
    std::uint16_t engineKeyWhileHeld(Qt::Key k, Qt::KeyboardModifiers modifiers)
    {
        focus(view());
        QTest::keyPress(view(), k, modifiers);
        settle();
        const auto seen = std::uint16_t(manager()->GetLastKey());
        QTest::keyRelease(view(), k, modifiers);
        settle();
        return seen;
    }

    AS_BaseLevelElement* firstElement() const
    {
        CDopeSheetObj* sceneObj = doc->docImp()->GetAnimationSet()->GetCurrentScene();
        for (int32_t i = 0; sceneObj && i < sceneObj->GetLevelCount(); ++i)
            if (auto* element = dynamic_cast<AS_BaseLevelElement*>(sceneObj->GetLevelAtEntry(i)))
                return element;
        return nullptr;
    }
    void select(AS_DopeSheetLevelObj* level)
    {
        SP_SelectionMgrObservable& selection = SP_SelectionMgrObservable::Instance();
        if (level)
            selection.Select(level);
        else
            selection.ClearSelection();
        manager()->BroadcastSelection();
    }

    struct Verdict {
        bool enabled;
        bool checked;
        int tag;
    };
    Verdict validate(const std::string& selector)
    {
        actions.push_back(std::make_unique<QAction>());
        QAction* item = actions.back().get();
        item->setCheckable(true);
        QtAction_setSelector(item, selector);
        const bool enabled = QtAction_validate(item);
        return {enabled, item->isChecked(), QtAction_tag(item)};
    }
    // The first responder of the chain that answers the action.
    static NSResponder* target(const std::string& action)
    {
        for (NSResponder* r : NSApplicationRef_responderChain())
            if (r->respondsToAction(action))
                return r;
        return nullptr;
    }

    // The camera view's pixels as the screen shows them.
    QImage onScreen() const
    {
        QWidget* v = view();
        const QPoint at = v->mapToGlobal(QPoint(0, 0));
        return v->screen()->grabWindow(0, at.x(), at.y(), v->width(), v->height()).toImage().convertToFormat(
            QImage::Format_RGB32);
    }
    // The camera view's pixels once they hold still from one look to the
    // next: what the last key or selection made has been drawn.
    QImage settledOnScreen() const
    {
        QImage last;
        QImage now;
        (void)QTest::qWaitFor(
            [&] {
                last = std::exchange(now, onScreen());
                return now == last;
            },
            10000);
        return now;
    }
    // Keeps a picture for a person to look at when QUENLO_SCREENSHOTS names
    // a folder.
    static void keep(const QImage& image, const char* name)
    {
        const char* folder = std::getenv("QUENLO_SCREENSHOTS");
        if (folder && *folder)
            image.save(QString::fromUtf8(folder) + "/" + name + ".png");
    }
    QMouseEvent* mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) const
    {
        return new QMouseEvent(type, QPointF(at), QPointF(at), QPointF(view()->mapToGlobal(at)), Qt::LeftButton,
                               buttons, Qt::NoModifier);
    }
    // Drags from one view point to another. The press is handled until its
    // release: `whileHeld` runs from the tracking loop before the release
    // is queued.
    void drag(QPoint from, QPoint to, const std::function<void()>& whileHeld)
    {
        QWidget* v = view();
        for (int step = 1; step <= 8; ++step)
            QCoreApplication::postEvent(v, mouse(QEvent::MouseMove, from + (to - from) * step / 8, Qt::LeftButton));
        QTimer::singleShot(600, v, [this, v, whileHeld, to] {
            whileHeld();
            QCoreApplication::postEvent(v, mouse(QEvent::MouseButtonRelease, to, Qt::NoButton));
        });
        std::unique_ptr<QMouseEvent> press(mouse(QEvent::MouseButtonPress, from, Qt::LeftButton));
        QCoreApplication::sendEvent(v, press.get());
    }
    // The pointer brought over a view point, as the window system moves it.
    void hover(QPoint at)
    {
        QCursor::setPos(view()->mapToGlobal(at));
        QTest::mouseMove(view(), at);
        settle();
    }

    SceneViewController* camera = nullptr;
    std::vector<std::unique_ptr<QAction>> actions;
};

TEST_F(SceneWindowTest, TheToolManagersResponderFollowsTheCurrentView)
{
    ASSERT_NE(manager(), nullptr);
    for (const char* name : {"CameraWindow", "SideWindow", "TopWindow"}) {
        SCOPED_TRACE(name);
        SceneView* v = static_cast<SceneView*>(scene(name)->drawingView());
        focus(v);
        auto* engineView = dynamic_cast<CSceneView*>(reinterpret_cast<CCanvasView*>(v->attachedView()));
        ASSERT_EQ(manager()->GetCurrentView(), static_cast<SP_SceneViewInterface*>(engineView));
        auto* responder = dynamic_cast<SP_ScenePlanningToolManagerResponder*>(target("onSceneRotateTool:"));
        ASSERT_NE(responder, nullptr);
        EXPECT_EQ(responder->manager(), manager());
        // In one chain only: the responder appears once.
        int seen = 0;
        for (NSResponder* r : NSApplicationRef_responderChain())
            seen += r == responder;
        EXPECT_EQ(seen, 1);
    }
}

TEST_F(SceneWindowTest, SceneShortcutsReachTheRespondersTheTableNames)
{
    AS_BaseLevelElement* element = firstElement();
    ASSERT_NE(element, nullptr);
    select(element);
    // Each key from the select tool: the regular tool it leaves, or 0 when
    // the key goes to the engine and the tool stays.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int32_t tool;
    } cases[] = {
        {Qt::Key_2, Qt::AltModifier, kSP_ToolRotate},       // Option+"2": the rotate tool
        {Qt::Key_2, Qt::NoModifier, kSP_ToolRotate},        // "2": the transform cycle begins at rotate
        {Qt::Key_2, Qt::ControlModifier, 0},                // Command+"2": nothing
        {Qt::Key_2, Qt::MetaModifier, 0},                   // Control+"2": nothing
        {Qt::Key_3, Qt::NoModifier, kSP_ToolControlPoint},  // "3": the motion cycle
        {Qt::Key_4, Qt::AltModifier, kSP_ToolZoom},         // Option+"4": the magnifier
        {Qt::Key_4, Qt::NoModifier, kSP_ToolZoom},          // "4": the view cycle begins at the magnifier
        {Qt::Key_C, Qt::NoModifier, 0},
        {Qt::Key_G, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " modifiers " << int(c.modifiers));
        manager()->SetTool(kSP_ToolSelect);
        if (c.tool) {
            key(view(), c.key, c.modifiers);
            EXPECT_EQ(manager()->GetRegularToolId(), c.tool);
        } else {
            EXPECT_EQ(engineKeyWhileHeld(c.key, c.modifiers), keyCode(c.key));
            EXPECT_EQ(manager()->GetRegularToolId(), kSP_ToolSelect);
        }
    }
    // Option+"1" and "1" come back to the select tool; "2" again alternates.
    key(view(), Qt::Key_2);
    key(view(), Qt::Key_2);
    EXPECT_EQ(manager()->GetRegularToolId(), kSP_ToolScale);
    key(view(), Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(manager()->GetRegularToolId(), kSP_ToolSelect);
    key(view(), Qt::Key_4);
    key(view(), Qt::Key_1);
    EXPECT_EQ(manager()->GetRegularToolId(), kSP_ToolSelect);
}

TEST_F(SceneWindowTest, ARefusedToolKeyGoesToTheEngine)
{
    // Nothing selected: the rotate and control-point items are disabled, so
    // their keys reach the manager as key-downs and the tool stays.
    select(nullptr);
    for (Qt::Key k : {Qt::Key_2, Qt::Key_3}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(engineKeyWhileHeld(k, Qt::AltModifier), keyCode(k));
        EXPECT_EQ(manager()->GetRegularToolId(), kSP_ToolSelect);
    }
}

TEST_F(SceneWindowTest, ViewKeysReachTheViewAndTheResetsTheResponder)
{
    AS_View* state = engine()->GetView();
    const int step = state->GetZoomStep();
    key(view(), Qt::Key_X);
    EXPECT_EQ(state->GetZoomStep(), step - 1);
    key(view(), Qt::Key_X);
    key(view(), Qt::Key_Z);
    EXPECT_EQ(state->GetZoomStep(), step - 1);
    // "Z" resets through the manager's responder.
    key(view(), Qt::Key_Z, Qt::ShiftModifier);
    EXPECT_EQ(state->GetZoomStep(), 0);

    auto ref = reinterpret_cast<CCanvasViewRef>(view()->attachedView());
    float h0 = 0, v0 = 0;
    CCanvasView_getCanvasCenter(ref, &h0, &v0);
    CCanvasView_setCanvasCenter(ref, h0 + 30, v0 - 20);
    float h = 0, v = 0;
    key(view(), Qt::Key_Space);
    CCanvasView_getCanvasCenter(ref, &h, &v);
    EXPECT_NE(h, h0);
    key(view(), Qt::Key_Space, Qt::ShiftModifier);
    CCanvasView_getCanvasCenter(ref, &h, &v);
    EXPECT_EQ(h, h0);
    EXPECT_EQ(v, v0);

    // "9" goes to the application: drawing mode.
    key(view(), Qt::Key_9);
    EXPECT_EQ(app->activeModeName(), "DrawingMode");
}

TEST_F(SceneWindowTest, TheBoundDrawingModeKeyComesBeforeTheWindowMenusKey)
{
    // Command+"1" is the bound drawing-mode shortcut and also the project
    // window's Window-menu key. Typed into the camera window through the
    // window system, as the user types it, it goes to the bound command.
    struct Delegate {
        explicit Delegate(CCorvaneApp* app) { ZVApplication::shared()->setDelegate(app); }
        ~Delegate() { ZVApplication::shared()->setDelegate(nullptr); }
    } delegate(app.get());
    focus(view());
    QTest::keyClick(camera->window()->windowHandle(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return app->activeModeName() == "DrawingMode"; }, 10000));
}

TEST_F(SceneWindowTest, ResponderValidatesTheSceneItems)
{
    ASSERT_NE(target("onShowFrames:"), nullptr);
    AS_BaseLevelElement* element = firstElement();
    ASSERT_NE(element, nullptr);
    struct Case {
        const char* action;
        bool selected;     // a drawing element selected
        int32_t tool;      // the regular tool
        bool enabled, checked;
        int tag;
    } cases[] = {
        {"onSceneRotateTool:", false, kSP_ToolSelect, false, false, 47055},
        {"onSceneRotateTool:", false, kSP_ToolRotate, false, true, 47055},
        {"onSceneRotateTool:", true, kSP_ToolSelect, true, false, 47055},
        {"onSceneScaleTool:", true, kSP_ToolScale, true, true, 47056},
        {"onSceneControlPointTool:", true, kSP_ToolSelect, false, false, 47057},
        {"onSceneSelectTool:", false, kSP_ToolSelect, true, true, 47054},
        {"onSceneMagnifierTool:", false, kSP_ToolZoom, true, true, 47062},
        {"onSceneSelectCamera:", false, kSP_ToolSelect, true, false, 47058},
        {"onShowFrames:", false, kSP_ToolSelect, true, true, 33280},
        {"onElementFlipVertical:", false, kSP_ToolSelect, false, false, 0},
        {"onElementFlipHorizontal:", true, kSP_ToolSelect, true, false, 0},
        {"onCommandSceneCycleSelect:", false, kSP_ToolSelect, true, false, 0},
        {"onCommandSceneCycleRotate:", false, kSP_ToolSelect, true, false, 0},
        {"onCommandSceneCycleMotion:", false, kSP_ToolSelect, true, false, 0},
        {"onCommandSceneCycleZoom:", true, kSP_ToolSelect, true, false, 0},
        {"onResetCanvasZoom:", false, kSP_ToolSelect, true, false, 0},
        {"onResetCanvasCenter:", false, kSP_ToolSelect, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << (c.selected ? " selected" : "") << " tool " << c.tool);
        select(c.selected ? element : nullptr);
        // Set after the selection: deselecting sends a transform tool back.
        manager()->SetTool(c.tool);
        const Verdict verdict = validate(c.action);
        EXPECT_EQ(verdict.enabled, c.enabled);
        EXPECT_EQ(verdict.checked, c.checked);
        if (c.tag) {
            EXPECT_EQ(verdict.tag, c.tag);
        }
    }
}

// Over the scale tool's handles the view shows the shipped cursors: the
// four-way move over the pivot, the vertical and horizontal resize cursors
// over the edge handles of an upright element, the one of its diagonal
// over the corner.
TEST_F(SceneWindowTest, TheScaleHandlesShowTheMoveAndResizeCursors)
{
    AS_BaseLevelElement* element = firstElement();
    ASSERT_NE(element, nullptr);
    select(element);
    key(view(), Qt::Key_2, Qt::AltModifier);
    key(view(), Qt::Key_2);
    ASSERT_NE(dynamic_cast<SP_CanvasScaleTool*>(manager()->GetCurrentTool()), nullptr);
    settledOnScreen();

    // Where the tool draws its handles, in view points.
    CGraphicOps* ops = engine()->GetGraphicOps();
    ASSERT_NE(ops, nullptr);
    const int32_t frame = 0;
    SP_CanvasScaleTool::Frame f;
    ASSERT_TRUE(SP_CanvasScaleTool::ComputeFrame(element, frame, f));
    UT_Matrix4 parent;
    AS_GetSelectedLevelMatrix(parent, frame, element);
    const UT_Matrix4 t = SP_CanvasScaleTool::LevelMatrix(element, frame, parent);
    ops->UpdateMatrices();
    const auto at = [&](double x, double y) {
        const UT_Vector3 d = ops->TransformToDevice(t.TransformPoint(UT_Vector3(x, y, f.pivot.GetZ())));
        return QPoint(int(std::lround(d.x)), int(std::lround(d.y)));
    };
    const struct {
        const char* handle;
        QPoint point;
        unsigned cursorId;
    } cases[] = {
        {"pivot", at(f.pivot.GetX(), f.pivot.GetY()), 32646},
        {"horizontal edge", at((f.x0 + f.x1) / 2.0, f.yFar), 5135},
        {"vertical edge", at(f.xFar, (f.y0 + f.y1) / 2.0), 5141},
        {"corner", at(f.xFar, f.yFar), SP_ResizeCursorIdForAngle(SP_CanvasScaleTool::HandleScreenAngle(*ops, t, f, 2))},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(view()->rect().contains(c.point)) << c.handle;
        const NSCursorRef shipped = CursorRegistry_Find(c.cursorId);
        ASSERT_NE(shipped, nullptr) << c.cursorId;
        // The pivot's marker is drawn in one-pixel lines: one of the points
        // next to it is on them.
        bool shown = false;
        for (int dy = -2; dy <= 2 && !shown; ++dy)
            for (int dx = -2; dx <= 2 && !shown; ++dx) {
                hover(QPoint(2, 2));
                hover(c.point + QPoint(dx, dy));
                shown = NSCursorRef_currentCursor() == shipped;
            }
        EXPECT_TRUE(shown) << c.handle;
        EXPECT_EQ(view()->cursor().pixmap().toImage(), QtCursorOf(shipped)->cursor().pixmap().toImage())
            << c.handle;
    }
}

// The zoom tool's marquee shows while it is dragged, with nothing selected.
TEST_F(SceneWindowTest, TheZoomMarqueeShowsWithNothingSelected)
{
    select(nullptr);
    key(view(), Qt::Key_4, Qt::AltModifier);
    ASSERT_NE(dynamic_cast<SP_CanvasZoomTool*>(manager()->GetCurrentTool()), nullptr);
    // Without a window manager another window may lie on top.
    camera->window()->raise();
    camera->window()->activateWindow();
    const QImage before = settledOnScreen();
    const QPoint from(view()->width() / 4, view()->height() / 4);
    const QPoint to(view()->width() * 3 / 4, view()->height() * 3 / 4);
    QImage held;
    drag(from, to, [&] { held = onScreen(); });
    ASSERT_FALSE(held.isNull());
    keep(held, "zoom-marquee");

    // Black along each of the four edges where the paper was not (a smooth
    // line shares its ink between two rows or columns).
    const auto dark = [](const QImage& image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            const QRgb p = image.pixel(x, y + dy);
            if (qRed(p) < 170 && qGreen(p) < 170 && qBlue(p) < 170)
                return true;
        }
        return false;
    };
    const auto darkColumns = [&](const QImage& image, int y) {
        int count = 0;
        for (int x = from.x() + 8; x <= to.x() - 8; ++x)
            count += dark(image, x, y) ? 1 : 0;
        return count;
    };
    const int span = to.x() - from.x() - 16;
    for (int y : {from.y(), to.y()}) {
        EXPECT_GT(darkColumns(held, y), span * 9 / 10) << "edge at " << y;
        EXPECT_LT(darkColumns(before, y), span / 2) << "edge at " << y;
    }
    int darkRows = 0;
    for (int x : {from.x(), to.x()})
        for (int y = from.y() + 8; y <= to.y() - 8; ++y)
            darkRows += dark(held, x - 1, y) || dark(held, x, y) || dark(held, x + 1, y) ? 1 : 0;
    EXPECT_GT(darkRows, 2 * (to.y() - from.y() - 16) * 9 / 10) << "the left and right edges";
}

TEST_F(SceneWindowTest, ProgramInstallsGiveTheRealSceneToolsAndPlayback)
{
    AS_BaseLevelElement* element = firstElement();
    ASSERT_NE(element, nullptr);
    EXPECT_NE(dynamic_cast<SP_CanvasSelectTool*>(manager()->GetCurrentTool()), nullptr);
    select(element);
    key(view(), Qt::Key_2, Qt::AltModifier);
    EXPECT_NE(dynamic_cast<SP_CanvasRotateTool*>(manager()->GetCurrentTool()), nullptr);
    key(view(), Qt::Key_2);
    EXPECT_NE(dynamic_cast<SP_CanvasScaleTool*>(manager()->GetCurrentTool()), nullptr);
    key(view(), Qt::Key_4, Qt::AltModifier);
    EXPECT_NE(dynamic_cast<SP_CanvasZoomTool*>(manager()->GetCurrentTool()), nullptr);

    // The playback responder sits behind the application's delegate, so the
    // play command reaches it from either mode's windows.
    CInteractivePlaybackControl* playback = doc->docImp()->GetPlaybackControl();
    ASSERT_NE(playback, nullptr);
    auto* responder = dynamic_cast<InteractivePlaybackResponder*>(target("onPlay:"));
    ASSERT_NE(responder, nullptr);
    EXPECT_EQ(responder->control(), playback);
    key(view(), Qt::Key_9);
    ASSERT_EQ(app->activeModeName(), "DrawingMode");
    auto* drawing = dynamic_cast<DrawingViewController*>(app->windowControllerWithInternalName("DrawingWindow"));
    ASSERT_NE(drawing, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(drawing->window()));
    focus(drawing->drawingView());
    EXPECT_EQ(target("onPlay:"), responder);
    const bool loop = playback->IsLooping();
    actions.push_back(std::make_unique<QAction>());
    QtAction_setSelector(actions.back().get(), "onLoop:");
    ASSERT_TRUE(QtAction_validate(actions.back().get()));
    actions.back()->trigger();
    EXPECT_NE(playback->IsLooping(), loop);
}

// A second camera far from the origin, 30000 units in front of the scene's
// camera: after "Fit to Window" the camera window shows it where it
// projects, because the scene's box, and so the view's depth range, takes
// in the cameras the view shows.
TEST_F(SceneWindowTest, AfterFitTheCameraWindowShowsACameraFarFromTheOrigin)
{
    CDopeSheetObj* sceneObj = doc->docImp()->GetAnimationSet()->GetCurrentScene();
    ASSERT_NE(sceneObj, nullptr);
    AS_CameraLevelObj* far = AS_CameraLevelObj::Create("Far", sceneObj->NewLevelId(), 10, 640, 480);
    far->positionEW = 3000.0;
    far->positionNS = 1500.0;
    far->positionFB = -20000.0;
    sceneObj->AddLevel(far);
    AS_SPCompositionOrder* order = sceneObj->GetSPCompositionOrder();
    order->SetNodeFlag4(order->FindNode(far->GetLevelId()), 1);
    order->SetNodeFlag5(order->FindNode(far->GetLevelId()), 1);
    select(nullptr);
    camera->window()->raise();
    camera->window()->activateWindow();
    // Zoomed in first, so that the fit has something to undo; "Z" with
    // Shift is "Fit to Window" in the scene views.
    key(view(), Qt::Key_X);
    key(view(), Qt::Key_Z, Qt::ShiftModifier);
    ASSERT_EQ(engine()->GetView()->GetZoomStep(), 0);
    const QImage shown = settledOnScreen();
    keep(shown, "camera-window-far-camera");

    CGraphicOps* ops = engine()->GetGraphicOps();
    ASSERT_NE(ops, nullptr);
    ops->UpdateMatrices();
    const UT_Vector3 at = ops->TransformToDevice(UT_Vector3(3000.0f, 1500.0f, -20000.0f));
    ASSERT_GT(at.x, 8.0f);
    ASSERT_LT(at.x, float(view()->width() - 8));
    ASSERT_GT(at.y, 8.0f);
    ASSERT_LT(at.y, float(view()->height() - 8));
    int dark = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const QRgb p = shown.pixel(int(at.x) + dx, int(at.y) + dy);
            dark += qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100 ? 1 : 0;
        }
    EXPECT_GE(dark, 12) << "the far camera's body at " << at.x << ", " << at.y;
}

} // namespace

// A change of the scene renderer in the preferences reaches the three scene
// windows through the document: each takes a canvas of the new kind, and
// the camera window shows the scene the same on either.
TEST_F(SceneWindowTest, ThePreferenceChangeGivesEverySceneViewTheNewRenderer)
{
    PR_Renderer& renderer = PR_Renderer::Instance();
    const int32_t saved = renderer.GetSceneRenderer();
    const int32_t other = saved == kPR_RendererOpenGL ? kPR_Renderer2D : kPR_RendererOpenGL;
    auto kindOf = [](int32_t preference) {
        return preference == kPR_RendererOpenGL ? int32_t(VS_Canvas::kOpenGL) : int32_t(VS_Canvas::kQuartz);
    };
    auto distinctColours = [](const QImage& image) {
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        return colours.size();
    };
    std::vector<QImage> shots;
    for (const int32_t preference : {other, saved}) {
        SCOPED_TRACE(preference == kPR_RendererOpenGL ? "OpenGL" : "Cairo");
        renderer.SetSceneRenderer(preference);
        NSNotificationCenterRef::defaultCenter().postNotificationName(kPreferencesChangedNotification, nullptr);
        settle();
        for (const char* name : {"CameraWindow", "SideWindow", "TopWindow"}) {
            SCOPED_TRACE(name);
            auto* engineView = dynamic_cast<CSceneView*>(
                reinterpret_cast<CCanvasView*>(static_cast<SceneView*>(scene(name)->drawingView())->attachedView()));
            ASSERT_NE(engineView, nullptr);
            ASSERT_NE(engineView->GetCanvas(), nullptr);
            EXPECT_EQ(engineView->GetCanvas()->GetCanvasKind(), kindOf(preference));
        }
        focus(view());
        view()->update();
        settle();
        shots.push_back(onScreen());
        keep(shots.back(), preference == kPR_RendererOpenGL ? "scene-renderer-opengl" : "scene-renderer-cairo");
        EXPECT_GE(distinctColours(shots.back()), 2u) << "the camera's frame on the view's ground";
    }
    // The camera's frame is drawn where it was: at most a few pixels differ.
    ASSERT_EQ(shots[0].size(), shots[1].size());
    int differing = 0;
    for (int y = 0; y < shots[0].height(); ++y)
        for (int x = 0; x < shots[0].width(); ++x)
            differing += shots[0].pixel(x, y) != shots[1].pixel(x, y);
    EXPECT_LT(differing, shots[0].width() * shots[0].height() / 100);
    renderer.SetSceneRenderer(saved);
}
