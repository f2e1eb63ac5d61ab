#include "Shell/Palettes/ToolbarWindow.h"

#include <QEvent>
#include <QGuiApplication>

// A palette floats over the canvas windows it serves, and a click on it must
// leave the canvas window the key window: the palette's actions travel the
// canvas window's responder chain, where the tool managers answer them.
ToolbarWindow::ToolbarWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { applicationStateChanged(state); });
}

void ToolbarWindow::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive) {
        if (m_hiddenWhileInactive)
            show();
        m_hiddenWhileInactive = false;
    } else if (state == Qt::ApplicationInactive && isVisible()) {
        m_hiddenWhileInactive = true;
        hide();
    }
}

void ToolbarWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowTitleChange && !windowTitle().isEmpty())
        setWindowTitle(QString());
    QWidget::changeEvent(event);
}
