#pragma once

// An off-screen OpenGL canvas looking at a scene through one of the three
// scene-planning views, with antialiasing off so that pictures are stable
// and pick colours are read back exactly; and the comparison of a picture
// with a stored reference (QUENLO_UPDATE_GOLDEN=1 rewrites it).

#include "TestPaths.h"
#include "Color/GR_PickingColorTransform.h"
#include "Geometry/UT_Box3.h"
#include "OpenGL/VS_CanvasGL.h"
#include "View/CGraphicOps.h"
#include "Views/AS_View.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

struct DrawingObjScene {
    explicit DrawingObjScene(int32_t pixels) : size(pixels)
    {
        canvas = std::make_unique<VS_CanvasGL>();
        attached = canvas->AttachToBitmap(size, size, 32);
        ops.SetFixedScale(0);
        ops.SetViewRect(RECT{0, 0, size, size});
        ops.SetCanvas(canvas.get());
        const uint8_t white[4] = {255, 255, 255, 255};
        canvas->SetBackgroundColor(white);
    }

    // The view's matrices for the scene box at the frame; view kinds 1
    // camera, 2 side, 3 top.
    void Look(AS_View& view, const UT_Box3& box, double frame)
    {
        view.SetViewSize(size, size);
        ops.SetViewKind(view.GetViewKind());
        ops.SetModelViewMatrix(view.GetViewMatrix(nullptr, frame, box));
        ops.SetProjectionMatrix(view.GetProjectionMatrix(nullptr, frame, box));
        ops.UpdateMatrices();
    }

    bool Begin(bool clearToBlack = false)
    {
        const uint8_t black[4] = {0, 0, 0, 255}, white[4] = {255, 255, 255, 255};
        canvas->SetBackgroundColor(clearToBlack ? black : white);
        if (!canvas->BeginDrawing(nullptr, 1))
            return false;
        canvas->SetAntialiasing(0);
        // Translucent fills blend, but never a pick colour.
        canvas->SetBlending(clearToBlack ? 0 : 1);
        canvas->SetModelViewMatrix(UT_Matrix4::Identity());
        return true;
    }
    void End() { canvas->EndDrawing(1); }

    // Picking: every mark in its pickable's colour over black.
    bool BeginPicking()
    {
        normal = ops.SetColorTransform(&picking);
        ops.SetRenderMode(1);
        return Begin(true);
    }
    void EndPicking()
    {
        End();
        ops.SetRenderMode(0);
        ops.SetColorTransform(normal);
    }

    // At a device point (top-left origin, y down).
    std::array<uint8_t, 4> Pixel(double x, double y)
    {
        const uint32_t word = canvas->ReadPixel(int32_t(x), size - 1 - int32_t(y));
        std::array<uint8_t, 4> b;
        std::memcpy(b.data(), &word, 4);
        return b;
    }
    GR_PickableObj* PickAt(double x, double y)
    {
        const std::array<uint8_t, 4> b = Pixel(x, y);
        return picking.FindPickable(CM_RGBA(b[0], b[1], b[2], 255));
    }
    template <class T>
    int32_t CountPicked()
    {
        int32_t n = 0;
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x)
                n += dynamic_cast<T*>(PickAt(x, y)) ? 1 : 0;
        return n;
    }
    UT_Vector3 Device(const UT_Vector3& world) { return ops.TransformToDevice(world); }

    // A binary PPM of the last frame, top row first.
    std::string Picture()
    {
        VS_PixelRecord record;
        canvas->ReadPixels(record);
        std::string picture = "P6\n" + std::to_string(size) + " " + std::to_string(size) + "\n255\n";
        if (!record.pixels)
            return picture;
        for (int32_t row = record.height - 1; row >= 0; --row)
            picture.append(reinterpret_cast<const char*>(record.pixels) + size_t(row) * size_t(record.bytesPerRow),
                           size_t(record.width) * 3);
        canvas->FreePixels(record);
        return picture;
    }

    int32_t size;
    std::unique_ptr<VS_CanvasGL> canvas;
    bool attached = false;
    CGraphicOps ops;
    GR_PickingColorTransform picking;
    GR_GraphicOpsColorTransform* normal = nullptr;
};

// Compares the picture with tests/data/<name>.ppm, pixel bytes within 2.
inline void DrawingObjExpectGolden(const std::string& picture, const std::string& name)
{
    const std::string path = TestDataDir() + "/" + name + ".ppm";
    if (const char* update = std::getenv("QUENLO_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << picture;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing reference " << path << "; run with QUENLO_UPDATE_GOLDEN=1";
    const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(stored.size(), picture.size()) << name;
    int32_t differing = 0;
    for (size_t i = 0; i < picture.size(); ++i)
        differing += std::abs(int(uint8_t(stored[i])) - int(uint8_t(picture[i]))) > 2 ? 1 : 0;
    EXPECT_EQ(differing, 0) << name;
}
