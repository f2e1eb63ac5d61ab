/*
 * Plays a movie file in the playback window. setMovieFile opens the file into a movie player and
 * keeps any open error; the CustomMovieView made for the window draws that player; the overrides
 * answer the window from the player. Play and stop go through the view. While playing, a
 * notification queued to post when idle runs idlePass, which updates the status lines, lets the
 * view advance and queues the next pass until the movie stops. The playing rate is the chosen fps
 * over the origin fps. initialize refuses the window with an alert when m_swf is set or the file
 * failed to open.
 */
#include "Multimedia/QTPlaybackController.h"

#include "Multimedia/CustomMovieView.h"
#include "Multimedia/PlaybackWindow.h"

#include "Bundle/NSBundleRef.h"
#include "Interface/MessagePanel.h"
#include "MMX_Movie.h"
#include "MMX_MoviePlayer.h"
#include "Notifications/NSNotificationQueueRef.h"
#include "String/CheckedFormat.h"

extern "C" {
#include <libavutil/error.h>
}

#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>

#include "Shell/Controls/ZVStepper.h"

#include <cerrno>
#include <cmath>
#include <filesystem>

namespace {

const char* const kQTPlaybackIdle = "idlePlaybackNotification";

// The text of a key of the default table; empty when the table lacks it.
std::string QTPlaybackText(const char* key)
{
    // A result equal to the key itself is taken as a missing entry.
    std::string text = NSBundle_localizedString(key);
    return text == key ? std::string() : text;
}

// Why a movie file could not be opened, as a key of the default table.
const char* QTPlaybackOpenErrorKey(int error)
{
    // Missing-path and permission errors give the access text, a missing stream gives the
    // no-tracks text, and every other code gives the not-a-movie text.
    switch (error) {
    case AVERROR(ENOENT):
    case AVERROR(ENOTDIR):
    case AVERROR(EACCES):
    case AVERROR(EPERM):
        return "QTPlaybackController_ErrorAccess";
    case AVERROR_STREAM_NOT_FOUND:
        return "QTPlaybackController_ErrorNoTracks";
    default:
        return "QTPlaybackController_ErrorNotMovie";
    }
}

std::string QTPlaybackFileName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

void QTPlaybackSetEnabled(QWidget* control, bool enabled)
{
    if (control && control->isEnabled() != enabled)
        control->setEnabled(enabled);
}

} // namespace

// Both formats are read once; a missing entry leaves the format empty for timeReport.
QTPlaybackController::QTPlaybackController()
    : m_currentTimeFormat(QTPlaybackText("QTPlaybackController_CurrentTimeFmt")),
      m_totalTimeFormat(QTPlaybackText("QTPlaybackController_TotalTimeFmt"))
{
}

QTPlaybackController::~QTPlaybackController()
{
    // The observer is removed so that a queued idle notification cannot call into a deleted
    // controller.
    if (m_idleObserver)
        NSNotificationCenterRef::defaultCenter().removeObserver(m_idleObserver);
    // The view must not draw a movie that is gone.
    if (m_view)
        m_view->setMovie(nullptr);
}

void QTPlaybackController::setMovieFile(const std::string& path)
{
    m_moviePath = path;
    // On failure Open leaves the movie null with m_openError set; setMovie(nullptr) then clears
    // the times, and initialize reports the error.
    std::unique_ptr<MMX_Movie> movie = MMX_Movie::Open(UT_String(path), m_openError);
    setMovie(movie ? std::make_unique<MMX_MoviePlayer>(std::move(movie)) : nullptr);
}

void QTPlaybackController::setMovie(std::unique_ptr<MMX_MoviePlayer> movie)
{
    // The new player is installed before the old one is stopped. The old one is destroyed at the
    // end of the function, after the view has been handed the new one.
    std::unique_ptr<MMX_MoviePlayer> old = std::move(m_movie);
    m_movie = std::move(movie);
    if (old)
        old->Stop();
    // A null movie gives a time scale of zero, and timeReport then shows zero time.
    m_movieTimeScale = m_movie ? m_movie->GetMovie().GetTimeScale() : 0;
    m_movieDuration = m_movie ? m_movie->GetMovie().GetDuration() : 0;
    if (m_view)
        m_view->setMovie(m_movie.get());
}

void QTPlaybackController::setFPSOrigin(int fps)
{
    m_fpsOrigin = fps;
    m_fpsCurrent = fps;
}

QWidget* QTPlaybackController::makeRendererView(QWidget* area)
{
    m_view = new CustomMovieView(area);
    m_view->setMovie(m_movie.get());
    return m_view;
}

// Answers to the window -----------------------------------------------------------

bool QTPlaybackController::hasSound() { return m_movie && m_movie->GetMovie().HasSound(); }

