/*
 * Path and file-name helpers built on the default file manager: creating missing folders, finding
 * a free numbered name, a case-insensitive search, and existence and writability checks. Each
 * check takes an optional skip flag. A non-zero value makes the check return its success answer
 * without touching the disk.
 */
#include "Paths/UT_NameUtils.h"

#include "FileManager/NSFileManagerRef.h"
#include "Files/CFileException.h"
#include "Paths/UT_Path.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace {

NSFileManagerRef FM() { return NSFileManagerRef_defaultManager(); }

bool Skipped(const int* skip) { return skip != nullptr && *skip != 0; }

UT_String Text(const std::string& s) { return UT_String(std::string_view(s)); }

// Whether the text after a "(" starts with a decimal number, as strtol
// reads one (leading blanks and a sign allowed).
bool StartsWithNumber(const std::string& text)
{
    // Example: " -3)" and "12)" count as starting with a number, "draft)" does not.
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
}

} // namespace

void UT_CreateDirectories(const UT_String& path)
{
    const UT_Path parsed(path.c_str(), 3);
    // Folders are built one segment at a time, starting from the drive, or from the host when
    // there is no drive. Each prefix that does not exist yet is created, so with segments "a" and
    // "b" and neither present, "/a" and then "/a/b" are made.
    std::string running = *parsed.GetDrive() ? parsed.GetDrive() : parsed.GetHost();
    running += '/';
    for (int i = 0; i < parsed.GetSegmentCount(); ++i) {
        running += parsed.GetSegment(i);
        if (::access(running.c_str(), F_OK) != 0)
            NSFileManagerRef_createDirectoryAtPath(FM(), running);
        running += '/';
    }
}

bool UT_FileExistsWithSuffix(const UT_String& text, const UT_String& suffix)
{
    return NSFileManagerRef_fileExistsAtPath(FM(), text.str() + suffix.str());
}

UT_String UT_MakeNumberedName(const UT_String& base, int start, const UT_String& suffix)
{
    // Tries start, start+1 and so on, with no upper bound, until base plus " (n)" plus suffix
    // names no existing file; the name is returned without the suffix.
    for (int n = start;; ++n) {
        const std::string candidate = base.str() + " (" + std::to_string(n) + ")";
        if (!NSFileManagerRef_fileExistsAtPath(FM(), candidate + suffix.str()))
            return Text(candidate);
    }
}

UT_String UT_MakeUniqueName(const UT_String& path, const UT_String& suffix)
{
    if (!UT_FileExistsWithSuffix(path, suffix))
        return path;
    const std::string& p = path.str();
    const size_t slash = p.rfind('/');
    const size_t componentStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t paren = p.rfind('(');
    std::string base = p;
    // A trailing "(number)" in the last component is dropped before renumbering. "/x/Scene (3)"
    // becomes base "/x/Scene" and the search starts again at "/x/Scene (2)", while "Scene (draft)"
    // keeps its parentheses and gets "Scene (draft) (2)".
    if (paren != std::string::npos && paren >= componentStart && StartsWithNumber(p.substr(paren + 1))) {
        size_t end = paren;
        // The blank that separates the name from its number goes too.
        if (end > componentStart && p[end - 1] == ' ')
            --end;
        base = p.substr(0, end);
    }
    return UT_MakeNumberedName(Text(base), 2, suffix);
}

int UT_FindNoCase(const UT_String& text, const UT_String& pattern)
{
    const std::string& t = text.str();
    const std::string& p = pattern.str();
    if (p.size() > t.size())
        return -1;
    // Compares byte by byte through tolower, so only single-byte letters match across case;
    // "layer" in "myLAYER" gives 2, and an empty pattern gives 0.
    for (size_t i = 0; i + p.size() <= t.size(); ++i) {
        size_t j = 0;
        while (j < p.size() && std::tolower(static_cast<unsigned char>(t[i + j])) ==
                                   std::tolower(static_cast<unsigned char>(p[j])))
            ++j;
        if (j == p.size())
            return static_cast<int>(i);
    }
    return -1;
}

int UT_CheckExists(const UT_String& path, const int* skip)
{
    if (Skipped(skip) || NSFileManagerRef_fileExistsAtPath(FM(), path.str()))
        return 0;
    return 2;
}

// Answers 0 when the path is writable or the check is skipped, 2 when the path is missing, and 1
// when it exists but is not writable.
int UT_CheckWritable(const UT_String& path, const int* skip)
{
    if (Skipped(skip))
        return 0;
    if (!NSFileManagerRef_fileExistsAtPath(FM(), path.str()))
        return 2;
    return NSFileManagerRef_isWritableFileAtPath(FM(), path.str()) ? 0 : 1;
}

int UT_TestCreateFile(const UT_String& folder, const int* skip)
{
    if (Skipped(skip))
        return 1;
    // A name of its own each time: a fixed name could be someone else's
    // file, and the probe must leave nothing behind.
    std::string probe = folder.str() + "/.quenlo-probe-XXXXXX";
    // mkstemp replaces the trailing X's in place and creates the file exclusively; a failure is
    // reported as a CFileException carrying errno and the folder.
    const int fd = ::mkstemp(probe.data());
    if (fd == -1)
        throw CFileException(errno, folder.c_str());
    ::close(fd);
    ::unlink(probe.c_str());
    return 1;
}
