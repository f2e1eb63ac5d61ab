/*
 * Each left-button release that ends a press the slider accepted becomes one notification posted
 * by the slider's cell. The base slider has already handled the release by then.
 */
#include "ColorUI/CUI_MaxSlider.h"

#include "Notifications/NSNotificationCenterRef.h"

#include <QMouseEvent>

void CUI_MaxSliderCell::mouseWentUp() const
{
    NSNotificationCenterRef::defaultCenter().postNotificationName(notificationName(), this);
}

CUI_MaxSlider::CUI_MaxSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {}

void CUI_MaxSlider::mousePressEvent(QMouseEvent* event)
{
    QSlider::mousePressEvent(event);
    // Only a press the slider took starts a tracking that its release ends.
    m_tracking = event->isAccepted() && event->button() == Qt::LeftButton;
}

void CUI_MaxSlider::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    // The flag is cleared before posting, so a later release with no new accepted press posts
    // nothing.
    if (m_tracking && event->button() == Qt::LeftButton) {
        m_tracking = false;
        m_cell.mouseWentUp();
    }
}
