// The toolbars of the drawing and scene windows and where those windows
// open, on real windows of a new project (xvfb-run, xcb platform, no window
// manager): each window shows the items of its toolbar description, the
// play item turns into a stop item while the animation plays, a toolbar
// click reaches the view, and the canvas windows leave the project
// window's menu bar uncovered.
#include "support/NewProjectFixture.h"

#include "CanvasViews/BaseCanvasView.h"
#include "CanvasViews/CanvasViewClasses.h"
#include "CanvasViews/DrawingViewController.h"
#include "CanvasViews/InteractivePlaybackResponder.h"
#include "CanvasViews/SceneViewController.h"
#include "DrawTool/DrawingToolManagerResponder.h"
#include "Shell/CCorvaneDoc.h"
#include "Shell/KivoHelpManager.h"
#include "Shell/ProjectDocumentController.h"
#include "Shell/Toolbars/ToolbarController.h"
#include "Shell/Toolbars/ToolbarItemDoubleStateButton.h"
#include "Shell/Toolbars/ToolbarModeSwitchControl.h"
#include "Shell/Toolbars/ZVDToolbar.h"

#include "Document/CCorvaneDocImp.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Archive/Foundation_RegisterPersistentTypes.h"
#include "Controls/CInteractivePlaybackControl.h"
#include "Controls/InteractivePlaybackResponderEntryPoints.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Interface/MessagePanel.h"
#include "Manager/DT_ToolFactory.h"
#include "ModeSwitchCell.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Persistent/Bitmaps_RegisterPersistentTypes.h"
#include "QtCommandRouting.h"
#include "Quartz/VS_CoreCanvas.h"
#include "Tools/DT_StandardToolFactory.h"
#include "View/CCanvasViewEntryPoints.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

class CanvasToolbarTest : public NewProjectFixture {
protected:
    KivoWindowController* controller(const char* name) const { return app->windowControllerWithInternalName(name); }

    static QtToolbar* toolbarOf(KivoWindowController* c)
    {
        return c && c->toolbarController() ? c->toolbarController()->toolbar() : nullptr;
    }

    static QtToolbarItem* itemOf(QtToolbar* toolbar, const std::string& identifier)
    {
        for (QtToolbarItem* item : toolbar->items())
            if (item->itemIdentifier() == identifier)
                return item;
        return nullptr;
    }

    // The toolbars validate their items only when the application asks.
    static void validateToolbars()
    {
        NSNotificationCenterRef::defaultCenter().postNotificationName("ToolbarUpdateNotification",
                                                                      ZVApplication::shared());
    }

};

struct CanvasToolbarCase {
    const char* window;
    const char* mode;
    const char* identifier;
    std::vector<std::string> items;
};

