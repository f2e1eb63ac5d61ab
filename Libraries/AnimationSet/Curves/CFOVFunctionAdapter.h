#pragma once

#include "Curves/CTargetFunctionAdapter.h"

// A camera's field-of-view curve: values stay within 10 to 150 degrees.
class CFOVFunctionAdapter : public CTargetFunctionAdapter {
public:
    using CTargetFunctionAdapter::CTargetFunctionAdapter;
    void SetPointValue(int16_t id, double& value, double& frame) override;
};
