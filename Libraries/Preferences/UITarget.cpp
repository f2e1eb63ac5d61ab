/*
 * Adds menu items, owned by the target, to a target server. setShortcut runs the base behavior and
 * then copies the resulting shortcut onto each item as its key equivalent. Performing, and
 * checking whether performing is possible, tries the server's own action first and then each
 * item's action, with the item as sender.
 */
#include "UITarget.h"

#include "UIMenuItem.h"

#include <algorithm>

UITarget::~UITarget() = default;

int UITarget::tag() const
{
    return m_menuItems.empty() ? 0 : m_menuItems.front()->tag();
}

void UITarget::addMenuItem(std::unique_ptr<UIMenuItem> item)
{
    if (item)
        m_menuItems.push_back(std::move(item));
}

void UITarget::removeMenuItem(const UIMenuItem* item)
{
    std::erase_if(m_menuItems, [item](const auto& held) { return held.get() == item; });
}

void UITarget::setShortcut(const std::string& key, std::uint32_t modifierFlags)
{
    UIlessTarget::setShortcut(key, modifierFlags);
    for (const auto& item : m_menuItems) {
        // Each item is cleared first and set again only when there is a shortcut, so removing a
        // shortcut leaves no stale equivalent.
        item->setKeyEquivalent({}, 0);
        if (!shortcut().empty())
            item->setKeyEquivalent(shortcut(), this->modifierFlags());
    }
}

bool UITarget::performAction()
{
    if (UIlessTarget::performAction())
        return true;
    for (const auto& item : m_menuItems) {
        // Stops at the first item whose action succeeds.
        if (UIlessTarget::performAction(item->action(), item->target(), item.get()))
            return true;
    }
    return false;
}

bool UITarget::canPerformAction()
{
    if (UIlessTarget::canPerformAction())
        return true;
    return std::any_of(m_menuItems.begin(), m_menuItems.end(), [](const auto& item) {
        return UIlessTarget::canPerformAction(item->action(), item->target(), item.get());
    });
}
