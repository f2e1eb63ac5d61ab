#pragma once

#include <cstdint>

class NSEvent;
class QEvent;
class QWidget;

// The engine's snapshot of a Qt mouse or key event that `receiver`
// gets (one reference, the caller's), or null for other events: the event
// type (presses and releases of modifier keys are modifier changes),
// modifier flags, location in the receiver's window, click count, key code
// and auto-repeat, and pressure. The tracking loops hand out these
// snapshots.
NSEvent* QtEventSnapshot_make(QWidget* receiver, QEvent* event);

// The modifier keys the event was made with (NSHostModifier bits); 0 for
// events that carry none.
std::uint32_t QtEventSnapshot_hostModifiers(const QEvent* event);
