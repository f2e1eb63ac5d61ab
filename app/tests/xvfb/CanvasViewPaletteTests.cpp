// The tool palettes of the bundle over a new project in the real windows
// (xvfb, xcb platform): a click on each palette button makes its tool the
// current one, which the canvas shows by its cursor; the selected button
// follows a tool chosen by key; the palettes come back where the user left
// them, and the Window menu shows and hides them.
#include "support/NewProjectFixture.h"

#include "CanvasViews/BaseCanvasView.h"
#include "CanvasViews/SceneViewController.h"
#include "Shell/KivoHelpManager.h"
#include "Shell/Palettes/ToolbarButton.h"
#include "Shell/Palettes/ToolbarWindow.h"
#include "Shell/Palettes/ToolbarWindowController.h"

#include "Cursors/CursorRegistry.h"
#include "Document/CCorvaneDocImp.h"
#include "Levels/AS_BaseLevelElement.h"
#include "Manager/DT_DrawingToolManager.h"
#include "Manager/DT_ToolIds.h"
#include "Manager/SP_SceneToolFactory.h"
#include "Manager/SP_ScenePlanningToolManagerImp.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Project/CAnimationSetObj.h"
#include "QtCommandRouting.h"
#include "QtCursors.h"
#include "QtMainLoop.h"
#include "Scene/CDopeSheetObj.h"
#include "Selection/SP_SelectionManager.h"
#include "Tools/CEllipseTool.h"
#include "Tools/CFreehandTool.h"
#include "Tools/CLineTool.h"
#include "Tools/CRectTool.h"
#include "Tools/CSelectTool.h"
#include "Tools/DT_BasePaintTool.h"
#include "Tools/DT_BrushSelectionTool.h"
#include "Tools/DT_CanvasMoveTool.h"
#include "Tools/DT_CanvasZoomTool.h"
#include "Tools/DT_CloseGapTool.h"
#include "Tools/DT_ContourEditingTool.h"
#include "Tools/DT_LatticeTool.h"
#include "Tools/DT_PaintUnpaintedTool.h"
#include "Tools/DT_PenTool.h"
#include "Tools/DT_PickTool.h"
#include "Tools/DT_StrokeTool.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

class CanvasPaletteTest : public NewProjectFixture {
protected:
    void SetUp() override
    {
        NewProjectFixture::SetUp();
        if (setUpEndedEarly())
            return;
        // As the program runs: input and activation reach the delegate, and
        // interface updates wait until the event that asked for them is done.
        ZVApplication::shared()->setDelegate(app.get());
        MainLoop_install(&m_loop);
    }

    void TearDown() override
    {
        MainLoop_install(nullptr);
        ZVApplication::shared()->setDelegate(nullptr);
        NewProjectFixture::TearDown();
    }

    ToolbarWindowController* palette(const char* name) const
    {
        return dynamic_cast<ToolbarWindowController*>(app->windowControllerWithInternalName(name));
    }

