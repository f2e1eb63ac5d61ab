/*
 * Drives one mouse press on a canvas view. Start takes the button-down event, decides whether it
 * is a secondary click, sends the engine a down or double click, then passes the same event to
 * Handle so its button gets armed. The caller then feeds each later event to Handle until it
 * returns true. The pressure kept is the one from the latest drag or release.
 */
#include "CanvasViews/CanvasMouseTracking.h"

#include "Events/NSEvent.h"
#include "Events/NSEventModifiers.h"
#include "QtKeyCodes.h"

#include <utility>

CanvasMouseTracking::CanvasMouseTracking(CanvasTrackingCalls calls)
    : m_calls(std::move(calls))
{
}

void CanvasMouseTracking::Start(NSEvent* down)
{
    const auto flags = static_cast<std::uint32_t>(down->fillKeyStateMasksForMouseMessage());
    const POINT point = m_calls.viewPoint(down);
    m_pressure = down->pressure();
    const bool optionOrCommand = (down->modifierFlags() & (NSAlternateKeyMask | NSCommandKeyMask)) != 0;
    // The secondary decision is made only for a right-button press; otherwise m_secondary keeps
    // its value, false on a fresh object.
    if (flags & MK_RBUTTON)
        m_secondary = !optionOrCommand;
    if (!m_secondary) {
        // A right-button press with a click count above 1 is still sent as a plain down, never a
        // double click.
        if (!(flags & MK_RBUTTON) && down->clickCount() > 1)
            m_calls.mouseDoubleClick(flags, point);
        else
            m_calls.mouseDown(flags, point, m_pressure);
    }
    // Handling the down event arms its button, so that button's later drags and release count.
    Handle(down);
}

bool CanvasMouseTracking::Handle(NSEvent* event)
{
    const NSEventType type = event->type();
    switch (type) {
    case NSLeftMouseUp:
    case NSRightMouseUp:
    case NSLeftMouseDragged:
    case NSRightMouseDragged:
        m_pressure = event->pressure();
        break;
    default:
        break;
    }
    const auto flags = static_cast<std::uint32_t>(event->fillKeyStateMasksForMouseMessage());
    // The armed flag comes from the button the event belongs to; events of no button get false.
    const bool armed = (type == NSLeftMouseDragged || type == NSLeftMouseUp) ? m_leftArmed
        : (type == NSRightMouseDragged || type == NSRightMouseUp)            ? m_rightArmed
                                                                              : false;
    switch (type) {
    case NSLeftMouseDown:
        m_leftArmed = true;
        return false;
    case NSRightMouseDown:
        m_rightArmed = true;
        return false;
    case NSLeftMouseDragged:
    case NSRightMouseDragged:
        // A secondary click's drags are still followed but never sent to the engine.
        if (armed && !m_secondary)
            m_calls.mouseDragged(flags, m_calls.viewPoint(event), m_pressure);
        return false;
    case NSLeftMouseUp:
    case NSRightMouseUp:
        // A release of a button that was never armed does not end the press.
        if (!armed)
            return false;
        if (!m_secondary)
            m_calls.mouseUp(flags, m_calls.viewPoint(event));
        // Ends the press even for a secondary click, although nothing of it reached the engine.
        return true;
    case NSKeyUp:
        if (event->keyCode() == kQtKeyCodeSpace)
            m_calls.keyUp(event);
        return false;
    case NSFlagsChanged:
        m_calls.flagsChanged(event);
        return false;
    default:
        return false;
    }
}
