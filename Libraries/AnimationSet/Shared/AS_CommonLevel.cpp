#include "Shared/AS_CommonLevel.h"

#include "Archive/DB_Archive.h"

#include <limits>

void AS_CommonLevel::Load(DB_Archive& archive) { LoadCommon(archive); }

void AS_CommonLevel::Save(DB_Archive& archive) const { SaveCommon(archive); }

void AS_CommonLevel::LoadCommon(DB_Archive& archive)
{
    UT_String name;
    int32_t lastCloneIndex = 0;
    int32_t shareCount = 0;
    archive >> name >> lastCloneIndex >> shareCount;
    // The next clone takes lastCloneIndex + 1: a number that cannot be
    // counted on from is damaged data.
    if (lastCloneIndex < -1 || lastCloneIndex == std::numeric_limits<int32_t>::max())
        archive.ThrowUnexpectedData();
    m_name = name;
    m_lastCloneIndex = lastCloneIndex;
    m_shareCount = shareCount;
}

void AS_CommonLevel::SaveCommon(DB_Archive& archive) const
{
    archive << m_name << m_lastCloneIndex << m_shareCount;
}
