/*
 * On a level update, pulls the column back below the shown count (to -1 when none are shown) and
 * resets to the whole-scene range.
 */
#include "Cells/AS_CommonCellIteratorOb.h"

#include "Broadcast/AS_DopeSheetUpdateData.h"

void AS_CommonCellIteratorOb::OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data)
{
    if (data.kind == AS_DopeSheetUpdateData::kLevels)
        Revalidate();
}

void AS_CommonCellIteratorOb::Revalidate()
{
    const int32_t shown = GetShownCount();
    if (m_levelPosition >= shown)
        m_levelPosition = shown - 1;
    ClearRange();
}
