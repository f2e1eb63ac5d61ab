/*
 * Runs picking passes into one off-screen canvas that the whole process shares, and reads those
 * passes back. A pass (BeginFull, or Begin, which forwards to it) attaches the shared canvas to a
 * bitmap the size of the view and copies the view's state into it. It then swaps the shared canvas
 * and m_transform into the caller's CGraphicOps, and End swaps both back. Two file-scope pointers
 * record which picker and view drew the current picture, and IsValidFor also compares the view's
 * frame count taken when the pass began. Attach and Reset install or remove the shared canvas for
 * reading without drawing, and PickAt turns a pixel's colour into the pickable registered in
 * m_transform.
 */
#include "Picking/GR_PickingCanvas.h"

#include "Quartz/VS_CorePickingCanvas.h"
#include "View/CGraphicOps.h"

namespace {

// The view canvas whose picture the shared canvas holds, and the picking
// canvas that drew it: a pass by any picking canvas makes every other
// picture stale.
VS_Canvas* g_pickingCurrentView = nullptr;
const GR_PickingCanvas* g_pickingCurrentPicker = nullptr;

} // namespace

// Created on first call and never deleted; a function-local static is initialised once, even when
// the first calls happen at the same time.
VS_CorePickingCanvas* GR_PickingCanvas::SharedCanvas()
{
    // Kept for the run, like the pool memory it views.
    static VS_CorePickingCanvas* canvas = new VS_CorePickingCanvas;
    return canvas;
}

GR_PickingCanvas::GR_PickingCanvas()
{
    // Called only so that the shared canvas exists before any pass or the destructor uses it.
    SharedCanvas();
}

GR_PickingCanvas::~GR_PickingCanvas()
{
    // The record is cleared only when it names this picker; otherwise it belongs to another
    // picker.
    if (g_pickingCurrentPicker == this) {
        g_pickingCurrentView = nullptr;
        g_pickingCurrentPicker = nullptr;
    }
    SharedCanvas()->ReleaseBuffer();
    RestoreCanvas();
}

void GR_PickingCanvas::InstallCanvas()
{
    // Without ops there is nowhere to install the canvas; the installed flag stops a second call
    // from saving the shared canvas itself as the one to restore.
    if (!m_graphicOps || m_canvasInstalled)
        return;
    // SetCanvas hands back the canvas it replaces, which RestoreCanvas puts back later.
    m_savedCanvas = m_graphicOps->SetCanvas(SharedCanvas());
    m_canvasInstalled = 1;
}

void GR_PickingCanvas::RestoreCanvas()
{
    if (!m_graphicOps || !m_canvasInstalled)
        return;
    m_graphicOps->SetCanvas(m_savedCanvas);
    m_savedCanvas = nullptr;
    m_canvasInstalled = 0;
}

bool GR_PickingCanvas::Begin(VS_Canvas* view, CGraphicOps* ops, int32_t, int32_t)
{
    // The whole view is drawn: the view state keeps no culling bounds that
    // a neighbourhood pass could narrow.
    return BeginFull(view, ops);
}

bool GR_PickingCanvas::BeginFull(VS_Canvas* view, CGraphicOps* ops)
{
    // Fails without touching the shared canvas when view or ops is missing or the viewport is
    // empty (e.g. 0 by 600), though m_width and m_height already hold the new size.
    if (!view || !ops)
        return false;
    view->GetViewportSize(&m_width, &m_height);
    if (m_width <= 0 || m_height <= 0)
        return false;
    // The shared canvas is attached to a width by height, 32-bit bitmap on every pass; on failure
    // no ops are installed.
    if (!SharedCanvas()->AttachToBitmap(m_width, m_height, 32))
        return false;
    return SetUpPass(view, ops);
}

