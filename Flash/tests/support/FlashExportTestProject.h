#pragma once
// A small project to export: scenes of vector levels whose cells repeat, a
// camera for scene planning, and a palette with gradients and a translucent
// colour.

#include "Project/CAnimationSetObj.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AS_VectorGraphicLevelObj;
class CDopeSheetObj;
class CM_Palette;
class GR_VectorDrawingObj;

class FlashExportTestProject {
public:
    // Scene 1 of 48 frames: a walk cycle of 12 drawings exposed twice each
    // over a still background (linear and radial gradients, a translucent
    // fill) and a level of lines only; scene 2 of 10 frames; a hidden
    // scene 3. Width and height are the camera's.
    FlashExportTestProject(int width = 500, int height = 375);
    ~FlashExportTestProject();
    FlashExportTestProject(const FlashExportTestProject&) = delete;
    FlashExportTestProject& operator=(const FlashExportTestProject&) = delete;

    CAnimationSetObj set;
    std::vector<CDopeSheetObj*> scenes;

    // Distinct non-empty cells a whole-movie export defines.
    static constexpr int kDistinctCells = 1 + 12 + 4 + 5;

    // Scene 1 seen by a camera that moves on a peg, its walk hung on a
    // rotated and scaled peg.
    void AddCameraMove();

    // A scene of `levels` vector levels over `frames` frames, each level's
    // cells cycling over `drawings` drawings of `strokes` lines.
    CDopeSheetObj* AddBenchScene(int frames, int levels, int drawings, int strokes);

    // A scene "Pictures" of 12 frames with two bitmap levels: an opaque
    // 24-bit picture 101 pixels wide in every frame; a half-transparent
    // 32-bit picture 101 wide in frames 0-5 and one 104 wide whose alpha
    // runs across it in frames 6-11.
    CDopeSheetObj* AddPictureScene();

    // An empty scene with its camera.
    CDopeSheetObj* AddScene(const char* name, int frames);
    AS_VectorGraphicLevelObj* AddLevel(CDopeSheetObj* scene, const char* name);
    // The drawing of the name at the frame; a new name takes `drawing`.
    void Expose(AS_VectorGraphicLevelObj* level, const std::string& name, int frame, GR_VectorDrawingObj* drawing);

private:
    uint64_t AddColor(const char* name, int type, const std::vector<std::vector<int>>& markers);

    CM_Palette* m_palette = nullptr;
    int m_width;
    int m_height;
};
