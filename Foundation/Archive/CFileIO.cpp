/*
 * Writes and checks the header in front of every archive file. WriteHeader puts the signature, the
 * archive version and the kind. ReadHeader reads the same three items back in that order, takes
 * the version from the text into the archive, and compares the signature and the kind. Open opens
 * the disk file through the archive and then writes or checks the header.
 */
#include "Archive/CFileIO.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Leading decimal digits (after optional blanks and sign), 0 when there are
// none; out-of-range values are clamped instead of overflowing.
int32_t VersionFromText(const char* text)
{
    errno = 0;
    const long value = std::strtol(text, nullptr, 10);
    // strtol already saturates at LONG_MAX or LONG_MIN. Where long is 64-bit, a value such as
    // "99999999999" is then narrowed to INT_MAX here.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int32_t>(value);
}

} // namespace

const UT_String& CFileIO::GetSignature()
{
    static const UT_String signature("ZarvonixTechnologiesInc ");
    return signature;
}

bool CFileIO::Open(DB_Archive& archive, const UT_String& path, int32_t kind, bool create)
{
    archive.OpenDiskFile(path, create);
    if (create)
        WriteHeader(archive, kind);
    else if (!ReadHeader(archive, kind))
        throw DB_Exception(DB_Exception::LocalizedMessage("DB_NOT_A_VALID_FILE", path.c_str()));
    return true;
}

void CFileIO::WriteHeader(DB_Archive& archive, int32_t kind)
{
    archive.WriteCString(GetSignature().c_str());
    // The version is written as decimal text with its NUL: version 30 becomes the bytes '3', '0',
    // 0.
    archive.WriteCString(std::to_string(archive.GetVersion()).c_str());
    archive << kind;
}

bool CFileIO::ReadHeader(DB_Archive& archive, int32_t kind)
{
    const std::unique_ptr<char[]> signature = archive.ReadCString();
    const std::unique_ptr<char[]> version = archive.ReadCString();
    // The version is set before the checks, so later reads of the body decode text by the version
    // the file gives.
    archive.SetVersion(VersionFromText(version.get()));
    int32_t storedKind = 0;
    archive >> storedKind;
    // A false result makes Open throw DB_NOT_A_VALID_FILE.
    return std::strcmp(signature.get(), GetSignature().c_str()) == 0 && storedKind == kind;
}
