/*
 * Turns one element kind's placements into pegs. The constructor sizes six value tables, frame ×
 * slot count + slot, and makes one peg per slot with that slot's drawing node moved under it in
 * the composition order. RecordFrame is called once per frame in rising order and fills a row,
 * carrying forward the values of slots not placed that frame. BuildCurves then reads those rows
 * into each peg's motion path and its scale and rotation curves, so it must come after the last
 * frame is recorded.
 */
#include "MovieImport/FL_ImportPeg.h"

#include "MovieImport/FL_DepthSlots.h"
#include "MovieImport/FL_ValueCompactor.h"

#include "Composition/AS_SPCompositionOrder.h"
#include "Curves/CCatmullCurve.h"
#include "Curves/CCatmullPoint.h"
#include "Curves/CSpline.h"
#include "Curves/CSplinePoint.h"
#include "Curves/SP_3DFunctionAccessor.h"
#include "Curves/SP_FunctionAccessor.h"
#include "Geometry/UT_Matrix4.h"
#include "LevelCommands/DC_CreateLevelCommand.h"
#include "Movie/flaMovie.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Points/C3DPoint.h"
#include "Scene/CDopeSheetObj.h"
#include "String/UT_String.h"

#include <algorithm>
#include <cmath>

FL_ImportPeg::FL_ImportPeg(CDopeSheetObj& scene, const char* name, const flaMovie& movie, int slotCount,
                           const std::vector<int32_t>& slotLevels, const FL_DepthSlots& depthSlots,
                           const UT_Matrix4& matrix)
    : m_scene(scene), m_depthSlots(depthSlots), m_matrix(matrix), m_slotCount(size_t(std::max(slotCount, 0)))
{
    // A negative slot or frame count leaves the tables empty, and RecordFrame's range check then
    // records nothing.
    const size_t size = m_slotCount * size_t(std::max(movie.GetFrameCount(), 0));
    for (std::vector<double>* v : {&m_x, &m_y, &m_depth, &m_scaleX, &m_scaleY, &m_rotation})
        v->assign(size, 0.0);
    CreatePegs(name, movie.GetFrameCount(), slotCount, slotLevels);
}

FL_ImportPeg::~FL_ImportPeg() = default;

void FL_ImportPeg::CreatePegs(const char* name, int frameCount, int slotCount, const std::vector<int32_t>& slotLevels)
{
    const UT_String base = UT_String(std::string(name ? name : "") + UT_String::Localized("FL_PegString").str());
    AS_SPCompositionOrder* order = m_scene.GetSPCompositionOrder();
    for (int k = 0; k < slotCount && k < int(slotLevels.size()); ++k) {
        std::vector<int32_t> ids;
        // The new peg goes at the end of the composition order's current count, so pegs follow
        // each other in slot order.
        const int position = m_scene.GetCompositionOrder() ? m_scene.GetCompositionOrder()->GetCount() : 0;
        // Each peg gets at least 3 frames, matching the curves below, which always end at frame
        // max(n, 3) - 1.
        DC_CreateLevels(m_scene, 1, m_scene.MakeUniqueLevelName(base), 3, position, std::max(3, frameCount), ids);
        // A slot whose level was not created gets no peg and is skipped from here on.
        if (ids.size() != 1)
            continue;
        m_pegLevels.push_back(ids[0]);
        if (!order)
            continue;
        const int32_t drawingNode = order->FindNode(slotLevels[size_t(k)]);
        const int32_t pegNode = order->FindNode(ids[0]);
        if (drawingNode < 0 || pegNode < 0)
            continue;
        order->SetNodeFlag4(pegNode, 0);
        order->SetNodeFlag3(pegNode, 1);
        order->ReparentNode(order->FindNode(slotLevels[size_t(k)]), order->FindNode(ids[0]));
    }
}

// Placements are appended to the copy of the previous frame's row. With 3 slots and frame 2, at is
// 6, indices 3..5 are copied into 6..8, and an object not placed in frame 2 keeps its frame-1
// values.
void FL_ImportPeg::RecordFrame(const std::vector<FL_PlacementRecord>& records, int frame,
                               FL_ValueCompactor& compactor)
{
    const size_t at = size_t(frame) * m_slotCount;
    // A frame beyond the header's frame count is dropped rather than written past the tables.
    if (at + m_slotCount > m_x.size())
        return;
    if (frame > 0)
        for (std::vector<double>* v : {&m_x, &m_y, &m_depth, &m_scaleX, &m_scaleY, &m_rotation})
            std::copy(v->begin() + long(at - m_slotCount), v->begin() + long(at), v->begin() + long(at));
    for (const FL_PlacementRecord& record : records)
        RecordPlacement(record.placement, frame);
    // The compactor sees each frame's depth row after the placements are applied.
    compactor.Add(m_depth.data() + at, m_depth.data() + at + m_slotCount);
}

void FL_ImportPeg::RecordPlacement(const flaPlacement& placement, int frame)
{
    // A depth that maps to no slot, or to one beyond this kind's count, is ignored.
    const int s = m_depthSlots.SlotIndexOf(placement.GetDepth());
    if (s < 0 || size_t(s) >= m_slotCount)
        return;
    const size_t i = size_t(frame) * m_slotCount + size_t(s);
    // Only the matrix's translation and scaling are applied, and only to the position. Scales and
    // rotation are kept as the movie gives them.
    const UT_Vector3 t = m_matrix.GetTranslation();
    const UT_Vector3 scale = m_matrix.GetScaling();
    m_x[i] = placement.GetX() * scale.x + t.x;
    m_y[i] = placement.GetY() * scale.y + t.y;
    m_depth[i] = double(placement.GetDepth());
    m_scaleX[i] = placement.GetScaleX();
    m_scaleY[i] = placement.GetScaleY();
    // Radians become degrees with the sign flipped, to go with the y axis that the import matrix
    // turns upside down.
    m_rotation[i] = placement.GetRotation() * -180.0 / M_PI;
}