bool QTPlaybackController::hasVideo() { return m_movie && m_movie->GetMovie().HasVideo(); }

bool QTPlaybackController::playing() { return m_movie && m_movie->IsPlaying(); }

// The player's time value stands in as the frame number for the slider and the reports.
int QTPlaybackController::currentFrame() { return m_movie ? m_movie->GetTime() : 0; }

float QTPlaybackController::soundVolume() { return m_movie ? m_movie->GetVolume() : 0.0f; }

bool QTPlaybackController::soundMuted()
{
    // A volume below 0.01 also counts as muted, so a volume of 0.005 shows the mute state.
    return !m_movie || m_movie->IsMuted() || std::fabs(m_movie->GetVolume()) < 0.01f;
}

bool QTPlaybackController::looping() { return m_movie && m_movie->IsLooping(); }

QSizeF QTPlaybackController::nativeMovieSize()
{
    // Without a movie, the answer is the size kept in m_movieSize.
    if (!m_movie)
        return m_movieSize;
    return QSizeF(m_movie->GetMovie().GetWidth(), m_movie->GetMovie().GetHeight());
}

std::string QTPlaybackController::currentPositionReport()
{
    return timeReport(currentFrame(), m_currentTimeFormat);
}

std::string QTPlaybackController::totalReport() { return timeReport(m_movieDuration, m_totalTimeFormat); }

std::string QTPlaybackController::timeReport(int64_t time, const std::string& format)
{
    const float rate = m_movie ? m_movie->GetRate() : 0.0f;
    // Without a time scale or a rate there is no time to show.
    float seconds = 0;
    // Example: time 1800 at time scale 600 and rate 1 gives 3 s; at rate 2 it gives 1.5 s.
    if (m_movieTimeScale != 0 && rate != 0)
        seconds = float(time) / float(m_movieTimeScale) / rate;
    if (!std::isfinite(seconds))
        seconds = 0;
    // Example: 3725.5 s gives hours 1 and a rest of 125.5, then minutes 2 and seconds 5.5.
    const int hours = int(seconds / 3600);
    const float rest = seconds - float(hours) * 3600;
    const int minutes = int(rest / 60);
    seconds = rest - float(minutes) * 60;
    return CheckedFormat(format, {hours, minutes, double(seconds)});
}

// Actions -------------------------------------------------------------------------

void QTPlaybackController::onGoFirstFrame()
{
    if (CustomMovieView* view = movieView())
        view->gotoBeginning();
    updateAll();
}

void QTPlaybackController::onStepBackward()
{
    if (CustomMovieView* view = movieView())
        view->stepBack();
    updateAll();
}

void QTPlaybackController::onStepForward()
{
    if (CustomMovieView* view = movieView())
        view->stepForward();
    updateAll();
}

void QTPlaybackController::onGoLastFrame()
{
    if (CustomMovieView* view = movieView())
        view->gotoEnd();
    updateAll();
}

void QTPlaybackController::setCurrentFrame(int frame)
{
    if (!m_movie)
        return;
    m_movie->SetTime(frame);
    if (CustomMovieView* view = movieView())
        view->refresh();
}

std::string QTPlaybackController::auxilaryReport()
{
    // Empty when there is no sound or the player plays sound at the current view rate; otherwise
    // the note that sound is off at this rate.
    if (!hasSound() || MMX_MoviePlayer::PlaysSoundAt(viewRate()))
        return {};
    return QTPlaybackText("QTPlaybackController_NoSoundAtRate");
}

float QTPlaybackController::viewRate() const
{
    // Example: origin 24 and current 48 give 2.0; an origin of 0 or below, or an fps left
    // unchanged, gives 1.
    if (m_fpsCurrent == m_fpsOrigin || m_fpsOrigin <= 0)
        return 1.0f;
    return float(m_fpsCurrent) / float(m_fpsOrigin);
}

void QTPlaybackController::setFPS(int fps)
{
    m_fpsCurrent = fps;
    // The new rate reaches the view only while playing; otherwise doPlay applies viewRate when
    // play next starts.
    if (playing())
        if (CustomMovieView* view = movieView())
            view->setRate(viewRate());
}

void QTPlaybackController::setSoundVolume(float volume)
{
    if (CustomMovieView* view = movieView())
        view->setVolume(volume);
}

void QTPlaybackController::muteSound(bool flag)
{
    if (CustomMovieView* view = movieView())
        view->setMuted(flag);
}

void QTPlaybackController::setLooping(bool flag)
{
    if (CustomMovieView* view = movieView())
        view->setLoopMode(flag ? 1 : 0);
}

