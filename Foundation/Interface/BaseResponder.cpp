/*
 * Ties a responder's lifetime to two notifications when posting is on. It answers item validation
 * by trying validateExtendedUserInterfaceItem first, then validateUserInterfaceItemBridge through
 * a temporary CCmdUI; with neither overridden, validation throws.
 */
#include "Interface/BaseResponder.h"

#include "Interface/CCmdUI.h"

#include "Notifications/NSNotificationCenterRef.h"

BaseResponder::BaseResponder(bool postingNotifications)
    : m_postingNotifications(postingNotifications)
{
    if (m_postingNotifications)
        postBornNotification();
}

BaseResponder::~BaseResponder()
{
    if (m_postingNotifications)
        postDieNotification();
}

// Announced first: the application takes only announced responders into its
// chain (the notification's object is untyped).
void BaseResponder::postBornNotification()
{
    NSResponder* self = this;
    NSResponder_announceWeak(self);
    NSNotificationCenterRef::defaultCenter().postNotificationName("WeakResponderDidBornNotification", self);
}

void BaseResponder::postDieNotification()
{
    NSResponder* self = this;
    // Posted before the withdrawal, the reverse of the birth order, so the responder is still
    // announced while observers run.
    NSNotificationCenterRef::defaultCenter().postNotificationName("WeakResponderWillDieNotification", self);
    NSResponder_withdrawWeak(self);
}

bool BaseResponder::validateUserInterfaceItem(NSValidatedUserInterfaceItem* item)
{
    // The wrapper lives on the stack: it is used only during this call.
    ExtendedValidatedUIItem wrapper(item);
    // A null item is validated under an empty action name.
    const std::string action = item ? item->action() : std::string();
    if (std::optional<bool> answer = validateExtendedUserInterfaceItem(&wrapper, action))
        return *answer;
    CCmdUI* cmdui = ValidatedUIItem_create(&wrapper);
    bool bridged = false;
    // The catch frees cmdui before rethrowing, so a throwing bridge does not leak it.
    try {
        bridged = validateUserInterfaceItemBridge(cmdui, action);
    } catch (...) {
        ValidatedUIItem_delete(cmdui);
        throw;
    }
    // Enabled is read before the CCmdUI is deleted; a false bridge result still throws whatever it
    // holds.
    const bool enabled = ValidatedUIItem_isEnabled(cmdui);
    ValidatedUIItem_delete(cmdui);
    if (!bridged) {
        throw NSInternalInconsistencyException(className()
            + " must implement validateUserInterfaceItem:, validateExtendedUserInterfaceItem:action: or "
              "validateUserInterfaceItemBridge:action:");
    }
    return enabled;
}

std::optional<bool> BaseResponder::validateExtendedUserInterfaceItem(ExtendedValidatedUIItem*, const std::string&)
{
    return std::nullopt;
}

bool BaseResponder::validateUserInterfaceItemBridge(CCmdUI*, const std::string&) { return false; }
