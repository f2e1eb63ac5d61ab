// The drawing and scene windows of a new project on real OpenGL windows
// (xvfb-run, xcb platform): the single-key shortcuts reach the responders
// their tables name, each view's zoom, rotation and centre come back
// exactly after switching modes, and what changes the picture reaches the
// screen without anything else repainting the window.
#include "support/NewProjectFixture.h"

#include "CanvasViews/CanvasViewClasses.h"
#include "CanvasViews/DrawingView.h"
#include "CanvasViews/DrawingViewController.h"
#include "CanvasViews/SceneView.h"
#include "CanvasViews/SceneViewController.h"
#include "DrawTool/DrawingToolManagerResponder.h"
#include "Shell/CCorvaneDoc.h"
#include "Shell/ProjectDocumentController.h"

#include "Document/CCorvaneDocImp.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Archive/Foundation_RegisterPersistentTypes.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Controls/CAutoLightTableControl.h"
#include "Controls/CGridControl.h"
#include "Controls/COnionSkinControl.h"
#include "Interface/MessagePanel.h"
#include "Manager/DT_DrawingToolManager.h"
#include "Manager/DT_ToolFactory.h"
#include "Preferences/PR_Renderer.h"
#include "Persistent/Bitmaps_RegisterPersistentTypes.h"
#include "Quartz/VS_CoreCanvas.h"
#include "SceneView/CSceneView.h"
#include "Tools/DT_StandardToolFactory.h"
#include "View/CCanvasViewEntryPoints.h"
#include "View/CDrawingView.h"
#include "Views/AS_View.h"
#include "QtResponderChain.h"

#include <cstdlib>
#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScreen>
#include <QTabletEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace {

class DrawingWindowTest : public NewProjectFixture {
protected:
    // The renderer the preferences name when the document opens.
    void afterLaunch() override
    {
        m_savedRenderers = {PR_Renderer::Instance().GetDrawingRenderer(), PR_Renderer::Instance().GetSceneRenderer()};
        if (renderer) {
            PR_Renderer::Instance().SetDrawingRenderer(renderer);
            PR_Renderer::Instance().SetSceneRenderer(renderer);
        }
    }

    void TearDown() override
    {
        NewProjectFixture::TearDown();
        PR_Renderer::Instance().SetDrawingRenderer(m_savedRenderers.first);
        PR_Renderer::Instance().SetSceneRenderer(m_savedRenderers.second);
    }

    DrawingView* drawingView() const { return static_cast<DrawingView*>(drawing->drawingView()); }
    CDrawingView* engine() const
    {
        return dynamic_cast<CDrawingView*>(reinterpret_cast<CCanvasView*>(drawingView()->attachedView()));
    }
    DT_DrawingToolManager* tools() const { return engine() ? engine()->GetDrawingToolManager() : nullptr; }

    SceneViewController* scene(const char* name) const
    {
        return dynamic_cast<SceneViewController*>(app->windowControllerWithInternalName(name));
    }

    static void key(QWidget* view, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        view->activateWindow();
        view->setFocus();
        QTest::keyClick(view, k, modifiers);
        settle();
    }

    // What a window's view state is, compared exactly.
    struct Look {
        double zoom;
        double rotation;
        float h, v;
        int step;
        bool operator==(const Look&) const = default;
    };
    static Look look(BaseCanvasView* view)
    {
        auto ref = reinterpret_cast<CCanvasViewRef>(view->attachedView());
        Look l {CCanvasView_getZoom(ref), CCanvasView_getRotation(ref), 0, 0, -1};
        CCanvasView_getCanvasCenter(ref, &l.h, &l.v);
        if (auto* s = dynamic_cast<CSceneView*>(reinterpret_cast<CCanvasView*>(view->attachedView())))
            l.step = s->GetView()->GetZoomStep();
        return l;
    }

    int32_t renderer = 0;  // the preferences' own unless set before SetUp

private:
    std::pair<int32_t, int32_t> m_savedRenderers {0, 0};
};

TEST_F(DrawingWindowTest, NewProjectShowsTheDrawingWindowBoundToTheDocument)
{
    EXPECT_TRUE(drawing->isWindowVisible());
    // "[*]": where the window shows that the project has unsaved changes.
    EXPECT_EQ(drawing->window()->windowTitle().toStdString(), "Drawing - Sketch.zvpd[*]");
    ASSERT_NE(engine(), nullptr);
    // The aids of the document are the engine view's.
    EXPECT_EQ(engine()->GetGrid(), doc->docImp()->GetGridControl());
    EXPECT_NE(tools(), nullptr);
}

