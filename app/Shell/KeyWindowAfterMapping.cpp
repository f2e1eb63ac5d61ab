/*
 * Puts off making a window key until the other windows shown with it have had their first
 * exposure. Each of those windows is watched through an event filter, with a timer as a fallback,
 * and finish raises and activates the key window once before the helper deletes itself.
 */
#include "Shell/KeyWindowAfterMapping.h"

#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace {
constexpr int kKeyWindowAfterMappingLongestWaitMs = 3000;
}

void KeyWindowAfterMapping::makeKey(QWidget* key, const std::vector<QPointer<QWidget>>& shown)
{
    // A null key starts nothing; the helper is the key widget's child, so it goes with that
    // widget.
    if (key)
        new KeyWindowAfterMapping(key, shown);
}

KeyWindowAfterMapping::KeyWindowAfterMapping(QWidget* key, const std::vector<QPointer<QWidget>>& shown)
    : QObject(key), m_key(key)
{
    for (const QPointer<QWidget>& window : shown) {
        QWindow* handle = window && window->isVisible() ? window->windowHandle() : nullptr;
        // The key's own window is not waited for, and the set keeps one entry per window however
        // often it is listed.
        if (handle && handle != key->windowHandle() && m_waiting.insert(handle).second)
            handle->installEventFilter(this);
    }
    if (m_waiting.empty()) {
        // Even with nothing to wait for, activation runs from the event loop rather than inside
        // the constructor.
        QTimer::singleShot(0, this, [this] { finish(); });
        return;
    }
    QTimer::singleShot(kKeyWindowAfterMappingLongestWaitMs, this, [this] { finish(); });
}

bool KeyWindowAfterMapping::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose) {
        auto* window = static_cast<QWindow*>(watched);
        if (m_waiting.erase(window)) {
            window->removeEventFilter(this);
            if (m_waiting.empty())
                QTimer::singleShot(0, this, [this] { finish(); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void KeyWindowAfterMapping::finish()
{
    // Both the fallback timer and the last exposure can reach here before the deferred deletion
    // happens.
    if (m_finished)
        return;
    m_finished = true;
    for (QWindow* window : m_waiting)
        window->removeEventFilter(this);
    m_waiting.clear();
    if (m_key && m_key->isVisible()) {
        m_key->raise();
        m_key->activateWindow();
    }
    deleteLater();
}
