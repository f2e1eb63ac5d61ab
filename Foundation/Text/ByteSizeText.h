#pragma once

#include "String/UT_String.h"

#include <cstdint>
#include <optional>

// What a byte-size text shows.
struct CString_ByteSizeOptions {
    int32_t zeroMode;          // size <= 0: 0 the bytes text, 1 the zero text, other values no text
    int32_t fractionTest;      // non-zero: a fraction shows only when it is at least 0.05
    int32_t kilobyteFraction;  // non-zero: kilobyte sizes show a fraction
    int32_t megabyteFraction;
    int32_t gigabyteFraction;
};

// The options every size text of the program uses.
inline constexpr CString_ByteSizeOptions kCString_StandardByteSizeOptions = {1, 1, 0, 1, 1};

// "1.5 MB" and the like, from the localized formats GB_SIZE_FORMAT,
// MB_SIZE_FORMAT, KB_SIZE_FORMAT (and their _NO_FRACTION forms),
// BYTES_SIZE_FORMAT and the text ZERO_SIZE_FORMAT. With `roundToBlocks` the
// size is first rounded up to whole 4096-byte blocks. None when the zero mode
// asks for no text.
std::optional<UT_String> CString_byteSizeString(double size, const CString_ByteSizeOptions& options,
                                                bool roundToBlocks);

bool CString_hasVisibleFraction(int32_t flag, double value);

// A 64-bit integer given as two 32-bit halves.
double CString_doubleFromUInt64(int32_t high, uint32_t low);
