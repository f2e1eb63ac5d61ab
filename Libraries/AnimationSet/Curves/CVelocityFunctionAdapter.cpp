/*
 * Keeps the target velocity curve from falling while it is edited. SetPointValue runs MakeRoom
 * before passing the value to the target. MoveHandle clamps the handle, moves it through the
 * target, then runs MakeRoom on the handle's key. AddPoint lets the target split a segment, then
 * brings the new key's handles and its neighbours' facing handles into range. Neighbours that have
 * to give way switch to mode G0.
 */
#include "Curves/CVelocityFunctionAdapter.h"

#include "Curves/CFunctionPoint.h"
#include "Curves/CUIControlPoint.h"

#include <algorithm>
#include <cmath>

void CVelocityFunctionAdapter::MakeRoom(int16_t id, double& value)
{
    const std::vector<CFunctionPoint*>& keys = m_target->GetPoints();
    CFunctionPoint* key = m_target->FindPointById(id);
    if (!key || keys.empty())
        return;
    // The first key is pinned at 0 and the last at 100, whatever value was asked for.
    if (key == keys.front()) {
        value = 0.0;
        return;
    }
    if (key == keys.back()) {
        value = 100.0;
        return;
    }
    value = std::clamp(value, 0.01, 99.99);
    // Neighbours are looked up by id plus and minus one, which relies on adjacent keys having
    // consecutive ids.
    CFunctionPoint* next = m_target->FindPointById(static_cast<int16_t>(id + 1));
    CFunctionPoint* previous = m_target->FindPointById(static_cast<int16_t>(id - 1));
    if (next) {
        if (value > next->GetY()) {
            value = next->GetY();
            next->SetMode(kCurveModeG0);
        }
        if (CUIControlPoint* in = next->GetInHandle(); in && value > in->GetY()) {
            in->SetY(value);
            next->SetMode(kCurveModeG0);
        }
    }
    // The previous key sets the lower bound and runs after the next key's check, so it decides
    // when the two bounds conflict.
    if (previous) {
        if (value < previous->GetY()) {
            value = previous->GetY();
            previous->SetMode(kCurveModeG0);
        }
        if (CUIControlPoint* out = previous->GetOutHandle(); out && value < out->GetY()) {
            out->SetY(value);
            previous->SetMode(kCurveModeG0);
        }
    }
    // The key's handles follow it by the change in value.
    const double delta = value - key->GetY();
    // The handle is set so that after the target shifts it by delta, as CSpline does, it lands on
    // the neighbour's value: previous 20, handle 25 and delta -10 give 30, which becomes 20 after
    // the shift.
    if (CUIControlPoint* in = key->GetInHandle(); in && previous && in->GetY() + delta < previous->GetY()) {
        in->SetY(previous->GetY() - delta);
        key->SetMode(kCurveModeG0);
    }
    if (CUIControlPoint* out = key->GetOutHandle(); out && next && out->GetY() + delta > next->GetY()) {
        out->SetY(next->GetY() - delta);
        key->SetMode(kCurveModeG0);
    }
}

void CVelocityFunctionAdapter::SetPointValue(int16_t id, double& value, double& frame)
{
    MakeRoom(id, value);
    m_target->SetPointValue(id, value, frame);
}

C2DPoint CVelocityFunctionAdapter::MoveHandle(int16_t kind, double frame, double value)
{
    const std::vector<CFunctionPoint*>& keys = m_target->GetPoints();
    for (size_t i = 0; i < keys.size(); ++i) {
        CFunctionPoint* key = keys[i];
        CUIControlPoint* handle = nullptr;
        double lo = -HUGE_VAL, hi = HUGE_VAL;
        if (key->GetInHandle() && key->GetInHandle()->GetId() == kind) {
            handle = key->GetInHandle();
            lo = i > 0 ? keys[i - 1]->GetY() : lo;
            hi = key->GetY();
        } else if (key->GetOutHandle() && key->GetOutHandle()->GetId() == kind) {
            handle = key->GetOutHandle();
            lo = key->GetY();
            hi = i + 1 < keys.size() ? keys[i + 1]->GetY() : hi;
        }
        if (!handle)
            continue;
        // std::clamp needs lo <= hi, so when the neighbours are out of order the value passes
        // through unclamped.
        const double clamped = lo <= hi ? std::clamp(value, lo, hi) : value;
        m_target->MoveHandle(kind, frame, clamped);
        // MakeRoom is rerun to settle the neighbours and handles after the move; current is a
        // local copy, so the key's own value is left as it was.
        double current = key->GetY();
        MakeRoom(key->GetId(), current);
        return C2DPoint(handle->GetX(), handle->GetY());
    }
    // No handle of that kind: nothing moves.
    return C2DPoint(-1.0, -1.0);
}

void CVelocityFunctionAdapter::AddPoint(double frame, double value)
{
    m_target->AddPoint(frame, value);
    const std::vector<CFunctionPoint*>& keys = m_target->GetPoints();
    // Keys are matched to the new frame by rounding to the nearest whole frame (12.4 and 11.6 both
    // give 12), and only inner keys are searched.
    const double wanted = std::trunc(frame + 0.5);
    for (size_t i = 1; i + 1 < keys.size(); ++i) {
        CFunctionPoint* key = keys[i];
        if (std::trunc(key->GetX() + 0.5) != wanted)
            continue;
        CFunctionPoint* previous = keys[i - 1];
        CFunctionPoint* next = keys[i + 1];
        const double v = key->GetY();
        if (CUIControlPoint* in = key->GetInHandle(); in && in->GetY() < previous->GetY())
            in->SetY(previous->GetY());
        if (CUIControlPoint* out = key->GetOutHandle(); out && out->GetY() > next->GetY())
            out->SetY(next->GetY());
        if (CUIControlPoint* in = next->GetInHandle(); in && in->GetY() < v)
            in->SetY(v);
        if (CUIControlPoint* out = previous->GetOutHandle(); out && out->GetY() > v)
            out->SetY(v);
        return;
    }
}
