/*
 * Load has to read in the order Save writes, base point before kind, or the fields that follow in
 * the archive shift.
 */
#include "Curves/CUIControlPoint.h"

#include "Archive/DB_Archive.h"

void CUIControlPoint::Load(DB_Archive& archive)
{
    C2DPoint::Load(archive);
    archive >> m_id;
}

void CUIControlPoint::Save(DB_Archive& archive) const
{
    C2DPoint::Save(archive);
    archive << m_id;
}
