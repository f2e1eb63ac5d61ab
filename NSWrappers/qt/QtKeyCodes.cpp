/*
 * Maps a Qt key event to the engine's virtual key codes in a fixed order. Modifier keys come
 * first, then keypad keys when the event carries the keypad flag. Next come letters, digits and F1
 * to F15, found by their offset into contiguous Qt key ranges, and last a table of the remaining
 * keys. Each stage answers kQtKeyCodeUnknown when it has no match, which passes the key on to the
 * next stage.
 */
#include "QtKeyCodes.h"

#include <QKeyEvent>

#include <array>
#include <utility>

namespace {

// X key symbols of the right-hand modifier keys (the xcb platform reports
// them as the native virtual key).
constexpr quint32 kQtKeyCodesXShiftR = 0xffe2;
constexpr quint32 kQtKeyCodesXControlR = 0xffe4;
constexpr quint32 kQtKeyCodesXMetaR = 0xffe8;
constexpr quint32 kQtKeyCodesXAltR = 0xffea;
constexpr quint32 kQtKeyCodesXSuperR = 0xffec;

// Indexed by key minus Qt::Key_A, so Qt::Key_C is index 2 and answers 8.
constexpr std::array<std::uint16_t, 26> kQtKeyCodesLetters = {
    0, 11, 8, 2, 14, 3, 5, 4, 34, 38, 40, 37, 46, 45, 31, 35, 12, 15, 1, 17, 32, 9, 13, 7, 16, 6};
constexpr std::array<std::uint16_t, 10> kQtKeyCodesDigits = {29, 18, 19, 20, 21, 23, 22, 26, 28, 25};
constexpr std::array<std::uint16_t, 10> kQtKeyCodesKeypadDigits = {82, 83, 84, 85, 86, 87, 88, 89, 91, 92};
constexpr std::array<std::uint16_t, 15> kQtKeyCodesFunctionKeys
    = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111, 105, 107, 113};

// Left and right are told apart by the native key symbol. Ctrl answers Command on either side, and
// Meta and both Super keys answer Control.
std::uint16_t QtKeyCodesModifier(int key, quint32 native)
{
    switch (key) {
    case Qt::Key_Shift:
        return native == kQtKeyCodesXShiftR ? kQtKeyCodeRightShift : kQtKeyCodeShift;
    case Qt::Key_Control:
        return kQtKeyCodeCommand;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        // Key_Super_R counts as right even when the native symbol matches neither right-hand
        // constant.
        return native == kQtKeyCodesXMetaR || native == kQtKeyCodesXSuperR || key == Qt::Key_Super_R
            ? kQtKeyCodeRightControl
            : kQtKeyCodeControl;
    case Qt::Key_Alt:
        return native == kQtKeyCodesXAltR ? kQtKeyCodeRightOption : kQtKeyCodeOption;
    case Qt::Key_AltGr:
        return kQtKeyCodeRightOption;
    case Qt::Key_CapsLock:
        return kQtKeyCodeCapsLock;
    default:
        return kQtKeyCodeUnknown;
    }
}

std::uint16_t QtKeyCodesKeypad(int key)
{
    // Keypad digits beat the main-row digit table because this stage runs first: keypad 5 takes
    // index 5 of the keypad table and answers 87.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return kQtKeyCodesKeypadDigits[key - Qt::Key_0];
    switch (key) {
    case Qt::Key_Period: return 65;
    case Qt::Key_Asterisk: return 67;
    case Qt::Key_Plus: return 69;
    case Qt::Key_Clear: return 71;
    case Qt::Key_Slash: return 75;
    case Qt::Key_Enter: return 76;
    case Qt::Key_Minus: return 78;
    case Qt::Key_Equal: return 81;
    default: return kQtKeyCodeUnknown;
    }
}

