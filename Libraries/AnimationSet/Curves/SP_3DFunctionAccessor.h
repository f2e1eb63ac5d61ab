#pragma once

#include <cstdint>
#include <memory>

class C3DFunction;
class C3DFunctionPoint;

// Lets scene planning, the peg levels and the importers edit a motion path's
// key list directly. The path is not owned.
class SP_3DFunctionAccessor {
public:
    explicit SP_3DFunctionAccessor(C3DFunction* function) : m_function(function) {}
    virtual ~SP_3DFunctionAccessor() = default;

    // Every key at or after `fromFrame` moves by `delta` frames.
    void ShiftFrames(int32_t fromFrame, int32_t delta);
    // The path takes `point` in time order; a key it held at the same time
    // comes back.
    std::unique_ptr<C3DFunctionPoint> InsertPoint(C3DFunctionPoint* point);
    // Each key's index becomes its position.
    void RenumberPoints();

private:
    C3DFunction* m_function;
};
