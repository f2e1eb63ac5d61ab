// The movie player on a real X server: a movie made by the ffmpeg program
// (white frames and clicks at known frames) played in the window, driven by
// its controls, its sound through SDL's disk driver; the sound-only window,
// the refused Flash movie and damaged file, the floating window, and the
// command that opens the player with the project's rate and camera size.
// With QUENLO_SCREENSHOTS set, a picture of the player is left there.

#include "support/MovieTestSupport.h"
#include "support/ShellFixture.h"

#include "Multimedia/CustomMovieView.h"
#include "Multimedia/PlayMovieFile.h"
#include "Multimedia/PlaybackWindow.h"
#include "Multimedia/QTPlaybackController.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Archive/Foundation_RegisterPersistentTypes.h"
#include "Document/CCorvaneDocImp.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Interface/MessagePanel.h"
#include "MMX_Mixer.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "MainLoop/MainLoop.h"
#include "Persistent/Bitmaps_RegisterPersistentTypes.h"
#include "QtMainLoop.h"
#include "Shell/CCorvaneDoc.h"
#include "Shell/ProjectDocumentController.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

namespace {

// Looks up a localized string by key. The alert test compares against it and also checks that the
// lookup returns something other than the key itself.
std::string MpText(const char* key)
{
    return NSBundle_localizedString(key);
}

class MoviePlayerWindowTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = UT_AddTrailingSlash(UT_MakeTempFolder());
        movie = MvMake(folder, MvKind::kPictureAndSound);
        ASSERT_FALSE(movie.IsEmpty()) << "the ffmpeg program is needed to make the movie";
        // Alerts are captured instead of shown: each request is recorded and answered with 1, so
        // no panel blocks the test. The previous presenter is restored in TearDown.
        m_previousPresenter = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request);
            return 1;
        });
        // The program's main loop, which carries the posts made when idle.
        MainLoop_install(&m_loop);
    }
    void TearDown() override
    {
        // The player is closed while the main loop is still installed. The short wait lets the
        // posts this causes run before the loop is taken away and the folder deleted.
        PlaybackController::closeCurrentPlaybackController();
        QTest::qWait(20);
        MainLoop_install(nullptr);
        MessagePanel_SetPresenter(m_previousPresenter);
        UT_DeleteFile(folder);
    }

    // A player of `path` as the export commands set one up, open floating.
    QTPlaybackController* open(const UT_String& path, bool autoplay = false, bool swf = false)
    {
        // The command takes its own reference. After release the test holds none, so the return
        // value is only the current controller, or nullptr when the command did not keep it, as
        // with refused files.
        auto* player = new QTPlaybackController;
        CorvaneCommandHandling_playMovieFile(player, path.str(), autoplay, false, std::nullopt, true, swf);
        player->release();
        return PlaybackController::currentPlaybackController() == player ? player : nullptr;
    }

    static void click(QAbstractButton* button)
    {
        // Asserting enabled first gives a clear failure, since a mouse click on a disabled button
        // would do nothing silently.
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static void typeFPS(QTPlaybackController* player, int fps)
    {
        QLineEdit* field = player->fpsField();
        field->setFocus();
        // Selecting first makes the typed digits replace the old rate, and Return commits it.
        field->selectAll();
        QTest::keyClicks(field, QString::number(fps));
        QTest::keyClick(field, Qt::Key_Return);
    }

    static void save(QWidget* window, const char* name)
    {
        // Screenshots are only written when the environment variable names a folder.
        if (const char* shots = std::getenv("QUENLO_SCREENSHOTS"))
            window->grab().save(QString::fromUtf8(shots) + "/" + name + ".png");
    }

    UT_String folder;
    UT_String movie;
    std::vector<MessagePanelRequest> alerts;

private:
    MessagePanelPresenter m_previousPresenter;
    QtMainLoop m_loop;
};

