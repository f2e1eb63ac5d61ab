#pragma once

#include "String/UT_String.h"

#include <cstdint>
#include <map>
#include <memory>

// A random-access stream that lives in memory or on a disk file, and can
// move once from memory to disk.
//
// In memory it is not a byte array: every write keeps its bytes as a chunk
// keyed by the position where it starts, and a read returns the chunk that
// starts exactly at the position. Its user reads back only where it wrote.
//
// Failures to write (a short disk write, memory that cannot be had) throw
// CFileException; nothing already stored is lost by them.
class UT_MemDiskStream {
public:
    UT_MemDiskStream() = default;
    virtual ~UT_MemDiskStream();
    UT_MemDiskStream(const UT_MemDiskStream&) = delete;
    UT_MemDiskStream& operator=(const UT_MemDiskStream&) = delete;

    // Memory mode keeps the path and the POSIX open flags for a later
    // switch. Disk mode opens the path; when that fails (or the path is
    // empty, or names a link or another account's file) it opens a new
    // temporary file of its own in the private folder, deleted on close.
    virtual bool Open(const UT_String& path, int flags);
    // Bytes copied (memory) or read (disk).
    virtual std::uint32_t Read(void* buffer, std::uint32_t length);
    virtual void Write(const void* buffer, std::uint32_t length);
    // Origin 0 start, 1 current, 2 end; returns the new position.
    virtual std::uint32_t Seek(std::int32_t offset, int origin);
    virtual std::uint32_t GetPosition();
    // In memory only a length of 0 does anything: it drops every chunk.
    virtual void SetLength(std::uint32_t length);
    virtual std::uint32_t GetLength();
    virtual void Flush();
    virtual void Close();
    virtual UT_String GetPath() const { return m_path; }

    // Asking for the mode the stream is in answers true. Asking for disk
    // mode in memory mode writes every chunk into the kept path and
    // answers false; when that fails the stream stays in memory with all
    // its chunks (IsMemoryMode tells). Memory mode cannot come back. A
    // stream not opened yet just takes disk mode for its Open.
    bool SetMemoryMode(bool wanted);
    bool IsMemoryMode() const { return m_memoryMode != 0; }

private:
    struct Chunk {
        std::unique_ptr<std::uint8_t[]> data;
        std::uint32_t size = 0;
    };

    void WriteToMemory(const void* buffer, std::uint32_t length);
    void WriteToDisk(const void* buffer, std::uint32_t length);
    void CloseDescriptor();
    [[noreturn]] void Throw(int error) const;

    std::int16_t m_memoryMode = 1;
    int m_fd = -1;
    UT_String m_path;
    int m_openFlags = 0;
    std::uint32_t m_position = 0;
    int m_deleteOnClose = 0;
    std::map<std::uint32_t, Chunk> m_chunks;
};
