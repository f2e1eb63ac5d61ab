/*
 * Holds the grid's settings, changes them through menu commands and draws the grid as one of two
 * view layers. Commands that change what the grid shows mark the cached bitmap stale and the
 * display lists invalid, then invalidate the layer list. DrawUnderlay and DrawOverlay each call
 * Draw only in the matching position. Draw either draws directly or reuses an ARGB bitmap rendered
 * at rotation 0. The bitmap is rendered again when zoom, view rectangle or the stale flag change,
 * and is otherwise placed with the view's current rotation. An owner id from the shared list
 * manager tags this control's cached lists and is removed on destruction.
 */
#include "Controls/CGridControl.h"

#include "Controls/GridResponder.h"

#include "Bitmap/BM_PixelMap.h"
#include "Cache/VS_CanvasObjManager.h"
#include "Canvas/VS_Canvas.h"
#include "Interface/CCmdUI.h"
#include "Quartz/VS_CoreBitmapCanvas.h"
#include "Types/WinRect.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"
#include "View/GR_CanvasScope.h"

#include <cmath>
#include <memory>

// Asks the shared list manager for a new owner id, held in m_ownerId. The destructor gives it back
// through RemoveOwner.
CGridControl::CGridControl() { VS_CanvasObjManager::Instance().NewOwnerId(m_ownerId); }

CGridControl::~CGridControl()
{
    m_canvasObjList = nullptr;
    // The control owns the cached bitmap.
    delete m_bitmap;
    // Nobody asks for these lists again: give their memory back now rather
    // than when the cache runs out of room.
    VS_CanvasObjManager::Instance().RemoveOwner(m_ownerId);
}

NSResponder* CGridControl::CreateResponder() { return GridResponder_create(this); }

void CGridControl::Redraw()
{
    // Does nothing while no layer list is attached.
    if (m_canvasObjList)
        m_canvasObjList->Invalidate();
}

// ---- commands ----

void CGridControl::OnGridOnOff()
{
    // Visibility does not change the grid's pixels, so the cached bitmap stays valid.
    m_visible = !m_visible;
    Redraw();
}

void CGridControl::SetPosition(int32_t position)
{
    // Rejecting other values keeps DrawUnderlay and DrawOverlay exact: one of them always matches
    // m_position.
    if (position != kUnder && position != kOver)
        return;
    // Only a real change marks the bitmap stale.
    if (position != m_position)
        m_bitmapStale = 1;
    m_position = position;
}

void CGridControl::OnOverlayGrid()
{
    SetPosition(kOver);
    Redraw();
}

void CGridControl::OnUnderlayGrid()
{
    SetPosition(kUnder);
    Redraw();
}

void CGridControl::OnOverlayUnderlayGrid()
{
    SetPosition(m_position == kOver ? kUnder : kOver);
    Redraw();
}

void CGridControl::ChooseFieldGuide(int32_t fieldCount)
{
    // Choosing the guide already shown keeps the bitmap, for example 12 while 12 is shown, but the
    // display lists are still dropped.
    if (m_kind != kFieldGuide || m_fieldCount != fieldCount)
        m_bitmapStale = 1;
    m_kind = kFieldGuide;
    m_fieldCount = fieldCount;
    m_displayListValid = 0;
    Redraw();
}

void CGridControl::On12FieldGrid() { ChooseFieldGuide(12); }

void CGridControl::On16FieldGrid() { ChooseFieldGuide(16); }

void CGridControl::OnPixelGrid()
{
    // As with the field guide, only a change of kind marks the bitmap stale.
    if (m_kind != kPixelGrid)
        m_bitmapStale = 1;
    m_displayListValid = 0;
    m_kind = kPixelGrid;
    Redraw();
}

void CGridControl::OnInsetLines()
{
    // The line toggles always change the drawing, so both caches are invalidated.
    m_insetLines = !m_insetLines;
    m_bitmapStale = 1;
    m_displayListValid = 0;
    Redraw();
}

void CGridControl::OnWideFrameLines()
{
    m_wideFrameLines = !m_wideFrameLines;
    m_bitmapStale = 1;
    m_displayListValid = 0;
    Redraw();
}

// ---- menu states: the check mark enables; the enabling after it decides ----

void CGridControl::OnUpdateGridOnOff(CCmdUI* item)
{
    item->SetLocalizedTitle(m_visible ? "TurnGridOff" : "TurnGridOn");
    item->SetCheck(m_visible);
    item->Enable(true);
}

void CGridControl::OnUpdateOverlayGrid(CCmdUI* item)
{
    // The sub-options keep their check marks while the grid is hidden but cannot be chosen.
    item->SetCheck(m_position == kOver);
    item->Enable(m_visible);
}

