#pragma once

#include "Geometry/UT_Point.h"
#include "Geometry/UT_Rect.h"
#include "Interface/CResponder.h"

#include <cstdint>

class CCanvasObjList;
class CCmdUI;
class CGraphicOps;
class VS_Canvas;
class VS_CoreCanvasDrawer;
struct BM_PixelArgb32;
struct RECT;
template <class T>
class BM_PixelMap;

// The drawing view's reference grid: a field guide (12 or 16 fields of a 4:3
// frame, with labels) or a pixel grid, shown under or over the drawing. One
// per engine document, made with it; the drawing view draws it as two of its
// layers and sizes its scale from the field proportions.
//
// On OpenGL canvases the grid is recorded once per label level into the
// shared display-list cache and replayed; on Cairo canvases, where its many
// lines and labels cost most, it is rendered once into a bitmap that is
// redrawn, moved and turned, while zoom and view size stay the same.
class CGridControl : public CResponder {
public:
    enum Kind : int32_t { kPixelGrid = 0, kFieldGuide = 1 };
    enum Position : int32_t { kUnder = 0, kOver = 1 };
    // Grids whose device extent covers more pixels are drawn directly.
    static constexpr uint32_t kMaxCachedPixels = 0x200000;

    CGridControl();
    ~CGridControl() override;

    // Commands.
    virtual void OnGridOnOff();
    virtual void OnUpdateGridOnOff(CCmdUI* item);
    virtual void OnOverlayGrid();
    virtual void OnUpdateOverlayGrid(CCmdUI* item);
    virtual void OnUnderlayGrid();
    virtual void OnUpdateUnderlayGrid(CCmdUI* item);
    virtual void OnUpdateOverlayUnderlayGrid(CCmdUI* item);
    virtual void On12FieldGrid();
    virtual void OnUpdate12FieldGrid(CCmdUI* item);
    virtual void On16FieldGrid();
    virtual void OnUpdate16FieldGrid(CCmdUI* item);
    virtual void OnPixelGrid();
    virtual void OnUpdatePixelGrid(CCmdUI* item);
    virtual void OnInsetLines();
    virtual void OnUpdateInsetLines(CCmdUI* item);
    virtual void OnWideFrameLines();
    virtual void OnUpdateWideFrameLines(CCmdUI* item);

    // The over/under toggle: under while over, over while under.
    void OnOverlayUnderlayGrid();
    // 0 under, 1 over; any other value is ignored.
    void SetPosition(int32_t position);

    // The layer list asked to redraw after a command; not owned.
    void SetCanvasObjList(CCanvasObjList* list) { m_canvasObjList = list; }
    CCanvasObjList* GetCanvasObjList() const { return m_canvasObjList; }

    // The two layers of the drawing view.
    void DrawUnderlay(CGraphicOps& ops);
    void DrawOverlay(CGraphicOps& ops);

    // Field fitting: width over height of the grid, and the horizontal and
    // vertical view scales that fit it into the view's bounds with a margin.
    double GetFieldAspect() const;
    void GetFieldScale(const RECT& bounds, double* horizontal, double* vertical) const;

    bool IsVisible() const { return m_visible; }
    int32_t GetKind() const { return m_kind; }
    int32_t GetPosition() const { return m_position; }
    int32_t GetFieldCount() const { return m_fieldCount; }
    bool HasInsetLines() const { return m_insetLines; }
    bool HasWideFrameLines() const { return m_wideFrameLines; }
    int32_t GetOwnerId() const { return m_ownerId; }
    bool IsDisplayListValid() const { return m_displayListValid != 0; }
    bool IsBitmapStale() const { return m_bitmapStale != 0; }
    const BM_PixelMap<BM_PixelArgb32>* GetBitmap() const { return m_bitmap; }

    // The parts of a frame, public for the view and for measuring.
    void Draw(CGraphicOps& ops);
    bool UseBitmapCache(CGraphicOps& ops);
    bool IsBitmapCacheValid(const CGraphicOps& ops) const;
    // The device rectangle (rotation 0) that the grid and its labels cover.
    UT_Rect GetDeviceExtent(CGraphicOps& ops) const;
    // The extent widened to whole pixels: the cached bitmap's place.
    UT_Rect GetCachedExtent(CGraphicOps& ops) const;
    void RenderToBitmap(CGraphicOps& ops);
    void DrawCachedBitmap(CGraphicOps& ops);
    // The grid itself, antialiased, into the view's canvas.
    void DrawGrid(CGraphicOps& ops);
    void DrawFieldGuide(CGraphicOps& ops);
    void DrawPixelGrid(CGraphicOps& ops);

protected:
    NSResponder* CreateResponder() override;

private:
    void Redraw();
    void ChooseFieldGuide(int32_t fieldCount);
    // The drawer of a Cairo canvas able to draw at once; null otherwise.
    static VS_CoreCanvasDrawer* ImmediateDrawer(VS_Canvas* canvas);
    void DrawFieldGuideImmediate(CGraphicOps& ops, VS_Canvas& canvas, VS_CoreCanvasDrawer& drawer);
    void RecordFieldGuide(CGraphicOps& ops, VS_Canvas& canvas);
    void DrawPixelGridLines(CGraphicOps& ops, VS_Canvas& canvas) const;
    // Drops this owner's lists on the canvas when a command changed what
    // they show.
    void DropStaleLists(VS_Canvas& canvas);

    bool m_visible = true;
    int32_t m_kind = kFieldGuide;
    int32_t m_position = kUnder;
    int32_t m_fieldCount = 12;
    CCanvasObjList* m_canvasObjList = nullptr;
    bool m_insetLines = false;
    bool m_wideFrameLines = false;
    float m_insetFraction = 0.2f;
    float m_wideAspect = 1.777777f;
    int32_t m_ownerId = 0;
    int32_t m_displayListValid = 0;
    UT_Rect m_cachedViewRect{0.0, 0.0, 0.0, 0.0};
    float m_cachedZoom = 0.0f;
    int32_t m_bitmapStale = 1;
    BM_PixelMap<BM_PixelArgb32>* m_bitmap = nullptr;
    // How far the bitmap's grid lies right of and below the extent's
    // corner, less than a pixel each way.
    UT_Point m_bitmapPhase;
};

// Plain entry points of the commands, for the control's responder.
void GridControl_onGridOnOff(CGridControl* control);
void GridControl_updateGridOnOff(CGridControl* control, CCmdUI* item);
void GridControl_onOverlayGrid(CGridControl* control);
void GridControl_updateOverlayGrid(CGridControl* control, CCmdUI* item);
void GridControl_onUnderlayGrid(CGridControl* control);
void GridControl_updateUnderlayGrid(CGridControl* control, CCmdUI* item);
void GridControl_updateOverlayUnderlayGrid(CGridControl* control, CCmdUI* item);
void GridControl_on12FieldGrid(CGridControl* control);
void GridControl_update12FieldGrid(CGridControl* control, CCmdUI* item);
void GridControl_on16FieldGrid(CGridControl* control);
void GridControl_update16FieldGrid(CGridControl* control, CCmdUI* item);
void GridControl_onPixelGrid(CGridControl* control);
void GridControl_updatePixelGrid(CGridControl* control, CCmdUI* item);
void GridControl_onInsetLines(CGridControl* control);
void GridControl_updateInsetLines(CGridControl* control, CCmdUI* item);
void GridControl_onWideFrameLines(CGridControl* control);
void GridControl_updateWideFrameLines(CGridControl* control, CCmdUI* item);
