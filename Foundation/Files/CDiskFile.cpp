#include "Files/CDiskFile.h"

#include "Files/CFileException.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only plain files are files here: a folder reads as an error at the first
// read, and a pipe or a device (a link to /dev/zero) never ends or blocks.
int CDiskFile_RefusalOf(int fd)
{
    struct stat info;
    if (::fstat(fd, &info) == -1)
        return errno;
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
    const int refusal = CDiskFile_RefusalOf(fd);
    if (refusal != 0) {
        ::close(fd);
        ThrowSystemError(refusal);
    }
    m_fd = fd;
}

void CDiskFile::Close()
{
    if (m_fd != -1) {
        ::close(m_fd);
        m_fd = -1;
    }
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
    if (::lseek(m_fd, offset, whence) == -1)
        ThrowSystemError(errno);
}

uint32_t CDiskFile::GetPosition() const { return static_cast<uint32_t>(::lseek(m_fd, 0, SEEK_CUR)); }

void CDiskFile::SetLength(uint32_t length)
{
    if (::ftruncate(m_fd, static_cast<off_t>(length)) == -1)
        ThrowSystemError(errno);
}

uint32_t CDiskFile::GetLength() const
{
    if (m_fd == -1)
        return 0;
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
    const ssize_t done = ::write(m_fd, buffer, count);
    if (done < 0 || static_cast<uint32_t>(done) < count)
        ThrowSystemError(done < 0 ? errno : ENOSPC);
}

void CDiskFile::Read(void* buffer, uint32_t count)
{
    const ssize_t done = ::read(m_fd, buffer, count);
    if (done < 0)
        ThrowSystemError(errno);
    // The system reports no error for a short read at the end of the file.
    if (static_cast<uint32_t>(done) < count)
        throw CFileException("end of file", m_path.c_str());
}
