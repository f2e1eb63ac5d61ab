/*
 * Rotate drag for pegs, whose rotation lives on a curve and whose pivot lives on a path, both
 * keyed at the current frame counted from the peg's start frame. Draw rebuilds the arm arrays for
 * the peg's child levels and registers the handles: 0 the pivot, 1 the rotation handle, and for
 * the arm at index k, 2k+2 its pivot and 2k+3 its handle. Track reads those arrays, the picked
 * handle, the target and the body-drag setting, and keys the curve or the path live. BeginTracking
 * clones both, so that EndTracking can hand the edited copy to a DC_UpdatePegCommand and put the
 * saved one back.
 */
#include "Interactive/DC_InteractiveRotatePegCommand.h"

#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Broadcast/AS_ScenePlanningSelection.h"
#include "Canvas/VS_Canvas.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Curves/C3DInterpolation.h"
#include "Curves/CFunctionBase.h"
#include "Interactive/DC_HandleDrawing.h"
#include "Interactive/DC_InteractiveScaleCommand.h"
#include "Levels/AS_BaseLevelElement.h"
#include "PegCommands/DC_UpdatePegCommand.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Settings/SPO_SettingsMgr.h"
#include "Tools/SP_ToolContext.h"
#include "View/CGraphicOps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Null when the selection provides no composition-order callback.
AS_SPCompositionOrder* DC_InteractiveRotatePegCommandOrder()
{
    const AS_ScenePlanningSelection& selection = AS_GetScenePlanningSelection();
    return selection.compositionOrder ? selection.compositionOrder() : nullptr;
}

UT_Vector3 DC_InteractiveRotatePegCommandVector(const C3DPoint& p) { return UT_Vector3(p.GetX(), p.GetY(), p.GetZ()); }

} // namespace

DC_InteractiveRotatePegCommand::DC_InteractiveRotatePegCommand(SPO_SettingsMgr* settings)
    : DC_InteractiveRotateCommand(settings)
{
}

DC_InteractiveRotatePegCommand::~DC_InteractiveRotatePegCommand() = default;

bool DC_InteractiveRotatePegCommand::SetLevel(AS_DopeSheetLevelObj* level)
{
    m_peg = dynamic_cast<AS_PegLevelObj*>(level);
    SetLevelField(m_peg ? level : nullptr);
    return m_peg != nullptr;
}

bool DC_InteractiveRotatePegCommand::SetTarget(AS_DopeSheetLevelObj* level)
{
    // A null target always succeeds and clears the target.
    if (!level) {
        m_target = nullptr;
        return true;
    }
    AS_SPCompositionOrder* order = DC_InteractiveRotatePegCommandOrder();
    if (!order || !m_peg)
        return false;
    const int32_t node = order->FindNode(m_peg->GetLevelId());
    // The loop ends only at a child of -2 or at a match, so only a direct child of the peg in the
    // composition order can become the target.
    for (int32_t n = 0;; ++n) {
        const int32_t child = order->GetChildNode(node, n);
        if (child == -2)
            return false;
        if (order->GetNodeLevel(child) == level) {
            m_target = level;
            return true;
        }
    }
}

// Direct children of the peg in composition order that have a level position, in child order;
// their indexes become the arm numbers.
std::vector<AS_DopeSheetLevelObj*> DC_InteractiveRotatePegCommand::ArmLevels() const
{
    std::vector<AS_DopeSheetLevelObj*> levels;
    AS_SPCompositionOrder* order = DC_InteractiveRotatePegCommandOrder();
    if (!order || !m_peg)
        return levels;
    const int32_t node = order->FindNode(m_peg->GetLevelId());
    for (int32_t n = 0;; ++n) {
        const int32_t child = order->GetChildNode(node, n);
        if (child == -2)
            break;
        C3DPoint position;
        if (AS_DopeSheetLevelObj* level = order->GetNodeLevel(child); AS_PegLevelObj::GetLevelPosition(level, position))
            levels.push_back(level);
    }
    return levels;
}

