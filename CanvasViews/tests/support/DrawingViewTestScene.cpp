/*
 * Builds a project in memory for the drawing tests: one scene made current with a test palette,
 * solid colours, vector levels, and exposed drawings made of straight stroke bands. Off-screen
 * OpenGL and Cairo canvases render a layer list or a drawing function, and their pixels come back
 * packed as three RGB bytes per pixel, top row first. PNG files are written and read through cairo
 * in the same packed layout, so reference images compare byte for byte. The scene's constructor
 * makes its set the current project and its destructor sets the current project to null, so
 * overlapping instances leave none current once the first one goes.
 */
#include "DrawingViewTestScene.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Composition/AS_CompositionOrder.h"
#include "Geometry/GR_BezierPath2d.h"
#include "Bitmap/BM_PixelMap.h"
#include "OpenGL/VS_CanvasGL.h"
#include "Quartz/VS_CoreBitmapCanvas.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <string>

DrawingViewTestScene::DrawingViewTestScene()
{
    // The scene is built under a `unique_ptr` and released into the set; `scene` keeps a raw
    // pointer to it.
    auto owned = std::make_unique<CDopeSheetObj>();
    owned->Init(set.NewSceneId(), "Scene", set.GetPaletteList());
    scene = owned.get();
    set.AddScene(owned.release(), -1);
    palettes = set.GetPaletteList();
    m_palette = palettes->AddPalette("Test", "Test");
    CAnimationSetObj::SetCurrent(&set);
    set.SetCurrentScene(scene);
    // The current cell starts at frame 0, level position 0.
    AS_GetCurrentCell().SetCell(0, 0);
}

DrawingViewTestScene::~DrawingViewTestScene() { CAnimationSetObj::SetCurrent(nullptr); }

uint64_t DrawingViewTestScene::AddColor(uint8_t r, uint8_t g, uint8_t b)
{
    auto* color = new CM_Color("band", CM_Color::kSolid, -1, 0);
    // One marker at position 0.0 in the given colour, fully opaque, makes a solid fill.
    color->AddMarker(CM_GradientData(0.0, CM_RGBA(r, g, b, 255)));
    m_palette->AddColor(color);
    const uint64_t id = uint64_t(color->GetId());
    // The expected RGBA is kept by colour id so tests can check rendered pixels against it.
    colors[id] = CM_RGBA(r, g, b, 255);
    return id;
}

AS_VectorGraphicLevelObj* DrawingViewTestScene::AddLevel(const char* name)
{
    AS_VectorGraphicLevelObj* level = AS_CreateVectorLevel(name, scene->NewLevelId());
    scene->AddLevel(level);
    return level;
}

void DrawingViewTestScene::AddBand(GR_VectorDrawingObj& drawing, uint64_t color, const DrawingViewTestBand& band)
{
    // Layer 0 is created on the first band, and every band goes into it.
    if (drawing.GetLayerCount() == 0)
        drawing.InsertLayer(new GR_Layer, 0);
    GR_BezierPath2d path;
    // The band is a horizontal line; only its x ends and one y are used.
    path.AddLine(GR_Point2d(band.x0, band.y), GR_Point2d(band.x1, band.y));
    auto* stroke = new GR_VectorStroke(path);
    stroke->data.lineStyle = GR_LineStyle(GR_LineStyle::kColorAndWidth, color, band.width);
    drawing.GetLayer(0)->AddStroke(stroke);
    // Marking the drawing modified moves its change counter, which is what callers watch for.
    drawing.SetModified();
}

GR_VectorDrawingObj* DrawingViewTestScene::Expose(AS_VectorGraphicLevelObj* level, const char* name, int32_t first,
                                                  int32_t last, uint64_t color,
                                                  const std::vector<DrawingViewTestBand>& bands)
{
    // Every frame from `first` to `last` gets the same drawing name, so all of them show the one
    // drawing made below.
    for (int32_t frame = first; frame <= last; ++frame)
        level->SetCellDrawing(name, frame);
    // The cell at `first` carries the drawing that the other frames share by name.
    AS_DopeSheetDrawingObj* cell = level->GetDrawingAt(first);
    auto* drawing = new GR_VectorDrawingObj();
    for (const DrawingViewTestBand& band : bands)
        AddBand(*drawing, color, band);
    cell->SetDrawing(drawing);
    return drawing;
}

void DrawingViewTestScene::SetCurrentCell(int32_t frame, int32_t levelPosition)
{
    // The iterator is rebound to the scene's current order and its range is cleared, so it covers
    // just the one cell.
    AS_GetCurrentCell().Reset(scene, scene->GetCompositionOrder());
    AS_GetCurrentCell().ClearRange();
    AS_GetCurrentCell().SetCell(frame, levelPosition);
}

