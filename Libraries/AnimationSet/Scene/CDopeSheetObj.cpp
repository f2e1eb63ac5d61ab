#include "Scene/CDopeSheetObj.h"

#include "Levels/AS_DopeSheetLevelObj.h"

CDopeSheetObj::CDopeSheetObj() = default;
CDopeSheetObj::~CDopeSheetObj() = default;

void CDopeSheetObj::AddLevel(AS_DopeSheetLevelObj* level)
{
    if (level)
        m_levels.emplace_back(level);
}

AS_DopeSheetLevelObj* CDopeSheetObj::FindLevel(int32_t levelId) const
{
    for (const auto& level : m_levels) {
        if (level->GetLevelId() == levelId)
            return level.get();
    }
    return nullptr;
}