TEST_F(MoviePlayerWindowTests, OpensFloatingNotModalAndPlaysByItself)
{
    QTPlaybackController* player = open(movie, true);
    ASSERT_TRUE(player);
    PlaybackWindow* window = player->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Floating over the program's own windows (a window transient for its
    // group), not over every application's.
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->windowType(), Qt::Dialog);
    EXPECT_EQ(window->windowHandle()->transientParent(), nullptr);
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(player->isModal());
    ASSERT_TRUE(player->movieView());
    EXPECT_EQ(player->movieView()->contextMenuPolicy(), Qt::PreventContextMenu);
    // Without a project: made at 24, shown at 12 until the user says else.
    EXPECT_EQ(player->fpsOrigin(), 24);
    EXPECT_EQ(player->currentFPS(), 12);
    EXPECT_EQ(player->movieSize(), QSizeF(400, 300));
    EXPECT_TRUE(QTest::qWaitFor([&] { return player->playing(); }, 2000)) << "autoplay did not start";
    // The frame-rate field is locked while playing and unlocked once stopped, whereas the close
    // button stays usable in both states.
    EXPECT_FALSE(player->fpsField()->isEnabled());
    // The window can be closed at any moment, playing or not.
    EXPECT_TRUE(player->closeButtonEnabled());
    click(player->playStopBtn());
    EXPECT_FALSE(player->playing());
    EXPECT_TRUE(player->fpsField()->isEnabled());
    EXPECT_TRUE(player->closeButtonEnabled());
}

// While the movie plays, the window manager's close (Alt+F4, the title
// bar's button), Escape and Ctrl+W each close the window at once, and its
// picture and sound stop first.
TEST_F(MoviePlayerWindowTests, ClosesWhilePlayingByItsKeysAndTheWindowManager)
{
    struct Way {
        const char* name;
        std::function<void(PlaybackWindow*, QTPlaybackController*)> close;
    };
    const Way ways[] = {
        {"the window manager", [](PlaybackWindow* w, QTPlaybackController*) { w->windowHandle()->close(); }},
        {"Escape", [](PlaybackWindow*, QTPlaybackController* p) { QTest::keyClick(p->playStopBtn(), Qt::Key_Escape); }},
        {"Ctrl+W",
         [](PlaybackWindow*, QTPlaybackController* p) {
             QTest::keyClick(p->fpsField(), Qt::Key_W, Qt::ControlModifier);
         }},
    };
    for (const Way& way : ways) {
        QTPlaybackController* player = open(movie, true);
        ASSERT_TRUE(player) << way.name;
        PlaybackWindow* window = player->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << way.name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return player->playing(); }, 2000)) << way.name;
        // The extra reference keeps the controller alive after the close drops its own. That way
        // the movie can still be checked for having stopped both picture and sound-paced playback.
        player->retain();
        window->activateWindow();
        QTest::qWaitForWindowActive(window);
        way.close(window, player);
        EXPECT_FALSE(window->isVisible()) << way.name;
        EXPECT_EQ(PlaybackController::currentPlaybackController(), nullptr) << way.name;
        EXPECT_FALSE(player->movie()->IsPlaying()) << way.name;
        EXPECT_FALSE(player->movie()->IsPacedBySound()) << way.name << ": the sound still plays";
        // The extra reference is dropped, and the short wait lets the close finish before the next
        // way opens a new player.
        player->release();
        QTest::qWait(20);
    }
}

// Beyond 1/16 to 16 times its own speed the movie plays without its sound,
// and the window says so; within, it says nothing.
TEST_F(MoviePlayerWindowTests, AFrameRateBeyondTheSoundsRangeIsSaidToPlayWithoutSound)
{
    QTPlaybackController* player = open(movie);
    ASSERT_TRUE(player);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(player->window()));
    ASSERT_TRUE(player->hasSound());
    // Against the movie's 24 fps: 1 fps is 1/24 of its speed, below 1/16, so it plays silent. 2
    // fps is 1/12 and 100 fps is about 4.2 times, both within range, so the field stays empty.
    for (const auto& [fps, silent] : {std::pair{1, true}, std::pair{2, false}, std::pair{24, false},
                                      std::pair{100, false}}) {
        typeFPS(player, fps);
        EXPECT_EQ(player->auxilaryField()->text().toStdString(),
                  silent ? MpText("QTPlaybackController_NoSoundAtRate") : std::string())
            << fps << " fps";
    }
}