UT_Vector3 DC_InteractiveRotatePegCommand::GetPivot(CGraphicOps&)
{
    UT_Vector3 pivot = GetPivotPoint();
    // Arm handles come in pairs: 2 and 3 give arm 0, 4 and 5 arm 1; handles 0 and 1 keep the pivot
    // point's own depth.
    const int32_t arm = GetHandle() / 2 - 1;
    if (GetHandle() > 1 && arm < static_cast<int32_t>(m_armPoints.size()))
        pivot.z = m_armPoints[static_cast<size_t>(arm)].z;
    return pivot;
}

void DC_InteractiveRotatePegCommand::BeginTracking(CAnimationSetObj* document, AS_DopeSheetLevelObj* level)
{
    m_peg = dynamic_cast<AS_PegLevelObj*>(level);
    SetLevelField(level);
    SetDocument(document);
    // Left empty until the next Draw fills them.
    m_armPoints.clear();
    m_armPivots.clear();
    if (AS_CommonPegLevel* s = m_peg ? m_peg->GetCommon() : nullptr) {
        // Clones of the curve and path as they stood at mouse-down, held by the command until
        // EndTracking.
        m_savedRotation.reset(s->GetRotationCurve()->Clone(1));
        m_savedPivotPath.reset(s->GetPivotPath()->Clone(1));
    }
    SetTracking(1);
}

void DC_InteractiveRotatePegCommand::Draw(CGraphicOps& viewState)
{
    VS_Canvas* canvas = viewState.GetCanvas();
    const AS_ScenePlanningSelection& selection = AS_GetScenePlanningSelection();
    auto* selected = dynamic_cast<AS_PegLevelObj*>(selection.selectedLevel ? selection.selectedLevel() : nullptr);
    const int32_t frame = CurrentFrame();
    // Drawn only with a canvas, handle interaction 1, and a selected peg with shared data exposed
    // at the frame.
    if (!canvas || viewState.GetHandleInteraction() != 1 || !selected || !selected->GetCommon() ||
        !IsLevelShownAt(selected, frame))
        return;
    m_peg = selected;
    const UT_Matrix4 placement = AS_PegLevelObj::GetParentMatrix(frame, m_peg);
    const UT_Matrix4 m = m_peg->GetMatrixAt(frame) * placement;
    BeginGadget(*canvas);
    SetHandleColor(*canvas, viewState);
    const C3DPoint p = m_peg->GetInterpolatedPositionAt(frame);
    const double h = m_peg->GetScaleXAt(frame), v = m_peg->GetScaleYAt(frame);
    // Pivot type 0 takes the position divided by the scale, any other type the position minus
    // that: position (100,50) with scales 2 and 1 gives (50,50) or (50,0).
    const UT_Vector3 q = m_peg->GetCommon()->GetPivotType() == 0
                             ? UT_Vector3(p.GetX() / h, p.GetY() / v, 0)
                             : UT_Vector3(p.GetX() - p.GetX() / h, p.GetY() - p.GetY() / v, 0);
    const UT_Vector3 c = m.TransformPoint(q);
    // The rotation handle sits at the peg's position.
    const UT_Vector3 handle = m.TransformPoint(DC_InteractiveRotatePegCommandVector(p));
    // The curve is evaluated in the peg's own time, the frame minus its start frame.
    const double angle = m_peg->GetCommon()->GetRotationCurve()->Evaluate(frame - m_peg->GetStartFrame());
    const UT_Vector3 drawn = DrawGadget(viewState, *canvas, c, handle, angle);
    // Cleared on every draw so the array indexes match the handle ids registered below.
    m_armPoints.clear();
    m_armPivots.clear();
    m_armLevels.clear();
    // Without the arms setting the arrays stay empty and DrawArmHandles draws nothing.
    if (GetSettings() && GetSettings()->GetShowElementArms())
        DrawArms(viewState, *canvas, placement, q, p.GetZ());
    DrawArmHandles(viewState, *canvas);
    CM_RGBA previous = BeginPickable(viewState, *canvas, 0);
    AS_DrawPivotMarker(viewState, c, 0x969600, 10, viewState.GetRenderMode() == 1);
    EndPickable(viewState, previous);
    previous = BeginPickable(viewState, *canvas, 1);
    DC_DrawHandleSquare(viewState, drawn, -angle);
    EndPickable(viewState, previous);
    SetHandlePoint(drawn);
    SetPivotPoint(c);
    EndGadget(*canvas);
}

