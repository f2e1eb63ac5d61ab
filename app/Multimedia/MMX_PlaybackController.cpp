/*
 * Adapts the generic playback window to the document's playback object: every query and command
 * goes through the object's plain entry points, while the set rate, the current frame, the volume
 * and the play state are kept here. m_stopped is the play state; doPlay and doStop flip it and
 * start or stop the object's clock. While playing, the clock's frame notifications go to the
 * playback object, update() then moves the shown frame and the measured rate, and onSynchFinish
 * either restarts a looping play or returns the window to stopped.
 */
#include "Multimedia/MMX_PlaybackController.h"

#include "Multimedia/BitmapRenderer.h"

#include "MMX_Synch.h"
#include "MMX_SynchStatus.h"

#include "Bundle/NSBundleRef.h"
#include "String/CheckedFormat.h"

#include <QAbstractButton>
#include <QLineEdit>

#include "Shell/Controls/ZVStepper.h"

#include <algorithm>
#include <cstdint>

namespace {

// A rate change restarts the clock, which may bring another change in
// through the event loop: that one is dropped.
bool g_settingFPS = false;

std::string PlaybackFormat(const char* key)
{
    return NSBundle_lookUpLocalizedString(key).value_or(std::string());
}

// Only the low 16 bits reach the playback object: 30 stays 30, 70000 becomes 4464, and -1 becomes
// 65535.
uint16_t PlaybackLow16(int value) { return uint16_t(unsigned(value) & 0xFFFFu); }

} // namespace

MMX_PlaybackController::MMX_PlaybackController(MMX_PlaybackCtrlRef control, bool staticMode)
    : m_control(control), m_staticMode(staticMode)
{
    m_fps = MMX_PlaybackCtrl_getFrameRate(m_control);
    // The shown rate starts at the setting until the first measured frame replaces it.
    m_avgFps = float(m_fps);
    // The frame is only recorded here; onInitialUpdate draws it.
    m_currentFrame = MMX_PlaybackCtrl_getFirstFrame(m_control);
    float width = 0.0f;
    float height = 0.0f;
    MMX_PlaybackCtrl_getMovieSize(m_control, &width, &height, nullptr);
    setMovieWidth(width, height);
    m_currentFrameFmt = PlaybackFormat("MMXPlaybackController_CurrentFrameFmt");
    m_totalTimeFmt = PlaybackFormat("MMXPlaybackController_TotalTimeFmt");
    m_avgFpsFmt = PlaybackFormat("MMXPlaybackController_AvgFpsFmt");
}

MMX_PlaybackController::~MMX_PlaybackController() = default;

void MMX_PlaybackController::setMovieWidth(float width, float height) { m_movieSize = QSizeF(width, height); }

BitmapRenderer* MMX_PlaybackController::bitmapRenderer() { return qobject_cast<BitmapRenderer*>(renderer()); }

QWidget* MMX_PlaybackController::makeRendererView(QWidget* area) { return new BitmapRenderer(area); }

int MMX_PlaybackController::firstFrame() { return MMX_PlaybackCtrl_getFirstFrame(m_control); }

int MMX_PlaybackController::lastFrame() { return MMX_PlaybackCtrl_getLastFrame(m_control); }

// Reports -----------------------------------------------------------------------

std::string MMX_PlaybackController::currentPositionReport()
{
    // The format receives the current frame, the last, the first and the last again, in that
    // order.
    return CheckedFormat(m_currentFrameFmt, {currentFrame(), lastFrame(), firstFrame(), lastFrame()});
}

std::string MMX_PlaybackController::totalReport()
{
    // Before the first frame of a play no rate was measured yet: the
    // setting stands in, rather than a division by zero.
    float rate = playing() && m_avgFps > 0.0f ? m_avgFps : float(currentFPS());
    // Counts frames 0 through lastFrame: with last frame 119999 at 24 per second the total is 5000
    // s, split below into 1 h, 23 min and 20 s.
    float total = rate > 0.0f ? (float(lastFrame()) + 1.0f) / rate : 0.0f;
    const int hours = int(total / 3600.0f);
    total -= float(hours) * 3600.0f;
    const int minutes = int(total / 60.0f);
    total -= float(minutes) * 60.0f;
    return CheckedFormat(m_totalTimeFmt, {hours, minutes, double(total)});
}

