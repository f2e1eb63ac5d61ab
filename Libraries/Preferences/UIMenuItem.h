#pragma once

#include "Responder/NSValidatedUserInterfaceItem.h"

#include <cstdint>
#include <string>

class NSResponder;

// A menu item as a menu-bound target server drives it: it shows the
// command's shortcut as its key equivalent and is the sender of its own
// action when the server performs through it. The window side adapts its
// menu actions to this.
class UIMenuItem : public NSValidatedUserInterfaceItem {
public:
    bool isMenuItem() const override { return true; }
    // The item's fixed receiver; null lets the responder chain find one.
    virtual NSResponder* target() const { return nullptr; }
    // Shows `key` (empty: none) with the binder's modifier flags.
    virtual void setKeyEquivalent(const std::string& key, std::uint32_t modifierFlags) = 0;
    virtual std::string keyEquivalent() const = 0;
    virtual std::uint32_t keyEquivalentModifierMask() const = 0;
};
