#pragma once

class CInteractivePlaybackControl;
class NSResponder;

// The playback control reaches its window-side responder, which owns the
// repeating timer, through these plain entries. The window side installs
// the functions behind them at start-up; with nothing installed the
// responder is one that answers no command and the timer never runs.
struct InteractivePlaybackResponderFunctions {
    NSResponder* (*create)(CInteractivePlaybackControl* control) = nullptr;
    void (*startTimer)(NSResponder* responder, float seconds) = nullptr;
    void (*stopTimer)(NSResponder* responder) = nullptr;
    bool (*isTimerRunning)(NSResponder* responder) = nullptr;
    void (*requestUpdate)(NSResponder* responder) = nullptr;
};

// Returns the previous set, so that a test can put it back.
InteractivePlaybackResponderFunctions InteractivePlaybackResponder_install(
    const InteractivePlaybackResponderFunctions& functions);

// A new responder with one reference for the caller.
NSResponder* InteractivePlaybackResponder_create(CInteractivePlaybackControl* control);
void InteractivePlaybackResponder_startTimer(NSResponder* responder, float seconds);
void InteractivePlaybackResponder_stopTimer(NSResponder* responder);
bool InteractivePlaybackResponder_isTimerRunning(NSResponder* responder);
// Asks the application to revalidate its menus and toolbars.
void InteractivePlaybackResponder_requestUpdate(NSResponder* responder);
