#pragma once

#include <cstdint>
#include <vector>

// Pen pressure along a stroke: a piecewise-linear function of arc length.
// Evaluating at growing positions with a caller-held segment cache costs
// constant time per call. An empty profile must not be evaluated.
class GR_PressureProfile {
public:
    struct Point {
        float value;
        float position;
    };

    GR_PressureProfile();
    ~GR_PressureProfile();

    // A second sample at the same position keeps the larger value.
    void AddPoint(double value, double position);
    float Evaluate(double position) const;
    // cache: the segment used last; any value is safe, -1 means unknown.
    float EvaluateCached(int32_t& cache, double position) const;
    // Box filter of width 2 radius + 1 over the values, ends repeated.
    void Smooth(int32_t passes, int32_t radius);

    const std::vector<Point>& Points() const { return points_; }

private:
    float Interpolate(int32_t i, double position) const;

    std::vector<Point> points_;
    float lastPosition_ = 0.0f;
};
