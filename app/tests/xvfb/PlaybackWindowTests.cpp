// The document's playback window on a real X server, driven by clicks and
// keys on its controls, over a stand-in playback object that records what
// the window asks of it (the window reaches the playback object only through
// its plain entry points). Screenshots of the window playing and with its
// report drawer open are left for a person to look at.
#include "Multimedia/BitmapRenderer.h"
#include "Multimedia/MMX_PlaybackController.h"
#include "Multimedia/PlaybackWindow.h"
#include "NSWrappers/qt/tests/support/PlatformSkips.h"

#include "MMX_Synch.h"
#include "MMX_SynchStatus.h"
#include "Playback/MMX_FrameImage.h"
#include "QtCloseButton.h"
#include "QtMainLoop.h"
#include "Shell/Controls/ZVStepper.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The playback object as the window sees it.
struct PlaybackWindowFake {
    // Inclusive frame range; the defaults give 150 frames, 0 to 149.
    int32_t first = 0;
    int32_t last = 149;
    // The document's rate, returned by MMX_PlaybackCtrl_getFrameRate; the window's play requests
    // are expected to carry it.
    uint16_t fps = 12;
    // Set by a play request and cleared by stop; tests also clear it by hand to make the clock
    // look finished.
    bool clockRuns = false;
    float width = 320;
    float height = 240;
    // Count how often the window forwards the clock's frame and finish notifications.
    int frameCalls = 0;
    int finishCalls = 0;
    // Requests in call order, written as "play F at R", "stop" and "volume N".
    std::vector<std::string> calls;
    // One frame buffer reused for every frame, made at the first request from the width and height
    // set then. Each request repaints it, so an earlier pointer shows the newest frame.
    std::unique_ptr<MMX_FrameImage> image;
};

// Global because the entry points below receive only the handle; SetUp replaces it for each test.
PlaybackWindowFake g_fake;

// The handle is only g_fake's address; the entry points test it for null and otherwise read g_fake
// directly.
MMX_PlaybackCtrlRef PlaybackWindowHandle() { return reinterpret_cast<MMX_PlaybackCtrlRef>(&g_fake); }

// Each frame has a colour of its own: red and green from the frame number.
QRgb PlaybackWindowFrameColor(int32_t frame) { return qRgb(frame % 256, 255 - frame % 256, 40); }

} // namespace

// A null handle gives zeros and false throughout.
int32_t MMX_PlaybackCtrl_getFirstFrame(MMX_PlaybackCtrlRef control) { return control ? g_fake.first : 0; }
int32_t MMX_PlaybackCtrl_getLastFrame(MMX_PlaybackCtrlRef control) { return control ? g_fake.last : 0; }
// Inclusive count: first 10 and last 20 give 11.
int32_t MMX_PlaybackCtrl_getFrameCount(MMX_PlaybackCtrlRef control)
{
    return control ? g_fake.last - g_fake.first + 1 : 0;
}
uint16_t MMX_PlaybackCtrl_getFrameRate(MMX_PlaybackCtrlRef control) { return control ? g_fake.fps : 0; }
bool MMX_PlaybackCtrl_isPlaying(MMX_PlaybackCtrlRef control) { return control && g_fake.clockRuns; }
// Records every stop, whether or not the clock was running.
void MMX_PlaybackCtrl_stop(MMX_PlaybackCtrlRef control)
{
    g_fake.clockRuns = false;
    g_fake.calls.push_back("stop");
}
// Refuses with 1 and logs nothing while the clock runs. Changing the rate of a running clock
// therefore shows in the log only as a stop followed by a new play.
int32_t MMX_PlaybackCtrl_play(MMX_PlaybackCtrlRef control, int32_t frame, uint16_t fps)
{
    if (g_fake.clockRuns)
        return 1;
    g_fake.clockRuns = true;
    g_fake.calls.push_back("play " + std::to_string(frame) + " at " + std::to_string(fps));
    return 0;
}
// Only counts, so tests can see whether a notification was forwarded.
void MMX_PlaybackCtrl_onFrame(MMX_PlaybackCtrlRef control) { ++g_fake.frameCalls; }
void MMX_PlaybackCtrl_onFinish(MMX_PlaybackCtrlRef control) { ++g_fake.finishCalls; }
// Fills every whole 4-byte pixel with the frame's colour, in byte order alpha, red, green, blue,
// which is the order the renderer test at the end draws correctly. Frames outside the range give
// null.
MMX_FrameImage* MMX_PlaybackCtrl_getFrameImage(MMX_PlaybackCtrlRef control, int32_t frame)
{
    if (!control || frame < g_fake.first || frame > g_fake.last)
        return nullptr;
    if (!g_fake.image)
        g_fake.image = std::make_unique<MMX_FrameImage>(int32_t(g_fake.width), int32_t(g_fake.height), 32);
    const QRgb color = PlaybackWindowFrameColor(frame);
    uint8_t* p = g_fake.image->GetPixels();
    for (size_t i = 0; i + 3 < g_fake.image->GetByteCount(); i += 4) {
        p[i] = 255;
        p[i + 1] = uint8_t(qRed(color));
        p[i + 2] = uint8_t(qGreen(color));
        p[i + 3] = uint8_t(qBlue(color));
    }
    return g_fake.image.get();
}
// int() truncates, so the log holds whole numbers; the tests expect 50 with the slider at half its
// scale.
void MMX_PlaybackCtrl_setVolume(MMX_PlaybackCtrlRef control, double volume)
{
    g_fake.calls.push_back("volume " + std::to_string(int(volume)));
}
// Null out-pointers are skipped; the depth is always 32.
void MMX_PlaybackCtrl_getMovieSize(MMX_PlaybackCtrlRef, float* width, float* height, int32_t* depth)
{
    if (width)
        *width = g_fake.width;
    if (height)
        *height = g_fake.height;
    if (depth)
        *depth = 32;
}

