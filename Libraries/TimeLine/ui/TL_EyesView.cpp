/*
 * Draws one of two eye images centred in the widget, choosing by the state OnIdle last reported,
 * and posts the eyes notification on a press. StartIdler queues an idle notification with this
 * view as sender; the view itself only keeps the flag that StopIdler clears.
 */
#include "TL_EyesView.h"

#include "TL_TimelineNotifications.h"

#include "Images/NSImages.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Notifications/NSNotificationQueueRef.h"
#include "QtImage.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

QImage NamedImage(const char* name)
{
    // A missing image gives a null QImage, which paintEvent then skips.
    QtImage* image = QtImage_from(NSImageRef_imageNamed(name));
    return image ? image->PreferredBitmap() : QImage();
}

} // namespace

TL_EyesView::TL_EyesView(QWidget* parent)
    : QWidget(parent), m_upEyes(NamedImage("Eye_up")), m_downEyes(NamedImage("Eye_down"))
{
}

QPoint TL_EyesView::ImageOrigin() const
{
    const QSize size = m_upEyes.deviceIndependentSize().toSize();
    // For example a 20-pixel-wide view and a 16-pixel-wide image give an x of 2.
    return QPoint(int((width() - size.width()) * 0.5), int((height() - size.height()) * 0.5));
}

void TL_EyesView::paintEvent(QPaintEvent*)
{
    // Both images take the up image's place, whatever their own size.
    const QImage& image = m_eyeState ? m_downEyes : m_upEyes;
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(ImageOrigin(), image);
}

void TL_EyesView::mousePressEvent(QMouseEvent* event)
{
    // A double click reaches the widget as a press followed by a double-click event, so this posts
    // once per double click.
    NSNotificationCenterRef::defaultCenter().postNotificationName(kTL_EyesDoubleClicked, this);
    event->accept();
}

void TL_EyesView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click of a double click shows or hides nothing more.
    event->accept();
}

void TL_EyesView::OnIdle(bool state)
{
    // Repaints only on a real change of state.
    if (state != m_eyeState)
        update();
    m_eyeState = state;
}

void TL_EyesView::StartIdler()
{
    m_runIdler = true;
    NSNotification notification;
    notification.name = kTL_IdleNotification;
    notification.sender = this;
    NSNotificationQueueRef::defaultQueue().enqueueNotification(std::move(notification),
                                                               NSNotificationQueueRef::PostWhenIdle);
}
