#pragma once

#include "Geometry/UT_Matrix4.h"
#include "View/CCanvasObj.h"

#include <cstdint>

class AS_DopeSheetLevelObj;
struct AS_RenderElement;
class AS_View;
class CGraphicOps;
class SPO_SettingsMgr;
class SP_CanvasTool;
class SP_SceneLayerSource;

// The scene layer of a camera, side or top view: at every draw it rebuilds
// the shared render list for the current scene-planning frame, sets the
// view's matrices and draws every level through its scene drawing object
// (in the camera view the drawing elements draw their own content), with
// the selection highlighted, pickables registered during a picking pass,
// and the current tool's overlay on top.
class SP_SceneCanvasAdapter : public CCanvasObj {
public:
    SP_SceneCanvasAdapter(SP_SceneLayerSource* toolManager, SPO_SettingsMgr* settings, AS_View* view);
    ~SP_SceneCanvasAdapter() override = default;

    void Draw(CGraphicOps& ops) override;

    void SetCurrentTool(SP_CanvasTool* tool) { m_currentTool = tool; }
    // The four renderer switches of the preferences.
    void ReadRendererSettings();
    void PrepareView(CGraphicOps& ops, int32_t frame, int32_t selectedId);
    void DrawLevel(CGraphicOps& ops, AS_DopeSheetLevelObj* level, int32_t selected, const UT_Matrix4& matrix);
    void DrawElementLevel(CGraphicOps& ops, AS_DopeSheetLevelObj* level, int32_t selected, const UT_Matrix4& matrix);
    void DrawMediaLinkLevel(CGraphicOps& ops, AS_DopeSheetLevelObj* level, int32_t selected,
                            const UT_Matrix4& matrix);
    void DrawPegLevel(CGraphicOps& ops, AS_DopeSheetLevelObj* level, int32_t selected, const UT_Matrix4& matrix);
    void DrawCameraLevel(CGraphicOps& ops, AS_DopeSheetLevelObj* level, int32_t selected, const UT_Matrix4& matrix);

    // The render classes of the list: 0 for the drawing elements (and what
    // draws nothing), above 0 for everything sorted after them. In the
    // camera view the depth buffer is cleared once before the first record
    // of a non-zero class, so that pegs and cameras are never hidden by the
    // drawings' depth.
    static int32_t RenderClass(const AS_RenderElement& record);

private:
    // Element and media-link levels share all but the element-pass word and
    // the canvas state around their own drawing.
    void DrawSceneElement(CGraphicOps& ops, AS_DopeSheetLevelObj* level, int32_t selected,
                          const UT_Matrix4& matrix, bool mediaLink);
    void DrawToolOverlay(CGraphicOps& ops, int32_t selectedId, const UT_Matrix4& selection);

    SP_CanvasTool* m_currentTool = nullptr;
    SP_SceneLayerSource* m_toolManager;
    SPO_SettingsMgr* m_settings;
    AS_View* m_view;
    AS_DopeSheetLevelObj* m_viewCamera = nullptr;
    int32_t m_smoothPegs = 1;
    int32_t m_smoothDrawings = 0;
    int32_t m_smoothTools = 1;
    int32_t m_transparency = 0;
    int32_t m_toolShowsPathPoints = 1;
    int32_t m_frame = 0;
};
