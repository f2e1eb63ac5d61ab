#pragma once

#include <cstdint>

class flaDump;

// The largest magnitude a signed field of a five-bit bit count (31 bits)
// holds, and of a four-bit one (15 bits).
constexpr int32_t kFlaMaxTerm31 = (1 << 30) - 1;
constexpr int32_t kFlaMaxTerm15 = (1 << 14) - 1;

// v truncated toward zero and brought within ±limit; a value that had to be
// brought in (or was not a number) is counted on the writer, so that the
// export can warn about a record that cannot say what it was given.
int32_t flaClampTerm(double v, int32_t limit, flaDump& dump);

// The bit count of a signed field that holds every one of the values.
int flaSignedBits(const int32_t* values, int count);
