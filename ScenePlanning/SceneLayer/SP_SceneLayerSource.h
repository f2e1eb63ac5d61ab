#pragma once

class AS_DopeSheetRenderData;
class CAnimationSetObj;
class SP_CanvasTool;

// What the scene layer reads of the scene-planning tool manager at every
// draw. The manager sits above the layer's library, so the view that makes
// the layer hands it this face of the manager.
class SP_SceneLayerSource {
public:
    virtual ~SP_SceneLayerSource() = default;

    // Never null while a view draws.
    virtual SP_CanvasTool* GetCurrentTool() = 0;
    virtual CAnimationSetObj* GetAnimationSet() = 0;
    // The render list shared by the three views and the tools: the layer
    // rebuilds it at every draw, so the last view drawn leaves its list.
    virtual AS_DopeSheetRenderData& GetRenderData() = 0;
};
