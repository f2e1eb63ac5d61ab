#pragma once

#include <cstdint>
#include <string>

// Figures the playback settings show so the user can judge whether frames
// fit in memory or on disk.

// The memory available to new work, in bytes (MemAvailable of
// /proc/meminfo); 0 when the system does not tell.
std::uint64_t NSHostFreeMemory();
// The free bytes of the file system holding `path` for an ordinary user;
// 0 when the path does not exist or the query fails.
double NSFileSystemFreeSize(const std::string& path);
