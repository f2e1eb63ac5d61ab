/*
 * Passes each operation straight to the target curve through m_target, so results, changed keys
 * and any new object come from the target, and the adapter adds no checks or state of its own.
 * m_target is used without a null check, so it must be set and outlive every call made through the
 * adapter.
 */
#include "Curves/CTargetFunctionAdapter.h"

int32_t CTargetFunctionAdapter::GetLength() const { return m_target->GetLength(); }
void CTargetFunctionAdapter::SetLength(int32_t frames) { m_target->SetLength(frames); }
void CTargetFunctionAdapter::ApplyShape(int32_t shape) { m_target->ApplyShape(shape); }
void CTargetFunctionAdapter::ApplyShapeToSegment(int16_t id, int32_t shape) { m_target->ApplyShapeToSegment(id, shape); }
void CTargetFunctionAdapter::SetAllValues(double value) { m_target->SetAllValues(value); }
void CTargetFunctionAdapter::FlattenSegment(int16_t id, double value) { m_target->FlattenSegment(id, value); }
CUIControlPoint* CTargetFunctionAdapter::GetHandle(int16_t kind) { return m_target->GetHandle(kind); }
CFunctionPoint* CTargetFunctionAdapter::FindPointById(int16_t id) const { return m_target->FindPointById(id); }

// This base version passes the drag unchanged; the velocity adapter overrides it to clamp the
// value first.
C2DPoint CTargetFunctionAdapter::MoveHandle(int16_t kind, double frame, double value)
{
    return m_target->MoveHandle(kind, frame, value);
}

int16_t CTargetFunctionAdapter::PickHandle(double frame, double value) { return m_target->PickHandle(frame, value); }
void CTargetFunctionAdapter::AddPoint(double frame, double value) { m_target->AddPoint(frame, value); }
CFunctionBase* CTargetFunctionAdapter::Clone(int32_t mode) const { return m_target->Clone(mode); }
void CTargetFunctionAdapter::CopyFrom(const CFunctionBase& other, int32_t mode) { m_target->CopyFrom(other, mode); }
void CTargetFunctionAdapter::RemovePoint(int16_t id) { m_target->RemovePoint(id); }
CFunctionPoint* CTargetFunctionAdapter::GetPoint(int16_t id) const { return m_target->GetPoint(id); }
double CTargetFunctionAdapter::Evaluate(double frame) const { return m_target->Evaluate(frame); }

void CTargetFunctionAdapter::Discretize(CDiscretizedCurve& polyline, double steps) const
{
    m_target->Discretize(polyline, steps);
}

double CTargetFunctionAdapter::EvaluateSegment(int32_t i, int32_t j, double frame) const
{
    return m_target->EvaluateSegment(i, j, frame);
}

void CTargetFunctionAdapter::AddSample(CDiscretizedCurve& polyline, double frame, double value) const
{
    m_target->AddSample(polyline, frame, value);
}

// value and frame are references, so any change the target makes to them reaches the caller.
void CTargetFunctionAdapter::SetPointValue(int16_t id, double& value, double& frame)
{
    m_target->SetPointValue(id, value, frame);
}

int16_t CTargetFunctionAdapter::FindPointIndexAtFrame(double frame) const
{
    return m_target->FindPointIndexAtFrame(frame);
}

// The target's own key vector is returned by reference, so editing it edits the target curve.
std::vector<CFunctionPoint*>& CTargetFunctionAdapter::GetPoints() { return m_target->GetPoints(); }
