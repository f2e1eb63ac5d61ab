/*
 * Records a key combination in a read-only line edit. Gaining the focus installs the field as the
 * event predispatcher, and losing it removes it. While it is installed, preprocessEvent turns each
 * modifier press and release into modifiersChanged, which may start a fresh capture. A key press
 * with known characters becomes the recorded key plus the modifiers held. refreshShortcut shows
 * the stored key and flags, or the localized none text when there is nothing to show.
 */
#include "Shell/Preferences/AcceleratorTextField.h"

#include "QtShortcutKeys.h"
#include "UIBinder.h"

#include "Bundle/NSBundleRef.h"

#include <QKeyEvent>

namespace {

// The modifier a modifier key stands for; none for other keys.
Qt::KeyboardModifiers AcceleratorModifierOfKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return Qt::AltModifier;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return Qt::MetaModifier;
    default:
        return Qt::NoModifier;
    }
}

} // namespace

QString AcceleratorTextField_noneText()
{
    return QString::fromStdString(NSBundle_localizedString("PR_Shortcut_None"));
}

AcceleratorTextField::AcceleratorTextField(QWidget* parent) : QLineEdit(parent)
{
    // Typing never edits the text; the field sets it itself.
    setReadOnly(true);
    setObjectName(QStringLiteral("AcceleratorTextField"));
    clearShortcut();
}

AcceleratorTextField::~AcceleratorTextField()
{
    // Leaves capture mode so the field is not left installed as predispatcher once it is gone.
    endMode();
}

void AcceleratorTextField::startMode()
{
    // A second focus-in while recording installs nothing more.
    if (m_modeActivate)
        return;
    EventPredispatcher_install(this);
    m_modeActivate = true;
}

void AcceleratorTextField::endMode()
{
    if (m_modeActivate)
        EventPredispatcher_remove(this);
    m_modeActivate = false;
}

void AcceleratorTextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    startMode();
}

void AcceleratorTextField::focusOutEvent(QFocusEvent* event)
{
    endMode();
    QLineEdit::focusOutEvent(event);
}

bool AcceleratorTextField::event(QEvent* event)
{
    // While recording, no shortcut of the program may take the keys.
    if (m_modeActivate && event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

bool AcceleratorTextField::preprocessEvent(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers own = AcceleratorModifierOfKey(key->key());
    if (own != Qt::NoModifier) {
        // The state after the change: the window system may report the
        // modifiers as they were before it.
        Qt::KeyboardModifiers now = key->modifiers();
        // Example: pressing Shift may report no modifiers, and adding Shift's own flag gives
        // Shift; on its release the flag is removed again.
        if (event->type() == QEvent::KeyPress)
            now |= own;
        else
            now &= ~own;
        modifiersChanged(QtShortcut_modifierFlags(now));
        return true;
    }
    // A release of an ordinary key is passed on; only presses are recorded.
    if (event->type() != QEvent::KeyPress)
        return false;
    const std::string characters = QtShortcut_charactersOfKey(key->key());
    // A key with no characters is still swallowed but leaves the recorded combination as it was.
    if (!characters.empty())
        setShortcutString(characters, QtShortcut_modifierFlags(key->modifiers()));
    return true;
}

void AcceleratorTextField::modifiersChanged(std::uint32_t flags)
{
    // Only a change counts: a repeated press or a second report of the
    // same release must not start a new capture.
    if (flags == m_oldModifiers)
        return;
    // Example: from no modifiers, pressing Control clears the field and shows Control alone.
    // Pressing S then records S with Control. Releasing Control keeps that combination, because a
    // key is recorded and the old flags were not zero. A later press of any modifier starts again
    // from an empty field.
    if (m_oldModifiers == 0 || !m_shortcutString) {
        clearShortcut();
        setShortcutString(std::nullopt, flags);
    }
    m_oldModifiers = flags;
}

void AcceleratorTextField::clearShortcut()
{
    m_shortcutString.reset();
    m_shortcutModifiers = 0;
    setText(AcceleratorTextField_noneText());
}

void AcceleratorTextField::setShortcutString(const std::optional<std::string>& key, std::uint32_t modifiers)
{
    m_shortcutModifiers = modifiers;
    m_shortcutString = key;
    refreshShortcut();
}

void AcceleratorTextField::refreshShortcut()
{
    std::string text;
    if (m_shortcutString)
        text = UIBinder::userRepresentationOfShortcut(*m_shortcutString, m_shortcutModifiers);
    else if (m_shortcutModifiers != 0)
        text = UIBinder::userRepresentationOfShortcut(std::string(), m_shortcutModifiers);
    // Modifiers held without a key show on their own; with neither, or when the binder gives no
    // text, the none text shows.
    setText(text.empty() ? AcceleratorTextField_noneText() : QString::fromStdString(text));
}
