/*
 * Renders one drawing into an NSObjectHolder's image as an opaque thumbnail. A CGraphicOps view is
 * fitted and centred on the drawing's bounds, and the drawing is drawn into a borrowed scratch
 * pixel buffer through a bitmap canvas. The pixels are then copied out as RGBA with full alpha and
 * passed, along with the holder's current image, to Thumbnail_ImageFromRgba32. A small guard
 * returns the scratch buffer on every exit after it is taken.
 */
#include "Controls/DS_MakeDrawingThumbnail.h"

#include "Controls/CV_LoadedDrawing.h"

#include "Bitmap/BM_PixelMap.h"
#include "Canvas/GR_PixelBuffer.h"
#include "Drawing/GR_DrawingObj.h"
#include "Images/BM_NSImage.h"
#include "Images/NSObjectHolder.h"
#include "Preferences/PR_Renderer.h"
#include "Quartz/VS_CoreBitmapCanvas.h"
#include "View/CGraphicOps.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Gives the scratch buffer back however the rendering ends.
struct DS_MakeDrawingThumbnailScratch {
    // The buffer is taken when the guard is built and given back in its destructor, so the early
    // return after a failed Allocate still releases it.
    GR_PixelBuffer* buffer = VS_Canvas::AcquireScratchPixelBuffer();
    ~DS_MakeDrawingThumbnailScratch()
    {
        if (buffer)
            VS_Canvas::ReleaseScratchPixelBuffer(buffer);
    }
};

} // namespace

void DS_MakeDrawingThumbnail(NSObjectHolder& holder, AS_DopeSheetDrawingObj* reference, int32_t color, int32_t width,
                             int32_t height, CM_PaletteList* palettes)
{
    // Non-positive sizes leave the holder exactly as it was.
    if (width <= 0 || height <= 0)
        return;
    CGraphicOps ops;
    // The view rectangle is a square on the smaller side: for 120 by 80 it spans 0 to 79 both
    // ways.
    const int32_t m = std::min(width, height);
    ops.SetViewRect(0.0, 0.0, m - 1, m - 1);
    ops.SetPaletteList(palettes);
    GR_DrawingObj* drawing = CV_LoadedDrawing(reference);
    if (!drawing) {
        // With no drawing, an existing image is kept; only a holder without one gets a blank image
        // of the requested size.
        if (!holder.GetImage())
            holder.SetImage(BM_NSImageWithSize(float(width), float(height)));
        return;
    }
    DS_MakeDrawingThumbnailScratch scratch;
    // A missing scratch buffer or a failed allocation returns with the holder unchanged.
    if (!scratch.buffer || !scratch.buffer->Allocate(uint32_t(width), uint32_t(height), 32, 0))
        return;
    VS_CoreBitmapCanvas canvas;
    auto* map = new BM_PixelMap<BM_PixelRgba32>(scratch.buffer->Pixels(), uint32_t(width), uint32_t(height),
                                                scratch.buffer->BytesPerRow(), false);
    // The picture is opaque: the background covers every pixel.
    map->SetOpaque(true);
    canvas.SetBitmap(map, true);
    // Red sits in bits 0 to 7, green in 8 to 15 and blue in 16 to 23; the top byte is ignored and
    // alpha is forced to 255.
    const uint8_t background[4] = {uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16), 255};
    canvas.SetBackgroundColor(background);
    canvas.SetViewport(0, 0, width, height);
    // Blending is turned on only when the renderer's transparency setting is above 0.
    canvas.SetBlending(PR_Renderer::Instance().GetTransparency() > 0 ? 1 : 0);
    canvas.SetAntialiasing(1);
    canvas.PushState();

    const UT_Rect box = drawing->GetBounds();
    ops.SetCenter((box.x0 + box.x1) * 0.5, (box.y0 + box.y1) * 0.5);
    // The field is the larger side rounded up, at least 1: bounds 40.2 wide and 25 tall give 41,
    // so the drawing fits whichever way is wider.
    const double side = std::max(std::fabs(box.x1 - box.x0), std::fabs(box.y1 - box.y0));
    ops.SetFieldSize(std::max(1, int32_t(std::ceil(side))));
    ops.UpdateViewMatrices();

    VS_Canvas* previous = ops.SetCanvas(&canvas);
    // Stays empty if BeginDrawing fails, and the holder then keeps its image.
    std::vector<uint8_t> rgba;
    if (canvas.BeginDrawing(nullptr, 1)) {
        drawing->Draw(ops);
        canvas.EndDrawing(0);
        rgba.resize(size_t(width) * size_t(height) * 4);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t word = canvas.ReadPixel(x, y);
                // The pixel word is read as bytes in memory order, its first three are copied, and
                // the fourth is replaced by 255.
                const auto* b = reinterpret_cast<const uint8_t*>(&word);
                uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                p[0] = b[0];
                p[1] = b[1];
                p[2] = b[2];
                p[3] = 255;
            }
        }
    }
    canvas.PopState();
    // The canvas state and the ops' previous canvas are put back before the local canvas goes out
    // of scope.
    ops.SetCanvas(previous);
    if (rgba.empty())
        return;
    NSImageRef image = Thumbnail_ImageFromRgba32(holder.GetImage(), rgba.data(), rgba.size(), uint32_t(width),
                                                 uint32_t(height), size_t(width) * 4);
    holder.SetImage(image);
}
