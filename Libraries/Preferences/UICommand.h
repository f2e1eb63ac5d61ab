#pragma once

#include "UISyncProtocol.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class UICategory;
class UIlessTarget;

// One bindable command: a name, at most one shortcut (uniform key and
// masked flags) and the target server that performs it and shows its
// shortcut. No two commands of a binder hold the same shortcut.
class UICommand : public UISyncProtocol {
public:
    explicit UICommand(std::string name);
    ~UICommand() override;
    UICommand(const UICommand&) = delete;
    UICommand& operator=(const UICommand&) = delete;

    const std::string& name() const { return m_name; }
    std::string localizedName() const;
    std::string localizedDescription() const;
    void setLocalizedName(std::optional<std::string> name) { m_localizedName = std::move(name); }
    void setLocalizedDescription(std::optional<std::string> text) { m_localizedDescription = std::move(text); }
    UICategory* category() const { return m_category; }
    void setCategory(UICategory* category) { m_category = category; }

    UIlessTarget* target() const { return m_target.get(); }
    // Takes the server (dropping the one held before).
    void setTarget(std::shared_ptr<UIlessTarget> server);

    const std::string& shortcut() const { return m_shortcut; }
    std::uint32_t modifierFlags() const { return m_modifiers; }
    // Takes the shortcut away from every other command of the binder.
    void setShortcut(const std::string& key, std::uint32_t flags);
    bool sameShortcut(const std::string& key, std::uint32_t flags) const;

    void markDirty() override;
    bool needsConnectionSyncing() const override { return m_connectionsDirty; }
    bool needsDefaultsSyncing() const override { return m_defaultsDirty; }
    void syncConnection() override;
    // Writes the store form under "shortcut".
    void syncDefaultsToDictionary(PlistValue::Dictionary& dictionary) override;
    void adoptDefaultsFromDictionary(const PlistValue::Dictionary* dictionary) override;
    void syncDefaultsToString(std::string& text);
    // A null or non-string value keeps the shortcut.
    void adoptDefaultsFromString(const PlistValue* value);

private:
    std::string m_name;
    std::optional<std::string> m_localizedName;
    std::optional<std::string> m_localizedDescription;
    UICategory* m_category = nullptr;
    std::shared_ptr<UIlessTarget> m_target;
    std::string m_shortcut;
    std::uint32_t m_modifiers = 0;
    bool m_defaultsDirty = false;
    bool m_connectionsDirty = false;
};