// The rate against the movie's own is the chosen frame rate over the one it
// was made with, and the reports show the time at that rate.
TEST_F(MoviePlayerWindowTests, TheFrameRateSetsTheRateAndTheReports)
{
    QTPlaybackController* player = open(movie);
    ASSERT_TRUE(player);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(player->window()));
    const struct {
        int fps;
        float rate;
        const char* total;
        const char* atFrame24;
    } cases[] = {
        {24, 1.0f, "Length: 0 h 0 min 2.0 s", "Time: 0 h 0 min 1.0 s"},
        {12, 0.5f, "Length: 0 h 0 min 4.0 s", "Time: 0 h 0 min 2.0 s"},
        {48, 2.0f, "Length: 0 h 0 min 1.0 s", "Time: 0 h 0 min 0.5 s"},
    };
    for (const auto& c : cases) {
        typeFPS(player, c.fps);
        EXPECT_EQ(player->currentFPS(), c.fps);
        click(player->playStopBtn());
        ASSERT_TRUE(player->playing());
        EXPECT_FLOAT_EQ(player->movie()->GetRate(), c.rate) << c.fps;
        click(player->playStopBtn());
        // The slider is moved while stopped, so the reports reflect frame 24 and not a playing
        // position.
        player->currentFrameSlider()->setValue(24);
        EXPECT_EQ(player->currentFrame(), 24);
        EXPECT_EQ(player->totalTimeField()->text().toStdString(), c.total) << c.fps;
        EXPECT_EQ(player->elapsedTimeField()->text().toStdString(), c.atFrame24) << c.fps;
    }
}

// Hours, minutes and seconds of a movie time at the playing rate; nothing
// to show without a time scale (no movie) or at rate 0.
TEST_F(MoviePlayerWindowTests, TimeReportsSplitTheTimeAtThePlayingRate)
{
    auto* player = new QTPlaybackController;
    const std::string format = "%d|%d|%.2f";
    // Before a movie is set there is no time scale, so every part of the report is zero.
    EXPECT_EQ(player->timeReport(1000, format), "0|0|0.00");
    player->setMovieFile(movie.str());
    const struct {
        int64_t time;
        float rate;
        const char* report;
    } cases[] = {
        {int64_t(3725.5 * kMvRate), 1.0f, "1|2|5.50"},
        {int64_t(59.5 * kMvRate), 0.5f, "0|1|59.00"},
        {36, 2.0f, "0|0|0.75"},
        {36, 0.0f, "0|0|0.00"},
    };
    for (const auto& c : cases) {
        player->movie()->SetRate(c.rate);
        EXPECT_EQ(player->timeReport(c.time, format), c.report) << c.time << " at " << c.rate;
    }
    player->release();
}

TEST_F(MoviePlayerWindowTests, PlayAtTheEndStartsOverAndStepsStayInTheMovie)
{
    QTPlaybackController* player = open(movie);
    ASSERT_TRUE(player);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(player->window()));
    click(player->lastFrameBtn());
    // At the last frame, stepping forward is disabled, while stepping back moves one frame.
    EXPECT_EQ(player->currentFrame(), kMvFrames);
    EXPECT_FALSE(player->stepForwardBtn()->isEnabled());
    click(player->stepBackwardBtn());
    EXPECT_EQ(player->currentFrame(), kMvFrames - 1);
    click(player->lastFrameBtn());
    // Play from the last frame starts over from the beginning, so soon after it the frame is below
    // 6 rather than at the end.
    click(player->playStopBtn());
    EXPECT_TRUE(player->playing());
    EXPECT_LT(player->currentFrame(), 6);
    click(player->playStopBtn());
    if (player->currentFrame() != 0)
        click(player->firstFrameBtn());
    EXPECT_EQ(player->currentFrame(), 0);
    EXPECT_FALSE(player->firstFrameBtn()->isEnabled());
    // Stepping one frame at a time lands on the first marked frame. Its white picture may reach
    // the view late, hence the wait of up to ten seconds.
    for (int i = 0; i < kMvMarks[0]; ++i)
        click(player->stepForwardBtn());
    EXPECT_EQ(player->currentFrame(), kMvMarks[0]);
    EXPECT_TRUE(QTest::qWaitFor([&] { return MvIsWhite(player->movieView()->shownPicture().get()); }, 10000));
    save(player->window(), "MoviePlayer");
}