namespace {

std::string PlaybackWindowText(QLabel* label) { return label->text().toStdString(); }

// The X server as a window manager sees it, over a connection of its own.
class PlaybackWindowServer {
public:
    // A second connection to the display named by DISPLAY, separate from Qt's, so what it reads
    // and sends goes through the server like another client's.
    PlaybackWindowServer() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~PlaybackWindowServer() { xcb_disconnect(m_connection); }

    // Interns with only_if_exists 0, so a missing atom is created; with no reply it gives
    // XCB_NONE. The reply is allocated by xcb and freed here.
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_NONE);
        std::free(reply);
        return value;
    }

    // What a window manager sends when the user closes the window.
    void sendDelete(QWidget* window)
    {
        // Zeroed first so unused data words go out as zero. WM_PROTOCOLS carrying WM_DELETE_WINDOW
        // is the ICCCM close request.
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = xcb_window_t(window->winId());
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        // An empty event mask with propagate off sends the event to the client that created the
        // window, which is this program's Qt connection.
        xcb_send_event(m_connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        // Flushed so the request leaves now rather than waiting in xcb's buffer.
        xcb_flush(m_connection);
    }

    // Whether the window's Motif hints leave the window manager a close
    // button (no hints: the manager's own choice, which has one).
    bool offersClose(QWidget* window)
    {
        // Reads up to five 32-bit words, but only the first two are used: the flags and the
        // functions. A reply shorter than 8 bytes keeps the default.
        const xcb_atom_t hints = atom("_MOTIF_WM_HINTS");
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, xcb_window_t(window->winId()), hints, XCB_ATOM_ANY, 0, 5), nullptr);
        bool close = true;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 8) {
            const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            constexpr uint32_t kFunctionsGiven = 1, kAll = 1, kClose = 32;
            // With the all bit set, the listed functions are taken away, so close stays unless
            // kClose is listed. Without it, only listed functions are given. For example,
            // functions 1|32 means everything but close, which gives false.
            if (values[0] & kFunctionsGiven)
                close = (values[1] & kAll) ? !(values[1] & kClose) : (values[1] & kClose) != 0;
        }
        std::free(reply);
        return close;
    }

private:
    xcb_connection_t* m_connection;
};

// The colour the window shows in the middle of its picture.
QRgb PlaybackWindowShownColor(MMX_PlaybackController& c)
{
    // grab renders the picture widget itself, not the screen.
    QWidget* view = c.renderer();
    const QImage shot = view->grab().toImage();
    // Alpha is masked off so the pixel compares with frame colours masked the same way.
    return shot.pixel(shot.width() / 2, shot.height() / 2) & 0xFFFFFFu;
}

std::string PlaybackWindowScreenshot(QWidget* window, const char* name)
{
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    // The save's result is not checked; the path is printed for a person to find.
    window->grab().save(QString::fromStdString(path));
    std::printf("screenshot: %s\n", path.c_str());
    return path;
}

class PlaybackWindowTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh fake for each test: empty log, zero counts, frames 0 to 149 at 12 fps, and no
        // image.
        g_fake = PlaybackWindowFake{};
        // Installs m_loop for the whole test; TearDown removes it only after any playback window
        // is closed.
        MainLoop_install(&m_loop);
    }

    void TearDown() override
    {
        PlaybackController::closeCurrentPlaybackController();
        // Lets events posted by the close run while the loop is still installed.
        QTest::qWait(0);
        MainLoop_install(nullptr);
    }

    // Runs a new window modally, as the playback object does, with `script`
    // once it is on screen and has shown its first picture; the window is
    // then closed by the program if it is still open.
    void Play(bool hasSound, const std::function<void(MMX_PlaybackController&)>& script)
    {
        // The order matters: create, queue the script, then run, which blocks until the window
        // closes.
        MMX_PlaybackController* c = MMX_PlaybackController_create(PlaybackWindowHandle(), hasSound);
        bool ran = false;
        // Fires once PlaybackController_run spins the window's loop. Activation may be refused, so
        // its result is ignored, and the 20 ms pause gives the first picture time to be drawn.
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(c->window()));
            c->window()->activateWindow();
            (void)QTest::qWaitForWindowActive(c->window(), 2000);
            QTest::qWait(20);
            script(*c);
            ran = true;
            // Closes the window from the program if the script left it open, since run returns
            // only after the window closes.
            if (c->window()->isVisible())
                c->window()->closeWindow();
        });
        PlaybackController_run(c);
        EXPECT_TRUE(ran);
        // After the run the window must be hidden, whichever side closed it.
        EXPECT_FALSE(c->window()->isVisible());
        c->release();
    }

    static void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    QtMainLoop m_loop;
};

TEST_F(PlaybackWindowTests, OpensOnTheFirstFrameSizedToTheMovie)
{
    // A range that does not start at 0 shows the window opens on the first frame, not on frame 0.
    g_fake.first = 10;
    g_fake.last = 20;
    Play(false, [](MMX_PlaybackController& c) {
        EXPECT_EQ(c.currentFrame(), 10);
        EXPECT_EQ(c.currentFrameSlider()->value(), 10);
        EXPECT_EQ(c.currentFrameSlider()->minimum(), 10);
        EXPECT_EQ(c.currentFrameSlider()->maximum(), 20);
        // Frame 10's colour is (10, 245, 40).
        EXPECT_EQ(PlaybackWindowShownColor(c), PlaybackWindowFrameColor(10) & 0xFFFFFFu);
        // The picture area takes the movie's height; the controls below may
        // make it wider than the movie, which then stands centred in it.
        EXPECT_EQ(c.renderer()->size(), QSize(320, 240));
        EXPECT_EQ(c.pictureArea()->height(), 240);
        EXPECT_GE(c.pictureArea()->width(), 320);
        // For example, a picture area 400 wide puts the 320-wide picture at x 40.
        EXPECT_EQ(c.renderer()->x(), (c.pictureArea()->width() - 320) / 2);
        EXPECT_EQ(PlaybackWindowText(c.elapsedTimeField()), "Frame 10 (last frame 20; range 10 to 20)");
        // At the first frame only going back is impossible, so only the first-frame button is off.
        EXPECT_FALSE(c.firstFrameBtn()->isEnabled());
        EXPECT_TRUE(c.lastFrameBtn()->isEnabled());
        EXPECT_TRUE(c.closeButtonEnabled());
        // The window cannot be made smaller than the movie.
        EXPECT_EQ(c.window()->minimumSize(), c.window()->size());
    });
}

TEST_F(PlaybackWindowTests, PlayFromTheLastFrameStartsOverAndTakesTheCloseButtonAway)
{
    // The close button is read as a window manager reads it, from the server.
    QUENLO_SKIP_WITHOUT_X_SERVER();
    g_fake.first = 1;
    g_fake.last = 30;
    Play(false, [](MMX_PlaybackController& c) {
        // Jumping to the last frame, whose colour is (30, 225, 40), means play has to start over
        // at frame 1.
        Click(c.lastFrameBtn());
        EXPECT_EQ(c.currentFrame(), 30);
        EXPECT_EQ(PlaybackWindowShownColor(c), PlaybackWindowFrameColor(30) & 0xFFFFFFu);
        Click(c.playStopBtn());
        // Rate 12 comes from g_fake.fps.
        EXPECT_EQ(g_fake.calls.back(), "play 1 at 12") << "the frame rate is the document's";
        EXPECT_TRUE(c.playing());
        EXPECT_TRUE(c.playStopBtn()->isChecked());
        EXPECT_EQ(c.currentFrame(), 1);
        // While playing, the frame and rate controls are all off.
        for (QWidget* control : {static_cast<QWidget*>(c.firstFrameBtn()), static_cast<QWidget*>(c.stepBackwardBtn()),
                                 static_cast<QWidget*>(c.stepForwardBtn()), static_cast<QWidget*>(c.lastFrameBtn()),
                                 static_cast<QWidget*>(c.fpsField()), static_cast<QWidget*>(c.fpsStepper())})
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        EXPECT_FALSE(c.closeButtonEnabled());
        EXPECT_FALSE(QtCloseButton_isEnabled(c.window()));
        // The window manager is told there is no close button; a close it
        // still sends is refused.
        PlaybackWindowServer server;
        // The hints reach the server asynchronously, so they are polled.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !server.offersClose(c.window()); }, 2000));
        // Sent while playing, the close is ignored: the window stays open and keeps playing, and a
        // close from the program is refused as well.
        server.sendDelete(c.window());
        QTest::qWait(300);
        EXPECT_TRUE(c.window()->isVisible());
        EXPECT_TRUE(c.playing());
        EXPECT_FALSE(c.window()->close());
        EXPECT_TRUE(c.window()->isVisible());
        // Stopping gives back the close button and the controls.
        Click(c.playStopBtn());
        EXPECT_FALSE(c.playing());
        EXPECT_FALSE(g_fake.clockRuns);
        EXPECT_FALSE(c.playStopBtn()->isChecked());
        EXPECT_TRUE(c.closeButtonEnabled());
        EXPECT_TRUE(c.fpsField()->isEnabled());
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.offersClose(c.window()); }, 2000));
        // Stopped, the window manager's close closes it and ends the run.
        server.sendDelete(c.window());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !c.window()->isVisible(); }, 2000));
    });
}

