/*
 * Rotate drag for drawing elements. SetLevel accepts only AS_BaseLevelElement levels, and Draw
 * shows the gadget for the scene-planning selection and stores the handle and pivot points. Track
 * edits the element's angle or rotation pivot directly, in one of four ways chosen by the picked
 * handle, the target and the body-drag setting. EndTracking reads the result, restores the values
 * saved at BeginTracking and runs a DC_UpdateElementCommand carrying it through the history.
 */
#include "Interactive/DC_InteractiveRotateElementCommand.h"

#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Broadcast/AS_ScenePlanningSelection.h"
#include "Canvas/VS_Canvas.h"
#include "Commands/UT_UndoRedoManager.h"
#include "ElementCommands/DC_UpdateElementCommand.h"
#include "Interactive/DC_HandleDrawing.h"
#include "Levels/AS_BaseLevelElement.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Tools/SP_ToolContext.h"
#include "View/CGraphicOps.h"

#include <cmath>

bool DC_InteractiveRotateElementCommand::SetLevel(AS_DopeSheetLevelObj* level)
{
    // A level that is not an element clears the level field and is refused.
    m_element = dynamic_cast<AS_BaseLevelElement*>(level);
    SetLevelField(m_element ? level : nullptr);
    return m_element != nullptr;
}

bool DC_InteractiveRotateElementCommand::SetTarget(AS_DopeSheetLevelObj* level)
{
    // Only the command's own level can be the target; null always succeeds and clears it.
    if (level && level != GetLevel())
        return false;
    m_target = level;
    return true;
}

void DC_InteractiveRotateElementCommand::BeginTracking(CAnimationSetObj* document, AS_DopeSheetLevelObj* level)
{
    m_element = dynamic_cast<AS_BaseLevelElement*>(level);
    // The level is stored even when it is not an element; Track then does nothing because
    // m_element is null.
    SetLevelField(level);
    SetDocument(document);
    if (m_element) {
        // The mouse-down values: the body turn measures from m_savedRotation, the pivot shift from
        // m_savedPivot, and EndTracking restores one of them.
        m_savedPivot = m_element->GetRotationPivot();
        m_savedRotation = m_element->GetAngle();
    }
    SetTracking(1);
}

UT_Matrix4 DC_InteractiveRotateElementCommand::PlacementWithPosition() const
{
    const UT_Matrix4 translation = UT_Matrix4::Translation(
        UT_Vector3(m_element->GetPositionEW(), m_element->GetPositionNS(), m_element->GetPositionFB()));
    return translation * AS_PegLevelObj::GetParentMatrix(CurrentFrame(), m_element);
}

void DC_InteractiveRotateElementCommand::Draw(CGraphicOps& viewState)
{
    VS_Canvas* canvas = viewState.GetCanvas();
    const AS_ScenePlanningSelection& selection = AS_GetScenePlanningSelection();
    auto* selected =
        dynamic_cast<AS_BaseLevelElement*>(selection.selectedLevel ? selection.selectedLevel() : nullptr);
    // Drawn only with a canvas, handle interaction 1 and a selected element exposed at the current
    // frame.
    if (!canvas || viewState.GetHandleInteraction() != 1 || !selected || !IsLevelShownAt(selected, CurrentFrame()))
        return;
    // The selection replaces whatever element SetLevel or BeginTracking set.
    m_element = selected;
    BeginGadget(*canvas);
    const UT_Matrix4& mv = SavedModelView();
    const AS_BaseLevelElement& e = *m_element;
    const double sx = e.GetScalingPivotEW(), sy = e.GetScalingPivotNS();
    // The rotation pivot taken back through the scaling about the scaling
    // pivot; the handle sits on the scaling pivot.
    const UT_Vector3 c = mv.TransformPoint(UT_Vector3((e.GetRotationPivotEW() - sx) / e.GetScaleEW() + sx,
                                                      (e.GetRotationPivotNS() - sy) / e.GetScaleNS() + sy, 0));
    const UT_Vector3 h = mv.TransformPoint(UT_Vector3(sx, sy, 0));
    // The sign is kept: -370 becomes -10.
    const double rotation = std::fmod(e.GetAngle(), 360.0);
    const UT_Vector3 drawn = DrawGadget(viewState, *canvas, c, h, rotation);
    // Handle 1 is the square at the drawn rotation handle, turned with the element; handle 0 is
    // the pivot marker at c.
    CM_RGBA previous = BeginPickable(viewState, *canvas, 1);
    DC_DrawHandleSquare(viewState, drawn, -rotation);
    EndPickable(viewState, previous);
    previous = BeginPickable(viewState, *canvas, 0);
    AS_DrawPivotMarker(viewState, c, 0x969600, 10, viewState.GetRenderMode() == 1);
    EndPickable(viewState, previous);
    SetHandlePoint(drawn);
    SetPivotPoint(c);
    EndGadget(*canvas);
}

