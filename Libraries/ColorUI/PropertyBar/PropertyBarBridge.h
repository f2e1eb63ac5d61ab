#pragma once

// What the property bar's engine object sends its window side, one message
// each; the window side defines them. `controller` is the one given to
// PropertyBarImpl_create and may be null.

// Choose the tab group again and refresh the shown tab, unless an update
// is already running.
void PropertyBarController_update(void* controller);
// The current frame changed: the shown tab follows it when it can.
void PropertyBarController_refreshCurrentFrame(void* controller);