// The view answers first, then what its engine put behind it, last put
// first: the drawing aids, the tool manager and the document.
TEST_F(DrawingWindowTest, TheDrawingViewComesFirstInItsChainThenWhatItsEnginePutBehindIt)
{
    DrawingView* view = drawingView();
    view->activateWindow();
    view->setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), view);
    const std::vector<NSResponder*> chain = QtResponderChain_build();
    ASSERT_GE(chain.size(), 6u);
    const std::vector<NSResponder*> expected {view->responder(), engine()->GetGrid()->GetResponder(),
        engine()->GetAutoLightTable()->GetResponder(), engine()->GetOnionSkin()->GetResponder(), tools()->GetResponder(),
        static_cast<NSResponder*>(doc)};
    EXPECT_EQ(std::vector<NSResponder*>(chain.begin(), chain.begin() + 6), expected);
}

TEST_F(DrawingWindowTest, DrawingShortcutsReachTheirResponders)
{
    DrawingView* view = drawingView();
    auto ref = reinterpret_cast<CCanvasViewRef>(view->attachedView());
    const double zoom = CCanvasView_getZoom(ref);
    // "x" zooms in and "z" out in the view itself; "Z" resets through the
    // tool manager's responder.
    key(view, Qt::Key_X);
    EXPECT_GT(CCanvasView_getZoom(ref), zoom);
    key(view, Qt::Key_X);
    key(view, Qt::Key_Z);
    EXPECT_GT(CCanvasView_getZoom(ref), zoom);
    key(view, Qt::Key_Z, Qt::ShiftModifier);
    EXPECT_EQ(CCanvasView_getZoom(ref), zoom);

    // Command+"1" chooses the select tool, "1" cycles its group, Option+"1"
    // is nothing.
    key(view, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(tools()->GetCurrentToolId(), kDT_ToolSelect);
    key(view, Qt::Key_1);
    const int32_t cycled = tools()->GetCurrentToolId();
    EXPECT_NE(cycled, kDT_ToolSelect);
    key(view, Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(tools()->GetCurrentToolId(), cycled);

    // Shift+space recentres through the responder; space alone does not.
    float h0 = 0, v0 = 0;
    CCanvasView_getCanvasCenter(ref, &h0, &v0);
    CCanvasView_setCanvasCenter(ref, 120, -80);
    float h = 0, v = 0;
    key(view, Qt::Key_Space);
    CCanvasView_getCanvasCenter(ref, &h, &v);
    EXPECT_EQ(h, 120.0f);
    key(view, Qt::Key_Space, Qt::ShiftModifier);
    CCanvasView_getCanvasCenter(ref, &h, &v);
    EXPECT_EQ(h, h0);
    EXPECT_EQ(v, v0);

    // Option+"l" toggles the automatic light table; "l" alone does not.
    CAutoLightTableControl* lightTable = doc->docImp()->GetAutoLightTableControl();
    const int32_t light = lightTable->IsOn();
    key(view, Qt::Key_L);
    EXPECT_EQ(lightTable->IsOn(), light);
    key(view, Qt::Key_L, Qt::AltModifier);
    EXPECT_NE(lightTable->IsOn(), light);

    // "0" switches to scene-planning mode; there "9" comes back, and "0"
    // is nothing.
    key(view, Qt::Key_0);
    ASSERT_EQ(app->activeModeName(), "ScenePlanningMode");
    SceneViewController* camera = scene("CameraWindow");
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(camera->window()));
    key(camera->drawingView(), Qt::Key_0);
    EXPECT_EQ(app->activeModeName(), "ScenePlanningMode");
    key(camera->drawingView(), Qt::Key_9);
    EXPECT_EQ(app->activeModeName(), "DrawingMode");
}

TEST_F(DrawingWindowTest, ModeSwitchesRestoreEachViewExactly)
{
    auto ref = [](BaseCanvasView* v) { return reinterpret_cast<CCanvasViewRef>(v->attachedView()); };
    DrawingView* view = drawingView();
    key(view, Qt::Key_X);
    key(view, Qt::Key_C);
    CCanvasView_setCanvasCenter(ref(view), 333, -217);
    const Look drawn = look(view);
    ASSERT_NE(drawn.rotation, 0.0);

    app->activateModeNamed("ScenePlanningMode");
    settle();
    std::map<std::string, Look> scenes;
    int n = 0;
    for (const char* name : {"CameraWindow", "SideWindow", "TopWindow"}) {
        SceneViewController* c = scene(name);
        ASSERT_NE(c, nullptr) << name;
        ASSERT_NE(c->drawingView()->attachedView(), nullptr) << name;
        EXPECT_EQ(c->viewKind(), n);
        // Each window its own zoom step and centre.
        for (int i = 0; i <= n; ++i)
            c->drawingView()->performAction("onZoomIn:", nullptr);
        CCanvasView_setCanvasCenter(ref(c->drawingView()), 40 * n, -25 * n);
        ++n;
    }
    for (const char* name : {"CameraWindow", "SideWindow", "TopWindow"})
        scenes[name] = look(scene(name)->drawingView());
    EXPECT_NE(scenes["CameraWindow"].step, scenes["TopWindow"].step);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        app->activateModeNamed("DrawingMode");
        settle();
        EXPECT_EQ(look(drawingView()), drawn);
        app->activateModeNamed("ScenePlanningMode");
        settle();
        for (const auto& [name, seen] : scenes)
            EXPECT_EQ(look(scene(name.c_str())->drawingView()), seen) << name;
    }
}

