#pragma once

#include <cmath>
#include <limits>

// A double rounded to float as the hardware does, with values beyond the
// float range becoming infinities. A plain cast of such a value is undefined
// in C++ and trips the sanitizers, yet huge coordinates do reach the archive.
inline float NarrowToFloat(double value)
{
    // Half a float ulp above FLT_MAX: from here on, round-to-nearest overflows.
    const double overflow = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    if (std::fabs(value) >= overflow)
        return std::signbit(value) ? -std::numeric_limits<float>::infinity()
                                   : std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}
