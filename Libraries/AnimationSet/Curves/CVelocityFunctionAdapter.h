#pragma once

#include "Curves/CTargetFunctionAdapter.h"

// A peg's velocity curve: it runs from 0 at its first key to 100 at its last
// (percent of the path travelled) and never falls. Edits that would make it
// fall are bent back: values are clamped between the neighbours, and
// neighbouring keys and handles give way, turning their keys "G0".
class CVelocityFunctionAdapter : public CTargetFunctionAdapter {
public:
    using CTargetFunctionAdapter::CTargetFunctionAdapter;

    // A flat velocity curve would stop the peg for good: not allowed.
    void SetAllValues(double) override {}
    void FlattenSegment(int16_t, double) override {}
    void SetPointValue(int16_t id, double& value, double& frame) override;
    // Keeps the handle between its key's value and the neighbour's.
    C2DPoint MoveHandle(int16_t kind, double frame, double value) override;
    void AddPoint(double frame, double value) override;

private:
    // Steps 1-5 of the value rule: clamps `value` and makes room for it
    // among the neighbours.
    void MakeRoom(int16_t id, double& value);
};
