/*
 * Draws an image offset by m_position. On every timer tick the position counts down by the scroll
 * amount, and once it passes below zero it jumps back to the image height. startTimer replaces any
 * running timer and restarts from below.
 */
#include "Shell/CreditsView.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

CreditsView::CreditsView(QWidget* parent) : QWidget(parent)
{
    // The window's background shows around the picture.
    setAttribute(Qt::WA_TranslucentBackground, false);
    setAutoFillBackground(false);
}

CreditsView::~CreditsView()
{
    stopTimer();
}

void CreditsView::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void CreditsView::resetPosition()
{
    m_position = static_cast<float>(m_image.height());
    update();
}

void CreditsView::scrollVerticallyBy(float amount)
{
    m_position -= amount;
    if (m_position < 0.0f)
        m_position = static_cast<float>(m_image.height());
    update();
}

void CreditsView::onTimer()
{
    scrollVerticallyBy(m_scrollAmount);
}

void CreditsView::startTimer()
{
    stopTimer();
    m_timer = new QTimer(this);
    // Seconds to milliseconds: the default of 0.02 gives 20 ms.
    m_timer->setInterval(static_cast<int>(std::lround(m_delay * 1000.0)));
    connect(m_timer, &QTimer::timeout, this, &CreditsView::onTimer);
    m_timer->start();
    resetPosition();
}

void CreditsView::stopTimer()
{
    delete m_timer;
    m_timer = nullptr;
}

void CreditsView::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    // The picture's bottom edge sits `position` below the view's bottom.
    QPainter painter(this);
    // Example: a view 300 high and a picture 1000 high at position 1000 put the top at 300, just
    // below the view. At position 0 the top is -700 and the two bottoms meet.
    const qreal top = height() - m_image.height() + m_position;
    painter.drawImage(QPointF(0, top), m_image);
}
