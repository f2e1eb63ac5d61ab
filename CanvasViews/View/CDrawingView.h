#pragma once

#include "View/CCanvasView.h"

#include "Tool/DT_DrawingView.h"

#include <cstdint>
#include <vector>

class CAnimationSetObj;
class CAutoLightTableControl;
class CCmdUI;
class CGlobalCellIteratorCanvasAdapter;
class CGridControl;
class COnionSkinControl;
class DS_StaticLightTableControl;
class DT_DrawingToolManager;
class VS_Canvas;

// The engine view of drawing mode: the drawing at the current cell in a
// plane of drawing units, with the drawing aids around it, nine layers
// drawn bottom to top: grid under, pinned drawings under, the other levels
// (automatic light table), earlier and later drawings (onion skin), the
// drawing, its strokes, pinned drawings over, grid over, the tool's
// feedback. It zooms in steps, turns by 30 degrees, centres on the mouse and
// scrolls; the drawing tool manager takes its events.
class CDrawingView : public CCanvasView, public DT_DrawingView {
public:
    static constexpr int32_t kFieldSize = 5000;
    static constexpr double kRotationStep = 30.0;

    // The grid, onion skin and automatic light table belong to the engine
    // document; any may be null.
    CDrawingView(CAnimationSetObj* document, CGridControl* grid, COnionSkinControl* onionSkin,
                 CAutoLightTableControl* autoLightTable);
    ~CDrawingView() override;

    // CCanvasView
    void OnColorEditorUpdate(const OB_ObservableUpdateData& data) override;
    CCanvasObjList* GetCanvasObjList() override { return CCanvasView::GetCanvasObjList(); }
    CGraphicOps* GetGraphicOps() override { return CCanvasView::GetGraphicOps(); }
    DT_ToolManager* GetToolManager() override;
    void OnPlaybackStart() override;
    void OnPlaybackStop() override;
    void GetWorldHorizontalRange(int32_t* min, int32_t* max) override;
    void GetWorldVerticalRange(int32_t* min, int32_t* max) override;
    void GetCanvasSize(int32_t* width, int32_t* height) override;
    void GetCanvasCenter(int32_t* horizontal, int32_t* vertical) override;
    void SetCanvasCenter(int32_t horizontal, int32_t vertical) override;
    int32_t GetHorizontalLineScroll() override;
    int32_t GetVerticalLineScroll() override;
    void SetVerticalCenter(int32_t vertical) override;
    void SetHorizontalCenter(int32_t horizontal) override;
    void Initialize() override;
    bool UsesCoreGraphics() override;
    void DetachView() override;
    void EstablishResponderChain() override;
    void CleanUpResponderChain() override;
    void Refresh(CGraphicOps& ops) override;
    void SetZoom(double zoom) override;
    double GetZoom() override;
    void SetRotation(double degrees) override;
    double GetRotation() override;
    POINT WorldToView(const POINT& world) override;
    void GetPixelAspect(double* x, double* y) override;
    int32_t GetRendererKind() override;
    void OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data) override;

    // DT_DrawingView
    void* GetNSView() override { return CCanvasView::GetNSView(); }
    POINT GetMouseLocation() override { return CCanvasView::GetMouseLocation(); }
    RECT GetBounds() override;
    void Invalidate() override { CCanvasView::Invalidate(); }
    void NotifyViewChanged() override { CCanvasView::NotifyViewChanged(); }
    void BeginPlayback() override { OnPlaybackStart(); }
    void EndPlayback() override { OnPlaybackStop(); }
    bool ShowsStrokes() override { return IsShowStroke(); }
    bool ShowsCurrentCell() override;

    // What a colour change does to the lists cached for the canvas: those
    // whose colours can be patched are, the others are dropped to be
    // recorded again (the palette is the one of `ops`).
    static void RecolorCachedLists(VS_Canvas& canvas, CGraphicOps& ops);

    virtual void CenterOnMouse();
    virtual void ToggleAutoLightTable();
    virtual void UpdateAutoLightTable(CCmdUI* item);
    virtual void ZoomIn();
    virtual void UpdateZoomIn(CCmdUI* item);
    virtual void ZoomOut();
    virtual void UpdateZoomOut(CCmdUI* item);
    virtual void RotateClockwise();
    virtual void RotateCounterClockwise();
    virtual void ToggleStroke();
    virtual void UpdateShowStroke(CCmdUI* item);

    // Builds and appends the nine layers.
    void AddCanvasObjects();
    // Without the drawing layer (before Initialize, after DetachView) the
    // stroke display is off and cannot be switched.
    void SetShowStroke(bool show);
    bool IsShowStroke() const;

    bool GetAutoLightTableFlag() const { return m_autoLightTableFlag; }
    CGridControl* GetGrid() const { return m_grid; }
    COnionSkinControl* GetOnionSkin() const { return m_onionSkin; }
    CAutoLightTableControl* GetAutoLightTable() const { return m_autoLightTable; }
    DS_StaticLightTableControl* GetStaticLightTable() const { return m_staticLightTable; }
    DT_DrawingToolManager* GetDrawingToolManager() const { return m_toolManager; }

private:
    void Rotate(double degrees);
    void SetCanvasHoldsFrames(bool holds);
    // The view transformation's matrices again after a change.
    void Recompute();
    void ReleaseShared();
    // The centre in the frame that turns with the view, and back.
    void TurnedCentre(double* x, double* y);
    void SetTurnedCentre(double x, double y);
    // What the layers show of the current cell: the level and its drawing
    // (its frame for a level without drawings), the onion skin's drawings,
    // and the frame while the automatic light table shows other levels.
    std::vector<const void*> CurrentCellPicture() const;

    DT_DrawingToolManager* m_toolManager = nullptr;
    CGlobalCellIteratorCanvasAdapter* m_currentDrawingLayer = nullptr;
    COnionSkinControl* m_onionSkin;
    CAutoLightTableControl* m_autoLightTable;
    DS_StaticLightTableControl* m_staticLightTable = nullptr;
    CGridControl* m_grid;
    bool m_autoLightTableFlag = false;
    // CurrentCellPicture when the last frame was drawn; empty before one.
    std::vector<const void*> m_drawnCellPicture;
};
