#pragma once

#include <optional>
#include <string>

// A menu item, toolbar item or control that sends an action and that the
// responder chain validates. The Qt side adapts its actions and buttons to
// this interface. The first two operations every item answers; the rest are
// answered only by items that have that property (the defaults say "does
// not answer").
class NSValidatedUserInterfaceItem {
public:
    virtual ~NSValidatedUserInterfaceItem() = default;

    // The selector of the item's action ("onGridOnOff:"); empty for none.
    virtual std::string action() const = 0;
    virtual int tag() const = 0;

    // True for an item of a menu.
    virtual bool isMenuItem() const { return false; }
    // Each setter answers whether the item took the value.
    virtual bool setTag(int tag) { return false; }
    virtual std::optional<int> state() const { return std::nullopt; }
    virtual bool setState(int state) { return false; }
    virtual std::optional<std::string> title() const { return std::nullopt; }
    virtual bool setTitle(const std::string& title) { return false; }
    virtual void* representedObject() const { return nullptr; }
};

// Item states as buttons and menu items show them.
enum : int {
    NSOffState = 0,
    NSOnState = 1,
    NSMixedState = -1,
};
