#pragma once

#include <cstdint>
#include <memory>

class CFunctionBase;
class CFunctionPoint;

// Lets scene planning and the importers edit a value curve's key list
// directly. The curve is not owned.
class SP_FunctionAccessor {
public:
    explicit SP_FunctionAccessor(CFunctionBase* function) : m_function(function) {}
    virtual ~SP_FunctionAccessor() = default;

    void ShiftKeys(int32_t fromFrame, int32_t delta);
    // The curve takes `key`; a key it held at the same frame comes back.
    std::unique_ptr<CFunctionPoint> InsertPoint(CFunctionPoint* key);
    void RenumberPoints();

private:
    CFunctionBase* m_function;
};
