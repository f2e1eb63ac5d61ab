/*
 * Draws a peg's motion path in the scene-planning side and top views. The picture is made of the
 * trajectory repeated once per pass of its cycle, the pivot's path and arms, frame ticks, key
 * markers, a ring at the current position and, for the selected peg, ghost copies of the path
 * anchored on each child element. Draw samples the shared path once and hands the samples to every
 * part. The parts read the owning peg and its shared data, the selection manager's singleton, and
 * the canvas model-view, which holds the peg's placement; any part that switches it to identity
 * puts it back. In a picking pass, each part that can be grabbed wraps itself in BeginPickable and
 * EndPickable with its own pickable, and the drawing order decides which part wins where they
 * overlap.
 */
#include "Drawing/SP_PegDrawingObj.h"

#include "Canvas/VS_Canvas.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Curves/C3DCurvePoint.h"
#include "Curves/C3DFunctionPoint.h"
#include "Curves/C3DInterpolation.h"
#include "Curves/CCatmullCurve.h"
#include "Geometry/UT_Matrix4.h"
#include "Geometry/UT_Rect.h"
#include "Gizmos/DT_GizmoDrawing.h"
#include "Handles/SP_Handles.h"
#include "Levels/AS_BaseLevelElement.h"
#include "Pickables/SP_PickableObject.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Selection/SP_SelectionManager.h"
#include "View/CGraphicOps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Packs red into the low byte, as SetColorRGB expects: SP_PegRgb(0, 0, 128) is 0x800000.
constexpr uint32_t SP_PegRgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

constexpr uint32_t kSP_PegMarkBlue = SP_PegRgb(0, 0, 128);
constexpr uint32_t kSP_PegGhost = SP_PegRgb(160, 120, 65);
// The motion path is sampled this finely for drawing.
constexpr double kSP_PegPathSteps = 40.0;
// The position ring is a gizmo ring of 32 segments.
constexpr int32_t kSP_PegRingDetail = 4;

UT_Vector3 SP_PegVector(const C3DPoint& p) { return UT_Vector3(p.GetX(), p.GetY(), p.GetZ()); }

// The pivot offset turned with the peg when the pivot turns with it.
UT_Vector3 SP_PegTurned(const AS_PegLevelObj& peg, int32_t turns, const UT_Vector3& offset, double frame)
{
    // A pivot that does not turn keeps its offset unchanged.
    if (!turns)
        return offset;
    UT_Matrix4 rotation;
    // fmod keeps the angle within a turn before it is converted to radians.
    rotation.SetRotationZ(std::fmod(peg.GetRotationAt(frame), 360.0) * std::numbers::pi / 180.0);
    return rotation.TransformVector(offset);
}

void SP_PegStrip(VS_Canvas& canvas, const UT_Vector3& a, const UT_Vector3& b)
{
    canvas.BeginLineStrip();
    canvas.Vertex(a);
    canvas.Vertex(b);
    canvas.End();
}

} // namespace

// Consecutive passes share one frame, the last frame of a cycle being the first of the next, so
// each extra pass adds cycle - 1 frames. A length of 25 with a cycle of 10 gives 23 / 9 + 1 = 3
// passes; a length of 10 gives one and a length of 11 gives two.
int32_t SP_PegDrawingObj::PassCount(int32_t length, int32_t cycle)
{
    // A path of a single frame has no period to repeat: it is one pass.
    if (cycle <= 1)
        return 1;
    // max covers very short spans: a length of 0 with a cycle of 2 gives -2 / 1 + 1 = -1, which
    // becomes 1.
    return std::max(1, (length - 2) / (cycle - 1) + 1);
}

