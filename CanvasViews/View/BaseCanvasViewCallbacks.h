#pragma once

#include "Types/NSHandles.h"

// The three calls an engine canvas view makes back into the window-side view
// that hosts it. The window side installs them once (app/); until then, and
// in engine tests that install none, the calls do nothing.
struct BaseCanvasViewCallbacks {
    // Refreshes the view's scrollers from the engine view's ranges and
    // centre; the engine passes true whenever it recomputed its view
    // transformation.
    void (*updateScrollersDisplay)(NSViewRef view, bool display) = nullptr;
    // Puts the document's responder behind the view, before the engine view
    // puts its tool manager's responder there.
    void (*preEstablishResponderChain)(NSViewRef view) = nullptr;
    // Takes the document's responder out of the view's chain again.
    void (*preCleanUpResponderChain)(NSViewRef view) = nullptr;
};

void BaseCanvasView_installCallbacks(const BaseCanvasViewCallbacks& callbacks);

void BaseCanvasView_updateScrollersDisplay(NSViewRef view, bool display);
void BaseCanvasView_preEstablishResponderChain(NSViewRef view);
void BaseCanvasView_preCleanUpResponderChain(NSViewRef view);
