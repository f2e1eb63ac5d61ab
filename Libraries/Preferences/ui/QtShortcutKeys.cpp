/*
 * Converts Qt key events to the binder's shortcut form and back: characters ignoring modifiers
 * plus binder modifier flags one way, a Qt key sequence the other. One table of special keys
 * serves both directions. Function keys use a consecutive range starting at 0xF704, and printable
 * keys use their Unicode character, lower-cased toward the binder and upper-cased back to Qt. The
 * modifier mapping is the same both ways: Ctrl is the command flag and Meta the control flag.
 */
#include "QtShortcutKeys.h"

#include "UIBinder.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Pairs a Qt key code with the single character the binder uses for it.
struct QtShortcutKeysSpecial {
    int qtKey;
    char32_t character;
};

// Keys without a printable character, and the characters keyboards give
// for the editing keys.
const QtShortcutKeysSpecial kQtShortcutKeysSpecial[] = {
    {Qt::Key_Up, 0xF700},       {Qt::Key_Down, 0xF701},     {Qt::Key_Left, 0xF702},   {Qt::Key_Right, 0xF703},
    {Qt::Key_Insert, 0xF727},   {Qt::Key_Delete, 0xF728},   {Qt::Key_Home, 0xF729},   {Qt::Key_End, 0xF72B},
    {Qt::Key_PageUp, 0xF72C},   {Qt::Key_PageDown, 0xF72D}, {Qt::Key_Help, 0xF746},   {Qt::Key_Return, 0x0D},
    {Qt::Key_Enter, 0x03},      {Qt::Key_Tab, 0x09},        {Qt::Key_Backtab, 0x09},  {Qt::Key_Backspace, 0x7F},
    {Qt::Key_Escape, 0x1B},
};

// Encodes one code point as UTF-8.
std::string QtShortcutKeysUtf8(char32_t character)
{
    return QString::fromUcs4(&character, 1).toStdString();
}

} // namespace

std::uint32_t QtShortcut_modifierFlags(Qt::KeyboardModifiers modifiers)
{
    std::uint32_t flags = 0;
    // Each Qt modifier sets exactly one binder flag; modifiers not tested here add nothing.
    if (modifiers & Qt::ShiftModifier)
        flags |= UIBinder::kShiftKeyMask;
    if (modifiers & Qt::MetaModifier)
        flags |= UIBinder::kControlKeyMask;
    if (modifiers & Qt::AltModifier)
        flags |= UIBinder::kAlternateKeyMask;
    if (modifiers & Qt::ControlModifier)
        flags |= UIBinder::kCommandKeyMask;
    if (modifiers & Qt::KeypadModifier)
        flags |= UIBinder::kNumericPadKeyMask;
    return flags;
}

std::string QtShortcut_charactersOfKey(int key)
{
    // The table is checked first because Qt codes for keys such as Up or Delete lie at or above
    // 0x01000000, which the range test below rejects.
    for (const QtShortcutKeysSpecial& special : kQtShortcutKeysSpecial) {
        if (special.qtKey == key)
            return QtShortcutKeysUtf8(special.character);
    }
    // The F keys are consecutive in Qt, so the offset carries over: Key_F3 is Key_F1 + 2 and gives
    // 0xF706.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return QtShortcutKeysUtf8(0xF704 + (key - Qt::Key_F1));
    // Qt's codes of printable keys are their Unicode characters (letters in
    // upper case); everything above is a function or modifier key.
    if (key < 0x20 || key >= 0x01000000 || key == Qt::Key_unknown)
        return {};
    // Reads the key code as a code point and lower-cases it: Key_S (0x53) gives "s".
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(&key), 1).toLower().toStdString();
}

bool QtShortcut_textHasFocus()
{
    // No focus widget means typing goes nowhere, so shortcuts are not held back.
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
        qobject_cast<QAbstractSpinBox*>(focus))
        return true;
    // A combo box counts only when editable, since only then does it take typed text.
    auto* combo = qobject_cast<QComboBox*>(focus);
    return combo && combo->isEditable();
}

UIKeyEvent QtShortcut_keyEvent(const QEvent* event)
{
    UIKeyEvent result;
    // A shortcut override is the key-down as Qt offers it before matching
    // its own shortcuts.
    if (!event || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return result;
    // The cast is valid for both accepted types, since shortcut overrides arrive as QKeyEvent too.
    const auto* key = static_cast<const QKeyEvent*>(event);
    result.keyDown = true;
    // Taken from the key code rather than the event text, so Ctrl+S yields "s" and not a control
    // character.
    result.charactersIgnoringModifiers = QtShortcut_charactersOfKey(key->key());
    result.modifierFlags = QtShortcut_modifierFlags(key->modifiers());
    result.textHasFocus = QtShortcut_textHasFocus();
    return result;
}

QKeySequence QtShortcut_keySequence(const std::string& key, std::uint32_t modifierFlags)
{
    // Only a single code point maps to a key: an empty string or a longer one gives an empty
    // sequence.
    const QString text = QString::fromStdString(key);
    const QList<uint> characters = text.toUcs4();
    if (characters.size() != 1)
        return {};
    const char32_t character = characters.front();
    int qtKey = 0;
    for (const QtShortcutKeysSpecial& special : kQtShortcutKeysSpecial) {
        // Backtab shares Tab's character and is skipped, so that character always maps back to
        // Key_Tab.
        if (special.character == character && special.qtKey != Qt::Key_Backtab) {
            qtKey = special.qtKey;
            break;
        }
    }
    // Inverse of the F-key range, covering 35 keys: 0xF706 gives Key_F1 + 2.
    if (!qtKey && character >= 0xF704 && character < 0xF704 + 35)
        qtKey = Qt::Key_F1 + static_cast<int>(character - 0xF704);
    // Printable characters below the private-use range are upper-cased to their Qt code: "s" gives
    // Key_S. If upper-casing yields nothing, value(0, character) falls back to the character
    // itself.
    if (!qtKey && character >= 0x20 && character < 0xF700)
        qtKey = static_cast<int>(QString::fromUcs4(&character, 1).toUpper().toUcs4().value(0, character));
    if (!qtKey)
        return {};
    // Mirrors QtShortcut_modifierFlags flag for flag, so round trips keep the modifiers.
    Qt::KeyboardModifiers modifiers;
    if (modifierFlags & UIBinder::kShiftKeyMask)
        modifiers |= Qt::ShiftModifier;
    if (modifierFlags & UIBinder::kControlKeyMask)
        modifiers |= Qt::MetaModifier;
    if (modifierFlags & UIBinder::kAlternateKeyMask)
        modifiers |= Qt::AltModifier;
    if (modifierFlags & UIBinder::kCommandKeyMask)
        modifiers |= Qt::ControlModifier;
    if (modifierFlags & UIBinder::kNumericPadKeyMask)
        modifiers |= Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(qtKey)));
}
