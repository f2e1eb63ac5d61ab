#pragma once

#include "Broadcast/AS_DopeSheetObserverInterface.h"
#include "Color/CM_ColorEditorObservable.h"
#include "Types/NSHandles.h"
#include "Types/WinRect.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAnimationSetObj;
class CCanvasObjList;
class CCanvasViewListener;
class CGraphicOps;
class DT_ToolManager;
class VS_Canvas;

// The engine side of a canvas the user works in (the drawing view, the
// camera, side and top views). It owns the canvas it draws into, the layers
// of a frame and the view transformation; it draws a frame whenever its
// window-side view is asked to draw, and hands mouse and key events to the
// tool manager of its mode, which also chooses the cursor. Subclasses say
// which renderer, which tool manager and which layers; the window side
// reaches a view only through the plain entry points (CCanvasViewEntryPoints.h).
class CCanvasView : public CM_ColorEditorObserverInterface, public AS_DopeSheetObserverInterface {
public:
    // Renderer kinds, as the canvases report theirs.
    enum RendererKind : int32_t { kNoRenderer = 0, kOpenGLRenderer = 1, kQuartzRenderer = 2 };

    // CM_ColorEditorObserverInterface: redisplays everything.
    void OnColorEditorUpdate(const OB_ObservableUpdateData& data) override;

    virtual ~CCanvasView();
    CCanvasView(const CCanvasView&) = delete;
    CCanvasView& operator=(const CCanvasView&) = delete;

    virtual CCanvasObjList* GetCanvasObjList();
    virtual CGraphicOps* GetGraphicOps();
    // Null while the view has none (before Initialize, after DetachView).
    virtual DT_ToolManager* GetToolManager() = 0;
    virtual void OnPlaybackStart() = 0;
    virtual void OnPlaybackStop() = 0;

    // Scroll model, in scroll units. The centre is the corner of the
    // visible extent, not its middle.
    virtual void GetWorldHorizontalRange(int32_t* min, int32_t* max) = 0;
    virtual void GetWorldVerticalRange(int32_t* min, int32_t* max) = 0;
    virtual void GetCanvasSize(int32_t* width, int32_t* height) = 0;
    virtual void GetCanvasCenter(int32_t* horizontal, int32_t* vertical) = 0;
    virtual void SetCanvasCenter(int32_t horizontal, int32_t vertical) = 0;
    virtual int32_t GetHorizontalLineScroll() = 0;
    virtual int32_t GetVerticalLineScroll() = 0;
    virtual void SetVerticalCenter(int32_t vertical) = 0;
    virtual void SetHorizontalCenter(int32_t horizontal) = 0;

    // Joins the colour editor's observers; subclasses acquire their tool
    // manager and fill the layer list.
    virtual void Initialize();
    virtual bool UsesCoreGraphics();
    // One frame; `word` is not read.
    virtual void DrawContent(intptr_t word, const RECT* updateRect);

    // Input. Key-state flags are the MK_ mask of the mouse event; points are
    // view coordinates, origin at the top left. Key codes are the platform
    // layer's; the repeat count is 1 for a press, 2 for an auto-repeat and 0
    // for a modifier key.
    virtual void OnKeyUp(uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags);
    virtual void OnMouseDragged(uint32_t keyState, int32_t x, int32_t y, float pressure);
    virtual void OnMouseUp(uint32_t keyState, int32_t x, int32_t y);
    virtual void OnMouseDown(uint32_t keyState, int32_t x, int32_t y, float pressure);
    // The tool manager's cursor for the point becomes current; answers 1.
    // The platform view is not read.
    virtual int32_t UpdateCursor(NSViewRef view, const POINT* point);
    virtual void OnMouseDoubleClick(uint32_t keyState, int32_t x, int32_t y);

    // Leaves the colour editor's observers and deletes the canvas.
    virtual void DetachView();
    // Keeps the platform view; makes the canvas on the first attach.
    virtual void AttachView(NSViewRef view);
    virtual int32_t ForwardToTool(int32_t a, int32_t b, int32_t c);
    virtual void OnFrameChanged();
    // Nonzero when the tool manager took the key.
    virtual int32_t OnKeyDown(uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags);
    virtual void AbortTracking();
    virtual void Draw(const RECT* updateRect);
    virtual void BecomeKey() {}
    virtual void ResignKey() {}
    virtual void EstablishResponderChain();
    virtual void CleanUpResponderChain();
    // Applies the renderer settings to the canvas and draws the layer list.
    virtual void Refresh(CGraphicOps& ops) = 0;
    virtual void SetZoom(double) {}
    virtual double GetZoom() { return 1.0; }
    virtual void SetRotation(double) {}
    virtual double GetRotation() { return 0.0; }
    virtual POINT WorldToView(const POINT& world) = 0;
    virtual void GetPixelAspect(double* x, double* y);
    // The renderer the preferences ask for: 2 Quartz (Cairo), anything
    // else OpenGL.
    virtual int32_t GetRendererKind() = 0;

    // Replaces the canvas by one of the kind GetRendererKind asks for.
    void CreateCanvas();
    int32_t GetRendererKindCached() const { return m_rendererKind; }
    // From the platform view's bounds; a view of no width or height keeps
    // the transformation it had.
    void UpdateViewTransform();
    void ResetCanvasState();
    void Invalidate() { InvalidateRect(nullptr); }
    void InvalidateRect(const RECT* rect);
    void InvalidateAll();
    void CopyToView();
    void AddViewListener(CCanvasViewListener* listener);
    void RemoveViewListener(CCanvasViewListener* listener);
    void NotifyViewChanged();
    NSViewRef GetNSView() const { return m_nsView; }
    VS_Canvas* GetCanvas() const { return m_canvas.get(); }
    CAnimationSetObj* GetDocument() const { return m_document; }
    // View coordinates; (0, 0) without a platform view.
    POINT GetMouseLocation();
    bool IsMouseInView();

    // AS_DopeSheetObserverInterface: a level shown or hidden refreshes the
    // scrollers.
    void OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data) override;

protected:
    // Registers with the document's change records (a null document is
    // allowed: nothing to observe).
    explicit CCanvasView(CAnimationSetObj* document);

private:
    void RefreshCursor(DT_ToolManager& manager, const POINT& point);
    void RefreshCursorAtMouse(DT_ToolManager& manager);
    void HandMouseEvent(int32_t kind, uint32_t keyState, int32_t x, int32_t y, float pressure);

    std::unique_ptr<VS_Canvas> m_canvas;
    std::unique_ptr<CCanvasObjList> m_layers;
    std::unique_ptr<CGraphicOps> m_graphicOps;
    int32_t m_rendererKind = kNoRenderer;
    CAnimationSetObj* m_document;
    NSViewRef m_nsView = nullptr;
    std::vector<CCanvasViewListener*> m_viewListeners;
};