void SP_PegDrawingObj::Draw(CGraphicOps& ops, int32_t pivotPath, int32_t pegGhosts, int32_t showFrames, int32_t frame,
                            int32_t toolShowsPathPoints, int32_t selected)
{
    VS_Canvas* canvas = ops.GetCanvas();
    AS_CommonPegLevel* shared = m_owner ? m_owner->GetSharedData() : nullptr;
    if (!canvas || !shared || !shared->GetPath())
        return;
    shared->GetPath()->Discretize(kSP_PegPathSteps);
    const Samples& samples = shared->GetPath()->GetDiscretizedCurve().GetPoints();
    // Every part reads the first and last sample: a path without samples has
    // nothing to show.
    if (samples.empty())
        return;
    // Lines are wider in a picking pass and go back to 1 at the end.
    if (GetPicking())
        canvas->SetLineWidth(4);
    ApplyPickColor(*canvas, ops);
    const SP_SelectionManager& selection = SP_SelectionMgrObservable::Instance();
    const bool isSelectedPeg = selection.GetSelectedPeg() == m_owner;
    // Ghosts appear only for the selected peg. They are drawn before everything else, so the peg's
    // own parts lie over them.
    if (pegGhosts && isSelectedPeg)
        DrawGhosts(ops, *canvas, samples, frame);
    // For any other peg, -1 highlights nothing, since DrawFrameMarks ignores frames below 1.
    const int32_t selectedPoint = isSelectedPeg ? selection.GetSelectedPathPointIndex() : -1;
    const int32_t selectedFrame = isSelectedPeg ? selection.GetSelectedPegPartIndex() : -1;
    // The pivot path appears only when its option is exactly 1 and this peg is the selected one.
    const bool withPivotPath = pivotPath == 1 && isSelectedPeg;
    if (!GetPicking()) {
        DrawTrajectory(ops, *canvas, samples, selected);
        if (withPivotPath)
            DrawPivotPath(ops, *canvas, samples, toolShowsPathPoints, selected);
        if (showFrames)
            DrawFrameMarks(ops, *canvas, selectedFrame, toolShowsPathPoints);
    } else {
        // Later pickables win where they overlap: the ticks go first.
        if (showFrames)
            DrawFrameMarks(ops, *canvas, selectedFrame, toolShowsPathPoints);
        DrawTrajectory(ops, *canvas, samples, selected);
        if (withPivotPath)
            DrawPivotPath(ops, *canvas, samples, toolShowsPathPoints, selected);
    }
    // Markers and the ring come last in both passes, so they cover the lines and, when picking,
    // win over them.
    DrawPathPoints(ops, *canvas, frame, selectedPoint, toolShowsPathPoints);
    if (GetPicking())
        canvas->SetLineWidth(1);
}

// The trajectory is part 0 of the peg's pickables. It is 3 pixels wide when picking and 1
// otherwise, with one pixel more when the peg is selected.
void SP_PegDrawingObj::DrawTrajectory(CGraphicOps& ops, VS_Canvas& canvas, const Samples& samples, int32_t selected)
{
    int32_t width = 1;
    if (GetPicking()) {
        BeginPickable(ops, new SP_PickablePegLevelObj(m_owner, 0));
        width = 3;
    }
    SP_DrawingObj::SetColorRGB(canvas, ops, selected ? SP_PegRgb(190, 150, 80) : SP_PegRgb(100, 75, 40));
    canvas.SetLineWidth(selected ? width + 1 : width);
    // Only the first pass uses the colour set above; later passes are drawn in blue, brighter when
    // the peg is selected.
    DrawPasses(canvas, ops, samples, selected ? SP_PegRgb(0, 0, 192) : SP_PegRgb(0, 0, 64));
    canvas.SetLineWidth(1);
    EndPickable(ops);
}

// Every pass of the path, each shifted by the displacement of one pass; the
// first in the current colour, the others in `laterRgb`.
void SP_PegDrawingObj::DrawPasses(VS_Canvas& canvas, CGraphicOps& ops, const Samples& samples, uint32_t laterRgb)
{
    // k is the cycle's length and length is the exposed span. With length 25 and k 10 there are 3
    // passes: the ends are min(10, 27) = 10, min(20, 27) = 20 and min(30, 27) = 27, so the first
    // two draw 10 frames and the last draws 7. Each pass is shifted by i times the path's
    // first-to-last displacement.
    const int32_t k = m_owner->GetSharedData()->GetLength();
    const int32_t length = m_owner->GetExposedSpan();
    const int32_t n = PassCount(length, k);
    const UT_Vector3 step = SP_PegVector(samples.back()) - SP_PegVector(samples.front());
    for (int32_t i = 0; i < n; ++i) {
        // The product is formed in 64 bits so that (i + 1) · k cannot overflow an int.
        const int64_t end = std::min<int64_t>(int64_t(i + 1) * k, int64_t(length) - 1 + n);
        DrawPathCycle(canvas, samples, int32_t(end - int64_t(i) * k), step * double(i));
        SP_DrawingObj::SetColorRGB(canvas, ops, laterRgb);
    }
}