TEST_F(PlaybackWindowTests, StepsAtBothEndsWithAndWithoutLoop)
{
    struct Case {
        bool loop;
        bool atLast;
        bool forward;
        int32_t expected;
    };
    // Frames run 3 to 8. Without loop, a step past either end leaves the frame where it is,
    // because the step button is off there and a disabled button takes no click. With loop, the
    // step wraps to the other end. The other four cases are plain steps to 4 and 7.
    const Case cases[] = {
        {false, true, true, 8},   {true, true, true, 3},   {false, false, false, 3}, {true, false, false, 8},
        {false, false, true, 4},  {false, true, false, 7}, {true, false, true, 4},   {true, true, false, 7},
    };
    g_fake.first = 3;
    g_fake.last = 8;
    Play(false, [&](MMX_PlaybackController& c) {
        for (const Case& k : cases) {
            // The loop button toggles and its state carries from case to case, so it is clicked
            // only when it differs.
            if (c.looping() != k.loop)
                Click(c.loopStateBtn());
            ASSERT_EQ(c.looping(), k.loop);
            EXPECT_EQ(c.loopStateBtn()->isChecked(), k.loop);
            Click(k.atLast ? c.lastFrameBtn() : c.firstFrameBtn());
            Click(k.forward ? c.stepForwardBtn() : c.stepBackwardBtn());
            EXPECT_EQ(c.currentFrame(), k.expected)
                << "loop " << k.loop << (k.atLast ? " at last" : " at first") << (k.forward ? " forward" : " back");
            EXPECT_EQ(c.currentFrameSlider()->value(), k.expected);
        }
        // Without loop the button that would go past the end is off.
        if (c.looping())
            Click(c.loopStateBtn());
        Click(c.lastFrameBtn());
        EXPECT_FALSE(c.stepForwardBtn()->isEnabled());
        Click(c.firstFrameBtn());
        EXPECT_FALSE(c.stepBackwardBtn()->isEnabled());
    });
}

TEST_F(PlaybackWindowTests, AHeldStepButtonRepeatsEveryHalfSecond)
{
    Play(false, [](MMX_PlaybackController& c) {
        QAbstractButton* forward = c.stepForwardBtn();
        // The press itself makes no step. The checks at 250, 750 and 1250 ms fall halfway between
        // half-second marks, one step apart.
        QTest::mousePress(forward, Qt::LeftButton);
        QTest::qWait(250);
        EXPECT_EQ(c.currentFrame(), 0) << "nothing before half a second";
        QTest::qWait(500);
        EXPECT_EQ(c.currentFrame(), 1);
        QTest::qWait(500);
        EXPECT_EQ(c.currentFrame(), 2);
        QTest::mouseRelease(forward, Qt::LeftButton);
        // Whatever frame the release leaves, 700 ms more must not change it.
        const int32_t released = c.currentFrame();
        QTest::qWait(700);
        EXPECT_EQ(c.currentFrame(), released) << "no step after the release";
    });
}

