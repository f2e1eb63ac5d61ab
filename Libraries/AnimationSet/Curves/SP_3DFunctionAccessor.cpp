/*
 * Each call passes straight to the held C3DFunction, which the accessor does not own, for
 * shifting, sorted insertion and renumbering of a motion path's keys.
 */
#include "Curves/SP_3DFunctionAccessor.h"

#include "Curves/C3DFunction.h"

void SP_3DFunctionAccessor::ShiftFrames(int32_t fromFrame, int32_t delta) { m_function->ShiftFrames(fromFrame, delta); }

std::unique_ptr<C3DFunctionPoint> SP_3DFunctionAccessor::InsertPoint(C3DFunctionPoint* point)
{
    return m_function->InsertPointSorted(point);
}

void SP_3DFunctionAccessor::RenumberPoints() { m_function->RenumberPoints(); }
