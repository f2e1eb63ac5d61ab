/*
 * Keeps a keyed blob store over UT_MemDiskStream. An in-memory map from id to entry mirrors the
 * index stored after the last blob, and the header points at that index. Open loads the header and
 * index. Most blob reads and writes first call Refresh, which in synchronised mode reloads both
 * from the stream. Changes end in EndChange, which in that mode writes the index at the append
 * position and then the header. Unsynchronised, only Close writes the map out. Free slots share
 * the map under negative ids, which sort before every blob.
 */
#include "Streams/UT_BlobStream.h"

#include "FileManager/NSFileManagerRef.h"
#include "Files/CFileException.h"

#include <cstring>
#include <fcntl.h>
#include <limits>
#include <vector>

namespace {

// Header: 4 magic bytes, a 2-byte version, a 4-byte entry count at 6 and a 4-byte index position
// at 10, 14 bytes in all. Each entry is five 4-byte fields: id, offset, length, capacity, user
// value.
constexpr std::uint32_t kHeaderSize = 14;
constexpr std::uint32_t kEntrySize = 20;
constexpr std::uint16_t kVersion = 1;
constexpr char kMagic[4] = {'b', 'l', 's', '\0'};
// Answer of LengthOfBlob and UserValueOfBlob for an absent id, or for a store that is closed or
// fails to refresh.
constexpr std::uint32_t kAbsent = 0xFFFFFFFFu;

void Put16(std::uint8_t* at, std::uint16_t v)
{
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint16_t Get16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

// The top byte is widened before its shift so that a value of 0x80 or more is not shifted into the
// sign bit of int.
std::uint32_t Get32(const std::uint8_t* at)
{
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

} // namespace

UT_BlobStream::~UT_BlobStream()
{
    if (m_open)
        Close(false);
}

bool UT_BlobStream::Open(const UT_String& path, bool synchronised)
{
    if (m_failed)
        return false;
    m_synchronised = synchronised ? 1 : 0;
    if (!m_stream.Open(path, O_RDWR | O_CREAT))
        return false;
    m_open = 1;
    // A header or index that fails the checks leaves the store closed with an empty map, so later
    // calls answer false instead of using a half-loaded index.
    if (!ReadHeader()) {
        m_stream.Close();
        m_index.clear();
        m_open = 0;
        return false;
    }
    return true;
}

void UT_BlobStream::Close(bool deleteFile)
{
    if (m_open) {
        if (!m_synchronised)
            WriteIndex();
        m_stream.Close();
    }
    m_index.clear();
    m_open = 0;
    const auto fm = NSFileManagerRef_defaultManager();
    const std::string path = m_stream.GetPath().str();
    // A synchronised store keeps its file even when asked to delete it.
    if (deleteFile && !m_synchronised && NSFileManagerRef_isDeletableFileAtPath(fm, path))
        NSFileManagerRef_removeFileAtPath(fm, path);
}

bool UT_BlobStream::ReadHeader()
{
    if (m_failed)
        return false;
    m_stream.Seek(0, 0);
    const std::uint32_t length = m_stream.GetLength();
    // An empty file gets a header with count 0 and index position 0; WriteHeader then leaves the
    // append position at 14, just past the header.
    if (length == 0) {
        m_index.clear();
        m_appendPosition = 0;
        return WriteHeader();
    }
    std::uint8_t header[kHeaderSize];
    if (m_stream.Read(header, kHeaderSize) != kHeaderSize)
        return false;
    if (std::memcmp(header, kMagic, 4) != 0 || Get16(header + 4) != kVersion)
        return false;
    const std::uint32_t count = Get32(header + 6);
    const std::uint32_t indexPosition = Get32(header + 10);
    // The file may have been cut or damaged: the index must lie inside it.
    if (count > length / kEntrySize)
        return false;
    // For the count check: a 100-byte file holds at most 5 entries, so a count of 6 is refused.
    // Position checks are skipped in memory mode, where GetLength sums chunk sizes and need not
    // reach the index position.
    if (!m_stream.IsMemoryMode() && indexPosition != 0 &&
        (indexPosition < kHeaderSize || indexPosition > length || count * kEntrySize > length - indexPosition))
        return false;
    // Index position 0 means no index was ever written, which only an empty store may have.
    if (indexPosition == 0 && count != 0)
        return false;
    m_count = count;
    m_indexPosition = indexPosition;
    // New blobs go where the index now starts; the next index write moves the index past them.
    m_appendPosition = indexPosition != 0 ? indexPosition : kHeaderSize;
    return LoadIndex();
}

bool UT_BlobStream::WriteHeader()
{
    if (m_failed)
        return false;
    try {
        m_stream.Seek(0, 0);
        const auto count = static_cast<std::uint32_t>(m_index.size());
        std::uint8_t header[kHeaderSize];
        std::memcpy(header, kMagic, 4);
        Put16(header + 4, kVersion);
        Put32(header + 6, count);
        Put32(header + 10, m_appendPosition);
        m_stream.Write(header, kHeaderSize);
        m_stream.Flush();
        m_count = count;
        // The header records the append position as the index position, because WriteIndex has
        // just put the index there; the append position then falls back to 14, which WriteIndex
        // restores.
        m_indexPosition = m_appendPosition;
        m_appendPosition = kHeaderSize;
    } catch (const CFileException&) {
        m_failed = 1;
        return false;
    }
    return true;
}

bool UT_BlobStream::LoadIndex()
{
    if (m_failed)
        return false;
    m_index.clear();
    if (m_count == 0)
        return true;
    // The whole index is read as one block of count × 20 bytes, for example 60 bytes for 3
    // entries.
    std::vector<std::uint8_t> bytes(static_cast<size_t>(m_count) * kEntrySize);
    m_stream.Seek(static_cast<std::int32_t>(m_indexPosition), 0);
    if (m_stream.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size())) != bytes.size())
        return false;
    for (std::uint32_t i = 0; i < m_count; ++i) {
        const std::uint8_t* at = bytes.data() + static_cast<size_t>(i) * kEntrySize;
        UT_BlobEntry entry{static_cast<std::int32_t>(Get32(at)), Get32(at + 4), Get32(at + 8), Get32(at + 12),
                           Get32(at + 16)};
        // Every blob must lie between the header and the index.
        const bool inside = entry.offset >= kHeaderSize && entry.length <= entry.capacity &&
                            entry.capacity <= m_indexPosition - entry.offset;
        // Memory mode keeps out-of-range entries, matching the position checks ReadHeader skips
        // there.
        if (!inside && !m_stream.IsMemoryMode()) {
            m_index.clear();
            return false;
        }
        m_index[entry.id] = entry;
    }
    return true;
}

