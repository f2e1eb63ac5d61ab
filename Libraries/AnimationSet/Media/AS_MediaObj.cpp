#include "Media/AS_MediaObj.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"

void AS_MediaObj::Load(DB_Archive& archive) { archive.ThrowUnexpectedData(); }

void AS_MediaObj::Save(DB_Archive&) const { throw DB_Exception(); }

const std::string& AS_MediaObj::GetKey() const
{
    if (!m_hasKey) {
        m_key = std::to_string(m_root) + ":" + m_relativePath;
        m_hasKey = true;
    }
    return m_key;
}