std::string MMX_PlaybackController::auxilaryReport()
{
    const double rate = playing() ? double(m_avgFps) : double(currentFPS());
    return CheckedFormat(m_avgFpsFmt, {rate});
}

// Changes from the window ---------------------------------------------------------

void MMX_PlaybackController::setFPS(int fps)
{
    if (g_settingFPS)
        return;
    g_settingFPS = true;
    m_fps = fps;
    // Only a running clock is restarted, from the current frame at the new rate; a stopped one
    // picks the rate up at the next doPlay.
    if (MMX_PlaybackCtrl_isPlaying(m_control)) {
        // A stopped clock posts no finish, so the window stays playing.
        m_UIInterrupted = true;
        MMX_PlaybackCtrl_stop(m_control);
        MMX_PlaybackCtrl_play(m_control, currentFrame(), PlaybackLow16(currentFPS()));
    }
    g_settingFPS = false;
}

void MMX_PlaybackController::setCurrentFrame(int frame)
{
    // Clamped to the movie: with frames 0 to 99, 150 becomes 99 and -5 becomes 0; if first
    // exceeded last, last would win.
    frame = std::max(frame, firstFrame());
    frame = std::min(frame, lastFrame());
    m_currentFrame = frame;
    if (BitmapRenderer* view = bitmapRenderer())
        view->setFrameImage(MMX_PlaybackCtrl_getFrameImage(m_control, frame));
}

void MMX_PlaybackController::sendVolume()
{
    // Muting sends 0 but keeps the stored volume, so unmuting restores it.
    MMX_PlaybackCtrl_setVolume(m_control, m_soundMuted ? 0.0 : double(m_soundVolume));
}

void MMX_PlaybackController::setSoundVolume(float volume)
{
    // Stored as 0 to 100, so 0.75 becomes 75 and soundVolume() divides back; while stopped only
    // the value is kept, and doPlay sends it.
    m_soundVolume = volume * 100.0f;
    if (playing())
        sendVolume();
}

void MMX_PlaybackController::muteSound(bool flag)
{
    m_soundMuted = flag;
    if (playing())
        sendVolume();
}

void MMX_PlaybackController::doPlay(QObject*)
{
    // Cleared before the clock starts so frame notifications are passed on and playing() is
    // already true.
    m_stopped = false;
    // Playing from the end starts over.
    if (currentFrame() >= lastFrame())
        setCurrentFrame(firstFrame());
    setCloseButtonEnabled(false);
    sendVolume();
    MMX_PlaybackCtrl_play(m_control, currentFrame(), PlaybackLow16(currentFPS()));
}

void MMX_PlaybackController::doStop(QObject*)
{
    // Set before the clock stops, so frame notifications already queued are dropped by
    // onSynchFrame.
    m_stopped = true;
    MMX_PlaybackCtrl_stop(m_control);
    setCloseButtonEnabled(true);
}

void MMX_PlaybackController::updateAll()
{
    PlaybackController::updateAll();
    // Without video or sound there is nothing to play at any rate: the
    // rate controls stay as initialize left them, disabled.
    if (!hasVideo() && !hasSound())
        return;
    // The rate field and stepper are enabled only while stopped.
    const bool enabled = !playing();
    for (QWidget* control : {static_cast<QWidget*>(fpsField()), static_cast<QWidget*>(fpsStepper())}) {
        if (control->isEnabled() != enabled)
            control->setEnabled(enabled);
    }
}

void MMX_PlaybackController::onInitialUpdate() { setCurrentFrame(currentFrame()); }

// The clock -----------------------------------------------------------------------

void MMX_PlaybackController::registerWith(MMX_Synch* synch)
{
    if (!synch)
        return;
    NSNotificationCenterRef& center = synch->notificationCenter();
    // Each observer is keyed by this controller and the notification name, the same pair
    // unregisterFrom removes.
    center.addObserver(this, [this](const NSNotification&) { onSynchFrame(); }, synch->frameNotification().name);
    center.addObserver(this, [this](const NSNotification&) { onSynchFinish(); }, synch->finishNotification().name);
}

