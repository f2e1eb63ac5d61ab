/*
 * Renders one scene view's levels, either for display or for picking. Draw reads the frame and the
 * selected level, then PrepareView rebuilds the shared render list and sets the view matrices. The
 * list is then walked, with DrawLevel dispatching by kind. The view's own camera, and the selected
 * level outside the camera view, are held back and drawn last. The tool overlay follows, placed
 * with the selected level's matrix. In the picking pass (render mode 1), elements and cameras are
 * wrapped in pickable objects and no smoothing is applied.
 */
#include "SceneLayer/SP_SceneCanvasAdapter.h"

#include "SceneLayer/SP_DrawOriginAxes.h"
#include "SceneLayer/SP_SceneLayerSource.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Canvas/VS_Canvas.h"
#include "Color/GR_GraphicOpsHiliteColorTransform.h"
#include "Color/GR_PickingColorTransform.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Drawing/SP_CameraDrawingObj.h"
#include "Drawing/SP_ElementDrawingObj.h"
#include "Drawing/SP_PegDrawingObj.h"
#include "Levels/AS_BaseLevelElement.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Pickables/SP_PickableObject.h"
#include "Preferences/PR_Renderer.h"
#include "Render/AS_DopeSheetRenderData.h"
#include "Selection/SP_SelectionManager.h"
#include "Settings/SPO_SettingsMgr.h"
#include "Tools/SP_CanvasTool.h"
#include "View/CGraphicOps.h"
#include "Views/AS_View.h"

namespace {

// Depth function codes given to SetDepthFunc. LessEqual goes with records that compare depth;
// Always goes with those that do not.
constexpr int32_t kSP_SceneLayerDepthLessEqual = 1;
constexpr int32_t kSP_SceneLayerDepthAlways = 4;
// The three channels are equal, so the 0xBBGGRR byte order does not matter.
constexpr uint32_t kSP_SceneLayerAxesRgb = 0xC0C0C0;
constexpr double kSP_SceneLayerHiliteAmount = 0.6;

bool SP_SceneLayerIsPicking(const CGraphicOps& ops) { return ops.GetRenderMode() == 1; }

} // namespace

SP_SceneCanvasAdapter::SP_SceneCanvasAdapter(SP_SceneLayerSource* toolManager, SPO_SettingsMgr* settings,
                                             AS_View* view)
    : m_toolManager(toolManager), m_settings(settings), m_view(view)
{
}

// Shifts categories down by one and folds 0 and 1 into class 0: category 3 gives 2, category 1
// gives 0. In the camera view, Draw clears depth at the first record with a nonzero class.
int32_t SP_SceneCanvasAdapter::RenderClass(const AS_RenderElement& record)
{
    const int32_t category = AS_DopeSheetRenderData::GetCategory(record);
    return category > 1 ? category - 1 : 0;
}

void SP_SceneCanvasAdapter::ReadRendererSettings()
{
    const PR_Renderer& renderer = PR_Renderer::Instance();
    // Pegs and tools both follow the same fixed switch. All four values are read again at every
    // draw.
    m_smoothPegs = renderer.GetFixedSwitch();
    m_smoothTools = renderer.GetFixedSwitch();
    m_smoothDrawings = renderer.GetSmoothDrawings();
    m_transparency = renderer.GetTransparency();
}

// The render list has to be built before the matrices, because its bounds feed both the view
// matrix and the projection matrix. Pegs are listed only when settings exist and show them. The
// current tool is cached here for the whole draw.
void SP_SceneCanvasAdapter::PrepareView(CGraphicOps& ops, int32_t frame, int32_t selectedId)
{
    const UT_Rect& rect = ops.GetViewRect();
    m_view->SetViewSize(rect.x1 - rect.x0, rect.y1 - rect.y0);
    m_currentTool = m_toolManager->GetCurrentTool();
    const int32_t kind = m_view->GetViewKind();
    // Kinds outside 1 to 3 leave the ops' view kind unchanged.
    if (kind >= 1 && kind <= 3)
        ops.SetViewKind(kind);
    if (VS_Canvas* canvas = ops.GetCanvas())
        canvas->SetModelViewMatrix(UT_Matrix4::Identity());

    SP_SelectionMgrObservable& selection = SP_SelectionMgrObservable::Instance();
    AS_DopeSheetRenderData& list = m_toolManager->GetRenderData();
    list.Build(selection.GetCellIterator(), frame, selectedId, m_view->GetCamera(), true,
               m_settings && m_settings->GetShowPegs() != 0, kind);
    const UT_Box3 bounds = list.GetBounds();
    // Null when the iterator's order is not a scene-planning composition order.
    auto* order = dynamic_cast<AS_SPCompositionOrder*>(selection.GetCellIterator().GetOrder());
    ops.SetModelViewMatrix(m_view->GetViewMatrix(order, frame, bounds));
    ops.SetProjectionMatrix(m_view->GetProjectionMatrix(order, frame, bounds));
    ops.UpdateMatrices();
}

