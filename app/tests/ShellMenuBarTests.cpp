#include "support/ShellFixture.h"

#include "Shell/MenuSeparatorItem.h"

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
