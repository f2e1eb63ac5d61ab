/*
 * Turns each plain entry point into a call on the engine view behind an opaque handle, which is
 * the CCanvasView pointer itself cast back. Every entry point tests for a null handle before
 * anything else and then answers a neutral value. Rectangles and points arrive as separate
 * integers and are built locally, so the view gets pointers to temporaries that live only for the
 * call. Scroll values cross as floats and doubles and are converted to and from the view's
 * integers here.
 */
#include "View/CCanvasViewEntryPoints.h"

#include "View/CCanvasView.h"

namespace {

// A plain cast: nothing checks that the handle came from CCanvasView_handle or that its view is
// still alive.
CCanvasView* CCanvasViewEntryPoints_view(CCanvasViewRef handle) { return reinterpret_cast<CCanvasView*>(handle); }

// Outputs of the scroll model: integers handed on as floats, each only when
// asked for.
template <class Getter> void CCanvasViewEntryPoints_pair(CCanvasViewRef handle, float* a, float* b, Getter get)
{
    CCanvasView* view = CCanvasViewEntryPoints_view(handle);
    if (!view)
        return;
    // Getter is a pointer to a CCanvasView member with two int32_t outputs. Both start at 0, so a
    // getter that sets neither still yields 0.0f.
    int32_t first = 0, second = 0;
    (view->*get)(&first, &second);
    // For a range of -500 to 1500 the outputs are -500.0f and 1500.0f.
    if (a)
        *a = float(first);
    if (b)
        *b = float(second);
}

} // namespace

// Deleting a null pointer does nothing, so a null handle is fine here too.
void CCanvasView_delete(CCanvasViewRef view) { delete CCanvasViewEntryPoints_view(view); }

void CCanvasView_attachView(CCanvasViewRef view, NSViewRef nsView)
{
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view))
        v->AttachView(nsView);
}

void CCanvasView_initialize(CCanvasViewRef view)
{
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view))
        v->Initialize();
}

void CCanvasView_frameChanged(CCanvasViewRef view)
{
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view))
        v->OnFrameChanged();
}

void CCanvasView_detachView(CCanvasViewRef view)
{
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view))
        v->DetachView();
}

void CCanvasView_resetCanvasState(CCanvasViewRef view)
{
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view))
        v->ResetCanvasState();
}

void CCanvasView_draw(CCanvasViewRef view, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view)) {
        // The rectangle lives on this stack frame, and Draw gets its address only for this call.
        const RECT rect{left, top, right, bottom};
        v->Draw(&rect);
    }
}

void CCanvasView_drawContent(CCanvasViewRef view, intptr_t word, int32_t left, int32_t top, int32_t right,
                             int32_t bottom)
{
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view)) {
        const RECT rect{left, top, right, bottom};
        // The word is passed through unchanged even though DrawContent does not read it.
        v->DrawContent(word, &rect);
    }
}

void CCanvasView_invalidateRect(CCanvasViewRef view, const RECT* rect, intptr_t)
{
    // The trailing argument is dropped here.
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view))
        v->InvalidateRect(rect);
}

void CCanvasView_copyToView(CCanvasViewRef view)
{
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view))
        v->CopyToView();
}

void CCanvasView_keyUp(CCanvasViewRef view, uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags)
{
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view))
        v->OnKeyUp(keyCode, repeatCount, modifierFlags);
}

int32_t CCanvasView_keyDown(CCanvasViewRef view, uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags)
{
    CCanvasView* v = CCanvasViewEntryPoints_view(view);
    // 0 means the key was not taken, which is also the answer for a null handle.
    return v ? v->OnKeyDown(keyCode, repeatCount, modifierFlags) : 0;
}

void CCanvasView_mouseDown(CCanvasViewRef view, uint32_t keyState, int32_t x, int32_t y, float pressure)
{
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view))
        v->OnMouseDown(keyState, x, y, pressure);
}

void CCanvasView_mouseDoubleClick(CCanvasViewRef view, uint32_t keyState, int32_t x, int32_t y)
{
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view))
        v->OnMouseDoubleClick(keyState, x, y);
}

void CCanvasView_mouseDragged(CCanvasViewRef view, uint32_t keyState, int32_t x, int32_t y, float pressure)
{
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view))
        v->OnMouseDragged(keyState, x, y, pressure);
}

void CCanvasView_mouseUp(CCanvasViewRef view, uint32_t keyState, int32_t x, int32_t y)
{
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view))
        v->OnMouseUp(keyState, x, y);
}

int32_t CCanvasView_updateCursor(CCanvasViewRef view, NSViewRef nsView, int32_t x, int32_t y)
{
    CCanvasView* v = CCanvasViewEntryPoints_view(view);
    // Unlike the view's own answer of 1, a null handle answers 0.
    if (!v)
        return 0;
    const POINT point{x, y};
    // The platform view is passed on, but the base view does not read it.
    return v->UpdateCursor(nsView, &point);
}