TEST_F(PlaybackWindowTests, TheRateFieldClampsAndRestartsARunningClock)
{
    Play(false, [](MMX_PlaybackController& c) {
        QLineEdit* field = c.fpsField();
        struct Case {
            const char* typed;
            int rate;
        };
        // Entered rates are clamped to 1 through 100: 500 gives 100, 0 and -7 give 1, and text
        // that is not a number also gives 1. The field and the stepper both show the result.
        for (const Case& k : {Case{"500", 100}, Case{"0", 1}, Case{"-7", 1}, Case{"abc", 1}, Case{"30", 30}}) {
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, QString::fromLatin1(k.typed));
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_EQ(c.currentFPS(), k.rate) << k.typed;
            EXPECT_EQ(field->text().toStdString(), std::to_string(k.rate)) << k.typed;
            EXPECT_EQ(int(c.fpsStepper()->doubleValue()), k.rate) << k.typed;
        }
        // Typing moves the stepper key by key.
        field->selectAll();
        // The stepper follows each key before Return: "4" gives 4, then "45" gives 45.
        QTest::keyClicks(field, QStringLiteral("4"));
        EXPECT_EQ(c.fpsStepper()->doubleValue(), 4.0);
        QTest::keyClicks(field, QStringLiteral("5"));
        EXPECT_EQ(c.fpsStepper()->doubleValue(), 45.0);
        QTest::keyClick(field, Qt::Key_Return);

        // A rate typed but not entered is dropped when play starts (the
        // field shows the rate played and is disabled while playing).
        Click(c.lastFrameBtn());
        Click(c.stepBackwardBtn());
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("60"));
        g_fake.calls.clear();
        Click(c.playStopBtn());
        // Play sends the volume first, even with no sound, then the rate last entered, 45, not the
        // 60 still typed in the field.
        EXPECT_EQ(g_fake.calls, (std::vector<std::string>{"volume 50", "play 148 at 45"}));
        EXPECT_EQ(field->text().toStdString(), "45");
        EXPECT_FALSE(field->isEnabled());
        EXPECT_EQ(c.currentFPS(), 45);

        // The rate set while playing (the field's action) restarts the
        // running clock at the frame shown, and the window stays playing.
        c.onSetFPS(160);
        const std::vector<std::string> restarted = {"volume 50", "play 148 at 45", "stop", "play 148 at 100"};
        EXPECT_EQ(g_fake.calls, restarted);
        EXPECT_TRUE(c.playing());
        EXPECT_TRUE(g_fake.clockRuns);
        EXPECT_TRUE(c.uiInterrupted());
        EXPECT_TRUE(c.playStopBtn()->isChecked());
        EXPECT_EQ(c.currentFPS(), 100);
        EXPECT_EQ(field->text().toStdString(), "100");
        Click(c.playStopBtn());
    });
}

TEST_F(PlaybackWindowTests, MuteSendsSilenceAndKeepsTheVolume)
{
    Play(true, [](MMX_PlaybackController& c) {
        EXPECT_TRUE(c.soundVolumeSlider()->isEnabled());
        // The slider opens at half scale, which play sends as volume 50 when not muted.
        EXPECT_EQ(c.soundVolumeSlider()->value(), PlaybackController::kVolumeSliderScale / 2);
        EXPECT_FALSE(c.muteSoundBtn()->isChecked());
        Click(c.muteSoundBtn());
        EXPECT_TRUE(c.soundMuted());
        EXPECT_TRUE(c.muteSoundBtn()->isChecked());
        g_fake.calls.clear();
        // Muted, play sends volume 0 before the play request, but the kept volume stays 0.5.
        Click(c.playStopBtn());
        ASSERT_EQ(g_fake.calls.size(), 2u);
        EXPECT_EQ(g_fake.calls[0], "volume 0");
        EXPECT_FLOAT_EQ(c.soundVolume(), 0.5f);
        // Unmuting while playing sends the kept volume at once.
        Click(c.muteSoundBtn());
        EXPECT_EQ(g_fake.calls.back(), "volume 50");
        // The slider sends its value while playing.
        c.soundVolumeSlider()->setValue(PlaybackController::kVolumeSliderScale / 4);
        EXPECT_EQ(g_fake.calls.back(), "volume 25");
        Click(c.playStopBtn());
    });
}

TEST_F(PlaybackWindowTests, WhatCannotPlayIsDisabled)
{
    struct Case {
        int32_t first;
        int32_t last;
        bool sound;
        bool playable;
    };
    // One frame without sound cannot play; one frame with sound can; ten frames can.
    for (const Case& k : {Case{5, 5, false, false}, Case{5, 5, true, true}, Case{0, 9, false, true}}) {
        g_fake.first = k.first;
        g_fake.last = k.last;
        Play(k.sound, [&](MMX_PlaybackController& c) {
            for (QWidget* control :
                 {static_cast<QWidget*>(c.currentFrameSlider()), static_cast<QWidget*>(c.playStopBtn()),
                  static_cast<QWidget*>(c.loopStateBtn()), static_cast<QWidget*>(c.fpsField()),
                  static_cast<QWidget*>(c.fpsStepper())})
                EXPECT_EQ(control->isEnabled(), k.playable)
                    << control->objectName().toStdString() << " frames " << k.first << "-" << k.last;
            // The four frame buttons are required to be off only when nothing can play; otherwise
            // they depend on the position.
            if (!k.playable) {
                for (QWidget* control : {c.firstFrameBtn(), c.stepBackwardBtn(), c.stepForwardBtn(), c.lastFrameBtn()})
                    EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
            }
            // Volume and mute follow whether there is sound, independent of whether frames can
            // play.
            EXPECT_EQ(c.soundVolumeSlider()->isEnabled(), k.sound);
            EXPECT_EQ(c.muteSoundBtn()->isEnabled(), k.sound);
            // No report was set here, unlike in the screenshot test, so the report button is off.
            EXPECT_FALSE(c.showReportBtn()->isEnabled()) << "no report text";
        });
    }
}

