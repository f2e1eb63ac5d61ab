#pragma once

#include "Responder/NSResponder.h"

#include <optional>
#include <string>

class CCmdUI;
class ExtendedValidatedUIItem;

// The base of the responders that engine objects put into the responder
// chain (see CResponder). Validation wraps the item and lets the subclass
// answer, either directly (validateExtendedUserInterfaceItem) or, more
// commonly, through a CCmdUI handed to the engine object's update handler
// (validateUserInterfaceItemBridge). A subclass that overrides neither is
// a programming error and raises NSInternalInconsistencyException.
//
// A responder made with posting notifications announces itself
// ("WeakResponderDidBornNotification") and, when it goes,
// ("WeakResponderWillDieNotification"), so that the application can put it
// into its responder chain and take it out again; one made without posts
// neither.
class BaseResponder : public NSResponder {
public:
    explicit BaseResponder(bool postingNotifications = false);
    ~BaseResponder() override;

    void postBornNotification();
    void postDieNotification();
    bool postsNotifications() const { return m_postingNotifications; }

    bool respondsToValidation() const override { return true; }
    bool validateUserInterfaceItem(NSValidatedUserInterfaceItem* item) override;
    std::string className() const override { return "BaseResponder"; }

protected:
    // The direct answer; empty: this responder does not validate this way.
    virtual std::optional<bool> validateExtendedUserInterfaceItem(
        ExtendedValidatedUIItem* item, const std::string& action);
    // Compares the action with its own and calls the matching update
    // handler with `cmdui`, whose enabled answer then decides; an unknown
    // action leaves cmdui disabled. Returns true when this responder
    // validates this way (the default returns false).
    virtual bool validateUserInterfaceItemBridge(CCmdUI* cmdui, const std::string& action);

private:
    bool m_postingNotifications = false;
};
