/*
 * Implements the layer list. It owns its layers and an optional extra canvas, sends invalidation
 * to the view and viewport changes to the canvas, and runs each frame the same way: it points the
 * given CGraphicOps at the canvas, opens a BeginDrawing/EndDrawing pair and draws the layers in
 * list order. The overlay calls work as a sequence. BeginOverlay saves the canvas background when
 * the canvas can do so. DrawOverlayRestoring then puts those pixels back and paints only the
 * overlay. EndOverlay discards the saved background, or invalidates the view when the canvas
 * cannot save one.
 */
#include "View/CCanvasObjList.h"

#include "Canvas/VS_Canvas.h"
#include "View/CCanvasObj.h"
#include "View/CGraphicOps.h"
#include "View/GR_CanvasScope.h"
#include "Views/NSViewRef.h"

#include <algorithm>

CCanvasObjList::~CCanvasObjList()
{
    for (CCanvasObj* layer : m_layers)
        delete layer;
    m_layers.clear();
    delete m_ownedCanvas;
}

void CCanvasObjList::SetTarget(void* view, VS_Canvas* canvas)
{
    m_view = view;
    m_canvas = canvas;
}

void CCanvasObjList::Add(CCanvasObj* layer) { m_layers.push_back(layer); }

void CCanvasObjList::Insert(CCanvasObj* layer, CCanvasObj* before)
{
    // When `before` is not in the list, find yields end() and the layer is appended.
    m_layers.insert(std::find(m_layers.begin(), m_layers.end(), before), layer);
}

void CCanvasObjList::Remove(CCanvasObj* layer)
{
    const auto it = std::find(m_layers.begin(), m_layers.end(), layer);
    if (it == m_layers.end())
        return;
    m_layers.erase(it);
    // Deletion comes only after a successful find, so a pointer that is not in the list is left
    // alone.
    delete layer;
}

void CCanvasObjList::Invalidate()
{
    if (m_view)
        NSViewRef_setNeedsDisplay(static_cast<NSViewRef>(m_view), 1);
}

void CCanvasObjList::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (m_canvas)
        m_canvas->SetViewport(x, y, width, height);
}

void CCanvasObjList::DrawLayers(CGraphicOps& ops, size_t first)
{
    for (size_t i = first; i < m_layers.size(); ++i)
        m_layers[i]->Draw(ops);
}

void CCanvasObjList::Draw(CGraphicOps& ops, size_t first)
{
    if (!m_canvas)
        return;
    ops.SetCanvas(m_canvas);
    // The second argument is 1 only for a full redraw from layer 0. A partial redraw keeps what
    // the earlier layers left on the canvas. When BeginDrawing fails, EndDrawing is skipped too.
    if (!m_canvas->BeginDrawing(nullptr, first == 0 ? 1 : 0))
        return;
    DrawLayers(ops, first);
    m_canvas->EndDrawing(1);
}

void CCanvasObjList::DrawWithExtra(CGraphicOps& ops, CCanvasObj* extra)
{
    if (!m_canvas)
        return;
    ops.SetCanvas(m_canvas);
    if (!m_canvas->BeginDrawing(nullptr, 1))
        return;
    DrawLayers(ops, 0);
    if (extra)
        extra->Draw(ops);
    m_canvas->EndDrawing(1);
}

void CCanvasObjList::DrawOverlayObject(CGraphicOps& ops, CCanvasObj* object)
{
    // Passes 0, so the object is drawn over the current canvas contents. The scope closes before
    // EndDrawing.
    if (!m_canvas || !m_canvas->BeginDrawing(nullptr, 0))
        return;
    {
        GR_CanvasScope scope(ops, m_canvas);
        if (object)
            object->Draw(ops);
    }
    m_canvas->EndDrawing(1);
}

void CCanvasObjList::DrawOverlayRestoring(CGraphicOps& layerOps, CGraphicOps& overlayOps, CCanvasObj* overlay,
                                          int32_t overlayIsLayer)
{
    if (!m_canvas)
        return;
    if (m_canvas->IsBackgroundSaved() && m_canvas->SupportsBackgroundRestore()) {
        m_canvas->RestoreBackground();
        // A canvas that lost its saved pixels has nothing to draw over.
        if (!m_canvas->IsBackgroundSaved())
            return;
        if (!m_canvas->BeginDrawing(nullptr, 0))
            return;
        {
            GR_CanvasScope scope(overlayOps, m_canvas);
            if (overlay)
                overlay->Draw(overlayOps);
        }
        m_canvas->EndDrawing(1);
        return;
    }
    // Without a restorable background, the whole frame is redrawn: every layer, then the overlay.
    // The overlay is skipped when overlayIsLayer is nonzero, since it was already drawn as a
    // layer.
    if (!m_canvas->BeginDrawing(nullptr, 1))
        return;
    {
        GR_CanvasScope scope(layerOps, m_canvas);
        DrawLayers(layerOps, 0);
    }
    if (!overlayIsLayer && overlay) {
        GR_CanvasScope scope(overlayOps, m_canvas);
        overlay->Draw(overlayOps);
    }
    m_canvas->EndDrawing(1);
}

int32_t CCanvasObjList::BeginOverlay()
{
    if (m_canvas && m_canvas->CanSaveBackground()) {
        m_overlay = 1;
        m_canvas->SaveBackground();
    }
    // Answers 1 whether or not a background was saved.
    return 1;
}

int32_t CCanvasObjList::EndOverlay()
{
    // With no saved pixels to drop, the view is asked to redraw instead.
    if (!m_canvas || !m_canvas->CanSaveBackground()) {
        Invalidate();
        return 1;
    }
    if (m_overlay) {
        m_canvas->DiscardBackground();
        m_overlay = 0;
        return 1;
    }
    // 0 tells the caller that no overlay was active.
    return 0;
}
