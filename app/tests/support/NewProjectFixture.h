#pragma once

// A new project in the program's real windows: the document types, the
// window classes and the window-side installs as the program makes them at
// start-up, then File > New. The drawing window is up and exposed when a
// test begins; where the platform gives windows no OpenGL, for the canvases,
// the test skips.

#include "support/ShellFixture.h"

#include "CanvasViews/CanvasViewClasses.h"
#include "CanvasViews/DrawingViewController.h"
#include "Shell/CCorvaneDoc.h"
#include "Shell/ProjectDocumentController.h"
#include "Startup/WindowSideInstalls.h"

#include "NSWrappers/qt/tests/support/PlatformSkips.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Archive/Foundation_RegisterPersistentTypes.h"
#include "Controls/InteractivePlaybackResponderEntryPoints.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Interface/MessagePanel.h"
#include "Manager/DT_ToolFactory.h"
#include "Manager/SP_SceneToolFactory.h"
#include "Persistent/Bitmaps_RegisterPersistentTypes.h"
#include "Quartz/VS_CoreCanvas.h"

#include <QApplication>
#include <QTest>

#include <optional>
#include <string>

class NewProjectFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        QUENLO_SKIP_WITHOUT_OPENGL_WINDOWS();
        Foundation_RegisterPersistentTypes();
        Bitmaps_RegisterPersistentTypes();
        Graphics_RegisterPersistentTypes();
        DragDrop_RegisterPersistentTypes();
        AnimationSet_RegisterPersistentTypes();
        VS_CoreCanvas_UseWindowSystemViews();
        CanvasViewClasses_register();
        WindowSideInstalls_install();
        ShellFixture::SetUp();
        // The program's own windows, nothing in their place.
        m_documentWindowStandIn = false;
        launch();
        ASSERT_NO_FATAL_FAILURE(afterLaunch());
        m_presenter = MessagePanel_SetPresenter([](const MessagePanelRequest&) { return 1; });
        const std::string path = m_scratch / projectFileName();
        app->documentController()->setNewProjectDialog([path]() -> std::optional<std::string> { return path; });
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
        SP_SetResponderMaker(nullptr);
        SP_SetSceneToolFactory(nullptr);
        InteractivePlaybackResponder_install({});
    }

    // Whether SetUp ended early, on a failure or on a skip where the
    // platform lacks OpenGL: a derived fixture's SetUp stops there too.
    bool setUpEndedEarly() const { return HasFatalFailure() || IsSkipped(); }

    // Between the launch and the new project: preferences the document
    // reads as it opens.
    virtual void afterLaunch() {}
    virtual const char* projectFileName() const { return "Sketch.zvpd"; }

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    CCorvaneDoc* doc = nullptr;
    DrawingViewController* drawing = nullptr;

private:
    MessagePanelPresenter m_presenter;
};
