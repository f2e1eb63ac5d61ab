/*
 * Places the interactive playback control in the responder chain. A table maps action names to
 * control commands and menu-update functions; play, stop and play/stop get their own handlers.
 * While playback runs, a QTimer queues one idle tick notification per fire, coalesced on this
 * responder, and the tick observer runs the control's idle step. Starting and stopping the timer
 * post start and stop notifications, and mode changes are watched only in between.
 * InteractivePlaybackResponder_installWindowSide hands the control layer functions that create
 * these responders and drive their timers.
 */
#include "CanvasViews/InteractivePlaybackResponder.h"

#include "Controls/CInteractivePlaybackControl.h"
#include "Controls/CInteractivePlaybackControlEntryPoints.h"
#include "Controls/InteractivePlaybackResponderEntryPoints.h"
#include "Shell/CCorvaneApp.h"

#include "Interface/CCmdUI.h"
#include "Notifications/NSNotificationQueueRef.h"

#include <QTimer>

namespace {

const char kInteractivePlaybackResponderIdle[] = "IdleInteractivePlaybackTimerNotification";

// A null command means the constructor adds a handler of its own; every entry in the table has an
// update function.
struct InteractivePlaybackResponderAction {
    const char* selector;
    void (*command)(CInteractivePlaybackControl*);
    void (*update)(CInteractivePlaybackControl*, CCmdUI*);
};

// These wrappers bind a fixed rate to updateRate, so that it fits the two-argument update pointer.
void InteractivePlaybackResponderUpdateRate1(CInteractivePlaybackControl* c, CCmdUI* i)
{
    CInteractivePlaybackControl_updateRate(c, i, 1);
}
void InteractivePlaybackResponderUpdateRate2(CInteractivePlaybackControl* c, CCmdUI* i)
{
    CInteractivePlaybackControl_updateRate(c, i, 2);
}
void InteractivePlaybackResponderUpdateRate12(CInteractivePlaybackControl* c, CCmdUI* i)
{
    CInteractivePlaybackControl_updateRate(c, i, 12);
}
void InteractivePlaybackResponderUpdateRate24(CInteractivePlaybackControl* c, CCmdUI* i)
{
    CInteractivePlaybackControl_updateRate(c, i, 24);
}
void InteractivePlaybackResponderUpdateRate30(CInteractivePlaybackControl* c, CCmdUI* i)
{
    CInteractivePlaybackControl_updateRate(c, i, 30);
}

// onPlay:, onStop: and onPlayStop: have their own actions (see the
// constructor); their updates are listed here.
const InteractivePlaybackResponderAction kInteractivePlaybackResponderActions[] = {
    {"onPlay:", nullptr, CInteractivePlaybackControl_updatePlayStop},
    {"onStop:", nullptr, CInteractivePlaybackControl_updateStop},
    {"onPlayStop:", nullptr, CInteractivePlaybackControl_updatePlayStopToggle},
    {"onNextFrame:", CInteractivePlaybackControl_nextFrame, CInteractivePlaybackControl_updateNextFrame},
    {"onGoToEnd:", CInteractivePlaybackControl_goToEnd, CInteractivePlaybackControl_updateGoToEnd},
    {"onPrevFrame:", CInteractivePlaybackControl_prevFrame, CInteractivePlaybackControl_updatePrevFrame},
    {"onGoToStart:", CInteractivePlaybackControl_goToStart, CInteractivePlaybackControl_updateGoToStart},
    {"onLoop:", CInteractivePlaybackControl_toggleLoop, CInteractivePlaybackControl_updateLoop},
    {"on1FPS:", CInteractivePlaybackControl_setRate1, InteractivePlaybackResponderUpdateRate1},
    {"on2FPS:", CInteractivePlaybackControl_setRate2, InteractivePlaybackResponderUpdateRate2},
    {"on12FPS:", CInteractivePlaybackControl_setRate12, InteractivePlaybackResponderUpdateRate12},
    {"on24FPS:", CInteractivePlaybackControl_setRate24, InteractivePlaybackResponderUpdateRate24},
    {"on30FPS:", CInteractivePlaybackControl_setRate30, InteractivePlaybackResponderUpdateRate30},
    {"onCurrentFPS:", CInteractivePlaybackControl_setDocumentRate, CInteractivePlaybackControl_updateDocumentRate},
};

void InteractivePlaybackResponderSetNeedsUpdate()
{
    // The app may not exist yet, in which case nothing is marked.
    if (CCorvaneApp* app = CCorvaneApp_theApp())
        app->setNeedsUpdate(true);
}

NSNotification InteractivePlaybackResponderTick(const InteractivePlaybackResponder* responder)
{
    // Every tick has the same name and this responder as its sender. That lets queued ticks
    // coalesce on the sender, and lets stopTimer dequeue them by matching against a fresh one.
    return NSNotification{kInteractivePlaybackResponderIdle, responder, {}};
}

} // namespace

InteractivePlaybackResponder::InteractivePlaybackResponder(CInteractivePlaybackControl* control)
    : BaseResponder(true),
      m_control(control)
{
    for (const InteractivePlaybackResponderAction& a : kInteractivePlaybackResponderActions) {
        // Entries with a null command are skipped here; those three names get the handlers
        // registered below.
        if (auto command = a.command)
            addAction(a.selector, [this, command](NSValidatedUserInterfaceItem*) { command(m_control); });
    }
    addAction("onPlay:", [this](NSValidatedUserInterfaceItem*) { CInteractivePlaybackControl_playStop(m_control); });
    addAction("onStop:", [this](NSValidatedUserInterfaceItem*) { onStop(); });
    // Toggles on this responder's own timer. With a timer running it stops; otherwise it calls the
    // control's playStop. In both cases the app is asked to update.
    addAction("onPlayStop:", [this](NSValidatedUserInterfaceItem*) {
        if (m_timer)
            onStop();
        else
            CInteractivePlaybackControl_playStop(m_control);
        InteractivePlaybackResponderSetNeedsUpdate();
    });
    m_idleObserver = NSNotificationCenterRef::defaultCenter().addObserver(
        this, [this](const NSNotification&) { idleNotification(); }, kInteractivePlaybackResponderIdle);
}

