#pragma once

#include "EventPredispatcher.h"

#include <QLineEdit>

#include <cstdint>
#include <optional>
#include <string>

// The field that records a new key combination. While it has the focus it
// is the application's event predispatcher: every key press and modifier
// change of the program comes here first and is consumed, so combinations
// that are shortcuts elsewhere can be recorded. A combination stays in the
// field when its modifiers are released after the key; pressing a modifier
// after all were up starts a new capture.
class AcceleratorTextField : public QLineEdit, public EventPredispatcherProtocol {
    Q_OBJECT
public:
    explicit AcceleratorTextField(QWidget* parent = nullptr);
    ~AcceleratorTextField() override;

    bool preprocessEvent(QObject* receiver, QEvent* event) override;

    void clearShortcut();
    // Stores the key (none: no key) and flags and shows them.
    void setShortcutString(const std::optional<std::string>& key, std::uint32_t modifiers);
    const std::optional<std::string>& shortcutString() const { return m_shortcutString; }
    std::uint32_t shortcutModifiers() const { return m_shortcutModifiers; }
    void refreshShortcut();
    bool inCaptureMode() const { return m_modeActivate; }

    // Starts and ends capture mode as the focus comes and goes.
    void startMode();
    void endMode();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void modifiersChanged(std::uint32_t flags);

    std::optional<std::string> m_shortcutString;
    std::uint32_t m_shortcutModifiers = 0;
    std::uint32_t m_oldModifiers = 0;
    bool m_modeActivate = false;
};

// The text shown where there is no shortcut ("PR_Shortcut_None").
QString AcceleratorTextField_noneText();
