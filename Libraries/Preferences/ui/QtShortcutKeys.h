#pragma once

#include "UIKeyEvent.h"

#include <QKeySequence>
#include <Qt>

#include <cstdint>
#include <string>

class QEvent;
class QKeyEvent;

// Qt keys and the binder's shortcut keys. Ctrl is the binder's command
// flag, Alt its option flag, Meta its control flag; the keypad is its
// numeric-pad flag. Keys without a character (arrows, function keys, page
// keys) use the private-use characters U+F700 onwards that menu key
// equivalents have always used.

// The binder's modifier flags of a Qt modifier set.
std::uint32_t QtShortcut_modifierFlags(Qt::KeyboardModifiers modifiers);
// The typed key as characters ignoring modifiers, from the key code (the
// event's text holds control characters while Ctrl is down): letters in
// lower case. Empty for keys that have no shortcut form (bare modifiers).
std::string QtShortcut_charactersOfKey(int key);
// The key event as the key dispatch sees it; `event` may be any event
// (key presses and shortcut overrides are key-downs).
UIKeyEvent QtShortcut_keyEvent(const QEvent* event);
// Whether typing goes to a text field or text view of the active window.
bool QtShortcut_textHasFocus();
// The Qt key sequence of a binder key and flags; empty when the key has no
// Qt key.
QKeySequence QtShortcut_keySequence(const std::string& key, std::uint32_t modifierFlags);
