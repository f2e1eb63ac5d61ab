#include "WinEmulation/WinKeyState.h"

#include "Events/NSEventModifiers.h"

#include <cstdint>

namespace {

// Key codes of the modifier keys themselves.
enum : int {
    kShiftKey = 56,
    kRightShiftKey = 60,
    kControlKey = 54,
    kRightControlKey = 62,
    kOptionKey = 58,
    kRightOptionKey = 61,
};

// The modifier flag a key code stands for; 0 for codes that name none.
std::uint32_t FlagForKeyCode(int keyCode)
{
    switch (keyCode) {
    case VK_SHIFT:
    case kShiftKey:
    case kRightShiftKey:
        return NSShiftKeyMask;
    case VK_CONTROL:
    case kControlKey:
    case kRightControlKey:
        return NSControlKeyMask;
    case VK_MENU:
    case kOptionKey:
    case kRightOptionKey:
        return NSAlternateKeyMask;
    case VK_COMMAND:
        return NSCommandKeyMask;
    default:
        return 0;
    }
}

} // namespace

short GetKeyState(int keyCode)
{
    const std::uint32_t flag = FlagForKeyCode(keyCode);
    const std::optional<std::uint32_t> flags = NSEventRef_currentModifierFlags();
    return flag != 0 && flags && (*flags & flag) ? -1 : 0;
}
