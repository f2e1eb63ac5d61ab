#include "Shell/ZVApplication.h"

#include "Responder/NSApplicationRef.h"
#include "Responder/NSResponder.h"
#include "Notifications/NSNotificationCenterRef.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMainWindow>

ZVApplication::ZVApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    connect(this, &QCoreApplication::aboutToQuit, this, &ZVApplication::noteTermination);
    // The program leaving the front: the first click that brings it back
    // only activates (the delegate's click-through answer); coming back, its
    // windows come to the front together.
    connect(this, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        NSNotificationCenterRef::defaultCenter().postNotificationName(
            state == Qt::ApplicationActive ? "NSApplicationDidBecomeActiveNotification"
                                           : "NSApplicationWillResignActiveNotification",
            this);
    });
}

ZVApplication::~ZVApplication() = default;

ZVApplication* ZVApplication::shared()
{
    return qobject_cast<ZVApplication*>(QCoreApplication::instance());
}

void ZVApplication::requestUpdate()
{
    if (m_delegate)
        m_delegate->setNeedsUpdate(true);
}

void ZVApplication::noteDidUpdate()
{
    // The windows are up to date with this event: observers refresh what
    // depends on it (the delegate's toolbar update, once per cycle).
    NSNotificationCenterRef::defaultCenter().postNotificationName("NSApplicationDidUpdateNotification", this);
}

void ZVApplication::enterModalMode()
{
    if (!inModalMode())
        requestUpdate();
    ++m_modalMode;
}

void ZVApplication::exitModalMode()
{
    --m_modalMode;
    if (!inModalMode())
        requestUpdate();
}

void ZVApplication::setIgnoringModalMode(bool flag)
{
    m_ignoringModalMode += flag ? 1 : -1;
}

bool ZVApplication::validateUserInterfaceItem(const std::string& action) const
{
    return !inModalMode() && action == "terminate:";
}

QWidget* ZVApplication::keyWindow() const
{
    return QApplication::activeWindow();
}

void ZVApplication::makeKeyWindow(QWidget* window)
{
    if (!window)
        return;
    window->raise();
    QApplication::setActiveWindow(window);
}

void ZVApplication::makeMainWindow(QWidget* window)
{
    m_mainWindow = window;
}

void ZVApplication::noteActivation(QWidget* window)
{
    // Panels, dialogs and popups become key without taking the main role.
    if (qobject_cast<QMainWindow*>(window) && window->isWindow() && window->windowType() == Qt::Window)
        m_mainWindow = window;
}

ZVApplication::ModalSession ZVApplication::beginModalSessionForWindow(QWidget* window)
{
    const ModalSession session = m_nextSession++;
    if (m_stopModalHandling) {
        window->show();
        return session;
    }
    QPointer<QWidget> key = keyWindow();
    QPointer<QWidget> main = mainWindow();
    enterModalMode();
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    makeKeyWindow(window);
    adoptModalSession(session, key, main);
    return session;
}

void ZVApplication::endModalSession(ModalSession session)
{
    if (m_stopModalHandling)
        return;
    exitModalMode();
    releaseModalSession(session);
}

void ZVApplication::adoptModalSession(ModalSession session, QWidget* key, QWidget* main)
{
    m_sessionState[session] = SessionWindows{key, main};
}

void ZVApplication::releaseModalSession(ModalSession session)
{
    const auto found = m_sessionState.find(session);
    if (found == m_sessionState.end())
        return;
    const SessionWindows windows = found->second;
    m_sessionState.erase(found);
    if (windows.oldMain)
        makeMainWindow(windows.oldMain);
    if (windows.oldKey)
        makeKeyWindow(windows.oldKey);
}

int ZVApplication::runModalForWindow(QWidget* window)
{
    QPointer<QWidget> key = keyWindow();
    QPointer<QWidget> main = mainWindow();
    m_inRunModalForWindow = true;
    const ModalSession session = beginModalSessionForWindow(window);
    QEventLoop loop;
    m_modalLoops.push_back(&loop);
    const int code = loop.exec();
    m_modalLoops.pop_back();
    window->hide();
    window->setWindowModality(Qt::NonModal);
    endModalSession(session);
    m_inRunModalForWindow = false;
    if (main)
        makeMainWindow(main);
    if (key)
        makeKeyWindow(key);
    return code;
}

void ZVApplication::stopModalWithCode(int code)
{
    if (!m_modalLoops.empty())
        m_modalLoops.back()->exit(code);
}

void ZVApplication::endSheet(QWidget* sheet, int returnCode)
{
    const int level = m_modalMode;
    if (sheet) {
        sheet->setProperty("returnCode", returnCode);
        sheet->hide();
    }
    m_modalMode = level;
}

namespace {

bool IsUpdateEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

// A key-down with Control alone whose key yields no character: it has no
// meaning anywhere in the program.
bool IsBareControlKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const bool noCharacter = key->key() == 0 || key->key() == Qt::Key_unknown;
    return noCharacter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

} // namespace

bool ZVApplication::sendEvent(QObject* receiver, QEvent* event)
{
    if (IsBareControlKey(event)) {
        beep();
        return true;
    }
    const bool consumed = m_delegate && m_delegate->preprocessEvent(receiver, event);
    bool handled = consumed;
    if (!consumed) {
        // Pressure comes only in tablet events here: they go on to the views.
        handled = QApplication::notify(receiver, event);
    }
    if (IsUpdateEvent(event->type()))
        requestUpdate();
    if (consumed)
        updateWindows();
    if (IsUpdateEvent(event->type()))
        noteDidUpdate();
    return handled;
}

bool ZVApplication::notify(QObject* receiver, QEvent* event)
{
    // Every widget of a window hears of its activation; the window itself
    // stands for them.
    if (event->type() == QEvent::WindowActivate && receiver->isWidgetType()
        && static_cast<QWidget*>(receiver)->isWindow()) {
        noteActivation(static_cast<QWidget*>(receiver));
        const bool handled = QApplication::notify(receiver, event);
        // The responder chain now starts in another window, whether the user
        // clicked it, the window manager raised it or the program did: the
        // menus, toolbars and palettes ask it again.
        requestUpdate();
        noteDidUpdate();
        return handled;
    }
    // Input reaches the window first and is then forwarded to its widgets;
    // the filter runs once, at the window.
    if (event->spontaneous() && receiver->isWindowType())
        return sendEvent(receiver, event);
    return QApplication::notify(receiver, event);
}

bool ZVApplication::sendAction(const std::string& action, NSResponder* target, NSValidatedUserInterfaceItem* sender)
{
    // A target that does not answer the action leaves it to the chain.
    const bool performed =
        NSApplicationRef_sendAction(action, target && target->respondsToAction(action) ? target : nullptr, sender);
    requestUpdate();
    noteDidUpdate();
    return performed;
}

void ZVApplication::updateWindows()
{
    for (QWidget* window : topLevelWidgets()) {
        if (window->isVisible())
            window->update();
    }
}

void ZVApplication::beep()
{
    QApplication::beep();
}

void ZVApplication::noteTermination()
{
    if (m_terminated)
        return;
    m_terminated = true;
    if (m_delegate)
        m_delegate->applicationWillTerminate();
}

void ZVApplication::terminate(NSValidatedUserInterfaceItem*)
{
    noteTermination();
    // Not quit(): that closes every window before the loop ends.
    QCoreApplication::exit(0);
}
