#pragma once

// A project for the drawing-view tests: one scene of vector levels whose
// cells hold real vector drawings of thick coloured bands, the process's
// current cell pointed into it, and an off-screen OpenGL frame of a layer
// list read back top row first.

#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Geometry/UT_Rect.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Vector/GR_VectorStroke.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CCanvasObjList;
class CGraphicOps;
class VS_CanvasGL;

// One band: a stroke of the given width (drawing units) from (x0, y) to
// (x1, y).
struct DrawingViewTestBand {
    double x0, x1, y, width;
};

// How long the benchmarks' levels hold each drawing: all for two frames;
// the first level for two frames and the others one drawing throughout;
// level n for 2 (n + 1) frames.
enum class DrawingViewTestTiming { kAllOnTwos, kOnlyFirstLevelChanges, kSlowerEachLevel };

struct DrawingViewTestPixels {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* At(int32_t x, int32_t y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
};

class DrawingViewTestScene {
public:
    DrawingViewTestScene();
    ~DrawingViewTestScene();
    DrawingViewTestScene(const DrawingViewTestScene&) = delete;
    DrawingViewTestScene& operator=(const DrawingViewTestScene&) = delete;

    // A solid colour of the project's palette; its id for strokes.
    uint64_t AddColor(uint8_t r, uint8_t g, uint8_t b);
    // A new vector level at the end of the scene's order.
    AS_VectorGraphicLevelObj* AddLevel(const char* name);
    // Exposes drawing `name` on frames [first, last] and gives it content:
    // one band in the colour.
    GR_VectorDrawingObj* Expose(AS_VectorGraphicLevelObj* level, const char* name, int32_t first, int32_t last,
                                uint64_t color, const std::vector<DrawingViewTestBand>& bands);
    // Another band added to a drawing (its change counter moves).
    static void AddBand(GR_VectorDrawingObj& drawing, uint64_t color, const DrawingViewTestBand& band);
    void SetCurrentCell(int32_t frame, int32_t levelPosition);
    // The benchmarks' load: `levels` levels in colours of their own over
    // 2 x `drawings` frames, each drawing made of `strokes` random bands (the
    // same ones on every run), timed as `timing` says.
    void FillWithRandomBands(int32_t levels, int32_t drawings, int32_t strokes,
                             DrawingViewTestTiming timing = DrawingViewTestTiming::kAllOnTwos);

    CAnimationSetObj set;
    CDopeSheetObj* scene = nullptr;
    CM_PaletteList* palettes = nullptr;
    std::map<uint64_t, CM_RGBA> colors;

private:
    CM_Palette* m_palette = nullptr;
};

// An off-screen Mesa canvas of the size, white, antialiasing off, blending
// on; `ok` false where there is no off-screen OpenGL.
class DrawingViewTestGL {
public:
    DrawingViewTestGL(int32_t width, int32_t height);
    ~DrawingViewTestGL();
    bool ok = false;
    // One frame of the list drawn with the view state.
    DrawingViewTestPixels Frame(CCanvasObjList& list, CGraphicOps& ops);
    VS_CanvasGL& Canvas();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// A Cairo bitmap canvas of the size on white: frames of one drawing
// function, read back top row first.
class DrawingViewTestCairo {
public:
    DrawingViewTestCairo(int32_t width, int32_t height);
    ~DrawingViewTestCairo();
    template <class Draw> DrawingViewTestPixels Frame(CGraphicOps& ops, Draw draw)
    {
        if (!Begin(ops))
            return {};
        draw(ops);
        return End(ops);
    }
    // Pixels that are not white.
    static int Ink(const DrawingViewTestPixels& image);

private:
    bool Begin(CGraphicOps& ops);
    DrawingViewTestPixels End(CGraphicOps& ops);
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// A view state of the drawing view's kind over the canvas size.
void DrawingViewTest_setUpView(CGraphicOps& ops, int32_t width, int32_t height);

bool DrawingViewTest_writePng(const DrawingViewTestPixels& image, const std::string& path);
DrawingViewTestPixels DrawingViewTest_readPng(const std::string& path);