bool GR_PickingCanvas::SetUpPass(VS_Canvas* view, CGraphicOps* ops)
{
    VS_CorePickingCanvas* canvas = SharedCanvas();
    canvas->CopyStateFrom(*view);
    // Every pixel holds exactly one object's index colour, or black.
    canvas->SetAntialiasing(0);
    canvas->SetBlending(0);
    const uint8_t black[4] = {0, 0, 0, 255};
    canvas->SetBackgroundColor(black);
    // The tag and the globals are cleared before drawing starts, so a failed BeginDrawing leaves
    // no picker valid for any view, an earlier picture's included.
    m_viewTag = -1;
    m_graphicOps = ops;
    g_pickingCurrentView = nullptr;
    g_pickingCurrentPicker = nullptr;
    if (!canvas->BeginDrawing(nullptr, 1)) {
        m_graphicOps = nullptr;
        return false;
    }
    // Cleared before any object of this pass pushes its pick colour into the transform.
    m_transform.Clear();
    // IsValidFor compares against this frame count, so the picture stops counting as valid once
    // GetFrameCount returns another value.
    m_viewTag = view->GetFrameCount();
    g_pickingCurrentView = view;
    g_pickingCurrentPicker = this;
    InstallCanvas();
    // Colours go through m_transform until End, which restores the transform saved here.
    m_savedTransform = ops->SetColorTransform(&m_transform);
    m_drawing = 1;
    return true;
}

void GR_PickingCanvas::End()
{
    // The transform is restored before the canvas, the reverse of SetUpPass's order, and the
    // picture is marked readable even if the buffer is released below.
    m_drawing = 0;
    m_readable = 1;
    if (m_graphicOps)
        m_graphicOps->SetColorTransform(m_savedTransform);
    m_savedTransform = nullptr;
    SharedCanvas()->EndDrawing(0);
    RestoreCanvas();
    if (m_releaseBuffer)
        SharedCanvas()->ReleaseBuffer();
}

void GR_PickingCanvas::Attach(VS_Canvas* view, CGraphicOps* ops)
{
    // Reading needs the shared canvas installed in ops but no new pass; validity is not checked
    // here, and the size is refreshed only when a view is given.
    m_readable = 1;
    m_graphicOps = ops;
    InstallCanvas();
    if (view)
        view->GetViewportSize(&m_width, &m_height);
}

void GR_PickingCanvas::Reset()
{
    // Restores first, while m_graphicOps still names the ops that the canvas was installed into.
    RestoreCanvas();
    m_graphicOps = nullptr;
    m_readable = 0;
}

bool GR_PickingCanvas::IsValidFor(VS_Canvas* view) const
{
    // True only when this picker drew the latest pass, for this same view, and the view's frame
    // count has not moved since the pass began.
    return view && g_pickingCurrentPicker == this && g_pickingCurrentView == view &&
           int64_t(view->GetFrameCount()) == m_viewTag;
}

GR_PickableObj* GR_PickingCanvas::PickAt(int32_t x, int32_t y, int32_t radius)
{
    // Every row of the picture can be picked, the top one included.
    if (x < 0 || x >= m_width || y < 0 || y >= m_height)
        return nullptr;
    // The word is taken apart into its bytes in memory order; all three colour bytes zero is the
    // black background that SetUpPass set, meaning nothing was drawn there.
    const uint32_t word = SharedCanvas()->ReadPixel(x, y);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&word);
    if (bytes[0] || bytes[1] || bytes[2])
        return m_transform.FindPickable(CM_RGBA(bytes[0], bytes[1], bytes[2], bytes[3]));
    // Searches square rings of growing distance d, so a hit at distance 1 beats one at distance 2.
    // Each ring takes the top and bottom rows across x-d..x+d, then the side columns without their
    // corners: for radius 2 that is 8 and then 16 pixels. Radius 0 skips the search, and pixels
    // outside the picture return null through the bounds check.
    for (int32_t d = 1; d <= radius; ++d) {
        for (int32_t c = x - d; c <= x + d; ++c) {
            // Each probe passes radius 0, so it reads exactly one pixel.
            if (GR_PickableObj* hit = PickAt(c, y - d, 0))
                return hit;
            if (GR_PickableObj* hit = PickAt(c, y + d, 0))
                return hit;
        }
        for (int32_t r = y - d + 1; r <= y + d - 1; ++r) {
            if (GR_PickableObj* hit = PickAt(x - d, r, 0))
                return hit;
            if (GR_PickableObj* hit = PickAt(x + d, r, 0))
                return hit;
        }
    }
    return nullptr;
}
