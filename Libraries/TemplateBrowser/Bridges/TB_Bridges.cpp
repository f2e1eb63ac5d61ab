/*
 * Lists a folder one level deep, dates and formats times, and reads the bundle's list of system
 * root names. TB_Bridges_enumerateFolder opens the folder twice, once as a descriptor for
 * attribute queries and once as a directory stream. TB_Bridges_folderDate and
 * TB_Bridges_nextFolderEntry then read from the same enumerator until an empty name marks the end.
 * The root-name list is read on first use and shared by every later listing.
 */
#include "Bridges/TB_Bridges.h"

#include "Bundle/NSBundleRef.h"
#include "PropertyList/PlistXml.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Owns both handles of one listing and closes them together; the enumerator reference frees it
// through DeleteEnumerator.
class TB_FolderEnumerator {
public:
    TB_FolderEnumerator(int fd, DIR* entries) : m_fd(fd), m_entries(entries) {}
    ~TB_FolderEnumerator()
    {
        if (m_entries)
            ::closedir(m_entries);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Descriptor() const { return m_fd; }
    DIR* Entries() const { return m_entries; }

private:
    // Kept apart from the stream's descriptor, so fstat and fstatat work on a descriptor that
    // closedir never closes.
    int m_fd;
    DIR* m_entries;
};

namespace {

void DeleteEnumerator(TB_FolderEnumerator* enumerator) { delete enumerator; }

// Seconds plus nanoseconds as one double, shifted by TB_Date::kUnixOffset: tv_sec 100 and tv_nsec
// 500000000 give 100.5 minus that offset.
TB_Date DateOf(const struct stat& info)
{
    return TB_Date(static_cast<double>(info.st_mtim.tv_sec) + info.st_mtim.tv_nsec * 1e-9 - TB_Date::kUnixOffset);
}

} // namespace

TB_FolderEnumeratorRef TB_Bridges_enumerateFolder(const UT_String& folder)
{
    TB_FolderEnumeratorRef none(nullptr, DeleteEnumerator);
    // O_DIRECTORY makes a plain file fail here, so the listing is refused; O_CLOEXEC keeps the
    // descriptor out of any child the process later starts.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return none;
    // fdopendir takes over the descriptor it is given and closedir closes it, so the stream gets
    // its own copy and `fd` stays independent.
    const int listing = ::dup(fd);
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    // On any failure, every descriptor opened so far is closed before returning, so nothing leaks.
    if (!entries) {
        if (listing >= 0)
            ::close(listing);
        ::close(fd);
        return none;
    }
    return TB_FolderEnumeratorRef(new TB_FolderEnumerator(fd, entries), DeleteEnumerator);
}

bool TB_Bridges_folderDate(TB_FolderEnumerator* enumerator, TB_Date* date)
{
    struct stat info {};
    if (!enumerator || ::fstat(enumerator->Descriptor(), &info) != 0)
        return false;
    *date = DateOf(info);
    return true;
}

const std::vector<std::string>& TB_Bridges_rootNames()
{
    // A function-local static is built once, under the language's guarantee of one initialisation,
    // and every later call returns that same vector.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> result;
        const auto path = NSBundle_pathForResource("StandartRootNames", "list");
        // No resource in the bundle gives an empty list, so nothing is skipped.
        if (path.empty())
            return result;
        try {
            const PlistValue list = PlistXml_ReadFile(path);
            // A top level that is not an array gives no names; entries that are not strings are
            // passed over.
            if (const PlistValue::Array* array = list.AsArray())
                for (const PlistValue& entry : *array)
                    if (const std::string* name = entry.AsString())
                        result.push_back(*name);
        } catch (const PlistError&) {
            // A damaged list hides nothing.
            result.clear();
        }
        return result;
    }();
    return names;
}

UT_String TB_Bridges_nextFolderEntry(TB_FolderEnumerator* enumerator, TB_Date* date, bool* isFolder, uint64_t* size,
                                     uint32_t* permissions, bool skipRootNames)
{
    if (!enumerator)
        return UT_String();
    // The output pointers are written only when a name is returned; at the end they keep what they
    // held.
    while (const dirent* entry = ::readdir(enumerator->Entries())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (skipRootNames) {
            const auto& roots = TB_Bridges_rootNames();
            if (std::find(roots.begin(), roots.end(), name) != roots.end())
                continue;
        }
        struct stat info {};
        // Relative to the listed folder's descriptor: a link's relative
        // target resolves against the link's own folder, and the chain is
        // followed to its end. A broken link or a loop has no attributes.
        if (::fstatat(enumerator->Descriptor(), name.c_str(), &info, 0) != 0)
            continue;
        *isFolder = S_ISDIR(info.st_mode);
        *date = DateOf(info);
        *size = *isFolder ? 0 : static_cast<uint64_t>(info.st_size);
        *permissions = info.st_uid == ::getuid() ? (info.st_mode & 0700) : (info.st_mode & 07);
        return UT_String(std::string_view(name));
    }
    return UT_String();
}

UT_String TB_Bridges_formatDate(const UT_String& format, const TB_Date& date)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(date.ToSystemTime());
    std::tm parts{};
    ::tzset();
    if (!localtime_r(&seconds, &parts))
        return UT_String();
    char text[256];
    // strftime answers 0 when the text would not fit in 255 characters, which gives an empty
    // result.
    const size_t length = std::strftime(text, sizeof text, format.c_str(), &parts);
    return UT_String(std::string_view(text, length));
}
