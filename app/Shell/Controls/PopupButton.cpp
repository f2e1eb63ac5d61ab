/*
 * Two buttons that show a QMenu at the button's top-left corner. PopupButton opens it on a single
 * left press. ReshapePopupButton hands presses to QPushButton and opens the menu only from a
 * single-shot timer, which a release stops. Both use popUpMenu, which keeps the button pressed
 * while the menu's modal loop runs.
 */
#include "Shell/Controls/PopupButton.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

PopupButton::PopupButton(QWidget* parent) : QPushButton(parent) {}

void PopupButton::popUpMenu()
{
    if (!m_menu)
        return;
    setDown(true);
    emit menuWillPopUp(m_menu);
    // The menu's loop runs events, so the button may be deleted before exec returns; the guard
    // keeps setDown from reaching a dead object.
    QPointer<PopupButton> self(this);
    m_menu->exec(mapToGlobal(QPoint(0, 0)));
    if (self)
        setDown(false);
}

void PopupButton::mousePressEvent(QMouseEvent* event)
{
    // A double click arrives as its own event type and stays a plain press.
    if (m_menu && isEnabled() && event->button() == Qt::LeftButton && event->type() == QEvent::MouseButtonPress) {
        popUpMenu();
        return;
    }
    QPushButton::mousePressEvent(event);
}

ReshapePopupButton::ReshapePopupButton(QWidget* parent) : PopupButton(parent), m_hold(new QTimer(this))
{
    m_hold->setSingleShot(true);
    connect(m_hold, &QTimer::timeout, this, [this] {
        if (!m_pressed)
            return;
        m_pressed = false;
        popUpMenu();
    });
}

int ReshapePopupButton::holdMilliseconds() const
{
    return 2 * QApplication::doubleClickInterval();
}

void ReshapePopupButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QPushButton::mousePressEvent(event);
        return;
    }
    // QPushButton's handler, not PopupButton's, so a press stays a plain press until the timer
    // fires.
    QPushButton::mousePressEvent(event);
    m_pressed = true;
    m_hold->start(holdMilliseconds());
}

void ReshapePopupButton::mouseReleaseEvent(QMouseEvent* event)
{
    m_hold->stop();
    m_pressed = false;
    // Released inside before the menu opened: a plain click.
    QPushButton::mouseReleaseEvent(event);
}
