#include "Shell/Palettes/ToolbarWindow.h"

#include <QEvent>

ToolbarWindow::ToolbarWindow(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void ToolbarWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowTitleChange && !windowTitle().isEmpty())
        setWindowTitle(QString());
    QWidget::changeEvent(event);
}
