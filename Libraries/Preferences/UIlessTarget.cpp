/*
 * Implements keyboard-only command servers. Each holds an action, an optional target and a
 * shortcut stored in uniform form with masked modifier flags, and is linked into a doubly linked
 * chain. proceedEvent normalizes a key-down event the same way setShortcut normalized the
 * shortcut, then walks the chain from a given server to the first match. Performing asks the
 * application for a receiver, requires it to respond to the action and, when it validates, to
 * accept the server as sender.
 */
#include "UIlessTarget.h"

#include "UIBinder.h"
#include "UIKeyEvent.h"

#include "Responder/NSApplicationRef.h"
#include "Responder/NSResponder.h"

UIlessTarget::UIlessTarget(NSResponder* target, std::string action) : m_action(std::move(action)), m_target(target) {}

UIlessTarget::~UIlessTarget()
{
    chainOut();
}

void UIlessTarget::chainInAfter(UIlessTarget* server)
{
    // Unlinking first lets a chained server move; a null or self anchor leaves it in no chain.
    chainOut();
    if (!server || server == this)
        return;
    // Splicing directly after the anchor puts the newest server first: chaining a, b, c after head
    // gives head, c, b, a.
    m_next = server->m_next;
    server->m_next = this;
    m_prev = server;
    if (m_next)
        m_next->m_prev = this;
}

void UIlessTarget::chainOut()
{
    if (m_prev)
        m_prev->m_next = m_next;
    if (m_next)
        m_next->m_prev = m_prev;
    m_prev = nullptr;
    m_next = nullptr;
}

void UIlessTarget::connectToCommand(UICommand*)
{
    ++m_connections;
}

void UIlessTarget::disconnectFromCommand(UICommand*)
{
    if (m_connections > 0)
        --m_connections;
}

void UIlessTarget::setShortcut(const std::string& key, std::uint32_t modifierFlags)
{
    m_modifiers = UIBinder::uniformModifierFlags(modifierFlags);
    m_shortcut = UIBinder::uniformShortcutRepresentation(key, m_modifiers);
}

bool UIlessTarget::proceedShortcut(const std::string& key, std::uint32_t modifierFlags) const
{
    // An empty key never matches, so the head and servers without a shortcut are passed over.
    return !key.empty() && key == m_shortcut && modifierFlags == m_modifiers;
}

namespace {

// The responder that takes `action` now, or null when none would.
NSResponder* UIlessTargetWillingReceiver(const std::string& action, NSResponder* target,
                                         NSValidatedUserInterfaceItem* sender)
{
    if (action.empty())
        return nullptr;
    NSResponder* receiver = NSApplicationRef_targetForAction(action, target, sender);
    if (!receiver || !receiver->respondsToAction(action))
        return nullptr;
    // Only a receiver that validates can refuse, and it refuses by rejecting the sender item.
    if (receiver->respondsToValidation() && !receiver->validateUserInterfaceItem(sender))
        return nullptr;
    return receiver;
}

} // namespace

bool UIlessTarget::performAction(const std::string& action, NSResponder* target, NSValidatedUserInterfaceItem* sender)
{
    NSResponder* receiver = UIlessTargetWillingReceiver(action, target, sender);
    if (!receiver)
        return false;
    receiver->performAction(action, sender);
    return true;
}

bool UIlessTarget::canPerformAction(const std::string& action, NSResponder* target,
                                    NSValidatedUserInterfaceItem* sender)
{
    return UIlessTargetWillingReceiver(action, target, sender) != nullptr;
}

bool UIlessTarget::performAction()
{
    return performAction(m_action, m_target, this);
}

bool UIlessTarget::canPerformAction()
{
    return canPerformAction(m_action, m_target, this);
}

UIlessTarget* UIlessTarget::proceedEvent(const UIKeyEvent& event, UIlessTarget* first, bool perform)
{
    if (!event.keyDown || event.textHasFocus || !first)
        return nullptr;
    const std::uint32_t flags = UIBinder::uniformModifierFlags(event.modifierFlags);
    const std::string key = UIBinder::uniformShortcutRepresentation(
        UIBinder::replaceTargetRepresentation(event.charactersIgnoringModifiers), flags);
    for (UIlessTarget* server = first; server; server = server->m_next) {
        if (!server->proceedShortcut(key, flags))
            continue;
        if (!perform)
            return server;
        // The action may drop the command that holds the server.
        const std::shared_ptr<UIlessTarget> keep = server->weak_from_this().lock();
        // The walk ends at the first match even when its action fails; later servers with that
        // shortcut are not tried.
        return server->performAction() ? server : nullptr;
    }
    return nullptr;
}
