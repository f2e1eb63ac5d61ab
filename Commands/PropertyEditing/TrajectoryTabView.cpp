#include "PropertyEditing/TrajectoryTabView.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Curves/C3DInterpolation.h"
#include "Curves/CCatmullCurve.h"
#include "Curves/CCatmullPoint.h"
#include "Curves/CFunctionBase.h"
#include "MotionPathCommands/DC_UpdateSplineCommand.h"
#include "MotionPathCommands/DC_UpdateSplinePointCommand.h"
#include "PegCommands/DC_UpdatePegCommand.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Selection/SP_SelectionManager.h"

#include <cmath>

namespace {

constexpr int32_t TrajectoryTabViewKindPathPoint = 6;
constexpr int32_t TrajectoryTabViewKindPegPart = 7;

int32_t TrajectoryTabViewSceneId(CAnimationSetObj* set)
{
    CDopeSheetObj* scene = set->GetCurrentScene();
    return scene ? scene->GetSceneId() : 0;
}

double TrajectoryTabViewPointFrame(const AS_PegLevelObj& peg, const C3DFunctionPoint& point)
{
    return peg.GetStartFrame() + point.GetTime();
}

// The scene frame an edit applies to, from what the selection holds.
double TrajectoryTabViewEditFrame(const AS_PegLevelObj& peg, const C3DFunctionPoint* point,
                                  const TrajectoryValue& value)
{
    const int32_t kind = SP_SelectionManager::Instance().GetSelectionKind();
    if (kind == TrajectoryTabViewKindPathPoint && point)
        return TrajectoryTabViewPointFrame(peg, *point);
    if (kind == TrajectoryTabViewKindPegPart)
        return value.frame;
    return 0.0;
}

// Adds a key to a copy of the curve and puts the copy in place through the
// history, so that the key belongs to the undo step of the edit it serves.
void TrajectoryTabViewRecordKey(CAnimationSetObj* set, AS_PegLevelObj& peg, int32_t curveKind,
                                const CFunctionBase& curve, double rel, double value, UT_UndoRedoManager& history)
{
    DC_PegChangeData data;
    data.curve = curve.Clone(1);
    data.curve->AddPoint(rel, value);
    DC_UpdatePegCommand insert(set, peg.GetLevelId(), curveKind, data, TrajectoryTabViewSceneId(set));
    history.Execute(insert, insert.GetTitle().c_str());
}

void TrajectoryTabViewRecordPivotPoint(CAnimationSetObj* set, AS_PegLevelObj& peg, const C3DInterpolation& path,
                                       double rel, UT_UndoRedoManager& history)
{
    DC_PegChangeData data;
    data.path = path.Clone(1);
    int16_t index = -1;
    data.path->AddPoint(path.GetPositionAt(rel), rel, index, false);
    DC_UpdatePegCommand insert(set, peg.GetLevelId(), DC_UpdatePegCommand::kPivotPath, data,
                               TrajectoryTabViewSceneId(set));
    history.Execute(insert, insert.GetTitle().c_str());
}

int16_t TrajectoryTabViewPivotIndexAt(const C3DFunction& path, double rel)
{
    for (const C3DFunctionPoint* p : path.GetPoints())
        if (p->GetTime() == rel)
            return p->GetIndex();
    return -1;
}

// Fills the command's record; missing keys are recorded first, into the open
// group. Returns the command kind, or -1 for an edit the tab never sends.
int32_t TrajectoryTabViewPrepare(CAnimationSetObj* set, AS_PegLevelObj& peg, int32_t which, double rel,
                                 const TrajectoryValue& v, double frame, UT_UndoRedoManager& history,
                                 DC_SplineChangeData& d)
{
    AS_CommonPegLevel& s = *peg.GetCommon();
    switch (which) {
    case 0: {
        const double angle = v.value - s.GetBaseAngle();
        if (!s.GetRotationCurve()->FindPointAtFrame(rel))
            TrajectoryTabViewRecordKey(set, peg, DC_UpdatePegCommand::kRotationCurve, *s.GetRotationCurve(), rel,
                                       angle, history);
        d.index = s.GetRotationCurve()->FindPointIndexAtFrame(rel);
        d.value = angle;
        return DC_UpdateSplineCommand::kRotationKey;
    }
    case 1: {
        if (TrajectoryTabViewPivotIndexAt(*s.GetPivotPath(), rel) < 0)
            TrajectoryTabViewRecordPivotPoint(set, peg, *s.GetPivotPath(), rel, history);
        d.index = TrajectoryTabViewPivotIndexAt(*s.GetPivotPath(), rel);
        d.point = C3DPoint(v.ew, v.value, peg.GetInterpolatedPositionAt(frame).GetZ());
        return DC_UpdateSplineCommand::kPivotPoint;
    }
    case 2: {
        const bool proportional = s.GetProportionalScaling() != 0;
        if (!s.GetScaleNSCurve()->FindPointAtFrame(rel)) {
            const double at = s.GetScaleNSCurve()->Evaluate(rel);
            TrajectoryTabViewRecordKey(set, peg, DC_UpdatePegCommand::kScaleNSCurve, *s.GetScaleNSCurve(), rel, at,
                                       history);
            if (proportional && !s.GetScaleEWCurve()->FindPointAtFrame(rel))
                TrajectoryTabViewRecordKey(set, peg, DC_UpdatePegCommand::kScaleEWCurve, *s.GetScaleEWCurve(), rel,
                                           at, history);
        }
        d.verticalIndex = s.GetScaleNSCurve()->FindPointIndexAtFrame(rel);
        d.verticalValue = v.value / s.GetBaseScaleY();
        if (s.GetProportionalScaling() != 1)
            return DC_UpdateSplineCommand::kScaleNSKey;
        d.horizontalIndex = d.verticalIndex;
        d.horizontalValue = d.verticalValue;
        return DC_UpdateSplineCommand::kScaleKeys;
    }
    case 3: {
        const double value = v.value / s.GetBaseScaleX();
        if (!s.GetScaleEWCurve()->FindPointAtFrame(rel))
            TrajectoryTabViewRecordKey(set, peg, DC_UpdatePegCommand::kScaleEWCurve, *s.GetScaleEWCurve(), rel,
                                       value, history);
        d.horizontalIndex = s.GetScaleEWCurve()->FindPointIndexAtFrame(rel);
        d.horizontalValue = value;
        return DC_UpdateSplineCommand::kScaleEWKey;
    }
    default: return -1;
    }
}

void TrajectoryTabViewRecordPointChange(CAnimationSetObj* set, AS_PegLevelObj& peg, int32_t kind,
                                        const DC_SplinePointData& d)
{
    DC_UpdateSplinePointCommand command(set, peg.GetLevelId(), kind, 0, &d, TrajectoryTabViewSceneId(set));
    if (UT_UndoRedoManager* history = set->GetCommandHistory())
        history->Execute(command, command.GetTitle().c_str());
}

} // namespace

