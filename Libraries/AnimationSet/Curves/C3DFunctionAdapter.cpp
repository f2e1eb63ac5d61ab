/*
 * Presents one coordinate of a motion path as a value curve. Reads pass the path's positions and
 * samples through AxisValue; edits build a whole position with SetAxisValue and hand it to the
 * path, which keeps the other two coordinates. The adapter's own key list is a cache of
 * CAdapted3DPoint objects: GetPoints and CopyFrom start with DeletePoints and build it again. Key
 * ids are the path keys' indexes, which is how RemovePoint, SetPointValue and the lock calls find
 * their key.
 */
#include "Curves/C3DFunctionAdapter.h"

#include "Curves/C3DFunction.h"
#include "Curves/C3DFunctionPoint.h"
#include "Curves/CAdapted3DPoint.h"
#include "Curves/CDiscretizedCurve.h"

double C3DFunctionAdapter::AxisValue(const C3DPoint& point) const
{
    switch (m_axis) {
    case 0:
        return point.GetX();
    case 1:
        return point.GetY();
    case 2:
        return point.GetZ();
    default:
        return 0.0;
    }
}

void C3DFunctionAdapter::SetAxisValue(C3DPoint& point, double value) const
{
    switch (m_axis) {
    case 0:
        point.SetX(value);
        break;
    case 1:
        point.SetY(value);
        break;
    case 2:
        point.SetZ(value);
        break;
    default:
        break;
    }
}

void C3DFunctionAdapter::AddPoint(double frame, double value)
{
    // Starting from the path's own position keeps the other coordinates on the path: on axis 1, a
    // position of (3, 4, 5) with value 9 becomes a key at (3, 9, 5).
    C3DPoint position = m_path->GetPositionAt(frame);
    SetAxisValue(position, value);
    // The new key's index is not used.
    int16_t index = -1;
    m_path->AddPoint(position, frame, index, false);
}

CFunctionBase* C3DFunctionAdapter::Clone(int32_t mode) const
{
    // The copy works on a clone of the path, so its edits never reach this adapter's path.
    auto* copy = new C3DFunctionAdapter(m_axis, m_path->Clone(1));
    copy->CopyFrom(*this, mode);
    return copy;
}

void C3DFunctionAdapter::CopyFrom(const CFunctionBase& other, int32_t)
{
    // Without this, DeletePoints would free the very keys the loop then reads.
    if (&other == this)
        return;
    DeletePoints();
    for (const CFunctionPoint* source : other.GetPointList()) {
        auto* key = new CAdapted3DPoint();
        key->Assign(*source);
        m_points.push_back(key);
    }
}

void C3DFunctionAdapter::RemovePoint(int16_t id) { m_path->RemovePoint(id); }

double C3DFunctionAdapter::Evaluate(double frame) const { return AxisValue(m_path->GetPositionAt(frame)); }

void C3DFunctionAdapter::Discretize(CDiscretizedCurve& polyline, double) const
{
    // The path's own sampling, the one the scene views show: a value curve's
    // count would make the path sample itself twice after every edit.
    m_path->Discretize(0.0);
    // The cache reads the path's samples, so the path is sampled before the polyline is refilled.
    polyline.Clear();
    for (const C3DCurvePoint& sample : m_path->GetDiscretizedCurve().GetPoints())
        polyline.Append(CCurvePoint(sample.GetTime(), AxisValue(sample), sample.GetWord1(), sample.GetWord2()));
}

void C3DFunctionAdapter::SetPointValue(int16_t id, double& value, double& frame)
{
    // Ids are path indexes; an id that no key carries changes nothing.
    C3DFunctionPoint* key = nullptr;
    for (C3DFunctionPoint* candidate : m_path->GetPoints())
        if (candidate->GetIndex() == id) {
            key = candidate;
            break;
        }
    if (!key)
        return;
    C3DPoint position(key->GetX(), key->GetY(), key->GetZ());
    SetAxisValue(position, value);
    // MovePoint may change frame through the reference, and the cached key takes that frame with
    // the value read back from the moved key.
    m_path->MovePoint(id, position, frame);
    if (CFunctionPoint* cached = FindPointById(id))
        cached->Set(frame, AxisValue(*key));
}

int16_t C3DFunctionAdapter::FindPointIndexAtFrame(double frame) const { return m_path->FindPointAtTime(frame); }

bool C3DFunctionAdapter::FindPointAtFrame(double frame) const { return m_path->HasPointAtTime(frame); }

void C3DFunctionAdapter::SetCurveColour(uint32_t colour) { m_path->SetCurveColour(colour); }

uint32_t C3DFunctionAdapter::GetCurveColour() const { return m_path->GetCurveColour(); }

std::vector<CFunctionPoint*>& C3DFunctionAdapter::GetPoints()
{
    DeletePoints();
    for (const C3DFunctionPoint* source : m_path->GetPoints()) {
        auto* key = new CAdapted3DPoint(source->GetTime(), AxisValue(*source));
        // Ids carry the path index, so edits made through this cache find their path key.
        key->SetId(source->GetIndex());
        m_points.push_back(key);
    }
    return m_points;
}

void C3DFunctionAdapter::OffsetValues(double delta)
{
    C3DPoint offset;
    // Only this axis of the offset gets delta before the path moves every key by the offset.
    SetAxisValue(offset, delta);
    m_path->Translate(offset);
}

void C3DFunctionAdapter::SetLockInTime(int16_t index, double time, bool lock) { m_path->SetLockInTime(index, time, lock); }

bool C3DFunctionAdapter::IsPointLockedInTime(int16_t index) const
{
    for (const C3DFunctionPoint* key : m_path->GetPoints())
        if (key->GetIndex() == index)
            return key->IsLockedInTime();
    return false;
}

void C3DFunctionAdapter::SetLockInSpace(int16_t index, double time, bool lock)
{
    m_path->SetLockInSpace(index, time, lock);
}