    // The palette's buttons, top to bottom.
    static std::vector<ToolbarButton*> buttonsOf(ToolbarWindowController* p)
    {
        std::vector<ToolbarButton*> out;
        for (QWidget* control : p->controls())
            if (auto* button = qobject_cast<ToolbarButton*>(control))
                out.push_back(button);
        std::sort(out.begin(), out.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        return out;
    }

    // The pointer brought over the button and a click, as the window
    // system hands them to the palette window. The pointer's arrival is
    // input too: the interface update after it enables the button (a
    // palette shows its buttons disabled until then).
    static void clickButton(ToolbarButton* button)
    {
        QWindow* window = button->window()->windowHandle();
        const QPoint at = button->mapTo(button->window(), button->rect().center());
        QTest::mouseMove(window, at - QPoint(3, 3));
        QTest::mouseMove(window, at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }, 5000));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
        settle();
    }

    // The cursor the window system shows at the middle of `view`.
    static QImage cursorShownOver(QWidget* view)
    {
        const QPoint global = view->mapToGlobal(view->rect().center());
        for (QWidget* w = QApplication::widgetAt(global); w; w = w->parentWidget())
            if (w->testAttribute(Qt::WA_SetCursor))
                return w->cursor().pixmap().toImage();
        return {};
    }

    // The pointer brought to the middle of `view`; whether the cursor shown
    // there becomes `expected` (the view sets it as the pointer moves).
    static bool cursorBecomes(QWidget* view, const QImage& expected)
    {
        const QPoint middle = view->rect().center();
        QTest::mouseMove(view, middle - QPoint(7, 5));
        QTest::mouseMove(view, middle);
        return QTest::qWaitFor([&] { return cursorShownOver(view) == expected; }, 5000);
    }

    static QImage registeredCursor(unsigned id)
    {
        NSCursorRef cursor = CursorRegistry_Find(id);
        return cursor ? QtCursorOf(cursor)->cursor().pixmap().toImage() : QImage();
    }

    // After input, the application updates its interface when idle.
    static bool waitForState(ToolbarButton* button, int state)
    {
        return QTest::qWaitFor([&] { return button->state() == state; }, 5000);
    }

    // The canvas takes the keys, and a key that does nothing has been
    // pressed there: the program has handled input since the project came.
    void focusCanvas(QWidget* view)
    {
        view->activateWindow();
        view->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == view; }, 5000));
        typeInto(view, Qt::Key_Shift);
    }

    // A key through the window, as the window system hands the program one.
    static void typeInto(QWidget* view, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(view->window()->windowHandle(), key, modifiers);
        settle();
    }

    // Switches the mode by the canvas's key, as the user does.
    void switchModeByKey(QWidget* canvas, Qt::Key key, const char* mode)
    {
        typeInto(canvas, key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->activeModeName() == mode; }, 5000));
        settle();
    }

    void selectFirstElement()
    {
        CDopeSheetObj* scene = doc->docImp()->GetAnimationSet()->GetCurrentScene();
        AS_BaseLevelElement* element = nullptr;
        for (int32_t i = 0; scene && !element && i < scene->GetLevelCount(); ++i)
            element = dynamic_cast<AS_BaseLevelElement*>(scene->GetLevelAtEntry(i));
        ASSERT_NE(element, nullptr);
        SP_SelectionMgrObservable::Instance().Select(element);
        SP_ScenePlanningToolManagerImp::GetInstanceImp()->BroadcastSelection();
    }

    QAction* windowMenuItem(const QString& title) const
    {
        QMenu* menu = app->windowMenuForModeNamed(app->activeModeName());
        if (!menu)
            return nullptr;
        for (QAction* item : menu->actions())
            if (item->text() == title)
                return item;
        return nullptr;
    }

private:
    QtMainLoop m_loop;
};

struct PaletteToolRow {
    const char* action;
    int32_t tool;
    unsigned cursor; // over the empty canvas of a new project
};

// The drawing palette from top to bottom.
const PaletteToolRow kDrawingPaletteRows[] = {
    {"onSelectTool:", kDT_ToolSelect, CSelectTool::kCursorLocked},
    {"onContourEditingTool:", kDT_ToolContourEditing, DT_ContourEditingTool::kCursorRectangle},
    {"onPerspectiveTool:", kDT_ToolPerspective, DT_LatticeTool::kCursorRect},
    {"onHairlineTool:", kDT_ToolPencil, DT_PenTool::kCursorId},
    {"onBrushTool:", kDT_ToolBrush, CFreehandTool::kCursorId},
    {"onLineTool:", kDT_ToolLine, CLineTool::kCursorId},
    {"onRectTool:", kDT_ToolRectangle, CRectTool::kCursorId},
    {"onEllipseTool:", kDT_ToolEllipse, CEllipseTool::kCursorId},
    {"onPaintTool:", kDT_ToolPaint, DT_BasePaintTool::kPaintCursorId},
    {"onUnpaintTool:", kDT_ToolUnpaint, DT_BasePaintTool::kUnpaintCursorId},
    {"onPaintUnpaintedTool:", kDT_ToolPaintUnpainted, DT_PaintUnpaintedTool::kCursorRect},
    {"onRepaintTool:", kDT_ToolRepaint, DT_BrushSelectionTool::kRepaintCursorId},
    {"onPickColorTool:", kDT_ToolPickColor, DT_PickTool::kCursorId},
    {"onEraserTool:", kDT_ToolEraser, DT_BrushSelectionTool::kEraserCursorId},
    {"onCutterTool:", kDT_ToolCutter, DT_StrokeTool::kCutterCursorId},
    {"onStrokeTool:", kDT_ToolStroke, DT_StrokeTool::kStrokeCursorId},
    {"onCloseGapTool:", kDT_ToolCloseGap, DT_CloseGapTool::kCursorId},
    {"onZoomTool:", kDT_ToolZoom, DT_CanvasZoomTool::kCursorZoomIn},
    {"onGrabberTool:", kDT_ToolGrabber, DT_CanvasMoveTool::kCursorIdle},
};