void CGridControl::OnUpdateUnderlayGrid(CCmdUI* item)
{
    item->SetCheck(m_position == kUnder);
    item->Enable(m_visible);
}

void CGridControl::OnUpdateOverlayUnderlayGrid(CCmdUI* item)
{
    // The title names the position the toggle will switch to.
    item->SetLocalizedTitle(m_position == kOver ? "UnderlayGrid" : "OverlayGrid");
    item->SetCheck(m_position == kOver);
    item->Enable(m_visible);
}

void CGridControl::OnUpdate12FieldGrid(CCmdUI* item)
{
    item->SetCheck(m_kind == kFieldGuide && m_fieldCount == 12);
    item->Enable(m_visible);
}

void CGridControl::OnUpdate16FieldGrid(CCmdUI* item)
{
    item->SetCheck(m_kind == kFieldGuide && m_fieldCount == 16);
    item->Enable(m_visible);
}

void CGridControl::OnUpdatePixelGrid(CCmdUI* item)
{
    item->SetCheck(m_kind == kPixelGrid);
    item->Enable(m_visible);
}

void CGridControl::OnUpdateInsetLines(CCmdUI* item)
{
    item->SetCheck(m_insetLines);
    item->Enable(m_visible);
}

void CGridControl::OnUpdateWideFrameLines(CCmdUI* item)
{
    item->SetCheck(m_wideFrameLines);
    item->Enable(m_visible);
}

// ---- field fitting ----

double CGridControl::GetFieldAspect() const { return m_kind == kPixelGrid ? 1.0 : 1.3333333333333333; }

void CGridControl::GetFieldScale(const RECT& bounds, double* horizontal, double* vertical) const
{
    const float a = static_cast<float>(GetFieldAspect());
    double h = 1.0, v = a;
    const float width = static_cast<float>(bounds.right - bounds.left);
    const float height = static_cast<float>(bounds.bottom - bounds.top);
    // The aspect is compared as a float, so 4:3 bounds take the else branch unless rounding puts
    // the ratio above it.
    if (width / height > a)
        h = height * a / width;
    else
        v = a * (width / a / height);
    *horizontal = h * 0.93;
    *vertical = v * 0.93;
}

// ---- frames ----

void CGridControl::DrawUnderlay(CGraphicOps& ops)
{
    if (m_visible && m_position == kUnder)
        Draw(ops);
}

void CGridControl::DrawOverlay(CGraphicOps& ops)
{
    if (m_visible && m_position == kOver)
        Draw(ops);
}

void CGridControl::Draw(CGraphicOps& ops)
{
    // Without a canvas nothing is drawn.
    if (!ops.GetCanvas())
        return;
    if (!UseBitmapCache(ops)) {
        DrawGrid(ops);
        return;
    }
    // Zoom and view rectangle are remembered even when rendering made no bitmap. A zero-sized
    // extent is then not retried until one of them changes, and the grid is drawn directly
    // meanwhile.
    if (!IsBitmapCacheValid(ops)) {
        RenderToBitmap(ops);
        m_cachedZoom = static_cast<float>(ops.GetZoom());
        m_cachedViewRect = ops.GetViewRect();
        m_bitmapStale = 0;
    }
    if (m_bitmap)
        DrawCachedBitmap(ops);
    else
        DrawGrid(ops);
}

bool CGridControl::UseBitmapCache(CGraphicOps& ops)
{
    VS_Canvas* canvas = ops.GetCanvas();
    // OpenGL canvases never use the bitmap.
    if (!canvas || canvas->GetCanvasKind() == VS_Canvas::kOpenGL)
        return false;
    const UT_Rect extent = GetDeviceExtent(ops);
    // NaN fails the >= test. Example: a 2000 x 1200 extent covers 2,400,000 pixels, more than
    // kMaxCachedPixels (2,097,152), so it is drawn directly.
    const double pixels = extent.Width() * extent.Height();
    // Converted as a whole number of pixels; what does not fit is too big.
    if (!(pixels >= 0.0) || pixels > 4294967295.0)
        return false;
    return static_cast<uint32_t>(pixels) <= kMaxCachedPixels;
}

bool CGridControl::IsBitmapCacheValid(const CGraphicOps& ops) const
{
    const UT_Rect& r = ops.GetViewRect();
    // Exact comparisons. Centre and rotation are not compared, so panning or turning reuses the
    // bitmap and DrawCachedBitmap places it.
    return m_cachedZoom == static_cast<float>(ops.GetZoom()) && m_cachedViewRect.x0 == r.x0 &&
           m_cachedViewRect.y0 == r.y0 && m_cachedViewRect.x1 == r.x1 && m_cachedViewRect.y1 == r.y1 &&
           !m_bitmapStale;
}

