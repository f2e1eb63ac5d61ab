/*
 * Reads and edits a peg's motion path and the rotation, pivot and scale curves in its common part,
 * recording each edit as an undo step in the animation set's history. A scene frame is the peg's
 * start frame plus a point's time, shown one higher. changeValue opens a history group, records
 * any key the edit needs, then the spline command, so one undo removes both. trackSlider previews
 * a slider drag with no undo step, keeping every point's values in one static vector, and
 * commitSlider restores the start values, records one command and empties that vector.
 */
#include "PropertyEditing/TrajectoryTabView.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Curves/C3DInterpolation.h"
#include "Curves/CCatmullCurve.h"
#include "Curves/CCatmullPoint.h"
#include "Curves/CFunctionBase.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "MotionPathCommands/DC_AddSplinePointCommand.h"
#include "MotionPathCommands/DC_DeleteSplinePointCommand.h"
#include "MotionPathCommands/DC_UpdateSplineCommand.h"
#include "MotionPathCommands/DC_UpdateSplinePointCommand.h"
#include "PegCommands/DC_UpdatePegCommand.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Selection/SP_SelectionManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Selection-manager kinds: a selected path point and a selected peg part.
constexpr int32_t TrajectoryTabViewKindPathPoint = 6;
constexpr int32_t TrajectoryTabViewKindPegPart = 7;

int32_t TrajectoryTabViewSceneId(CAnimationSetObj* set)
{
    CDopeSheetObj* scene = set->GetCurrentScene();
    return scene ? scene->GetSceneId() : 0;
}

// Scene frame of a path point: start frame 10 and time 4.5 give 14.5.
double TrajectoryTabViewPointFrame(const AS_PegLevelObj& peg, const C3DFunctionPoint& point)
{
    return peg.GetStartFrame() + point.GetTime();
}

// The scene frame an edit applies to, from what the selection holds.
double TrajectoryTabViewEditFrame(const AS_PegLevelObj& peg, const C3DFunctionPoint* point,
                                  const TrajectoryValue& value)
{
    // With a path point selected, the point's own frame is used; with a peg part selected, the
    // frame typed into the tab; any other selection kind, or a path-point selection with no point,
    // gives frame 0.
    const int32_t kind = SP_SelectionMgrObservable::Instance().GetSelectionKind();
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
    // The key is added to a clone, and the command puts the clone in place; running it under its
    // own title lands it in the group the caller has open.
    DC_PegChangeData data;
    data.curve = curve.Clone(1);
    data.curve->AddPoint(rel, value);
    DC_UpdatePegCommand insert(set, peg.GetLevelId(), curveKind, data, TrajectoryTabViewSceneId(set));
    history.Execute(insert, insert.GetTitle().c_str());
}

void TrajectoryTabViewRecordPivotPoint(CAnimationSetObj* set, AS_PegLevelObj& peg, const C3DInterpolation& path,
                                       double rel, UT_UndoRedoManager& history)
{
    // The new pivot point is placed where the path already is at rel, so the path keeps its shape;
    // the index out-parameter starts at -1.
    DC_PegChangeData data;
    data.path = path.Clone(1);
    int16_t index = -1;
    data.path->AddPoint(path.GetPositionAt(rel), rel, index, false);
    DC_UpdatePegCommand insert(set, peg.GetLevelId(), DC_UpdatePegCommand::kPivotPath, data,
                               TrajectoryTabViewSceneId(set));
    history.Execute(insert, insert.GetTitle().c_str());
}

