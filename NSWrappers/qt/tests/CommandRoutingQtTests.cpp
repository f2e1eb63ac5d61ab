/*
 * Tests that Qt actions, menus, toolbar items and buttons carrying a selector are enabled,
 * retitled, checked and run through a responder chain that starts at the focus widget. Grid stands
 * for an engine object: its CreateResponder wraps it in a GridResponder that maps the selector to
 * its command and its update handler. The fixture builds a main window with a focused line edit
 * and both a menu item and a toolbar item for the grid's selector. Each test inserts the grid's
 * responder behind the canvas and checks validation, modal cut-offs and the chain's order.
 */
#include "QtCommandRouting.h"
#include "QtProgressController.h"
#include "QtResponderChain.h"
#include "QtViewHandles.h"

#include "Interface/BaseResponder.h"
#include "Interface/CCmdUI.h"
#include "Interface/CResponder.h"
#include "Responder/NSApplicationRef.h"
#include "Views/NSViewRef.h"
#include "support/QtTestApplication.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An engine object with one command, as the grid has.
class Grid : public CResponder {
public:
    // on is the grid's toggled state, available lets a test make the update handler leave the item
    // untouched, and runs counts executions.
    bool on = false;
    bool available = true;
    int runs = 0;

    void OnGridOnOff()
    {
        on = !on;
        ++runs;
    }
    // Returning without Enable leaves the item disabled. Menu items get a title from the state;
    // toolbar items and buttons are checked instead.
    void OnUpdateGridOnOff(CCmdUI* cmdui)
    {
        if (!available)
            return;
        cmdui->Enable(true);
        if (cmdui->IsMenu())
            cmdui->SetTitle(on ? "Turn Grid Off" : "Turn Grid On");
        else
            cmdui->SetCheck(on);
    }

protected:
    NSResponder* CreateResponder() override;
};

class GridResponder : public BaseResponder {
public:
    explicit GridResponder(Grid* grid)
        : m_grid(grid)
    {
        addAction("onGridOnOff:", [this](NSValidatedUserInterfaceItem*) { m_grid->OnGridOnOff(); });
    }

protected:
    bool validateUserInterfaceItemBridge(CCmdUI* cmdui, const std::string& action) override
    {
        if (action == "onGridOnOff:")
            m_grid->OnUpdateGridOnOff(cmdui);
        return true;
    }

private:
    Grid* m_grid;
};

NSResponder* Grid::CreateResponder() { return new GridResponder(this); }

// Answers one action, validating nothing.
class QuitResponder : public NSResponder {
public:
    QuitResponder()
    {
        // Counts runs so the tests can tell which responder heard the action.
        addAction("onQuit:", [this](NSValidatedUserInterfaceItem*) { ++runs; });
    }
    int runs = 0;
};

class CommandRoutingQt : public testing::Test {
protected:
    // Installed once for the whole suite; the hooks stay in place between tests.
    static void SetUpTestSuite()
    {
        QtTestApplication();
        QtResponderChain_install();
        QtCommandRouting_install();
    }

    void SetUp() override
    {
        window = std::make_unique<QMainWindow>();
        canvas = new QLineEdit;
        window->setCentralWidget(canvas);
        menu = window->menuBar()->addMenu("View");
        gridItem = menu->addAction("Grid");
        QtAction_setSelector(gridItem, "onGridOnOff:");
        toolbar = window->addToolBar("Tools");
        gridTool = toolbar->addAction("Grid");
        QtAction_setSelector(gridTool, "onGridOnOff:");
        window->show();
        // The chain starts at the focus widget, so the window is made active and the canvas
        // focused before any validation; processEvents delivers the activation.
        QApplication::setActiveWindow(window.get());
        canvas->setFocus();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // Tests insert the grid's responder behind the canvas; it is taken out here before the
        // window goes.
        NSViewRef_removeResponder(QtViewRef(canvas), grid.GetResponder());
        QtResponderChain_setApplicationDelegate(nullptr);
        window.reset();
    }

