#pragma once

#include <cstdint>
#include <string>

// A key event as the key dispatch sees it, made by the window side from the
// toolkit's event.
struct UIKeyEvent {
    bool keyDown = false;
    // The typed key without the modifiers' effect on it (shift excepted, as
    // a keyboard gives "A" for shift-a): letters in lower case unless shift
    // is down.
    std::string charactersIgnoringModifiers;
    // Command, option, control, shift and numeric-pad flags (0x003E0000 bits)
    // plus whatever else the event carried.
    std::uint32_t modifierFlags = 0;
    // The keyboard focus is in a text field or text view: typing goes there.
    bool textHasFocus = false;
};