// Linear scan that matches only an exact time, so rel 3.0 finds a point at 3.0 but not one at
// 2.999; -1 when none matches.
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
    // The caller has already checked that the common part is non-null.
    AS_CommonPegLevel& s = *peg.GetCommon();
    switch (which) {
    case 0: {
        // Rotation keys hold the offset from the base angle: typed 30 on base 10 stores 20.
        const double angle = v.value - s.GetBaseAngle();
        // A missing key is recorded first, so the index lookup below finds it.
        if (!s.GetRotationCurve()->FindPointAtFrame(rel))
            TrajectoryTabViewRecordKey(set, peg, DC_UpdatePegCommand::kRotationCurve, *s.GetRotationCurve(), rel,
                                       angle, history);
        d.index = s.GetRotationCurve()->FindPointIndexAtFrame(rel);
        d.value = angle;
        return DC_UpdateSplineCommand::kRotationKey;
    }
    case 1: {
        // The index is looked up again after adding, because the point lives in the clone that the
        // command installed.
        if (TrajectoryTabViewPivotIndexAt(*s.GetPivotPath(), rel) < 0)
            TrajectoryTabViewRecordPivotPoint(set, peg, *s.GetPivotPath(), rel, history);
        d.index = TrajectoryTabViewPivotIndexAt(*s.GetPivotPath(), rel);
        // North-south comes from value and east-west from ew; depth is kept at the peg's current
        // interpolated position at the frame.
        d.point = C3DPoint(v.ew, v.value, peg.GetInterpolatedPositionAt(frame).GetZ());
        return DC_UpdateSplineCommand::kPivotPoint;
    }
    case 2: {
        // Missing scale keys are recorded with the curve's current value at rel, so the spline
        // command that follows makes the change.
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
        // The key is the typed scale over the base: typed 2 on base 0.5 gives 4.
        d.verticalValue = v.value / s.GetBaseScaleY();
        // Only a proportional-scaling value of exactly 1 also sets the east-west key, to the same
        // index and value.
        if (s.GetProportionalScaling() != 1)
            return DC_UpdateSplineCommand::kScaleNSKey;
        d.horizontalIndex = d.verticalIndex;
        d.horizontalValue = d.verticalValue;
        return DC_UpdateSplineCommand::kScaleKeys;
    }
    case 3: {
        // Unlike the north-south case, a missing east-west key is recorded with the new value
        // itself.
        const double value = v.value / s.GetBaseScaleX();
        if (!s.GetScaleEWCurve()->FindPointAtFrame(rel))
            TrajectoryTabViewRecordKey(set, peg, DC_UpdatePegCommand::kScaleEWCurve, *s.GetScaleEWCurve(), rel,
                                       value, history);
        d.horizontalIndex = s.GetScaleEWCurve()->FindPointIndexAtFrame(rel);
        d.horizontalValue = value;
        return DC_UpdateSplineCommand::kScaleEWKey;
    }
    // An unknown which gives -1, and the caller then cancels the group.
    default: return -1;
    }
}

// One point, never all (apply-to-all 0); without a history nothing is recorded.
void TrajectoryTabViewRecordPointChange(CAnimationSetObj* set, AS_PegLevelObj& peg, int32_t kind,
                                        const DC_SplinePointData& d)
{
    DC_UpdateSplinePointCommand command(set, peg.GetLevelId(), kind, 0, &d, TrajectoryTabViewSceneId(set));
    if (UT_UndoRedoManager* history = set->GetCommandHistory())
        history->Execute(command, command.GetTitle().c_str());
}

// The values of every point while an all-points drag runs; empty otherwise.
std::vector<DC_SplinePointData>& TrajectoryTabViewSaved()
{
    // A function-local static shared by every peg; it carries the saved values from the tracking
    // call to the commit.
    static std::vector<DC_SplinePointData> saved;
    return saved;
}

// Slider code to the point-value code of the commands.
int32_t TrajectoryTabViewPointCode(int32_t slider)
{
    // Slider codes 1 to 3 map to the command's point-value codes; anything else gives -1.
    switch (slider) {
    case kTrajectoryTension: return DC_UpdateSplinePointCommand::kTension;
    case kTrajectoryContinuity: return DC_UpdateSplinePointCommand::kContinuity;
    case kTrajectoryBias: return DC_UpdateSplinePointCommand::kBias;
    default: return -1;
    }
}

// Only Catmull points carry these values; any other point, a null point, or an unknown code is
// ignored.
void TrajectoryTabViewSetValue(C3DFunctionPoint* point, int32_t code, double value)
{
    auto* key = dynamic_cast<CCatmullPoint*>(point);
    if (!key)
        return;
    if (code == DC_UpdateSplinePointCommand::kTension)
        key->SetTension(value);
    else if (code == DC_UpdateSplinePointCommand::kContinuity)
        key->SetContinuity(value);
    else if (code == DC_UpdateSplinePointCommand::kBias)
        key->SetBias(value);
}

