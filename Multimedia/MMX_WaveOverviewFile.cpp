/*
 * Keeps a sound's wave overview on disk with a stamp record of the sound, in a small little-endian
 * container: a header, the stamp blob, the overview blob, and a directory of entries at the end.
 * Write builds the whole file in memory and swaps it in through a temporary file. Read checks the
 * header and directory against the file's length before it reads either blob. IsCurrent compares
 * the stored stamp and the modification times with the sound's, and CachePath names a file in the
 * user cache folder from the sound's path and stamp.
 */
#include "MMX_WaveOverviewFile.h"

#include "FileManager/NSTemporaryDirectory.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kWaveOverviewMagic[4] = {'b', 'l', 's', '\0'};
constexpr uint16_t kWaveOverviewVersion = 1;
// Magic (4 bytes), version (2), blob count (4) and directory offset (4).
constexpr uint32_t kWaveOverviewHeaderSize = 14;
// Five 32-bit words: id, offset and size, which the reader uses, then the size again and a zero,
// which it does not read.
constexpr uint32_t kWaveOverviewEntrySize = 20;
constexpr uint32_t kWaveOverviewStampOffset = kWaveOverviewHeaderSize;
// The stamp follows the header and the overview follows the stamp, so the directory starts at this
// offset plus the overview's size.
constexpr uint32_t kWaveOverviewDataOffset = kWaveOverviewStampOffset + UT_FindDataRecord::kSize;

uint32_t WaveOverviewGet32(const uint8_t* at)
{
    return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24);
}

void WaveOverviewPut16(std::string& out, uint16_t value)
{
    out.push_back(char(value & 0xff));
    out.push_back(char(value >> 8));
}

void WaveOverviewPut32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((value >> (8 * i)) & 0xff));
}

