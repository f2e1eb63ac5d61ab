/*
 * Two helpers for canvas views that forward keys. One derives a repeat count from the event's
 * repeat flag. The other decides whether a flags-changed event for a modifier's key code is that
 * modifier's release.
 */
#include "CanvasViews/CanvasKeyForwarding.h"

#include "Events/NSEvent.h"
#include "Events/NSEventModifiers.h"
#include "QtKeyCodes.h"

// A null event counts as a first press.
std::int32_t CanvasKeyForwarding_repeatCount(const NSEvent* event) { return event && event->isARepeat() ? 2 : 1; }

bool CanvasKeyForwarding_isModifierRelease(std::uint16_t keyCode, std::uint32_t modifierFlags)
{
    std::uint32_t flag = 0;
    switch (keyCode) {
    case kQtKeyCodeShift:
    case kQtKeyCodeRightShift:
        flag = NSShiftKeyMask;
        break;
    case kQtKeyCodeControl:
    case kQtKeyCodeRightControl:
        flag = NSControlKeyMask;
        break;
    case kQtKeyCodeOption:
    case kQtKeyCodeRightOption:
        flag = NSAlternateKeyMask;
        break;
    case kQtKeyCodeCommand:
        flag = NSCommandKeyMask;
        break;
    default:
        return false;
    }
    // With the left Shift key code and flags still holding NSShiftKeyMask (the right Shift still
    // down), this gives false: not a release.
    return (modifierFlags & flag) == 0;
}