    Grid grid;
    std::unique_ptr<QMainWindow> window;
    QLineEdit* canvas = nullptr;
    QMenu* menu = nullptr;
    QAction* gridItem = nullptr;
    QToolBar* toolbar = nullptr;
    QAction* gridTool = nullptr;
};

TEST_F(CommandRoutingQt, AnActionIsEnabledOnlyWhileItsEngineObjectIsInTheChain)
{
    ASSERT_EQ(QApplication::focusWidget(), canvas);
    // With only the canvas in the chain nobody answers the grid's selector.
    EXPECT_FALSE(QtAction_validate(gridItem));
    EXPECT_FALSE(gridItem->isEnabled());

    NSViewRef_insertResponder(QtViewRef(canvas), grid.GetResponder());
    EXPECT_TRUE(QtAction_validate(gridItem));
    EXPECT_TRUE(gridItem->isEnabled());
    // A menu item, so the update handler set a title and no check.
    EXPECT_EQ(gridItem->text(), "Turn Grid On");

    gridItem->trigger();
    EXPECT_EQ(grid.runs, 1);
    // Toolbar items are updated only on this explicit call; the toolbar item is checked because
    // the trigger turned the grid on.
    QtCommandRouting_updateToolbars();
    EXPECT_TRUE(gridTool->isEnabled());
    EXPECT_TRUE(gridTool->isChecked());

    grid.available = false;
    QtCommandRouting_updateToolbars();
    EXPECT_FALSE(gridTool->isEnabled());
    // A disabled command does not run, even from a stale shortcut.
    gridItem->setEnabled(true);
    gridItem->trigger();
    EXPECT_EQ(grid.runs, 1);
    EXPECT_FALSE(gridItem->isEnabled());

    NSViewRef_removeResponder(QtViewRef(canvas), grid.GetResponder());
    grid.available = true;
    EXPECT_FALSE(QtAction_validate(gridItem));
}

TEST_F(CommandRoutingQt, MenusAreValidatedAsTheyShow)
{
    NSViewRef_insertResponder(QtViewRef(canvas), grid.GetResponder());
    gridItem->setEnabled(false);
    // Popping the menu up validates its items, so the item disabled by hand comes back enabled.
    menu->popup(QPoint(10, 10));
    QApplication::processEvents();
    EXPECT_TRUE(gridItem->isEnabled());
    EXPECT_EQ(gridItem->text(), "Turn Grid On");
    menu->hide();

    grid.on = true;
    menu->popup(QPoint(10, 10));
    QApplication::processEvents();
    EXPECT_EQ(gridItem->text(), "Turn Grid Off");
    menu->hide();

    // A menu made later is validated as well, before it shows.
    QMenu* later = window->menuBar()->addMenu("Later");
    QAction* laterItem = later->addAction("Grid");
    QtAction_setSelector(laterItem, "onGridOnOff:");
    laterItem->setEnabled(false);
    bool enabledWhenShown = false;
    // Records the item's state when the test's aboutToShow handler runs, showing validation had
    // already taken place by then.
    QObject::connect(later, &QMenu::aboutToShow, later, [&] { enabledWhenShown = laterItem->isEnabled(); });
    later->popup(QPoint(10, 10));
    QApplication::processEvents();
    EXPECT_TRUE(laterItem->isEnabled());
    EXPECT_TRUE(enabledWhenShown);
    later->hide();
}

TEST_F(CommandRoutingQt, ButtonsAskTheirTargetOrTheChain)
{
    QPushButton button("Grid", window.get());
    // An explicit target answers without the chain.
    QtButton_setSelector(&button, "onGridOnOff:", grid.GetResponder());
    EXPECT_TRUE(QtButton_validate(&button));
    button.click();
    EXPECT_EQ(grid.runs, 1);
    EXPECT_TRUE(grid.on);

    // Through the chain: nobody answers until the grid is in it.
    QtButton_setSelector(&button, "onGridOnOff:", nullptr);
    EXPECT_FALSE(QtButton_validate(&button));
    NSViewRef_insertResponder(QtViewRef(canvas), grid.GetResponder());
    EXPECT_TRUE(QtButton_validate(&button));
    // Buttons are not menus, so the update handler checked the button rather than retitling it.
    EXPECT_TRUE(button.isChecked());
}

