#pragma once

#include "Cache/VS_CanvasObjRef.h"
#include "Geometry/UT_Matrix4.h"

#include <cairo.h>

#include <cstdint>
#include <vector>

class VS_CoreCanvas;

// Pictures of recorded layer lists for the Cairo canvas, one group surface
// each, painted over the frame while neither the list nor the view changes
// (matrices and viewport size). As on the OpenGL canvas, a list gets its
// picture the second time it is drawn in the same view, and pictures not
// drawn for a few frames are dropped.
class VS_LayerPictureCacheCG
{
public:
    VS_LayerPictureCacheCG() = default;
    VS_LayerPictureCacheCG(const VS_LayerPictureCacheCG&) = delete;
    VS_LayerPictureCacheCG& operator=(const VS_LayerPictureCacheCG&) = delete;
    ~VS_LayerPictureCacheCG() { Clear(); }

    // Draws the list through its picture; the canvas is in a frame.
    void Draw(VS_CoreCanvas& canvas, cairo_t* context, const VS_CanvasObjRef& list);
    void Clear();

    size_t Size() const { return m_pictures.size(); }
    uint32_t Rasterised() const { return m_rasterised; }

private:
    struct Picture
    {
        VS_CanvasObjRef list;
        UT_Matrix4 modelView;
        UT_Matrix4 projection;
        int32_t viewport[4] = {0, 0, 0, 0};
        cairo_pattern_t* pattern = nullptr;
        uint32_t lastFrame = 0;
    };
    void DropUnused(uint32_t frame);

    std::vector<Picture> m_pictures;
    uint32_t m_rasterised = 0;
};
