/*
 * Reads and writes single drawing files, and carries the caller's context on the archive so the
 * stored drawing can reach it.
 */
#include "Storage/CGraphicObjFileIO.h"

#include "Archive/CPersistentObjBase.h"
#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Files/CFileException.h"
#include "Storage/CAnimationSetFileIO.h"
#include "Storage/DB_ArchiveBytes.h"
#include "Storage/DB_ErrorList.h"

#include <string>

int CGraphicObjFileIO::Load(const UT_String& path, CPersistentObjBase* object, void* context)
{
    DB_Archive archive;
    archive.SetContext(context);
    try {
        archive.OpenDiskFile(path, false);
    } catch (const CFileException&) {
        // An unopenable file is reported as 0, not thrown; a file that opens but has a bad header
        // or version throws below.
        return 0;
    }
    if (!ReadHeader(archive, kKindGraphicObject))
        throw DB_Exception(DB_Exception::LocalizedMessage("DB_NOT_A_VALID_FILE", path.c_str()));
    if (!CAnimationSetFileIO::IsReadableVersion(archive.GetVersion()))
        throw DB_Exception(DB_LocalizedMessage("DB_UNABLE_TO_READ_FILE", path,
                                               UT_String(std::string_view(std::to_string(archive.GetVersion())))));
    // Reads the one tagged object into the caller's object.
    archive.ReadObject(object);
    archive.CloseFile();
    return 1;
}

int CGraphicObjFileIO::Save(const UT_String& path, const CPersistentObjBase* object, void* context)
{
    // The context goes onto the archive before the object is written, so the object can use it
    // while it is written.
    DB_ArchiveBytes file(kKindGraphicObject, context);
    file.GetArchive().WriteObject(object);
    file.WriteTo(path);
    return 1;
}