UT_Vector3 DC_InteractiveRotateElementCommand::Track(CGraphicOps& viewState, const UT_Vector3& m, bool constrain)
{
    if (!m_element)
        return m;
    // Set on every call, so the handle picked for this drag decides how EndTracking records it.
    m_pivotDrag = GetHandle() == 0 ? 1 : 0;
    if (m_pivotDrag && !m_target) {
        UT_Matrix4 inverse;
        // The mouse in the element's own frame becomes the pivot; the FB part of the pivot is left
        // as it is.
        inverse.SetInverse(PlacementWithPosition());
        const UT_Vector3 p = inverse.TransformPoint(m);
        m_element->SetRotationPivotEW(p.x);
        m_element->SetRotationPivotNS(p.y);
        BroadcastChange(m_element, AS_DopeSheetUpdateData::kElementChanged);
        return m;
    }
    if (m_target && GetBodyDragTurns()) {
        double swept = 0.0;
        if (!SweptSinceMouseDown(viewState, m, constrain, swept))
            return m;
        // Built from the saved angle and the whole sweep, so events don't accumulate: 350 saved
        // plus 20 swept gives fmod(370) = 10.
        m_element->SetAngle(std::fmod(m_savedRotation + swept, 360.0));
        BroadcastChange(m_element, AS_DopeSheetUpdateData::kElementChanged);
        return m;
    }
    if (m_target) {
        // A body barely turned gives no pivot that would shift it.
        if (std::fabs(std::fmod(m_element->GetAngle(), 360.0)) < 10.0)
            return m;
        const UT_Matrix4 w = PlacementWithPosition();
        UT_Matrix4 inverse;
        inverse.SetInverse(w);
        const UT_Vector3 s(m_savedPivot.GetX(), m_savedPivot.GetY(), 0);
        // The mouse-down taken at the world depth of the saved pivot.
        const UT_Vector3 down = MouseDownAtDepthOf(viewState, w.TransformPoint(s));
        // The drag in element coordinates, measured from the mouse-down.
        const UT_Vector3 d = inverse.TransformPoint(m) - inverse.TransformPoint(down);
        const UT_Vector3 p = PivotForDrag(Turn(m_element->GetAngle()), s, d);
        m_element->SetRotationPivotEW(p.x);
        m_element->SetRotationPivotNS(p.y);
        BroadcastChange(m_element, AS_DopeSheetUpdateData::kElementChanged);
        return m;
    }
    double delta = 0.0;
    UT_Vector3 handle;
    if (!AngleToHandle(GetPivotPoint(), GetHandlePoint(), m, delta, handle))
        return GetHandlePoint();
    if (constrain)
        delta = ConstrainAngle(delta);
    // Adds to the current angle, wrapped to under 360 in magnitude.
    m_element->SetAngle(std::fmod(m_element->GetAngle() + delta, 360.0));
    BroadcastChange(m_element, AS_DopeSheetUpdateData::kElementChanged);
    return handle;
}

void DC_InteractiveRotateElementCommand::EndTracking(const SP_ToolContext& context)
{
    UT_UndoRedoManager* history = HistoryOf(context);
    if (m_element && history) {
        DC_ElementChangeData d;
        int32_t kind = DC_UpdateElementCommand::kRotation;
        // A pivot drag, or a body drag that shifts the pivot, is recorded as the pivot; every
        // other drag as the angle.
        if ((m_target && !GetBodyDragTurns()) || m_pivotDrag) {
            kind = DC_UpdateElementCommand::kRotationPivot;
            d.x = m_element->GetRotationPivotEW();
            d.y = m_element->GetRotationPivotNS();
            d.z = m_element->GetRotationPivotFB();
            // Restoring before the update command lets the command apply the change itself, as one
            // undoable step.
            m_element->SetRotationPivot(m_savedPivot);
        } else {
            d.value = m_element->GetAngle();
            m_element->SetAngle(m_savedRotation);
        }
        DC_UpdateElementCommand update(DocumentOf(context), m_element->GetLevelId(), kind, d, CurrentSceneId(context));
        history->Execute(update, update.GetTitle().c_str());
    }
    // The target is cleared even when nothing was recorded.
    m_target = nullptr;
    SetTracking(0);
}
