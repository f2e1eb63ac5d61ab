/*
 * Looks up the real user id's passwd entry with the reentrant call and takes the full name from
 * the GECOS text, else the login name.
 */
#include "Account/NSUserAccount.h"

#include <cerrno>
#include <pwd.h>
#include <unistd.h>

#include <vector>

std::string NSFullUserNameFromEntry(const char* gecos, const char* loginName)
{
    // GECOS holds "Full Name,Room,Work phone,Home phone,Other".
    if (gecos) {
        const std::string field(gecos);
        // With no comma, find gives npos and the whole text is kept. A blank first field such as "
        // ," falls through to the login name.
        const std::string fullName = field.substr(0, field.find(','));
        if (fullName.find_first_not_of(' ') != std::string::npos)
            return fullName;
    }
    return loginName ? loginName : "";
}

std::string NSFullUserName()
{
    const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no limit, and 16384 bytes are used then. Each ERANGE doubles
    // the buffer until it reaches 1 MiB.
    std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    // Directory services can hand out entries larger than the hint.
    while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (error != 0 || found == nullptr)
        return {};
    return NSFullUserNameFromEntry(found->pw_gecos, found->pw_name);
}