// One line per arm from the pivot at the child's depth to the child's position, then a depth axis
// spanning the depths of the peg's pivot and every shown child.
void DC_InteractiveRotatePegCommand::DrawArms(CGraphicOps& viewState, VS_CanvasObjBuilder& builder,
                                              const UT_Matrix4& placement, const UT_Vector3& q, double pivotDepth)
{
    const int32_t frame = CurrentFrame();
    double lowest = pivotDepth, highest = pivotDepth;
    for (AS_DopeSheetLevelObj* level : ArmLevels()) {
        C3DPoint position;
        AS_PegLevelObj::GetLevelPosition(level, position);
        m_armLevels.push_back(level);
        if (!IsLevelShownAt(level, frame)) {
            // A hidden child still takes a slot, with zero points, so the arm indexes stay aligned
            // with m_armLevels.
            m_armPoints.emplace_back(0, 0, 0);
            m_armPivots.emplace_back(0, 0, 0);
            continue;
        }
        const UT_Vector3 near = placement.TransformPoint(UT_Vector3(q.x, q.y, position.GetZ()));
        const UT_Vector3 far = placement.TransformPoint(DC_InteractiveRotatePegCommandVector(position));
        SetColor(builder, DC_HandleColor(viewState, 0xC0C0C0));
        builder.BeginLineStrip();
        builder.Vertex(near);
        builder.Vertex(far);
        builder.End();
        m_armPoints.push_back(far);
        m_armPivots.push_back(near);
        lowest = std::min<double>(lowest, position.GetZ());
        highest = std::max<double>(highest, position.GetZ());
    }
    // Everything at one depth: no axis.
    if (lowest == highest)
        return;
    // The depth axis: a marker every 4 pixels between the lowest and the
    // highest depth.
    const UT_Vector3 low = placement.TransformPoint(UT_Vector3(q.x, q.y, lowest));
    const UT_Vector3 high = placement.TransformPoint(UT_Vector3(q.x, q.y, highest));
    const double distance = (viewState.TransformToDevice(high) - viewState.TransformToDevice(low)).Length();
    // Example: 100 pixels between the ends gives 25 markers; a non-finite distance, or under 4
    // pixels, gives a plain line.
    const int32_t n = std::isfinite(distance) ? static_cast<int32_t>(distance * 0.25) : 0;
    if (n == 0) {
        SetColor(builder, DC_HandleColor(viewState, 0x969600));
        builder.BeginLineStrip();
        builder.Vertex(low);
        builder.Vertex(high);
        builder.End();
        return;
    }
    const double radius = SP_OffsetPointByPixels(viewState, high, 8, 0).Length();
    // Markers start at lowest and step upwards; the last sits one step below highest.
    const double step = (highest - lowest) / n;
    for (int32_t i = 0; i < n; ++i) {
        const UT_Vector3 at = placement.TransformPoint(UT_Vector3(q.x, q.y, lowest + i * step));
        DT_DrawOutlinedDisc(builder, at, UT_Vector3(0, 0, 1), radius, 3, VS_Color(DC_HandleColor(viewState, 0xFFFFFF)),
                            VS_Color(DC_HandleColor(viewState, 0x969600)));
    }
}

// One pivot marker and one square per shown arm, with ids 2k+2 and 2k+3; a hidden arm keeps its
// index, so its ids go unused.
void DC_InteractiveRotatePegCommand::DrawArmHandles(CGraphicOps& viewState, VS_CanvasObjBuilder& builder)
{
    const int32_t frame = CurrentFrame();
    for (size_t k = 0; k < m_armLevels.size(); ++k) {
        if (!IsLevelShownAt(m_armLevels[k], frame))
            continue;
        const int32_t index = static_cast<int32_t>(k);
        CM_RGBA previous = BeginPickable(viewState, builder, 2 * index + 2);
        AS_DrawPivotMarker(viewState, m_armPivots[k], 0x969600, 10, viewState.GetRenderMode() == 1);
        EndPickable(viewState, previous);
        const UT_Vector3 d = m_armPoints[k] - m_armPivots[k];
        previous = BeginPickable(viewState, builder, 2 * index + 3);
        // The square is turned by the arm's angle measured from the y axis.
        DC_DrawHandleSquare(viewState, m_armPoints[k], -std::atan2(d.x, d.y) * 180.0 / std::numbers::pi);
        EndPickable(viewState, previous);
    }
}

