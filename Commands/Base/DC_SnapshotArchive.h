#pragma once

#include "Archive/DB_Archive.h"

class CMemFile;

// A transfer archive over a command's snapshot in memory, from its start.
// Whatever a pass reads or writes, the snapshot is let go and rewound when
// the pass ends, also when it throws, so the next pass starts clean.
class DC_SnapshotArchive {
public:
    explicit DC_SnapshotArchive(CMemFile& snapshot);
    ~DC_SnapshotArchive();
    DC_SnapshotArchive(const DC_SnapshotArchive&) = delete;
    DC_SnapshotArchive& operator=(const DC_SnapshotArchive&) = delete;

    DB_Archive& Get() { return m_archive; }

private:
    CMemFile& m_snapshot;
    DB_Archive m_archive;
};
