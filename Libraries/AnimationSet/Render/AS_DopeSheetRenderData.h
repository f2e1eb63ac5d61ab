#pragma once

#include "Geometry/UT_Box3.h"
#include "Geometry/UT_Matrix4.h"

#include <cstdint>
#include <set>

class AS_CameraLevelObj;
class AS_CellIterator;
class AS_DopeSheetLevelObj;

// One thing a scene shows at a frame: a level with its world matrix and the
// position of its column in the scene-planning order.
struct AS_RenderElement {
    UT_Matrix4 matrix;
    int32_t depth = 0;
    AS_DopeSheetLevelObj* level = nullptr;
    // The drawing category, fixed when the element is listed (see
    // AS_DopeSheetRenderData::GetCategory).
    int32_t category = 0;
};

// Drawing order: lower categories first; among category 1 (drawings and,
// with the 2D renderer, cameras) nearer z first; otherwise the later column
// first.
struct AS_RenderElementOrder {
    bool operator()(const AS_RenderElement& a, const AS_RenderElement& b) const;
};

// What a scene shows at one frame, in drawing order, with the box around it.
// Built once per drawn frame by the canvases, the exporters and playback.
class AS_DopeSheetRenderData {
public:
    using ElementList = std::multiset<AS_RenderElement, AS_RenderElementOrder>;

    AS_DopeSheetRenderData() = default;
    virtual ~AS_DopeSheetRenderData() = default;

    // Walks the iterator's scene-planning order (a copy of the iterator).
    // Elements are listed when their node is visible and exported, or when
    // they are the current level; pegs and cameras only with
    // `pegsAndCameras`, pegs then also all with `allPegs`. The bounds take
    // the drawings' rectangles, the boxes of the media that media links show,
    // the pegs' paths and the boxes of the cameras' drawings in the view
    // kind `cameraBoxOption`, but not the view camera's own.
    void Build(const AS_CellIterator& iterator, int32_t frame, int32_t currentLevelId, AS_CameraLevelObj* viewCamera,
               bool pegsAndCameras, bool allPegs, int32_t cameraBoxOption);

    const ElementList& GetElements() const { return m_elements; }
    UT_Box3 GetBounds() const { return m_bounds; }
    void GetMinMax(UT_Vector3& min, UT_Vector3& max) const;
    AS_CameraLevelObj* GetViewCamera() const { return m_viewCamera; }

    // 1 drawing (and camera with the 2D renderer), 2 peg, 3 camera with the
    // OpenGL renderer, 4 a second element type, 0 nothing to draw.
    static int32_t GetCategory(const AS_DopeSheetLevelObj& level);
    static int32_t GetCategory(const AS_RenderElement& element) { return element.category; }
    static bool IsDrawable(const AS_RenderElement& element);
    // Pegs and cameras.
    static bool IsNotSceneElement(const AS_RenderElement& element);

private:
    void AddBox(const UT_Box3& box);
    // The box's eight corners through the matrix.
    void AddPlacedBox(const UT_Box3& box, const UT_Matrix4& matrix);

    ElementList m_elements;
    AS_CameraLevelObj* m_viewCamera = nullptr;
    UT_Box3 m_bounds;
};
