/*
 * Keeps a category's commands, owning them and linking each back to the category, and passes its
 * changes on to the binder when one is set. Adds and removes are wrapped in the binder's push/pop
 * notification state, so a change made inside an outer push joins that push's single notification.
 * Dirty marks travel upward from command to category to binder; syncing travels downward, and a
 * category reaches its commands only while its own flag is set. Stored defaults are a flat
 * dictionary from command name to store form.
 */
#include "UICategory.h"

#include "UIBinder.h"
#include "UICommand.h"

UICategory::UICategory(std::string name) : m_name(std::move(name)) {}

UICategory::~UICategory()
{
    for (const auto& command : m_commands)
        command->setCategory(nullptr);
}

std::string UICategory::localizedName() const
{
    if (m_localizedName)
        return *m_localizedName;
    // Without an override or a binder the name gets a suffix: "File" gives "File_category".
    return m_binder ? m_binder->localizedNameForCategory(m_name) : m_name + "_category";
}

UICommand* UICategory::commandWithName(std::string_view name) const
{
    for (const auto& command : m_commands) {
        if (command->name() == name)
            return command.get();
    }
    return nullptr;
}

void UICategory::addCommand(std::unique_ptr<UICommand> command)
{
    // A null command is ignored and no change is noted.
    if (!command)
        return;
    if (m_binder)
        m_binder->pushNotificationState();
    command->setCategory(this);
    m_commands.push_back(std::move(command));
    if (m_binder) {
        m_binder->noteContentChanged();
        m_binder->popNotificationState();
    }
}

std::unique_ptr<UICommand> UICategory::removeCommand(UICommand* command)
{
    for (auto it = m_commands.begin(); it != m_commands.end(); ++it) {
        // Matched by pointer, not by name; a command not held here returns null and notes no
        // change.
        if (it->get() != command)
            continue;
        if (m_binder)
            m_binder->pushNotificationState();
        std::unique_ptr<UICommand> removed = std::move(*it);
        m_commands.erase(it);
        removed->setCategory(nullptr);
        if (m_binder) {
            m_binder->noteContentChanged();
            m_binder->popNotificationState();
        }
        return removed;
    }
    return nullptr;
}

void UICategory::markDirty()
{
    m_defaultsDirty = true;
    m_connectionsDirty = true;
    // Marks the binder too, so its own sync reaches this category.
    if (m_binder)
        m_binder->markDirty();
}

void UICategory::enforceDirtyState()
{
    // Each command's markDirty also marks this category and the binder, so the next sync rewrites
    // every command.
    for (const auto& command : m_commands)
        command->markDirty();
}

void UICategory::syncConnection()
{
    // A dirty command always marks its category, so a clean category has no dirty command to skip.
    if (!m_connectionsDirty)
        return;
    for (const auto& command : m_commands)
        command->syncConnection();
    m_connectionsDirty = false;
}

void UICategory::syncDefaultsToDictionary(PlistValue::Dictionary& dictionary)
{
    if (!m_defaultsDirty)
        return;
    for (const auto& command : m_commands) {
        // Every command of a dirty category gets an entry: commands that
        // never had a shortcut get the empty string.
        PlistValue& entry = dictionary[command->name()];
        // A clean command leaves the text as it is; a non-string entry is replaced by "".
        std::string text = entry.AsString() ? *entry.AsString() : std::string();
        command->syncDefaultsToString(text);
        entry = PlistValue(std::move(text));
    }
    m_defaultsDirty = false;
}

void UICategory::adoptDefaultsFromDictionary(const PlistValue::Dictionary* dictionary)
{
    if (!dictionary)
        return;
    for (const auto& command : m_commands) {
        const auto found = dictionary->find(command->name());
        // A name missing from the dictionary passes null, which keeps that command's shortcut.
        command->adoptDefaultsFromString(found != dictionary->end() ? &found->second : nullptr);
    }
    // The category is marked afterwards so the next sync visits its commands again.
    markDirty();
}