UT_Rect CGridControl::GetDeviceExtent(CGraphicOps& ops) const
{
    const float size = static_cast<float>(ops.GetFieldSize());
    float halfWidth, halfHeight;
    // Example: field size 1000 gives a pixel-grid square with half-size 525. A 12-field guide is
    // 1720 wide, half 860 by 645. A 16-field guide is about 2293 wide, half about 1147 by 860.
    if (m_kind == kPixelGrid) {
        halfWidth = halfHeight = (size + 50.0f) * 0.5f;
    } else {
        float width = size + 720.0f;
        if (m_fieldCount == 16)
            width *= 1.333333f;
        halfWidth = width * 0.5f;
        halfHeight = halfWidth / 1.3333333f;
    }
    const double rotation = ops.GetRotation();
    // The extent is measured at rotation 0 so that it is axis-aligned. Rotation and matrices are
    // restored afterwards, so the method leaves ops as it found it although it changes it
    // meanwhile.
    ops.SetRotation(0.0);
    ops.UpdateViewMatrices();
    UT_Rect extent;
    extent.Set(ops.WorldToDevice(UT_Point(-halfWidth, -halfHeight)), ops.WorldToDevice(UT_Point(halfWidth, halfHeight)));
    ops.SetRotation(rotation);
    ops.UpdateViewMatrices();
    // The two corners can come out swapped in device space, so they are put back in order.
    extent.Normalize();
    return extent;
}

UT_Rect CGridControl::GetCachedExtent(CGraphicOps& ops) const
{
    // On whole pixels: the bitmap then holds the grid at the very sub-pixel
    // position the view shows it, and until the view moves the bitmap
    // matches a direct drawing pixel for pixel.
    const UT_Rect extent = GetDeviceExtent(ops);
    // Floor and ceiling only enlarge the extent. Example: 10.3 to 50.6 becomes 10 to 51.
    return UT_Rect(std::floor(extent.x0), std::floor(extent.y0), std::ceil(extent.x1), std::ceil(extent.y1));
}

void CGridControl::RenderToBitmap(CGraphicOps& ops)
{
    // Dropped first, so every early return leaves m_bitmap null and Draw falls back to DrawGrid.
    delete m_bitmap;
    m_bitmap = nullptr;
    VS_Canvas* viewCanvas = ops.GetCanvas();
    const UT_Rect exact = GetDeviceExtent(ops);
    const UT_Rect extent = GetCachedExtent(ops);
    // Each part lies in [0, 1). Example: an exact x0 of 10.3 over a cached x0 of 10 gives 0.3.
    m_bitmapPhase = UT_Point(exact.x0 - extent.x0, exact.y0 - extent.y0);
    const auto width = static_cast<uint32_t>(extent.Width());
    const auto height = static_cast<uint32_t>(extent.Height());
    if (width == 0 || height == 0)
        return;
    auto* bitmap = new BM_PixelMap<BM_PixelArgb32>(width, height);
    // A map that comes out empty is discarded, and the grid is then drawn directly.
    if (bitmap->IsEmpty()) {
        delete bitmap;
        return;
    }
    // Left non-opaque so the areas between the lines stay transparent when the bitmap is
    // composited.
    bitmap->SetOpaque(false);
    auto canvas = std::make_unique<VS_CoreBitmapCanvas>();
    canvas->CopyStateFrom(*viewCanvas);
    canvas->SetBitmap(bitmap, true);

    // The view as it is at rotation 0, shifted so that the extent's top left
    // corner lands on the bitmap's top left pixel. The canvas's device space
    // counts rows from the bottom of the bitmap: the view's rows sit at its
    // top.
    const UT_Point centre = ops.GetCenter();
    const double rotation = ops.GetRotation();
    const UT_Rect& view = ops.GetViewRect();
    ops.SetRotation(0.0);
    // Matrices are updated before DeviceToWorld so it maps through the unrotated view. They are
    // updated again after, so the new centre takes effect.
    ops.UpdateViewMatrices();
    ops.SetCenter(ops.DeviceToWorld(UT_Point(extent.x0 + view.Width() * 0.5, extent.y0 + view.Height() * 0.5)));
    ops.UpdateViewMatrices();
    const int32_t viewWidth = static_cast<int32_t>(view.Width());
    const int32_t viewHeight = static_cast<int32_t>(view.Height());
    // Example: a 300-row bitmap under an 800-row view puts the viewport's bottom at -500, with its
    // top rows on the bitmap's top rows.
    canvas->SetViewport(0, static_cast<int32_t>(height) - viewHeight, viewWidth, viewHeight);
    {
        GR_CanvasScope scope(ops, canvas.get());
        // If drawing cannot begin, the blank bitmap is still kept as the cache.
        if (canvas->BeginDrawing(nullptr, 1)) {
            DrawGrid(ops);
            canvas->EndDrawing(0);
        }
        // The view's own projection goes back to its canvas with the scope.
        ops.SetCenter(centre);
        ops.SetRotation(rotation);
        ops.UpdateViewMatrices();
    }
    BM_Bitmap* finished = nullptr;
    // The map set on the canvas above comes back here as the bitmap's owner, which makes the cast
    // hold.
    canvas->DetachBitmap(&finished);
    m_bitmap = static_cast<BM_PixelMap<BM_PixelArgb32>*>(finished);
}