// Sets the rotation key at peg time r: an existing key at that frame takes the value, otherwise a
// key is added.
void DC_InteractiveRotatePegCommand::KeyRotation(double r, double value)
{
    CFunctionBase& curve = *m_peg->GetCommon()->GetRotationCurve();
    // A negative index means no key at r.
    const int16_t index = curve.FindPointIndexAtFrame(r);
    if (index >= 0) {
        double at = r;
        curve.SetPointValue(index, value, at);
    } else {
        curve.AddPoint(r, value);
    }
}

UT_Vector3 DC_InteractiveRotatePegCommand::Track(CGraphicOps& viewState, const UT_Vector3& m, bool constrain)
{
    AS_CommonPegLevel* s = m_peg ? m_peg->GetCommon() : nullptr;
    if (!s)
        return m;
    const int32_t frame = CurrentFrame();
    // Peg time of the key: frame 30 of a peg starting at 10 gives 20.
    const double r = frame - m_peg->GetStartFrame();
    if (m_target && GetBodyDragTurns()) {
        double swept = 0.0;
        // The whole sweep since the mouse-down is added to the saved curve's value, so 30 saved
        // and 45 swept keys 75 however many events came before.
        if (!m_savedRotation || !SweptSinceMouseDown(viewState, m, constrain, swept))
            return m;
        KeyRotation(r, m_savedRotation->Evaluate(r) + swept);
        BroadcastChange(m_peg, AS_DopeSheetUpdateData::kPegChanged);
        return m;
    }
    // A body drag without the turn setting shifts the pivot only for pivot type 0; other types
    // leave the peg unchanged.
    if (m_target)
        return s->GetPivotType() != 0 ? m : TrackTarget(viewState, m);
    // With no handle picked, nothing changes.
    if (GetHandle() < 0)
        return m;
    // Even handles, 0 and every arm pivot, all move the one pivot path; m_pivotDrag is set even
    // when the pivot type leaves the path untouched, so EndTracking records the path.
    if (GetHandle() % 2 == 0) {
        m_pivotDrag = 1;
        if (s->GetPivotType() != 0)
            return m;
        UT_Matrix4 inverse;
        inverse.SetInverse(AS_PegLevelObj::GetParentMatrix(frame, m_peg));
        const UT_Vector3 p = inverse.TransformPoint(m);
        // The mouse in the parent's frame is keyed into the pivot path at r, depth included.
        DC_InteractiveScaleCommand::KeyPath(*s->GetPivotPath(), r, C3DPoint(p.x, p.y, p.z));
        BroadcastChange(m_peg, AS_DopeSheetUpdateData::kPegChanged);
        return m;
    }
    UT_Vector3 centre = GetPivotPoint(), handle = GetHandlePoint();
    // Odd handles above 1 turn the peg from an arm: handle 5 uses arm 1, and the mouse comes back
    // unchanged if fewer than two arms were drawn.
    const int32_t arm = GetHandle() / 2 - 1;
    if (GetHandle() > 1) {
        if (arm >= static_cast<int32_t>(m_armPoints.size()))
            return m;
        handle = m_armPoints[static_cast<size_t>(arm)];
        // The centre is moved to the arm's depth so the angle is measured in the arm's plane.
        centre.z = handle.z;
    }
    double delta = 0.0;
    UT_Vector3 moved;
    // With the mouse on the centre the handle stays where it was.
    if (!AngleToHandle(centre, handle, m, delta, moved))
        return handle;
    if (constrain)
        delta = ConstrainAngle(delta);
    // A peg's keys are not wrapped: a turn past 360 degrees stays one.
    KeyRotation(r, s->GetRotationCurve()->Evaluate(r) + delta);
    BroadcastChange(m_peg, AS_DopeSheetUpdateData::kPegChanged);
    return moved;
}

