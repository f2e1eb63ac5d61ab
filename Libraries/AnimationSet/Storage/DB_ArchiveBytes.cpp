#include "Storage/DB_ArchiveBytes.h"

#include "Archive/CFileIO.h"
#include "Archive/DB_Archive.h"
#include "Files/CFileException.h"
#include "Files/CMemFile.h"
#include "Storage/DB_FileOps.h"

#include <cerrno>
#include <string_view>

namespace {

// Drawings are a few kilobytes; the buffer doubles from there.
constexpr int32_t kArchiveBytesGrowth = 64 * 1024;

} // namespace

DB_ArchiveBytes::DB_ArchiveBytes(int32_t kind, void* context)
    : m_file(new CMemFile(kArchiveBytesGrowth)),
      m_archive(std::make_unique<DB_Archive>(m_file, DB_Archive::kModeFile))
{
    m_archive->SetContext(context);
    CFileIO::WriteHeader(*m_archive, kind);
}

DB_ArchiveBytes::~DB_ArchiveBytes() = default;

void DB_ArchiveBytes::WriteTo(const UT_String& path)
{
    // Written sequentially: the position is the length written; the buffer
    // beyond it is growth room.
    const uint32_t length = m_file->GetPosition();
    const CMemFile::DataRef& data = m_file->GetData();
    const std::string_view bytes =
        data ? std::string_view(reinterpret_cast<const char*>(data->data()), length) : std::string_view();
    errno = 0;
    if (DB_GetFileOps().WriteFile(path.str(), bytes))
        return;
    if (const int error = errno)
        throw CFileException(error, path.c_str());
    throw CFileException("can't write the file", path.c_str());
}
