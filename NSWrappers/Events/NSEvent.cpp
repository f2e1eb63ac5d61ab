/*
 * Records an input event with a steady-clock timestamp taken at construction. It converts the
 * event's button and modifiers to the MK_ key-state bits the mouse handlers expect. The
 * free-function accessors give zero values for a null event.
 */
#include "Events/NSEvent.h"

#include "Events/NSEventModifiers.h"

#include <chrono>

NSEvent::NSEvent(
    NSEventType type, std::uint32_t modifierFlags, NSPoint locationInWindow, NSWindowRef window, int clickCount)
    : m_type(type)
    , m_modifierFlags(modifierFlags)
    , m_location(locationInWindow)
    , m_window(window)
    , m_clickCount(clickCount)
    // The steady clock counts from the system's start on Linux.
    , m_timestamp(std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count())
{
}

// Example: a left-button event with Shift and Control first gives MK_LBUTTON|MK_SHIFT = 5, which
// Control replaces with MK_RBUTTON = 2; adding Command makes it 10. Other event types start from
// 0, and Option is never tested.
int NSEvent::fillKeyStateMasksForMouseMessage() const
{
    int mask = 0;
    switch (m_type) {
    case NSLeftMouseDown:
    case NSLeftMouseUp:
    case NSLeftMouseDragged:
        mask = MK_LBUTTON;
        break;
    case NSRightMouseDown:
    case NSRightMouseUp:
    case NSRightMouseDragged:
        mask = MK_RBUTTON;
        break;
    default:
        break;
    }
    if (m_modifierFlags & NSShiftKeyMask)
        mask |= MK_SHIFT;
    // A control-click is a right click, whatever else was held.
    if ((m_modifierFlags & NSControlKeyMask) && (mask & MK_LBUTTON))
        mask = MK_RBUTTON;
    // Command plays the part of the Windows Control key.
    if (m_modifierFlags & NSCommandKeyMask)
        mask |= MK_CONTROL;
    return mask;
}

NSWindowRef NSEventRef_window(NSEventRef event) { return event ? event->window() : nullptr; }

POINT NSEventRef_locationInWindow(NSEventRef event)
{
    if (!event)
        return POINT {0, 0};
    NSPoint p = event->locationInWindow();
    // The casts truncate toward zero, so (10.7, -3.2) becomes (10, -3).
    return POINT {static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)};
}

// NSEventType(0) names no enumerator, so a null event matches no type test.
NSEventType NSEventRef_type(NSEventRef event) { return event ? event->type() : NSEventType(0); }

std::uint32_t NSEventRef_modifierFlags(NSEventRef event) { return event ? event->modifierFlags() : 0; }

int NSEventRef_fillKeyStateMasksForMouseMessage(NSEventRef event)
{
    return event ? event->fillKeyStateMasksForMouseMessage() : 0;
}

double NSEventRef_timestamp(NSEventRef event) { return event ? event->timestamp() : 0.0; }