// ---- what reaches the screen ----

// The view's pixels as the X server shows them (the root window), not as the
// engine drew them.
QImage CanvasViewDrawingWindow_onScreen(QWidget* view)
{
    const QPoint at = view->mapToGlobal(QPoint(0, 0));
    return view->screen()->grabWindow(0, at.x(), at.y(), view->width(), view->height()).toImage().convertToFormat(
        QImage::Format_RGB32);
}

// Columns x0..x1 with some pixel within `band` rows of y that differs from
// `before`: how much of a horizontal stroke at y shows.
int CanvasViewDrawingWindow_changedColumns(const QImage& before, const QImage& after, int x0, int x1, int y, int band)
{
    int columns = 0;
    for (int x = x0; x <= x1; ++x)
        for (int row = y - band; row <= y + band; ++row)
            if (before.pixel(x, row) != after.pixel(x, row)) {
                ++columns;
                break;
            }
    return columns;
}

int CanvasViewDrawingWindow_changedPixels(const QImage& before, const QImage& after)
{
    int changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            changed += before.pixel(x, y) != after.pixel(x, y);
    return changed;
}

int CanvasViewDrawingWindow_blackPixels(const QImage& image)
{
    int black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            black += (image.pixel(x, y) & 0xffffff) == 0;
    return black;
}

// What a canvas window shows once its picture stopped changing; null when it
// never does. A canvas has no pure black: a picture with black is not one.
QImage CanvasViewDrawingWindow_settledPicture(QWidget* view)
{
    QImage last;
    QImage now;
    const bool settled = QTest::qWaitFor(
        [&] {
            last = std::exchange(now, CanvasViewDrawingWindow_onScreen(view));
            return now == last && CanvasViewDrawingWindow_blackPixels(now) == 0;
        },
        5000);
    return settled ? now : QImage();
}

// The view's pixels once `shows` holds for them, waited for: on a busy
// machine a paint may take seconds to reach the screen. After ten seconds,
// the pixels as they are, for the test to judge.
QImage CanvasViewDrawingWindow_onScreenWhen(QWidget* view, const std::function<bool(const QImage&)>& shows)
{
    QImage now;
    (void)QTest::qWaitFor(
        [&] {
            now = CanvasViewDrawingWindow_onScreen(view);
            return shows(now);
        },
        10000);
    return now;
}