TEST_F(CanvasPaletteTest, EachDrawingPaletteButtonMakesItsToolCurrent)
{
    ToolbarWindowController* tools = palette("DrawingToolsPalette");
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tools->window()));
    const std::vector<ToolbarButton*> buttons = buttonsOf(tools);
    ASSERT_EQ(buttons.size(), std::size(kDrawingPaletteRows));
    // Every tool the factory makes has its button.
    EXPECT_EQ(buttons.size(), size_t(kDT_ToolCount));

    QWidget* canvas = drawing->drawingView();
    ASSERT_NO_FATAL_FAILURE(focusCanvas(canvas));
    DT_DrawingToolManager* manager = DT_DrawingToolManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const PaletteToolRow& row = kDrawingPaletteRows[i];
        SCOPED_TRACE(row.action);
        ToolbarButton* button = buttons[i];
        EXPECT_EQ(button->action(), row.action);
        EXPECT_FALSE(button->toolTip().isEmpty());
        ASSERT_NO_FATAL_FAILURE(clickButton(button));
        EXPECT_EQ(manager->GetCurrentToolId(), row.tool);
        // The click left the canvas window the key window.
        EXPECT_EQ(QApplication::focusWidget(), canvas);
        EXPECT_TRUE(waitForState(button, NSOnState));
        for (ToolbarButton* other : buttons) {
            if (other != button) {
                EXPECT_EQ(other->state(), NSOffState) << other->action();
            }
        }
        const QImage expected = registeredCursor(row.cursor);
        ASSERT_FALSE(expected.isNull());
        EXPECT_TRUE(cursorBecomes(canvas, expected));
    }
}

TEST_F(CanvasPaletteTest, TheSelectedButtonFollowsAToolChosenByKey)
{
    ToolbarWindowController* tools = palette("DrawingToolsPalette");
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tools->window()));
    const std::vector<ToolbarButton*> buttons = buttonsOf(tools);
    ASSERT_EQ(buttons.size(), std::size(kDrawingPaletteRows));
    QWidget* canvas = drawing->drawingView();
    ASSERT_NO_FATAL_FAILURE(focusCanvas(canvas));
    DT_DrawingToolManager* manager = DT_DrawingToolManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    // The tool-group keys: each press takes the next tool of its group.
    const Qt::Key keys[] = {Qt::Key_2, Qt::Key_2, Qt::Key_3, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_1, Qt::Key_1};
    int32_t previous = manager->GetCurrentToolId();
    for (Qt::Key key : keys) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        typeInto(canvas, key);
        const int32_t current = manager->GetCurrentToolId();
        EXPECT_NE(current, previous);
        previous = current;
        for (size_t i = 0; i < buttons.size(); ++i) {
            const int expected = kDrawingPaletteRows[i].tool == current ? NSOnState : NSOffState;
            EXPECT_TRUE(waitForState(buttons[i], expected)) << buttons[i]->action() << " tool " << current;
        }
    }
}

TEST_F(CanvasPaletteTest, EachScenePaletteButtonMakesItsToolCurrent)
{
    ASSERT_NO_FATAL_FAILURE(focusCanvas(drawing->drawingView()));
    ASSERT_NO_FATAL_FAILURE(switchModeByKey(drawing->drawingView(), Qt::Key_0, "ScenePlanningMode"));
    ToolbarWindowController* tools = palette("SceneToolsPalette");
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tools->window()));
    EXPECT_FALSE(palette("DrawingToolsPalette")->window()->isVisible());
    auto* camera = dynamic_cast<SceneViewController*>(app->windowControllerWithInternalName("CameraWindow"));
    ASSERT_NE(camera, nullptr);
    QWidget* canvas = camera->drawingView();
    ASSERT_NO_FATAL_FAILURE(focusCanvas(canvas));
    SP_ScenePlanningToolManagerImp* manager = SP_ScenePlanningToolManagerImp::GetInstanceImp();
    ASSERT_NE(manager, nullptr);

    const std::vector<ToolbarButton*> buttons = buttonsOf(tools);
    const std::vector<std::string> actions = {"onSceneSelectTool:",       "onSceneRotateTool:",
                                              "onSceneScaleTool:",        "onSceneControlPointTool:",
                                              "onSceneGrabberTool:",      "onSceneMagnifierTool:"};
    ASSERT_EQ(buttons.size(), actions.size());
    for (size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i]->action(), actions[i]);

    // The tools that need nothing selected, then, with an element selected,
    // those that act on it.
    const struct {
        size_t button;
        int32_t tool;
        unsigned cursor; // 0: not checked
    } rows[] = {{4, kSP_ToolGrabber, 7028}, {5, kSP_ToolZoom, 7032}, {0, kSP_ToolSelect, 0},
                {1, kSP_ToolRotate, 0},     {2, kSP_ToolScale, 0}};
    for (const auto& row : rows) {
        ToolbarButton* button = buttons[row.button];
        SCOPED_TRACE(button->action());
        if (row.tool == kSP_ToolRotate) {
            EXPECT_FALSE(button->isEnabled()) << "nothing is selected yet";
            ASSERT_NO_FATAL_FAILURE(selectFirstElement());
            // The selection came without input: the next input updates.
            typeInto(canvas, Qt::Key_Shift);
        }
        ASSERT_NO_FATAL_FAILURE(clickButton(button));
        EXPECT_EQ(manager->GetRegularToolId(), row.tool);
        EXPECT_EQ(QApplication::focusWidget(), canvas);
        EXPECT_TRUE(waitForState(button, NSOnState));
        if (row.cursor) {
            EXPECT_TRUE(cursorBecomes(canvas, registeredCursor(row.cursor)));
        }
    }
}

