#pragma once

#include "Types/NSHandles.h"

// The three calls an engine canvas view makes back into the window-side view
// that hosts it. The window side implements them (app/); engine tests link
// their own stand-ins.

// Refreshes the view's scrollers from the engine view's ranges and centre;
// the engine passes true whenever it recomputed its view transformation.
void BaseCanvasView_updateScrollersDisplay(NSViewRef view, bool display);
// Puts the document's responder behind the view, before the engine view puts
// its tool manager's responder there.
void BaseCanvasView_preEstablishResponderChain(NSViewRef view);
// Takes the document's responder out of the view's chain again.
void BaseCanvasView_preCleanUpResponderChain(NSViewRef view);
