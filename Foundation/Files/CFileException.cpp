/*
 * Builds the exception of the file classes from either an errno value or a message of its own,
 * plus an optional path. For a known error the text is looked up by the error's POSIX name in the
 * bundle's "BSDErrors" table. Any other number takes the C library's text.
 */
#include "Files/CFileException.h"

#include "Bundle/NSBundleRef.h"

#include <cerrno>
#include <cstring>

namespace {

// The errors whose texts the bundle's "BSDErrors" table holds, by their POSIX
// names. Other numbers fall back to the C library's text.
const char* ErrorName(int error)
{
    switch (error) {
    case ENOENT: return "ENOENT";
    case EINTR: return "EINTR";
    case EIO: return "EIO";
    case ENXIO: return "ENXIO";
    case EBADF: return "EBADF";
    case EACCES: return "EACCES";
    case EFAULT: return "EFAULT";
    case EEXIST: return "EEXIST";
    case ENOTDIR: return "ENOTDIR";
    case EISDIR: return "EISDIR";
    case EINVAL: return "EINVAL";
    case ENFILE: return "ENFILE";
    case EMFILE: return "EMFILE";
    case ETXTBSY: return "ETXTBSY";
    case EFBIG: return "EFBIG";
    case ENOSPC: return "ENOSPC";
    case ESPIPE: return "ESPIPE";
    case EROFS: return "EROFS";
    case EPIPE: return "EPIPE";
    case EAGAIN: return "EAGAIN";
    case EOPNOTSUPP: return "EOPNOTSUPP";
    case ELOOP: return "ELOOP";
    case ENAMETOOLONG: return "ENAMETOOLONG";
    case EDQUOT: return "EDQUOT";
    // The library's own refusal number gets a table name of its own, so it never reaches strerror,
    // which has no text for -2.
    case CFileException::kNotPlainFile: return "ENOTPLAIN";
    default: return nullptr;
    }
}

} // namespace

// Known names go through the localized table; an unknown number, such as EPERM, gets strerror's
// text.
std::string CFileException::ErrorText(int error)
{
    if (const char* name = ErrorName(error))
        return NSBundle_localizedString(name, "BSDErrors");
    return std::strerror(error);
}

CFileException::CFileException(int error, const char* path) : m_error(error), m_message(ErrorText(error))
{
    SetFileName(path);
}

// A null message becomes empty text, and the error stays -1.
CFileException::CFileException(const char* message, const char* path) : m_message(message ? message : "")
{
    SetFileName(path);
}

void CFileException::SetFileName(const char* path)
{
    // A null path and an empty path stay distinct: only null makes GetFileName return null.
    m_hasFileName = path != nullptr;
    m_fileName = path ? path : "";
}
