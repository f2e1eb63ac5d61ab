/*
 * Renders one frame of a scene through the application's own canvas, camera view and render list
 * into a cairo RGB24 surface, and counts pixels that differ between two such surfaces.
 * DrawSceneFrame draws on an ARGB32 bitmap with a white background, no antialiasing and blending
 * on. The caller owns the returned surface.
 */
#include "support/FlashSceneFrame.h"

#include "Bitmap/BM_PixelMap.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Cells/AS_CellIterator.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Quartz/VS_CoreBitmapCanvas.h"
#include "Render/AS_DopeSheetRenderData.h"
#include "Scene/CDopeSheetObj.h"
#include "View/CGraphicOps.h"
#include "Views/AS_CameraView.h"

#include <algorithm>
#include <cstdlib>

cairo_surface_t* DrawSceneFrame(CAnimationSetObj& set, CDopeSheetObj* scene, int frame, int width, int height)
{
    VS_CoreBitmapCanvas canvas;
    canvas.SetBitmap(new BM_PixelMap<BM_PixelArgb32>(width, height), true);
    const uint8_t white[4] = {255, 255, 255, 255};
    canvas.SetBackgroundColor(white);
    canvas.SetViewport(0, 0, width, height);
    canvas.SetAntialiasing(0);
    canvas.SetBlending(1);

    CGraphicOps ops;
    ops.SetFixedScale(0);
    ops.SetViewRect(0.0, 0.0, width - 1, height - 1);
    ops.SetPaletteList(set.GetPaletteList());
    ops.SetFieldSize(5000);
    ops.SetPixelScale(1.0, double(width) / height);
    ops.UpdateViewMatrices();
    ops.SetCanvas(&canvas);

    // The scene's camera level must be an AS_CameraLevelObj; the view takes its size from it, not
    // from width and height.
    auto* camera = dynamic_cast<AS_CameraLevelObj*>(scene->GetCameraLevel());
    AS_CameraView view(true);
    view.SetCamera(camera);
    view.SetViewSize(camera->GetWidth(), camera->GetHeight());
    // Flag 5 is set on every node of a copy, so the scene's own order is left unchanged.
    AS_SPCompositionOrder order(*scene->GetSPCompositionOrder());
    for (int32_t node = 0; node < order.GetNodeCount(); ++node)
        order.SetNodeFlag5(node, 1);
    AS_CellIterator cells(scene, &order);
    AS_DopeSheetRenderData list;
    list.Build(cells, frame, -1, camera, false, false, 1);
    if (canvas.BeginDrawing(nullptr, 1)) {
        ops.SetViewKind(1);
        canvas.SetModelViewMatrix(UT_Matrix4::Identity());
        ops.SetModelViewMatrix(view.GetViewMatrix(&order, frame, list.GetBounds()));
        ops.SetProjectionMatrix(view.GetProjectionMatrix(&order, frame, list.GetBounds()));
        ops.UpdateMatrices();
        for (const AS_RenderElement& element : list.GetElements()) {
            // Only drawable scene elements are drawn, each under its own model-view matrix.
            if (AS_DopeSheetRenderData::IsNotSceneElement(element) || !AS_DopeSheetRenderData::IsDrawable(element))
                continue;
            canvas.SetModelViewMatrix(element.matrix);
            element.level->DrawFrame(ops, frame);
        }
        canvas.EndDrawing(1);
    }
    ops.SetCanvas(nullptr);
    const BM_Bitmap* drawn = canvas.GetBitmap();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_flush(surface);
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = drawn->GetPixels() + size_t(y) * drawn->GetRowBytes();
        auto* to = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) +
                                               y * cairo_image_surface_get_stride(surface));
        // Premultiplied over the movie's white background.
        for (int x = 0; x < width; ++x, from += 4) {
            // The first byte is read as alpha and the other three as premultiplied colour, so
            // adding 255 - alpha lays them over white: alpha 128 with colour (0, 80, 30) gives
            // (127, 207, 157).
            const uint32_t clear = 255u - from[0];
            to[x] = (from[1] + clear) << 16 | (from[2] + clear) << 8 | (from[3] + clear);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

int CountDiffering(cairo_surface_t* expected, cairo_surface_t* shown, const std::string& differencePng,
                   bool oneLineOff)
{
    // Sizes come from expected; shown is read at the same coordinates, so it must be at least as
    // large.
    const int width = cairo_image_surface_get_width(expected);
    const int height = cairo_image_surface_get_height(expected);
    cairo_surface_t* difference = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_flush(expected);
    cairo_surface_flush(shown);
    cairo_surface_flush(difference);
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        const auto* a = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(expected) +
                                                          y * cairo_image_surface_get_stride(expected));
        auto* d = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(difference) +
                                              y * cairo_image_surface_get_stride(difference));
        for (int x = 0; x < width; ++x) {
            int worst = 256;
            // With oneLineOff, a pixel may match the shown row above or below, clamped at the
            // edges, so content shifted by one line still passes.
            for (int dy = oneLineOff ? -1 : 0; dy <= (oneLineOff ? 1 : 0); ++dy) {
                const int row = std::clamp(y + dy, 0, height - 1);
                const auto* b = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(shown) +
                                                                  row * cairo_image_surface_get_stride(shown));
                int here = 0;
                for (int shift = 0; shift < 24; shift += 8)
                    here = std::max(here, std::abs(int((a[x] >> shift) & 255) - int((b[x] >> shift) & 255)));
                worst = std::min(worst, here);
            }
            differing += worst > 32;
            // Counted pixels are white in the difference image, and the rest are grey at four
            // times their difference: 20 gives 0x505050.
            d[x] = worst > 32 ? 0xFFFFFF : uint32_t(worst * 4) * 0x010101;
        }
    }
    cairo_surface_mark_dirty(difference);
    // The PNG is written only when a path is given.
    if (!differencePng.empty())
        cairo_surface_write_to_png(difference, differencePng.c_str());
    cairo_surface_destroy(difference);
    return differing;
}