int32_t TrajectoryTabView_getPointInfo(AS_PegLevelObj* peg, C3DFunctionPoint* point, TrajectoryPointInfo* info)
{
    if (!peg || !point || !info || !peg->GetCommon())
        return 0;
    const AS_CommonPegLevel& s = *peg->GetCommon();
    const double rel = point->GetTime();
    const double frame = peg->GetStartFrame() + rel;
    info->frame = frame + 1;
    info->rotation = s.GetBaseAngle() + s.GetRotationCurve()->Evaluate(rel);
    info->lockInTime = point->IsLockedInTime() ? 1 : 0;
    info->positionNS = peg->GetOffsetNS() + point->GetY();
    info->positionEW = peg->GetOffsetEW() + point->GetX();
    info->positionFB = peg->GetOffsetFB() + point->GetZ();
    const C3DPoint pivot = peg->GetInterpolatedPositionAt(frame);
    info->pivotNS = pivot.GetY();
    info->pivotEW = pivot.GetX();
    info->scaleNS = s.GetBaseScaleY() * s.GetScaleNSCurve()->Evaluate(rel);
    info->scaleEW = s.GetBaseScaleX() * s.GetScaleEWCurve()->Evaluate(rel);
    if (const auto* key = dynamic_cast<const CCatmullPoint*>(point)) {
        info->tension = key->GetTension();
        info->continuity = key->GetContinuity();
        info->bias = key->GetBias();
    }
    info->lockInTimeAgain = info->lockInTime;
    info->first = rel == 0.0 ? 1 : 0;
    info->last = rel == s.GetLength() - 1 ? 1 : 0;
    info->proportionalScaling = s.GetProportionalScaling();
    return 1;
}

