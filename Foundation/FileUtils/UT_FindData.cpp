/*
 * Builds and checks the 320-byte find-data records that sound caches keep of a source file.
 * ReadFacts gathers the creation time, modification time and size through statx. UT_GetFindData
 * turns each time into a 1904-based UTCDateTime and then into 1601-based ticks, and stores the
 * values little-endian at fixed offsets. UT_IsFileUnchanged reads the write time and size back and
 * compares them with a fresh stat, so both sides depend on the same conversion.
 */
#include "FileUtils/UT_FindData.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr std::int64_t kSeconds1904To1970 = 2082844800;
constexpr std::uint64_t kSeconds1601To1904 = 9561628800ull;

// These are byte offsets in the record: a 32-bit attribute word, three 8-byte times, then the size
// as its high word before its low word. Bytes from 36 on stay zero.
constexpr int kAttributesOffset = 0;
constexpr int kCreationOffset = 4;
constexpr int kAccessOffset = 12;
constexpr int kWriteOffset = 20;
constexpr int kSizeHighOffset = 28;
constexpr int kSizeLowOffset = 32;
constexpr std::uint32_t kArchiveAttribute = 0x20;

// Writes the least significant byte first whatever the host order, so Put32(at, 0x20) writes 20 00
// 00 00.
void Put32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void Put64(std::uint8_t* at, std::uint64_t value)
{
    Put32(at, static_cast<std::uint32_t>(value));
    Put32(at + 4, static_cast<std::uint32_t>(value >> 32));
}

std::uint32_t Get32(const std::uint8_t* at)
{
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

std::uint64_t Get64(const std::uint8_t* at) { return Get32(at) | (static_cast<std::uint64_t>(Get32(at + 4)) << 32); }

struct FileFacts {
    UTCDateTime created;
    UTCDateTime modified;
    std::uint64_t size = 0;
};

// Returns 0 or an errno value. An empty path gives ENOENT without a system call, and statx with
// flags 0 follows symbolic links.
int ReadFacts(const UT_String& path, FileFacts& facts)
{
    struct statx sx;
    if (path.IsEmpty())
        return ENOENT;
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return errno;
    facts.modified = UT_DateFromUnixTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
    // File systems without a birth time give the modification time.
    facts.created = (sx.stx_mask & STATX_BTIME) ? UT_DateFromUnixTime(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec)
                                                 : facts.modified;
    facts.size = sx.stx_size;
    return 0;
}

} // namespace

std::uint64_t UT_ToFileTime(const UTCDateTime& date)
{
    // The 31 seconds belong to the record's format: caches written before
    // compare against times made the same way.
    const std::uint32_t low = date.lowSeconds + 31u;
    const std::uint64_t seconds = (static_cast<std::uint64_t>(date.highSeconds) << 32) + low;
    // The fraction is dropped, so the result is always a whole number of seconds, each worth
    // 10,000,000 ticks.
    return (seconds + kSeconds1601To1904) * 10000000ull;
}

// Times before the 1904 base give an all-zero date. The fraction scales nanoseconds to 1/65536 s:
// 500,000,000 ns gives (500000000 << 16) / 10^9 = 32768.
UTCDateTime UT_DateFromUnixTime(std::int64_t seconds, std::uint32_t nanoseconds)
{
    const std::int64_t since1904 = seconds + kSeconds1904To1970;
    UTCDateTime date;
    if (since1904 < 0)
        return date;
    date.highSeconds = static_cast<std::uint16_t>(static_cast<std::uint64_t>(since1904) >> 32);
    date.lowSeconds = static_cast<std::uint32_t>(since1904);
    date.fraction = static_cast<std::uint16_t>((static_cast<std::uint64_t>(nanoseconds) << 16) / 1000000000u);
    return date;
}

int UT_GetFindData(const UT_String& path, UT_FindDataRecord* record)
{
    // Cleared before the stat, so a failed call leaves an all-zero record and a filled one has
    // zeros in every byte it does not set.
    std::memset(record->bytes, 0, sizeof record->bytes);
    FileFacts facts;
    if (const int status = ReadFacts(path, facts))
        return status;
    std::uint8_t* b = record->bytes;
    Put32(b + kAttributesOffset, kArchiveAttribute);
    Put64(b + kCreationOffset, UT_ToFileTime(facts.created));
    // The access slot repeats the modification time, and the file's access time is not read.
    Put64(b + kAccessOffset, UT_ToFileTime(facts.modified));
    Put64(b + kWriteOffset, UT_ToFileTime(facts.modified));
    Put32(b + kSizeHighOffset, static_cast<std::uint32_t>(facts.size >> 32));
    Put32(b + kSizeLowOffset, static_cast<std::uint32_t>(facts.size));
    return 0;
}

bool UT_IsFileUnchanged(const UT_String& path, const UT_FindDataRecord& record)
{
    FileFacts facts;
    if (ReadFacts(path, facts) != 0)
        return false;
    const std::uint8_t* b = record.bytes;
    const std::uint64_t size = (static_cast<std::uint64_t>(Get32(b + kSizeHighOffset)) << 32) | Get32(b + kSizeLowOffset);
    // Only the write time and the size are compared; creation time and attributes play no part. A
    // file that cannot be stat'ed counts as changed.
    return UT_ToFileTime(facts.modified) == Get64(b + kWriteOffset) && facts.size == size;
}