bool UT_BlobStream::WriteIndex()
{
    if (m_failed)
        return false;
    try {
        std::vector<std::uint8_t> bytes(m_index.size() * kEntrySize);
        std::uint8_t* at = bytes.data();
        // The map is ordered by id, so free slots are written first.
        for (const auto& [id, entry] : m_index) {
            Put32(at, static_cast<std::uint32_t>(entry.id));
            Put32(at + 4, entry.offset);
            Put32(at + 8, entry.length);
            Put32(at + 12, entry.capacity);
            Put32(at + 16, entry.userValue);
            at += kEntrySize;
        }
        m_stream.Seek(static_cast<std::int32_t>(m_appendPosition), 0);
        if (!bytes.empty())
            m_stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        m_stream.Flush();
    } catch (const CFileException&) {
        m_failed = 1;
        return false;
    }
    // The next blob still goes where the index now lies, never back onto
    // the blobs after the header.
    const std::uint32_t append = m_appendPosition;
    const bool written = WriteHeader();
    m_appendPosition = append;
    // Synchronised, the map is dropped because Refresh reloads it before the next operation.
    if (m_synchronised)
        m_index.clear();
    return written;
}

// Unsynchronised, the map in memory is what counts and nothing is reread.
bool UT_BlobStream::Refresh() { return !m_synchronised || ReadHeader(); }

bool UT_BlobStream::EndChange(bool result)
{
    // A failed index write answers false even when the change itself succeeded.
    if (m_synchronised && !WriteIndex())
        return false;
    return result;
}

std::optional<UT_BlobEntry> UT_BlobStream::EntryOf(std::int32_t id) const
{
    const auto it = m_index.find(id);
    if (it == m_index.end())
        return std::nullopt;
    return it->second;
}

std::uint32_t UT_BlobStream::InsertEntry(std::int32_t id, std::uint32_t offset, std::uint32_t length,
                                         std::uint32_t capacity, const void* data, std::uint32_t userValue)
{
    m_index[id] = UT_BlobEntry{id, offset, length, capacity, userValue};
    if (data) {
        m_stream.Seek(static_cast<std::int32_t>(offset), 0);
        m_stream.Write(data, length);
        m_stream.Flush();
    }
    return m_stream.GetPosition();
}

std::optional<UT_BlobEntry> UT_BlobStream::FindFreeSlot(std::uint32_t length) const
{
    std::optional<UT_BlobEntry> best;
    for (const auto& [id, entry] : m_index) {
        // Ids are sorted, so the loop stops at the first id of 0 or more and looks only at free
        // slots.
        if (id >= 0)
            break;
        if (entry.capacity < length)
            continue;
        // Keeps the smallest leftover: for length 10, slots of capacity 16 and 12 leave 6 and 2,
        // so 12 wins; an exact fit ends the search.
        if (!best || entry.capacity - length < best->capacity - length) {
            best = entry;
            if (entry.capacity == length)
                break;
        }
    }
    return best;
}

bool UT_BlobStream::FreeBlob(std::int32_t id)
{
    const auto it = m_index.find(id);
    if (it == m_index.end())
        return false;
    const UT_BlobEntry old = it->second;
    m_index.erase(it);
    const std::int32_t lowest = m_index.empty() ? 0 : m_index.begin()->first;
    // A new free id lies below every id in the map: with -1 and -2 present it is -3; with no
    // negative id it is -1. The slot keeps its offset and capacity with length 0.
    const std::int32_t freeId = lowest < 0 ? lowest - 1 : -1;
    m_index[freeId] = UT_BlobEntry{freeId, old.offset, 0, old.capacity, 0};
    return true;
}