class DrawingWindowScreenTest : public DrawingWindowTest, public ::testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override
    {
        renderer = GetParam();
        DrawingWindowTest::SetUp();
        if (setUpEndedEarly())
            return;
        // Without a window manager another window may lie on top.
        drawing->window()->raise();
        drawing->window()->activateWindow();
        tools()->ActivateTool(kDT_ToolPencil);
        ASSERT_EQ(tools()->GetCurrentToolId(), kDT_ToolPencil);
        ASSERT_FALSE(CanvasViewDrawingWindow_settledPicture(drawingView()).isNull());
    }

    QMouseEvent* mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QWidget* view = drawingView();
        return new QMouseEvent(type, QPointF(at), QPointF(at), QPointF(view->mapToGlobal(at)), Qt::LeftButton,
                               buttons, Qt::NoModifier);
    }

    // Drags the current tool along y from x0 to x1. The press is handled until its
    // release: `whileHeld` runs from the tracking loop before the release
    // is queued.
    void drag(int x0, int x1, int y, const std::function<void()>& whileHeld)
    {
        QWidget* view = drawingView();
        for (int x = x0 + 10; x <= x1; x += 10)
            QCoreApplication::postEvent(view, mouse(QEvent::MouseMove, {x, y}, Qt::LeftButton));
        QTimer::singleShot(400, view, [this, view, whileHeld, x1, y] {
            whileHeld();
            QCoreApplication::postEvent(view, mouse(QEvent::MouseButtonRelease, {x1, y}, Qt::NoButton));
        });
        std::unique_ptr<QMouseEvent> press(mouse(QEvent::MouseButtonPress, {x0, y}, Qt::LeftButton));
        QCoreApplication::sendEvent(view, press.get());
    }
};

TEST_P(DrawingWindowScreenTest, AStrokeAndItsUndoShowOnScreenAtOnce)
{
    QWidget* view = drawingView();
    const int x0 = view->width() / 4, x1 = view->width() * 3 / 4;
    const int span = x1 - x0 - 20;
    // The pencil's feedback redraws its path with every frame; the brush
    // draws each new piece of its stroke straight into the view, which the
    // next frame must not wipe while the button is held.
    const struct {
        const char* what;
        int32_t tool;
        int y;
    } strokes[] = {
        {"pencil", kDT_ToolPencil, view->height() / 2 + 40},
        {"brush", kDT_ToolBrush, view->height() / 2 - 40},
    };
    for (const auto& t : strokes) {
        SCOPED_TRACE(t.what);
        tools()->ActivateTool(t.tool);
        ASSERT_EQ(tools()->GetCurrentToolId(), t.tool);
        const QImage before = CanvasViewDrawingWindow_settledPicture(view);
        ASSERT_FALSE(before.isNull());

        // The ink follows the pen while it is held...
        QImage held;
        drag(x0, x1, t.y, [&] { held = CanvasViewDrawingWindow_onScreen(view); });
        ASSERT_FALSE(held.isNull());
        EXPECT_GT(CanvasViewDrawingWindow_changedColumns(before, held, x0 + 10, x1 - 10, t.y, 4), span * 3 / 4);

        // ...stays once the stroke is committed...
        const QImage drawn = CanvasViewDrawingWindow_settledPicture(view);
        EXPECT_GT(CanvasViewDrawingWindow_changedColumns(before, drawn, x0 + 10, x1 - 10, t.y, 4), span * 3 / 4);

        // ...and goes with its undo.
        ASSERT_TRUE(drawingView()->redirectAction("undo:"));
        const QImage undone = CanvasViewDrawingWindow_onScreenWhen(view, [&](const QImage& now) {
            return CanvasViewDrawingWindow_changedColumns(before, now, x0 + 10, x1 - 10, t.y, 4) < span / 10;
        });
        EXPECT_LT(CanvasViewDrawingWindow_changedColumns(before, undone, x0 + 10, x1 - 10, t.y, 4), span / 10);
    }
}

// Rows within `band` of y in column x that differ from `before`: how thick
// a horizontal stroke at y is there.
int CanvasViewDrawingWindow_changedRows(const QImage& before, const QImage& after, int x, int y, int band)
{
    int rows = 0;
    for (int row = std::max(0, y - band); row <= std::min(before.height() - 1, y + band); ++row)
        rows += before.pixel(x, row) != after.pixel(x, row);
    return rows;
}