// Any slider that is neither tension nor continuity reads the bias start.
double TrajectoryTabViewStartValue(const TrajectorySliderState& state, int32_t slider)
{
    return slider == kTrajectoryTension      ? state.tensionStart
           : slider == kTrajectoryContinuity ? state.continuityStart
                                             : state.biasStart;
}

// Null when the peg or its common part is null.
CCatmullCurve* TrajectoryTabViewPath(AS_PegLevelObj* peg)
{
    return peg && peg->GetCommon() ? peg->GetCommon()->GetPath() : nullptr;
}

} // namespace

// Positions are the peg's offsets plus the point's coordinates, with NS from Y and EW from X.
// Scales are the base times the curve at the point's time. A non-Catmull point leaves tension,
// continuity and bias as the record held them. For a length of 24, last is set only at time 23.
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
    // The pivot is read at the scene frame, not at the relative time.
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
    // A scale key is the typed scale over the base scale: a base of 0 (or a
    // broken one) would store an infinite key.
    const AS_CommonPegLevel& shared = *peg->GetCommon();
    const double base = which == 2 ? shared.GetBaseScaleY() : which == 3 ? shared.GetBaseScaleX() : 1.0;
    // Rotation and pivot edits use a base of 1.0, so for them only the typed value is checked.
    if (base == 0.0 || !std::isfinite(base) || !std::isfinite(value->value))
        return 0;
    const double frame = TrajectoryTabViewEditFrame(*peg, point, *value);
    // Time on the peg's own curves: scene frame 14 on a peg starting at 10 gives rel 4.
    const double rel = frame - peg->GetStartFrame();
    // The group is opened first because Prepare may execute key commands into it.
    history->BeginGroup();
    DC_SplineChangeData d;
    const int32_t kind = TrajectoryTabViewPrepare(set, *peg, which, rel, *value, frame, *history, d);
    if (kind < 0) {
        // An unknown which cancels the group and still answers 1.
        history->CancelGroup();
        return 1;
    }
    DC_UpdateSplineCommand command(set, peg->GetLevelId(), kind, &d, TrajectoryTabViewSceneId(set));
    // The title is kept so that the command and the group close under the same string.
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
    // A which outside 0 to 3 answers 1 and records nothing; otherwise it indexes kKinds.
    if (which < 0 || which > 3)
        return 1;
    DC_SplinePointData d;
    d.index = point->GetIndex();
    // Subtracts the peg offsets that getPointInfo added, turning tab coordinates back into point
    // coordinates in EW, NS, FB order, narrowed to float.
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
    // Unlocking records the point's current frame unchanged.
    if (lock == 0) {
        TrajectoryTabView_setLockInTime(peg, set, point->GetIndex(), frame, 0);
        return 1;
    }
    // Locking tries the nearer whole frame, then the other one: 12.3 tries 12 then 13, and 12.5
    // tries 13 then 12. If points sit at both, it answers 0.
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

int32_t TrajectoryTabView_trackAllPoints(int32_t code, int32_t allPoints, int32_t tracking, AS_PegLevelObj* peg)
{
    CCatmullCurve* path = TrajectoryTabViewPath(peg);
    const bool hasPoints = path && !path->GetPoints().empty();
    // Starting an all-points drag saves every point's values and answers 1, or 0 for an empty
    // path. Ending one writes the saved values back and answers 0. Any other pair returns tracking
    // unchanged.
    if (allPoints && !tracking) {
        if (!hasPoints)
            return 0;
        DC_CollectPointValues(path->GetPoints(), TrajectoryTabViewSaved(), code);
        return 1;
    }
    if (!allPoints && tracking) {
        if (hasPoints) {
            DC_ApplyPointValues(path->GetPoints(), TrajectoryTabViewSaved(), code);
            // The points were written directly, so the path is invalidated after the write.
            path->Invalidate();
        }
        // Cleared even when the path is gone, so a stale save never reaches a later commit.
        TrajectoryTabViewSaved().clear();
        return 0;
    }
    return tracking;
}

