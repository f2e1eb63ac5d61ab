#pragma once

#include "Geometry/UT_Matrix4.h"

#include <cstdint>
#include <memory>
#include <vector>

class AS_CameraView;
class AS_CellIterator;
class AS_SPCompositionOrder;
class CAnimationSetObj;
class CDopeSheetObj;
class CGraphicOps;
class VS_Canvas;

// Range modes of the frame exporters.
enum MMX_ExportMode : int32_t {
    // The current cell's range, or its whole scene when no range is chosen;
    // drawn flat, without the camera.
    kMMX_ExportCurrentCell = 1,
    // Every visible scene, one after the other, through each scene's camera.
    kMMX_ExportVisibleScenes = 2,
    // The current scene (within the scene-planning range), through its camera.
    kMMX_ExportCurrentScene = 3,
};

// Renders the frames of a range of the project one at a time into an
// off-screen Cairo bitmap and hands each finished frame to StoreFrame. The
// playback cache and the movie writer derive from it.
class MMX_BitmapExporter {
public:
    MMX_BitmapExporter();
    virtual ~MMX_BitmapExporter();
    MMX_BitmapExporter(const MMX_BitmapExporter&) = delete;
    MMX_BitmapExporter& operator=(const MMX_BitmapExporter&) = delete;

    void SetViewTransform(const UT_Matrix4& transform) { m_viewTransform = transform; }
    void SetMode(int32_t mode) { m_mode = mode; }
    int32_t GetMode() const { return m_mode; }
    void SetFrameSize(int32_t width, int32_t height);
    int32_t GetFrameWidth() const { return m_width; }
    int32_t GetFrameHeight() const { return m_height; }
    // Red in the low byte, then green and blue; -1 is white.
    void SetFrameBackground(int32_t packed) { m_background = packed; }
    int32_t GetFrameBackground() const { return m_background; }
    void SetTransparency(bool on) { m_transparency = on; }
    // Off: the current scene is exported whole, not within the scene-planning
    // range.
    void SetUseRange(bool on) { m_useRange = on; }

    // The first and last frame number the export hands to StoreFrame.
    void GetFrameRange(CAnimationSetObj* set, int32_t& first, int32_t& last) const;

    // 1 every frame rendered, -1 stopped by StoreFrame or RenderScene, 0
    // refused by BeginFrames.
    virtual int32_t Export(CAnimationSetObj* set);
    // Sets up as Export does and keeps the state, the canvas and the scenes'
    // iterators until EndIncremental, for a caller that pulls frames one by
    // one (RenderNextFrame). A current scene that is not visible is refused
    // (false) in the modes that show only it.
    virtual bool BeginIncremental(CAnimationSetObj* set);
    virtual void EndIncremental();
    // The next frame of the range on the canvas; null after the last.
    VS_Canvas* RenderNextFrame();

    // The first frame of the range, rendered; the caller gives the canvas
    // back through ReleasePreviewFrame.
    VS_Canvas* RenderPreviewFrame(CAnimationSetObj* set);
    void ReleasePreviewFrame(VS_Canvas* canvas);

protected:
    virtual bool BeginFrames(int32_t first, int32_t last);
    // 1 goes on; anything else stops the export.
    virtual int32_t StoreFrame(int32_t frame, VS_Canvas* canvas);
    // Renders the iterator's frames from its current one to its range's
    // last; 0 when StoreFrame stopped it.
    virtual int32_t RenderScene(CDopeSheetObj* scene, AS_CellIterator& iterator, int32_t& frameCounter);

    void SetUpRendering(CAnimationSetObj* set);
    void CreateCanvas();
    void RenderFrame(CDopeSheetObj* scene, const AS_CellIterator& iterator, int32_t frame);
    // Deletes what SetUpRendering and CreateCanvas made.
    void ReleaseRendering();
    // The iterators of the range in the mode, one per scene, each at its
    // first frame; false when the mode's only scene is not visible.
    bool MakeIterators(CAnimationSetObj* set);
    void ReleaseIterators();

    // The scenes' iterators that BeginIncremental made, in movie order.
    const std::vector<std::unique_ptr<AS_CellIterator>>& GetIterators() const { return m_iterators; }
    CGraphicOps* GetGraphicOps() const { return m_ops.get(); }
    VS_Canvas* GetCanvas() const { return m_canvas.get(); }

private:
    void RenderFlat(const AS_CellIterator& iterator, int32_t frame);
    void RenderThroughCamera(CDopeSheetObj* scene, const AS_CellIterator& iterator, int32_t frame);
    bool AddScene(CDopeSheetObj* scene, int32_t firstFrame, int32_t lastFrame);

    std::vector<std::unique_ptr<AS_SPCompositionOrder>> m_orders;
    std::vector<std::unique_ptr<AS_CellIterator>> m_iterators;
    std::unique_ptr<VS_Canvas> m_canvas;
    bool m_useRange = true;
    std::unique_ptr<CGraphicOps> m_ops;
    std::unique_ptr<AS_CameraView> m_view;
    UT_Matrix4 m_viewTransform = UT_Matrix4::Identity();
    int32_t m_mode = kMMX_ExportVisibleScenes;
    int32_t m_width = 320;
    int32_t m_height = 240;
    int32_t m_background = -1;
    bool m_transparency = true;
    // Where RenderNextFrame is: the scene's iterator, and whether its
    // current frame was rendered already.
    size_t m_nextScene = 0;
    bool m_nextStarted = false;
};