TEST_P(DrawingWindowScreenTest, ABrushStrokeOfRisingPressureWidensAlongItsLength)
{
    static const auto* pen = new QPointingDevice("test pen", 4711, QInputDevice::DeviceType::Stylus,
        QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2);
    QWidget* view = drawingView();
    auto penEvent = [&](QEvent::Type type, QPoint at, qreal pressure, Qt::MouseButtons buttons) {
        const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
        auto* event = new QTabletEvent(type, pen, QPointF(at), QPointF(view->mapToGlobal(at)), pressure, 0, 0, 0, 0,
            0, Qt::NoModifier, button, buttons);
        event->setAccepted(false);
        return event;
    };
    tools()->ActivateTool(kDT_ToolBrush);
    ASSERT_EQ(tools()->GetCurrentToolId(), kDT_ToolBrush);
    // Close enough for the brush's widths to lie pixels apart.
    for (int i = 0; i < 3; ++i)
        key(view, Qt::Key_X);
    const int y = view->height() / 2 + 40, x0 = view->width() / 4, x1 = view->width() * 3 / 4;
    const QImage before = CanvasViewDrawingWindow_settledPicture(view);
    ASSERT_FALSE(before.isNull());

    // The pen goes from x0 to x1 while it is pressed from lightly to fully.
    for (int x = x0 + 4; x <= x1; x += 4)
        QCoreApplication::postEvent(view, penEvent(QEvent::TabletMove, {x, y}, double(x - x0) / (x1 - x0), Qt::LeftButton));
    QCoreApplication::postEvent(view, penEvent(QEvent::TabletRelease, {x1, y}, 0, Qt::NoButton));
    std::unique_ptr<QTabletEvent> press(penEvent(QEvent::TabletPress, {x0, y}, 0.02, Qt::LeftButton));
    QCoreApplication::sendEvent(view, press.get());
    const QImage drawn = CanvasViewDrawingWindow_settledPicture(view);
    // QUENLO_TEST_SHOTS=<folder> keeps the picture, for a person to look at.
    if (const char* shots = std::getenv("QUENLO_TEST_SHOTS"))
        drawn.save(QString("%1/rising-pressure-%2.png").arg(shots).arg(GetParam() == kPR_RendererOpenGL ? "opengl" : "cairo"));

    // Thickness near either end, the thickest of a few columns.
    auto thickness = [&](int x) {
        int most = 0;
        for (int dx = -2; dx <= 2; ++dx)
            most = std::max(most, CanvasViewDrawingWindow_changedRows(before, drawn, x + dx, y, 40));
        return most;
    };
    const int quarter = (x1 - x0) / 4;
    const int thin = thickness(x0 + quarter / 2), middle = thickness(x0 + 2 * quarter),
              thick = thickness(x1 - quarter / 2);
    EXPECT_GT(thin, 0);
    EXPECT_GT(middle, thin);
    EXPECT_GT(thick, middle);
    EXPECT_GE(thick, 2 * thin) << thin << " " << middle << " " << thick;

    // It is the document's: it goes with its undo.
    ASSERT_TRUE(drawingView()->redirectAction("undo:"));
    const QImage undone = CanvasViewDrawingWindow_onScreenWhen(view, [&](const QImage& now) {
        return CanvasViewDrawingWindow_changedRows(before, now, x1 - quarter / 2, y, 40) == 0;
    });
    EXPECT_EQ(CanvasViewDrawingWindow_changedRows(before, undone, x1 - quarter / 2, y, 40), 0);
}

TEST_P(DrawingWindowScreenTest, ViewChangesShowOnScreenAtOnce)
{
    DrawingView* view = drawingView();
    auto ref = reinterpret_cast<CCanvasViewRef>(view->attachedView());
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"zoom in", [&] { key(view, Qt::Key_X); }},
        {"rotate", [&] { key(view, Qt::Key_C); }},
        {"scroll", [&] { CCanvasView_setCanvasCenter(ref, 300, -200); }},
        {"zoom back", [&] { key(view, Qt::Key_Z, Qt::ShiftModifier); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        const QImage before = CanvasViewDrawingWindow_settledPicture(view);
        ASSERT_FALSE(before.isNull());
        c.change();
        // The grid moves under every one of them.
        const int moved = view->width() * view->height() / 100;
        const QImage after = CanvasViewDrawingWindow_onScreenWhen(
            view, [&](const QImage& now) { return CanvasViewDrawingWindow_changedPixels(before, now) > moved; });
        EXPECT_GT(CanvasViewDrawingWindow_changedPixels(before, after), moved);
    }
}

