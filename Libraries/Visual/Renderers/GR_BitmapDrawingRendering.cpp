/*
 * Draws a bitmap drawing's picture in a rectangle 5000 units wide, centred on the origin, with the
 * height following the bitmap's aspect ratio. A picking pass fills the rectangle with the pick
 * colour. Otherwise the bitmap is drawn through GR_DrawBitmapInCorners. If a non-normal colour
 * transform is installed, a grey overlay is then added: one translucent quad when blending is on
 * or the view is at fixed scale, and sparse opaque squares otherwise.
 */
#include "Renderers/GR_BitmapDrawingRendering.h"

#include "Canvas/VS_Canvas.h"
#include "Color/GR_GraphicOpsColorTransform.h"
#include "Drawing/GR_BitmapDrawingObj.h"
#include "Persistent/BM_ZVXBitmap.h"
#include "Quartz/VS_CoreCanvas.h"
#include "View/CGraphicOps.h"

#include <algorithm>
#include <cmath>

namespace {

// Example: a 1000 x 500 bitmap gives half-height 500 / 1000 * 2500 = 1250, so the rectangle is
// 5000 x 2500.
constexpr double kBitmapDrawingHalfWidth = 2500.0;
// The sparse overlay puts one 50-unit square at the corner of every second 200-unit cell.
constexpr double kBitmapDrawingCell = 200.0;
constexpr double kBitmapDrawingSquare = 50.0;

// The given alpha replaces the colour's own.
VS_Color BitmapDrawingColor(const CM_RGBA& c, uint8_t alpha)
{
    return VS_Color(c.r, c.g, c.b, alpha);
}

// The quad C3, C2, C1, C0 as a strip.
void BitmapDrawingFillQuad(VS_Canvas& canvas, const UT_Vector3 corners[4], const VS_Color& color)
{
    canvas.BeginTriangleStrip();
    canvas.Color(color);
    // With the corners ordered lower left, lower right, upper left, upper right, the strip order
    // C3, C2, C1, C0 gives two triangles that exactly cover the rectangle.
    for (int i = 3; i >= 0; --i)
        canvas.Vertex(corners[i]);
    canvas.End();
}

void BitmapDrawingFillRect(VS_Canvas& canvas, double x0, double y0, double x1, double y1, const VS_Color& color)
{
    const UT_Vector3 corners[4] = {UT_Vector3(x0, y0, 0.0), UT_Vector3(x1, y0, 0.0), UT_Vector3(x0, y1, 0.0),
                                   UT_Vector3(x1, y1, 0.0)};
    BitmapDrawingFillQuad(canvas, corners, color);
}

// Sparse opaque squares, every second cell of 200 units from C0.
void BitmapDrawingSparseOverlay(VS_Canvas& canvas, const UT_Vector3 corners[4], const VS_Color& color)
{
    const double dx = std::fabs(corners[0].x - corners[3].x);
    const double dy = std::fabs(corners[0].y - corners[3].y);
    // These are ceiling divisions. A width of 5000 gives (5000 + 199) / 200 = 25 columns with
    // lastWidth 0, so every cell is full. A width of 450 gives 3 columns, the last of them 50
    // wide.
    const int columns = static_cast<int>((dx + kBitmapDrawingCell - 1.0) / kBitmapDrawingCell);
    const int rows = static_cast<int>((dy + kBitmapDrawingCell - 1.0) / kBitmapDrawingCell);
    const double lastWidth = std::fmod(dx, kBitmapDrawingCell);
    const double lastHeight = std::fmod(dy, kBitmapDrawingCell);
    for (int r = 0; r < rows; ++r) {
        const double height = (r == rows - 1 && lastHeight != 0.0) ? lastHeight : kBitmapDrawingCell;
        // Starting at r % 2 staggers the rows: row 0 uses columns 0, 2, 4 and so on, row 1 uses 1,
        // 3, 5 and so on, giving a checkerboard.
        for (int c = r % 2; c < columns; c += 2) {
            const double width = (c == columns - 1 && lastWidth != 0.0) ? lastWidth : kBitmapDrawingCell;
            const double x = corners[0].x + kBitmapDrawingCell * c;
            const double y = corners[0].y + kBitmapDrawingCell * r;
            // A short last cell clips its square to the cell, so no square reaches past the
            // rectangle.
            BitmapDrawingFillRect(canvas, x, y, x + std::min(width, kBitmapDrawingSquare),
                                  y + std::min(height, kBitmapDrawingSquare), color);
        }
    }
}

} // namespace