TEST_F(CanvasToolbarTest, EachCanvasWindowShowsTheItemsOfItsToolbar)
{
    const std::string sep = QtToolbarSeparatorItemIdentifier;
    const std::string flex = QtToolbarFlexibleSpaceItemIdentifier;
    const std::vector<std::string> play = {"GoToStartItem", "PrevFrameItem", "PlayStopItem",
                                           "NextFrameItem", "GoToEndItem",   "LoopItem"};
    const std::vector<std::string> tools = {"SceneSelectItem",       "SceneRotateItem",  "SceneScaleItem",
                                            "SceneControlPointItem", "SceneGrabberItem", "SceneMagnifierItem"};
    auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> out;
        for (const auto& part : parts)
            out.insert(out.end(), part.begin(), part.end());
        return out;
    };
    const std::vector<std::string> otherViews = {"SwitchViewsItem", "SnapToCameraItem", "ShowFramesItem",
                                                 "ZoomInItem", "ZoomOutItem"};
    const CanvasToolbarCase cases[] = {
        {"DrawingWindow", "DrawingMode", "ZVDDrawingView Toolbar Identifier",
         join({{"ModeSwitchItem", sep}, play,
               {sep, "ZoomInItem", "ZoomOutItem", "RotateCounterClockwiseItem", "RotateClockwiseItem", flex,
                "GridItem", "OnionSkinItem", "LightTableItem"}})},
        {"CameraWindow", "ScenePlanningMode", "ZVDSceneplanningCameraView Toolbar Identifier",
         join({{"ModeSwitchItem", sep}, play, {sep}, tools,
               {flex, "CameraListItem", "ShowFramesItem", "ZoomInItem", "ZoomOutItem"}})},
        {"SideWindow", "ScenePlanningMode", "ZVDSceneplanningSideView Toolbar Identifier",
         join({{"ModeSwitchItem", sep}, play, {sep}, tools, {flex}, otherViews})},
        {"TopWindow", "ScenePlanningMode", "ZVDSceneplanningTopView Toolbar Identifier",
         join({{"ModeSwitchItem", sep}, play, {sep}, tools, {flex}, otherViews})},
    };
    for (const CanvasToolbarCase& c : cases) {
        SCOPED_TRACE(c.window);
        app->activateModeNamed(c.mode);
        settle();
        KivoWindowController* owner = controller(c.window);
        ASSERT_NE(owner, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(owner->window()));
        QtToolbar* toolbar = toolbarOf(owner);
        ASSERT_NE(toolbar, nullptr) << "no toolbar description was read";
        EXPECT_NE(dynamic_cast<ZVDToolbar*>(toolbar), nullptr);
        EXPECT_EQ(toolbar->identifier(), c.identifier);
        EXPECT_EQ(toolbar->itemIdentifiers(), c.items);
        EXPECT_TRUE(toolbar->isVisible());
        auto* window = qobject_cast<QMainWindow*>(owner->window());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->toolBarArea(toolbar), Qt::TopToolBarArea);
        for (QtToolbarItem* item : toolbar->items()) {
            const std::string& id = item->itemIdentifier();
            if (id == sep || id == flex)
                continue;
            SCOPED_TRACE(id);
            // Every item has its picture and a text from the string table
            // (a key left as it stands ends in "Label" or "Tip").
            EXPECT_TRUE(item->view() || !item->icon().isNull());
            EXPECT_FALSE(item->label().isEmpty());
            EXPECT_FALSE(item->label().endsWith("Label"));
            EXPECT_FALSE(item->toolTip().endsWith("Tip"));
        }
        auto* modes = dynamic_cast<ToolbarModeSwitchControl*>(itemOf(toolbar, "ModeSwitchItem")->view());
        ASSERT_NE(modes, nullptr);
        ASSERT_EQ(modes->cellCount(), 2);
        EXPECT_EQ(modes->cellAtIndex(0)->action(), "onDrawingMode:");
        EXPECT_EQ(modes->cellAtIndex(1)->action(), "onSceneMode:");
    }
}

// Every control of each canvas window, its toolbar's items included, leads
// to a help page; the mode switch, the play item and the camera list have
// pages of their own, the plain items that of their window.
TEST_F(CanvasToolbarTest, EveryControlOfTheCanvasWindowsHasAHelpPage)
{
    const std::pair<const char*, const char*> windows[] = {
        {"DrawingWindow", "DrawingMode"}, {"CameraWindow", "ScenePlanningMode"},
        {"SideWindow", "ScenePlanningMode"}, {"TopWindow", "ScenePlanningMode"}};
    for (const auto& [name, mode] : windows) {
        SCOPED_TRACE(name);
        app->activateModeNamed(mode);
        settle();
        KivoWindowController* owner = controller(name);
        ASSERT_NE(owner, nullptr);
        QWidget* window = owner->window();
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* widget : widgets) {
            if (widget->window() != window)
                continue;  // a menu or a popup list of its own
            EXPECT_TRUE(KivoHelpManager::contextHelpForObject(widget).has_value())
                << widget->metaObject()->className() << " " << widget->objectName().toStdString();
        }
        QtToolbar* toolbar = toolbarOf(owner);
        ASSERT_NE(toolbar, nullptr);
        const std::string windowKey = std::string(name) == "DrawingWindow" ? "h-91" : "h-92";
        const std::pair<const char*, std::string> items[] = {
            {"ModeSwitchItem", "h-100"}, {"PlayStopItem", "h-101"}, {"CameraListItem", "h-103"},
            {"ZoomInItem", windowKey}};
        for (const auto& [identifier, key] : items) {
            QtToolbarItem* item = itemOf(toolbar, identifier);
            if (!item)
                continue;  // only the camera window lists cameras
            QWidget* control = item->view() ? item->view() : toolbar->widgetForAction(item);
            ASSERT_NE(control, nullptr) << identifier;
            EXPECT_EQ(KivoHelpManager::helpKeyForObject(control), key) << identifier;
        }
    }
}

