/*
 * Routes the onion skin's menu and toolbar actions through one table. Each row pairs a selector
 * with the control entry point that runs it and the update handler that validates it. The
 * constructor registers one action per row, and validation looks the selector up in the same
 * table. A new item therefore needs only a new row here.
 */
#include "Controls/OnionSkinResponder.h"

#include "Controls/COnionSkinControl.h"

#include "Interface/CCmdUI.h"

namespace {

// Selectors must match the action names exactly, trailing colon included, because lookup compares
// whole strings.
struct OnionSkinResponderAction {
    const char* selector;
    void (*command)(COnionSkinControl*);
    void (*update)(COnionSkinControl*, CCmdUI*);
    // Toggle and cycle items carry no mark; the responder enables them.
    bool enableHere;
};

// Thirteen rows. For example, onNextDrawingToggle: is updated by its handler and then enabled
// here. onNextDrawingOne: is left to its handler alone.
const OnionSkinResponderAction kOnionSkinResponderActions[] = {
    {"onOnionSkin:", OnionSkinControl_onOnionSkin, OnionSkinControl_updateOnionSkin, false},
    {"onNextDrawingToggle:", OnionSkinControl_onNextDrawingToggle, OnionSkinControl_updateNextDrawingToggle, true},
    {"onNextDrawingCycle:", OnionSkinControl_onNextDrawingCycle, OnionSkinControl_updateNextDrawingCycle, true},
    {"onNextDrawingNone:", OnionSkinControl_onNextDrawingNone, OnionSkinControl_updateNextDrawingNone, false},
    {"onNextDrawingOne:", OnionSkinControl_onNextDrawingOne, OnionSkinControl_updateNextDrawingOne, false},
    {"onNextDrawingTwo:", OnionSkinControl_onNextDrawingTwo, OnionSkinControl_updateNextDrawingTwo, false},
    {"onNextDrawingThree:", OnionSkinControl_onNextDrawingThree, OnionSkinControl_updateNextDrawingThree, false},
    {"onPreviousDrawingToggle:", OnionSkinControl_onPreviousDrawingToggle,
     OnionSkinControl_updatePreviousDrawingToggle, true},
    {"onPreviousDrawingCycle:", OnionSkinControl_onPreviousDrawingCycle, OnionSkinControl_updatePreviousDrawingCycle,
     true},
    {"onPreviousDrawingNone:", OnionSkinControl_onPreviousDrawingNone, OnionSkinControl_updatePreviousDrawingNone,
     false},
    {"onPreviousDrawingOne:", OnionSkinControl_onPreviousDrawingOne, OnionSkinControl_updatePreviousDrawingOne, false},
    {"onPreviousDrawingTwo:", OnionSkinControl_onPreviousDrawingTwo, OnionSkinControl_updatePreviousDrawingTwo, false},
    {"onPreviousDrawingThree:", OnionSkinControl_onPreviousDrawingThree,
     OnionSkinControl_updatePreviousDrawingThree, false},
};

} // namespace

OnionSkinResponder::OnionSkinResponder(COnionSkinControl* control)
    : m_control(control)
{
    for (const OnionSkinResponderAction& a : kOnionSkinResponderActions) {
        auto command = a.command;
        // Only this and the row's command are captured. Each lambda reads m_control when it fires
        // and passes it to its own row's command.
        addAction(a.selector, [this, command](NSValidatedUserInterfaceItem*) { command(m_control); });
    }
}

bool OnionSkinResponder::validateUserInterfaceItemBridge(CCmdUI* cmdui, const std::string& action)
{
    for (const OnionSkinResponderAction& a : kOnionSkinResponderActions) {
        // Linear search; the first matching row is used and the loop stops.
        if (action == a.selector) {
            a.update(m_control, cmdui);
            // The responder's enable comes after the update handler, so it is the last one applied
            // to the item.
            if (a.enableHere)
                ValidatedUIItem_enable(cmdui, true);
            break;
        }
    }
    // Returns true for any action, matched or not; an unknown selector just gets no update.
    return true;
}

NSResponder* OnionSkinResponder_create(COnionSkinControl* control) { return new OnionSkinResponder(control); }
