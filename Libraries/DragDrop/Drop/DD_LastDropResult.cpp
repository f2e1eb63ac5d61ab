/*
 * Keeps the last drop result in one function-local static. Reset restores the default-constructed
 * value. The mapping checks link, then move, then copy, so a result with move and copy both set
 * maps to move.
 */
#include "Drop/DD_LastDropResult.h"

#include "Descriptors/DD_DragObject.h"

namespace {

// Main thread only, as the window system's drag loop.
DS_CellRange& LastDropResult()
{
    static DS_CellRange result;
    return result;
}

} // namespace

DS_CellRange DD_GetLastDropResult() { return LastDropResult(); }

void DD_SetLastDropResult(const DS_CellRange& result) { LastDropResult() = result; }

void DD_ResetLastDropResult() { LastDropResult() = DS_CellRange(); }

uint32_t DD_DropResultToOperation(const DS_CellRange& result)
{
    if (result.link != 0)
        return DD_OperationLink;
    if (result.move != 0)
        return DD_OperationMove;
    if (result.copy != 0)
        return DD_OperationCopy;
    return DD_OperationNone;
}
