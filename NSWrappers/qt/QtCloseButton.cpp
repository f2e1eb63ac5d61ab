#include "QtCloseButton.h"

#include <QWidget>
#include <QWindow>

namespace {

// With the customize hint only the decorations named are drawn, so the
// close button can be left out while the title and the others stay.
Qt::WindowFlags CloseButtonFlags(Qt::WindowFlags flags, bool enabled)
{
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint;
    flags.setFlag(Qt::WindowCloseButtonHint, enabled);
    return flags;
}

} // namespace

void QtCloseButton_setEnabled(QWidget* window, bool enabled)
{
    if (!window)
        return;
    const Qt::WindowFlags flags = CloseButtonFlags(window->windowFlags(), enabled);
    if (flags == window->windowFlags())
        return;
    QWindow* handle = window->windowHandle();
    if (!handle) {
        window->setWindowFlags(flags);
        return;
    }
    // The native window takes the new hints in place; the widget only
    // records them.
    window->overrideWindowFlags(flags);
    handle->setFlags(flags);
}

bool QtCloseButton_isEnabled(const QWidget* window)
{
    if (!window)
        return false;
    // Without the customize hint the window manager's own choice stands,
    // which includes the close button.
    const Qt::WindowFlags flags = window->windowFlags();
    return !flags.testFlag(Qt::CustomizeWindowHint) || flags.testFlag(Qt::WindowCloseButtonHint);
}
