/*
 * Key shifting, insertion and renumbering go unchanged to the held CFunctionBase; the accessor
 * keeps no state besides that unowned pointer.
 */
#include "Curves/SP_FunctionAccessor.h"

#include "Curves/CFunctionBase.h"
#include "Curves/CFunctionPoint.h"

void SP_FunctionAccessor::ShiftKeys(int32_t fromFrame, int32_t delta) { m_function->ShiftKeys(fromFrame, delta); }

std::unique_ptr<CFunctionPoint> SP_FunctionAccessor::InsertPoint(CFunctionPoint* key)
{
    return m_function->InsertPoint(key);
}

void SP_FunctionAccessor::RenumberPoints() { m_function->RenumberPoints(); }
