#pragma once

#include <cmath>
#include <cstdint>

// Bounds that keep stored curves and paths within what their arithmetic can
// take: frames are whole numbers of 16 bits in several rescaling steps, ids
// are 16-bit, and caches hold one entry per frame.
inline constexpr int32_t kMaxCurveKeys = 32767;
inline constexpr double kMaxCurveFrame = 1048576.0;

inline bool CurveFrameIsSane(double frame) { return std::isfinite(frame) && std::fabs(frame) <= kMaxCurveFrame; }

// trunc(value) as a 16-bit frame, saturating instead of overflowing.
inline int32_t SaturatedShortFrame(double value)
{
    if (!(value > -32768.0))
        return -32768;
    if (value >= 32767.0)
        return 32767;
    return static_cast<int32_t>(std::trunc(value));
}

// trunc(value) as an int32 frame, saturating instead of overflowing.
inline int32_t SaturatedFrame(double value)
{
    if (!(value > -2147483648.0))
        return INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(std::trunc(value));
}
