#include "Multimedia/PlaybackWindow.h"

#include "QtCloseButton.h"

#include <QCloseEvent>

PlaybackWindow::PlaybackWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PlaybackWindow"));
}

void PlaybackWindow::closeWindow()
{
    m_closingByProgram = true;
    close();
    m_closingByProgram = false;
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