TEST_F(CommandRoutingQt, TheChainRunsFromTheFocusWidgetToTheApplication)
{
    QuitResponder* delegate = new QuitResponder;
    QtResponderChain_setApplicationDelegate(delegate);
    NSViewRef_insertResponder(QtViewRef(canvas), grid.GetResponder());
    std::vector<NSResponder*> chain = QtResponderChain_build();
    ASSERT_GE(chain.size(), 3u);
    // The canvas's own responder comes first, the inserted grid next, and the application delegate
    // last.
    EXPECT_EQ(chain[0], NSViewRef_responder(QtViewRef(canvas)));
    EXPECT_EQ(chain[1], grid.GetResponder());
    EXPECT_EQ(chain.back(), delegate);

    QAction* quit = menu->addAction("Quit");
    QtAction_setSelector(quit, "onQuit:");
    quit->trigger();
    EXPECT_EQ(delegate->runs, 1);
    QtResponderChain_setApplicationDelegate(nullptr);
    delegate->release();
}

TEST_F(CommandRoutingQt, AModalDialogCutsTheChainOff)
{
    QuitResponder* delegate = new QuitResponder;
    QtResponderChain_setApplicationDelegate(delegate);
    NSViewRef_insertResponder(QtViewRef(canvas), grid.GetResponder());
    QAction* quit = menu->addAction("Quit");
    QtAction_setSelector(quit, "onQuit:");
    EXPECT_TRUE(QtAction_validate(quit));

    QDialog dialog(window.get());
    auto* field = new QLineEdit(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(field);
    auto* dialogResponder = new QuitResponder;
    // The dialog's controller is the responder that ends the chain while the dialog is modal.
    QtResponderChain_setWindowController(&dialog, dialogResponder);
    dialog.setModal(true);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    field->setFocus();
    QApplication::processEvents();
    // The rest of the test rests on the dialog being the active modal widget.
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);

    // Neither the canvas's engine object nor the application delegate hears
    // anything now; the dialog's own controller does.
    EXPECT_FALSE(QtAction_validate(gridItem));
    std::vector<NSResponder*> chain = QtResponderChain_build();
    EXPECT_EQ(chain.back(), dialogResponder);
    // Enabled by hand so the trigger reaches routing; it runs in the dialog's controller, not the
    // delegate.
    quit->setEnabled(true);
    quit->trigger();
    EXPECT_EQ(delegate->runs, 0);
    EXPECT_EQ(dialogResponder->runs, 1);

    dialog.hide();
    QApplication::setActiveWindow(window.get());
    canvas->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(QtAction_validate(gridItem));
    QtResponderChain_setApplicationDelegate(nullptr);
    // The controller is unset before the dialog leaves scope.
    QtResponderChain_setWindowController(&dialog, nullptr);
    delegate->release();
    dialogResponder->release();
}

TEST_F(CommandRoutingQt, TheProgressPanelIsModal)
{
    NSViewRef_insertResponder(QtViewRef(canvas), grid.GetResponder());
    ProgressControllerRef panel = ProgressControllerRef_create(nullptr, "Export", nullptr, true);
    ProgressControllerRef_setRange(panel, 0, 10, 1);
    // While the panel is up it cuts the chain off as a modal dialog does.
    EXPECT_FALSE(QtAction_validate(gridItem));
    ProgressControllerRef_destroy(panel, 0);
    // With the panel destroyed, the main window is made active and the canvas focused again, so
    // the grid is reachable once more.
    QApplication::setActiveWindow(window.get());
    canvas->setFocus();
    EXPECT_TRUE(QtAction_validate(gridItem));
}

} // namespace
