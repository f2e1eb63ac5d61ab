#pragma once

#include <cstdint>

class QKeyEvent;

// The platform's virtual key codes, as key events hand them to the engine:
// the positions of a US keyboard (letters, digits and punctuation, space 49,
// the arrows 123 to 126, the function and keypad keys) and the modifier keys
// Command 55 (both Ctrl keys), Shift 56 and right Shift 60, Control 54 and
// right Control 62 (the Meta keys), Option 58 and right Option 61 (Alt,
// AltGr), Caps Lock 57. The right-hand modifiers are kept apart from the
// arrows. Keys without a code answer kQtKeyCodeUnknown.
enum : std::uint16_t {
    kQtKeyCodeSpace = 49,
    kQtKeyCodeCommand = 55,
    kQtKeyCodeShift = 56,
    kQtKeyCodeCapsLock = 57,
    kQtKeyCodeOption = 58,
    kQtKeyCodeControl = 54,
    kQtKeyCodeRightShift = 60,
    kQtKeyCodeRightOption = 61,
    kQtKeyCodeRightControl = 62,
    kQtKeyCodeLeftArrow = 123,
    kQtKeyCodeRightArrow = 124,
    kQtKeyCodeDownArrow = 125,
    kQtKeyCodeUpArrow = 126,
    kQtKeyCodeUnknown = 0xffff,
};

// The code of the key of a key press or release; the left and right
// modifier keys are told apart by the window system's own key symbol.
std::uint16_t QtVirtualKeyCode(const QKeyEvent* event);
// Whether the code is one of the modifier keys (their presses and releases
// are modifier changes rather than key events).
bool QtKeyCodeIsModifier(std::uint16_t keyCode);
