/*
 * Reads and writes the project archive of an animation set. Load rejects any version that
 * IsReadableVersion does not list before the set reads itself. Save builds the whole archive in
 * memory and writes it in one step.
 */
#include "Storage/CAnimationSetFileIO.h"

#include "Archive/CPersistentObjBase.h"
#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Storage/DB_ArchiveBytes.h"

bool CAnimationSetFileIO::IsReadableVersion(int32_t version)
{
    return version == 31 || version == 25 || version == 27 || version == 30;
}

void CAnimationSetFileIO::Load(const UT_String& path, CPersistentObjBase* set)
{
    DB_Archive archive;
    Open(archive, path, kKindAnimationSet, false);
    // Checked right after the header is read, so the set never parses a body in an unknown layout.
    if (!IsReadableVersion(archive.GetVersion()))
        throw DB_Exception(DB_Exception::LocalizedMessage("DB_WRONG_FILE_VERSION", path.c_str()));
    set->Load(archive);
    archive.CloseFile();
}

void CAnimationSetFileIO::Save(const UT_String& path, CPersistentObjBase* set)
{
    DB_ArchiveBytes file(kKindAnimationSet, nullptr);
    set->Save(file.GetArchive());
    file.WriteTo(path);
}
