/*
 * Implements the shared behaviour of an engine canvas view. It owns a canvas of the renderer kind
 * the subclass asks for, a layer list and a graphic-ops object. It draws a frame by updating the
 * view transformation, setting the update region and calling the subclass's Refresh. Mouse, key
 * and cursor events go to the subclass's tool manager and are dropped while there is none. The
 * canvas is made on the first AttachView and deleted by DetachView, and the layers and ops are
 * pointed away from it before it goes. Changes to the view transformation reach the registered
 * listeners first and then the window side's scrollers.
 */
#include "View/CCanvasView.h"

#include "View/BaseCanvasViewCallbacks.h"
#include "View/CCanvasViewListener.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Canvas/VS_Canvas.h"
#include "Cursors/NSCursorRef.h"
#include "OpenGL/VS_CanvasGL.h"
#include "Preferences/PR_Color.h"
#include "Project/CAnimationSetObj.h"
#include "Quartz/VS_CoreCanvas.h"
#include "Tool/DT_ToolManager.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"
#include "View/GR_CanvasScope.h"
#include "Views/NSViewRef.h"

#include <algorithm>

namespace {

// The drawing-view colour of the preferences, as the canvas's clear colour.
void CCanvasView_applyBackground(VS_Canvas& canvas)
{
    // The preference colour is split low byte first, with opaque alpha added: 0x00336699 gives
    // 0x99, 0x66, 0x33, 255.
    const uint32_t rgb = PR_Color::Instance().GetDrawingViewColor();
    const uint8_t background[4] = {uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16), 255};
    canvas.SetBackgroundColor(background);
}

} // namespace

CCanvasView::CCanvasView(CAnimationSetObj* document)
    : m_layers(std::make_unique<CCanvasObjList>()), m_graphicOps(std::make_unique<CGraphicOps>()),
      m_document(document)
{
    // The view observes only when the document has a proxy, and the destructor makes the same test
    // before removing it.
    if (m_document && m_document->GetDopeSheetNotifProxy())
        m_document->GetDopeSheetNotifProxy()->AddObserver(this);
}

CCanvasView::~CCanvasView()
{
    // The layers and the ops are released before the canvas, so neither is left holding a pointer
    // into a deleted canvas.
    m_layers.reset();
    m_graphicOps.reset();
    if (m_document && m_document->GetDopeSheetNotifProxy())
        m_document->GetDopeSheetNotifProxy()->RemoveObserver(this);
    // A view deleted without being detached must not stay behind in the
    // colour editor's list.
    CM_ColorEditorObservable::Instance().RemoveObserver(this);
    m_viewListeners.clear();
    m_canvas.reset();
}

void CCanvasView::OnColorEditorUpdate(const OB_ObservableUpdateData&) { InvalidateAll(); }

CCanvasObjList* CCanvasView::GetCanvasObjList() { return m_layers.get(); }

CGraphicOps* CCanvasView::GetGraphicOps() { return m_graphicOps.get(); }

// The view leaves these observers again in DetachView and in the destructor.
void CCanvasView::Initialize() { CM_ColorEditorObservable::Instance().AddObserver(this); }

bool CCanvasView::UsesCoreGraphics() { return GetRendererKind() == kQuartzRenderer; }

void CCanvasView::DrawContent(intptr_t, const RECT* updateRect)
{
    // The transformation is refreshed from the current bounds first, so a resize since the last
    // frame is already in effect.
    UpdateViewTransform();
    CGraphicOps& ops = *m_graphicOps;
    GR_CanvasScope scope(ops, m_layers->GetCanvas());
    m_layers->PrepareDraw();
    // With no update rectangle the frame uses the default region; with one, the region is state 0
    // with the rectangle's four edges.
    CGraphicOpsUpdateRegion region;
    if (updateRect) {
        region.state = 0;
        region.left = updateRect->left;
        region.top = updateRect->top;
        region.right = updateRect->right;
        region.bottom = updateRect->bottom;
    }
    ops.SetUpdateRegion(region);
    Refresh(ops);
    // Putting the default region back means no later use of the same ops sees this frame's
    // rectangle.
    ops.SetUpdateRegion(CGraphicOpsUpdateRegion());
}

// Draws the same frame as DrawContent, passing 0 for the unread word.
void CCanvasView::Draw(const RECT* updateRect) { DrawContent(0, updateRect); }

// ---- events ----

void CCanvasView::RefreshCursor(DT_ToolManager& manager, const POINT& point)
{
    NSCursorRef_set(manager.GetCursor(point));
}

void CCanvasView::RefreshCursorAtMouse(DT_ToolManager& manager)
{
    // The cursor is left alone while the pointer is outside the view.
    if (IsMouseInView())
        RefreshCursor(manager, GetMouseLocation());
}