// Every control of both palettes leads to a help page of the bundle; each
// button to a page of its own, headed by the button's tip, the rest of the
// panel to the palette's page.
TEST_F(CanvasPaletteTest, EveryControlOfThePalettesHasAHelpPage)
{
    const std::pair<const char*, const char*> palettes[] = {{"DrawingToolsPalette", "DrawingMode"},
                                                            {"SceneToolsPalette", "ScenePlanningMode"}};
    for (const auto& [name, mode] : palettes) {
        SCOPED_TRACE(name);
        app->activateModeNamed(mode);
        settle();
        ToolbarWindowController* tools = palette(name);
        ASSERT_NE(tools, nullptr);
        QWidget* panel = tools->window();
        const std::optional<std::string> panelKey = KivoHelpManager::helpKeyForObject(panel);
        ASSERT_TRUE(panelKey.has_value());
        EXPECT_TRUE(KivoHelpManager::contextHelpForObject(panel).has_value()) << *panelKey;
        QList<QWidget*> widgets = panel->findChildren<QWidget*>();
        for (QWidget* widget : widgets) {
            if (widget->window() != panel)
                continue;  // a popup of its own
            EXPECT_TRUE(KivoHelpManager::contextHelpForObject(widget).has_value())
                << widget->metaObject()->className() << " key "
                << KivoHelpManager::helpKeyForObject(widget).value_or("none");
        }
        const std::vector<ToolbarButton*> buttons = buttonsOf(tools);
        ASSERT_FALSE(buttons.empty());
        std::set<std::string> keys;
        for (ToolbarButton* button : buttons) {
            SCOPED_TRACE(button->action());
            const std::optional<std::string> key = KivoHelpManager::helpKeyForObject(button);
            ASSERT_TRUE(key.has_value());
            EXPECT_NE(*key, *panelKey);
            EXPECT_TRUE(keys.insert(*key).second) << *key << " is another button's";
            const QString page = KivoHelpManager::contextHelpForObject(button).value_or(QString());
            EXPECT_TRUE(page.contains("<h3>" + button->toolTip() + "</h3>")) << page.toStdString();
        }
    }
}

TEST_F(CanvasPaletteTest, PalettesComeBackWhereTheUserLeftThemAndTheWindowMenuShowsAndHidesThem)
{
    ToolbarWindowController* tools = palette("DrawingToolsPalette");
    ASSERT_NE(tools, nullptr);
    QWidget* panel = tools->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    EXPECT_NE(qobject_cast<ToolbarWindow*>(panel), nullptr);
    const QSize size = panel->size();
    // Placed beside the canvas, inside the screen.
    EXPECT_TRUE(panel->screen()->geometry().contains(panel->frameGeometry()));

    const QPoint moved = panel->pos() + QPoint(140, 30);
    panel->move(moved);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->pos() == moved; }, 5000));
    app->activateModeNamed("ScenePlanningMode");
    settle();
    EXPECT_FALSE(panel->isVisible());
    ToolbarWindowController* sceneTools = palette("SceneToolsPalette");
    ASSERT_NE(sceneTools, nullptr);
    QWidget* scenePanel = sceneTools->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(scenePanel));
    const QPoint sceneMoved = scenePanel->pos() + QPoint(60, 80);
    scenePanel->move(sceneMoved);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scenePanel->pos() == sceneMoved; }, 5000));

    app->activateModeNamed("DrawingMode");
    settle();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->pos() == moved; }, 5000)) << panel->x() << "," << panel->y();
    EXPECT_EQ(panel->size(), size);
    EXPECT_FALSE(scenePanel->isVisible());

    // The Window menu hides the palette, and it stays hidden in its mode.
    QAction* item = windowMenuItem("Drawing Tools");
    ASSERT_NE(item, nullptr);
    QtAction_validate(item);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    settle();
    EXPECT_FALSE(panel->isVisible());
    app->activateModeNamed("ScenePlanningMode");
    settle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return scenePanel->isVisible() && scenePanel->pos() == sceneMoved; }, 5000));
    app->activateModeNamed("DrawingMode");
    settle();
    EXPECT_FALSE(panel->isVisible());
    QtAction_validate(item);
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    settle();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(panel));
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->pos() == moved; }, 5000));
}

} // namespace