TEST_F(PlaybackWindowTests, ReportsTheTotalTimeAndTheRateShown)
{
    g_fake.fps = 12;
    g_fake.first = 0;
    g_fake.last = 149;
    Play(false, [](MMX_PlaybackController& c) {
        // 150 frames at 12 fps last 150 / 12 = 12.5 s.
        EXPECT_EQ(PlaybackWindowText(c.totalTimeField()), "Length 0 h 0 min 12.5 s");
        EXPECT_EQ(PlaybackWindowText(c.auxilaryField()), "12 frames per second");
        Click(c.playStopBtn());
        struct Case {
            int setting;
            double measured;
            const char* shown;
        };
        // The setting is shown when the measured rate is near it, above it, tiny, or 2 against a
        // setting of 3. Only 20 against 24 shows the measured rate.
        for (const Case& k : {Case{24, 23.5, "24 frames per second"}, Case{24, 20.0, "20 frames per second"},
                              Case{24, 0.05, "24 frames per second"}, Case{3, 2.0, "3 frames per second"},
                              Case{24, 30.0, "24 frames per second"}}) {
            c.onSetFPS(k.setting);
            MMX_SynchStatus status;
            status.fps = uint16_t(k.setting);
            status.currentFrame = 75;
            status.measuredRate = k.measured;
            // Each update also moves the window to frame 75, whose colour is (75, 180, 40).
            MMX_PlaybackController_update(&c, &status);
            EXPECT_EQ(PlaybackWindowText(c.auxilaryField()), k.shown) << k.setting << " measured " << k.measured;
            EXPECT_EQ(c.currentFrame(), 75);
            EXPECT_EQ(c.currentFrameSlider()->value(), 75);
            EXPECT_EQ(PlaybackWindowShownColor(c), PlaybackWindowFrameColor(75) & 0xFFFFFFu);
        }
        // While playing the total follows the rate shown: 150 frames at 20.
        c.onSetFPS(30);
        MMX_SynchStatus slow;
        slow.currentFrame = 80;
        slow.measuredRate = 20.0;
        MMX_PlaybackController_update(&c, &slow);
        EXPECT_EQ(PlaybackWindowText(c.totalTimeField()), "Length 0 h 0 min 7.5 s");
        Click(c.playStopBtn());
        EXPECT_EQ(PlaybackWindowText(c.totalTimeField()), "Length 0 h 0 min 5.0 s");
    });
}

// The position line names the frame shown and the range, with nothing that
// reads as a count of frames: four frames, 0 to 3, are not "of 3".
TEST_F(PlaybackWindowTests, ThePositionReportNamesTheFrameAndTheRangeNotACount)
{
    g_fake.first = 0;
    g_fake.last = 3;
    Play(false, [](MMX_PlaybackController& c) {
        EXPECT_EQ(PlaybackWindowText(c.elapsedTimeField()), "Frame 0 (last frame 3; range 0 to 3)");
        c.onStepForward();
        EXPECT_EQ(PlaybackWindowText(c.elapsedTimeField()), "Frame 1 (last frame 3; range 0 to 3)");
    });
}

