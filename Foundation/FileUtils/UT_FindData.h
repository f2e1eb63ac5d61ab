#pragma once

#include "String/UT_String.h"

#include <cstdint>

// A file-system date: seconds since 1 January 1904 (UTC), split as the
// classic file system keeps it.
struct UTCDateTime {
    std::uint16_t highSeconds = 0;
    std::uint32_t lowSeconds = 0;
    std::uint16_t fraction = 0; // 1/65536 s
};

// The file facts that sound caches keep of their source: 320 bytes in the
// layout of the Windows find-data record, little-endian.
struct UT_FindDataRecord {
    static constexpr int kSize = 320;
    std::uint8_t bytes[kSize] = {};
};

// The 100-nanosecond ticks since 1 January 1601 of a file-system date.
std::uint64_t UT_ToFileTime(const UTCDateTime& date);
// The date of a time in seconds since 1 January 1970.
UTCDateTime UT_DateFromUnixTime(std::int64_t seconds, std::uint32_t nanoseconds);

// Fills the record from the file; 0, or the errno of the failure (the
// record is then all zero).
int UT_GetFindData(const UT_String& path, UT_FindDataRecord* record);
// True while the file's modification time and size match the record.
bool UT_IsFileUnchanged(const UT_String& path, const UT_FindDataRecord& record);