// Vertices are emitted up to and including the first sample whose time reaches count - 1. A count
// of 10 stops at the first sample at frame 9 or later; a count beyond the path draws every sample.
void SP_PegDrawingObj::DrawPathCycle(VS_Canvas& canvas, const Samples& samples, int32_t count,
                                     const UT_Vector3& offset)
{
    canvas.BeginLineStrip();
    for (const C3DCurvePoint& sample : samples) {
        canvas.Vertex(SP_PegVector(sample) + offset);
        if (sample.GetTime() >= count - 1)
            break;
    }
    canvas.End();
}

// The pivot path is part 1 of the peg's pickables. Each vertex is the path position plus the pivot
// offset, turned with the peg when the pivot type is nonzero. Later passes repeat the first pass
// shifted by passStep, the movement of that combined point over one cycle.
void SP_PegDrawingObj::DrawPivotPath(CGraphicOps& ops, VS_Canvas& canvas, const Samples& samples,
                                     int32_t toolShowsPathPoints, int32_t selected)
{
    if (GetPicking())
        BeginPickable(ops, new SP_PickablePegLevelObj(m_owner, 1));
    SP_DrawingObj::SetColorRGB(canvas, ops, selected ? SP_PegRgb(0, 0, 255) : kSP_PegMarkBlue);
    const AS_PegLevelObj& peg = *m_owner;
    const int32_t turns = peg.GetSharedData()->GetPivotType() != 0;
    const double first = peg.GetStartFrame();
    // Sample times are relative to the peg's start frame, while the peg's position queries take
    // scene frames, hence the added start frame.
    const double t0 = samples.front().GetTime() + first, t1 = samples.back().GetTime() + first;
    const UT_Vector3 p0 = SP_PegTurned(peg, turns, SP_PegVector(peg.GetInterpolatedPositionAt(t0)), t0);
    const UT_Vector3 p1 = SP_PegTurned(peg, turns, SP_PegVector(peg.GetInterpolatedPositionAt(t1)), t1);
    const UT_Vector3 passStep = (p1 + SP_PegVector(samples.back())) - (p0 + SP_PegVector(samples.front()));
    // A turning pivot traces curls: it is sampled twice as densely.
    const double step = turns ? 0.05 : 0.1;
    const int32_t lastCycleFrame = peg.GetStartFrame() + peg.GetSharedData()->GetLength() - 1;
    // For example, a start frame of 0, a cycle of 10 and a step of 0.1 give lastCycleFrame 9 and
    // 90 samples, covering frames 0 to 8.9.
    const int32_t count = std::max(0, int32_t((lastCycleFrame - first) / step));
    // Path and pivot positions are stored so that later passes reuse them; only the turn is
    // recomputed for each later time.
    std::vector<UT_Vector3> path(static_cast<size_t>(count)), pivot(static_cast<size_t>(count));
    canvas.BeginLineStrip();
    for (int32_t i = 0; i < count; ++i) {
        const double t = first + i * step;
        path[size_t(i)] = SP_PegVector(peg.GetPathPositionAt(t));
        pivot[size_t(i)] = SP_PegVector(peg.GetInterpolatedPositionAt(t));
        canvas.Vertex(path[size_t(i)] + SP_PegTurned(peg, turns, pivot[size_t(i)], t));
    }
    const int32_t passes = PassCount(peg.GetExposedSpan(), peg.GetSharedData()->GetLength());
    UT_Vector3 offset;
    // Pass 0 was drawn by the loop above, so the repeats start at 1, each offset by one more
    // passStep.
    for (int32_t pass = 1; pass < passes; ++pass) {
        offset = offset + passStep;
        for (int32_t i = 0; i < count; ++i) {
            // The time runs on across the passes, and with it the turn.
            const double t = first + (double(pass) * count + i) * step;
            canvas.Vertex(path[size_t(i)] + SP_PegTurned(peg, turns, pivot[size_t(i)], t) + offset);
        }
    }
    canvas.End();
    // The arms are drawn inside the same pickable, so they pick as the pivot path.
    DrawPivotArms(ops, canvas, toolShowsPathPoints);
    EndPickable(ops);
}