void SP_SceneCanvasAdapter::Draw(CGraphicOps& ops)
{
    VS_Canvas* canvas = ops.GetCanvas();
    if (!canvas || !m_toolManager || !m_view)
        return;
    m_frame = m_settings ? m_settings->GetCurrentFrame() : 0;
    AS_DopeSheetLevelObj* selectedLevel = SP_SelectionMgrObservable::Instance().GetSelectedLevel();
    // -1 means nothing is selected; DrawToolOverlay tests for it.
    const int32_t selectedId = selectedLevel ? selectedLevel->GetLevelId() : -1;
    ReadRendererSettings();
    PrepareView(ops, m_frame, selectedId);

    canvas->PushState();
    UT_Matrix4 selection = UT_Matrix4::Identity();
    m_toolShowsPathPoints = m_currentTool && m_currentTool->ShowsPathPoints() ? 1 : 0;
    const int32_t kind = ops.GetViewKind();
    const bool cameraView = kind == 1;
    if (kind == 2 || kind == 3)
        SP_DrawOriginAxes(ops, kSP_SceneLayerAxesRgb);

    const AS_DopeSheetRenderData& list = m_toolManager->GetRenderData();
    m_viewCamera = list.GetViewCamera();
    // applied holds the last depth compare state set, starting from the canvas's own state.
    // SetDepthTest then runs only when a record's compare value differs from it.
    int32_t applied = canvas->IsDepthCompareEnabled();
    if (cameraView) {
        if (!canvas->IsDepthTestEnabled())
            canvas->SetDepthTest(1, applied);
        canvas->SetDepthFunc(kSP_SceneLayerDepthAlways);
    }
    const AS_RenderElement* viewCameraRecord = nullptr;
    const AS_RenderElement* selectedRecord = nullptr;
    int32_t selectedCompare = 0;
    bool depthCleared = false;
    for (const AS_RenderElement& record : list.GetElements()) {
        AS_DopeSheetLevelObj* level = record.level;
        // The view's camera is skipped here and drawn after PopState, so it lies over the scene.
        if (level == m_viewCamera) {
            viewCameraRecord = &record;
        } else {
            // Records that are not scene elements compare depth (LessEqual); scene elements draw
            // with Always.
            const int32_t compare = AS_DopeSheetRenderData::IsNotSceneElement(record) ? 1 : 0;
            // Cleared at most once per draw: records from the first nonzero class on do not
            // compare against depth written by earlier classes.
            if (cameraView && !depthCleared && RenderClass(record) != 0) {
                canvas->ClearDepth();
                depthCleared = true;
            }
            if (compare != applied) {
                canvas->SetDepthTest(1, compare);
                canvas->SetDepthFunc(compare ? kSP_SceneLayerDepthLessEqual : kSP_SceneLayerDepthAlways);
                applied = compare;
            }
            const bool selected = level->GetLevelId() == selectedId;
            // In side and top views the selected level is deferred and drawn after the loop with
            // depth testing off, so nothing hides it. In the camera view it draws in place,
            // highlighted.
            if (!cameraView && selected) {
                selectedRecord = &record;
                selectedCompare = compare;
            } else {
                DrawLevel(ops, level, selected ? 1 : 0, record.matrix);
            }
        }
        // The matrix is captured even for the view camera. It stays the identity when no record
        // matches, and it places the tool overlay.
        if (level->GetLevelId() == selectedId)
            selection = record.matrix;
    }
    canvas->PopState();

    if (selectedRecord) {
        canvas->SetDepthTest(0, selectedCompare);
        DrawLevel(ops, selectedRecord->level, 1, selectedRecord->matrix);
    }
    canvas->SetDepthTest(0, 1);
    if (viewCameraRecord)
        DrawLevel(ops, viewCameraRecord->level, viewCameraRecord->level->GetLevelId() == selectedId ? 1 : 0,
                  viewCameraRecord->matrix);
    DrawToolOverlay(ops, selectedId, selection);
}