void MMX_PlaybackController::unregisterFrom(MMX_Synch* synch)
{
    if (!synch)
        return;
    NSNotificationCenterRef& center = synch->notificationCenter();
    center.removeObserver(this, synch->frameNotification().name);
    center.removeObserver(this, synch->finishNotification().name);
}

void MMX_PlaybackController::onSynchFrame()
{
    // Frames still queued when the user stopped are dropped.
    if (!m_stopped)
        MMX_PlaybackCtrl_onFrame(m_control);
}

void MMX_PlaybackController::update(const MMX_SynchStatus& status)
{
    // With a setting of 30, a measured 29.5 shows as 30 and a measured 25 shows as 25; at a
    // setting of 3 or less the setting always shows.
    const float setting = float(currentFPS());
    const float measured = float(status.measuredRate);
    // A measured rate within one frame per second of the setting shows as
    // the setting.
    if (setting <= 3.0f || measured > setting - 1.0f)
        m_avgFps = setting;
    else
        m_avgFps = measured;
    // A measured rate below 0.1, such as 0.05 against a setting of 30, falls back to the setting;
    // a setting of 0 still leaves 0, which totalReport guards.
    if (m_avgFps < 0.1f)
        m_avgFps = setting;
    setCurrentFrame(int(status.currentFrame));
    updateStatusInfo();
}

void MMX_PlaybackController::onSynchFinish()
{
    MMX_PlaybackCtrl_onFinish(m_control);
    setCloseButtonEnabled(true);
    // A finish after doStop only refreshes the window; a finish while still playing marks the play
    // stopped, then either restarts it through doPlay when looping, which rewinds if the last
    // frame was reached, or refreshes the window.
    if (m_stopped) {
        updateAll();
    } else {
        m_stopped = true;
        if (looping()) {
            m_UIInterrupted = false;
            doPlay(this);
        } else {
            updateAll();
        }
    }
    // Cleared on every path, which ends the interruption a rate change began.
    m_UIInterrupted = false;
}

// Plain entry points ----------------------------------------------------------------

MMX_PlaybackController* MMX_PlaybackController_create(MMX_PlaybackCtrlRef control, bool hasSound)
{
    return new MMX_PlaybackController(control, hasSound);
}

void MMX_PlaybackController_registerWith(MMX_PlaybackController* controller, MMX_Synch* synch)
{
    if (controller)
        controller->registerWith(synch);
}

void MMX_PlaybackController_unregisterFrom(MMX_PlaybackController* controller, MMX_Synch* synch)
{
    if (controller)
        controller->unregisterFrom(synch);
}

void MMX_PlaybackController_update(MMX_PlaybackController* controller, const MMX_SynchStatus* status)
{
    if (controller && status)
        controller->update(*status);
}

MMX_PlaybackWindowHooks MMX_PlaybackController_windowHooks()
{
    // Turns the hooks' untyped handle back into the controller that create returned.
    auto of = [](void* controller) { return static_cast<MMX_PlaybackController*>(controller); };
    MMX_PlaybackWindowHooks hooks;
    hooks.create = [](MMX_PlaybackCtrlRef handle, bool hasSound) -> void* {
        return MMX_PlaybackController_create(handle, hasSound);
    };
    hooks.release = [of](void* controller) {
        if (controller)
            of(controller)->release();
    };
    hooks.registerWith = [of](void* controller, MMX_Synch* synch) {
        MMX_PlaybackController_registerWith(of(controller), synch);
    };
    hooks.unregisterFrom = [of](void* controller, MMX_Synch* synch) {
        MMX_PlaybackController_unregisterFrom(of(controller), synch);
    };
    hooks.update = [of](void* controller, const MMX_SynchStatus* status) {
        MMX_PlaybackController_update(of(controller), status);
    };
    hooks.run = [of](void* controller) { PlaybackController_run(of(controller)); };
    return hooks;
}
