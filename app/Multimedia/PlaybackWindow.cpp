#include "Multimedia/PlaybackWindow.h"

#include "QtCloseButton.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace {

bool PlaybackWindow_isCloseKey(const QKeyEvent* key)
{
    // The keypad modifier is dropped so that a key reported with it still matches.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier)
           || (key->key() == Qt::Key_W && modifiers == Qt::ControlModifier);
}

} // namespace

// A top-level window that routes every close through closeEvent. Escape and Ctrl+W are claimed
// ahead of shortcuts and become close(). A close is refused while the close button is disabled,
// unless closeWindow set m_closingByProgram around it.
PlaybackWindow::PlaybackWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PlaybackWindow"));
}

void PlaybackWindow::closeWindow()
{
    // Set only around the synchronous close() so closeEvent lets it through; cleared afterwards so
    // later closes from the user are checked again.
    m_closingByProgram = true;
    close();
    m_closingByProgram = false;
}

bool PlaybackWindow::event(QEvent* event)
{
    // The window's own keys come before any key equivalent of the program.
    if (event->type() == QEvent::ShortcutOverride && PlaybackWindow_isCloseKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void PlaybackWindow::keyPressEvent(QKeyEvent* event)
{
    if (!PlaybackWindow_isCloseKey(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    close();
}

void PlaybackWindow::closeEvent(QCloseEvent* event)
{
    if (!m_closingByProgram && !QtCloseButton_isEnabled(this)) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_closeHandler)
        m_closeHandler();
}
