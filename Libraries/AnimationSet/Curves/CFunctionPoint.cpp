/*
 * Stores a key as its C2DPoint form, then its mode, then its id, so Load must read in the order
 * Save writes. Assign copies the key fields only when the source is itself a CFunctionPoint. The
 * base offers no modes.
 */
#include "Curves/CFunctionPoint.h"

#include "Archive/DB_Archive.h"
#include "Curves/CFunctionPointMode.h"

void CFunctionPoint::Load(DB_Archive& archive)
{
    C2DPoint::Load(archive);
    archive >> m_mode >> m_id;
}

void CFunctionPoint::Save(DB_Archive& archive) const
{
    C2DPoint::Save(archive);
    archive << m_mode << m_id;
}

void CFunctionPoint::Assign(const C2DPoint& other)
{
    C2DPoint::Assign(other);
    if (const auto* key = dynamic_cast<const CFunctionPoint*>(&other)) {
        m_source = key->m_source;
        m_mode = key->m_mode;
        m_id = key->m_id;
        m_extra = key->m_extra;
    }
}

std::vector<CFunctionPointMode> CFunctionPoint::GetModes() const { return {}; }
