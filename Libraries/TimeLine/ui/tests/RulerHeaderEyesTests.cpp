// The ruler acting on the tracks' frames through their scroll, and the
// header and eye views.

#include "support/TimelineUiFixture.h"

#include "Bundle/NSBundleRef.h"
#include "TestPaths.h"
#include "TL_EyesView.h"
#include "TL_HeaderView.h"

#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

// Runs on the whole pane from TimelineUiFixture: ruler, scroll view and tracks view over the real
// engine.
class RulerTest : public TimelineUiFixture {};

TEST_F(RulerTest, APressActsOnTheScrolledTracksAndPostsOnPressAndRelease)
{
    // Thirty-pixel frames in a 200-pixel window make the tracks wider than their viewport, so they
    // can scroll.
    TL_TracksViewImpl_setFrameWidth(impl, 30);
    pane->window.resize(200, 200);
    QApplication::processEvents();
    pane->view->ReloadData();
    // The tracks must be wide enough to scroll 350 pixels and still fill the viewport, or
    // ScrollToOffset would stop short.
    ASSERT_GE(pane->view->width(), 350 + pane->scroller->viewport()->width());
    pane->scroller->ScrollToOffset(QPoint(350, 0));
    // The ruler's offset is the negative of the tracks' scroll.
    ASSERT_EQ(pane->ruler->HorizontalOffset(), -350);
    NotificationLog frames(kTL_CurrentFrameDidChanged);
    TL_TimelineRuler& ruler = *pane->ruler;
    // Ruler x 20 plus the 350-pixel scroll is tracks x 370, which is frame 370 / 30 = 12 in
    // integer division.
    SendMouse(ruler, QEvent::MouseButtonPress, QPoint(20, 10), Qt::LeftButton);
    EXPECT_EQ(frames.CountFrom(&ruler), 1);
    EXPECT_TRUE(pane->view->TrackRuler());
    SendMouse(ruler, QEvent::MouseButtonRelease, QPoint(20, 10), Qt::NoButton);
    EXPECT_EQ(frames.CountFrom(&ruler), 2) << "the release posts once more";
    EXPECT_FALSE(pane->view->TrackRuler());
    // The current frame is read only after this call; the expected frame is the one the press
    // chose.
    TL_Timeline_takeCurrentFrame(timeline, 0);
    EXPECT_EQ(TL_Timeline_currentFrame(timeline), 370 / 30) << "tracks x 370";
    EXPECT_EQ(pane->scroller->Offset().x(), 350) << "the pressed frame was already visible";
}

TEST(HeaderViewTest, APressClearsTheOutlineSelection)
{
    TimelineUiTestApp();
    QStandardItemModel model(3, 1);
    QTreeView outline;
    outline.setModel(&model);
    outline.setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The selection must be non-empty, so the header's press has something to clear.
    outline.selectAll();
    ASSERT_FALSE(outline.selectionModel()->selectedIndexes().isEmpty());
    TL_HeaderView header;
    header.SetOutlineView(&outline);
    header.resize(100, 20);
    SendMouse(header, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    EXPECT_TRUE(outline.selectionModel()->selectedIndexes().isEmpty());
}

// Points the bundle at the test resources so the eye view can load its images; TearDown clears the
// path so later tests do not inherit it.
class EyesViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TimelineUiTestApp();
        NSBundle_setResourcesPath(std::filesystem::path(TestSourceDir()) / "Resources");
    }
    void TearDown() override { NSBundle_setResourcesPath({}); }
};

TEST_F(EyesViewTest, ASingleClickPostsOnceAndTheSecondClickNot)
{
    TL_EyesView eyes;
    eyes.resize(40, 20);
    eyes.show();
    NotificationLog clicks(kTL_EyesDoubleClicked);
    // A press and a release with no double click: one notification.
    QTest::mouseClick(&eyes, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.CountFrom(&eyes), 1);
    // A double click as the window system delivers it.
    SendMouse(eyes, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
    SendMouse(eyes, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::NoButton);
    SendMouse(eyes, QEvent::MouseButtonDblClick, QPoint(10, 10), Qt::LeftButton);
    SendMouse(eyes, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::NoButton);
    EXPECT_EQ(clicks.CountFrom(&eyes), 2) << "the double click's first press only";
}

TEST_F(EyesViewTest, TheEyeChangesWithTheIdleStateAndSitsInTheMiddle)
{
    TL_EyesView eyes;
    eyes.resize(40, 20);
    const QImage up = eyes.grab().toImage();
    // After OnIdle(true), EyeState reports true and the view paints the other image.
    eyes.OnIdle(true);
    EXPECT_TRUE(eyes.EyeState());
    const QImage down = eyes.grab().toImage();
    EXPECT_NE(up, down) << "the images are ours and differ";
    // Eye_up.png is read from the same resources only for its size, to check where the view places
    // it.
    const QImage image(QString::fromStdString((std::filesystem::path(TestSourceDir()) / "Resources/Eye_up.png").string()));
    ASSERT_FALSE(image.isNull());
    // The origin centres the image: half the spare width and half the spare height of the 40 by 20
    // view, in integer division.
    EXPECT_EQ(eyes.ImageOrigin(), QPoint((40 - image.width()) / 2, (20 - image.height()) / 2));
}

// Compares a scrolled ruler with an unscrolled one wide enough to show the same frames.
TEST_F(RulerTest, TheRulerDrawsTheFramesOfTheScrolledTracks)
{
    TL_TracksViewImpl_setFrameWidth(impl, 30);
    // At 700 pixels wide the unscrolled ruler already covers tracks x 350 to 499, which gives the
    // reference.
    pane->window.resize(700, 200);
    QApplication::processEvents();
    pane->view->ReloadData();
    const QImage whole = pane->ruler->grab().toImage();
    pane->window.resize(200, 200);
    QApplication::processEvents();
    pane->view->ReloadData();
    pane->scroller->ScrollToOffset(QPoint(350, 0));
    QApplication::processEvents();
    const QImage scrolled = pane->ruler->grab().toImage();
    // Counts pixels where scrolled ruler x meets unscrolled ruler x + 350; zero means the ruler
    // drew the scrolled frames.
    int differing = 0;
    for (int x = 0; x < 150; ++x)
        for (int y = 0; y < scrolled.height(); ++y)
            differing += scrolled.pixel(x, y) != whole.pixel(x + 350, y);
    EXPECT_EQ(differing, 0) << "ruler x 0 to 149 show tracks x 350 to 499";
    // The scrolled strip must also differ from the unscrolled start, or the match above would
    // prove nothing.
    EXPECT_NE(scrolled.copy(0, 0, 150, scrolled.height()), whole.copy(0, 0, 150, whole.height()));
}