int32_t TrajectoryTabView_changeValue(AS_PegLevelObj* peg, CAnimationSetObj* set, C3DFunctionPoint* point,
                                      int32_t which, const TrajectoryValue* value)
{
    if (!peg || !set || !value || !peg->GetCommon())
        return 0;
    UT_UndoRedoManager* history = set->GetCommandHistory();
    if (!history)
        return 0;
    const double frame = TrajectoryTabViewEditFrame(*peg, point, *value);
    const double rel = frame - peg->GetStartFrame();
    history->BeginGroup();
    DC_SplineChangeData d;
    const int32_t kind = TrajectoryTabViewPrepare(set, *peg, which, rel, *value, frame, *history, d);
    if (kind < 0) {
        history->CancelGroup();
        return 1;
    }
    DC_UpdateSplineCommand command(set, peg->GetLevelId(), kind, &d, TrajectoryTabViewSceneId(set));
    const UT_String title = command.GetTitle();
    history->Execute(command, title.c_str());
    history->EndGroup(title.c_str());
    return 1;
}

int32_t TrajectoryTabView_changePointProperty(AS_PegLevelObj* peg, CAnimationSetObj* set, C3DFunctionPoint* point,
                                              int32_t which, const TrajectoryValue* value)
{
    if (!peg || !set || !point || !value)
        return 0;
    static constexpr int32_t kKinds[] = {DC_UpdateSplinePointCommand::kMove, DC_UpdateSplinePointCommand::kTension,
                                         DC_UpdateSplinePointCommand::kContinuity, DC_UpdateSplinePointCommand::kBias};
    if (which < 0 || which > 3)
        return 1;
    DC_SplinePointData d;
    d.index = point->GetIndex();
    if (which == 0)
        d.point = C3DPoint(static_cast<float>(value->ew - peg->GetOffsetEW()),
                           static_cast<float>(value->value - peg->GetOffsetNS()),
                           static_cast<float>(value->fb - peg->GetOffsetFB()));
    else
        d.value = static_cast<float>(value->value);
    TrajectoryTabViewRecordPointChange(set, *peg, kKinds[which], d);
    return 1;
}

int32_t TrajectoryTabView_lockInTime(AS_PegLevelObj* peg, CAnimationSetObj* set, C3DFunctionPoint* point,
                                     int32_t lock)
{
    if (!peg || !set || !point || !peg->GetCommon())
        return 0;
    const double frame = TrajectoryTabViewPointFrame(*peg, *point);
    if (lock == 0) {
        TrajectoryTabView_setLockInTime(peg, set, point->GetIndex(), frame, 0);
        return 1;
    }
    const double below = std::floor(frame);
    const double first = frame - below < 0.5 ? below : below + 1;
    const double second = frame - below < 0.5 ? below + 1 : below;
    const CCatmullCurve& path = *peg->GetCommon()->GetPath();
    double chosen = first;
    if (path.FindPointAtTime(first - peg->GetStartFrame()) >= 0) {
        if (path.FindPointAtTime(second - peg->GetStartFrame()) >= 0)
            return 0;
        chosen = second;
    }
    TrajectoryTabView_setLockInTime(peg, set, point->GetIndex(), chosen, 1);
    return 1;
}

void TrajectoryTabView_setLockInTime(AS_PegLevelObj* peg, CAnimationSetObj* set, int16_t pointIndex,
                                     double sceneFrame, uint8_t lock)
{
    if (!peg || !set)
        return;
    DC_SplinePointData d;
    d.index = pointIndex;
    d.frame = sceneFrame;
    d.lock = lock;
    TrajectoryTabViewRecordPointChange(set, *peg, DC_UpdateSplinePointCommand::kLockInTime, d);
}

int32_t TrajectoryTabView_defaultAddFrame(AS_PegLevelObj* peg) { return peg ? peg->GetStartFrame() + 1 : 1; }