TEST_F(CanvasToolbarTest, ThePlayItemTurnsIntoTheStopItemWhilePlaying)
{
    QtToolbar* toolbar = toolbarOf(drawing);
    ASSERT_NE(toolbar, nullptr);
    QtToolbarItem* item = itemOf(toolbar, "PlayStopItem");
    ASSERT_NE(item, nullptr);
    auto* button = dynamic_cast<ToolbarItemDoubleStateButton*>(item->view());
    ASSERT_NE(button, nullptr);
    CInteractivePlaybackControl* control = doc->docImp()->GetPlaybackControl();
    ASSERT_NE(control, nullptr);
    drawing->drawingView()->activateWindow();
    drawing->drawingView()->setFocus();
    settle();

    validateToolbars();
    EXPECT_EQ(button->shownState(), 1);
    EXPECT_EQ(item->label(), "Play");
    EXPECT_EQ(item->toolTip(), "Play");

    // A new project has one frame: only the loop keeps it playing.
    control->ToggleLoop();
    control->Start();
    ASSERT_TRUE(control->IsPlaying());
    validateToolbars();
    EXPECT_EQ(button->shownState(), 0);
    EXPECT_EQ(item->label(), "Stop");
    EXPECT_EQ(item->toolTip(), "Stop");

    control->Stop();
    validateToolbars();
    EXPECT_EQ(button->shownState(), 1);
    EXPECT_EQ(item->label(), "Play");
    EXPECT_EQ(item->toolTip(), "Play");
}

TEST_F(CanvasToolbarTest, AToolbarClickReachesTheView)
{
    QtToolbar* toolbar = toolbarOf(drawing);
    ASSERT_NE(toolbar, nullptr);
    auto ref = reinterpret_cast<CCanvasViewRef>(drawing->drawingView()->attachedView());
    ASSERT_NE(ref, nullptr);
    drawing->drawingView()->activateWindow();
    drawing->drawingView()->setFocus();
    settle();
    validateToolbars();
    const double zoom = CCanvasView_getZoom(ref);
    QWidget* zoomIn = toolbar->widgetForAction(itemOf(toolbar, "ZoomInItem"));
    ASSERT_NE(zoomIn, nullptr);
    ASSERT_TRUE(zoomIn->isEnabled());
    QTest::mouseClick(zoomIn, Qt::LeftButton);
    settle();
    EXPECT_GT(CCanvasView_getZoom(ref), zoom);
}

