/*
 * Tests, on the shell fixture, which menus the main windows' bars carry in each mode and how the
 * Window menu is put together from copies of per-mode master menus. BarTitles and BarMenu read a
 * window's bar by top-level title, and titles lists a menu's item texts, with "-" for separators.
 * A bar's menus are copies of the app's outlet menus, but their items are the master's own QAction
 * objects, so tests compare titles and item identity rather than menus.
 */
#include "support/ShellFixture.h"

#include "Shell/MenuSeparatorItem.h"

#include "QtCommandRouting.h"
#include "QtResponderChain.h"

#include <QMainWindow>
#include <QMenuBar>

namespace {

// The titles of the menu bar's menus.
std::vector<std::string> BarTitles(QMainWindow* window)
{
    std::vector<std::string> out;
    for (const QAction* item : window->menuBar()->actions())
        out.push_back(item->text().toStdString());
    return out;
}

// Returns the submenu of the first top-level item with that exact title, or null; a plain item
// also yields null.
QMenu* BarMenu(QMainWindow* window, const char* title)
{
    for (QAction* item : window->menuBar()->actions()) {
        if (item->text() == title)
            return item->menu();
    }
    return nullptr;
}

} // namespace

using MenuBar = ShellFixture;

TEST_F(MenuBar, OffModeWindowCarriesTheDrawingModeMenus)
{
    launch();
    KivoWindowController* offMode = app->windowControllerWithInternalName("OffModeWindow");
    ASSERT_NE(offMode, nullptr);
    auto* window = qobject_cast<QMainWindow*>(offMode->window());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(BarTitles(window),
              (std::vector<std::string>{"File", "Edit", "View", "Tools", "Element", "Play", "Window", "Help"}));
    QMenu* view = BarMenu(window, "View");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(titles(view), titles(app->menuForOutlet("canvasViewMenu")));
    // The bar holds copies; the items are the masters'.
    EXPECT_NE(view, app->menuForOutlet("canvasViewMenu"));
    EXPECT_EQ(view->actions().front(), app->menuForOutlet("canvasViewMenu")->actions().front());
}

// In ScenePlanningMode the project window's bar shows the scene variants of View, Tools, Element
// and Play; switching back to DrawingMode brings the canvas View back. The document is cleared at
// the end so the app keeps no pointer to a local.
TEST_F(MenuBar, ScenePlanningSwapsTheVariantsAndTheWindowMenu)
{
    launch();
    NamedDocument document("Walk Cycle");
    app->setCurrentDocument(&document);
    app->activateModeNamed("ScenePlanningMode");
    auto* window = qobject_cast<QMainWindow*>(app->windowControllerWithInternalName("ProjectWindow")->window());
    ASSERT_NE(window, nullptr);
    struct Role {
        const char* title;
        const char* outlet;
    };
    for (const Role& role : {Role{"View", "sceneViewMenu"}, Role{"Tools", "sceneToolsMenu"},
                             Role{"Element", "sceneElementMenu"}, Role{"Play", "scenePlayMenu"}}) {
        QMenu* shown = BarMenu(window, role.title);
        ASSERT_NE(shown, nullptr) << role.title;
        EXPECT_EQ(titles(shown), titles(app->menuForOutlet(role.outlet))) << role.title;
    }
    // The fixed items, a separator, then the scene-planning entries.
    QMenu* windowMenu = BarMenu(window, "Window");
    ASSERT_NE(windowMenu, nullptr);
    EXPECT_EQ(titles(windowMenu), (std::vector<std::string>{"Minimize", "Bring All to Front", "-", "Project", "-",
                                                            "-", "Scene Tools"}));
    app->activateModeNamed("DrawingMode");
    EXPECT_EQ(titles(BarMenu(window, "View")), titles(app->menuForOutlet("canvasViewMenu")));
    app->setCurrentDocument(nullptr);
}

TEST_F(MenuBar, MissingVariantShowsEmpty)
{
    // With the outlet cleared before launch, the Play slot gets an empty menu titled "Empty"
    // rather than no menu.
    app->setMenuForOutlet("canvasPlayMenu", nullptr);
    launch();
    EXPECT_EQ(app->playMenuItem()->text(), "Empty");
    ASSERT_NE(app->playMenuItem()->menu(), nullptr);
    EXPECT_TRUE(app->playMenuItem()->menu()->actions().isEmpty());
    EXPECT_EQ(app->playMenuItem()->menu()->title(), "Empty");
}

TEST_F(MenuBar, WindowMenuRebuiltTwiceHoldsOneCopy)
{
    launch();
    // The same switch is run twice with the app's free index; the second run must leave the Window
    // menu as the first left it.
    app->processWindowMenuSwitchToModeNamed("DrawingMode", "OffMode", app->freeWindowMenuItemIndex());
    const std::vector<std::string> once = titles(app->applicationWindowMenu());
    app->processWindowMenuSwitchToModeNamed("DrawingMode", "OffMode", app->freeWindowMenuItemIndex());
    EXPECT_EQ(titles(app->applicationWindowMenu()), once);
    // Separators at 150 and 200 between the project window's entry (hint 100)
    // and the palette's (hint 900).
    EXPECT_EQ(once, (std::vector<std::string>{"Minimize", "Bring All to Front", "-", "Project", "-", "-",
                                              "Drawing Tools"}));
    // The copy brings the same key and controller as the master.
    QAction* copy = app->applicationWindowMenu()->actions().at(3);
    QAction* master = app->canvasWindowMenu()->actions().at(0);
    EXPECT_NE(copy, master);
    EXPECT_EQ(copy->shortcut(), QKeySequence("Ctrl+1"));
    // The copy shares its represented object with the master, so triggering either reaches the
    // same controller.
    EXPECT_EQ(QtAction_representedObject(copy), QtAction_representedObject(master));
}

TEST_F(MenuBar, UnregisteringTakesTheEntriesAndRebuilds)
{
    launch();
    KivoWindowController* project = app->windowControllerWithInternalName("ProjectWindow");
    // Unregistering drops the project window's entry from the canvas master and from the
    // application Window menu; the separators stay.
    app->unregisterWindowController(project);
    EXPECT_EQ(app->windowControllerWithInternalName("ProjectWindow"), nullptr);
    EXPECT_EQ(titles(app->canvasWindowMenu()), (std::vector<std::string>{"-", "-", "Drawing Tools"}));
    EXPECT_EQ(titles(app->applicationWindowMenu()), (std::vector<std::string>{"Minimize", "Bring All to Front", "-",
                                                                               "-", "-", "Drawing Tools"}));
}

TEST_F(MenuBar, WindowMenuEntryIsDisabledWithoutADocumentAndBringsTheWindow)
{
    launch();
    // Entry 0 of the canvas master is the project window's entry.
    QAction* entry = app->canvasWindowMenu()->actions().at(0);
    // Disabled while there is no current document.
    EXPECT_FALSE(QtAction_validate(entry));
    NamedDocument document("Walk Cycle");
    app->setCurrentDocument(&document);
    app->activateModeNamed("DrawingMode");
    EXPECT_TRUE(QtAction_validate(entry));
    KivoWindowController* project = app->windowControllerWithInternalName("ProjectWindow");
    // The window is ordered out first, so its being visible after the trigger shows the entry
    // brought it back.
    project->orderOut(nullptr);
    entry->trigger();
    EXPECT_TRUE(project->window()->isVisible());
    app->setCurrentDocument(nullptr);
}