TEST_F(MoviePlayerWindowTests, ASoundOnlyMovieKeepsOnlyTheControlsAndWidensOnly)
{
    const UT_String sound = MvMake(folder, MvKind::kSoundOnly, "sound.mov");
    QTPlaybackController* player = open(sound);
    ASSERT_TRUE(player);
    PlaybackWindow* window = player->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_FALSE(player->hasVideo());
    EXPECT_TRUE(player->hasSound());
    EXPECT_FALSE(player->pictureArea()->isVisible());
    EXPECT_TRUE(player->playStopBtn()->isEnabled());
    EXPECT_TRUE(player->soundVolumeSlider()->isEnabled());
    const int height = window->height();
    // The minimum and maximum heights equal the current height, so the window can only widen. A
    // resize asking for 200 more pixels of height leaves the height as it was.
    EXPECT_EQ(window->minimumHeight(), height);
    EXPECT_EQ(window->maximumHeight(), height);
    EXPECT_GT(window->maximumWidth(), window->width());
    window->resize(window->width() + 120, height + 200);
    QTest::qWait(50);
    EXPECT_EQ(window->height(), height);
    save(window, "MoviePlayerSoundOnly");
}

TEST_F(MoviePlayerWindowTests, FlashMoviesAndDamagedFilesAreRefusedWithAnAlert)
{
    std::ofstream((folder + "broken.mov").str(), std::ios::binary) << "not a movie at all";
    const struct {
        UT_String path;
        bool swf;
        const char* title;
        const char* message;
    } cases[] = {
        {folder + "movie.swf", true, "QTPlaybackController_FlashTitle", "QTPlaybackController_FlashMessage"},
        {folder + "broken.mov", false, "QTPlaybackController_OpenErrorTitle", "QTPlaybackController_ErrorNotMovie"},
        {folder + "missing.mov", false, "QTPlaybackController_OpenErrorTitle", "QTPlaybackController_ErrorAccess"},
    };
    // Three failures are covered: a file opened as Flash, a file holding text instead of a movie,
    // and a path that does not exist.
    std::ofstream((folder + "movie.swf").str(), std::ios::binary) << "FWS";
    for (const auto& c : cases) {
        alerts.clear();
        EXPECT_FALSE(open(c.path, true, c.swf)) << c.title;
        EXPECT_EQ(PlaybackController::currentPlaybackController(), nullptr);
        ASSERT_EQ(alerts.size(), 1u) << c.path.str();
        EXPECT_EQ(alerts[0].title, MpText(c.title));
        // The message must name the file and keep no unreplaced %@ placeholder.
        EXPECT_NE(alerts[0].message.find(c.path.GetLastPathComponent().str()), std::string::npos)
            << alerts[0].message;
        EXPECT_EQ(alerts[0].message.find("%@"), std::string::npos);
        EXPECT_NE(MpText(c.message), c.message) << "no text in the string table";
    }
}