TEST_F(PlaybackWindowTests, TheClockDrivesTheWindowThroughItsNotifications)
{
    MMX_Synch synch;
    g_fake.first = 1;
    g_fake.last = 10;
    Play(false, [&](MMX_PlaybackController& c) {
        // Once registered, the window forwards frame notifications to onFrame, but only while
        // playing.
        MMX_PlaybackController_registerWith(&c, &synch);
        synch.notificationCenter().postNotification(synch.frameNotification());
        EXPECT_EQ(g_fake.frameCalls, 0) << "a frame after a stop is dropped";
        Click(c.playStopBtn());
        synch.notificationCenter().postNotification(synch.frameNotification());
        EXPECT_EQ(g_fake.frameCalls, 1);

        // The last frame played: without loop the window stops.
        MMX_SynchStatus end;
        // Frame 10 is the last. clockRuns is cleared by hand so the fake looks finished when the
        // finish arrives.
        end.currentFrame = 10;
        MMX_PlaybackController_update(&c, &end);
        g_fake.clockRuns = false;
        synch.notificationCenter().postNotification(synch.finishNotification());
        EXPECT_EQ(g_fake.finishCalls, 1);
        EXPECT_FALSE(c.playing());
        EXPECT_FALSE(c.playStopBtn()->isChecked());
        EXPECT_TRUE(c.closeButtonEnabled());

        // With loop it starts over from the first frame, close button away.
        Click(c.loopStateBtn());
        Click(c.playStopBtn());
        EXPECT_EQ(g_fake.calls.back(), "play 1 at 12");
        MMX_PlaybackController_update(&c, &end);
        g_fake.clockRuns = false;
        synch.notificationCenter().postNotification(synch.finishNotification());
        EXPECT_EQ(g_fake.finishCalls, 2);
        EXPECT_TRUE(c.playing());
        EXPECT_EQ(g_fake.calls.back(), "play 1 at 12");
        EXPECT_EQ(c.currentFrame(), 1);
        EXPECT_FALSE(c.closeButtonEnabled());

        // A finish after the user stopped only refreshes the controls.
        Click(c.playStopBtn());
        const size_t calls = g_fake.calls.size();
        synch.notificationCenter().postNotification(synch.finishNotification());
        EXPECT_FALSE(c.playing());
        EXPECT_EQ(g_fake.calls.size(), calls);

        // Once unregistered, frame notifications no longer reach onFrame, even while playing.
        MMX_PlaybackController_unregisterFrom(&c, &synch);
        Click(c.playStopBtn());
        const int frames = g_fake.frameCalls;
        synch.notificationCenter().postNotification(synch.frameNotification());
        EXPECT_EQ(g_fake.frameCalls, frames);
    });
}

TEST_F(PlaybackWindowTests, ClosingStopsTheClockAndEndsTheRun)
{
    Play(false, [](MMX_PlaybackController& c) {
        Click(c.playStopBtn());
        ASSERT_TRUE(g_fake.clockRuns);
        // Closing from the program while playing stops the clock and clears the current
        // controller.
        PlaybackController::closeCurrentPlaybackController();
        EXPECT_FALSE(g_fake.clockRuns);
        EXPECT_EQ(g_fake.calls.back(), "stop");
        EXPECT_EQ(PlaybackController::currentPlaybackController(), nullptr);
    });
}

TEST_F(PlaybackWindowTests, ASecondPlaybackWindowClosesTheFirst)
{
    // Run without a modal loop, so this test drives the window directly instead of through Play.
    MMX_PlaybackController* first = MMX_PlaybackController_create(PlaybackWindowHandle(), false);
    first->runModal(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first->window()));
    EXPECT_FALSE(first->isModal());
    // Floating over the program's own windows only.
    EXPECT_FALSE(first->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(first->window()->windowType(), Qt::Dialog);
    Click(first->playStopBtn());
    QPointer<PlaybackWindow> firstWindow = first->window();
    // Even after release, the controller stays current while its window is open.
    first->release();
    EXPECT_EQ(PlaybackController::currentPlaybackController(), first);

    // Opening the second window closes the first and stops its playback.
    Play(false, [&](MMX_PlaybackController& second) {
        EXPECT_EQ(PlaybackController::currentPlaybackController(), &second);
        EXPECT_TRUE(firstWindow.isNull() || !firstWindow->isVisible());
        EXPECT_FALSE(g_fake.clockRuns) << "the first window's playback ended";
        EXPECT_EQ(g_fake.calls.back(), "stop");
    });
    // The first window's deletion is deferred; flushing DeferredDelete events lets the QPointer
    // see it gone.
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstWindow.isNull()) << "the first controller went with its window";
}

