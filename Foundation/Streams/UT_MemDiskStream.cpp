/*
 * Implements a stream that starts in memory and can move once to an owned disk file. In memory,
 * each write becomes a chunk keyed by its start position, and a read looks up the chunk at exactly
 * the current position. On disk, calls map to POSIX descriptor operations and write failures throw
 * CFileException. Open records or opens the path, falling back to a temporary file that is
 * unlinked when the descriptor closes; SetMemoryMode(false) replays every chunk into the kept
 * path.
 */
#include "Streams/UT_MemDiskStream.h"

#include "FileUtils/FileUtils.h"
#include "Files/CFileException.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kFileMode = 0700;
// Names the temporary file so that its kind shows: a playback file.
constexpr const char* kTemporaryTemplate = "sample.kPB";

// Opens a file that is ours: the playback file may sit in a shared folder,
// where a link or a file planted by another account must not be written
// through. -1 (errno set) otherwise.
int OpenOwnFile(const char* path, int flags)
{
    // O_NOFOLLOW refuses a symbolic link as the last part of the path; the fstat check then
    // refuses anything but a regular file owned by the effective user.
    const int fd = ::open(path, flags | O_CLOEXEC | O_NOFOLLOW, kFileMode);
    if (fd == -1)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

} // namespace

UT_MemDiskStream::~UT_MemDiskStream()
{
    // Chunks go first; closing the descriptor also unlinks a temporary file.
    m_chunks.clear();
    if (m_fd != -1)
        CloseDescriptor();
}

void UT_MemDiskStream::Throw(int error) const { throw CFileException(error, m_path.c_str()); }

void UT_MemDiskStream::CloseDescriptor()
{
    if (m_fd != -1)
        ::close(m_fd);
    m_fd = -1;
    if (m_deleteOnClose) {
        ::unlink(m_path.c_str());
        m_deleteOnClose = 0;
    }
}

bool UT_MemDiskStream::Open(const UT_String& path, int flags)
{
    m_path = path;
    if (m_memoryMode) {
        m_openFlags = flags;
        return true;
    }
    CloseDescriptor();
    if (!path.IsEmpty())
        m_fd = OpenOwnFile(path.c_str(), flags);
    m_deleteOnClose = 0;
    // An empty path or a refused file leads to a temporary file, whose path replaces the given one
    // so that GetPath and the unlink in CloseDescriptor use it.
    if (m_fd == -1) {
        // A fresh file of our own, made exclusively in the private folder.
        const std::string temporary = FileUtils_MakeTempFilePath(kTemporaryTemplate, std::nullopt, true);
        if (temporary.empty())
            return false;
        m_fd = ::open(temporary.c_str(), (flags & ~O_EXCL) | O_CLOEXEC, kFileMode);
        if (m_fd == -1) {
            ::unlink(temporary.c_str());
            return false;
        }
        m_path = UT_String(std::string_view(temporary));
        m_deleteOnClose = 1;
    }
    return true;
}

std::uint32_t UT_MemDiskStream::Read(void* buffer, std::uint32_t length)
{
    if (!m_memoryMode) {
        const ssize_t n = ::read(m_fd, buffer, length);
        // A read error counts as 0 bytes read.
        return n < 0 ? 0 : static_cast<std::uint32_t>(n);
    }
    const auto it = m_chunks.find(m_position);
    if (it == m_chunks.end())
        return 0;
    // Copies no more than the chunk holds: asking 20 bytes of a 14-byte chunk copies 14.
    const std::uint32_t copied = std::min(length, it->second.size);
    if (copied)
        std::memcpy(buffer, it->second.data.get(), copied);
    m_position += length;
    return copied;
}

void UT_MemDiskStream::Write(const void* buffer, std::uint32_t length)
{
    if (m_memoryMode)
        WriteToMemory(buffer, length);
    else
        WriteToDisk(buffer, length);
}

void UT_MemDiskStream::WriteToMemory(const void* buffer, std::uint32_t length)
{
    auto it = m_chunks.find(m_position);
    if (it != m_chunks.end() && it->second.size >= length) {
        if (length)
            std::memcpy(it->second.data.get(), buffer, length);
        m_position += it->second.size;
        return;
    }
    // A failed allocation must not drop the write unnoticed: the chunk
    // that is there stays as it was and the caller hears of it.
    std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[length ? length : 1]);
    // The buffer has at least 1 byte, so a null pointer here means the allocation failed; the old
    // chunk is replaced only after it succeeds.
    if (!data)
        Throw(ENOMEM);
    if (length)
        std::memcpy(data.get(), buffer, length);
    Chunk& chunk = m_chunks[m_position];
    chunk.data = std::move(data);
    chunk.size = length;
    m_position += length;
}