// Arms from the path to the pivot at every key of the pivot path, and at
// every key of the motion path locked in time where the pivot has none.
void SP_PegDrawingObj::DrawPivotArms(CGraphicOps& ops, VS_Canvas& canvas, int32_t toolShowsPathPoints)
{
    const AS_PegLevelObj& peg = *m_owner;
    const AS_CommonPegLevel& shared = *peg.GetSharedData();
    const int32_t turns = shared.GetPivotType() != 0;
    const double first = peg.GetStartFrame();
    const C3DInterpolation* pivot = shared.GetPivotPath();
    const CCatmullCurve* path = shared.GetPath();
    // A peg without a pivot path draws no arms.
    if (!pivot)
        return;
    for (const C3DFunctionPoint* key : pivot->GetPoints()) {
        const double t = key->GetTime();
        // The pivot key's time is relative, as the path's own queries expect; only the turn is
        // asked for at the scene frame.
        const UT_Vector3 p = SP_PegVector(path->GetPositionAt(t));
        const UT_Vector3 k = SP_PegTurned(peg, turns, SP_PegVector(*key), t + first) + p;
        SP_DrawingObj::SetColorRGB(canvas, ops, kSP_PegMarkBlue);
        SP_PegStrip(canvas, p, k);
        if (toolShowsPathPoints)
            DrawKeyMarker(ops, canvas, nullptr, k, kSP_PegMarkBlue, 1, 0);
    }
    SP_DrawingObj::SetColorRGB(canvas, ops, kSP_PegMarkBlue);
    for (const C3DFunctionPoint* key : path->GetPoints()) {
        const double t = key->GetTime();
        // Only keys locked in time qualify, and only where the pivot path has no key at the same
        // time. FindPointAtTime answers a negative value when it finds none.
        if (!key->IsLockedInTime() || pivot->FindPointAtTime(t) >= 0)
            continue;
        const UT_Vector3 q = SP_PegVector(*key);
        SP_PegStrip(canvas, q, SP_PegTurned(peg, turns, SP_PegVector(peg.GetInterpolatedPositionAt(t + first)), t + first) + q);
    }
}

// True where a path key's marker will stand on the frame, which lets tick drawing skip those
// frames. The check always fails while markers are hidden or for frames past one cycle.
bool SP_PegDrawingObj::KeyMarkerAt(int32_t frame, int32_t toolShowsPathPoints) const
{
    return toolShowsPathPoints && frame < m_owner->GetSharedData()->GetLength() &&
           m_owner->GetSharedData()->GetPath()->FindPointAtTime(frame) >= 0;
}

// Ticks are drawn under an identity model-view at placed positions, and the placement is restored
// after the loop. A tick is skipped when its device position lies within the threshold of the last
// tick drawn on all three axes, so a peg held still over frames 3 to 6 gets one tick, at frame 3.
void SP_PegDrawingObj::DrawFrameMarks(CGraphicOps& ops, VS_Canvas& canvas, int32_t selectedFrame,
                                      int32_t toolShowsPathPoints)
{
    UT_Matrix4 placement;
    canvas.GetModelViewMatrix(placement);
    canvas.SetModelViewMatrix(UT_Matrix4::Identity());
    SP_DrawingObj::SetColorRGB(canvas, ops, kSP_PegMarkBlue);
    const int32_t length = m_owner->GetExposedSpan();
    const int32_t first = m_owner->GetStartFrame();
    // Picking uses a coarser half-pixel threshold than drawing.
    const double threshold = GetPicking() ? 0.5 : 0.1;
    bool marked = false;
    UT_Vector3 last;
    for (int32_t f = 0; f < length; ++f) {
        if (KeyMarkerAt(f, toolShowsPathPoints))
            continue;
        const UT_Vector3 q = placement.TransformPoint(SP_PegVector(m_owner->GetPathPositionAt(double(f) + first)));
        const UT_Vector3 d = ops.TransformToDevice(q);
        if (marked && std::fabs(d.x - last.x) <= threshold && std::fabs(d.y - last.y) <= threshold &&
            std::fabs(d.z - last.z) <= threshold)
            continue;
        marked = true;
        last = d;
        if (GetPicking())
            DrawPickableFrameTick(ops, canvas, f, q);
        else
            DrawFrameTick(ops, canvas, f, placement, q);
    }
    canvas.SetModelViewMatrix(placement);
    // The selected frame gets a red mark on top. Frame 0 and the -1 of unselected pegs never
    // qualify.
    if (selectedFrame > 0 && selectedFrame < length && !KeyMarkerAt(selectedFrame, toolShowsPathPoints))
        DrawFrameMark(ops, canvas, selectedFrame, 1);
}

