/*
 * Puts the tracks view in a scroll area, with a zoom slider in the horizontal bar's row, and turns
 * bar movement into "tracks did scroll" notifications. Scrolls started inside ScrollToOffset or a
 * resize only raise m_batch and mark m_batchScrolled, so the outermost caller posts one
 * notification when it finishes; other scrolls post at once from scrollContentsBy. The slider can
 * snap to 2 to 5 evenly spaced ticks. An off-tick value is written back to the slider, which
 * re-enters SliderMoved, so the zoom action runs only for the tick value. Resizing reloads the
 * tracks view so that its width follows the pane.
 */
#include "TL_TracksScroller.h"

#include "TL_TimelineNotifications.h"
#include "TL_TracksView.h"

#include "Notifications/NSNotificationCenterRef.h"

#include <QScrollBar>
#include <QSlider>

#include <cmath>

// At 0 this gives 5 px and 9 frames, at 12 it gives 9 - 108/24 = 5 frames, and at 23 and above it
// gives 1 frame. The width is 5 px up to 25, 13 px at 50 and 30 px at 100.
TL_Zoom TL_ZoomForSliderValue(int value)
{
    // The lower quarter of the slider packs more frames into a column; above
    // it the columns widen one pixel every three steps.
    const int columnWidth = value <= 24 ? 5 : 5 + (value - 25) / 3;
    const int framesPerColumn = value > 23 ? 1 : 9 - (9 * value) / 24;
    return TL_Zoom{columnWidth, framesPerColumn};
}

TL_TracksScroller::TL_TracksScroller(QWidget* parent)
    : QScrollArea(parent), m_zoomSlider(new QSlider(Qt::Horizontal))
{
    setWidgetResizable(false);
    // The slider sits left of the horizontal bar, so the bar stays; the
    // vertical bar's column stays too, so that the bar keeps its length.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
    m_zoomSlider->setRange(kSliderMinimum, kSliderMaximum);
    m_zoomSlider->setValue(kSliderStart);
    m_zoomSlider->setFixedWidth(kSliderWidth);
    m_zoomSlider->setAutoFillBackground(true);
    m_zoomSlider->setBackgroundRole(QPalette::Window);
    addScrollBarWidget(m_zoomSlider, Qt::AlignLeft);
    connect(m_zoomSlider, &QSlider::valueChanged, this, &TL_TracksScroller::SliderMoved);
}

TL_TracksScroller::~TL_TracksScroller() = default;

void TL_TracksScroller::SetTracksView(TL_TracksView* view)
{
    setWidget(view);
}

TL_TracksView* TL_TracksScroller::TracksView() const { return dynamic_cast<TL_TracksView*>(widget()); }

// The value is rounded to the nearest tick. With 3 marks the interval is 50, so 30 becomes 50.
// With 4 marks the interval is 33.33, so 40 becomes 33. A tick value snaps to itself, which ends
// the re-entry in SliderMoved.
int TL_TracksScroller::SnappedValue(int value) const
{
    if (m_tickMarks < 2)
        return value;
    const double interval = double(kSliderMaximum - kSliderMinimum) / (m_tickMarks - 1);
    const double tick = std::round((value - kSliderMinimum) / interval);
    return kSliderMinimum + int(std::lround(tick * interval));
}

void TL_TracksScroller::SliderMoved(int value)
{
    const int snapped = SnappedValue(value);
    if (snapped != value) {
        // Comes back here with the tick's value.
        m_zoomSlider->setValue(snapped);
        return;
    }
    if (m_zoomAction)
        m_zoomAction(value);
}

void TL_TracksScroller::SetScaleSteps(int tickMarks)
{
    // Any count outside 2 to 5, including 1 or 6, means a continuous slider.
    m_tickMarks = (tickMarks >= 2 && tickMarks <= 5) ? tickMarks : 0;
    if (m_tickMarks == 0) {
        m_zoomSlider->setTickPosition(QSlider::NoTicks);
        m_zoomSlider->setSingleStep(1);
        m_zoomSlider->setPageStep(10);
    } else {
        // 3 marks give 50, 4 give 33 and 5 give 25; single and page steps then move from tick to
        // tick.
        const int interval = int(std::lround(double(kSliderMaximum - kSliderMinimum) / (m_tickMarks - 1)));
        m_zoomSlider->setTickPosition(QSlider::TicksBelow);
        m_zoomSlider->setTickInterval(interval);
        m_zoomSlider->setSingleStep(interval);
        m_zoomSlider->setPageStep(interval);
    }
    const int snapped = SnappedValue(m_zoomSlider->value());
    // The signal is blocked so that snapping does not reach SliderMoved; otherwise the zoom action
    // could run twice.
    const QSignalBlocker blocker(m_zoomSlider);
    m_zoomSlider->setValue(snapped);
    // The zoom follows the new value once, as if the slider had been moved.
    if (m_zoomAction)
        m_zoomAction(m_zoomSlider->value());
}

QPoint TL_TracksScroller::Offset() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void TL_TracksScroller::ScrollToOffset(QPoint offset)
{
    // Each bar's setValue calls scrollContentsBy, which only marks the batch while m_batch is
    // above zero.
    ++m_batch;
    horizontalScrollBar()->setValue(offset.x());
    verticalScrollBar()->setValue(offset.y());
    --m_batch;
    // Only the outermost batch posts, and only if something actually moved.
    if (m_batch == 0 && m_batchScrolled) {
        m_batchScrolled = false;
        PostScrolled();
    }
}

// The view moves by the least amount needed. With an 800 px viewport at 0 and rect.right() at 900,
// x becomes 101. The left and top tests come last, so a rect larger than the viewport shows its
// top-left corner.
void TL_TracksScroller::ScrollRectToVisible(const QRect& rect)
{
    const QRect visible(Offset(), viewport()->size());
    QPoint offset = Offset();
    if (rect.right() > visible.right())
        offset.rx() += rect.right() - visible.right();
    if (rect.left() < offset.x())
        offset.setX(rect.left());
    if (rect.bottom() > visible.bottom())
        offset.ry() += rect.bottom() - visible.bottom();
    if (rect.top() < offset.y())
        offset.setY(rect.top());
    ScrollToOffset(offset);
}

void TL_TracksScroller::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    if (m_batch > 0)
        m_batchScrolled = true;
    else
        PostScrolled();
}

void TL_TracksScroller::PostScrolled()
{
    // The sender is the scrolled tracks view, not the scroller.
    NSNotificationCenterRef::defaultCenter().postNotificationName(kTL_TracksDidScrolled,
                                                                  static_cast<const void*>(widget()));
}

void TL_TracksScroller::resizeEvent(QResizeEvent* event)
{
    // The base resize can move the bars when their ranges shrink; those moves are counted as one
    // batch.
    ++m_batch;
    QScrollArea::resizeEvent(event);
    --m_batch;
    if (m_batch == 0 && m_batchScrolled) {
        m_batchScrolled = false;
        PostScrolled();
    }
    // The tracks are at least as wide as what the pane shows.
    if (TL_TracksView* view = TracksView(); view && view->DataSource())
        view->ReloadData();
}