void UT_MemDiskStream::WriteToDisk(const void* buffer, std::uint32_t length)
{
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    std::uint32_t done = 0;
    while (done < length) {
        // Loops over short writes and retries after EINTR; a write of 0 bytes throws EIO so the
        // loop cannot spin.
        const ssize_t n = ::write(m_fd, bytes + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            Throw(n < 0 ? errno : EIO);
        done += static_cast<std::uint32_t>(n);
    }
}

std::uint32_t UT_MemDiskStream::Seek(std::int32_t offset, int origin)
{
    if (!m_memoryMode) {
        const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
        // A start offset is read as unsigned, so -2 seeks to 4294967294; the other origins keep
        // the sign.
        const off_t at = origin == 0 ? static_cast<off_t>(static_cast<std::uint32_t>(offset)) : offset;
        return static_cast<std::uint32_t>(::lseek(m_fd, at, whence));
    }
    std::uint32_t position = static_cast<std::uint32_t>(offset);
    if (origin == 1)
        position = m_position + static_cast<std::uint32_t>(offset);
    else if (origin == 2)
        position = GetLength() + static_cast<std::uint32_t>(offset);
    // An empty chunk is made at the new position if none starts there, so a read there copies 0
    // bytes; it adds nothing to GetLength.
    m_chunks.try_emplace(position);
    m_position = position;
    return m_position;
}

std::uint32_t UT_MemDiskStream::GetPosition()
{
    if (m_memoryMode)
        return m_position;
    return static_cast<std::uint32_t>(::lseek(m_fd, 0, SEEK_CUR));
}

void UT_MemDiskStream::SetLength(std::uint32_t length)
{
    if (!m_memoryMode) {
        if (::ftruncate(m_fd, length) != 0)
            Throw(errno);
        return;
    }
    if (length == 0) {
        m_chunks.clear();
        m_position = 0;
    }
}

std::uint32_t UT_MemDiskStream::GetLength()
{
    if (!m_memoryMode) {
        struct stat st;
        if (::fstat(m_fd, &st) != 0)
            Throw(errno);
        return static_cast<std::uint32_t>(st.st_size);
    }
    std::uint32_t total = 0;
    // The length in memory is the sum of chunk sizes, not the end of the last chunk: 14 bytes at 0
    // and 20 bytes at 100 give 34.
    for (const auto& [position, chunk] : m_chunks)
        total += chunk.size;
    return total;
}

void UT_MemDiskStream::Flush()
{
    // fsync pushes written bytes to the device; memory mode has nothing to flush.
    if (!m_memoryMode && m_fd != -1)
        ::fsync(m_fd);
}

void UT_MemDiskStream::Close()
{
    if (m_memoryMode) {
        m_chunks.clear();
        m_position = 0;
        return;
    }
    CloseDescriptor();
}

bool UT_MemDiskStream::SetMemoryMode(bool wanted)
{
    if (wanted == IsMemoryMode())
        return true;
    if (wanted)
        return false;
    // Chosen before the first Open: nothing to carry over, Open will open
    // the file itself.
    if (m_path.IsEmpty() && m_chunks.empty()) {
        m_memoryMode = 0;
        return false;
    }
    // Any old descriptor is closed, and the kept path is reopened with the kept flags through the
    // same ownership checks as Open.
    CloseDescriptor();
    m_fd = OpenOwnFile(m_path.c_str(), m_openFlags);
    if (m_fd == -1)
        return false;
    try {
        for (const auto& [position, chunk] : m_chunks) {
            // Empty chunks made by Seek are skipped; every other chunk is written at its own key.
            if (chunk.size == 0)
                continue;
            if (::lseek(m_fd, position, SEEK_SET) != static_cast<off_t>(position))
                Throw(errno);
            WriteToDisk(chunk.data.get(), chunk.size);
        }
    } catch (const CFileException&) {
        // Keep every chunk: the stream goes on in memory as if nothing
        // had been tried.
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    // Chunks are dropped and the mode switched only after every chunk has reached the file.
    m_chunks.clear();
    m_memoryMode = 0;
    return false;
}
