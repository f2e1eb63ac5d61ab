#pragma once

#include <cstdint>
#include <memory>

class CMemFile;
class DB_Archive;
class UT_String;

// An archive file of the project (header and body) built in memory and then
// written in one step through the save's file operations, so that every
// write of a save passes the same layer that flushes, renames and removes.
class DB_ArchiveBytes {
public:
    // Starts the file with the header of `kind`; `context` is set on the
    // archive for the objects that need it.
    DB_ArchiveBytes(int32_t kind, void* context);
    ~DB_ArchiveBytes();
    DB_ArchiveBytes(const DB_ArchiveBytes&) = delete;
    DB_ArchiveBytes& operator=(const DB_ArchiveBytes&) = delete;

    DB_Archive& GetArchive() { return *m_archive; }
    // Creates or truncates the file at `path` with the bytes written so far;
    // throws CFileException when that fails.
    void WriteTo(const UT_String& path);

private:
    CMemFile* m_file;
    std::unique_ptr<DB_Archive> m_archive;
};
