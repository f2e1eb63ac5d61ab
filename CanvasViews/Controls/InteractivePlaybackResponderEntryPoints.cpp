/*
 * Keeps one process-wide table of function pointers that the window side installs, and forwards
 * each playback entry point through it. Each forwarder checks both the installed pointer and the
 * responder handle. With nothing installed or a null responder, start, stop and update do nothing
 * and the running query answers false. Creation falls back to an inert responder, so callers
 * always get something to place in the chain.
 */
#include "Controls/InteractivePlaybackResponderEntryPoints.h"

#include "Interface/BaseResponder.h"

namespace {

// A function-local static, so the table exists from the first call whatever the static
// initialisation order. It starts with every pointer null through the struct's defaults.
InteractivePlaybackResponderFunctions& InteractivePlaybackResponderEntryPoints_functions()
{
    static InteractivePlaybackResponderFunctions functions;
    return functions;
}

// Without a window side: in the chain, but every item it is asked about
// stays disabled.
class InteractivePlaybackResponderEntryPointsInert final : public BaseResponder {
public:
    std::string className() const override { return "InteractivePlaybackResponder"; }

protected:
    bool validateUserInterfaceItemBridge(CCmdUI*, const std::string&) override { return true; }
};

} // namespace

InteractivePlaybackResponderFunctions InteractivePlaybackResponder_install(
    const InteractivePlaybackResponderFunctions& functions)
{
    // The old set is copied before it is overwritten. Installing a default-constructed set
    // therefore puts every entry point back on its fallback.
    InteractivePlaybackResponderFunctions previous = InteractivePlaybackResponderEntryPoints_functions();
    InteractivePlaybackResponderEntryPoints_functions() = functions;
    return previous;
}

NSResponder* InteractivePlaybackResponder_create(CInteractivePlaybackControl* control)
{
    if (auto create = InteractivePlaybackResponderEntryPoints_functions().create)
        return create(control);
    // With nothing installed, the caller still gets a responder it can put in the chain.
    return new InteractivePlaybackResponderEntryPointsInert();
}

void InteractivePlaybackResponder_startTimer(NSResponder* responder, float seconds)
{
    if (auto start = InteractivePlaybackResponderEntryPoints_functions().startTimer; start && responder)
        start(responder, seconds);
}

void InteractivePlaybackResponder_stopTimer(NSResponder* responder)
{
    if (auto stop = InteractivePlaybackResponderEntryPoints_functions().stopTimer; stop && responder)
        stop(responder);
}

bool InteractivePlaybackResponder_isTimerRunning(NSResponder* responder)
{
    auto running = InteractivePlaybackResponderEntryPoints_functions().isTimerRunning;
    // The pointer and the handle are tested before the call. A missing query and a null responder
    // both read as not running.
    return running && responder && running(responder);
}

void InteractivePlaybackResponder_requestUpdate(NSResponder* responder)
{
    if (auto update = InteractivePlaybackResponderEntryPoints_functions().requestUpdate; update && responder)
        update(responder);
}
