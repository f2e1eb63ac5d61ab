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
// drawn for a few frames are dropped; pictures drawn one after another wait
// to be painted together, and a run of them seen twice gets one surface of
// its own, so that a frame of unchanged layers paints the frame's pixels
// once. The canvas paints what waits before it draws or ends the frame
// (Flush). Pictures that are the first thing on a frame cleared to
// transparency are copied into it rather than painted over it.
class VS_LayerPictureCacheCG
{
public:
    VS_LayerPictureCacheCG() = default;
    VS_LayerPictureCacheCG(const VS_LayerPictureCacheCG&) = delete;
    VS_LayerPictureCacheCG& operator=(const VS_LayerPictureCacheCG&) = delete;
    ~VS_LayerPictureCacheCG() { Clear(); }

    // Draws the list through its picture; the canvas is in a frame.
    void Draw(VS_CoreCanvas& canvas, cairo_t* context, const VS_CanvasObjRef& list);
    // Paints the pictures still waiting, in order; nothing while a picture
    // is being made (the list's drawing goes to the picture).
    void Flush()
    {
        if (!m_waiting.empty() && !m_rasterising)
            PaintWaiting();
    }
    void Clear();
    // Whether the next Flush copies into the frame, writing every pixel of
    // it (pictures cover the whole frame and the frame has no clip between
    // drawings).
    bool CopiesOverFrame() const { return !m_waiting.empty() && m_waitingOnClear && !m_rasterising; }
    bool IsRasterising() const { return m_rasterising; }

    size_t Size() const { return m_pictures.size(); }
    uint32_t Rasterised() const { return m_rasterised; }
    // How many pictures were painted over frames since construction.
    uint32_t Laid() const { return m_laid; }
    // How many pictures or runs were copied into frames since construction.
    uint32_t Copied() const { return m_copied; }
    // How many runs got a surface of their own since construction.
    uint32_t RunsMade() const { return m_runsMade; }

private:
    struct Picture
    {
        VS_CanvasObjRef list;
        UT_Matrix4 modelView;
        UT_Matrix4 projection;
        int32_t viewport[4] = {0, 0, 0, 0};
        cairo_pattern_t* pattern = nullptr;
        uint32_t lastFrame = 0;
        // Names the picture in runs; never reused.
        uint64_t serial = 0;
    };
    struct Run
    {
        std::vector<uint64_t> serials;
        cairo_pattern_t* pattern = nullptr;
        uint32_t lastFrame = 0;
    };
    struct Waiting
    {
        uint64_t serial = 0;
        cairo_pattern_t* pattern = nullptr;
    };
    void DropUnused(uint32_t frame);
    void PaintWaiting();

    std::vector<Picture> m_pictures;
    std::vector<Run> m_runs;
    std::vector<Waiting> m_waiting;
    cairo_t* m_waitingContext = nullptr;
    // Whether the waiting pictures are the first thing on a frame cleared
    // to transparency.
    bool m_waitingOnClear = false;
    uint32_t m_frame = 0;
    uint64_t m_nextSerial = 1;
    bool m_rasterising = false;
    uint32_t m_rasterised = 0;
    uint32_t m_laid = 0;
    uint32_t m_runsMade = 0;
    uint32_t m_copied = 0;
};
