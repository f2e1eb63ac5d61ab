#pragma once

#include "Streams/UT_MemDiskStream.h"

#include <cstdint>
#include <map>
#include <optional>

// One blob's place in the store. Free slots (space of removed blobs) have
// negative ids and length 0.
struct UT_BlobEntry {
    std::int32_t id = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::uint32_t capacity = 0;
    std::uint32_t userValue = 0;
};

// A keyed store of byte blobs in one file (or in memory): a 14-byte header
// ("bls\0", version 1, entry count, index position), the blobs, and an
// index of 20-byte entries after the last blob; all little-endian. Space of
// removed blobs is reused best fit; a blob rewritten within its capacity
// stays in place.
//
// Synchronised, the store reads the header and index again before every
// operation and writes them after every change, so the file is complete
// at all times; otherwise the index is written by Close.
//
// A file error while the header or index is written makes the store fail
// for good. A failed blob write answers false and leaves the index as it
// was: every blob written before stays readable.
class UT_BlobStream {
public:
    UT_BlobStream() = default;
    virtual ~UT_BlobStream();
    UT_BlobStream(const UT_BlobStream&) = delete;
    UT_BlobStream& operator=(const UT_BlobStream&) = delete;

    // The owner picks memory or disk here before Open.
    UT_MemDiskStream& GetStream() { return m_stream; }

    bool Open(const UT_String& path, bool synchronised);
    // Memory mode drops everything. With `deleteFile` an unsynchronised
    // store removes its file.
    void Close(bool deleteFile);
    bool IsOpen() const { return m_open != 0; }
    bool HasFailed() const { return m_failed != 0; }

    bool WriteBlob(std::int32_t id, const void* data, std::uint32_t length, std::uint32_t userValue);
    // `buffer` holds at least LengthOfBlob(id) bytes.
    bool ReadBlob(std::int32_t id, void* buffer, std::uint32_t* userValue = nullptr);
    // 0xFFFFFFFF when absent.
    std::uint32_t LengthOfBlob(std::int32_t id);
    std::uint32_t GetBlobCount() const { return static_cast<std::uint32_t>(m_index.size()); }
    std::uint32_t UserValueOfBlob(std::int32_t id);
    bool ChangeUserValue(std::int32_t id, std::uint32_t userValue);
    bool RemoveBlob(std::int32_t id);
    // Empties the store and its file.
    bool Reset();

    // The index entry of an id (free slots included), as the store holds it.
    std::optional<UT_BlobEntry> EntryOf(std::int32_t id) const;

    bool ReadHeader();
    bool WriteHeader();
    bool LoadIndex();
    bool WriteIndex();
    // Adds the entry and writes the data (when given) at its offset;
    // returns the position after the data. Throws CFileException when the
    // data cannot be written.
    std::uint32_t InsertEntry(std::int32_t id, std::uint32_t offset, std::uint32_t length, std::uint32_t capacity,
                              const void* data, std::uint32_t userValue);
    // The free slot that wastes the least space for `length` bytes.
    std::optional<UT_BlobEntry> FindFreeSlot(std::uint32_t length) const;
    bool FreeBlob(std::int32_t id);
    bool ReuseSlot(std::int32_t slot, std::int32_t id, std::uint32_t length, const void* data, std::uint32_t userValue);

private:
    bool Refresh();
    bool WriteNewData(std::int32_t id, const void* data, std::uint32_t length, std::uint32_t userValue);
    bool EndChange(bool result);

    std::uint32_t m_count = 0;
    std::map<std::int32_t, UT_BlobEntry> m_index;
    std::uint32_t m_indexPosition = 0;
    std::uint32_t m_appendPosition = 0;
    int m_open = 0;
    int m_failed = 0;
    int m_synchronised = 0;
    UT_MemDiskStream m_stream;
};
