/*
 * Binds each grid menu selector to a command and an enable-state update on one CGridControl. The
 * constructor registers the commands as actions, and validation runs the matching update on the
 * item's command UI.
 */
#include "Controls/GridResponder.h"

#include "Controls/CGridControl.h"

#include <utility>

namespace {

using GridResponderUpdate = void (*)(CGridControl*, CCmdUI*);

struct GridResponderAction {
    const char* selector;
    void (*command)(CGridControl*);
    GridResponderUpdate update;
};

// Wraps the member call so it fits the table's plain function pointer.
void GridResponderToggleOverlay(CGridControl* control) { control->OnOverlayUnderlayGrid(); }

const GridResponderAction kGridResponderActions[] = {
    {"onGridOnOff:", GridControl_onGridOnOff, GridControl_updateGridOnOff},
    {"onOverlayGrid:", GridControl_onOverlayGrid, GridControl_updateOverlayGrid},
    {"onUnderlayGrid:", GridControl_onUnderlayGrid, GridControl_updateUnderlayGrid},
    {"onOverlayUnderlayGrid:", GridResponderToggleOverlay, GridControl_updateOverlayUnderlayGrid},
    {"on12fieldGrid:", GridControl_on12FieldGrid, GridControl_update12FieldGrid},
    {"on16fieldGrid:", GridControl_on16FieldGrid, GridControl_update16FieldGrid},
    {"onPixelGrid:", GridControl_onPixelGrid, GridControl_updatePixelGrid},
};

} // namespace

GridResponder::GridResponder(CGridControl* control)
    : m_control(control)
{
    for (const GridResponderAction& a : kGridResponderActions) {
        auto command = a.command;
        // Captures the command by value and reads m_control through this when the action fires, so
        // the responder has to outlive these actions.
        addAction(a.selector, [this, command](NSValidatedUserInterfaceItem*) { command(m_control); });
    }
}

bool GridResponder::validateUserInterfaceItemBridge(CCmdUI* cmdui, const std::string& action)
{
    for (const GridResponderAction& a : kGridResponderActions) {
        // Only the first matching selector's update runs, and an unknown action updates nothing.
        if (action == a.selector) {
            a.update(m_control, cmdui);
            break;
        }
    }
    // Any other action is this responder's to refuse: its item stays
    // disabled.
    return true;
}

NSResponder* GridResponder_create(CGridControl* control) { return new GridResponder(control); }
