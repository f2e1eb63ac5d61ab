#include "QtBindMenuItem.h"

#include "QtCommandRouting.h"
#include "QtShortcutKeys.h"

#include <QAction>
#include <QMenu>

QtBindMenuItem::QtBindMenuItem(QAction* action) : m_action(action) {}

std::string QtBindMenuItem::action() const
{
    return QtAction_selector(m_action);
}

int QtBindMenuItem::tag() const
{
    return QtAction_tag(m_action);
}

std::optional<int> QtBindMenuItem::state() const
{
    if (!m_action || !m_action->isCheckable())
        return std::nullopt;
    return m_action->isChecked() ? NSOnState : NSOffState;
}

std::optional<std::string> QtBindMenuItem::title() const
{
    return m_action ? std::optional<std::string>(m_action->text().toStdString()) : std::nullopt;
}

void* QtBindMenuItem::representedObject() const
{
    return QtAction_representedObject(m_action);
}

void QtBindMenuItem::setKeyEquivalent(const std::string& key, std::uint32_t modifierFlags)
{
    m_key = key;
    m_modifiers = key.empty() ? 0 : modifierFlags;
    if (!m_action)
        return;
    // Shown in the menu, never matched by Qt's shortcut map: the action is
    // only in menus, and a widget-context shortcut of a menu action counts
    // only while the menu bar itself has the focus.
    m_action->setShortcutContext(Qt::WidgetShortcut);
    m_action->setShortcut(QtShortcut_keySequence(m_key, m_modifiers));
}