void TrajectoryTabView_notifyChanged(AS_PegLevelObj* peg, CAnimationSetObj* set)
{
    // Nothing is sent when the peg, the set or its notifier is null.
    AS_DopeSheetNotifProxy* notifier = set ? set->GetDopeSheetNotifProxy() : nullptr;
    if (!peg || !notifier)
        return;
    AS_DopeSheetUpdateData data;
    data.object = peg;
    data.extra = 0;
    data.reason = AS_DopeSheetUpdateData::kPathPointChanged;
    data.kind = AS_DopeSheetUpdateData::kSceneElements;
    notifier->Notify(data, nullptr);
}

int32_t TrajectoryTabView_trackSlider(AS_PegLevelObj* peg, CAnimationSetObj* set, C3DFunctionPoint* point,
                                      int32_t slider, TrajectorySliderState* state)
{
    const int32_t code = TrajectoryTabViewPointCode(slider);
    CCatmullCurve* path = TrajectoryTabViewPath(peg);
    if (code < 0 || !path || !state)
        return 0;
    // Only the tension slider first puts its start value back on the point.
    if (slider == kTrajectoryTension)
        TrajectoryTabViewSetValue(point, code, state->tensionStart);
    // The returned flag is written back so the next event and the commit see it.
    state->tracking = TrajectoryTabView_trackAllPoints(code, state->allPoints != 0, state->tracking != 0, peg);
    if (state->tracking) {
        for (C3DFunctionPoint* each : path->GetPoints())
            TrajectoryTabViewSetValue(each, code, state->newValue);
    } else {
        TrajectoryTabViewSetValue(point, code, state->newValue);
    }
    // Invalidate and notify so views redraw with no undo step recorded.
    path->Invalidate();
    TrajectoryTabView_notifyChanged(peg, set);
    return 1;
}

int32_t TrajectoryTabView_commitSlider(AS_PegLevelObj* peg, CAnimationSetObj* set, C3DFunctionPoint* point,
                                       int32_t slider, TrajectorySliderState* state)
{
    const int32_t code = TrajectoryTabViewPointCode(slider);
    CCatmullCurve* path = TrajectoryTabViewPath(peg);
    if (code < 0 || !path || !state || !set)
        return 0;
    DC_SplinePointData d;
    int32_t applyToAll = 0;
    if (state->tracking) {
        // With tracking on, the saved values are passed in and the command carries a copy of them,
        // applied to all points.
        DC_SetAllPointValues(path->GetPoints(), TrajectoryTabViewSaved(), code, static_cast<float>(state->newValue));
        d.records = TrajectoryTabViewSaved();
        applyToAll = 1;
    } else if (point) {
        // The start value is restored first, so the command's own run makes the change and its
        // undo returns to the start.
        TrajectoryTabViewSetValue(point, code, TrajectoryTabViewStartValue(*state, slider));
        d.index = point->GetIndex();
        d.value = static_cast<float>(state->newValue);
    }
    DC_UpdateSplinePointCommand command(set, peg->GetLevelId(), code, applyToAll, &d, TrajectoryTabViewSceneId(set));
    if (UT_UndoRedoManager* history = set->GetCommandHistory())
        history->Execute(command, command.GetTitle().c_str());
    // Emptied after every commit, whether or not tracking was on.
    TrajectoryTabViewSaved().clear();
    return 1;
}

int32_t TrajectoryTabView_deletePoint(AS_PegLevelObj* peg, CAnimationSetObj* set, C3DFunctionPoint* point)
{
    if (!peg || !set || !point)
        return 0;
    // Only a selected path point is deleted; any other selection answers 1 and records nothing.
    if (SP_SelectionMgrObservable::Instance().GetSelectionKind() != TrajectoryTabViewKindPathPoint)
        return 1;
    DC_DeleteSplinePointCommand command(set, peg->GetLevelId(), point->GetIndex(), TrajectoryTabViewSceneId(set));
    if (UT_UndoRedoManager* history = set->GetCommandHistory())
        history->Execute(command, DC_DeleteSplinePointCommand::GetTitle().c_str());
    return 1;
}