void QTPlaybackController::doPlay(QObject*)
{
    // At or past the last frame, play starts again from the first frame.
    if (currentFrame() >= lastFrame())
        setCurrentFrame(firstFrame());
    CustomMovieView* view = movieView();
    if (!view)
        return;
    view->setRate(viewRate());
    view->start();
    // This starts the idle loop that advances the view and keeps the status lines current while
    // the movie plays.
    requestIdle();
    // The close button stays: a movie plays on its own, and closing the
    // window stops it (terminate) at any moment.
    updateAll();
}

void QTPlaybackController::doStop(QObject*)
{
    if (CustomMovieView* view = movieView())
        view->stop();
    updateAll();
}

void QTPlaybackController::updateAll()
{
    PlaybackController::updateAll();
    // Without anything to play the rate stays disabled, as the window set it.
    if (!hasVideo() && !hasSound())
        return;
    // While playing, the fps field and stepper are disabled, so the rate is changed only while
    // stopped.
    const bool enabled = !playing();
    QTPlaybackSetEnabled(fpsField(), enabled);
    QTPlaybackSetEnabled(fpsStepper(), enabled);
}

// The window's life ---------------------------------------------------------------

bool QTPlaybackController::initialize()
{
    // Answering false makes the base close the window at once, right after the alert.
    if (m_swf) {
        MessagePanel_runCriticalAlert("QTPlaybackController_FlashTitle", "QTPlaybackController_FlashMessage",
                                      "OKButton", nullptr, nullptr, {QTPlaybackFileName(m_moviePath)});
        return false;
    }
    if (m_openError != 0) {
        MessagePanel_runCriticalAlert("QTPlaybackController_OpenErrorTitle", QTPlaybackOpenErrorKey(m_openError),
                                      "OKButton", nullptr, nullptr, {QTPlaybackFileName(m_moviePath)});
        return false;
    }
    // The view gets the current movie and the every-frame setting before the controls are first
    // filled.
    if (CustomMovieView* view = movieView()) {
        view->setMovie(m_movie.get());
        view->setPlaysEveryFrame(m_playsEveryFrame);
    }
    // The observer is added only once and is removed in the destructor.
    if (!m_idleObserver)
        m_idleObserver = NSNotificationCenterRef::defaultCenter().addObserver(
            this, [this](const NSNotification&) { idleTime(); }, kQTPlaybackIdle);
    return PlaybackController::initialize();
}

void QTPlaybackController::onInitialResize()
{
    PlaybackController::onInitialResize();
    // With video, the base sizing stands unchanged.
    if (hasVideo())
        return;
    // Only the controls are needed: the picture area goes, and the window
    // can then grow in width only.
    PlaybackWindow* w = window();
    pictureArea()->hide();
    // The layout is activated so that minimumSizeHint no longer counts the hidden picture area.
    if (QLayout* layout = w->layout())
        layout->activate();
    const int height = w->minimumSizeHint().height();
    // Equal minimum and maximum heights, with the width limits kept, leave the window resizable in
    // width only.
    w->setMinimumSize(w->minimumSize().width(), height);
    w->setMaximumSize(w->maximumSize().width(), height);
    w->resize(w->width(), height);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The window is centred on the primary screen's available area, using the new height.
        w->move(area.x() + (area.width() - w->width()) / 2, area.y() + (area.height() - height) / 2);
    }
}

void QTPlaybackController::onInitialUpdate()
{
    if (m_autoplay)
        doPlay(this);
    // The flag is cleared so that autoplay starts play only on the first initial update.
    m_autoplay = false;
}

// The idle loop ---------------------------------------------------------------------

void QTPlaybackController::requestIdle()
{
    // Coalescing on name and sender folds repeated requests into a single pending post.
    NSNotificationQueueRef::defaultQueue().enqueueNotification(
        NSNotification{kQTPlaybackIdle, nullptr, {}}, NSNotificationQueueRef::PostWhenIdle,
        NSNotificationQueueRef::CoalescingOnName | NSNotificationQueueRef::CoalescingOnSender);
}

void QTPlaybackController::idleTime()
{
    // Without a main loop the queue posts at once: the next pass would run
    // inside this one, and so on for the whole movie.
    if (m_inIdle)
        return;
    // Set for the whole pass so that a nested post returns at once.
    m_inIdle = true;
    idlePass();
    m_inIdle = false;
}

void QTPlaybackController::idlePass()
{
    // Status is updated first, so the last pass still shows the final position before the stop.
    updateStatusInfo();
    if (playing()) {
        if (CustomMovieView* view = movieView())
            view->movieIdle();
        // Each pass queues the next, so the loop lasts as long as playing() is true.
        requestIdle();
        return;
    }
    // The movie reached its end or was stopped: the loop ends until the
    // next play.
    doStop(this);
}