// The open file, closed on every way out.
class WaveOverviewFd {
public:
    explicit WaveOverviewFd(int fd) : m_fd(fd) {}
    ~WaveOverviewFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    WaveOverviewFd(const WaveOverviewFd&) = delete;
    WaveOverviewFd& operator=(const WaveOverviewFd&) = delete;
    int Get() const { return m_fd; }
    // Gives up ownership, so the caller can close the descriptor itself and see what close
    // returns.
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Reads exactly `size` bytes at `offset`; false on a short read.
bool WaveOverviewReadAt(int fd, void* into, std::size_t size, uint64_t offset)
{
    auto* at = static_cast<uint8_t*>(into);
    while (size > 0) {
        // pread takes its own offset, so reads leave the file position alone; EINTR is retried,
        // and end of file (0) or an error fails the read.
        const ssize_t got = ::pread(fd, at, size, off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += got;
        size -= std::size_t(got);
        offset += uint64_t(got);
    }
    return true;
}

bool WaveOverviewWriteAll(int fd, const std::string& bytes)
{
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // A write of 0 bytes counts as failure so the loop cannot spin; errno may then be 0, which
        // Write turns into EIO.
        const ssize_t put = ::write(fd, at, left);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        at += put;
        left -= std::size_t(put);
    }
    return true;
}

struct WaveOverviewEntry {
    int32_t id;
    uint32_t offset;
    uint32_t size;
};

// Finds the entries of our two blobs, checked against the file: false when
// the header, the directory or an entry lies about where its bytes are, or
// a blob is missing, doubled or of a wrong size.
bool WaveOverviewFindBlobs(int fd, uint64_t fileSize, WaveOverviewEntry& stamp, WaveOverviewEntry& overview)
{
    uint8_t header[kWaveOverviewHeaderSize];
    if (fileSize < kWaveOverviewHeaderSize || !WaveOverviewReadAt(fd, header, sizeof header, 0))
        return false;
    if (std::memcmp(header, kWaveOverviewMagic, 4) != 0 || (header[4] | (header[5] << 8)) != kWaveOverviewVersion)
        return false;
    const uint64_t count = WaveOverviewGet32(header + 6);
    const uint64_t directory = WaveOverviewGet32(header + 10);
    // The directory lies after the blobs and ends inside the file; this
    // bounds the count by the file's length before anything is allocated.
    if (directory < kWaveOverviewHeaderSize || directory > fileSize ||
        count > (fileSize - directory) / kWaveOverviewEntrySize)
        return false;
    bool haveStamp = false;
    bool haveOverview = false;
    // Read in small batches: the directory may be as long as the file.
    constexpr std::size_t kBatch = 64;
    uint8_t entries[kBatch * kWaveOverviewEntrySize];
    // With fileSize 1000 and directory 900, the check above allows at most (1000 - 900) / 20 = 5
    // entries.
    for (std::size_t i = 0; i < count; ++i) {
        if (i % kBatch == 0) {
            const std::size_t n = std::size_t(std::min<uint64_t>(kBatch, count - i));
            if (!WaveOverviewReadAt(fd, entries, n * kWaveOverviewEntrySize, directory + i * kWaveOverviewEntrySize))
                return false;
        }
        const uint8_t* e = entries + (i % kBatch) * kWaveOverviewEntrySize;
        const WaveOverviewEntry entry{int32_t(WaveOverviewGet32(e)), WaveOverviewGet32(e + 4), WaveOverviewGet32(e + 8)};
        // Entries with other ids are skipped unchecked; only ours must point at bytes between the
        // header and the directory, a sum taken in 64 bits so that it cannot wrap.
        const bool ours = entry.id == MMX_WaveOverviewFile::kStampBlob ||
                          entry.id == MMX_WaveOverviewFile::kOverviewBlob ||
                          entry.id == MMX_WaveOverviewFile::kEmptyOverviewBlob;
        if (!ours)
            continue;
        if (entry.offset < kWaveOverviewHeaderSize || uint64_t(entry.offset) + entry.size > directory)
            return false;
        if (entry.id == MMX_WaveOverviewFile::kStampBlob) {
            if (haveStamp || entry.size != UT_FindDataRecord::kSize)
                return false;
            stamp = entry;
            haveStamp = true;
        } else if (entry.size == 0) {
            return false;
        } else if (entry.id == MMX_WaveOverviewFile::kOverviewBlob) {
            if (haveOverview)
                return false;
            overview = entry;
            haveOverview = true;
        }
    }
    return haveStamp && haveOverview;
}

// A short, fixed-width name for a sound's path and stamp (FNV-1a).
std::string WaveOverviewCacheName(const UT_String& soundPath, const UT_FindDataRecord& stamp)
{
    // Hashes the path with its terminating NUL, then the stamp's bytes, so a changed stamp gives a
    // different name and the old cache file is not looked up under it.
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](const uint8_t* bytes, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            hash ^= bytes[i];
            hash *= 1099511628211ull;
        }
    };
    const std::string path = soundPath.str();
    mix(reinterpret_cast<const uint8_t*>(path.c_str()), path.size() + 1);
    mix(stamp.bytes, sizeof stamp.bytes);
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.wff", static_cast<unsigned long long>(hash));
    return name;
}

} // namespace

std::optional<MMX_WaveOverviewFile::Contents> MMX_WaveOverviewFile::Read(const UT_String& path, int* error)
{
    // *error is set only when the open fails (ENOENT for an empty path); every later failure
    // returns nullopt and leaves *error at 0.
    if (error)
        *error = 0;
    // O_NOFOLLOW makes a symbolic link at the path fail to open, and O_NONBLOCK keeps the open of
    // a FIFO from waiting; fstat then rejects anything but a regular file.
    WaveOverviewFd fd(path.IsEmpty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.Get() < 0) {
        if (error)
            *error = path.IsEmpty() ? ENOENT : errno;
        return std::nullopt;
    }
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    WaveOverviewEntry stampEntry{};
    WaveOverviewEntry overviewEntry{};
    if (!WaveOverviewFindBlobs(fd.Get(), uint64_t(st.st_size), stampEntry, overviewEntry))
        return std::nullopt;
    Contents contents;
    contents.overview.resize(overviewEntry.size);
    if (!WaveOverviewReadAt(fd.Get(), contents.stamp.bytes, sizeof contents.stamp.bytes, stampEntry.offset) ||
        !WaveOverviewReadAt(fd.Get(), contents.overview.data(), contents.overview.size(), overviewEntry.offset))
        return std::nullopt;
    return contents;
}