bool UT_BlobStream::ReuseSlot(std::int32_t slot, std::int32_t id, std::uint32_t length, const void* data,
                              std::uint32_t userValue)
{
    const auto it = m_index.find(slot);
    if (it == m_index.end() || it->second.capacity < length)
        return false;
    const UT_BlobEntry free = it->second;
    m_index.erase(it);
    InsertEntry(id, free.offset, length, free.capacity, data, userValue);
    return true;
}

// Writes a blob that needs new space; on a file error every entry it
// touched is put back, so the index still describes what the file holds.
bool UT_BlobStream::WriteNewData(std::int32_t id, const void* data, std::uint32_t length, std::uint32_t userValue)
{
    const std::optional<UT_BlobEntry> old = EntryOf(id);
    std::optional<std::int32_t> freedAs;
    if (old) {
        FreeBlob(id);
        // The slot just freed has the lowest id, so it sits first in the map.
        freedAs = m_index.begin()->first;
    }
    const std::optional<UT_BlobEntry> slot = FindFreeSlot(length);
    try {
        if (slot) {
            ReuseSlot(slot->id, id, length, data, userValue);
        } else {
            // Positions are 32-bit: a blob that would pass 4 GiB must not
            // wrap round onto the header.
            if (length > std::numeric_limits<std::uint32_t>::max() - m_appendPosition)
                throw CFileException(EFBIG, m_stream.GetPath().c_str());
            // An appended blob gets a capacity equal to its length, and the position after it
            // becomes the next append point. With the append point at 0xFFFFFF00 only 0xFF bytes
            // fit, so a 0x200-byte blob throws EFBIG above.
            m_appendPosition = InsertEntry(id, m_appendPosition, length, length, data, userValue);
        }
        return true;
    } catch (const CFileException&) {
        // Rollback runs in reverse: drop any entry made for the id, give back the slot taken, then
        // turn the freed slot back into the old entry.
        m_index.erase(id);
        if (slot)
            m_index[slot->id] = *slot;
        if (freedAs) {
            m_index.erase(*freedAs);
            m_index[id] = *old;
        }
        return false;
    }
}

bool UT_BlobStream::WriteBlob(std::int32_t id, const void* data, std::uint32_t length, std::uint32_t userValue)
{
    if (m_failed || !m_open || !Refresh())
        return false;
    const auto it = m_index.find(id);
    bool written = true;
    // A blob that fits its capacity is rewritten in place: offset and capacity stay, only length
    // and user value change.
    if (it != m_index.end() && it->second.capacity >= length) {
        try {
            m_stream.Seek(static_cast<std::int32_t>(it->second.offset), 0);
            m_stream.Write(data, length);
            m_stream.Flush();
            it->second.length = length;
            it->second.userValue = userValue;
        } catch (const CFileException&) {
            written = false;
        }
    } else {
        written = WriteNewData(id, data, length, userValue);
    }
    // Synchronised, the index goes out even after a failure: a failed
    // append may have written over the old one.
    return EndChange(written);
}

bool UT_BlobStream::ReadBlob(std::int32_t id, void* buffer, std::uint32_t* userValue)
{
    if (!m_open || !Refresh())
        return false;
    const auto it = m_index.find(id);
    if (it == m_index.end())
        return false;
    m_stream.Seek(static_cast<std::int32_t>(it->second.offset), 0);
    if (m_stream.Read(buffer, it->second.length) != it->second.length)
        return false;
    if (userValue)
        *userValue = it->second.userValue;
    return true;
}

std::uint32_t UT_BlobStream::LengthOfBlob(std::int32_t id)
{
    if (!m_open || !Refresh())
        return kAbsent;
    const auto entry = EntryOf(id);
    return entry ? entry->length : kAbsent;
}

std::uint32_t UT_BlobStream::UserValueOfBlob(std::int32_t id)
{
    if (!m_open || !Refresh())
        return kAbsent;
    const auto entry = EntryOf(id);
    return entry ? entry->userValue : kAbsent;
}

bool UT_BlobStream::ChangeUserValue(std::int32_t id, std::uint32_t userValue)
{
    if (!m_open || !Refresh())
        return false;
    const auto it = m_index.find(id);
    if (it == m_index.end())
        return false;
    it->second.userValue = userValue;
    return EndChange(true);
}

bool UT_BlobStream::RemoveBlob(std::int32_t id)
{
    if (!m_open || !Refresh())
        return false;
    FreeBlob(id);
    return EndChange(true);
}

bool UT_BlobStream::Reset()
{
    m_index.clear();
    // Append position 0 makes the header record no index, as for a new file; WriteHeader then sets
    // it to 14.
    m_stream.SetLength(0);
    m_count = 0;
    m_appendPosition = 0;
    const bool written = WriteHeader();
    return EndChange(written);
}