void SP_SceneCanvasAdapter::DrawToolOverlay(CGraphicOps& ops, int32_t selectedId, const UT_Matrix4& selection)
{
    // Tools draw their handles around the selection; with nothing selected
    // only the zoom tool has something to show, its marquee.
    if (!m_currentTool || (selectedId == -1 && !m_currentTool->DrawsOverlayWithoutSelection()))
        return;
    VS_Canvas* canvas = ops.GetCanvas();
    canvas->PushState();
    // Picking draws with no antialiasing or blending, so that pick colours are not mixed at edges.
    if (m_smoothTools && !SP_SceneLayerIsPicking(ops)) {
        canvas->SetAntialiasing(1);
        canvas->SetBlending(1);
    }
    canvas->SetModelViewMatrix(selection);
    // The settings are handed to the tool before every overlay draw.
    m_currentTool->SetSettingsMgr(m_settings);
    m_currentTool->DrawOverlay(ops);
    canvas->PopState();
}

void SP_SceneCanvasAdapter::DrawLevel(CGraphicOps& ops, AS_DopeSheetLevelObj* level, int32_t selected,
                                      const UT_Matrix4& matrix)
{
    // Kinds not listed below draw nothing.
    switch (level->GetKind()) {
    case kAS_VectorKind:
    case kAS_BitmapKind:
        DrawElementLevel(ops, level, selected, matrix);
        break;
    case kAS_PegKind:
        DrawPegLevel(ops, level, selected, matrix);
        break;
    case kAS_CameraKind:
        DrawCameraLevel(ops, level, selected, matrix);
        break;
    case kAS_MediaLinkKind:
        DrawMediaLinkLevel(ops, level, selected, matrix);
        break;
    default:
        break;
    }
}

void SP_SceneCanvasAdapter::DrawElementLevel(CGraphicOps& ops, AS_DopeSheetLevelObj* level, int32_t selected,
                                             const UT_Matrix4& matrix)
{
    DrawSceneElement(ops, level, selected, matrix, false);
}

void SP_SceneCanvasAdapter::DrawMediaLinkLevel(CGraphicOps& ops, AS_DopeSheetLevelObj* level, int32_t selected,
                                               const UT_Matrix4& matrix)
{
    DrawSceneElement(ops, level, selected, matrix, true);
}

// Shared by elements and media links; levels that are not AS_BaseLevelElement are skipped. For
// elements other than links, the element pass is set to 1 and restored on exit.
void SP_SceneCanvasAdapter::DrawSceneElement(CGraphicOps& ops, AS_DopeSheetLevelObj* level, int32_t selected,
                                             const UT_Matrix4& matrix, bool mediaLink)
{
    auto* element = dynamic_cast<AS_BaseLevelElement*>(level);
    if (!element)
        return;
    VS_Canvas* canvas = ops.GetCanvas();
    const int32_t picking = SP_SceneLayerIsPicking(ops) ? 1 : 0;
    const int32_t elementPass = ops.GetElementPass();
    if (!mediaLink)
        ops.SetElementPass(1);
    canvas->SetModelViewMatrix(matrix);
    SP_ElementDrawingObj* object = element->GetDrawingObject();
    object->SetPicking(picking);
    // The hilite transform is a local, so the previous transform is put back below before
    // returning.
    GR_GraphicOpsHiliteColorTransform hilite(kSP_SceneLayerHiliteAmount);
    GR_GraphicOpsColorTransform* previous = nullptr;
    if (picking)
        object->BeginPickable(ops, new SP_PickableDrawingLevelObj(element));
    else if (selected)
        previous = ops.SetColorTransform(&hilite);

    const int32_t kind = ops.GetViewKind();
    // Side and top views draw through the drawing object's own projections. Only the camera view
    // draws the frame directly.
    if (kind == 2) {
        object->DrawSideView(m_toolManager->GetAnimationSet(), ops, m_frame);
    } else if (kind == 3) {
        object->DrawTopView(m_toolManager->GetAnimationSet(), ops, m_frame);
    } else if (mediaLink) {
        level->DrawFrame(ops, m_frame);
    } else {
        canvas->PushState();
        // Smoothing takes precedence; transparency alone enables blending without antialiasing.
        if (m_smoothDrawings && !picking) {
            canvas->SetAntialiasing(1);
            canvas->SetBlending(1);
        } else if (m_transparency && !picking) {
            canvas->SetBlending(1);
        }
        level->DrawFrame(ops, m_frame);
        canvas->PopState();
    }

    if (picking)
        object->EndPickable(ops);
    else if (selected)
        ops.SetColorTransform(previous);
    if (!mediaLink)
        ops.SetElementPass(elementPass);
}