void GR_DrawBitmapInCorners(const BM_Bitmap& bitmap, CGraphicOps& ops, const UT_Vector3& c0, const UT_Vector3& c1,
                            const UT_Vector3& c2, const UT_Vector3& c3)
{
    VS_Canvas* canvas = ops.GetCanvas();
    if (!canvas)
        return;
    // A VS_CoreCanvas takes the frame from C0, C1 and C2; C3 is not passed.
    if (auto* core = dynamic_cast<VS_CoreCanvas*>(canvas)) {
        core->DrawBitmapInFrame(bitmap, c0, c1, c2);
        return;
    }
    // The recorded picture covers the unit square around the origin.
    UT_Matrix4 placement = UT_Matrix4::Scaling(UT_Vector3(std::fabs(c0.x - c3.x), std::fabs(c0.y - c3.y), 0.0));
    placement.Translate(UT_Vector3((c0.x + c3.x) / 2.0, (c0.y + c3.y) / 2.0, 0.0));
    UT_Matrix4 previous;
    canvas->GetModelViewMatrix(previous);
    canvas->SetModelViewMatrix(placement * previous);
    canvas->DrawBitmapObject(const_cast<BM_Bitmap&>(bitmap));
    canvas->SetModelViewMatrix(previous);
}

void GR_DrawBitmapDrawingPicture(GR_BitmapDrawingObj& drawing, CGraphicOps& ops)
{
    BM_ZVXBitmap* zvx = drawing.GetBitmap();
    VS_Canvas* canvas = ops.GetCanvas();
    if (!zvx || !canvas)
        return;
    UT_Matrix4 projection, modelView;
    canvas->GetProjectionMatrix(projection);
    canvas->GetModelViewMatrix(modelView);
    // Nothing is drawn when the drawing's origin falls outside the depth range [-1, 1].
    const UT_Vector3 origin = (modelView * projection).TransformPoint(UT_Vector3(0.0, 0.0, 0.0));
    if (origin.z < -1.0f || origin.z > 1.0f)
        return;
    // The width is clamped to at least 1, so a zero-width bitmap cannot cause a division by zero.
    const float w = static_cast<float>(std::max<uint32_t>(zvx->GetWidth(), 1));
    const float hh = static_cast<float>(zvx->GetHeight()) / w * static_cast<float>(kBitmapDrawingHalfWidth);
    const float half = static_cast<float>(kBitmapDrawingHalfWidth);
    const UT_Vector3 corners[4] = {UT_Vector3(-half, -hh, 0.0), UT_Vector3(half, -hh, 0.0), UT_Vector3(-half, hh, 0.0),
                                   UT_Vector3(half, hh, 0.0)};
    // In a picking pass, the whole rectangle becomes one opaque area in pick colour 0, and no
    // picture is drawn.
    if (ops.GetPickingColorTransform()) {
        BitmapDrawingFillQuad(*canvas, corners, BitmapDrawingColor(ops.GetColorRGBA(0), 255));
        return;
    }
    if (BM_Bitmap* map = zvx->GetBitmap())
        GR_DrawBitmapInCorners(*map, ops, corners[0], corners[1], corners[2], corners[3]);
    GR_GraphicOpsColorTransform* transform = ops.GetColorTransform();
    if (!transform || transform->IsNormal())
        return;
    // The value is packed as red | green << 8 | blue << 16, so each channel is 64.
    const CM_RGBA grey = ops.ColorFromRGB(64 | 64 << 8 | 64 << 16);
    // The canvas's blending mode is forced to 1 for the translucent quad and then restored.
    if (canvas->GetBlending() || ops.IsFixedScale()) {
        const int32_t blending = canvas->GetBlending();
        canvas->SetBlending(1);
        BitmapDrawingFillQuad(*canvas, corners, BitmapDrawingColor(grey, 128));
        canvas->SetBlending(blending);
        return;
    }
    BitmapDrawingSparseOverlay(*canvas, corners, BitmapDrawingColor(grey, 255));
}