int32_t AddPointDialog_addPoint(AS_PegLevelObj* peg, CAnimationSetObj* set, double shownFrame, int32_t lock,
                                int16_t* newIndex)
{
    CCatmullCurve* path = TrajectoryTabViewPath(peg);
    if (!path || !set)
        return kTrajectoryNotValidFrame;
    // Shown frame to relative time: start 10 and shown 15 give rel 4; valid from 0 up to, but not
    // including, the length.
    const double rel = shownFrame - (peg->GetStartFrame() + 1);
    if (rel < 0 || rel >= peg->GetCommon()->GetLength())
        return kTrajectoryNotValidFrame;
    // A locked point goes on the whole frame below, so 4.6 becomes 4.
    const double at = lock ? std::floor(rel) : rel;
    if (path->FindPointAtTime(at) >= 0)
        return lock ? kTrajectoryLockedKeyExists : kTrajectoryKeyExists;
    // The template is owned here and positioned on the path at that time, so adding it does not
    // change the path's shape.
    std::unique_ptr<C3DFunctionPoint> templatePoint(path->CreatePoint());
    templatePoint->SetPosition(path->GetPositionAt(at));
    // The scene frame passed is rel plus start, not floored.
    DC_AddSplinePointCommand command(set, peg->GetLevelId(), *templatePoint, rel + peg->GetStartFrame(), lock,
                                     TrajectoryTabViewSceneId(set));
    if (UT_UndoRedoManager* history = set->GetCommandHistory())
        history->Execute(command, DC_AddSplinePointCommand::GetTitle().c_str());
    if (newIndex)
        *newIndex = command.GetInsertedIndex();
    return kTrajectoryAdded;
}

namespace {

void TrajectoryTabViewNotifySelection()
{
    SP_SelectionMgrObservable& selection = SP_SelectionMgrObservable::Instance();
    // Observers get 0 and the current selection kind.
    selection.NotifyObservers(SP_SelectionMgrObserverData{0, selection.GetSelectionKind()});
}

void TrajectoryTabViewStep(AS_PegLevelObj* peg, int32_t delta)
{
    SP_SelectionMgrObservable& selection = SP_SelectionMgrObservable::Instance();
    // Steps only while a path point is selected, falling back to the selected peg when none is
    // passed; observers are notified either way.
    if (selection.GetSelectionKind() == TrajectoryTabViewKindPathPoint)
        selection.SelectPathPoint(peg ? peg : selection.GetSelectedPeg(), selection.GetSelectedPathPointIndex() + delta);
    TrajectoryTabViewNotifySelection();
}

} // namespace

void TrajectoryTabView_selectPreviousPoint(AS_PegLevelObj* peg) { TrajectoryTabViewStep(peg, -1); }

void TrajectoryTabView_selectNextPoint(AS_PegLevelObj* peg) { TrajectoryTabViewStep(peg, 1); }

int32_t TrajectoryTabView_selectPointNearFrame(AS_PegLevelObj* peg, double sceneFrame)
{
    CCatmullCurve* path = TrajectoryTabViewPath(peg);
    if (!path)
        return 0;
    const double start = peg->GetStartFrame();
    const double last = start + peg->GetCommon()->GetLength() - 1;
    // The max keeps the range valid for a length of 0: start 10 gives last 9, so the frame clamps
    // to 10.
    const double frame = std::clamp(sceneFrame, start, std::max(start, last));
    const double rel = frame - start;
    int32_t chosen = path->FindPointAtTime(rel);
    if (chosen < 0) {
        const int32_t before = path->GetPreviousPointIndex(rel);
        const int32_t after = path->GetNextPointIndex(rel);
        const C3DFunctionPoint* p = before >= 0 ? path->GetPoint(before) : nullptr;
        const C3DFunctionPoint* n = after >= 0 ? path->GetPoint(after) : nullptr;
        // A missing neighbour gets a far-off frame, so the other neighbour wins.
        const double beforeFrame = p ? start + p->GetTime() : -99999.0;
        const double afterFrame = n ? start + n->GetTime() : 99999.0;
        // A tie goes to the later point: frame 14 between points at 12 and 16 picks 16.
        chosen = frame - beforeFrame < afterFrame - frame ? before : after;
    }
    SP_SelectionMgrObservable::Instance().SelectPathPoint(peg, chosen);
    TrajectoryTabViewNotifySelection();
    return 1;
}
