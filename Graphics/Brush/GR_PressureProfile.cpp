/*
 * Keeps pressure samples as (value, position) points in insertion order and reads them as a
 * piecewise-linear function. Evaluate does a full scan, while EvaluateCached first tries the
 * caller's last segment and the one after it. Smooth box-filters the values in place and leaves
 * positions alone.
 */
#include "Brush/GR_PressureProfile.h"

#include <algorithm>

GR_PressureProfile::GR_PressureProfile() = default;
GR_PressureProfile::~GR_PressureProfile() = default;

void GR_PressureProfile::AddPoint(double value, double position)
{
    const float pos = float(position);
    // Only a repeat of the previous sample's position merges, compared after rounding to float.
    if (!points_.empty() && pos == lastPosition_) {
        if (float(value) > points_.back().value)
            points_.back().value = float(value);
    } else {
        points_.push_back(Point{float(value), pos});
    }
    lastPosition_ = pos;
}

float GR_PressureProfile::Evaluate(double position) const
{
    int32_t cache = -1;
    return EvaluateCached(cache, position);
}

float GR_PressureProfile::EvaluateCached(int32_t& cache, double position) const
{
    const int32_t n = int32_t(points_.size());
    const int32_t i = cache;
    // Covers staying in segment i or moving on to i + 1. With points at 0, 10 and 20, cache 0 and
    // position 12, the cache moves to 1. Past the last point the scan sets cache to n - 1, which
    // fails this test on the next call.
    if (i >= 0 && i < n - 1) {
        if (points_[i].position <= position && position < points_[i + 1].position)
            return Interpolate(i, position);
        if (i + 2 < n && points_[i + 1].position <= position && position < points_[i + 2].position) {
            cache = i + 1;
            return Interpolate(i + 1, position);
        }
    }
    if (position < 0.0)
        return points_[0].value;
    int32_t k = 0;
    while (k < n - 1 && position >= points_[k + 1].position)
        ++k;
    cache = k;
    if (k == n - 1)
        return points_[n - 1].value;
    return Interpolate(k, position);
}

float GR_PressureProfile::Interpolate(int32_t i, double position) const
{
    const Point& a = points_[i];
    const Point& b = points_[i + 1];
    const float d = b.position - a.position;
    // A zero-length segment returns a.value instead of dividing by zero. With 0.2 at 10 and 0.6 at
    // 20, position 15 gives 0.5*0.6 + 0.5*0.2 = 0.4.
    if (d == 0.0f || a.value == b.value)
        return a.value;
    const float t = float(position);
    const float fromStart = t - a.position;
    const float toEnd = b.position - t;
    return float(double(fromStart) / d * b.value + double(toEnd) / d * a.value);
}

void GR_PressureProfile::Smooth(int32_t passes, int32_t radius)
{
    const int32_t n = int32_t(points_.size());
    if (passes <= 0 || n == 0)
        return;
    std::vector<float> a(static_cast<size_t>(n));
    std::vector<float> b(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        a[i] = points_[i].value;
    // A negative radius acts as 0, a plain copy. With r = 1, the values 0, 3, 6 become 1, 3, 5
    // after one pass, each end value counting twice.
    const int64_t r = std::max<int32_t>(radius, 0);
    for (int32_t pass = 0; pass < passes; ++pass) {
        for (int32_t i = 0; i < n; ++i) {
            float sum = 0.0f;
            for (int64_t j = i - r; j <= i + r; ++j)
                sum += a[size_t(std::clamp<int64_t>(j, 0, n - 1))];
            b[i] = sum / float(2 * r + 1);
        }
        a.swap(b);
    }
    for (int32_t i = 0; i < n; ++i)
        points_[i].value = a[i];
}
