#include "Files/CDiskFile.h"

#include "Files/CFileException.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only plain files are files here: a folder reads as an error at the first
// read, and a pipe or a device (a link to /dev/zero) never ends or blocks.
int CDiskFile_RefusalOf(int fd, off_t& length)
{
    struct stat info;
    if (::fstat(fd, &info) == -1)
        return errno;
    length = info.st_size;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    if (!S_ISREG(info.st_mode))
        return CFileException::kNotPlainFile;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
        return errno;
    return 0;
}

} // namespace

CDiskFile::CDiskFile() = default;

CDiskFile::CDiskFile(const UT_String& path) : m_path(path) {}

CDiskFile::~CDiskFile() { Close(); }

CDiskFile* CDiskFile::OpenFile(const UT_String& path, int flags)
{
    auto* file = new CDiskFile(path);
    try {
        file->Open(flags);
    } catch (...) {
        delete file;
        throw;
    }
    return file;
}

void CDiskFile::ThrowSystemError(int error) const { throw CFileException(error, m_path.c_str()); }

void CDiskFile::SetPath(const UT_String& path)
{
    if (IsOpen())
        throw CFileException("can't set path -- file already opened", m_path.c_str());
    m_path = path;
}

void CDiskFile::Open(int flags)
{
    if (m_path.IsEmpty())
        throw CFileException("can't open -- no path specified", nullptr);
    if (IsOpen())
        throw CFileException("can't open -- file already opened", m_path.c_str());
    // Without O_NONBLOCK the open of a named pipe waits for a writer for
    // ever; the descriptor is made blocking again once it is known to be a
    // plain file, where the flag means nothing.
    const int fd = ::open(m_path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0664);
    if (fd == -1)
        ThrowSystemError(errno);
    off_t length = 0;
    const int refusal = CDiskFile_RefusalOf(fd, length);
    if (refusal != 0) {
        ::close(fd);
        ThrowSystemError(refusal);
    }
    m_fd = fd;
    m_readOnly = (flags & O_ACCMODE) == O_RDONLY;
    m_knownLength = length;
    // A new descriptor stands at the start, O_APPEND or not.
    m_bufferKnown = true;
    m_bufferStart = 0;
    m_bufferFill = m_bufferUsed = 0;
}

void CDiskFile::Close()
{
    if (m_fd != -1) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_buffer.reset();
    m_bufferKnown = false;
    m_bufferFill = m_bufferUsed = 0;
}

void CDiskFile::StartReading()
{
    const off_t position = ::lseek(m_fd, 0, SEEK_CUR);
    if (position == -1)
        ThrowSystemError(errno);
    m_bufferKnown = true;
    m_bufferStart = position;
    m_bufferFill = m_bufferUsed = 0;
}

void CDiskFile::DropReadBuffer()
{
    if (!m_bufferKnown)
        return;
    if (m_bufferUsed < m_bufferFill && ::lseek(m_fd, ReaderPosition(), SEEK_SET) == -1)
        ThrowSystemError(errno);
    m_bufferKnown = false;
    m_bufferFill = m_bufferUsed = 0;
}

void CDiskFile::Seek(int32_t offset, int origin)
{
    int whence;
    switch (origin) {
    case kBegin: whence = SEEK_SET; break;
    case kCurrent: whence = SEEK_CUR; break;
    case kEnd: whence = SEEK_END; break;
    default: throw CFileException("unknown location for seek", m_path.c_str());
    }
    // The descriptor is ahead of the reader by what the buffer still holds.
    off_t target = offset;
    if (whence == SEEK_CUR && m_bufferKnown) {
        whence = SEEK_SET;
        target = ReaderPosition() + offset;
    }
    // Every seek re-reads from the file rather than from the buffer, so that
    // a change made behind this descriptor shows from there on. A refused
    // seek leaves the descriptor, and so the buffer, as they were.
    const off_t reached = ::lseek(m_fd, target, whence);
    if (reached == -1)
        ThrowSystemError(errno);
    if (whence == SEEK_END)
        m_knownLength = reached - offset;
    m_bufferKnown = true;
    m_bufferStart = reached;
    m_bufferFill = m_bufferUsed = 0;
}

