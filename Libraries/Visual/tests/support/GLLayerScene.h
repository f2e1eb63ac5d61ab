#pragma once

#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "OpenGL/VS_CanvasGL.h"
#include "Renderers/GR_LayerRenderer.h"
#include "Vector/GR_Layer.h"
#include "View/CGraphicOps.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

// An off-screen OpenGL canvas of size x size pixels with a view state whose
// world units are the canvas's pixels (origin at the bottom left), and a
// palette to paint layers with.
struct GLLayerScene
{
    explicit GLLayerScene(int32_t pixels) : size(pixels)
    {
        palette = palettes.AddPalette("P", "A");
        canvas = std::make_unique<VS_CanvasGL>();
        attached = canvas->AttachToBitmap(size, size, 32);
        ops.SetPaletteList(&palettes);
        ops.SetFieldSize(size);
        ops.SetCenter(size / 2.0, size / 2.0);
        ops.SetViewRect(RECT{0, 0, size, size});
        ops.UpdateViewMatrices();
        ops.SetCanvas(canvas.get());
        const uint8_t background[4] = {255, 255, 255, 255};
        canvas->SetBackgroundColor(background);
        canvas->SetBlending(1);
    }

    // A palette colour: solid with one marker, or a gradient through all.
    uint64_t AddColor(int32_t type, std::initializer_list<CM_GradientData> markers)
    {
        auto* c = new CM_Color("c", type, -1, 0);
        for (const CM_GradientData& m : markers)
            c->AddMarker(m);
        palette->AddColor(c);
        return uint64_t(c->GetId());
    }
    uint64_t AddSolid(CM_RGBA rgba) { return AddColor(CM_Color::kSolid, {CM_GradientData(0.0, rgba)}); }

    bool Begin() { return canvas->BeginDrawing(nullptr, 1); }
    void Draw(GR_Layer& layer) { canvas->GetLayerRenderer(ops)->DrawLayer(&layer); }
    void End() { canvas->EndDrawing(1); }

    std::array<uint8_t, 4> Pixel(int x, int y)
    {
        const uint32_t word = canvas->ReadPixel(x, y);
        std::array<uint8_t, 4> b;
        std::memcpy(b.data(), &word, 4);
        return b;
    }

    // The canvas's pixels as a binary PPM, top row first; empty when they
    // cannot be read.
    std::string Picture()
    {
        VS_PixelRecord record;
        canvas->ReadPixels(record);
        if (record.pixels == nullptr)
            return {};
        std::string picture = "P6\n" + std::to_string(record.width) + " " + std::to_string(record.height) + "\n255\n";
        for (int32_t row = record.height - 1; row >= 0; --row)
            picture.append(reinterpret_cast<const char*>(record.pixels) + size_t(row) * size_t(record.bytesPerRow),
                           size_t(record.width) * 3);
        canvas->FreePixels(record);
        return picture;
    }

    int32_t size;
    CM_PaletteList palettes;
    CM_Palette* palette = nullptr;
    std::unique_ptr<VS_CanvasGL> canvas;
    bool attached = false;
    CGraphicOps ops;
};

// The reference picture stored at `path` (empty when there is none). With
// QUENLO_UPDATE_GOLDEN=1, after a deliberate change, `picture` is written
// there instead and nothing is answered, so the test skips.
inline std::optional<std::string> GLLayerSceneReference(const std::string& path, const std::string& picture)
{
    if (const char* update = std::getenv("QUENLO_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << picture;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Two square pictures of `side` pixels (PPM bytes, header first) compared
// pixel by pixel: how many differ, and how many of those show a colour the
// stored picture has nowhere beside that pixel. Meshes that follow the same
// outline with other triangles may turn edge pixels, only to a neighbour's
// colour.
struct EdgePixelChanges {
    int differing = 0;
    int unexplained = 0;
};

inline EdgePixelChanges GLLayerSceneEdgeChanges(const std::string& picture, const std::string& stored, int side)
{
    const size_t header = picture.size() - size_t(side) * size_t(side) * 3;
    auto at = [&](const std::string& p, int x, int y) { return p.substr(header + size_t(y * side + x) * 3, 3); };
    EdgePixelChanges changes;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const std::string now = at(picture, x, y);
            if (now == at(stored, x, y))
                continue;
            ++changes.differing;
            bool beside = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (x + dx >= 0 && x + dx < side && y + dy >= 0 && y + dy < side)
                        beside = beside || at(stored, x + dx, y + dy) == now;
            changes.unexplained += beside ? 0 : 1;
        }
    return changes;
}
