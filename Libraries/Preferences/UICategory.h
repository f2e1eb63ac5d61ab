/*
 * Declares a named group of bindable commands that owns its commands, points back to the binder
 * without owning it, and keeps two dirty flags for the UISyncProtocol sync.
 */
#pragma once

#include "UISyncProtocol.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UIBinder;
class UICommand;

// A named group of bindable commands, owned by the binder.
class UICategory : public UISyncProtocol {
public:
    explicit UICategory(std::string name);
    ~UICategory() override;
    UICategory(const UICategory&) = delete;
    UICategory& operator=(const UICategory&) = delete;

    const std::string& name() const { return m_name; }
    std::string localizedName() const;
    // Passing nullopt drops the override and falls back to the binder's string table.
    void setLocalizedName(std::optional<std::string> name) { m_localizedName = std::move(name); }
    UIBinder* binder() const { return m_binder; }
    // Only sets the pointer; the binder's list of categories is not changed.
    void setBinder(UIBinder* binder) { m_binder = binder; }

    UICommand* commandWithName(std::string_view name) const;
    const std::vector<std::unique_ptr<UICommand>>& allCommands() const { return m_commands; }
    // Appends the command (leaving the category it was in: pass it from
    // there with removeCommand).
    void addCommand(std::unique_ptr<UICommand> command);
    // Hands ownership back to the caller; null when the command is not held here.
    std::unique_ptr<UICommand> removeCommand(UICommand* command);

    void markDirty() override;
    bool needsConnectionSyncing() const override { return m_connectionsDirty; }
    bool needsDefaultsSyncing() const override { return m_defaultsDirty; }
    void syncConnection() override;
    void syncDefaultsToDictionary(PlistValue::Dictionary& dictionary) override;
    void adoptDefaultsFromDictionary(const PlistValue::Dictionary* dictionary) override;
    void enforceDirtyState();

private:
    std::string m_name;
    // Empty unless set, when the binder's string table supplies the text.
    std::optional<std::string> m_localizedName;
    // Not owned; null leaves add and remove without notifications.
    UIBinder* m_binder = nullptr;
    std::vector<std::unique_ptr<UICommand>> m_commands;
    // Set by markDirty, cleared only by the matching sync.
    bool m_defaultsDirty = false;
    bool m_connectionsDirty = false;
};
