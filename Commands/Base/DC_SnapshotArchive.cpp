/*
 * Rewinds the snapshot before the archive is built over it, since m_snapshot is initialized first.
 * When the pass ends it detaches the archive and rewinds again.
 */
#include "Base/DC_SnapshotArchive.h"

#include "Files/CMemFile.h"

namespace {

CMemFile& DC_SnapshotArchiveRewound(CMemFile& snapshot)
{
    snapshot.SeekToBegin();
    return snapshot;
}

} // namespace

DC_SnapshotArchive::DC_SnapshotArchive(CMemFile& snapshot)
    : m_snapshot(DC_SnapshotArchiveRewound(snapshot)), m_archive(&snapshot, DB_Archive::kModeTransfer)
{
}

DC_SnapshotArchive::~DC_SnapshotArchive()
{
    m_archive.DetachFile();
    m_snapshot.SeekToBegin();
}
