/*
 * Keeps one command's shortcut in uniform form, with its modifiers masked, and links the command
 * to a shared target server. setShortcut first clears the same shortcut from every other holder in
 * the binder, then marks the command dirty, and the mark travels up to the category and binder. A
 * later syncConnection pushes the shortcut to the target in its table "target" form, while the
 * defaults calls turn it into or out of the store form.
 */
#include "UICommand.h"

#include "UIBinder.h"
#include "UICategory.h"
#include "UIlessTarget.h"

UICommand::UICommand(std::string name) : m_name(std::move(name)) {}

UICommand::~UICommand()
{
    // Disconnecting here stops the server from keeping a pointer to a destroyed command.
    setTarget(nullptr);
}

std::string UICommand::localizedName() const
{
    if (m_localizedName)
        return *m_localizedName;
    UIBinder* binder = m_category ? m_category->binder() : nullptr;
    return binder ? binder->localizedNameForCommand(m_name) : m_name + "_command";
}

std::string UICommand::localizedDescription() const
{
    if (m_localizedDescription)
        return *m_localizedDescription;
    UIBinder* binder = m_category ? m_category->binder() : nullptr;
    return binder ? binder->localizedDescriptionForCommand(m_name) : m_name + "_description";
}

void UICommand::setTarget(std::shared_ptr<UIlessTarget> server)
{
    // Setting the same server again does not disconnect and reconnect it; otherwise the old server
    // is disconnected before the new one is connected.
    if (server == m_target)
        return;
    if (m_target)
        m_target->disconnectFromCommand(this);
    m_target = std::move(server);
    if (m_target)
        m_target->connectToCommand(this);
}

bool UICommand::sameShortcut(const std::string& key, std::uint32_t flags) const
{
    // An empty key never matches, so clearing a shortcut always goes on and marks the command
    // dirty.
    return !key.empty() && key == m_shortcut && flags == m_modifiers;
}

void UICommand::setShortcut(const std::string& key, std::uint32_t flags)
{
    if (sameShortcut(key, flags))
        return;
    UIBinder* binder = m_category ? m_category->binder() : nullptr;
    if (binder) {
        // Each current holder is cleared through a nested setShortcut with an empty key.
        for (UICommand* holder : binder->commandsWithShortcut(key, flags))
            holder->setShortcut({}, 0);
    }
    // Masked first, so case follows the masked flags: ("s", shift plus an unlisted bit) stores
    // shift alone and "S".
    m_modifiers = UIBinder::uniformModifierFlags(flags);
    m_shortcut = UIBinder::uniformShortcutRepresentation(key, m_modifiers);
    markDirty();
}

void UICommand::markDirty()
{
    m_defaultsDirty = true;
    m_connectionsDirty = true;
    if (m_category)
        m_category->markDirty();
}

void UICommand::syncConnection()
{
    // With no target the flag stays set, so the shortcut is pushed on the first sync after a
    // target is set.
    if (!m_connectionsDirty || !m_target)
        return;
    m_target->setShortcut(UIBinder::replaceTargetRepresentation(m_shortcut), m_modifiers);
    m_connectionsDirty = false;
}

void UICommand::syncDefaultsToDictionary(PlistValue::Dictionary& dictionary)
{
    if (!m_defaultsDirty)
        return;
    dictionary["shortcut"] = PlistValue(UIBinder::storeRepresentationOfShortcut(m_shortcut, m_modifiers));
    m_defaultsDirty = false;
}

void UICommand::adoptDefaultsFromDictionary(const PlistValue::Dictionary* dictionary)
{
    if (!dictionary)
        return;
    const auto found = dictionary->find("shortcut");
    adoptDefaultsFromString(found != dictionary->end() ? &found->second : nullptr);
}

void UICommand::syncDefaultsToString(std::string& text)
{
    if (!m_defaultsDirty)
        return;
    // A clean command leaves the caller's text as it was.
    text = UIBinder::storeRepresentationOfShortcut(m_shortcut, m_modifiers);
    m_defaultsDirty = false;
}

void UICommand::adoptDefaultsFromString(const PlistValue* value)
{
    const std::string* text = value ? value->AsString() : nullptr;
    if (!text)
        return;
    std::uint32_t flags = 0;
    const std::string key = UIBinder::shortcutFromStoreRepresentation(*text, &flags);
    // Modifiers without a key are no shortcut: kept, they would be stored as
    // no shortcut and read back without them in the next run.
    setShortcut(key, key.empty() ? 0 : flags);
    // Marked even when setShortcut returned early on an equal shortcut, so the next defaults sync
    // rewrites the entry.
    markDirty();
}
