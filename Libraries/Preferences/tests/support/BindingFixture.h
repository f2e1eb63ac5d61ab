#pragma once

#include "UIBinder.h"
#include "UIMenuItem.h"
#include "UIResolverProtocol.h"
#include "UITarget.h"

#include "ScratchFolder.h"

#include <memory>
#include <string>
#include <vector>

// A menu item that records its key equivalent.
class RecordingMenuItem : public UIMenuItem {
public:
    explicit RecordingMenuItem(std::string action, int tag = 0) : m_action(std::move(action)), m_tag(tag) {}
    std::string action() const override { return m_action; }
    int tag() const override { return m_tag; }
    void setKeyEquivalent(const std::string& key, std::uint32_t flags) override
    {
        m_key = key;
        m_flags = flags;
        ++changes;
    }
    std::string keyEquivalent() const override { return m_key; }
    std::uint32_t keyEquivalentModifierMask() const override { return m_flags; }
    int changes = 0;

private:
    std::string m_action;
    int m_tag;
    std::string m_key;
    std::uint32_t m_flags = 0;
};

// The application's side of the binder: makes servers from connection
// entries ("menu" entries become recording menu items) and chains them
// behind a head server.
class ChainResolver : public UIResolverProtocol {
public:
    UIlessTarget head{nullptr, {}};
    std::vector<std::weak_ptr<UIlessTarget>> made;

    std::shared_ptr<UIlessTarget> serverForTargetDescription(const PlistValue::Dictionary& description) override;
};

// A bundle with an Info.plist naming a definitions list, the string table
// and a user-defaults file of its own.
class BindingBundle {
public:
    BindingBundle();
    ~BindingBundle();
    void writeDefinitions(const std::string& plistBody);
    void writeFile(const std::string& name, const std::string& bytes) { m_resources.WriteFile(name, bytes); }
    // Starts the user defaults afresh from the same file (a new run).
    void restartDefaults();
    std::string scratch(const std::string& name) const { return m_files / name; }

private:
    ScratchFolder m_resources;
    ScratchFolder m_files;
};

// Two categories, five commands (one in a category that is not listed),
// connections with menus, a keyboard-only one and a doubled one.
extern const char* const kTwoCategoryDefinitions;
