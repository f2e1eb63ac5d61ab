/*
 * Reads host figures from /proc/meminfo and statvfs, returning 0 on any failure.
 */
#include "FileManager/NSHostStatistics.h"

#include <fstream>
#include <sstream>
#include <sys/statvfs.h>

std::uint64_t NSHostFreeMemory()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        // Only a line that starts with the 13-character MemAvailable: prefix is parsed:
        // "MemAvailable: 2048 kB" gives 2048 × 1024 = 2097152 bytes.
        if (line.rfind("MemAvailable:", 0) != 0)
            continue;
        std::istringstream fields(line.substr(13));
        std::uint64_t kilobytes = 0;
        std::string unit;
        if (!(fields >> kilobytes >> unit) || unit != "kB")
            return 0;
        return kilobytes * 1024;
    }
    return 0;
}

double NSFileSystemFreeSize(const std::string& path)
{
    struct statvfs info;
    if (path.empty() || ::statvfs(path.c_str(), &info) != 0)
        return 0.0;
    // Blocks available to unprivileged users times the fragment size, worked out in double.
    return static_cast<double>(info.f_bavail) * static_cast<double>(info.f_frsize);
}
