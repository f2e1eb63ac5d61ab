/*
 * Shared base for interactive tool commands. It keeps the tracking flag and caches the peg
 * placement matrix and its inverse for the current frame. It also sets handle colours, broadcasts
 * changes, and looks up the document, scene and history from a tool context. The matrices are
 * recomputed lazily while m_matricesValid is 0, and document lookups fall back to m_document when
 * the context has none.
 */
#include "Interactive/DC_InteractiveCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Canvas/VS_CanvasObjBuilder.h"
#include "Canvas/VS_Color.h"
#include "Color/GR_PickingColorTransform.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Settings/SPO_SettingsMgr.h"
#include "Tools/SP_ToolContext.h"
#include "View/CGraphicOps.h"

DC_InteractiveCommand::DC_InteractiveCommand(SPO_SettingsMgr* settings) : m_settings(settings)
{
    m_placement.SetZero();
    m_inversePlacement.SetZero();
    UpdateMatrices();
}

DC_InteractiveCommand::~DC_InteractiveCommand() = default;

void DC_InteractiveCommand::BeginTracking(CAnimationSetObj*, AS_DopeSheetLevelObj*) { m_tracking = 1; }

void DC_InteractiveCommand::EndTracking(const SP_ToolContext&) { m_tracking = 0; }

void DC_InteractiveCommand::SetPickedPart(int32_t) {}

// Without settings, the frame is 0.
int32_t DC_InteractiveCommand::CurrentFrame() const { return m_settings ? m_settings->GetCurrentFrame() : 0; }

void DC_InteractiveCommand::UpdateMatrices()
{
    m_matricesValid = 1;
    // The placement is taken at the current frame with no level given, and the inverse is derived
    // from it on every update so the two stay in step.
    m_placement = AS_PegLevelObj::GetParentMatrix(CurrentFrame(), nullptr);
    m_inversePlacement.SetInverse(m_placement);
}

const UT_Matrix4& DC_InteractiveCommand::GetPlacementMatrix()
{
    // The getters recompute only while the cache is marked invalid; once it is valid, they return
    // the stored matrices.
    if (!m_matricesValid)
        UpdateMatrices();
    return m_placement;
}

const UT_Matrix4& DC_InteractiveCommand::GetInversePlacementMatrix()
{
    if (!m_matricesValid)
        UpdateMatrices();
    return m_inversePlacement;
}

void DC_InteractiveCommand::SetHandleColor(VS_CanvasObjBuilder& builder, const CGraphicOps& viewState)
{
    // Any non-zero render mode is treated as picking: the pick colour is used if a transform
    // exists, otherwise the colour is left unchanged; normal rendering draws handles black.
    if (viewState.GetRenderMode() != 0) {
        if (GR_PickingColorTransform* picking = viewState.GetPickingColorTransform()) {
            const CM_RGBA c = picking->GetPickColor();
            builder.SetColor(VS_Color(c.r, c.g, c.b, c.a));
        }
        return;
    }
    builder.SetColor(VS_Color(0, 0, 0, 255));
}

void DC_InteractiveCommand::SetColor(VS_CanvasObjBuilder& builder, uint32_t rgba)
{
    builder.SetColor(VS_Color(rgba & 0xFF, (rgba >> 8) & 0xFF, (rgba >> 16) & 0xFF, (rgba >> 24) & 0xFF));
}

void DC_InteractiveCommand::BroadcastChange(AS_DopeSheetLevelObj* level, int32_t changeCode) const
{
    // Without a document or a notifier, nothing is sent.
    AS_DopeSheetNotifProxy* notifier = m_document ? m_document->GetDopeSheetNotifProxy() : nullptr;
    if (!notifier)
        return;
    AS_DopeSheetUpdateData data;
    data.object = level;
    data.reason = changeCode;
    data.kind = AS_DopeSheetUpdateData::kSceneElements;
    notifier->Notify(data, nullptr);
}

CAnimationSetObj* DC_InteractiveCommand::DocumentOf(const SP_ToolContext& context) const
{
    // The context's animation set takes precedence over the stored document.
    return context.GetAnimationSet() ? context.GetAnimationSet() : m_document;
}

int32_t DC_InteractiveCommand::CurrentSceneId(const SP_ToolContext& context) const
{
    CAnimationSetObj* document = DocumentOf(context);
    CDopeSheetObj* scene = document ? document->GetCurrentScene() : nullptr;
    // -1 when there is no document or no current scene.
    return scene ? scene->GetSceneId() : -1;
}

UT_UndoRedoManager* DC_InteractiveCommand::HistoryOf(const SP_ToolContext& context)
{
    // The context's own history comes first, then its animation set's; with neither, the result is
    // null.
    if (context.GetCommandHistory())
        return context.GetCommandHistory();
    return context.GetAnimationSet() ? context.GetAnimationSet()->GetCommandHistory() : nullptr;
}
