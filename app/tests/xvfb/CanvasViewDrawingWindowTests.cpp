// The drawing and scene windows of a new project on real OpenGL windows
// (xvfb-run, xcb platform): the single-key shortcuts reach the responders
// their tables name, and each view's zoom, rotation and centre come back
// exactly after switching modes.
#include "support/ShellFixture.h"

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
#include "Interface/MessagePanel.h"
#include "Manager/DT_DrawingToolManager.h"
#include "Manager/DT_ToolFactory.h"
#include "Persistent/Bitmaps_RegisterPersistentTypes.h"
#include "Quartz/VS_CoreCanvas.h"
#include "SceneView/CSceneView.h"
#include "Tools/DT_StandardToolFactory.h"
#include "View/CCanvasViewEntryPoints.h"
#include "View/CDrawingView.h"
#include "Views/AS_View.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DrawingWindowTest : public ShellFixture {
protected:
    void SetUp() override
    {
        Foundation_RegisterPersistentTypes();
        Bitmaps_RegisterPersistentTypes();
        Graphics_RegisterPersistentTypes();
        DragDrop_RegisterPersistentTypes();
        AnimationSet_RegisterPersistentTypes();
        VS_CoreCanvas_UseWindowSystemViews();
        CanvasViewClasses_register();
        DT_SetToolFactory(&factory);
        DrawingToolManagerResponder::install();
        ShellFixture::SetUp();
        launch();
        m_presenter = MessagePanel_SetPresenter([](const MessagePanelRequest&) { return 1; });
        app->documentController()->setNewProjectDialog(
            [this]() -> std::optional<std::string> { return std::string(m_scratch / "Sketch.zvpd"); });
        doc = app->documentController()->newDocument();
        ASSERT_NE(doc, nullptr);
        settle();
        ASSERT_EQ(app->activeModeName(), "DrawingMode");
        drawing = dynamic_cast<DrawingViewController*>(app->windowControllerWithInternalName("DrawingWindow"));
        ASSERT_NE(drawing, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(drawing->window()));
    }

    void TearDown() override
    {
        if (app && app->documentController()->currentDocument())
            app->documentController()->closeCurrentDocument();
        MessagePanel_SetPresenter(m_presenter);
        ShellFixture::TearDown();
        DT_SetResponderMaker(nullptr);
        DT_SetToolFactory(nullptr);
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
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

    DT_StandardToolFactory factory;
    CCorvaneDoc* doc = nullptr;
    DrawingViewController* drawing = nullptr;

private:
    MessagePanelPresenter m_presenter;
};

TEST_F(DrawingWindowTest, NewProjectShowsTheDrawingWindowBoundToTheDocument)
{
    EXPECT_TRUE(drawing->isWindowVisible());
    EXPECT_EQ(drawing->window()->windowTitle().toStdString(), "Drawing - Sketch.zvpd");
    ASSERT_NE(engine(), nullptr);
    // The aids of the document are the engine view's.
    EXPECT_EQ(engine()->GetGrid(), doc->docImp()->GetGridControl());
    EXPECT_NE(tools(), nullptr);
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

} // namespace
