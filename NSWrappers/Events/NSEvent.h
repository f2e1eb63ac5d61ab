#pragma once

#include "Objects/NSObjectRef.h"
#include "Types/NSGeometry.h"
#include "Types/NSHandles.h"
#include "Types/WinRect.h"

#include <cstdint>

// Event types, numbered as the engine's mouse handlers test them.
enum NSEventType : int {
    NSLeftMouseDown = 1,
    NSLeftMouseUp = 2,
    NSRightMouseDown = 3,
    NSRightMouseUp = 4,
    NSMouseMoved = 5,
    NSLeftMouseDragged = 6,
    NSRightMouseDragged = 7,
    NSMouseEntered = 8,
    NSMouseExited = 9,
    NSKeyDown = 10,
    NSKeyUp = 11,
    NSFlagsChanged = 12,
    // Made by the layer itself between NSEventRef_startPeriodicEventsAfterDelay
    // and NSEventRef_stopPeriodicEvents; tracking loops take them to act
    // while the mouse stands still (autoscrolling, press-and-hold menus).
    NSPeriodic = 16,
    NSScrollWheel = 22,
    NSOtherMouseDown = 25,
    NSOtherMouseUp = 26,
    NSOtherMouseDragged = 27,
};

// Event masks for NSViewRef_nextEventMatchingMask: one bit per type.
constexpr std::uint32_t NSEventMaskFromType(NSEventType type) { return 1u << type; }
enum : std::uint32_t {
    NSLeftMouseDownMask = 1u << NSLeftMouseDown,
    NSLeftMouseUpMask = 1u << NSLeftMouseUp,
    NSRightMouseDownMask = 1u << NSRightMouseDown,
    NSRightMouseUpMask = 1u << NSRightMouseUp,
    NSMouseMovedMask = 1u << NSMouseMoved,
    NSLeftMouseDraggedMask = 1u << NSLeftMouseDragged,
    NSRightMouseDraggedMask = 1u << NSRightMouseDragged,
    NSMouseEnteredMask = 1u << NSMouseEntered,
    NSMouseExitedMask = 1u << NSMouseExited,
    NSKeyDownMask = 1u << NSKeyDown,
    NSKeyUpMask = 1u << NSKeyUp,
    NSFlagsChangedMask = 1u << NSFlagsChanged,
    NSPeriodicMask = 1u << NSPeriodic,
    NSScrollWheelMask = 1u << NSScrollWheel,
    NSOtherMouseDownMask = 1u << NSOtherMouseDown,
    NSOtherMouseUpMask = 1u << NSOtherMouseUp,
    NSOtherMouseDraggedMask = 1u << NSOtherMouseDragged,
    NSAnyEventMask = 0xffffffffu,
};

// Key-state bits of Windows mouse messages, which the engine's mouse
// handlers expect.
enum : int {
    MK_LBUTTON = 1,
    MK_RBUTTON = 2,
    MK_SHIFT = 4,
    MK_CONTROL = 8,
};

// An input event as the tracking loops hand it to the engine: a snapshot
// taken from the window system's event, so it stays valid after the event
// was delivered.
class NSEvent : public NSObject {
public:
    NSEvent(NSEventType type, std::uint32_t modifierFlags, NSPoint locationInWindow, NSWindowRef window,
        int clickCount = 0);

    NSEventType type() const { return m_type; }
    // NS...KeyMask bits (Events/NSEventModifiers.h).
    std::uint32_t modifierFlags() const { return m_modifierFlags; }
    // Window coordinates: origin at the top left of the window's content.
    NSPoint locationInWindow() const { return m_location; }
    NSWindowRef window() const { return m_window; }
    int clickCount() const { return m_clickCount; }
    void setClickCount(int clickCount) { m_clickCount = clickCount; }
    // Key events: the platform's virtual key code (QtKeyCodes.h) and
    // whether the press is an auto-repeat. 0 and false for other events.
    std::uint16_t keyCode() const { return m_keyCode; }
    bool isARepeat() const { return m_isARepeat; }
    void setKey(std::uint16_t keyCode, bool isARepeat)
    {
        m_keyCode = keyCode;
        m_isARepeat = isARepeat;
    }
    // Pen pressure of a mouse event, 0 to 1: a tablet pen's own; for a
    // mouse 1 while a button is down, 0 for releases and moves.
    float pressure() const { return m_pressure; }
    void setPressure(float pressure) { m_pressure = pressure; }
    // When the event was taken from the window system, in seconds since
    // the system started (one clock for input and periodic events).
    double timestamp() const { return m_timestamp; }

    // The MK_ bits of this event: the button of a left or right button event,
    // Shift, and Command as Windows' Control. Control turns a left click into
    // exactly a right click (any Shift bit goes with it); Option never shows.
    int fillKeyStateMasksForMouseMessage() const;

private:
    NSEventType m_type;
    std::uint32_t m_modifierFlags;
    NSPoint m_location;
    NSWindowRef m_window;
    int m_clickCount;
    std::uint16_t m_keyCode = 0;
    bool m_isARepeat = false;
    float m_pressure = 0.0f;
    double m_timestamp;
};

using NSEventRef = NSEvent*;

NSWindowRef NSEventRef_window(NSEventRef event);
// Window coordinates, truncated.
POINT NSEventRef_locationInWindow(NSEventRef event);
NSEventType NSEventRef_type(NSEventRef event);
std::uint32_t NSEventRef_modifierFlags(NSEventRef event);
int NSEventRef_fillKeyStateMasksForMouseMessage(NSEventRef event);
double NSEventRef_timestamp(NSEventRef event);

// Periodic events of the main thread: the first after `delay` seconds,
// then one every `period` seconds, until stopped. One waits in the queue
// at most: a tracking loop that was busy gets the next, not the missed
// ones. Starting while they run throws NSInternalInconsistencyException;
// stopping drops the one still waiting.
void NSEventRef_startPeriodicEventsAfterDelay(double delay, double period);
void NSEventRef_stopPeriodicEvents();
