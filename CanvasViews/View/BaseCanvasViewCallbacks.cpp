/*
 * Keeps one installed set of window-side callbacks and forwards each call to it, skipping any
 * callback whose pointer is still null.
 */
#include "View/BaseCanvasViewCallbacks.h"

namespace {

BaseCanvasViewCallbacks& BaseCanvasViewCallbacks_installed()
{
    // Built on first use with every pointer null; an install copies all three pointers at once, so
    // a later install wholly replaces an earlier one.
    static BaseCanvasViewCallbacks callbacks;
    return callbacks;
}

} // namespace

void BaseCanvasView_installCallbacks(const BaseCanvasViewCallbacks& callbacks)
{
    BaseCanvasViewCallbacks_installed() = callbacks;
}

void BaseCanvasView_updateScrollersDisplay(NSViewRef view, bool display)
{
    if (auto call = BaseCanvasViewCallbacks_installed().updateScrollersDisplay)
        call(view, display);
}

void BaseCanvasView_preEstablishResponderChain(NSViewRef view)
{
    if (auto call = BaseCanvasViewCallbacks_installed().preEstablishResponderChain)
        call(view);
}

void BaseCanvasView_preCleanUpResponderChain(NSViewRef view)
{
    if (auto call = BaseCanvasViewCallbacks_installed().preCleanUpResponderChain)
        call(view);
}
