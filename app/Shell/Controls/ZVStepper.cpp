#include "Shell/Controls/ZVStepper.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSpinBox>

#include <algorithm>

ZVStepper::ZVStepper(QWidget* parent) : QWidget(parent)
{
    // A click must not move the focus on its own: the stepper takes it
    // only to end the field's editing, and hands it back.
    setFocusPolicy(Qt::NoFocus);
    resize(sizeHint());
}

QSize ZVStepper::sizeHint() const
{
    return QSize(15, 22);
}

void ZVStepper::setDoubleValue(double value)
{
    m_value = std::clamp(value, m_minimum, m_maximum);
    update();
}

void ZVStepper::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    setDoubleValue(m_value);
}

void ZVStepper::commitTargetEditing()
{
    if (!m_target || !m_target->hasFocus())
        return;
    // Taking the focus ends the field's editing, which commits its text;
    // the field then gets the focus back and editing goes on.
    setFocus(Qt::OtherFocusReason);
    if (!m_target->hasFocus() && hasFocus())
        m_target->setFocus(Qt::OtherFocusReason);
}

void ZVStepper::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QWidget::mousePressEvent(event);
        return;
    }
    commitTargetEditing();
    const bool up = event->position().y() < height() / 2.0;
    setDoubleValue(m_value + (up ? m_increment : -m_increment));
    emit stepped(m_value);
}

void ZVStepper::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor ink = palette().color(isEnabled() ? QPalette::WindowText : QPalette::PlaceholderText);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    const double w = width();
    const double h = height();
    const QPointF up[3] = {{w / 2, h * 0.15}, {w * 0.8, h * 0.4}, {w * 0.2, h * 0.4}};
    const QPointF down[3] = {{w / 2, h * 0.85}, {w * 0.8, h * 0.6}, {w * 0.2, h * 0.6}};
    painter.drawPolygon(up, 3);
    painter.drawPolygon(down, 3);
}