int32_t CCanvasView_forwardToTool(CCanvasViewRef view, int32_t a, int32_t b, int32_t c)
{
    CCanvasView* v = CCanvasViewEntryPoints_view(view);
    return v ? v->ForwardToTool(a, b, c) : 0;
}

void CCanvasView_abortTracking(CCanvasViewRef view)
{
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view))
        v->AbortTracking();
}

void CCanvasView_becomeKey(CCanvasViewRef view)
{
    // The base view does nothing here.
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view))
        v->BecomeKey();
}

void CCanvasView_resignKey(CCanvasViewRef view)
{
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view))
        v->ResignKey();
}

void CCanvasView_establishResponderChain(CCanvasViewRef view)
{
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view))
        v->EstablishResponderChain();
}

void CCanvasView_cleanUpResponderChain(CCanvasViewRef view)
{
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view))
        v->CleanUpResponderChain();
}

void CCanvasView_getWorldHorizontalRange(CCanvasViewRef view, float* min, float* max)
{
    CCanvasViewEntryPoints_pair(view, min, max, &CCanvasView::GetWorldHorizontalRange);
}

void CCanvasView_getWorldVerticalRange(CCanvasViewRef view, float* min, float* max)
{
    CCanvasViewEntryPoints_pair(view, min, max, &CCanvasView::GetWorldVerticalRange);
}

void CCanvasView_getCanvasSize(CCanvasViewRef view, float* width, float* height)
{
    CCanvasViewEntryPoints_pair(view, width, height, &CCanvasView::GetCanvasSize);
}

void CCanvasView_getCanvasCenter(CCanvasViewRef view, float* horizontal, float* vertical)
{
    CCanvasViewEntryPoints_pair(view, horizontal, vertical, &CCanvasView::GetCanvasCenter);
}

void CCanvasView_setCanvasCenter(CCanvasViewRef view, double horizontal, double vertical)
{
    // For (12.9, -3.7) the view gets (12, -3).
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view))
        v->SetCanvasCenter(int32_t(horizontal), int32_t(vertical));
}

float CCanvasView_getHorizontalLineScroll(CCanvasViewRef view)
{
    CCanvasView* v = CCanvasViewEntryPoints_view(view);
    // The engine's integer line step is widened to float, and a null handle gives 0.0f.
    return v ? float(v->GetHorizontalLineScroll()) : 0.0f;
}

float CCanvasView_getVerticalLineScroll(CCanvasViewRef view)
{
    CCanvasView* v = CCanvasViewEntryPoints_view(view);
    return v ? float(v->GetVerticalLineScroll()) : 0.0f;
}

void CCanvasView_setVerticalCenter(CCanvasViewRef view, double vertical)
{
    // A value of 99.99 arrives as 99, so a caller that needs rounding must round before calling.
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view))
        v->SetVerticalCenter(int32_t(vertical));
}

void CCanvasView_setHorizontalCenter(CCanvasViewRef view, double horizontal)
{
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view))
        v->SetHorizontalCenter(int32_t(horizontal));
}

double CCanvasView_getZoom(CCanvasViewRef view)
{
    CCanvasView* v = CCanvasViewEntryPoints_view(view);
    // A null handle gives 1.0, the same neutral zoom the base view reports.
    return v ? v->GetZoom() : 1.0;
}

void CCanvasView_setZoom(CCanvasViewRef view, double zoom)
{
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view))
        v->SetZoom(zoom);
}

double CCanvasView_getRotation(CCanvasViewRef view)
{
    CCanvasView* v = CCanvasViewEntryPoints_view(view);
    // A null handle gives 0.0, matching the base view's unrotated answer.
    return v ? v->GetRotation() : 0.0;
}

void CCanvasView_setRotation(CCanvasViewRef view, double degrees)
{
    // The degrees are passed on unchanged.
    if (CCanvasView* v = CCanvasViewEntryPoints_view(view))
        v->SetRotation(degrees);
}

POINT CCanvasView_worldToView(CCanvasViewRef view, int32_t x, int32_t y)
{
    CCanvasView* v = CCanvasViewEntryPoints_view(view);
    // The world point is built from the two integers, and a null handle gives (0, 0).
    return v ? v->WorldToView(POINT{x, y}) : POINT{0, 0};
}

bool CCanvasView_usesCoreGraphics(CCanvasViewRef view)
{
    CCanvasView* v = CCanvasViewEntryPoints_view(view);
    // Short-circuits to false for a null handle; otherwise the view decides, which in the base
    // class means its renderer kind is Quartz.
    return v && v->UsesCoreGraphics();
}
