/*
 * Writes a path key as its point part followed by index, time and the two locks, reads them back
 * in that same order, and clones it.
 */
#include "Curves/C3DFunctionPoint.h"

#include "Archive/DB_Archive.h"

void C3DFunctionPoint::Load(DB_Archive& archive)
{
    C3DPoint::Load(archive);
    archive >> m_index >> m_time >> m_lockedInSpace >> m_lockedInTime;
}

void C3DFunctionPoint::Save(DB_Archive& archive) const
{
    C3DPoint::Save(archive);
    archive << m_index << m_time << m_lockedInSpace << m_lockedInTime;
}

C3DFunctionPoint* C3DFunctionPoint::Clone() const { return new C3DFunctionPoint(*this); }
