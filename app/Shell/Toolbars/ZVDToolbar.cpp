/*
 * Validates visible items only when the application posts "ToolbarUpdateNotification".
 * updateVisibleItems raises a flag around the base validation, and validateVisibleItems returns at
 * once whenever the flag is down.
 */
#include "Shell/Toolbars/ZVDToolbar.h"

#include "Shell/ZVApplication.h"

#include "Notifications/NSNotificationCenterRef.h"

ZVDToolbar::ZVDToolbar(std::string identifier) : QtToolbar(std::move(identifier))
{
    NSNotificationCenterRef::defaultCenter().addObserver(
        this, [this](const NSNotification&) { updateVisibleItems(); }, "ToolbarUpdateNotification",
        ZVApplication::shared());
}

ZVDToolbar::~ZVDToolbar()
{
    // Removing the observer keeps a later notification from running the lambda on a destroyed
    // toolbar.
    NSNotificationCenterRef::defaultCenter().removeObserver(this);
}

void ZVDToolbar::updateVisibleItems()
{
    // Any other caller of validateVisibleItems finds this flag down and does nothing.
    m_needsInvalidate = true;
    validateVisibleItems();
    m_needsInvalidate = false;
}

void ZVDToolbar::validateVisibleItems()
{
    // The routing's validation after every input event is not wanted here.
    QWidget* window = attachedWindow();
    if (!m_needsInvalidate || !window || !window->isVisible() || !isShown())
        return;
    QtToolbar::validateVisibleItems();
}
