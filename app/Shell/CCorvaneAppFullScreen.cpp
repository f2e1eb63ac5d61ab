// Full screen: the menu bars hidden, the content of each controller that
// asks for it moved into a borderless window covering its screen, the
// windows that take no part put away; all of it put back on leaving.
#include "Shell/CCorvaneApp.h"

#include "Shell/FullScreenRecord.h"
#include "Shell/KeyWindowAfterMapping.h"
#include "Shell/KivoWindowController.h"
#include "Shell/ZVApplication.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

namespace {

// A borderless top-level window covering the screen; it holds a moved
// content view in its layout. Escape leaves full screen, as everywhere on
// the desktop: after the key's event, since leaving deletes this window.
QWidget* CCorvaneAppFullScreenRootWindow(QScreen* screen)
{
    auto* root = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    root->setObjectName(QStringLiteral("MyWindow"));
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    if (screen) {
        root->setScreen(screen);
        root->setGeometry(screen->geometry());
    }
    auto* leave = new QShortcut(QKeySequence(Qt::Key_Escape), root);
    QObject::connect(leave, &QShortcut::activated, qApp,
                     [] { QTimer::singleShot(0, qApp, [] { CCorvaneApp_goNormal(); }); });
    return root;
}

// Window levels are the stays-on-top flag here.
void CCorvaneAppFullScreenSetLevel(QWidget* window, bool onTop)
{
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible)
        window->show();
}

} // namespace

bool CCorvaneApp::goFullScreen()
{
    if (m_fullScreen)
        return true;
    auto record = std::make_unique<FullScreenRecord>();
    for (KivoWindowController* controller : m_windowControllers) {
        FullScreenRecord::Entry entry;
        entry.internalName = controller->internalName();
        entry.oldWindow = controller->window();
        entry.stayedOnTop = entry.oldWindow && entry.oldWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        entry.visible = controller->determineVisibleState();
        record->entries.push_back(std::move(entry));
    }
    if (record->entries.empty())
        return true;
    m_fullScreen = std::move(record);

    QWidget* lastRoot = nullptr;
    for (FullScreenRecord::Entry& entry : m_fullScreen->entries) {
        KivoWindowController* controller = windowControllerWithInternalName(entry.internalName);
        if (!controller || !controller->supportsFullScreenMode()) {
            if (controller)
                controller->putWindowOut(this, true);
            continue;
        }
        auto* oldWindow = qobject_cast<QMainWindow*>(controller->window());
        // A window of the other mode is put away, not brought to the whole
        // screen: in scene planning the drawing window's content would cover
        // the scene windows.
        if (!controller->needsRootWindow() || !entry.visible || !oldWindow || !oldWindow->centralWidget())
            continue;
        QScreen* screen = oldWindow->screen() ? oldWindow->screen() : QGuiApplication::primaryScreen();
        entry.firstResponder = oldWindow->focusWidget();
        entry.rootWindow.reset(CCorvaneAppFullScreenRootWindow(screen));
        // Window lists and the desktop still name the window by its content.
        entry.rootWindow->setWindowTitle(oldWindow->windowTitle());
        entry.rootWindow->setWindowModified(oldWindow->isWindowModified());
        entry.content = oldWindow->takeCentralWidget();
        entry.rootWindow->layout()->addWidget(entry.content);
        entry.content->show();
        oldWindow->hide();
        // The window manager's own full-screen state: no frame, no panel
        // above it, the whole screen.
        entry.rootWindow->showFullScreen();
        entry.rootWindow->raise();
        entry.rootWindow->activateWindow();
        if (entry.firstResponder)
            entry.firstResponder->setFocus();
        lastRoot = entry.rootWindow.get();
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(window);
        if (main && main->menuWidget() && main->menuWidget()->isVisibleTo(main)) {
            main->menuWidget()->hide();
            m_fullScreen->hiddenMenuBars.emplace_back(main->menuWidget());
        }
    }
    if (lastRoot && m_application) {
        m_application->makeKeyWindow(lastRoot);
        m_application->makeMainWindow(lastRoot);
    }
    return true;
}

bool CCorvaneApp::goNormal()
{
    if (!m_fullScreen)
        return true;
    std::unique_ptr<FullScreenRecord> record = std::move(m_fullScreen);
    QWidget* lastRestored = nullptr;
    std::vector<QPointer<QWidget>> shown;
    for (FullScreenRecord::Entry& entry : record->entries) {
        KivoWindowController* controller = windowControllerWithInternalName(entry.internalName);
        if (entry.rootWindow) {
            auto* oldWindow = qobject_cast<QMainWindow*>(entry.oldWindow.data());
            QPointer<QWidget> responder = entry.rootWindow->focusWidget();
            if (oldWindow && entry.content)
                oldWindow->setCentralWidget(entry.content);
            entry.rootWindow->close();
            entry.rootWindow.reset();
            if (oldWindow) {
                oldWindow->show();
                oldWindow->raise();
                oldWindow->activateWindow();
                lastRestored = oldWindow;
            }
            if (responder)
                responder->setFocus();
            else if (entry.firstResponder)
                entry.firstResponder->setFocus();
        }
        if (!controller)
            continue;
        CCorvaneAppFullScreenSetLevel(controller->isWindowLoaded() ? controller->window() : nullptr,
                                      entry.stayedOnTop);
        if (entry.visible) {
            controller->putWindowFront(this, true);
            if (controller->isWindowLoaded())
                shown.emplace_back(controller->window());
        } else {
            controller->putWindowOut(this, true);
        }
    }
    for (const QPointer<QWidget>& bar : record->hiddenMenuBars) {
        if (bar)
            bar->show();
    }
    if (lastRestored && m_application) {
        m_application->makeKeyWindow(lastRestored);
        m_application->makeMainWindow(lastRestored);
        KeyWindowAfterMapping::makeKey(lastRestored, shown);
    }
    return true;
}

bool CCorvaneApp_inFullScreen()
{
    CCorvaneApp* app = CCorvaneApp::theApp();
    return app && app->inFullScreen();
}

bool CCorvaneApp_goFullScreen()
{
    CCorvaneApp* app = CCorvaneApp::theApp();
    return app ? app->goFullScreen() : true;
}

bool CCorvaneApp_goNormal()
{
    CCorvaneApp* app = CCorvaneApp::theApp();
    return app ? app->goNormal() : true;
}
