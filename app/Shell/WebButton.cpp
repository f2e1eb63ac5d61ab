#include "Shell/WebButton.h"

#include "Shell/ShellNamedImage.h"

#include <QPixmap>

WebButton::WebButton(QWidget* parent) : QPushButton(parent)
{
    setFlat(true);
}

void WebButton::resetCursorRects()
{
    if (!m_cursor) {
        if (const auto image = ShellNamedImage("LinkCursor"))
            m_cursor = QCursor(QPixmap::fromImage(*image), 5, 0);
    }
    if (m_cursor)
        setCursor(*m_cursor);
}

void WebButton::showEvent(QShowEvent* event)
{
    // The window system asks for the cursor rectangles as the button shows.
    resetCursorRects();
    QPushButton::showEvent(event);
}