TEST_P(DrawingWindowScreenTest, SceneWindowsShowAZoomAtOnce)
{
    app->activateModeNamed("ScenePlanningMode");
    settle();
    for (const char* name : {"CameraWindow", "SideWindow", "TopWindow"}) {
        SCOPED_TRACE(name);
        SceneViewController* c = scene(name);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c->window()));
        c->window()->raise();
        BaseCanvasView* view = c->drawingView();
        const QImage before = CanvasViewDrawingWindow_settledPicture(view);
        ASSERT_FALSE(before.isNull());
        ASSERT_TRUE(view->performAction("onZoomIn:", nullptr));
        const int zoomed = view->width() * view->height() / 200;
        const QImage after = CanvasViewDrawingWindow_onScreenWhen(
            view, [&](const QImage& now) { return CanvasViewDrawingWindow_changedPixels(before, now) > zoomed; });
        EXPECT_GT(CanvasViewDrawingWindow_changedPixels(before, after), zoomed);
    }
}

// Every canvas window, each time it is shown again, shows its picture as
// when it was shown first: a mode switch hides the windows of one mode and
// shows those of the other, and closing the project then opening it again
// shows the same windows, each at the size it had.
TEST_P(DrawingWindowScreenTest, EveryShowingOfACanvasWindowShowsItsPicture)
{
    const char* const windows[] = {"DrawingWindow", "CameraWindow", "SideWindow", "TopWindow"};
    std::map<std::string, QImage> first;
    auto showsItsPicture = [&](const char* name) {
        SCOPED_TRACE(name);
        auto* c = dynamic_cast<DrawingViewController*>(app->windowControllerWithInternalName(name));
        BaseCanvasView* view = c ? c->drawingView() : nullptr;
        if (!view || !view->isVisible())
            return;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        view->window()->raise();
        if (!first.count(name)) {
            first[name] = CanvasViewDrawingWindow_settledPicture(view);
            EXPECT_FALSE(first[name].isNull()) << "no picture at the first showing";
            return;
        }
        // A scene view may come back a pixel or two off its first centre; a
        // black one differs almost everywhere.
        QImage now;
        const bool shown = QTest::qWaitFor(
            [&] {
                now = CanvasViewDrawingWindow_onScreen(view);
                const int area = now.width() * now.height();
                return now.size() == first[name].size() && CanvasViewDrawingWindow_blackPixels(now) < area / 1000
                    && CanvasViewDrawingWindow_changedPixels(first[name], now) < area / 10;
            },
            5000);
        EXPECT_TRUE(shown) << CanvasViewDrawingWindow_blackPixels(now) << " of " << now.width() * now.height()
                           << " pixels black";
    };
    auto showMode = [&](const char* mode) {
        SCOPED_TRACE(mode);
        app->activateModeNamed(mode);
        settle();
        for (const char* name : windows)
            showsItsPicture(name);
    };

    showsItsPicture("DrawingWindow");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        showMode("ScenePlanningMode");
        showMode("DrawingMode");
    }
    for (const char* name : windows)
        EXPECT_TRUE(first.count(name)) << name << " was never shown";

    // The same project closed and opened again in the same windows.
    const std::string path = doc->fileName().toStdString();
    ASSERT_TRUE(app->documentController()->closeCurrentDocument());
    settle();
    doc = app->documentController()->openDocument(path);
    ASSERT_NE(doc, nullptr);
    settle();
    ASSERT_EQ(app->activeModeName(), "DrawingMode");
    showsItsPicture("DrawingWindow");
    showMode("ScenePlanningMode");
}

TEST_P(DrawingWindowScreenTest, AnIdleWindowDoesNotRepaint)
{
    // Settled first; then the paints of a second of idling are counted, a
    // measure over time by its nature.
    ASSERT_FALSE(CanvasViewDrawingWindow_settledPicture(drawingView()).isNull());
    struct Counter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    drawingView()->installEventFilter(&counter);
    QTest::qWait(1000);
    drawingView()->removeEventFilter(&counter);
    EXPECT_LT(counter.paints, 3);
}

INSTANTIATE_TEST_SUITE_P(Renderers, DrawingWindowScreenTest, ::testing::Values(kPR_Renderer2D, kPR_RendererOpenGL),
    [](const ::testing::TestParamInfo<int32_t>& info) {
        return std::string(info.param == kPR_RendererOpenGL ? "OpenGL" : "Cairo");
    });

} // namespace