InteractivePlaybackResponder::~InteractivePlaybackResponder()
{
    // Stopping first removes the mode observer and drops any queued tick before the idle observer
    // goes away.
    stopTimer();
    NSNotificationCenterRef::defaultCenter().removeObserver(m_idleObserver);
}

void InteractivePlaybackResponder::onStop()
{
    // The update is requested before the stop, so the menus are refreshed on the next pass.
    InteractivePlaybackResponderSetNeedsUpdate();
    CInteractivePlaybackControl_stop(m_control);
}

void InteractivePlaybackResponder::idleNotification() { CInteractivePlaybackControl_onIdle(m_control); }

void InteractivePlaybackResponder::modeChangedNotification()
{
    // With no timer running, a mode change leaves the control alone.
    if (m_timer)
        CInteractivePlaybackControl_stop(m_control);
}

void InteractivePlaybackResponder::onTimer()
{
    if (!m_timer)
        return;
    // The tick posts once the loop is idle. If a tick from this responder is already waiting, the
    // new one is merged into it, so a slow loop gets one tick instead of a backlog.
    NSNotificationQueueRef::defaultQueue().enqueueNotification(
        InteractivePlaybackResponderTick(this), NSNotificationQueueRef::PostWhenIdle,
        NSNotificationQueueRef::CoalescingOnSender);
}

void InteractivePlaybackResponder::startTimerWithFireInterval(double seconds)
{
    // A running timer is fully stopped first, stop notification included. A restart therefore
    // posts a stop and then a start.
    stopTimer();
    m_timer = new QTimer();
    m_timer->setTimerType(Qt::PreciseTimer);
    // For example, 1/24 s is 41.67 ms and rounds to 42 ms; the precise timer type keeps Qt from
    // coarsening that interval.
    m_timer->setInterval(std::chrono::milliseconds(qRound64(seconds * 1000.0)));
    QObject::connect(m_timer, &QTimer::timeout, [this] { onTimer(); });
    m_timer->start();
    // The first tick is queued at once rather than one interval later.
    onTimer();
    NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
    // Mode changes are observed only while the timer exists; stopTimer removes this observer.
    m_modeObserver = center.addObserver(
        this, [this](const NSNotification&) { modeChangedNotification(); }, "KivoModeWillSetNotification");
    center.postNotificationName("InteractivePlaybackStartNotification");
}

void InteractivePlaybackResponder::stopTimer()
{
    // Repeated calls return here, so the stop notification is posted only once per start.
    if (!m_timer)
        return;
    NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
    center.removeObserver(m_modeObserver);
    m_modeObserver = 0;
    m_timer->stop();
    delete m_timer;
    m_timer = nullptr;
    // Drops a tick still waiting in the queue, so no frame advances after the stop.
    NSNotificationQueueRef::defaultQueue().dequeueNotificationsMatching(InteractivePlaybackResponderTick(this),
                                                                        NSNotificationQueueRef::CoalescingOnSender);
    center.postNotificationName("InteractivePlaybackStopNotification");
}

bool InteractivePlaybackResponder::validateUserInterfaceItemBridge(CCmdUI* cmdui, const std::string& action)
{
    // An action not in the table leaves cmdui untouched; true is returned either way.
    for (const InteractivePlaybackResponderAction& a : kInteractivePlaybackResponderActions) {
        if (action == a.selector) {
            a.update(m_control, cmdui);
            break;
        }
    }
    return true;
}

namespace {

InteractivePlaybackResponder* InteractivePlaybackResponderOf(NSResponder* responder)
{
    // The cast gives null for a null pointer or any other kind of responder, and each entry below
    // then does nothing, or answers false.
    return dynamic_cast<InteractivePlaybackResponder*>(responder);
}

} // namespace

InteractivePlaybackResponderFunctions InteractivePlaybackResponder_installWindowSide()
{
    InteractivePlaybackResponderFunctions functions;
    functions.create = [](CInteractivePlaybackControl* control) -> NSResponder* {
        return new InteractivePlaybackResponder(control);
    };
    functions.startTimer = [](NSResponder* responder, float seconds) {
        if (auto* r = InteractivePlaybackResponderOf(responder))
            r->startTimerWithFireInterval(double(seconds));
    };
    functions.stopTimer = [](NSResponder* responder) {
        if (auto* r = InteractivePlaybackResponderOf(responder))
            r->stopTimer();
    };
    functions.isTimerRunning = [](NSResponder* responder) {
        auto* r = InteractivePlaybackResponderOf(responder);
        return r && r->timer() != nullptr;
    };
    // The responder is ignored. The app is marked for update, and
    // NSApplicationDidUpdateNotification is posted with the app as sender.
    functions.requestUpdate = [](NSResponder*) {
        InteractivePlaybackResponderSetNeedsUpdate();
        NSNotificationCenterRef::defaultCenter().postNotificationName("NSApplicationDidUpdateNotification",
                                                                      CCorvaneApp_theApp());
    };
    return InteractivePlaybackResponder_install(functions);
}