std::uint16_t QtKeyCodesOther(int key)
{
    // Shifted symbols share their key's code, so Plus and Equal both answer 24.
    static constexpr std::pair<int, std::uint16_t> table[] = {
        {Qt::Key_Equal, 24}, {Qt::Key_Plus, 24}, {Qt::Key_Minus, 27}, {Qt::Key_Underscore, 27},
        {Qt::Key_BracketRight, 30}, {Qt::Key_BraceRight, 30}, {Qt::Key_BracketLeft, 33}, {Qt::Key_BraceLeft, 33},
        {Qt::Key_Return, 36}, {Qt::Key_Apostrophe, 39}, {Qt::Key_QuoteDbl, 39}, {Qt::Key_Semicolon, 41},
        {Qt::Key_Colon, 41}, {Qt::Key_Backslash, 42}, {Qt::Key_Bar, 42}, {Qt::Key_Comma, 43}, {Qt::Key_Less, 43},
        {Qt::Key_Slash, 44}, {Qt::Key_Question, 44}, {Qt::Key_Period, 47}, {Qt::Key_Greater, 47},
        {Qt::Key_Tab, 48}, {Qt::Key_Backtab, 48}, {Qt::Key_Space, kQtKeyCodeSpace}, {Qt::Key_QuoteLeft, 50},
        {Qt::Key_AsciiTilde, 50}, {Qt::Key_Backspace, 51}, {Qt::Key_Enter, 76}, {Qt::Key_Escape, 53},
        {Qt::Key_Exclam, 18}, {Qt::Key_At, 19}, {Qt::Key_NumberSign, 20}, {Qt::Key_Dollar, 21},
        {Qt::Key_Percent, 23}, {Qt::Key_AsciiCircum, 22}, {Qt::Key_Ampersand, 26}, {Qt::Key_Asterisk, 28},
        {Qt::Key_ParenLeft, 25}, {Qt::Key_ParenRight, 29}, {Qt::Key_Help, 114}, {Qt::Key_Home, 115}, {Qt::Key_PageUp, 116}, {Qt::Key_Delete, 117},
        {Qt::Key_End, 119}, {Qt::Key_PageDown, 121}, {Qt::Key_Left, kQtKeyCodeLeftArrow},
        {Qt::Key_Right, kQtKeyCodeRightArrow}, {Qt::Key_Down, kQtKeyCodeDownArrow}, {Qt::Key_Up, kQtKeyCodeUpArrow},
    };
    // The search is linear and takes the first match. Enter answers 76 with or without the keypad
    // flag, since this table lists it too.
    for (const auto& [qtKey, code] : table)
        if (qtKey == key)
            return code;
    return kQtKeyCodeUnknown;
}

} // namespace

std::uint16_t QtVirtualKeyCode(const QKeyEvent* event)
{
    if (!event)
        return kQtKeyCodeUnknown;
    const int key = event->key();
    // Modifiers are checked first, so a Shift or Alt press is never looked up as an ordinary key.
    if (const std::uint16_t modifier = QtKeyCodesModifier(key, event->nativeVirtualKey());
        modifier != kQtKeyCodeUnknown)
        return modifier;
    // A keypad key without a keypad code, such as a keypad Home, falls through to the general
    // stages.
    if (event->modifiers() & Qt::KeypadModifier)
        if (const std::uint16_t keypad = QtKeyCodesKeypad(key); keypad != kQtKeyCodeUnknown)
            return keypad;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return kQtKeyCodesLetters[key - Qt::Key_A];
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return kQtKeyCodesDigits[key - Qt::Key_0];
    // Qt numbers F1 to F15 consecutively, so F3 is index 2 and answers 99.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F15)
        return kQtKeyCodesFunctionKeys[key - Qt::Key_F1];
    return QtKeyCodesOther(key);
}

bool QtKeyCodeIsModifier(std::uint16_t keyCode)
{
    // These are exactly the eight codes QtKeyCodesModifier can return besides kQtKeyCodeUnknown.
    switch (keyCode) {
    case kQtKeyCodeCommand:
    case kQtKeyCodeShift:
    case kQtKeyCodeCapsLock:
    case kQtKeyCodeOption:
    case kQtKeyCodeControl:
    case kQtKeyCodeRightShift:
    case kQtKeyCodeRightOption:
    case kQtKeyCodeRightControl:
        return true;
    default:
        return false;
    }
}
