#pragma once

#include "Interface/BaseResponder.h"
#include "Notifications/NSNotificationCenterRef.h"

class CInteractivePlaybackControl;
class QTimer;
struct InteractivePlaybackResponderFunctions;

// The playback control's place in the responder chain. Owns the repeating
// timer: every fire queues one idle tick notification, coalesced on this
// responder, so a busy main loop skips frames instead of piling up ticks.
class InteractivePlaybackResponder : public BaseResponder {
public:
    explicit InteractivePlaybackResponder(CInteractivePlaybackControl* control);
    ~InteractivePlaybackResponder() override;

    std::string className() const override { return "InteractivePlaybackResponder"; }
    CInteractivePlaybackControl* control() const { return m_control; }
    QTimer* timer() const { return m_timer; }

    // The timer's action: queues the tick.
    void onTimer();
    // Restarts the timer at the interval and queues a first tick at once.
    void startTimerWithFireInterval(double seconds);
    // Stops the timer and drops the queued tick; safe to repeat.
    void stopTimer();

protected:
    bool validateUserInterfaceItemBridge(CCmdUI* cmdui, const std::string& action) override;

private:
    void onStop();
    void idleNotification();
    void modeChangedNotification();

    CInteractivePlaybackControl* m_control;
    QTimer* m_timer = nullptr;
    NSNotificationCenterRef::ObserverId m_idleObserver = 0;
    NSNotificationCenterRef::ObserverId m_modeObserver = 0;
};

// The window side behind the control's responder entries; the program calls
// it once at start-up. Returns the previous set.
InteractivePlaybackResponderFunctions InteractivePlaybackResponder_installWindowSide();
