#pragma once

class QMenuBar;
class QWidget;

// The menu bar of a main window. It never takes the keyboard focus: Qt's
// own bar, once a menu it opened is closed with Escape (or on a lone Alt),
// enters keyboard navigation and takes the focus from the window's focus
// widget, so the responder chain would start at the bar and the items that
// the focused view's responders answer (tools, grid, onion skin, light
// tables) would go grey and its keys dead until a click gave the focus back.
// The program's menus are reached by the mouse and by their key
// equivalents, never by walking the bar with the keyboard.
QMenuBar* QtMenuBar_create(QWidget* parent);