void FL_ImportPeg::BuildCurves(int frameCount)
{
    if (frameCount <= 0 || m_slotCount == 0)
        return;
    // Keys between equal neighbours change nothing: a path segment between
    // two keys at one place stays there, with no pull on the segments
    // beside it, and the value curves run straight from key to key.
    const bool everyFrame = m_slotCount * size_t(std::max(frameCount - 2, 0)) <= kMaxFrameKeys;
    for (size_t k = 0; k < m_slotCount && k < m_pegLevels.size(); ++k) {
        // Pegs found missing or without a path are skipped, and the other slots are still built.
        auto* peg = dynamic_cast<AS_PegLevelObj*>(m_scene.FindLevel(m_pegLevels[k]));
        AS_CommonPegLevel* shared = peg ? peg->GetSharedData() : nullptr;
        if (!shared || !shared->GetPath())
            continue;
        const size_t first = k;
        // These are slot k's indices in frame 0 and in the last frame. With 2 slots and 5 frames,
        // slot 1 runs from index 1 to 9 in steps of 2.
        const size_t last = k + m_slotCount * size_t(frameCount - 1);
        if (CFunctionBase* velocity = shared->GetVelocityCurve())
            velocity->ApplyShape(0);
        // The path is built after the velocity curve is reshaped and is linked to it.
        BuildPathCurve(*shared->GetPath(), first, last, frameCount, shared->GetVelocityCurve(), everyFrame);
        if (shared->GetScaleNSCurve())
            BuildValueCurve(*shared->GetScaleNSCurve(), m_scaleY, first, last, frameCount, everyFrame);
        if (shared->GetScaleEWCurve())
            BuildValueCurve(*shared->GetScaleEWCurve(), m_scaleX, first, last, frameCount, everyFrame);
        if (shared->GetRotationCurve())
            BuildValueCurve(*shared->GetRotationCurve(), m_rotation, first, last, frameCount, everyFrame);
    }
}

bool FL_ImportPeg::PathHeldAt(size_t i) const
{
    const auto same = [this](size_t a, size_t b) {
        return m_x[a] == m_x[b] && m_y[a] == m_y[b] && m_depth[a] == m_depth[b];
    };
    // The callers only pass interior indices, so both neighbours exist. Scale and rotation are not
    // compared because they have their own curves.
    return same(i - m_slotCount, i) && same(i, i + m_slotCount);
}

bool FL_ImportPeg::ValueHeldAt(const std::vector<double>& values, size_t i) const
{
    return values[i - m_slotCount] == values[i] && values[i] == values[i + m_slotCount];
}

void FL_ImportPeg::BuildPathCurve(CCatmullCurve& path, size_t first, size_t last, int n, CFunctionBase* linked,
                                  bool everyFrame)
{
    // A one-frame movie, where first equals last, still gets a curve from frame 0 to frame 2
    // holding one position, and no interior keys.
    const int end = std::max(n, 3) - 1;
    const CCatmullCurve fresh(0, C3DPoint(m_x[first], m_y[first], m_depth[first]), end,
                              C3DPoint(m_x[last], m_y[last], m_depth[last]), linked);
    path.CopyFrom(fresh);
    SP_3DFunctionAccessor accessor(&path);
    int frame = 1;
    // The frame counter and the index advance together, one row at a time, so each key's time is
    // its frame number.
    for (size_t i = first + m_slotCount; i < last; i += m_slotCount, ++frame) {
        if (!everyFrame && PathHeldAt(i))
            continue;
        auto* key = new CCatmullPoint(true, true, 0.0, 0.0, 0.0);
        key->SetPosition(C3DPoint(m_x[i], m_y[i], m_depth[i]));
        key->SetTime(frame);
        accessor.InsertPoint(key);
    }
    // Keys are inserted in time order but are renumbered only once, after all of them are in.
    accessor.RenumberPoints();
    // 40 is the per-key sample count that kMaxSlotFrames allows for.
    path.Discretize(40.0);
}

void FL_ImportPeg::BuildValueCurve(CFunctionBase& curve, const std::vector<double>& values, size_t first,
                                   size_t last, int n, bool everyFrame)
{
    // The curve is built on a local spline and copied into the peg's curve only when it is
    // complete.
    CSpline fresh(0, values[first], std::max(n, 3) - 1, values[last]);
    SP_FunctionAccessor accessor(&fresh);
    int frame = 1;
    for (size_t i = first + m_slotCount; i < last; i += m_slotCount, ++frame)
        if (everyFrame || !ValueHeldAt(values, i))
            accessor.InsertPoint(new CSplinePoint(frame, values[i]));
    accessor.RenumberPoints();
    fresh.ApplyShape(0);
    curve.CopyFrom(fresh, 1);
}

void FL_ImportPeg::AppendPegLevels(std::vector<int32_t>& ids) const
{
    // Only pegs that were actually created are appended, in slot order.
    ids.insert(ids.end(), m_pegLevels.begin(), m_pegLevels.end());
}
