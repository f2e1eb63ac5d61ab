// The scroll views: the zoom slider's place, values and step modes, and one
// scroll notification per scroll of either view.

#include "support/TimelineUiFixture.h"

#include "TL_OutlineScroller.h"

#include <QScrollBar>
#include <QSlider>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>

// Each slider value maps to a column width in pixels and a number of frames per column: 0 gives
// 5-pixel columns of 9 frames, and values 23 to 25 give one frame in a 5-pixel column.
TEST(ZoomTest, SliderValuesGiveColumnWidthsAndFramesPerColumn)
{
    struct Case {
        // Slider value, expected columnWidth and expected framesPerColumn.
        int value, width, frames;
    } cases[] = {{0, 5, 9}, {10, 5, 6}, {23, 5, 1}, {24, 5, 1}, {25, 5, 1}, {50, 13, 1}, {100, 30, 1}};
    for (const Case& c : cases) {
        const TL_Zoom zoom = TL_ZoomForSliderValue(c.value);
        EXPECT_EQ(zoom.columnWidth, c.width) << c.value;
        EXPECT_EQ(zoom.framesPerColumn, c.frames) << c.value;
    }
}

// A 3000 by 2000 tracks view in a 500 by 300 scroll view, so both bars have room to scroll.
class TracksScrollerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TimelineUiTestApp();
        view = new TL_TracksView;
        view->resize(3000, 2000);
        // The view is attached before the scroll view is sized and shown, so the first layout
        // already includes it.
        scroller.SetTracksView(view);
        scroller.resize(500, 300);
        scroller.show();
        QApplication::processEvents();
    }
    // The slider and the horizontal bar in the scroll view's coordinates.
    QRect SliderFrame() const
    {
        QSlider* slider = scroller.ZoomSlider();
        return QRect(slider->mapTo(&scroller, QPoint(0, 0)), slider->size());
    }
    QRect BarFrame() const
    {
        QScrollBar* bar = scroller.horizontalScrollBar();
        return QRect(bar->mapTo(&scroller, QPoint(0, 0)), bar->size());
    }

    TL_TracksScroller scroller;
    TL_TracksView* view = nullptr;
};

// Checked at three sizes, because the slider is placed again at each resize.
TEST_F(TracksScrollerTest, TheSliderSitsInTheBottomLeftCornerAtEverySize)
{
    EXPECT_EQ(scroller.ZoomSlider()->value(), TL_TracksScroller::kSliderStart);
    EXPECT_EQ(scroller.ZoomSlider()->minimum(), 0);
    EXPECT_EQ(scroller.ZoomSlider()->maximum(), 100);
    for (QSize size : {QSize(500, 300), QSize(900, 250), QSize(300, 400)}) {
        scroller.resize(size);
        QApplication::processEvents();
        const QRect slider = SliderFrame();
        const QRect bar = BarFrame();
        const int frame = scroller.frameWidth();
        EXPECT_EQ(slider.left(), frame) << size.width();
        // The slider's bottom may sit up to two pixels above the inner bottom edge.
        EXPECT_GE(slider.bottom(), size.height() - frame - 2) << size.height();
        EXPECT_EQ(slider.width(), TL_TracksScroller::kSliderWidth);
        // The horizontal bar takes the space between the slider and the vertical bar, with no
        // overlap.
        EXPECT_GE(bar.left(), slider.right() + 1) << "the bar starts right of the slider";
        const QScrollBar* vertical = scroller.verticalScrollBar();
        EXPECT_LE(bar.right(), vertical->mapTo(&scroller, QPoint(0, 0)).x() - 1) << "and ends before the column";
    }
}