bool MMX_WaveOverviewFile::IsCurrent(const UT_String& path, const UT_FindDataRecord& stamp, const UT_String& soundPath)
{
    const std::optional<Contents> contents = Read(path);
    if (!contents || std::memcmp(contents->stamp.bytes, stamp.bytes, sizeof stamp.bytes) != 0)
        return false;
    // Written in the same clock tick as the sound, the overview may predate
    // the sound's last write: it counts as stale, and the one made again
    // comes later.
    struct stat overview;
    struct stat sound;
    if (::stat(path.c_str(), &overview) != 0 || ::stat(soundPath.c_str(), &sound) != 0)
        return false;
    const auto later = [](const struct timespec& a, const struct timespec& b) {
        // Seconds decide first: {6, 0} is later than {5, 999999999}, and {5, 300} is later than
        // {5, 200}.
        return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
    };
    return later(overview.st_mtim, sound.st_mtim);
}

int MMX_WaveOverviewFile::Write(const UT_String& path, const UT_FindDataRecord& stamp,
                                const std::vector<int8_t>& overview)
{
    // Returns 0 or an errno value: ENOENT for an empty path, EINVAL for an empty overview, EFBIG
    // when the file would not fit 32-bit offsets, and otherwise the errno of the step that failed.
    if (path.IsEmpty())
        return ENOENT;
    if (overview.empty())
        return EINVAL;
    // Leaves room for the header, the stamp and both directory entries, so the directory offset
    // and every entry stay below 2^32.
    if (overview.size() > UINT32_MAX - kWaveOverviewDataOffset - 2 * kWaveOverviewEntrySize)
        return EFBIG;
    const uint32_t size = uint32_t(overview.size());
    const uint32_t directory = kWaveOverviewDataOffset + size;
    std::string bytes(kWaveOverviewMagic, 4);
    WaveOverviewPut16(bytes, kWaveOverviewVersion);
    WaveOverviewPut32(bytes, 2);
    WaveOverviewPut32(bytes, directory);
    bytes.append(reinterpret_cast<const char*>(stamp.bytes), sizeof stamp.bytes);
    bytes.append(reinterpret_cast<const char*>(overview.data()), overview.size());
    for (const auto& [id, offset, length] : {WaveOverviewEntry{kStampBlob, kWaveOverviewStampOffset, UT_FindDataRecord::kSize},
                                             WaveOverviewEntry{kOverviewBlob, kWaveOverviewDataOffset, size}}) {
        WaveOverviewPut32(bytes, uint32_t(id));
        WaveOverviewPut32(bytes, offset);
        WaveOverviewPut32(bytes, length);
        WaveOverviewPut32(bytes, length);
        WaveOverviewPut32(bytes, 0);
    }

    std::string temp = path.str() + ".XXXXXX";
    // mkostemp replaces the Xs to create a new file beside the target, so the rename below stays
    // on one file system and readers see either the old file or the complete new one.
    WaveOverviewFd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.Get() < 0)
        return errno;
    // Overviews travel with the project: readable as the sound beside it.
    ::fchmod(fd.Get(), 0644);
    int failure = 0;
    errno = 0;
    // fsync runs before rename, so the bytes reach the disk before the name points at them; errno
    // was cleared so that a failure that sets none becomes EIO.
    if (!WaveOverviewWriteAll(fd.Get(), bytes) || ::fsync(fd.Get()) != 0)
        failure = errno ? errno : EIO;
    // close is checked as well, since a write error can surface there, but it counts only if
    // nothing failed before.
    if (::close(fd.Release()) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && ::rename(temp.c_str(), path.c_str()) != 0)
        failure = errno;
    // On any failure the temporary file is removed and the file at path stays as it was.
    if (failure != 0)
        ::unlink(temp.c_str());
    return failure;
}

UT_String MMX_WaveOverviewFile::CachePath(const UT_String& soundPath, const UT_FindDataRecord& stamp)
{
    // Without a cache folder the path is empty, which Read and Write answer with ENOENT.
    const std::string folder = NSUserCacheDirectory("Overviews");
    if (folder.empty())
        return UT_String();
    return UT_String((folder + "/" + WaveOverviewCacheName(soundPath, stamp)).c_str());
}