void CGridControl::DrawCachedBitmap(CGraphicOps& ops)
{
    VS_Canvas& canvas = *ops.GetCanvas();
    // The corner where the bitmap's origin goes: the extent's corner, less
    // the part of a pixel by which the bitmap's grid was drawn shifted.
    const UT_Rect exact = GetDeviceExtent(ops);
    // Example: an exact x0 of 10.3 with a phase of 0.3 puts the bitmap's origin at 10, where it
    // was rendered.
    const UT_Point corner(exact.x0 - m_bitmapPhase.x, exact.y0 - m_bitmapPhase.y);
    const UT_Rect& view = ops.GetViewRect();
    const double cx = view.x0 + view.Width() * 0.5, cy = view.y0 + view.Height() * 0.5;
    // The rotation is in degrees, taken modulo 360 and converted to radians.
    const double theta = std::fmod(ops.GetRotation(), 360.0) * 3.141592653589793 / 180.0;
    // Combines the move to the corner with a turn by the view's rotation about the view's centre
    // (cx, cy).
    UT_Matrix4 m = UT_Matrix4::Translation(UT_Vector3(corner.x, corner.y, 0.0));
    m.Translate(UT_Vector3(-cx, -cy, 0.0));
    m.RotateZ(theta);
    m.Translate(UT_Vector3(cx, cy, 0.0));
    UT_Matrix4 remembered;
    // The model-view matrix is saved and restored, and pixel space is on only for this bitmap, so
    // later layers draw in their usual space.
    canvas.GetModelViewMatrix(remembered);
    canvas.SetPixelSpace(1);
    canvas.SetModelViewMatrix(m);
    canvas.DrawBitmapObject(*m_bitmap);
    canvas.SetModelViewMatrix(remembered);
    canvas.SetPixelSpace(0);
}

// ---- plain entry points ----

void GridControl_onGridOnOff(CGridControl* control) { control->OnGridOnOff(); }
// None of these entry points checks for a null control.
void GridControl_updateGridOnOff(CGridControl* control, CCmdUI* item) { control->OnUpdateGridOnOff(item); }
void GridControl_onOverlayGrid(CGridControl* control) { control->OnOverlayGrid(); }
void GridControl_updateOverlayGrid(CGridControl* control, CCmdUI* item) { control->OnUpdateOverlayGrid(item); }
void GridControl_onUnderlayGrid(CGridControl* control) { control->OnUnderlayGrid(); }
void GridControl_updateUnderlayGrid(CGridControl* control, CCmdUI* item) { control->OnUpdateUnderlayGrid(item); }
void GridControl_updateOverlayUnderlayGrid(CGridControl* control, CCmdUI* item)
{
    control->OnUpdateOverlayUnderlayGrid(item);
}
void GridControl_on12FieldGrid(CGridControl* control) { control->On12FieldGrid(); }
void GridControl_update12FieldGrid(CGridControl* control, CCmdUI* item) { control->OnUpdate12FieldGrid(item); }
void GridControl_on16FieldGrid(CGridControl* control) { control->On16FieldGrid(); }
void GridControl_update16FieldGrid(CGridControl* control, CCmdUI* item) { control->OnUpdate16FieldGrid(item); }
void GridControl_onPixelGrid(CGridControl* control) { control->OnPixelGrid(); }
void GridControl_updatePixelGrid(CGridControl* control, CCmdUI* item) { control->OnUpdatePixelGrid(item); }
void GridControl_onInsetLines(CGridControl* control) { control->OnInsetLines(); }
void GridControl_updateInsetLines(CGridControl* control, CCmdUI* item) { control->OnUpdateInsetLines(item); }
void GridControl_onWideFrameLines(CGridControl* control) { control->OnWideFrameLines(); }
void GridControl_updateWideFrameLines(CGridControl* control, CCmdUI* item) { control->OnUpdateWideFrameLines(item); }