// In a picking pass the frame registers as a frame-point pickable and is drawn as a vertical
// 14-pixel stroke rather than the oriented tick.
void SP_PegDrawingObj::DrawFrameMark(CGraphicOps& ops, VS_Canvas& canvas, int32_t frame, int32_t highlighted)
{
    if (GetPicking())
        BeginPickable(ops, new SP_PickableFramePointObj(m_owner, nullptr, frame));
    SP_DrawingObj::SetColorRGB(canvas, ops, highlighted ? SP_PegRgb(255, 0, 0) : kSP_PegMarkBlue);
    UT_Matrix4 placement;
    canvas.GetModelViewMatrix(placement);
    canvas.SetModelViewMatrix(UT_Matrix4::Identity());
    const UT_Vector3 q =
        placement.TransformPoint(SP_PegVector(m_owner->GetPathPositionAt(double(frame) + m_owner->GetStartFrame())));
    if (GetPicking())
        SP_PegStrip(canvas, q + SP_OffsetPointByPixels(ops, q, 0, 7), q + SP_OffsetPointByPixels(ops, q, 0, -7));
    else
        DrawFrameTick(ops, canvas, frame, placement, q);
    canvas.SetModelViewMatrix(placement);
    EndPickable(ops);
}

// A 14-pixel tick across the path's direction on the screen.
void SP_PegDrawingObj::DrawFrameTick(CGraphicOps& ops, VS_Canvas& canvas, int32_t frame, const UT_Matrix4& placement,
                                     const UT_Vector3& q)
{
    const double first = m_owner->GetStartFrame();
    // The path's screen direction is taken between positions a quarter frame either side of the
    // frame.
    const UT_Vector3 a =
        ops.TransformToDevice(placement.TransformPoint(SP_PegVector(m_owner->GetPathPositionAt(frame - 0.25 + first))));
    const UT_Vector3 b =
        ops.TransformToDevice(placement.TransformPoint(SP_PegVector(m_owner->GetPathPositionAt(frame + 0.25 + first))));
    UT_Vector3 u(b.x - a.x, b.y - a.y, 0.0);
    const double length = std::hypot(double(u.x), double(u.y));
    // Where the path stands still on screen, the tick falls back to direction (0, 1).
    u = length <= 1e-15 ? UT_Vector3(0.0, 1.0, 0.0) : UT_Vector3(u.x / length, u.y / length, 0.0);
    // The tick runs along the perpendicular (u.y, -u.x), 7 pixels each way. A path moving right, u
    // = (1, 0), gives (0, -7), a vertical tick.
    const int32_t wx = int32_t(7.0 * u.y), wy = int32_t(-7.0 * u.x);
    SP_PegStrip(canvas, q + SP_OffsetPointByPixels(ops, q, wx, wy), q + SP_OffsetPointByPixels(ops, q, -wx, -wy));
}

// Picking ticks are always vertical and each one registers its own frame, so a click resolves to
// that frame.
void SP_PegDrawingObj::DrawPickableFrameTick(CGraphicOps& ops, VS_Canvas& canvas, int32_t frame, const UT_Vector3& q)
{
    BeginPickable(ops, new SP_PickableFramePointObj(m_owner, nullptr, frame));
    SP_PegStrip(canvas, q + SP_OffsetPointByPixels(ops, q, 0, 7), q + SP_OffsetPointByPixels(ops, q, 0, -7));
    EndPickable(ops);
}

void SP_PegDrawingObj::DrawPathPoints(CGraphicOps& ops, VS_Canvas& canvas, int32_t frame, int32_t selectedPoint,
                                      int32_t toolShowsPathPoints)
{
    if (toolShowsPathPoints) {
        // From the far end of the path to the near one, so that nearer
        // markers cover farther ones.
        std::vector<const C3DFunctionPoint*> keys(m_owner->GetSharedData()->GetPath()->GetPoints().begin(),
                                                  m_owner->GetSharedData()->GetPath()->GetPoints().end());
        // Only the two end keys' depths decide the order; after any reversal the lower end in Z is
        // drawn first. The keys themselves are not sorted.
        if (!keys.empty() && keys.front()->GetZ() > keys.back()->GetZ())
            std::reverse(keys.begin(), keys.end());
        for (const C3DFunctionPoint* key : keys) {
            const int32_t isSelected = key->GetIndex() == selectedPoint;
            if (key->IsLockedInTime())
                DrawLockedKeyMarker(ops, canvas, *key, isSelected);
            else
                DrawFreeKeyMarker(ops, canvas, *key, isSelected);
        }
    }
    // The 7-pixel ring is requested in every pass, but DrawPositionRing skips picking passes.
    DrawPositionRing(ops, canvas, frame, 7);
}