TEST_F(TracksScrollerTest, StepModesSnapAndCheckTheirCommand)
{
    // Each value the scroll view passes to the zoom action, in order.
    std::vector<int> zooms;
    scroller.SetZoomAction([&](int value) { zooms.push_back(value); });
    QSlider* slider = scroller.ZoomSlider();
    // steps is the mode; set is the value given to the slider; snapped is the value the slider
    // must end at.
    struct Case {
        int steps;
        int set;
        int snapped;
    } cases[] = {{3, 60, 50}, {3, 80, 100}, {2, 40, 0}, {5, 60, 50}, {5, 65, 75}, {4, 50, 67}, {0, 61, 61}};
    for (const Case& c : cases) {
        zooms.clear();
        scroller.SetScaleSteps(c.steps);
        EXPECT_EQ(int(zooms.size()), 1) << "choosing a mode applies the zoom again";
        // Modes 0, 2, 3, 4 and 5 are checked in turn; only the mode just chosen may be checked.
        for (int mode : {0, 2, 3, 4, 5})
            EXPECT_EQ(scroller.IsScaleStepsChecked(mode), mode == c.steps) << c.steps << " " << mode;
        // Tick marks show exactly when a step mode is on.
        EXPECT_EQ(slider->tickPosition() == QSlider::NoTicks, c.steps == 0);
        zooms.clear();
        slider->setValue(c.set);
        EXPECT_EQ(slider->value(), c.snapped) << c.steps << " " << c.set;
        ASSERT_FALSE(zooms.empty());
        EXPECT_EQ(zooms.back(), c.snapped);
        // The value as set never reaches the zoom action; only the snapped value does.
        EXPECT_EQ(int(zooms.size()), 1) << "one zoom for the snapped value only";
    }
}

// Notifications come from the tracks view, not the scroll view, and one scroll that moves both
// bars posts only once.
TEST_F(TracksScrollerTest, EveryScrollIsAnnouncedOnce)
{
    NotificationLog scrolls(kTL_TracksDidScrolled);
    scroller.ScrollToOffset(QPoint(120, 80));
    EXPECT_EQ(scrolls.CountFrom(view), 1) << "both bars, one notification";
    scroller.horizontalScrollBar()->setValue(300);
    EXPECT_EQ(scrolls.CountFrom(view), 2);
    scroller.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(scrolls.CountFrom(view), 3);
    // Scrolls just enough to bring tracks point 2500, 1500 into the visible rect.
    scroller.ScrollRectToVisible(QRect(2500, 1500, 1, 1));
    EXPECT_EQ(scrolls.CountFrom(view), 4);
    EXPECT_TRUE(view->VisibleRect().contains(QPoint(2500, 1500)));
    scroller.ScrollToOffset(scroller.Offset());
    EXPECT_EQ(scrolls.CountFrom(view), 4) << "no move, no notification";
    // The log counts every sender, so four entries means nothing else posted a scroll.
    EXPECT_EQ(scrolls.senders.size(), 4u);
}

// The outline's scroll view runs a refresh callback and posts the scroll notification, with the
// callback first.
TEST(OutlineScrollerTest, EveryScrollIsAnnouncedOnceAfterTheToolTips)
{
    TimelineUiTestApp();
    QStandardItemModel model;
    for (int row = 0; row < 200; ++row)
        model.appendRow(new QStandardItem(QString("Layer %1").arg(row)));
    QTreeView outline;
    outline.setModel(&model);
    outline.resize(200, 150);
    outline.show();
    QApplication::processEvents();
    NotificationLog scrolls(kTL_TracksDidScrolled);
    int refreshes = 0;
    size_t heardBeforeRefresh = 0;
    // The callback notes how many scroll notifications were heard before it ran; zero means it ran
    // before the post.
    auto* scroller = new TL_OutlineScroller(&outline, [&] {
        ++refreshes;
        heardBeforeRefresh = scrolls.senders.size();
    });
    scroller->ScrollToVerticalOffset(40);
    EXPECT_EQ(scrolls.CountFrom(&outline), 1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(heardBeforeRefresh, 0u);
    outline.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(scrolls.CountFrom(&outline), 2);
    // Scrolling to the offset already shown posts no notification.
    scroller->ScrollToVerticalOffset(scroller->VerticalOffset());
    EXPECT_EQ(scrolls.CountFrom(&outline), 2);
    EXPECT_EQ(refreshes, 2);
}
