#pragma once

#include "UISyncProtocol.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class UICategory;
class UICommand;
class UIResolverProtocol;

// The registry of user-bindable commands: categories of commands built from
// the definitions list the Info.plist names under "UIBindDefinitions", each
// command with at most one shortcut and one target server. The user's
// shortcuts live in the user default "CommandBinding" (command name to store
// form); revert reads them into the commands, apply writes them back and
// pushes every changed shortcut to its server. One binder per run.
class UIBinder : public UISyncProtocol {
public:
    // The modifier flags that count: shift, control, option, command and
    // numeric pad.
    static constexpr std::uint32_t kShiftKeyMask = 0x00020000;
    static constexpr std::uint32_t kControlKeyMask = 0x00040000;
    static constexpr std::uint32_t kAlternateKeyMask = 0x00080000;
    static constexpr std::uint32_t kCommandKeyMask = 0x00100000;
    static constexpr std::uint32_t kNumericPadKeyMask = 0x00200000;
    static constexpr std::uint32_t kModifierMask = 0x003E0000;

    // Shortcut forms. An empty key is no shortcut.
    static std::uint32_t uniformModifierFlags(std::uint32_t flags) { return flags & kModifierMask; }
    // The key in upper case with shift among the flags, else in lower case.
    static std::string uniformShortcutRepresentation(const std::string& key, std::uint32_t flags);
    // "shift-cmd-S": the flags' words, then the key in upper case.
    static std::string storeRepresentationOfShortcut(const std::string& key, std::uint32_t flags);
    // Parses a store form; the key in uniform form ("" when none).
    static std::string shortcutFromStoreRepresentation(const std::string& store, std::uint32_t* flags);
    // What the user reads: "Shift+Ctrl+S" (Meta, Alt, Shift, Ctrl, Num).
    static std::string userRepresentationOfShortcut(const std::string& key, std::uint32_t flags);
    // The replace table ("UIBindReplaceTable"): the entry's value for the
    // key, or the key itself.
    static std::string replaceShortcut(const std::string& key, std::string_view representation);
    static std::string replaceUserRepresentation(const std::string& key);
    static std::string replaceTargetRepresentation(const std::string& key);

    // Builds the binder from the definitions list; null when the list is
    // missing or no dictionary. The result becomes the shared binder.
    static std::unique_ptr<UIBinder> create(UIResolverProtocol* resolver);
    ~UIBinder() override;
    UIBinder(const UIBinder&) = delete;
    UIBinder& operator=(const UIBinder&) = delete;

    static UIBinder* sharedBinder();

    UICategory* categoryWithName(std::string_view name) const;
    const std::vector<std::unique_ptr<UICategory>>& allCategories() const { return m_categories; }
    std::vector<UICommand*> allCommands() const;
    std::vector<UICommand*> commandsWithShortcut(const std::string& key, std::uint32_t flags) const;

    void revert();
    void apply();
    bool importBindingsFromFile(const std::filesystem::path& path);
    bool exportBindingsToFile(const std::filesystem::path& path);

    void markDirty() override;
    bool needsConnectionSyncing() const override { return m_connectionsDirty; }
    bool needsDefaultsSyncing() const override { return m_defaultsDirty; }
    void syncConnection() override;
    void syncDefaultsToDictionary(PlistValue::Dictionary& dictionary) override;
    void adoptDefaultsFromDictionary(const PlistValue::Dictionary* dictionary) override;

    // String-table texts ("UIBindStrings"); the key itself when missing.
    std::string localizedNameForCommand(const std::string& name) const;
    std::string localizedDescriptionForCommand(const std::string& name) const;
    std::string localizedNameForCategory(const std::string& name) const;

    UIResolverProtocol* resolver() const { return m_resolver; }

    // Categories and commands added or removed inside a push/pop pair make
    // one "UIBinderContentChangedNotification".
    void addCategory(std::unique_ptr<UICategory> category);
    std::unique_ptr<UICategory> removeCategory(UICategory* category);
    void pushNotificationState() { ++m_accumState; }
    void popNotificationState();
    void noteContentChanged();

    // Where revert and apply report a failure (the program's exception
    // report); standard error by default.
    static void setExceptionReporter(std::function<void(const std::string&)> reporter);

private:
    explicit UIBinder(UIResolverProtocol* resolver);
    bool constructFromDefinitionsFileName(const std::string& name);
    void enforceDirtyState();

    std::string m_stringsFileName = "UIBindStrings";
    std::vector<std::unique_ptr<UICategory>> m_categories;
    UIResolverProtocol* m_resolver;
    bool m_defaultsDirty = false;
    bool m_connectionsDirty = false;
    int m_accumState = 0;
    bool m_changed = false;
};

// The selector name of a definitions entry's "action": a ":" is appended
// unless the name ends with one.
std::string UIBinder_selectorNameWithColon(const std::string& name);