void SP_PegDrawingObj::DrawLockedKeyMarker(CGraphicOps& ops, VS_Canvas& canvas, const C3DFunctionPoint& key,
                                           int32_t selected)
{
    // Locked keys are red squares, bright when selected; free keys are green diamonds.
    DrawKeyMarker(ops, canvas, &key, SP_PegVector(key), selected ? SP_PegRgb(255, 0, 0) : SP_PegRgb(128, 0, 0), 1, 1);
}

void SP_PegDrawingObj::DrawFreeKeyMarker(CGraphicOps& ops, VS_Canvas& canvas, const C3DFunctionPoint& key,
                                         int32_t selected)
{
    DrawKeyMarker(ops, canvas, &key, SP_PegVector(key), selected ? SP_PegRgb(0, 255, 0) : SP_PegRgb(0, 128, 0), 0, 1);
}

// A square of 8 or a diamond of 10 pixels around the position, given in the
// peg's coordinates: the pixel offsets are measured in the world and brought
// back through the placement.
void SP_PegDrawingObj::DrawKeyMarker(CGraphicOps& ops, VS_Canvas& canvas, const C3DFunctionPoint* key,
                                     const UT_Vector3& position, uint32_t rgb, int32_t square, int32_t pickable)
{
    // The square's corners at ±4 make an 8-pixel marker and the diamond's points at 5 make a
    // 10-pixel one. The corners are listed in zig-zag order so that the triangle strip fills each
    // shape.
    UT_Matrix4 placement, inverse;
    canvas.GetModelViewMatrix(placement);
    // A placement that flattens the peg (a scale of 0) has no way back
    // from pixels into the peg's coordinates.
    if (!inverse.SetInverse(placement))
        return;
    // A pickable is registered only in a picking pass, for a marker that asks for it and has a
    // key; markers at arm ends pass null.
    const bool registers = GetPicking() && pickable && key;
    if (registers)
        BeginPickable(ops, new SP_PickableSplinePointObj(m_owner, key->GetIndex()));
    SP_DrawingObj::SetColorRGB(canvas, ops, rgb);
    static constexpr int32_t kSquare[4][2] = {{4, 4}, {4, -4}, {-4, 4}, {-4, -4}};
    static constexpr int32_t kDiamond[4][2] = {{0, 5}, {5, 0}, {-5, 0}, {0, -5}};
    const int32_t(*offsets)[2] = square ? kSquare : kDiamond;
    // Pixel offsets are measured at the placed position and mapped back by the inverse placement,
    // so each vertex, added to the peg-space position, lands the given number of pixels away.
    const UT_Vector3 world = placement.TransformPoint(position);
    canvas.BeginTriangleStrip();
    for (int32_t i = 0; i < 4; ++i)
        canvas.Vertex(position +
                      inverse.TransformVector(SP_OffsetPointByPixels(ops, world, offsets[i][0], offsets[i][1])));
    canvas.End();
    if (registers)
        EndPickable(ops);
}

// A ring of `radius` pixels around the current position, facing the viewer,
// sized at the position's depth, so that it keeps its size at every zoom.
void SP_PegDrawingObj::DrawPositionRing(CGraphicOps& ops, VS_Canvas& canvas, int32_t frame, int32_t radius)
{
    // The ring is never drawn in a picking pass, so it cannot be picked.
    if (GetPicking())
        return;
    SP_DrawingObj::SetColorRGB(canvas, ops, SP_PegRgb(255, 0, 0));
    UT_Matrix4 placement;
    canvas.GetModelViewMatrix(placement);
    const UT_Vector3 c = placement.TransformPoint(SP_PegVector(m_owner->GetPathPositionAt(frame)));
    canvas.SetModelViewMatrix(UT_Matrix4::Identity());
    // The world length of a radius-pixel offset at the ring's centre becomes the ring's radius.
    const double worldRadius = SP_OffsetPointByPixels(ops, c, 0, radius).Length();
    DT_DrawRotateHandle(canvas, c, SP_ViewingAxis(ops), worldRadius, kSP_PegRingDetail);
    canvas.SetModelViewMatrix(placement);
}

