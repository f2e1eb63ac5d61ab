/*
 * Connects the mode-switch controls to the program. A small adapter wraps each sender so the
 * responder chain can validate it and send its action. The environment reads the color variant
 * from the user defaults, and installing it also forwards every user-defaults change notification
 * to the controls. The environment is a function-local static, so the pointer handed over stays
 * valid for the rest of the program.
 */
#include "Shell/Toolbars/ModeSwitchProgramEnvironment.h"

#include "ModeSwitchCell.h"
#include "ModeSwitchEnvironment.h"

#include "Defaults/NSUserDefaultsRef.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Responder/NSApplicationRef.h"
#include "Responder/NSResponder.h"
#include "Responder/NSValidatedUserInterfaceItem.h"

namespace {

// A control or cell as the responder chain sees its sender.
class ModeSwitchSenderItem final : public NSValidatedUserInterfaceItem {
public:
    explicit ModeSwitchSenderItem(const ModeSwitchSender& sender) : m_sender(sender) {}

    std::string action() const override { return m_sender.action; }
    int tag() const override { return m_sender.tag; }
    std::optional<int> state() const override
    {
        // A sender without a cell reports no state, so a validator sees it as stateless.
        return m_sender.cell ? std::optional<int>(m_sender.cell->state()) : std::nullopt;
    }
    bool setState(int state) override
    {
        // Only a sender with a cell can take a state; false tells the caller that nothing was set.
        if (!m_sender.cell)
            return false;
        m_sender.cell->setState(state);
        return true;
    }

private:
    // Holds a reference, not a copy, so each use makes the item on the stack for the length of one
    // call only.
    const ModeSwitchSender& m_sender;
};

class ModeSwitchProgramEnvironment final : public ModeSwitchEnvironment {
public:
    bool validateAction(const ModeSwitchSender& sender) override
    {
        ModeSwitchSenderItem item(sender);
        return NSValidatedUserInterfaceItemRef_validate(&item, static_cast<NSResponder*>(sender.target));
    }

    bool sendAction(const ModeSwitchSender& sender) override
    {
        ModeSwitchSenderItem item(sender);
        return NSApplicationRef_sendAction(sender.action, static_cast<NSResponder*>(sender.target), &item);
    }

    int colorVariant() override
    {
        return static_cast<int>(NSUserDefaultsRef::standardUserDefaults().integerForKey("AppleAquaColorVariant"));
    }
};

} // namespace

void ModeSwitchProgramEnvironment_install()
{
    static ModeSwitchProgramEnvironment environment;
    // A second call finds this same static already installed and returns, so the observer is added
    // only once.
    if (ModeSwitch_environment() == &environment)
        return;
    ModeSwitch_setEnvironment(&environment);
    NSNotificationCenterRef::defaultCenter().addObserver(
        &environment, [](const NSNotification&) { ModeSwitch_userDefaultsDidChange(); },
        "NSUserDefaultsDidChangeNotification");
}