struct DrawingViewTestGL::Impl {
    VS_CanvasGL canvas;
};

DrawingViewTestGL::DrawingViewTestGL(int32_t width, int32_t height) : m_impl(std::make_unique<Impl>())
{
    // `ok` records whether a 32-bit off-screen bitmap could be attached; the setup below runs
    // either way.
    ok = m_impl->canvas.AttachToBitmap(width, height, 32);
    const uint8_t white[4] = {255, 255, 255, 255};
    m_impl->canvas.SetBackgroundColor(white);
    m_impl->canvas.SetBlending(1);
    m_impl->canvas.SetAntialiasing(0);
}

DrawingViewTestGL::~DrawingViewTestGL() = default;

VS_CanvasGL& DrawingViewTestGL::Canvas() { return m_impl->canvas; }

DrawingViewTestPixels DrawingViewTestGL::Frame(CCanvasObjList& list, CGraphicOps& ops)
{
    VS_Canvas& canvas = m_impl->canvas;
    // The list and the view state are pointed at this canvas for the draw and unhooked afterwards.
    list.SetTarget(nullptr, &canvas);
    ops.SetCanvas(&canvas);
    list.Draw(ops);
    DrawingViewTestPixels image;
    VS_PixelRecord record;
    canvas.ReadPixels(record);
    // When no pixels could be read, the result is an image of zero size.
    if (!record.pixels)
        return image;
    image.width = record.width;
    image.height = record.height;
    // 32 bits per pixel gives a 4-byte step; only the first three bytes of each pixel are kept.
    const int32_t bytes = record.bitsPerPixel / 8;
    // The record's rows are walked from last to first, so the packed image starts with the top
    // row. For a height of 3, rows 2, 1 and 0 are copied in that order.
    for (int32_t row = record.height - 1; row >= 0; --row) {
        const uint8_t* p = record.pixels + size_t(row) * size_t(record.bytesPerRow);
        for (int32_t x = 0; x < record.width; ++x, p += bytes)
            image.rgb.insert(image.rgb.end(), p, p + 3);
    }
    // The record's pixels are released after copying, before the canvas is unhooked.
    canvas.FreePixels(record);
    list.SetTarget(nullptr, nullptr);
    ops.SetCanvas(nullptr);
    return image;
}

void DrawingViewTest_setUpView(CGraphicOps& ops, int32_t width, int32_t height)
{
    ops.SetViewRect(RECT{0, 0, width, height});
    ops.SetFieldSize(5000);
    ops.SetFixedScale(1);
    // Square drawing units on the wider side's scale.
    ops.SetPixelScale(1.0, double(width) / height);
    ops.SetZoom(1.0);
    ops.SetCenter(0.0, 0.0);
    ops.UpdateViewMatrices();
}

bool DrawingViewTest_writePng(const DrawingViewTestPixels& image, const std::string& path)
{
    // RGB24 keeps each pixel in a 32-bit word with red in bits 16–23 and the top byte unused.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    // cairo needs a flush before its data is written directly and a `mark_dirty` afterwards.
    cairo_surface_flush(s);
    uint8_t* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int32_t y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int32_t x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, y);
            // (10, 20, 30) packs as 0xff0a141e.
            row[x] = 0xff000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    }
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

DrawingViewTestPixels DrawingViewTest_readPng(const std::string& path)
{
    DrawingViewTestPixels image;
    // On failure cairo returns an error surface instead of null; it is checked here and destroyed
    // on both paths.
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        // Painting onto a fresh RGB24 surface converts whatever format the PNG loaded in into the
        // one layout unpacked below, and the alpha is dropped.
        cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(s),
                                                          cairo_image_surface_get_height(s));
        cairo_t* cr = cairo_create(rgb);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(rgb);
        image.width = cairo_image_surface_get_width(rgb);
        image.height = cairo_image_surface_get_height(rgb);
        const uint8_t* data = cairo_image_surface_get_data(rgb);
        const int stride = cairo_image_surface_get_stride(rgb);
        for (int32_t y = 0; y < image.height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
            for (int32_t x = 0; x < image.width; ++x)
                image.rgb.insert(image.rgb.end(), {uint8_t(row[x] >> 16), uint8_t(row[x] >> 8), uint8_t(row[x])});
        }
        cairo_surface_destroy(rgb);
    }
    cairo_surface_destroy(s);
    return image;
}

struct DrawingViewTestCairo::Impl {
    VS_CoreBitmapCanvas canvas;
    int32_t width = 0, height = 0;
};

