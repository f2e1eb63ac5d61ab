/*
 * Reads and writes the part that every level shares: the level id and note in project archives,
 * and the note alone in drag payloads. Load reads in the order Save writes, id before note.
 */
#include "Levels/AS_DopeSheetLevelObj.h"

#include "Archive/DB_Archive.h"
#include "Store/DD_DragDataStore.h"

void AS_WriteLevelId(DB_Archive& archive, int32_t levelId) { archive << levelId; }

void AS_ReadLevelId(DB_Archive& archive, int32_t& levelId) { archive >> levelId; }

void AS_DopeSheetLevelObj::Load(DB_Archive& archive)
{
    AS_ReadLevelId(archive, m_levelId);
    archive >> m_note;
}

void AS_DopeSheetLevelObj::Save(DB_Archive& archive) const
{
    AS_WriteLevelId(archive, m_levelId);
    archive << m_note;
}

void AS_DopeSheetLevelObj::CopyNoteAndFolderTo(AS_DopeSheetLevelObj& target) const
{
    target.m_note = m_note;
    target.m_folderPath = m_folderPath;
}

// Payloads of version 25 or below carry no note, so the level keeps its current note.
void AS_DopeSheetLevelObj::LoadDragData(DD_DragDataStore& store)
{
    DB_Archive& archive = store.GetArchive();
    if (archive.GetVersion() > 25)
        archive >> m_note;
}

void AS_DopeSheetLevelObj::SaveDragData(DD_DragDataStore& store) const { store.GetArchive() << m_note; }
