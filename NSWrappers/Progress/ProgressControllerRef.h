#pragma once

#include "Types/NSHandles.h"

// The modal progress panel as the engine reaches it: a window with a title
// that carries the percentage done, a text, a bar, a Cancel button and an
// optional custom button. The engine drives it from its own loop on the main
// thread and pumps it between steps (ProgressControllerRef_pickEvents).
struct ProgressControllerObject;
using ProgressControllerRef = ProgressControllerObject*;

// Answers of ProgressControllerRef_pickEvents.
enum : int {
    kProgressNothing = 0,
    kProgressCancel = 1,
    kProgressCustomButton = 2,
};

// The application's main window, the usual parent.
NSWindowRef ProgressControllerRef_mainWindow();
// A new controller; its window is made when first needed (text, range or
// pump). customTitle null means no custom button; `animation` true lets the
// bar animate on its own, false advances it one step whenever the panel is
// touched. The parent is not used.
ProgressControllerRef ProgressControllerRef_create(
    NSWindowRef parent, const char* title, const char* customTitle, bool animation);
// Sizes the window for `lines` text lines (0..10) and `width` points (within
// the window's limits), growing or shrinking about its centre.
void ProgressControllerRef_setWindowSize(ProgressControllerRef c, int lines, int width);
void ProgressControllerRef_setRange(ProgressControllerRef c, int lower, int upper, int step);
void ProgressControllerRef_setText(ProgressControllerRef c, const char* text);
// Moves the bar; the title shows "<title> [<percent>%]". Returns the bar's
// previous position.
int ProgressControllerRef_setPos(ProgressControllerRef c, int pos);
// Processes pending events without blocking: kProgressNothing,
// kProgressCancel or kProgressCustomButton. Once a button was pressed,
// every later call gives the same answer.
int ProgressControllerRef_pickEvents(ProgressControllerRef c, int a, int b);
void ProgressControllerRef_show(ProgressControllerRef c);
void ProgressControllerRef_hide(ProgressControllerRef c);
// Closes the window (saving its frame under "Progress Bar" when asked) and
// deletes the controller.
void ProgressControllerRef_destroy(ProgressControllerRef c, int saveFrame);

// The whole percentage done that the title shows for `pos` in
// [lower, upper], in single precision, clamped to 0..100. An empty range
// gives 100 above the bound and 0 at or below it.
int ProgressControllerRef_percent(int pos, int lower, int upper);