TEST_F(CanvasToolbarTest, DrawingItemsAreValidatedByTheResponderChainOfANewProject)
{
    drawing->drawingView()->activateWindow();
    drawing->drawingView()->setFocus();
    settle();
    std::vector<std::unique_ptr<QAction>> items;
    auto item = [&](const std::string& selector) {
        items.push_back(std::make_unique<QAction>());
        QtAction_setSelector(items.back().get(), selector);
        QtAction_validate(items.back().get());
        return items.back().get();
    };
    // Every item of the drawing mode's Tools menu has a responder.
    QMenu* tools = app->menuForOutlet("canvasToolsMenu");
    ASSERT_NE(tools, nullptr);
    ASSERT_FALSE(tools->actions().isEmpty());
    for (QAction* entry : tools->actions())
        EXPECT_TRUE(item(QtAction_selector(entry))->isEnabled()) << entry->text().toStdString();
    for (const char* selector : {"onSelectTool:", "onBrushTool:"}) {
        SCOPED_TRACE(selector);
        item(selector)->trigger();
        EXPECT_TRUE(item(selector)->isChecked());
        EXPECT_EQ(item("onSelectTool:")->isChecked(), std::string(selector) == "onSelectTool:");
    }

    struct Row {
        const char* action;
        bool enabled;
    };
    const Row rows[] = {
        // The cycles have no state to wait for.
        {"onCommandDrawingCycleSelect:", true},
        {"onCommandDrawingCycleBrush:", true},
        {"onCommandDrawingCyclePaint:", true},
        {"onCommandDrawingCycleEraser:", true},
        {"onCommandDrawingCycleZoom:", true},
        {"onResetCanvasZoom:", true},
        {"onResetCanvasRotation:", true},
        {"onResetCanvasCenter:", true},
        // Nothing is selected in a new project.
        {"copy:", false},
        {"clear:", false},
        // The view itself and the drawing aids of the document.
        {"onZoomIn:", true},
        {"onZoomOut:", true},
        {"onGridOnOff:", true},
        {"onOnionSkin:", true},
        {"onAutoLightTable:", true},
        {"onLoop:", true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(item(row.action)->isEnabled(), row.enabled) << row.action;
    // The View menu's aid and zoom items reach the same responders.
    QMenu* view = app->menuForOutlet("canvasViewMenu");
    ASSERT_NE(view, nullptr);
    for (QAction* entry : view->actions()) {
        const std::string title = entry->text().toStdString();
        if (title == "Zoom In" || title == "Zoom Out" || title == "Grid" || title == "Onion Skin"
            || title == "Light Table")
            EXPECT_TRUE(item(QtAction_selector(entry))->isEnabled()) << title;
    }
}

// The mode button of a canvas window that is not the active one shows the
// window's mode and acts on the first click, also in windows a mode switch
// has just shown. The clicks go through the window as the window system's
// do, so each is followed by the interface update the program makes after
// every input event.
TEST_F(CanvasToolbarTest, TheFirstClickOnTheModeButtonOfAnInactiveWindowSwitchesTheMode)
{
    const struct {
        const char* window;  // the canvas window clicked into
        const char* mode;    // the mode its cell chooses
        int cell;
    } rounds[] = {
        {"DrawingWindow", "ScenePlanningMode", 1}, {"CameraWindow", "DrawingMode", 0},
        {"DrawingWindow", "ScenePlanningMode", 1}, {"SideWindow", "DrawingMode", 0},
        {"DrawingWindow", "ScenePlanningMode", 1}, {"TopWindow", "DrawingMode", 0},
    };
    // A window of the test's own, to be the active one before each click.
    QMainWindow other;
    other.resize(200, 100);
    other.show();
    QWidget* project = &other;
    for (const auto& round : rounds) {
        SCOPED_TRACE(std::string(round.window) + " to " + round.mode);
        KivoWindowController* owner = controller(round.window);
        ASSERT_NE(owner, nullptr);
        QWidget* window = owner->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Another window is the active one.
        project->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == project; }, 5000));
        settle();
        QtToolbar* toolbar = toolbarOf(owner);
        ASSERT_NE(toolbar, nullptr);
        auto* modes = dynamic_cast<ToolbarModeSwitchControl*>(itemOf(toolbar, "ModeSwitchItem")->view());
        ASSERT_NE(modes, nullptr);
        // Shown by the previous click, the button shows the window's mode.
        if (&round != &rounds[0])
            EXPECT_TRUE(QTest::qWaitFor([&] { return modes->indexOfSelectedCell() == 1 - round.cell; }, 3000))
                << "selected " << modes->indexOfSelectedCell();
        // Through the window, as the window system hands the program a click.
        const QPointF middle = modes->rectToWidget(modes->rectForCellAtIndex(round.cell)).center();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          modes->mapTo(window, middle.toPoint()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return app->activeModeName() == round.mode; }, 3000))
            << "still in " << app->activeModeName();
        if (app->activeModeName() != round.mode)
            app->activateModeNamed(round.mode);
        settle();
    }
}

TEST_F(CanvasToolbarTest, CanvasWindowsOpenOnTheScreenSideBySide)
{
    auto check = [&](const char* name) -> QRect {
        SCOPED_TRACE(name);
        QWidget* window = controller(name)->window();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        const QRect frame = window->frameGeometry();
        const QRect screen = window->screen()->geometry();
        EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                            << frame.height();
        return frame;
    };
    check("DrawingWindow");
    app->activateModeNamed("ScenePlanningMode");
    settle();
    const QRect camera = check("CameraWindow");
    const QRect side = check("SideWindow");
    const QRect top = check("TopWindow");
    // The three views side by side, none over another.
    EXPECT_FALSE(camera.intersects(side));
    EXPECT_FALSE(camera.intersects(top));
    EXPECT_FALSE(side.intersects(top));

    // A window the user moved comes back where the user left it.
    QWidget* sideWindow = controller("SideWindow")->window();
    sideWindow->move(side.x() - 40, side.y() + 30);
    settle();
    const QPoint moved = sideWindow->frameGeometry().topLeft();
    app->activateModeNamed("DrawingMode");
    settle();
    app->activateModeNamed("ScenePlanningMode");
    settle();
    EXPECT_EQ(sideWindow->frameGeometry().topLeft(), moved);
}

} // namespace