uint32_t CDiskFile::GetPosition() const
{
    if (m_bufferKnown)
        return static_cast<uint32_t>(ReaderPosition());
    return static_cast<uint32_t>(::lseek(m_fd, 0, SEEK_CUR));
}

void CDiskFile::SetLength(uint32_t length)
{
    DropReadBuffer();
    if (::ftruncate(m_fd, static_cast<off_t>(length)) == -1)
        ThrowSystemError(errno);
}

uint32_t CDiskFile::GetLength() const
{
    if (m_fd == -1)
        return 0;
    if (m_readOnly)
        return static_cast<uint32_t>(m_knownLength);
    struct stat info;
    if (::fstat(m_fd, &info) == -1)
        ThrowSystemError(errno);
    return static_cast<uint32_t>(info.st_size);
}

uint32_t CDiskFile::GetTypeBits() const
{
    struct stat info;
    if (::fstat(m_fd, &info) == -1)
        ThrowSystemError(errno);
    return static_cast<uint32_t>(info.st_mode) & 0x6000u;
}

UT_String CDiskFile::GetFileName() const
{
    const std::string& path = m_path.str();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? m_path : UT_String(std::string_view(path).substr(slash + 1));
}

UT_String CDiskFile::GetFileTitle() const { return UT_String(); }

UT_String CDiskFile::GetFileRoot() const { return UT_String(); }

void CDiskFile::Write(const void* buffer, uint32_t count)
{
    DropReadBuffer();
    const ssize_t done = ::write(m_fd, buffer, count);
    if (done < 0 || static_cast<uint32_t>(done) < count)
        ThrowSystemError(done < 0 ? errno : ENOSPC);
}

uint32_t CDiskFile::TakeBuffered(uint8_t* out, uint32_t count)
{
    const uint32_t taken = std::min(count, m_bufferFill - m_bufferUsed);
    if (taken > 0) {
        std::memcpy(out, m_buffer.get() + m_bufferUsed, taken);
        m_bufferUsed += taken;
    }
    return taken;
}

int64_t CDiskFile::ReadMore(uint8_t* out, uint32_t count)
{
    // Only an empty buffer is refilled or passed by.
    m_bufferStart += m_bufferFill;
    m_bufferFill = m_bufferUsed = 0;
    if (count >= kReadBufferSize) {
        const ssize_t done = ::read(m_fd, out, count);
        if (done < 0)
            return -1;
        m_bufferStart += done;
        return static_cast<uint32_t>(done);
    }
    if (!m_buffer)
        m_buffer = std::make_unique<uint8_t[]>(kReadBufferSize);
    const ssize_t done = ::read(m_fd, m_buffer.get(), kReadBufferSize);
    if (done < 0)
        return -1;
    m_bufferFill = static_cast<uint32_t>(done);
    return done == 0 ? 0 : TakeBuffered(out, count);
}

void CDiskFile::FailRead(int error, off_t startPosition)
{
    // As an unbuffered read would, a failed read leaves the reader where it
    // was.
    m_bufferKnown = false;
    m_bufferFill = m_bufferUsed = 0;
    ::lseek(m_fd, startPosition, SEEK_SET);
    ThrowSystemError(error);
}

void CDiskFile::Read(void* buffer, uint32_t count)
{
    if (count == 0 || m_fd == -1) {
        // Keeps the system's own answer for a closed or unreadable file.
        if (::read(m_fd, buffer, 0) < 0)
            ThrowSystemError(errno);
        return;
    }
    if (!m_bufferKnown)
        StartReading();
    auto* out = static_cast<uint8_t*>(buffer);
    const off_t startPosition = ReaderPosition();
    uint32_t done = TakeBuffered(out, count);
    while (done < count) {
        const int64_t more = ReadMore(out + done, count - done);
        if (more < 0)
            FailRead(errno, startPosition);
        if (more == 0)
            break;
        done += static_cast<uint32_t>(more);
    }
    // The system reports no error for a short read at the end of the file.
    if (done < count) {
        if (m_readOnly) {
            struct stat info;
            if (::fstat(m_fd, &info) == 0)
                m_knownLength = info.st_size;
        }
        throw CFileException("end of file", m_path.c_str());
    }
}
