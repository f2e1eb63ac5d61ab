#pragma once

#include "Cache/VS_CanvasObjRef.h"
#include "Geometry/UT_Matrix4.h"

#include <cstdint>
#include <vector>

class VS_CanvasGL;

// Pictures of recorded layer lists, one texture each, for the frames in
// which neither the list nor the view changes: Mesa's software rasteriser
// then composites one quad per layer instead of painting every stroke
// again. A picture belongs to one list (by its handle) and one view state
// (matrices and viewport size); a new list or a new view never finds an
// old picture, and pictures not drawn for a few frames are dropped. A list
// gets its picture the second time it is drawn in the same view.
class VS_LayerPictureCacheGL
{
public:
    VS_LayerPictureCacheGL() = default;
    VS_LayerPictureCacheGL(const VS_LayerPictureCacheGL&) = delete;
    VS_LayerPictureCacheGL& operator=(const VS_LayerPictureCacheGL&) = delete;
    ~VS_LayerPictureCacheGL();

    // Draws the list through its picture, rasterising the picture first when
    // the list was drawn in this view before. The canvas is in a frame with
    // its context current.
    void Draw(VS_CanvasGL& canvas, const VS_CanvasObjRef& list);
    // Frees every picture; the canvas's context must be current.
    void Clear();

    size_t Size() const { return m_pictures.size(); }
    // How many pictures were rasterised since construction.
    uint32_t Rasterised() const { return m_rasterised; }

private:
    struct Picture
    {
        VS_CanvasObjRef list;
        UT_Matrix4 modelView;
        UT_Matrix4 projection;
        int32_t width = 0;
        int32_t height = 0;
        uint32_t texture = 0;
        uint32_t lastFrame = 0;
    };
    Picture* Find(const VS_CanvasObjRef& list, const UT_Matrix4& modelView, const UT_Matrix4& projection, int32_t width,
                  int32_t height);
    void Rasterise(VS_CanvasGL& canvas, Picture& picture);
    void Composite(const Picture& picture);
    void DropUnused(uint32_t frame);
    bool EnsureDepth(int32_t width, int32_t height);

    std::vector<Picture> m_pictures;
    uint32_t m_framebuffer = 0;
    uint32_t m_depth = 0;
    int32_t m_depthWidth = 0;
    int32_t m_depthHeight = 0;
    uint32_t m_rasterised = 0;
};