UT_Vector3 DC_InteractiveRotatePegCommand::TrackTarget(CGraphicOps& viewState, const UT_Vector3& m)
{
    AS_CommonPegLevel* s = m_peg ? m_peg->GetCommon() : nullptr;
    const int32_t frame = CurrentFrame();
    // Needs a rotation of at least 10 degrees in magnitude at the frame, as in the element
    // command, and a saved pivot path.
    if (!s || !m_savedPivotPath || std::fabs(std::fmod(m_peg->GetRotationAt(frame), 360.0)) < 10.0)
        return m;
    m_pivotDrag = 1;
    const double r = frame - m_peg->GetStartFrame();
    // The peg's world frame at its path position.
    const UT_Matrix4 w = UT_Matrix4::Translation(DC_InteractiveRotatePegCommandVector(m_peg->GetPathPositionAt(frame))) *
                         AS_PegLevelObj::GetParentMatrix(frame, m_peg);
    UT_Matrix4 inverse;
    inverse.SetInverse(w);
    // The pivot as saved at mouse-down, at peg time r.
    const UT_Vector3 saved = DC_InteractiveRotatePegCommandVector(m_savedPivotPath->GetPositionAt(r));
    C3DPoint child;
    AS_PegLevelObj::GetLevelPosition(m_target, child);
    // The mouse-down is taken at the depth of the saved pivot's x and y combined with the dragged
    // child's depth.
    const UT_Vector3 down = MouseDownAtDepthOf(viewState, w.TransformPoint(UT_Vector3(saved.x, saved.y, child.GetZ())));
    const UT_Vector3 d = inverse.TransformPoint(m) - inverse.TransformPoint(down);
    // The turn includes the base angle as well as the animated rotation.
    const UT_Vector3 p = PivotForDrag(Turn(s->GetBaseAngle() + m_peg->GetRotationAt(frame)), saved, d);
    DC_InteractiveScaleCommand::KeyPath(*s->GetPivotPath(), r, C3DPoint(p.x, p.y, p.z));
    BroadcastChange(m_peg, AS_DopeSheetUpdateData::kPegChanged);
    return m;
}

void DC_InteractiveRotatePegCommand::EndTracking(const SP_ToolContext& context)
{
    AS_CommonPegLevel* s = m_peg ? m_peg->GetCommon() : nullptr;
    UT_UndoRedoManager* history = HistoryOf(context);
    // Nothing is recorded without shared data, a history and both saved clones.
    if (s && history && m_savedRotation && m_savedPivotPath) {
        DC_PegChangeData d;
        int32_t kind = DC_UpdatePegCommand::kRotationCurve;
        // A pivot drag, or a body drag that shifts the pivot, is recorded as the pivot path; every
        // other drag as the rotation curve.
        if (m_pivotDrag || (m_target && !GetBodyDragTurns())) {
            kind = DC_UpdatePegCommand::kPivotPath;
            // The edited path goes into the change data and the live path is restored from the
            // saved copy, so the update command applies the change through the history.
            d.path = s->GetPivotPath()->Clone(1);
            s->GetPivotPath()->CopyFrom(*m_savedPivotPath);
        } else {
            // Likewise for the curve: the edited copy is recorded and the saved one put back.
            d.curve = s->GetRotationCurve()->Clone(1);
            s->GetRotationCurve()->CopyFrom(*m_savedRotation, 1);
        }
        DC_UpdatePegCommand update(DocumentOf(context), m_peg->GetLevelId(), kind, d, CurrentSceneId(context));
        history->Execute(update, update.GetTitle().c_str());
    }
    // The saved clones are dropped and the drag state reset whether or not anything was recorded.
    m_savedRotation.reset();
    m_savedPivotPath.reset();
    m_target = nullptr;
    m_pivotDrag = 0;
    SetTracking(0);
}
