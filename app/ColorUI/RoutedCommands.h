#pragma once

#include "Responder/NSResponder.h"

#include <functional>
#include <string>

// A page's own commands as one responder of the routing layer: its buttons
// and menu items send and validate them there like every other command, so
// an interface assertion one of them raises is reported by the routing
// layer instead of unwinding through the toolkit's event loop. Created with
// new and given back with release().
class RoutedCommands : public NSResponder {
public:
    using Validator = std::function<bool(const std::string& action)>;

    explicit RoutedCommands(Validator validator) : m_validator(std::move(validator)) {}

    void add(std::string action, std::function<void()> run);
    // Sends the action to this responder; false when it was not performed.
    bool send(const std::string& action);
    // Whether an item with that action is enabled.
    bool validate(const std::string& action);

    bool respondsToValidation() const override { return true; }
    bool validateUserInterfaceItem(NSValidatedUserInterfaceItem* item) override;

private:
    Validator m_validator;
};