void CCanvasView::HandMouseEvent(int32_t kind, uint32_t keyState, int32_t x, int32_t y, float pressure)
{
    DT_ToolManager* manager = GetToolManager();
    if (!manager)
        return;
    const POINT point{x, y};
    // The event goes to the manager as a one-point sample with its pressure. A used event
    // refreshes the cursor at its point. An unused drag goes to OnUnhandledDrag, and any other
    // unused event is dropped.
    const bool used = manager->OnMouseEvent(kind, keyState, &point, &pressure, 1, m_nsView);
    if (used)
        RefreshCursor(*manager, point);
    else if (kind == kDT_MouseDrag)
        manager->OnUnhandledDrag(point, m_nsView);
}

void CCanvasView::OnMouseDown(uint32_t keyState, int32_t x, int32_t y, float pressure)
{
    HandMouseEvent(kDT_MouseDown, keyState, x, y, pressure);
}

void CCanvasView::OnMouseUp(uint32_t keyState, int32_t x, int32_t y)
{
    // Mouse-up and double-click carry no pressure, so full pressure 1.0 is passed.
    HandMouseEvent(kDT_MouseUp, keyState, x, y, 1.0f);
}

void CCanvasView::OnMouseDragged(uint32_t keyState, int32_t x, int32_t y, float pressure)
{
    HandMouseEvent(kDT_MouseDrag, keyState, x, y, pressure);
}

void CCanvasView::OnMouseDoubleClick(uint32_t keyState, int32_t x, int32_t y)
{
    HandMouseEvent(kDT_MouseDoubleClick, keyState, x, y, 1.0f);
}

int32_t CCanvasView::UpdateCursor(NSViewRef, const POINT* point)
{
    DT_ToolManager* manager = GetToolManager();
    if (manager && point)
        RefreshCursor(*manager, *point);
    // Answers 1 even when there is no tool manager or point.
    return 1;
}

void CCanvasView::OnKeyUp(uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags)
{
    DT_ToolManager* manager = GetToolManager();
    if (!manager)
        return;
    manager->OnKeyUp(keyCode, repeatCount, modifierFlags);
    // The cursor is chosen again at the pointer after every key-up the manager receives.
    RefreshCursorAtMouse(*manager);
}

int32_t CCanvasView::OnKeyDown(uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags)
{
    DT_ToolManager* manager = GetToolManager();
    if (!manager)
        return 0;
    // A key the manager took answers 1 at once, without a cursor refresh. Only an untaken key
    // refreshes the cursor and answers 0.
    if (manager->OnKeyDown(keyCode, repeatCount, modifierFlags))
        return 1;
    RefreshCursorAtMouse(*manager);
    return 0;
}

int32_t CCanvasView::ForwardToTool(int32_t a, int32_t b, int32_t c)
{
    DT_ToolManager* manager = GetToolManager();
    // The manager's answer is narrowed to int32_t, and with no manager the answer is 0.
    return manager ? int32_t(manager->HandleViewEvent(a, b, c)) : 0;
}

void CCanvasView::AbortTracking()
{
    if (DT_ToolManager* manager = GetToolManager())
        manager->EndTool();
}

// ---- attachment ----

void CCanvasView::AttachView(NSViewRef view)
{
    m_nsView = view;
    // CreateCanvas already sets the layers' target. The SetTarget below also covers a reattach
    // that keeps the existing canvas, pointing the layers at the new platform view.
    if (!m_canvas)
        CreateCanvas();
    m_layers->SetTarget(m_nsView, m_canvas.get());
}

void CCanvasView::DetachView()
{
    CM_ColorEditorObservable::Instance().RemoveObserver(this);
    // The layers must not draw into a canvas that is gone.
    m_layers->SetTarget(m_nsView, nullptr);
    // The ops are cleared only if they still point at this canvas.
    if (m_graphicOps->GetCanvas() == m_canvas.get())
        m_graphicOps->SetCanvas(nullptr);
    m_canvas.reset();
}

void CCanvasView::CreateCanvas()
{
    const int32_t kind = GetRendererKind();
    std::unique_ptr<VS_Canvas> canvas;
    // Any kind other than Quartz gets an OpenGL canvas, kNoRenderer included.
    if (kind == kQuartzRenderer)
        canvas = std::make_unique<VS_CoreCanvas>();
    else
        canvas = std::make_unique<VS_CanvasGL>();
    // Nothing may keep pointing at the canvas being replaced.
    if (m_graphicOps->GetCanvas() == m_canvas.get())
        m_graphicOps->SetCanvas(nullptr);
    // The layers let go of the old canvas before the move below destroys it.
    m_layers->SetTarget(m_nsView, nullptr);
    m_canvas = std::move(canvas);
    // The cached kind changes only here, so it keeps naming the last canvas made, even after
    // DetachView.
    m_rendererKind = kind;
    // The canvas is attached and given its background before the layers target it.
    m_canvas->AttachToView(m_nsView);
    CCanvasView_applyBackground(*m_canvas);
    m_layers->SetTarget(m_nsView, m_canvas.get());
}

