#pragma once

#include "UIMenuItem.h"

#include <QPointer>

class QAction;

// A routed menu action (QtCommandRouting.h) as a menu-bound target server
// drives it. The server's key equivalent is shown on the action but never
// fires from it: the key dispatch performs bound shortcuts, so a key press
// runs its command once.
class QtBindMenuItem : public UIMenuItem {
public:
    explicit QtBindMenuItem(QAction* action);

    QAction* qAction() const { return m_action; }

    std::string action() const override;
    int tag() const override;
    std::optional<int> state() const override;
    std::optional<std::string> title() const override;
    void* representedObject() const override;

    void setKeyEquivalent(const std::string& key, std::uint32_t modifierFlags) override;
    std::string keyEquivalent() const override { return m_key; }
    std::uint32_t keyEquivalentModifierMask() const override { return m_modifiers; }

private:
    QPointer<QAction> m_action;
    std::string m_key;
    std::uint32_t m_modifiers = 0;
};
