/*
 * Ties Qt actions and buttons to the responder chain by storing a selector, tag, optional target
 * and represented object as dynamic properties on each object. A trigger or click first validates
 * the item and only then sends the selector through NSApplicationRef_sendAction. The item is
 * wrapped in an adapter that answers the validated-item questions from those properties and from
 * the widget's checked state and text. An application-wide event filter hooks menus so they are
 * validated before showing. After input and focus events it schedules one zero-delay update that
 * revalidates toolbar actions and every registered button in visible windows.
 */
#include "QtCommandRouting.h"

#include "QtToolbar.h"

#include "Responder/NSApplicationRef.h"
#include "Responder/NSResponder.h"
#include "Responder/NSValidatedUserInterfaceItem.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QVariant>

#include <algorithm>
#include <vector>

namespace {

// These property names are shared by every routed object. A selector property that was never set
// reads as invalid, and that is how the setters recognise a first call.
const char kRoutedSelectorProperty[] = "quenloSelector";
const char kRoutedTagProperty[] = "quenloTag";
const char kRoutedTargetProperty[] = "quenloTarget";
const char kRoutedRepresentedProperty[] = "quenloRepresentedObject";
const char kRoutedMenuProperty[] = "quenloRoutedMenu";

std::string RoutedSelectorOf(const QObject* object)
{
    return object->property(kRoutedSelectorProperty).toString().toStdString();
}
// An object without a tag property reads as 0.
int RoutedTagOf(const QObject* object) { return object->property(kRoutedTagProperty).toInt(); }

NSResponder* RoutedTargetOf(const QObject* object)
{
    return static_cast<NSResponder*>(object->property(kRoutedTargetProperty).value<void*>());
}

// A non-checkable item answers no state rather than off.
std::optional<int> ItemCheckState(bool checkable, bool checked)
{
    if (!checkable)
        return std::nullopt;
    return checked ? NSOnState : NSOffState;
}

// A QAction as a validated item.
class QtActionItem : public NSValidatedUserInterfaceItem {
public:
    explicit QtActionItem(QAction* action)
        : m_action(action)
    {
    }

    std::string action() const override { return RoutedSelectorOf(m_action); }
    int tag() const override { return RoutedTagOf(m_action); }
    // An action counts as a menu item when any object it is associated with is a QMenu. The same
    // action placed only in a toolbar answers false.
    bool isMenuItem() const override
    {
        const auto owners = m_action->associatedObjects();
        return std::any_of(owners.begin(), owners.end(), [](QObject* o) { return qobject_cast<QMenu*>(o); });
    }
    bool setTag(int tag) override
    {
        m_action->setProperty(kRoutedTagProperty, tag);
        return true;
    }
    std::optional<int> state() const override { return ItemCheckState(m_action->isCheckable(), m_action->isChecked()); }
    // Any state other than off checks the item, so NSMixedState (-1) shows as on. The item is made
    // checkable so that the state can show at all.
    bool setState(int state) override
    {
        m_action->setCheckable(true);
        m_action->setChecked(state != NSOffState);
        return true;
    }
    std::optional<std::string> title() const override { return m_action->text().toStdString(); }
    bool setTitle(const std::string& title) override
    {
        m_action->setText(QString::fromStdString(title));
        return true;
    }
    void* representedObject() const override { return m_action->property(kRoutedRepresentedProperty).value<void*>(); }

private:
    QAction* m_action;
};

// A button as a validated item.
class QtButtonItem : public NSValidatedUserInterfaceItem {
public:
    // Unlike the action adapter, this one answers no represented object and never counts as a menu
    // item.
    explicit QtButtonItem(QAbstractButton* button)
        : m_button(button)
    {
    }

