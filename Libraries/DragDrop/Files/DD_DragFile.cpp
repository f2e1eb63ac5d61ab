/*
 * A file by path, with or without its bytes, which it frees only while m_ownsContents is set. One
 * constructor measures the disk file and can read it, and the other adopts bytes the caller passes
 * in. FreeContents is the single place bytes are released, and the destructor and Load both use
 * it. GetContents can pass ownership to the caller. Save and Load stream the path, the size, the
 * contents flag, then the bytes.
 */
#include "Files/DD_DragFile.h"

#include "Archive/DB_Archive.h"
#include "Files/CDiskFile.h"
#include "Files/CFileException.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <memory>
#include <unistd.h>

DD_DragFile::DD_DragFile(const UT_String& path, bool load) : m_path(path), m_hasContents(load)
{
    // The size is kept in 32 bits: a larger file would be measured short and
    // travel cut off, so it is refused instead.
    struct stat info {};
    // A stat that fails skips this check and leaves the error to the open below.
    if (::stat(path.c_str(), &info) == 0 && static_cast<uint64_t>(info.st_size) > UINT32_MAX)
        throw CFileException(EFBIG, path.c_str());
    CDiskFile file(path);
    file.Open(O_RDONLY);
    m_size = file.GetLength();
    if (load) {
        // At least one byte is allocated, so an empty loaded file still has a non-null buffer.
        auto bytes = std::make_unique<uint8_t[]>(m_size > 0 ? m_size : 1);
        if (m_size > 0)
            file.Read(bytes.get(), m_size);
        m_contents = bytes.release();
        m_ownsContents = true;
    }
    file.Close();
}

DD_DragFile::DD_DragFile(const UT_String& path, uint8_t* contents, uint32_t size, bool owns)
    : m_path(path), m_size(size), m_hasContents(true), m_contents(contents), m_ownsContents(owns)
{
}

DD_DragFile::~DD_DragFile() { FreeContents(); }

void DD_DragFile::FreeContents()
{
    // Bytes lent by a caller (or taken over through GetContents) are not ours.
    if (m_ownsContents)
        delete[] m_contents;
    m_contents = nullptr;
    m_ownsContents = false;
}

UT_String DD_DragFile::GetFileName() const
{
    const std::string& path = m_path.str();
    size_t cut = path.rfind('/');
    if (cut == std::string::npos)
        cut = path.rfind('\\');
    return cut == std::string::npos ? m_path : UT_String(path.substr(cut + 1));
}

uint8_t* DD_DragFile::GetContents(bool takeOwnership)
{
    // The pointer stays in m_contents after ownership passes, so the object still reads bytes the
    // caller now frees.
    if (takeOwnership && m_ownsContents)
        m_ownsContents = false;
    return m_contents;
}

uint8_t* DD_DragFile::CopyContents() const
{
    // A one-byte buffer for an empty file keeps the result non-null.
    auto* copy = new uint8_t[m_size > 0 ? m_size : 1];
    if (m_contents && m_size > 0)
        std::memcpy(copy, m_contents, m_size);
    return copy;
}

bool DD_DragFile::WriteToFile(const UT_String& path) const
{
    if (!m_hasContents)
        return true;
    // The new file is created with mode 0600, readable and writable by its owner only.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw CFileException(errno, path.c_str());
    size_t done = 0;
    while (done < m_size) {
        const ssize_t n = ::write(fd, m_contents + done, m_size - done);
        // A write interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-byte write counts as EIO. The partial file is removed before the error is raised.
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(path.c_str());
            throw CFileException(error, path.c_str());
        }
        done += static_cast<size_t>(n);
    }
    // An error reported by close also removes the file and is raised.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(path.c_str());
        throw CFileException(error, path.c_str());
    }
    return true;
}

void DD_DragFile::Save(DB_Archive& archive) const
{
    // The size is written even without contents.
    archive << m_path << m_size << m_hasContents;
    if (m_hasContents && m_size > 0)
        archive.WriteBytes(m_contents, m_size);
}

void DD_DragFile::Load(DB_Archive& archive)
{
    UT_String path;
    uint32_t size = 0;
    bool hasContents = false;
    archive >> path >> size >> hasContents;
    std::unique_ptr<uint8_t[]> bytes;
    if (hasContents && size > 0) {
        // The size comes from outside: it must be there before it is allocated.
        archive.CheckCount(size, 1);
        bytes = std::make_unique<uint8_t[]>(size);
        archive.ReadBytes(bytes.get(), size);
    }
    // Everything is read into locals first, so an exception while reading leaves the object
    // unchanged.
    FreeContents();
    m_path = path;
    m_size = size;
    m_hasContents = hasContents;
    m_contents = bytes.release();
    // When contents are flagged but the size is 0, the pointer stays null and WriteToFile creates
    // an empty file.
    m_ownsContents = m_contents != nullptr;
}
