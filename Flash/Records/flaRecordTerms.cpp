/*
 * Fits doubles into signed record terms and sizes the bit fields that carry them.
 */
#include "Records/flaRecordTerms.h"

#include "Records/flaDump.h"

#include <cmath>
#include <cstdlib>

int32_t flaClampTerm(double v, int32_t limit, flaDump& dump)
{
    if (std::isnan(v)) {
        dump.CountClamped();
        return 0;
    }
    // Truncation alone is not counted: 7.9 with limit 5 gives 5 and a count, while 4.9 gives 4
    // silently.
    const double t = std::trunc(v);
    if (t > limit) {
        dump.CountClamped();
        return limit;
    }
    if (t < -limit) {
        dump.CountClamped();
        return -limit;
    }
    return int32_t(t);
}

int flaSignedBits(const int32_t* values, int count)
{
    int32_t largest = 0;
    for (int i = 0; i < count; ++i) {
        const int32_t m = values[i] < 0 ? -values[i] : values[i];
        if (m > largest)
            largest = m;
    }
    return flaDump::BitsNeeded(largest) + 1;
}
