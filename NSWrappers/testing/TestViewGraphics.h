#pragma once

#include "Types/NSHandles.h"

// Plain stand-ins for the view functions that OpenGL canvases and view
// layer lists call, for engine tests without a window system: there are no
// on-screen contexts and no windows; redisplay requests are counted.
int TestViewGraphics_NeedsDisplayCount(NSViewRef view);
void TestViewGraphics_Reset();