DrawingViewTestCairo::DrawingViewTestCairo(int32_t width, int32_t height) : m_impl(std::make_unique<Impl>())
{
    m_impl->width = width;
    m_impl->height = height;
    auto* map = new BM_PixelMap<BM_PixelRgba32>(uint32_t(width), uint32_t(height));
    // The map is opaque and the background white, so pixels that are never drawn read back as pure
    // white.
    map->SetOpaque(true);
    m_impl->canvas.SetBitmap(map, true);
    m_impl->canvas.SetViewport(0, 0, width, height);
    const uint8_t white[4] = {255, 255, 255, 255};
    m_impl->canvas.SetBackgroundColor(white);
    m_impl->canvas.SetBlending(1);
    m_impl->canvas.SetAntialiasing(0);
}

DrawingViewTestCairo::~DrawingViewTestCairo() = default;

bool DrawingViewTestCairo::Begin(CGraphicOps& ops)
{
    ops.SetCanvas(&m_impl->canvas);
    // When this returns false, `Frame` skips the drawing and returns an empty image.
    return m_impl->canvas.BeginDrawing(nullptr, 1);
}

DrawingViewTestPixels DrawingViewTestCairo::End(CGraphicOps& ops)
{
    // Drawing is ended before any pixel is read, and the canvas is unhooked from the view state.
    m_impl->canvas.EndDrawing(0);
    ops.SetCanvas(nullptr);
    DrawingViewTestPixels image;
    image.width = m_impl->width;
    image.height = m_impl->height;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            // The first three bytes of each pixel word, in memory order, are stored as the image's
            // three channels.
            const uint32_t word = m_impl->canvas.ReadPixel(x, y);
            const auto* b = reinterpret_cast<const uint8_t*>(&word);
            image.rgb.insert(image.rgb.end(), {b[0], b[1], b[2]});
        }
    }
    return image;
}

int DrawingViewTestCairo::Ink(const DrawingViewTestPixels& image)
{
    int ink = 0;
    for (size_t i = 0; i < image.rgb.size(); i += 3)
        ink += image.rgb[i] < 250 || image.rgb[i + 1] < 250 || image.rgb[i + 2] < 250 ? 1 : 0;
    return ink;
}

void DrawingViewTestScene::FillWithRandomBands(int32_t levels, int32_t drawings, int32_t strokes,
                                               DrawingViewTestTiming timing)
{
    // A fixed seed makes every run draw the same bands.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits of the 32-bit state divided by 2^24 give a value in [0, 1).
        return double(seed >> 8) / double(1u << 24);
    };
    std::vector<uint64_t> levelColors;
    for (int32_t l = 0; l < levels; ++l)
        levelColors.push_back(AddColor(uint8_t(40 + 25 * l), uint8_t(200 - 20 * l), uint8_t(90 + 10 * l)));
    const int32_t frames = 2 * drawings;
    for (int32_t l = 0; l < levels; ++l) {
        AS_VectorGraphicLevelObj* level = AddLevel(("L" + std::to_string(l)).c_str());
        // Drawings last two frames unless the timing says otherwise. With
        // `kOnlyFirstLevelChanges`, every level after the first holds one drawing over all frames.
        // With `kSlowerEachLevel`, level l holds each drawing for 2(l + 1) frames.
        int32_t length = 2;
        if (timing == DrawingViewTestTiming::kOnlyFirstLevelChanges && l > 0)
            length = frames;
        else if (timing == DrawingViewTestTiming::kSlowerEachLevel)
            length = 2 * (l + 1);
        for (int32_t d = 0; d * length < frames; ++d) {
            // `last` is clipped to the final frame. With 3 drawings (6 frames) and length 4,
            // drawing 0 covers frames 0–3 and drawing 1 covers frames 4–5.
            const int32_t first = d * length, last = std::min(first + length, frames) - 1;
            GR_VectorDrawingObj* drawing = nullptr;
            for (int32_t s = 0; s < strokes; ++s) {
                // x lies in [-2400, 2400), y in [-1300, 1300), the angle in [0, 2π) and the length
                // in [60, 260).
                const double x = -2400 + 4800 * next(), y = -1300 + 2600 * next();
                const double a = 6.2832 * next(), r = 60 + 200 * next();
                // The band runs from x to x + r cos a at the height y + r sin a, six units wide.
                const DrawingViewTestBand band{x, x + r * std::cos(a), y + r * std::sin(a), 6};
                // The first stroke creates and exposes the drawing, and later strokes are added to
                // it. With `strokes` at 0, no drawing is exposed at all.
                if (!drawing)
                    drawing = Expose(level, ("d" + std::to_string(d)).c_str(), first, last, levelColors[l], {band});
                else
                    AddBand(*drawing, levelColors[l], band);
            }
        }
    }
}