// Each click reaches the sound card (SDL's disk driver, in real time) while
// its white frame is shown, within one frame.
TEST_F(MoviePlayerWindowTests, EachClickIsHeardWhileItsWhiteFrameIsShown)
{
    const std::string capture = (folder + "heard.raw").str();
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const std::string previousDriver = driver ? driver : "";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    MMX_Mixer& mixer = MMX_Mixer::GetInstance();
    mixer.SetDevice(nullptr);
    const int64_t start = mixer.GetPlayedFrames();

    QTPlaybackController* player = open(movie);
    ASSERT_TRUE(player);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(player->window()));
    typeFPS(player, 24);
    std::vector<std::pair<int64_t, bool>> shown; // frames heard, white picture
    // At each idle playback notification, records how many sound frames have been played so far
    // and whether the picture shown is white.
    NSNotificationCenterRef::defaultCenter().addObserver(
        this,
        [&](const NSNotification&) {
            if (player->movieView())
                shown.emplace_back(mixer.GetPlayedFrames() - start,
                                   MvIsWhite(player->movieView()->shownPicture().get()));
        },
        "idlePlaybackNotification");
    click(player->playStopBtn());
    ASSERT_TRUE(player->playing());
    EXPECT_TRUE(player->movie()->IsPacedBySound());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !player->playing(); }, 10000));
    NSNotificationCenterRef::defaultCenter().removeObserver(this);
    mixer.SetDevice(nullptr);
    if (previousDriver.empty())
        ::unsetenv("SDL_AUDIODRIVER");
    else
        ::setenv("SDL_AUDIODRIVER", previousDriver.c_str(), 1);

    std::ifstream in(capture, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int64_t> clicks;
    // The capture is read four bytes per sample frame, taking the first 16-bit little-endian
    // sample. A loud sample, above 8000, starts a new click only when more than one movie frame of
    // samples has passed since the last, so each click counts once.
    for (size_t i = 0; i + 1 < bytes.size(); i += 4) {
        const int16_t left = static_cast<int16_t>(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
        const int64_t at = static_cast<int64_t>(i / 4);
        if (std::abs(left) > 8000 && (clicks.empty() || at > clicks.back() + MMX_Mixer::kRate / kMvRate))
            clicks.push_back(at);
    }
    ASSERT_EQ(clicks.size(), kMvMarks.size());
    const double frame = double(MMX_Mixer::kRate) / kMvRate;
    // Counted from the first click, the second is where its frame is.
    EXPECT_NEAR(double(clicks[1] - clicks[0]), (kMvMarks[1] - kMvMarks[0]) * frame, 44.1);
    for (size_t k = 0; k < clicks.size(); ++k) {
        int64_t white = -1;
        // For each click, finds the first white picture whose one-frame span reaches past the
        // click. That picture must have been shown within one frame of the click.
        for (const auto& [heard, isWhite] : shown)
            if (isWhite && heard + frame > clicks[k]) {
                white = heard;
                break;
            }
        ASSERT_GE(white, 0) << "frame " << kMvMarks[k] << " was never shown white";
        EXPECT_LE(std::abs(double(white - clicks[k])), frame)
            << "frame " << kMvMarks[k] << " shown " << (white - clicks[k]) << " frames from its click";
    }
}

// The command that plays a written movie passes the open project's frame
// rate and camera size.
class MoviePlayerProjectTests : public ShellFixture {
protected:
    void SetUp() override
    {
        // Persistent types are registered before the shell launches and the project is created.
        Foundation_RegisterPersistentTypes();
        Bitmaps_RegisterPersistentTypes();
        Graphics_RegisterPersistentTypes();
        DragDrop_RegisterPersistentTypes();
        AnimationSet_RegisterPersistentTypes();
        ShellFixture::SetUp();
        launch();
        folder = UT_AddTrailingSlash(UT_MakeTempFolder());
        movie = MvMake(folder, MvKind::kPictureAndSound);
        ASSERT_FALSE(movie.IsEmpty());
        // The new-project dialog is answered with a path in the scratch folder, so newDocument
        // creates the project without asking.
        app->documentController()->setNewProjectDialog(
            [this]() -> std::optional<std::string> { return m_scratch / "Project.zvpd"; });
    }
    void TearDown() override
    {
        PlaybackController::closeCurrentPlaybackController();
        UT_DeleteFile(folder);
        ShellFixture::TearDown();
    }

    UT_String folder;
    UT_String movie;
};

TEST_F(MoviePlayerProjectTests, PlayMovieFilePassesTheProjectsRateAndCameraSize)
{
    CCorvaneDoc* document = app->documentController()->newDocument();
    ASSERT_TRUE(document);
    // The project is set to 500 by 375 at 15 fps. Both rates become 15, in place of the 24 and 12
    // seen without a project, and the movie size becomes the camera size.
    CCorvaneDocImp_SetProjectSettings(document->docImp(), 500, 375, 15);
    auto* player = new QTPlaybackController;
    CorvaneCommandHandling_playMovieFile(player, movie.str(), false, true, std::string("Written: 48 frames"), false,
                                         false);
    EXPECT_EQ(player->fpsOrigin(), 15);
    EXPECT_EQ(player->currentFPS(), 15);
    EXPECT_EQ(player->movieSize(), QSizeF(500, 375));
    EXPECT_FALSE(player->autoPlay());
    EXPECT_TRUE(player->playsEveryFrame());
    // The report string passed to the command comes back unchanged, and the report button is
    // enabled.
    EXPECT_EQ(player->report(), "Written: 48 frames");
    EXPECT_FALSE(player->sizesToFit());
    EXPECT_FALSE(player->isSWF());
    EXPECT_TRUE(player->window()->isVisible());
    EXPECT_FALSE(player->isModal());
    EXPECT_TRUE(player->showReportBtn()->isEnabled());
    player->release();
}

} // namespace
