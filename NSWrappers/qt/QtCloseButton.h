#pragma once

class QWidget;

// The close button that the window manager draws in a top-level window's
// title bar, offered or taken away while the window stays on screen (a
// change of QWidget's window flags would hide the window). Window managers
// may ignore the hint, so a window that takes the button away must still
// refuse the close itself.
void QtCloseButton_setEnabled(QWidget* window, bool enabled);
bool QtCloseButton_isEnabled(const QWidget* window);
