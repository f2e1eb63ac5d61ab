// The editor's views driven by the mouse on the real widgets: presses,
// drags and holds go through the window system's queue to the widget on
// top, and the views' tracking loops take them.
#include "support/SoundLevelEditorUiFixture.h"

#include "SE_PlaybackPointerDisplay.h"
#include "SE_EditCursor.h"
#include "SE_Ruler.h"
#include "SE_SingleWaveView.h"
#include "SE_SoundLevelView.h"
#include "SE_WaveViewForSoundLevel.h"
#include "SE_WaveViewWithSel.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

namespace {

// Helpers shared by the tests below: they find a strip by its buffer index, give points in the
// level view's coordinates (what `Drag` takes for `Level()`), and read a sound's frames from the
// editor's data.
class SoundLevelViewsTest : public SoundLevelEditorUiTest {
public:
    // 30 pixels a frame.
    void FullZoom()
    {
        editor->levelZoomSlider()->setValue(100);
        // Lets the level lay out its strips again at the new zoom before any test reads a strip's
        // width or position.
        QApplication::processEvents();
    }
    SE_SoundLevelView* Level() const { return editor->levelView(); }
    SE_WaveViewForSoundLevel* Strip(int32_t index) const
    {
        // Only direct children of the level view are searched; when no strip has `idBuffer()`
        // equal to `index`, the loop ends and `Strip` returns nullptr.
        for (QObject* child : Level()->children())
            if (auto* strip = dynamic_cast<SE_WaveViewForSoundLevel*>(child); strip && strip->idBuffer() == index)
                return strip;
        return nullptr;
    }
    // A point of a strip, `x` pixels from its left edge, half way up.
    QPoint InStrip(int32_t index, int x) const
    {
        SE_WaveViewForSoundLevel* strip = Strip(index);
        // `Drag` takes the press in the coordinates of the view it is given, so the strip's own
        // point is mapped into the level view's coordinates.
        return strip->mapTo(Level(), QPoint(x, strip->height() / 2));
    }
    int32_t Start(uint32_t i) { return editor->data().getStartFrame(i); }
    int32_t Stop(uint32_t i) { return editor->data().getStopFrame(i); }
};

TEST_F(SoundLevelViewsTest, AStripDraggedTwoAndAHalfFramesMovesTwoAndTheHalfCarriesOn)
{
    Open();
    Import(3, "one.wav");
    FullZoom();
    // "one.wav" lasts 1 second, which is 24 frames at 24 frames a second, so the sound covers
    // frames 3 to 27.
    ASSERT_EQ(Start(0), 3);
    const QPoint press = InStrip(0, 100);
    Drag(Level(), press, {press + QPoint(75, 0)});
    EXPECT_EQ(Start(0), 5) << "2.5 frames of 30 pixels move the sound by 2";
    EXPECT_EQ(Stop(0) - Start(0), 24) << "a move keeps the length";
    // The whole drag is 120 pixels, which is 4 frames, so the start goes from 5 to 9. Rounding
    // each step down on its own would give 2 frames for 75 pixels plus 1 for 45, and a start of 8.
    Drag(Level(), InStrip(0, 100), {InStrip(0, 100) + QPoint(75, 0), InStrip(0, 100) + QPoint(120, 0)});
    EXPECT_EQ(Start(0), 9) << "75 pixels, then 45 more: the half frame of the first step carries on";
}

TEST_F(SoundLevelViewsTest, TheEdgesTrimTheStartAndTheStopFrameAlsoOnANarrowStrip)
{
    Open();
    Import(3, "one.wav");
    FullZoom();
    // The press 3 pixels into the strip is in the left trim zone. 60 pixels at 30 a frame move the
    // start by 2, from 3 to 5.
    Drag(Level(), InStrip(0, 3), {InStrip(0, 3) + QPoint(60, 0)});
    EXPECT_EQ(Start(0), 5) << "the left 8 pixels trim the start";
    EXPECT_EQ(Stop(0), 27) << "the stop stays";
    const int right = Strip(0)->width() - 3;
    // The press 3 pixels short of the right end is in the right trim zone. -90 pixels move the
    // stop back 3 frames, from 27 to 24.
    Drag(Level(), InStrip(0, right), {InStrip(0, right) + QPoint(-90, 0)});
    EXPECT_EQ(Stop(0), 24) << "the right 8 pixels trim the stop";
    EXPECT_EQ(Start(0), 5);

    // 30 pixels a frame is too wide for a narrow strip: 1 pixel a frame.
    editor->levelZoomSlider()->setValue(0);
    // Moves the stop back by 24 - 5 - 12 = 7 frames, to 17, so the sound is 12 frames long and 12
    // pixels wide at this zoom.
    editor->data().moveStopFrame(0, -(Stop(0) - Start(0) - 12));
    QApplication::processEvents();
    ASSERT_EQ(Strip(0)->width(), 12);
    // x 5 is 5 pixels from the left edge and 7 from the right, so both trim zones cover it.
    // Dragging 3 pixels left moves the start from 5 to 2.
    Drag(Level(), InStrip(0, 5), {InStrip(0, 5) + QPoint(-3, 0)});
    EXPECT_EQ(Start(0), 2) << "within 8 pixels of both edges the left one trims the start";
    EXPECT_EQ(Stop(0), 17);
}

TEST_F(SoundLevelViewsTest, AClickOnEmptySpaceStretchesTheRangeAndMovesThePointer)
{
    Open();
    Import(60, "one.wav");
    FullZoom();
    editor->levelZoomSlider()->setValue(33);
    QApplication::processEvents();
    const double ppf = Level()->getPixelPerFrame();
    // The click is half a frame into frame 40's column, so the frame it picks does not depend on
    // which way the view rounds. It is 20 pixels above the level's bottom edge.
    const QPoint onFrame40(static_cast<int>(40 * ppf + ppf / 2), Level()->height() - 20);
    Drag(Level(), onFrame40, {});
    int32_t s = 0;
    int32_t e = 0;
    Level()->getPlaybackRangeSelection(&s, &e);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(e, 41);
    EXPECT_EQ(Level()->getPlaybackPointer(), 40);

    // The sound placed at 60 covers frames 60 to 84, so frame 70 is on it, unlike frame 40.
    const QPoint onASound(static_cast<int>(70 * ppf + ppf / 2), Level()->height() - 20);
    Drag(Level(), onASound, {});
    Level()->getPlaybackRangeSelection(&s, &e);
    EXPECT_EQ(e, 41) << "a click on a sound selects it and moves nothing";
    EXPECT_EQ(editor->data().getSelection(), 0);
}

TEST_F(SoundLevelViewsTest, TheRangeHandlesStopShortOfEachOtherAndOfTheEnds)
{
    // A level of 20 frames. The ruler's lowest value, as the cases show, is 1.
    Open(20);
    SE_Ruler* ruler = Level()->ruler();
    struct Case {
        const char* what;
        bool endHandle;
        int dx;
        float start;
        float end;
    };
    // From the range 5 .. 10 of a level that shows 22 frames: the end stays
    // below 22 + 10.
    const Case cases[] = {
        {"start past the end", false, 400, 9, 10},
        {"start left of the first cell", false, -400, 1, 10},
        {"end before the start", true, -400, 5, 6},
        {"end past the last cell", true, 700, 5, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The range is set again for each case because the previous case's drag changed it.
        ruler->setRange(5, 10);
        // The press is at the handle's own pixel, 12 pixels above the ruler band's bottom edge.
        const QPoint from(ruler->getValuePosition(c.endHandle ? 10.0f : 5.0f), SE_RulerHeight - 12);
        // The handle goes halfway first and then the rest, so the ruler's tracking loop receives
        // two moves.
        Drag(ruler, from, {from + QPoint(c.dx / 2, 0), from + QPoint(c.dx, 0)});
        float s = 0;
        float e = 0;
        ruler->getRange(&s, &e);
        EXPECT_EQ(s, c.start);
        EXPECT_EQ(e, c.end);
    }
}

TEST_F(SoundLevelViewsTest, ThePointerHandleIsTakenThreePixelsOffItsLineInTheRulerBandOnly)
{
    Open();
    Import(30, "one.wav");
    SE_PlaybackPointerDisplay* pointer = Level()->getPointerDisplay();
    // The pointer is placed at frame 10 without any other action. The drag at the end checks that
    // it moves from there to 15.
    Level()->setPlaybackPointer(10, false);
    QApplication::processEvents();
    const int px = pointer->pixelPos();
    ASSERT_GT(px, 0);
    struct Case {
        int dx;
        int y;
        bool taken;
    };
    // At y 5, presses up to 3 pixels from the line take the handle and 4 pixels do not. On the
    // line itself, row 21 still takes it and row 22 does not.
    const Case cases[] = {{3, 5, true}, {-3, 5, true}, {0, 21, true}, {4, 5, false}, {-4, 5, false}, {0, 22, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "dx " << c.dx << " y " << c.y);
        EXPECT_EQ(pointer->hitTest(QPoint(px + c.dx, c.y)) == pointer, c.taken);
    }
    EXPECT_EQ(pointer->hitTest(QPoint(px + 4, 5)), Level()->ruler()) << "beside the handle the ruler answers";

    const double ppf = Level()->getPixelPerFrame();
    // The press is 3 pixels off the line, the farthest point that still takes the handle. The move
    // spans 5 frames' worth of pixels.
    Drag(pointer, QPoint(px + 3, 5), {QPoint(px + 3 + static_cast<int>(5 * ppf), 5)});
    EXPECT_EQ(Level()->getPlaybackPointer(), 15) << "the handle drags the pointer five frames";
}

TEST_F(SoundLevelViewsTest, AMovedPointerLeavesNothingBehindAtItsOldPlace)
{
    Open();
    Import(2, "one.wav");
    FullZoom();
    SE_PlaybackPointerDisplay* pointer = Level()->getPointerDisplay();
    // What the window shows, not a fresh rendering of the views.
    const auto redAt = [this](int x) {
        // Gives the repaint 50 milliseconds to reach the screen before the window is grabbed.
        SoundLevelEditorUiWait(50);
        const QImage shown = editor->screen()->grabWindow(editor->winId()).toImage();
        const QPoint at = Level()->mapTo(editor.get(), QPoint(x, Level()->height() / 2));
        // The grabbed image is in device pixels, so the point is scaled by the image's device
        // pixel ratio before the pixel is read.
        return shown.pixel(at * shown.devicePixelRatio()) == qRgb(255, 0, 0);
    };
    Level()->setPlaybackPointer(5, false);
    QApplication::processEvents();
    const int before = pointer->pixelPos();
    EXPECT_TRUE(redAt(before)) << "the pointer line over a strip";
    // The sound placed at frame 2 covers frames 2 to 26, so at 30 pixels a frame both pointer
    // places, 210 pixels apart, lie over the strip.
    Level()->setPlaybackPointer(12, false);
    QApplication::processEvents();
    EXPECT_FALSE(redAt(before)) << "the strip under the old place drew itself again";
    EXPECT_TRUE(redAt(pointer->pixelPos()));
}

TEST_F(SoundLevelViewsTest, TheWaveViewResolvesBothFadeHandlesByTheDirectionOfTheDrag)
{
    Open();
    Import(0, "two.wav");
    editor->data().setSelection(0);
    editor->waveZoomSlider()->setValue(20);
    QApplication::processEvents();
    SE_WaveViewWithSel* wave = editor->waveView()->wave();
    const float pps = wave->getPixelPerSecond();
    struct Case {
        const char* what;
        int dx;
        bool fadeInMoves;
    };
    for (const Case& c : {Case{"left", -20, true}, Case{"right", 20, false}}) {
        SCOPED_TRACE(c.what);
        // Both fade times are set again for each case because the previous drag moved one of them.
        // The fade-in time is 2 pixels' worth of seconds below the fade-out time at this zoom.
        editor->data().setFadeOutTime(0, 0.6f);
        editor->data().setFadeInTime(0, 0.6f - 2.0f / pps);
        QApplication::processEvents();
        float fadeIn = 0;
        float fadeOut = 0;
        editor->data().getFadeInFadeOutTime(0, &fadeIn, &fadeOut);
        const float fadeInBefore = fadeIn;
        const float fadeOutBefore = fadeOut;
        // The press is one pixel short of 0.6 seconds, 4 pixels from the top of the wave view. The
        // direction of the first move decides which fade time changes.
        const QPoint press(static_cast<int>(0.6f * pps) - 1, 4);
        Drag(wave, press, {press + QPoint(c.dx, 0)});
        editor->data().getFadeInFadeOutTime(0, &fadeIn, &fadeOut);
        EXPECT_EQ(fadeIn != fadeInBefore, c.fadeInMoves);
        EXPECT_EQ(fadeOut != fadeOutBefore, !c.fadeInMoves);
    }
}

// The cursor changes as the mouse crosses into an edit zone and out of it,
// not at every move inside one (each change goes to the window system). Over
// the level, the pointer's display lies on top of the strips and shows the
// cursor they ask for.
TEST_F(SoundLevelViewsTest, TheEditCursorChangesOnlyWhenTheMouseCrossesAZoneEdge)
{
    Open();
    Import(3, "one.wav");
    editor->data().setSelection(0);
    FullZoom();
    struct CursorChanges : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Counts every CursorChange the widget receives. Returning false lets the event
            // through unchanged.
            count += event->type() == QEvent::CursorChange;
            return false;
        }
    };
    SE_WaveViewWithSel* wave = editor->waveView()->wave();
    const float pps = wave->getPixelPerSecond();
    const int middle = int(0.5f * pps);
    const int y = Strip(0)->height() / 2;
    const struct {
        const char* what;
        QWidget* view;
        QWidget* shown;
        std::vector<QPoint> zone;
        QPoint outside;
    } cases[] = {
        {"the level's trim zone", Strip(0), Level()->getPointerDisplay(), {{1, y}, {2, y}, {3, y}, {4, y + 1}, {5, y + 2}},
         {Strip(0)->width() / 2, y}},
        {"the wave's start edge", wave, wave, {{1, 20}, {2, 20}, {3, 21}, {4, 22}}, {middle, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWindow* window = editor->windowHandle();
        const QPoint origin = c.view->mapTo(editor.get(), QPoint(0, 0));
        QTest::mouseMove(window, origin + c.outside);
        QApplication::processEvents();
        // Precondition: with the mouse outside any zone, the widget has no cursor of its own set.
        ASSERT_FALSE(c.shown->testAttribute(Qt::WA_SetCursor));
        CursorChanges changes;
        c.shown->installEventFilter(&changes);
        for (const QPoint& p : c.zone)
            QTest::mouseMove(window, origin + p);
        QApplication::processEvents();
        EXPECT_EQ(changes.count, 1) << "into the zone";
        EXPECT_TRUE(c.shown->testAttribute(Qt::WA_SetCursor));
        EXPECT_EQ(c.shown->cursor().shape(), SE_EditCursor().shape());
        QTest::mouseMove(window, origin + c.outside);
        // The second move outside checks that staying outside the zone adds no further change to
        // the count.
        QTest::mouseMove(window, origin + c.outside + QPoint(1, 0));
        QApplication::processEvents();
        EXPECT_EQ(changes.count, 2) << "and out of it";
        EXPECT_FALSE(c.shown->testAttribute(Qt::WA_SetCursor));
        c.shown->removeEventFilter(&changes);
    }
}

TEST_F(SoundLevelViewsTest, ARegionNarrowerThanBothEdgeZonesTakesTheEdgeTheDragMovesToward)
{
    Open();
    Import(0, "two.wav");
    editor->data().setSelection(0);
    editor->waveZoomSlider()->setValue(20);
    QApplication::processEvents();
    SE_WaveViewWithSel* wave = editor->waveView()->wave();
    const float pps = wave->getPixelPerSecond();
    const int y = wave->height() / 2;
    for (const int dx : {-30, 30}) {
        SCOPED_TRACE(dx);
        // The region is 10 pixels wide at this zoom, and the press lands 5 pixels in, at its
        // middle.
        editor->data().setStartTimeStopTime(0, 0.5f, 0.5f + 10.0f / pps);
        QApplication::processEvents();
        const float start = editor->data().getStartTime(0);
        const float stop = editor->data().getStopTime(0);
        const QPoint press(static_cast<int>(0.5f * pps) + 5, y);
        Drag(wave, press, {press + QPoint(dx, 0)});
        EXPECT_EQ(editor->data().getStartTime(0) != start, dx < 0) << "to the left the start moves";
        EXPECT_EQ(editor->data().getStopTime(0) != stop, dx > 0) << "to the right the stop moves";
    }
}

TEST_F(SoundLevelViewsTest, TheStopFrameMarkerSnapsToTheNearestFrameBoundary)
{
    Open();
    Import(4, "two.wav");
    editor->data().setSelection(0);
    editor->waveZoomSlider()->setValue(20);
    QApplication::processEvents();
    // "two.wav" lasts 2 seconds, which is 48 frames from frame 4, so the stop frame is 52.
    ASSERT_EQ(Stop(0), 52);
    SE_WaveViewWithSel* wave = editor->waveView()->wave();
    const float pps = wave->getPixelPerSecond();
    // The marker of the stop frame: 48 frames after the start, 2 seconds.
    const int marker = static_cast<int>(48.0f / kFps * pps);
    const int y = wave->height() / 2;
    // 1.3 frames to the left: 46.7 frames after the start, nearest 47.
    Drag(wave, QPoint(marker, y), {QPoint(marker - static_cast<int>(1.3f / kFps * pps), y)});
    EXPECT_EQ(Stop(0), 4 + 47);
    // 1.6 frames to the left of 47: 45.4, nearest 45.
    const int now = static_cast<int>(47.0f / kFps * pps);
    Drag(wave, QPoint(now, y), {QPoint(now - static_cast<int>(1.6f / kFps * pps), y)});
    EXPECT_EQ(Stop(0), 4 + 45);
}

TEST_F(SoundLevelViewsTest, ADragHeldBeyondTheVisibleEdgeScrollsOnEachTick)
{
    // 400 frames at 30 pixels a frame are wider than the scroll area's viewport, so the level can
    // scroll right.
    Open(400);
    Import(2, "two.wav");
    FullZoom();
    QScrollBar* bar = editor->levelScroll()->horizontalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    std::vector<int> values;
    // Records each value the scroll bar takes, so the test can count the scrolls while the button
    // is held.
    QObject::connect(bar, &QScrollBar::valueChanged, [&values](int v) { values.push_back(v); });
    const int viewport = editor->levelScroll()->viewport()->width();
    const QPoint press = InStrip(0, 100);
    // Held until four scrolls came, for at most ten seconds.
    Drag(Level(), press, {QPoint(viewport + 20, press.y())}, 10000, [&values] { return values.size() >= 4; });
    EXPECT_GE(values.size(), 4u) << "one scroll for the drag, then one a tick while the mouse stands still";
    EXPECT_GT(Start(0), 2) << "the sound moves with the scrolled mouse";
}

} // namespace
