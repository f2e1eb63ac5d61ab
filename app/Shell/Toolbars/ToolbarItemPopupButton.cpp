/*
 * Sets up the popup button so its menu opens with no hold delay, and shows its title as the
 * toolbar item's tooltip.
 */
#include "Shell/Toolbars/ToolbarItemPopupButton.h"

#include "QtToolbar.h"

bool ToolbarItemPopupButton::initWithDictionary(const PlistValue* dictionary)
{
    ToolbarPopupButton::initWithDictionary(dictionary);
    setMenuPopupDelay(0);
    return true;
}

bool ToolbarItemPopupButton::setTitle(const std::string& title)
{
    // Without an item the title is dropped, yet true is still returned.
    if (m_parent)
        m_parent->setItemToolTip(QString::fromStdString(title));
    return true;
}