void SP_SceneCanvasAdapter::DrawPegLevel(CGraphicOps& ops, AS_DopeSheetLevelObj* level, int32_t selected,
                                         const UT_Matrix4& matrix)
{
    auto* peg = dynamic_cast<AS_PegLevelObj*>(level);
    if (!peg)
        return;
    VS_Canvas* canvas = ops.GetCanvas();
    const int32_t picking = SP_SceneLayerIsPicking(ops) ? 1 : 0;
    canvas->SetModelViewMatrix(matrix);
    const int32_t kind = SP_SelectionMgrObservable::Instance().GetSelectionKind();
    // When the selection is a path point or a peg part, the peg itself draws unselected.
    if (selected && (kind == SP_SelectionManager::kPathPoint || kind == SP_SelectionManager::kPegPart))
        selected = 0;
    canvas->PushState();
    if (m_smoothPegs && !picking) {
        canvas->SetAntialiasing(1);
        canvas->SetBlending(1);
    }
    // Pegs always depth-test with LessEqual, whatever compare state the loop in Draw applied.
    canvas->SetDepthTest(1, 1);
    canvas->SetDepthFunc(kSP_SceneLayerDepthLessEqual);
    SP_PegDrawingObj* object = peg->GetDrawingObject();
    object->SetPicking(picking);
    // Each display option reads 0 when there are no settings.
    const int32_t pivotPath = m_settings ? m_settings->GetShowPivotPath() : 0;
    const int32_t ghosts = m_settings ? m_settings->GetShowPegGhosts() : 0;
    const int32_t frames = m_settings ? m_settings->GetShowFrames() : 0;
    object->Draw(ops, pivotPath, ghosts, frames, m_frame, m_toolShowsPathPoints, selected);
    canvas->PopState();
}

void SP_SceneCanvasAdapter::DrawCameraLevel(CGraphicOps& ops, AS_DopeSheetLevelObj* level, int32_t selected,
                                            const UT_Matrix4& matrix)
{
    auto* camera = dynamic_cast<AS_CameraLevelObj*>(level);
    if (!camera)
        return;
    VS_Canvas* canvas = ops.GetCanvas();
    const int32_t picking = SP_SceneLayerIsPicking(ops) ? 1 : 0;
    const int32_t isViewCamera = level == m_viewCamera ? 1 : 0;
    canvas->SetModelViewMatrix(matrix);
    SP_CameraDrawingObj* object = camera->GetDrawingObject();
    object->SetPicking(picking);
    if (picking)
        object->BeginPickable(ops, new SP_PickableCameraLevelObj(camera));
    canvas->PushState();
    // Other cameras are smoothed. The view's own camera only blends, and only when transparency is
    // on. Picking skips both.
    if (!picking) {
        if (!isViewCamera) {
            canvas->SetAntialiasing(1);
            canvas->SetBlending(1);
        } else if (m_transparency) {
            canvas->SetBlending(1);
        }
    }
    object->Draw(ops, int16_t(m_frame), selected, isViewCamera, m_transparency);
    if (picking)
        object->EndPickable(ops);
    canvas->PopState();
}