    std::string action() const override { return RoutedSelectorOf(m_button); }
    int tag() const override { return RoutedTagOf(m_button); }
    bool setTag(int tag) override
    {
        m_button->setProperty(kRoutedTagProperty, tag);
        return true;
    }
    std::optional<int> state() const override { return ItemCheckState(m_button->isCheckable(), m_button->isChecked()); }
    bool setState(int state) override
    {
        m_button->setCheckable(true);
        m_button->setChecked(state != NSOffState);
        return true;
    }
    std::optional<std::string> title() const override { return m_button->text().toStdString(); }
    bool setTitle(const std::string& title) override
    {
        m_button->setText(QString::fromStdString(title));
        return true;
    }

private:
    QAbstractButton* m_button;
};

std::vector<QPointer<QAbstractButton>>& RoutedButtons()
{
    // Holds every button given a selector, each registered once. Entries turn null when their
    // button is destroyed and are swept on the next toolbar update.
    static std::vector<QPointer<QAbstractButton>> buttons;
    return buttons;
}

// Validates a menu's actions as it shows and runs toolbar updates after
// input events, coalesced into one per turn of the event loop.
class RoutingFilter : public QObject {
public:
    // Parented to the application object, so it is deleted along with it.
    RoutingFilter()
        : QObject(qApp)
    {
        // A single-shot timer with zero interval fires once on the next turn of the event loop.
        // Because it is started only when inactive, a burst of events yields a single update.
        m_update.setSingleShot(true);
        m_update.setInterval(0);
        QObject::connect(&m_update, &QTimer::timeout, [] { QtCommandRouting_updateToolbars(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ActionAdded:
            // Menus are hooked as they get their items, so that validation
            // runs before they are sized, native menu bars included.
            if (auto* menu = qobject_cast<QMenu*>(watched))
                hookMenu(menu);
            break;
        case QEvent::Show:
            // A menu made before the routing was installed.
            if (auto* menu = qobject_cast<QMenu*>(watched); menu && hookMenu(menu))
                validateMenu(menu, true);
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::KeyRelease:
        case QEvent::FocusIn:
        case QEvent::WindowActivate:
        case QEvent::Close:
            if (!m_update.isActive())
                m_update.start();
            break;
        default:
            break;
        }
        // Never consumes the event; it only observes.
        return false;
    }

private:
    // Validates the menu whenever it is about to show; false when it
    // already was hooked.
    static bool hookMenu(QMenu* menu)
    {
        // The property flag keeps a menu from being connected twice, which would validate it twice
        // per show.
        if (menu->property(kRoutedMenuProperty).toBool())
            return false;
        menu->setProperty(kRoutedMenuProperty, true);
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { validateMenu(menu, false); });
        return true;
    }

    static void validateMenu(QMenu* menu, bool sized)
    {
        bool changed = false;
        for (QAction* action : menu->actions()) {
            if (RoutedSelectorOf(action).empty())
                continue;
            const QString before = action->text();
            QtAction_validate(action);
            changed |= action->text() != before;
        }
        // A new title may need a wider menu once it was sized.
        if (changed && sized)
            menu->adjustSize();
    }

    QTimer m_update;
};

void SendActionFrom(QAction* action)
{
    // Validated again when triggered, so a shortcut whose command has turned off since the last
    // update does nothing.
    if (!QtAction_validate(action))
        return;
    QtActionItem item(action);
    // A null target sends the selector down the responder chain.
    NSApplicationRef_sendAction(item.action(), nullptr, &item);
}

} // namespace

void QtAction_setSelector(QAction* action, const std::string& selector, int tag)
{
    if (!action)
        return;
    // Only the first call connects the trigger. A later call changes what is sent without making
    // one trigger send twice.
    const bool first = !action->property(kRoutedSelectorProperty).isValid();
    action->setProperty(kRoutedSelectorProperty, QString::fromStdString(selector));
    action->setProperty(kRoutedTagProperty, tag);
    if (first)
        QObject::connect(action, &QAction::triggered, action, [action] { SendActionFrom(action); });
}

std::string QtAction_selector(const QAction* action) { return action ? RoutedSelectorOf(action) : std::string(); }

int QtAction_tag(const QAction* action) { return action ? RoutedTagOf(action) : 0; }

void QtAction_setRepresentedObject(QAction* action, void* object)
{
    if (action)
        action->setProperty(kRoutedRepresentedProperty, QVariant::fromValue(object));
}

void* QtAction_representedObject(const QAction* action)
{
    return action ? action->property(kRoutedRepresentedProperty).value<void*>() : nullptr;
}

void QtButton_setSelector(QAbstractButton* button, const std::string& selector, NSResponder* target, int tag)
{
    if (!button)
        return;
    const bool first = !button->property(kRoutedSelectorProperty).isValid();
    button->setProperty(kRoutedSelectorProperty, QString::fromStdString(selector));
    button->setProperty(kRoutedTagProperty, tag);
    // The target is kept as a raw pointer in a property. A later call with another target, or with
    // null, replaces it.
    button->setProperty(kRoutedTargetProperty, QVariant::fromValue(static_cast<void*>(target)));
    if (!first)
        return;
    RoutedButtons().emplace_back(button);
    QObject::connect(button, &QAbstractButton::clicked, button, [button] {
        if (!QtButton_validate(button))
            return;
        QtButtonItem item(button);
        NSApplicationRef_sendAction(item.action(), RoutedTargetOf(button), &item);
    });
}

bool QtAction_validate(QAction* action)
{
    if (!action)
        return false;
    if (RoutedSelectorOf(action).empty())
        return action->isEnabled();
    QtActionItem item(action);
    // Actions validate against the chain with no target, while buttons validate against their
    // stored target.
    bool enabled = NSValidatedUserInterfaceItemRef_validate(&item, nullptr);
    action->setEnabled(enabled);
    return enabled;
}

bool QtButton_validate(QAbstractButton* button)
{
    if (!button)
        return false;
    if (RoutedSelectorOf(button).empty())
        return button->isEnabled();
    QtButtonItem item(button);
    bool enabled = NSValidatedUserInterfaceItemRef_validate(&item, RoutedTargetOf(button));
    button->setEnabled(enabled);
    return enabled;
}

void QtCommandRouting_updateToolbars()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Hidden windows are skipped.
        if (!window->isVisible())
            continue;
        for (QToolBar* bar : window->findChildren<QToolBar*>()) {
            // Toolbars made by identifier validate their own items.
            if (auto* toolbar = dynamic_cast<QtToolbar*>(bar)) {
                toolbar->validateVisibleItems();
                continue;
            }
            for (QAction* action : bar->actions()) {
                if (!RoutedSelectorOf(action).empty())
                    QtAction_validate(action);
            }
        }
    }
    auto& buttons = RoutedButtons();
    // Destroyed buttons are dropped before the pass.
    buttons.erase(
        std::remove_if(buttons.begin(), buttons.end(), [](const auto& b) { return b.isNull(); }), buttons.end());
    // Copied: validation may run code that makes or drops buttons.
    std::vector<QPointer<QAbstractButton>> current = buttons;
    for (const auto& button : current) {
        // Each pointer is checked again because validating an earlier button may have destroyed
        // this one. Buttons in hidden windows keep their last state.
        if (button && button->window()->isVisible())
            QtButton_validate(button);
    }
}

void QtCommandRouting_install()
{
    // The guarded pointer clears if the application deletes the filter, so a later call on a new
    // application installs it again. Without an application, nothing is installed.
    static QPointer<RoutingFilter> filter;
    if (filter || !qApp)
        return;
    filter = new RoutingFilter;
    qApp->installEventFilter(filter);
}
