// The application object's side of command binding: the binder's resolver,
// the chain of target servers and the predispatching of events, the weak
// responders behind the application, the coalesced interface updates and
// the window commands of bindable controllers.
#include "Shell/CCorvaneApp.h"

#include "Shell/KivoWindowController.h"
#include "Shell/MenuRepository.h"
#include "Shell/ShellAssertion.h"
#include "Shell/ShellDocument.h"
#include "Shell/ZVApplication.h"

#include "EventPredispatcher.h"
#include "QtBindMenuItem.h"
#include "QtShortcutKeys.h"
#include "UIBinder.h"
#include "UICategory.h"
#include "UICommand.h"
#include "UITarget.h"
#include "UIWeakResponder.h"

#include "Notifications/NSNotificationQueueRef.h"

#include <QAction>
#include <QTimer>

// Builds one server from a binding description. "action" gives the selector with a colon added,
// "target" names the receiver, and "menu" lists menu paths. The mere presence of "fullscreen"
// enables full-screen use, whatever its value. The new server is chained behind the head server.
std::shared_ptr<UIlessTarget> CCorvaneApp::serverForTargetDescription(const PlistValue::Dictionary& description)
{
    const auto entry = [&](const char* key) -> const PlistValue* {
        const auto found = description.find(key);
        return found == description.end() ? nullptr : &found->second;
    };
    const PlistValue* action = entry("action");
    // A missing or non-string action gives an empty selector.
    const std::string selector =
        action && action->AsString() ? UIBinder_selectorNameWithColon(*action->AsString()) : std::string();
    const PlistValue* target = entry("target");
    // Only the name "application" resolves, to this delegate; any other name, or no target, leaves
    // the receiver null.
    NSResponder* receiver = target ? actionTargetWithName(target->AsString()) : nullptr;

    std::shared_ptr<UIlessTarget> server;
    const PlistValue* menu = entry("menu");
    // With a menu array the server is a UITarget that also drives menu items. Paths that do not
    // resolve, separators and items that open submenus are dropped silently.
    if (menu && menu->AsArray()) {
        auto bound = std::make_shared<UITarget>(receiver, selector);
        MenuRepository* repository = MenuRepository::sharedRepository();
        for (const PlistValue& path : *menu->AsArray()) {
            QObject* found = path.AsString() && repository ? repository->resolveMenuPath(*path.AsString()) : nullptr;
            auto* item = qobject_cast<QAction*>(found);
            if (item && !item->isSeparator() && !item->menu())
                bound->addMenuItem(std::make_unique<QtBindMenuItem>(item));
        }
        server = std::move(bound);
    } else {
        server = std::make_shared<UIlessTarget>(receiver, selector);
    }
    server->setWorksInFullScreenMode(entry("fullscreen") != nullptr);
    server->chainInAfter(firstServer());
    return server;
}

NSResponder* CCorvaneApp::actionTargetWithName(const std::string* name)
{
    return name && *name == "application" ? this : nullptr;
}

// Created lazily, so servers built before any event still have a head to chain behind. The head
// has a null receiver and an empty selector. predispatchEvent treats a missing head as meaning
// there are no bindings.
UIlessTarget* CCorvaneApp::firstServer()
{
    if (!m_firstServer)
        m_firstServer = std::make_shared<UIlessTarget>(nullptr, std::string());
    return m_firstServer.get();
}

// The reporter is set before create, so any report made while the binder is built also reaches the
// log.
void CCorvaneApp::makeBinder()
{
    UIBinder::setExceptionReporter([](const std::string& text) { ShellLog("command binding: " + text); });
    m_binder = UIBinder::create(this);
}

// The predispatcher sees each event first. Shortcut overrides are then claimed for bound keys, key
// presses search the chain from the head, and every other event type passes through unconsumed.
bool CCorvaneApp::predispatchEvent(QObject* receiver, QEvent* event)
{
    if (m_predispatcher && m_predispatcher->preprocessEvent(receiver, event))
        return true;
    if (!m_firstServer)
        return false;
    if (event->type() == QEvent::ShortcutOverride)
        return claimBoundShortcut(event);
    if (event->type() != QEvent::KeyPress)
        return false;
    UIlessTarget* found = UIlessTarget::proceedEvent(QtShortcut_keyEvent(event), m_firstServer.get(), false);
    if (!found)
        return false;
    // The server may go with the command it performs (a window unloaded).
    const std::shared_ptr<UIlessTarget> keep = found->shared_from_this();
    // The local shared_ptr keeps the server alive until performAction returns, and its result
    // tells whether the event was consumed.
    return found->performAction();
}

bool CCorvaneApp::claimBoundShortcut(QEvent* event)
{
    // Qt matches the menus' key equivalents before the key-down reaches any
    // window, yet the bound commands come first (a window-menu item may
    // carry the same key): a key that a server would perform is kept from
    // the menus, and the key-down that follows performs it.
    UIlessTarget* found = UIlessTarget::proceedEvent(QtShortcut_keyEvent(event), m_firstServer.get(), false);
    // A key is claimed only when its server can perform now; otherwise the menus' key equivalents
    // still get it.
    if (!found || !found->canPerformAction())
        return false;
    event->accept();
    return true;
}

