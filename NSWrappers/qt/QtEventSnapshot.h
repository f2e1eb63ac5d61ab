#pragma once

#include <cstdint>

class NSEvent;
class QEvent;
class QWidget;

// The engine's snapshot of a Qt mouse, tablet or key event that `receiver`
// gets (one reference, the caller's), or null for other events: the event
// type (a pen is a mouse; presses and releases of modifier keys are
// modifier changes), modifier flags, location in the receiver's window,
// click count, key code and auto-repeat, and pressure. The tracking loops
// hand out these snapshots.
//
// A pen's event is a press, move or release by how its buttons changed
// since its last snapshot, and its presses count their clicks as the
// mouse's do (Qt counts only for the mouse): make exactly one snapshot of
// every pen event that reaches the canvas views.
NSEvent* QtEventSnapshot_make(QWidget* receiver, QEvent* event);

// The modifier keys the event was made with (NSHostModifier bits); 0 for
// events that carry none.
std::uint32_t QtEventSnapshot_hostModifiers(const QEvent* event);