// The anchor of a ghost: the element's pivot, brought within the element's
// bounds at its depth. False when the element's placement cannot be undone.
bool SP_PegDrawingObj::GhostPlacement(AS_BaseLevelElement& element, int32_t frame, const UT_Matrix4& pegMatrix,
                                      UT_Vector3& anchor)
{
    // The pivot is placed by the element's transform and clamped into the element's scene bounds
    // at the frame, with its depth replaced by the element's FB. It is then mapped back into the
    // element's space, its z dropped, and placed by the element's transform and then the peg's
    // matrix.
    const UT_Matrix4 placement = element.GetTransform();
    UT_Matrix4 inverse;
    if (!inverse.SetInverse(placement))
        return false;
    anchor = SP_PegVector(element.GetScalingPivot());
    const UT_Rect bounds = element.GetSceneBoundsAt(frame, placement);
    if (!bounds.IsEmpty()) {
        UT_Vector3 p = placement.TransformPoint(anchor);
        p.x = float(std::clamp<double>(p.x, std::min(bounds.x0, bounds.x1), std::max(bounds.x0, bounds.x1)));
        p.y = float(std::clamp<double>(p.y, std::min(bounds.y0, bounds.y1), std::max(bounds.y0, bounds.y1)));
        p.z = float(element.GetPositionFB());
        anchor = inverse.TransformPoint(p);
    }
    // z is dropped so the anchor lies on the element's own plane before both placements apply.
    anchor = pegMatrix.TransformPoint(placement.TransformPoint(UT_Vector3(anchor.x, anchor.y, 0.0)));
    return true;
}

// Children of the peg are visited in composition order until GetChildNodeOfKey answers a negative
// node. Nodes are skipped when they are not base level elements, lack flag 4, or have placements
// that cannot be inverted.
void SP_PegDrawingObj::DrawGhosts(CGraphicOps& ops, VS_Canvas& canvas, const Samples& samples, int32_t frame)
{
    AS_SPCompositionOrder* order = SP_SelectionMgrObservable::Instance().GetCompositionOrder();
    if (!order)
        return;
    UT_Matrix4 original;
    canvas.GetModelViewMatrix(original);
    const UT_Matrix4 pegMatrix = m_owner->GetMatrixAt(frame);
    const UT_Vector3 position = SP_PegVector(m_owner->GetPathPositionAt(frame));
    const UT_Vector3 origin(m_owner->GetOffsetEW(), m_owner->GetOffsetNS(), m_owner->GetOffsetFB());
    for (int32_t i = 0;; ++i) {
        const int32_t node = order->GetChildNodeOfKey(m_owner->GetLevelId(), i);
        if (node < 0)
            break;
        auto* element = dynamic_cast<AS_BaseLevelElement*>(order->GetNodeLevel(node));
        UT_Vector3 anchor;
        if (!element || !order->GetNodeFlag4(node) || !GhostPlacement(*element, frame, pegMatrix, anchor))
            continue;
        if (GetPicking())
            BeginPickable(ops, new SP_PickableGhostSpline(m_owner, element));
        SP_DrawingObj::SetColorRGB(canvas, ops, kSP_PegGhost);
        // The three translations move the path by anchor - origin - position. With position (100,
        // 0, 0), anchor (40, 10, 0) and no offset, the path shifts by (-60, 10, 0), putting its
        // current point on the anchor.
        canvas.SetModelViewMatrix(original * UT_Matrix4::Translation(UT_Vector3() - origin) * UT_Matrix4::Translation(anchor) *
                                  UT_Matrix4::Translation(UT_Vector3() - position));
        DrawPasses(canvas, ops, samples, kSP_PegGhost);
        // Each ghost gets a smaller 3-pixel ring, drawn under the ghost's shifted model-view.
        DrawPositionRing(ops, canvas, frame, 3);
        EndPickable(ops);
    }
    // The shifted model-views replace the placement one after another, so the original is put back
    // once after the loop.
    canvas.SetModelViewMatrix(original);
}