void CCorvaneApp::handleObservedNotification(const NSNotification& notification)
{
    const std::string& name = notification.name;
    if (name == "NSApplicationDidUpdateNotification") {
        applicationDidUpdateNotification();
    } else if (name == "NSApplicationWillResignActiveNotification") {
        m_applicationWasInactive = true;
    } else if (name == "NSApplicationDidBecomeActiveNotification") {
        applicationDidBecomeActive();
    } else if (name == "WeakResponderDidBornNotification") {
        NSResponder* responder = UIWeakResponder_responderOf(notification.sender);
        ShellAssert(responder != nullptr,
                    "-[CCorvaneApp weakResponderDidBorn:] -- incoming object is not of NSResponder class");
        // A newly born weak responder is inserted into the chain at this delegate. A dying one is
        // handed to NSResponder_replaceResponder with null.
        NSResponder_insertResponder(responder, nullptr, this);
    } else if (name == "WeakResponderWillDieNotification") {
        NSResponder* responder = UIWeakResponder_responderOf(notification.sender);
        ShellAssert(responder != nullptr,
                    "-[CCorvaneApp weakResponderWillDie:] -- incoming object is not of NSResponder class");
        NSResponder_replaceResponder(responder, nullptr, this);
    } else if (name == "InstallEventPredispatcherNotification") {
        // The first installed predispatcher wins, and later installs are ignored while it is set.
        // Removal clears it only when the sender's predispatcher is the current one, so a stale
        // remove cannot drop another.
        if (EventPredispatcherProtocol* predispatcher = EventPredispatcher_of(notification.sender); !m_predispatcher)
            m_predispatcher = predispatcher;
    } else if (name == "RemoveEventPredispatcherNotification") {
        EventPredispatcherProtocol* predispatcher = EventPredispatcher_of(notification.sender);
        if (predispatcher && predispatcher == m_predispatcher)
            m_predispatcher = nullptr;
    } else if (name == "UIBinderPreferencesChangedNotification") {
        // On the next pass of the event loop, so that every menu bar shows
        // the new key equivalents.
        QTimer::singleShot(0, this, [this] { updateMenuBarForModeNamed(activeModeName()); });
    } else if (name == "NSWindowDidMiniaturizeNotification" || name == "NSWindowDidDeminiaturizeNotification") {
        // Miniaturizing only marks the interface; the update is posted on the next update
        // notification.
        setNeedsUpdate(true);
    }
}

void CCorvaneApp::applicationDidUpdateNotification()
{
    // Not every edit passes the history (the project's settings do not):
    // after each event the windows' edited marks catch up with the document.
    if (m_currentDocument)
        m_currentDocument->synchronizeWindowsEditedMark();
    // After a cycle with nothing pending, no notification goes out.
    if (!m_needsUpdate)
        return;
    NSNotification update{"ToolbarUpdateNotification", m_application, {}};
    if (m_application && m_application->inModalMode()) {
        NSNotificationCenterRef::defaultCenter().postNotification(update);
    } else {
        // Idle posting with coalescing on name and sender collapses several pending updates into
        // one, so a burst of setNeedsUpdate calls yields one notification.
        NSNotificationQueueRef::defaultQueue().enqueueNotification(
            std::move(update), NSNotificationQueueRef::PostWhenIdle,
            NSNotificationQueueRef::CoalescingOnName | NSNotificationQueueRef::CoalescingOnSender);
    }
    // Cleared after posting, so the next cycle stays silent until setNeedsUpdate(true) is called
    // again.
    setNeedsUpdate(false);
}

// Sends "arrangeInFront:" through this responder, which brings every window forward on activation.
void CCorvaneApp::applicationDidBecomeActive() { performAction("arrangeInFront:", nullptr); }

// Returns false once, for the first click after the application resigned active, and then resets.
// For example: resign, click gives false, and the next click gives true.
bool CCorvaneApp::wantsClickThrough()
{
    const bool wants = !m_applicationWasInactive;
    m_applicationWasInactive = false;
    return wants;
}

void CCorvaneApp::addWindowCommand(KivoWindowController* controller, const std::vector<QAction*>& items)
{
    // Only bindable controllers get a command, and only when a binder exists and the controller's
    // category is found.
    if (!m_binder || !controller->bindable())
        return;
    UICategory* category = m_binder->categoryWithName(controller->commandCategoryName());
    if (!category)
        return;
    // The command is named by the controller's internal name, which is how removeWindowCommand
    // finds it again.
    auto command = std::make_unique<UICommand>(controller->internalName());
    command->setLocalizedName(controller->localizedCommandName().toStdString());
    if (const std::optional<QString>& description = controller->localizedCommandDescription())
        command->setLocalizedDescription(description->toStdString());
    // The server has no receiver; it only drives the controller's menu items, and null items are
    // skipped.
    auto server = std::make_shared<UITarget>(nullptr, std::string());
    for (QAction* item : items) {
        if (item)
            server->addMenuItem(std::make_unique<QtBindMenuItem>(item));
    }
    server->setWorksInFullScreenMode(controller->supportsFullScreenMode());
    server->chainInAfter(firstServer());
    command->setTarget(std::move(server));
    category->addCommand(std::move(command));
}

void CCorvaneApp::removeWindowCommand(KivoWindowController* controller)
{
    if (!m_binder || !controller->bindable())
        return;
    // Looks up the same category and internal name; an unknown category makes this a no-op.
    if (UICategory* category = m_binder->categoryWithName(controller->commandCategoryName()))
        category->removeCommand(category->commandWithName(controller->internalName()));
}

// These wrappers do nothing when no shared application exists.
void CCorvaneApp_stopModalHandling()
{
    if (ZVApplication* application = ZVApplication::shared())
        application->StopModalHandling();
}

void CCorvaneApp_resumeModalHandling()
{
    if (ZVApplication* application = ZVApplication::shared())
        application->ResumeModalHandling();
}