void CCanvasView::ResetCanvasState()
{
    VS_Canvas* canvas = m_canvas.get();
    // Does nothing before the first attach or after a detach.
    if (!canvas)
        return;
    // Depth test, background and model-view matrix are put back to fixed values each call, with
    // the colour read again from the preferences.
    canvas->SetDepthTest(0, 1);
    CCanvasView_applyBackground(*canvas);
    canvas->SetModelViewMatrix(UT_Matrix4::Identity());
}

// ---- view transformation ----

void CCanvasView::OnFrameChanged()
{
    // The transformation is recomputed before the redisplay is requested.
    UpdateViewTransform();
    InvalidateAll();
}

void CCanvasView::UpdateViewTransform()
{
    const RECT bounds = NSViewRef_bounds(m_nsView);
    const int32_t width = bounds.right - bounds.left;
    const int32_t height = bounds.bottom - bounds.top;
    // A collapsed view returns here, so it gets no viewport change, no listener call and no
    // scroller update.
    if (width <= 0 || height <= 0)
        return;
    m_layers->SetViewport(0, 0, width, height);
    CGraphicOps& ops = *m_graphicOps;
    ops.SetViewRect(bounds);
    // Both start at 1.0, so an override that fills neither output still gives an even scale.
    double x = 1.0, y = 1.0;
    GetPixelAspect(&x, &y);
    ops.SetPixelScale(x, y);
    ops.UpdateViewMatrices();
    NotifyViewChanged();
}

void CCanvasView::GetPixelAspect(double* x, double* y)
{
    // The base pixels are square, and null outputs are skipped.
    if (x)
        *x = 1.0;
    if (y)
        *y = 1.0;
}

// Duplicates are not checked: a listener added twice is told twice and needs two removals, since
// removal erases only the first match.
void CCanvasView::AddViewListener(CCanvasViewListener* listener) { m_viewListeners.push_back(listener); }

void CCanvasView::RemoveViewListener(CCanvasViewListener* listener)
{
    const auto it = std::find(m_viewListeners.begin(), m_viewListeners.end(), listener);
    if (it != m_viewListeners.end())
        m_viewListeners.erase(it);
}

void CCanvasView::NotifyViewChanged()
{
    // A listener may take itself out while it is told.
    const std::vector<CCanvasViewListener*> listeners = m_viewListeners;
    for (CCanvasViewListener* listener : listeners)
        listener->OnViewChanged();
    // The scrollers are updated after all listeners, and always with display true.
    BaseCanvasView_updateScrollersDisplay(m_nsView, true);
}

// ---- redisplay and the platform view ----

void CCanvasView::InvalidateRect(const RECT* rect)
{
    // A null rectangle means the whole view.
    if (!rect) {
        InvalidateAll();
        return;
    }
    // Without a platform view nothing is marked.
    if (m_nsView)
        NSViewRef_setNeedsDisplayInRect(m_nsView, *rect);
}

void CCanvasView::InvalidateAll()
{
    if (m_nsView)
        NSViewRef_setNeedsDisplay(m_nsView, 1);
}

void CCanvasView::CopyToView()
{
    // Uses the canvas the layer list targets; if there is none, nothing is copied.
    if (VS_Canvas* canvas = m_layers->GetCanvas())
        canvas->CopyToView();
}

POINT CCanvasView::GetMouseLocation()
{
    if (!m_nsView)
        return POINT{0, 0};
    return NSViewRef_convertPointFromView(m_nsView, NSViewRef_mouseLocation(m_nsView), nullptr);
}

bool CCanvasView::IsMouseInView()
{
    if (!m_nsView)
        return false;
    const RECT bounds = NSViewRef_bounds(m_nsView);
    const POINT p = GetMouseLocation();
    // The test is half-open, so right and bottom edges are outside: for bounds 0 to 100, x = 99 is
    // in and x = 100 is out.
    return p.x >= bounds.left && p.x < bounds.right && p.y >= bounds.top && p.y < bounds.bottom;
}

// ---- responder chain and change records ----

void CCanvasView::EstablishResponderChain()
{
    // The window-side hook runs before the tool manager's responder is inserted, and cleanup keeps
    // the same order.
    BaseCanvasView_preEstablishResponderChain(m_nsView);
    if (DT_ToolManager* manager = GetToolManager())
        NSViewRef_insertResponder(m_nsView, manager->GetResponder());
}

void CCanvasView::CleanUpResponderChain()
{
    BaseCanvasView_preCleanUpResponderChain(m_nsView);
    if (DT_ToolManager* manager = GetToolManager())
        NSViewRef_removeResponder(m_nsView, manager->GetResponder());
}

void CCanvasView::OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data)
{
    // Other dope-sheet changes are ignored.
    if (data.kind == AS_DopeSheetUpdateData::kLevelDisplay)
        BaseCanvasView_updateScrollersDisplay(m_nsView, true);
}