TEST_F(PlaybackWindowTests, ScreenshotsOfTheWindowPlayingAndOfItsReport)
{
    g_fake.width = 480;
    g_fake.height = 270;
    MMX_PlaybackController* c = MMX_PlaybackController_create(PlaybackWindowHandle(), true);
    // Tabs, several lines and a long folder name exercise the drawer's layout. Setting a report is
    // what enables the report button.
    c->setReport("Frames\t150\nSize\t480 × 270\nSound\tone level\nCache\t/tmp/a very long folder name/zvq1.kPB");
    bool ran = false;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(c->window()));
        QTest::qWait(20);
        Click(c->playStopBtn());
        MMX_SynchStatus status;
        status.currentFrame = 60;
        status.measuredRate = 23.0;
        // Moves to frame 60 with a measured rate, so the screenshot shows a playing window.
        MMX_PlaybackController_update(c, &status);
        QTest::qWait(50);
        EXPECT_EQ(c->renderer()->size(), QSize(480, 270));
        PlaybackWindowScreenshot(c->window(), "PlaybackWindowPlaying.png");

        EXPECT_TRUE(c->showReportBtn()->isEnabled());
        const int width = c->window()->width();
        Click(c->showReportBtn());
        EXPECT_TRUE(c->reportDrawer()->isVisible());
        EXPECT_TRUE(c->showReportBtn()->isChecked());
        // The drawer widens the window instead of shrinking the picture.
        EXPECT_GT(c->window()->width(), width);
        EXPECT_EQ(c->renderer()->size(), QSize(480, 270)) << "the picture keeps its size";
        EXPECT_TRUE(c->reportView()->toPlainText().contains(QStringLiteral("one level")));
        QTest::qWait(50);
        PlaybackWindowScreenshot(c->window(), "PlaybackWindowReport.png");
        Click(c->showReportBtn());
        EXPECT_FALSE(c->reportDrawer()->isVisible());
        EXPECT_FALSE(c->showReportBtn()->isChecked());
        Click(c->playStopBtn());
        ran = true;
        c->window()->closeWindow();
    });
    PlaybackController_run(c);
    EXPECT_TRUE(ran);
    c->release();
}

TEST_F(PlaybackWindowTests, TheRendererFitsThePictureWithItsAspectKept)
{
    g_fake.width = 400;
    g_fake.height = 200;
    MMX_PlaybackController* c = MMX_PlaybackController_create(PlaybackWindowHandle(), false);
    // With sizes-to-fit, the picture is scaled to the area while keeping the movie's 2:1 aspect.
    c->setSizesToFit(true);
    bool ran = false;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(c->window()));
        QWidget* area = c->pictureArea();
        struct Case {
            QSize area;
            QRect picture;
        };
        // Wider than the movie: full height, centred across; narrower: full
        // width, centred down; the same aspect: the whole area.
        const Case cases[] = {{QSize(900, 300), QRect(150, 0, 600, 300)},
                              {QSize(700, 500), QRect(0, 75, 700, 350)},
                              {QSize(800, 400), QRect(0, 0, 800, 400)}};
        for (const Case& k : cases) {
            // The window is resized by the difference between the wanted area and the present one,
            // since the controls take the rest. The layout settles later, so the size is polled.
            c->window()->resize(c->window()->size() + (k.area - area->size()));
            EXPECT_TRUE(QTest::qWaitFor([&] { return area->size() == k.area; }, 3000))
                << area->width() << "x" << area->height();
            EXPECT_EQ(c->renderer()->geometry(), k.picture);
        }
        ran = true;
        c->window()->closeWindow();
    });
    PlaybackController_run(c);
    EXPECT_TRUE(ran);
    c->release();
}

TEST(PlaybackWindowRendererTests, DrawsTheFrameScaledOrWhiteWithout)
{
    // A 2x1 frame drawn into 64x32 is scaled across the whole view: x 2 falls in the left pixel
    // and x 61 in the right one.
    BitmapRenderer view;
    view.resize(64, 32);
    MMX_FrameImage frame(2, 1, 32);
    // Bytes run alpha, red, green, blue for each pixel.
    const uint8_t argb[8] = {255, 200, 10, 20, 255, 5, 6, 250};
    std::copy(argb, argb + 8, frame.GetPixels());
    view.setFrameImage(&frame);
    const QImage drawn = view.grab().toImage();
    EXPECT_EQ(drawn.pixel(2, 16) & 0xFFFFFFu, qRgb(200, 10, 20) & 0xFFFFFFu);
    EXPECT_EQ(drawn.pixel(61, 16) & 0xFFFFFFu, qRgb(5, 6, 250) & 0xFFFFFFu);
    // Without a frame the view is drawn white.
    view.setFrameImage(nullptr);
    const QImage white = view.grab().toImage();
    EXPECT_EQ(white.pixel(32, 16) & 0xFFFFFFu, 0xFFFFFFu);

    // Depth 16: one word per pixel, high byte first, four bits a channel.
    MMX_FrameImage small(1, 1, 16);
    small.GetPixels()[0] = 0xF0;
    small.GetPixels()[1] = 0x8F;
    // The word 0xF08F gives the nibbles F, 0, 8, F as alpha, red, green, blue, each multiplied by
    // 17: 255, 0, 136, 255.
    EXPECT_EQ(BitmapRenderer::imageFromFrame(small).pixel(0, 0), qRgba(255, 0, 136, 255));
}

} // namespace
