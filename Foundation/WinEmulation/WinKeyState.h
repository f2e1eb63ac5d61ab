#pragma once

// Virtual-key numbers the engine asks GetKeyState about. Besides the
// Windows codes, the modifier keys' own key codes answer for their
// modifier; the right-hand codes are those of the right-hand keys, kept
// apart from the arrow keys (123 to 126).
enum : int {
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18,
    VK_COMMAND = 55,
    VK_LSHIFT_KEY = 56,
    VK_RSHIFT_KEY = 60,
    VK_CONTROL_KEY = 54,
    VK_RCONTROL_KEY = 62,
    VK_OPTION_KEY = 58,
    VK_ROPTION_KEY = 61,
};

// -1 when the modifier named by keyCode is held in the event being handled,
// else 0. Ordinary keys, unknown codes and "no event yet" all give 0; there
// is no toggle state.
short GetKeyState(int keyCode);
