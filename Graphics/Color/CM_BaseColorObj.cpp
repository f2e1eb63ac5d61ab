/*
 * Builds, loads and saves the name and 64-bit id shared by palette colours; Load reads the name
 * then the id, in the order Save writes them.
 */
#include "Color/CM_BaseColorObj.h"

#include "Archive/DB_Archive.h"
#include "Text/TimeStampId.h"

CM_BaseColorObj::CM_BaseColorObj() = default;

CM_BaseColorObj::CM_BaseColorObj(const char* name, int32_t id, int32_t keepId)
    : m_name(name ? name : ""), m_id(keepId ? int64_t(id) : static_cast<int64_t>(UT_MakeTimeStampId()))
{
}

void CM_BaseColorObj::Load(DB_Archive& archive)
{
    archive >> m_name;
    m_id = archive.ReadInt64();
}

void CM_BaseColorObj::Save(DB_Archive& archive) const
{
    archive << m_name;
    archive.WriteInt64(m_id);
}
