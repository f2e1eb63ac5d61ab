#include "WinEmulation/WinKeyState.h"

#include "Events/NSEventModifiers.h"

#include <cstdint>

namespace {

// The modifier flag a key code stands for; 0 for codes that name none.
std::uint32_t FlagForKeyCode(int keyCode)
{
    switch (keyCode) {
    case VK_SHIFT:
    case VK_LSHIFT_KEY:
    case VK_RSHIFT_KEY:
        return NSShiftKeyMask;
    case VK_CONTROL:
    case VK_CONTROL_KEY:
    case VK_RCONTROL_KEY:
        return NSControlKeyMask;
    case VK_MENU:
    case VK_OPTION_KEY:
    case VK_ROPTION_KEY:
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
    const std::optional<std::uint32_t> flags = NSEvent_currentModifierFlags();
    return flag != 0 && flags && (*flags & flag) ? -1 : 0;
}
