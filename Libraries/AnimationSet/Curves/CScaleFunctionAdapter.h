#pragma once

#include "Curves/CTargetFunctionAdapter.h"

// A peg's scale curves: every value is allowed.
class CScaleFunctionAdapter : public CTargetFunctionAdapter {
public:
    using CTargetFunctionAdapter::CTargetFunctionAdapter;
};
