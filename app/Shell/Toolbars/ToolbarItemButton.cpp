/*
 * Adapts the palette's image button to a window toolbar item. It is validated through the
 * responder chain with the button as the sender, enabling always restores its images first, and a
 * title from the validator goes to the item's tool tip.
 */
#include "Shell/Toolbars/ToolbarItemButton.h"

#include "Shell/ZVApplication.h"

#include "QtToolbar.h"
#include "Responder/NSApplicationRef.h"

bool ToolbarItemButton::initWithDictionary(const PlistValue* dictionary)
{
    // The base result is ignored; the button always reports success.
    ToolbarButton::initWithDictionary(dictionary);
    return true;
}

void ToolbarItemButton::setEnabled(bool enabled)
{
    // The palette button restores its images only when enabled; the
    // toolbar's in both cases.
    ToolbarButton::setEnabled(true);
    // Disabling is applied only after the images have been restored, and the flag records the
    // state that was asked for.
    if (!enabled)
        superSetEnabled(false);
    setIsEnabledFlag(enabled);
}

bool ToolbarItemButton::setTitle(const std::string& title)
{
    if (m_parent)
        m_parent->setItemToolTip(QString::fromStdString(title));
    return true;
}

void ToolbarItemButton::validate()
{
    ZVApplication* application = ZVApplication::shared();
    const bool modal = application && application->inModalMode();
    // Sending actions is on only during validation, and state changes are tracked from the reset,
    // so a validator that sets no state leaves the button off.
    setReturnsAction(true);
    resetStateChanged();
    if (modal)
        setEnabled(false);
    else
        setEnabled(NSValidatedUserInterfaceItemRef_validate(this, target()));
    setReturnsAction(false);
    if (!modal && !stateChangedSinceReset())
        setState(NSOffState);
    setText(QString());
}
