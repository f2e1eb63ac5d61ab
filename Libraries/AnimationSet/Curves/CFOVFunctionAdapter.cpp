/*
 * Clamps the value into 10 to 150 in place, so the caller sees the clamped value, then forwards it
 * to the target curve.
 */
#include "Curves/CFOVFunctionAdapter.h"

#include <algorithm>

void CFOVFunctionAdapter::SetPointValue(int16_t id, double& value, double& frame)
{
    value = std::clamp(value, 10.0, 150.0);
    m_target->SetPointValue(id, value, frame);
}
