/*
 * Routes the light-table menu action to the control through its plain entry points, both when
 * performing the action and when updating the menu item.
 */
#include "Controls/AutoLightTableResponder.h"

#include "Controls/CAutoLightTableControl.h"

AutoLightTableResponder::AutoLightTableResponder(CAutoLightTableControl* control)
    : m_control(control)
{
    addAction("onAutoLightTable:",
              [this](NSValidatedUserInterfaceItem*) { AutoLightTableControl_onAutoLightTable(m_control); });
}

bool AutoLightTableResponder::validateUserInterfaceItemBridge(CCmdUI* cmdui, const std::string& action)
{
    // Returns true for every action, but only this action updates the item.
    if (action == "onAutoLightTable:")
        AutoLightTableControl_updateAutoLightTable(m_control, cmdui);
    return true;
}

NSResponder* AutoLightTableResponder_create(CAutoLightTableControl* control)
{
    // The caller gets the only reference. The control must outlive the responder, which does not
    // own it.
    return new AutoLightTableResponder(control);
}
