#pragma once

// Virtual-key numbers the engine asks GetKeyState about.
enum : int {
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18, // Option
    VK_COMMAND = 55,
};

// -1 when the modifier named by keyCode is held in the event being handled,
// else 0. Besides the codes above, the modifier keys' own key codes answer
// for their modifier (Shift 56 and right-hand 60, Control 54 and right-hand
// 62, Option 58 and right-hand 61); the right-hand codes are kept apart from
// the arrow keys (123 to 126), which, like every ordinary key and unknown
// code, give 0. So does every code before the first event. There is no
// toggle state.
short GetKeyState(int keyCode);
