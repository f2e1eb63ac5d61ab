#pragma once

#include "Types/NSHandles.h"
#include "Types/WinRect.h"

#include <cstdint>

// The plain entry points through which a window-side canvas view drives its
// engine view. The handle is the engine view (a CCanvasView) itself. Every
// entry point accepts a null handle: it then does nothing and answers 0,
// 0.0, false, (0, 0), or 1.0 for the zoom.
struct __CCanvasViewOpaqueType;
using CCanvasViewRef = __CCanvasViewOpaqueType*;

class CCanvasView;
inline CCanvasViewRef CCanvasView_handle(CCanvasView* view) { return reinterpret_cast<CCanvasViewRef>(view); }

// Deletes the view through its virtual destructor; detach it first.
void CCanvasView_delete(CCanvasViewRef view);
void CCanvasView_attachView(CCanvasViewRef view, NSViewRef nsView);
void CCanvasView_initialize(CCanvasViewRef view);
void CCanvasView_frameChanged(CCanvasViewRef view);
void CCanvasView_detachView(CCanvasViewRef view);
void CCanvasView_resetCanvasState(CCanvasViewRef view);
void CCanvasView_draw(CCanvasViewRef view, int32_t left, int32_t top, int32_t right, int32_t bottom);
void CCanvasView_drawContent(CCanvasViewRef view, intptr_t word, int32_t left, int32_t top, int32_t right,
                             int32_t bottom);
// A null rectangle redisplays the whole view; `word` is not read.
void CCanvasView_invalidateRect(CCanvasViewRef view, const RECT* rect, intptr_t word);
void CCanvasView_copyToView(CCanvasViewRef view);

void CCanvasView_keyUp(CCanvasViewRef view, uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags);
int32_t CCanvasView_keyDown(CCanvasViewRef view, uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags);
void CCanvasView_mouseDown(CCanvasViewRef view, uint32_t keyState, int32_t x, int32_t y, float pressure);
void CCanvasView_mouseDoubleClick(CCanvasViewRef view, uint32_t keyState, int32_t x, int32_t y);
void CCanvasView_mouseDragged(CCanvasViewRef view, uint32_t keyState, int32_t x, int32_t y, float pressure);
void CCanvasView_mouseUp(CCanvasViewRef view, uint32_t keyState, int32_t x, int32_t y);
int32_t CCanvasView_updateCursor(CCanvasViewRef view, NSViewRef nsView, int32_t x, int32_t y);
int32_t CCanvasView_forwardToTool(CCanvasViewRef view, int32_t a, int32_t b, int32_t c);
void CCanvasView_abortTracking(CCanvasViewRef view);
void CCanvasView_becomeKey(CCanvasViewRef view);
void CCanvasView_resignKey(CCanvasViewRef view);
void CCanvasView_establishResponderChain(CCanvasViewRef view);
void CCanvasView_cleanUpResponderChain(CCanvasViewRef view);

// Scroll model: each non-null output receives the engine's integer as a
// float (left alone for a null handle).
void CCanvasView_getWorldHorizontalRange(CCanvasViewRef view, float* min, float* max);
void CCanvasView_getWorldVerticalRange(CCanvasViewRef view, float* min, float* max);
void CCanvasView_getCanvasSize(CCanvasViewRef view, float* width, float* height);
void CCanvasView_getCanvasCenter(CCanvasViewRef view, float* horizontal, float* vertical);
// The values are truncated toward zero.
void CCanvasView_setCanvasCenter(CCanvasViewRef view, double horizontal, double vertical);
float CCanvasView_getHorizontalLineScroll(CCanvasViewRef view);
float CCanvasView_getVerticalLineScroll(CCanvasViewRef view);
void CCanvasView_setVerticalCenter(CCanvasViewRef view, double vertical);
void CCanvasView_setHorizontalCenter(CCanvasViewRef view, double horizontal);

// Zoom and rotation cross as doubles so that a view's saved state puts it
// back exactly (a float would move a 4/3 zoom step off its value).
double CCanvasView_getZoom(CCanvasViewRef view);
void CCanvasView_setZoom(CCanvasViewRef view, double zoom);
double CCanvasView_getRotation(CCanvasViewRef view);
void CCanvasView_setRotation(CCanvasViewRef view, double degrees);
POINT CCanvasView_worldToView(CCanvasViewRef view, int32_t x, int32_t y);
bool CCanvasView_usesCoreGraphics(CCanvasViewRef view);
