/*
 * Connects both of the outline's scroll bars to one handler, which refreshes the tool tips and
 * then posts the scroll notification with the outline as sender.
 */
#include "TL_OutlineScroller.h"

#include "TL_TimelineNotifications.h"

#include "Notifications/NSNotificationCenterRef.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

TL_OutlineScroller::TL_OutlineScroller(QAbstractScrollArea* outline, std::function<void()> refreshToolTips)
    : QObject(outline), m_outline(outline), m_refreshToolTips(std::move(refreshToolTips))
{
    connect(outline->verticalScrollBar(), &QScrollBar::valueChanged, this, &TL_OutlineScroller::Scrolled);
    connect(outline->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TL_OutlineScroller::Scrolled);
}

TL_OutlineScroller::~TL_OutlineScroller() = default;

int TL_OutlineScroller::VerticalOffset() const
{
    // The outline is held by QPointer, so once it is destroyed the offset reads 0 and setting it
    // does nothing.
    return m_outline ? m_outline->verticalScrollBar()->value() : 0;
}

void TL_OutlineScroller::ScrollToVerticalOffset(int offset)
{
    if (m_outline)
        m_outline->verticalScrollBar()->setValue(offset);
}

void TL_OutlineScroller::Scrolled()
{
    // The rows' tool tips follow the rows before anyone hears of the scroll.
    if (m_refreshToolTips)
        m_refreshToolTips();
    // Each scroll bar posts on its own, so a move along both axes posts twice.
    NSNotificationCenterRef::defaultCenter().postNotificationName(kTL_TracksDidScrolled,
                                                                  static_cast<const void*>(m_outline.data()));
}
