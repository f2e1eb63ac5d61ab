#pragma once

// A project of two visible scenes (and a hidden one between them), each
// seen through its own camera, whose vector levels show a band that moves
// from frame to frame, and a sound level per visible scene. Frames are also
// drawn straight through Cairo, one fresh canvas each, for comparison.

#include "Bitmap/BM_PixelMap.h"
#include "Project/CAnimationSetObj.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDopeSheetObj;
class AS_VectorGraphicLevelObj;
class CM_Palette;

class FrameCacheScene {
public:
    // `lengths`: the scenes' lengths as the cell iterator reports them.
    // `soundAt`: where each scene's sound starts (-1: no sound level).
    FrameCacheScene(const std::vector<int32_t>& lengths, int32_t soundAt = -1, int32_t levels = 2,
                    int32_t strokes = 3);
    ~FrameCacheScene();
    FrameCacheScene(const FrameCacheScene&) = delete;
    FrameCacheScene& operator=(const FrameCacheScene&) = delete;

    // The scene's frame through its camera on white, ARGB, drawn alone.
    std::unique_ptr<BM_PixelMap<BM_PixelArgb32>> DrawFrame(CDopeSheetObj* scene, int32_t frame, int32_t width,
                                                          int32_t height);

    CAnimationSetObj set;
    std::vector<CDopeSheetObj*> visibleScenes;
    CDopeSheetObj* hiddenScene = nullptr;

private:
    CDopeSheetObj* AddScene(int32_t length, int32_t soundAt, int32_t levels, int32_t strokes);
    uint64_t AddColor(uint8_t r, uint8_t g, uint8_t b);

    CM_Palette* m_palette = nullptr;
    struct Sounds;
    std::unique_ptr<Sounds> m_sounds;
};
