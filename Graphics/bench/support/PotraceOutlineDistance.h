#pragma once

// How far our traced outlines lie from potrace's on the same bitmap, for the
// benchmarks that time the two side by side: a faster trace that draws a
// different picture would be no win. Both sets of outlines are walked in
// short steps and each sample is matched to the nearest sample of the other
// set; the larger of the two farthest matches is the (Hausdorff) distance,
// in the bitmap's pixels.

#include "Geometry/GR_BezierPath2d.h"

#include <potracelib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <unordered_map>
#include <vector>

namespace bench_outline {

struct Sample {
    double x = 0.0;
    double y = 0.0;
};

// Outline samples no farther apart than this many pixels: the distance
// found is within half of it of the true one.
constexpr double kSampleStep = 0.2;

inline void AddCubic(std::vector<Sample>& out, Sample p0, Sample c1, Sample c2, Sample p3)
{
    // The control polygon is never shorter than the curve.
    const double length = std::hypot(c1.x - p0.x, c1.y - p0.y) + std::hypot(c2.x - c1.x, c2.y - c1.y) +
                          std::hypot(p3.x - c2.x, p3.y - c2.y);
    const int steps = std::max(1, int(std::ceil(length / kSampleStep)));
    for (int k = 1; k <= steps; ++k) {
        const double t = double(k) / steps, s = 1.0 - t;
        const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
        out.push_back(Sample{a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y});
    }
}

inline void AddLine(std::vector<Sample>& out, Sample a, Sample b)
{
    const int steps = std::max(1, int(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / kSampleStep)));
    for (int k = 1; k <= steps; ++k) {
        const double t = double(k) / steps;
        out.push_back(Sample{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
    }
}

// Our outline; `toPixels` maps its points into the bitmap's pixels.
inline void AddPath(std::vector<Sample>& out, const GR_BezierPath2d& path,
                    const std::function<Sample(const UT_Point2f&)>& toPixels)
{
    for (int s = 0; s < path.SegmentCount(); ++s) {
        const size_t a = path.anchors[size_t(s)], b = path.anchors[size_t(s) + 1];
        const Sample p0 = toPixels(path.points[a]);
        if (s == 0)
            out.push_back(p0);
        if (b == a + 3) {
            AddCubic(out, p0, toPixels(path.points[a + 1]), toPixels(path.points[a + 2]), toPixels(path.points[b]));
        } else if (b == a + 2) {
            // A quadratic as the cubic it equals.
            const Sample q = toPixels(path.points[a + 1]), p2 = toPixels(path.points[b]);
            AddCubic(out, p0, Sample{p0.x + 2.0 / 3.0 * (q.x - p0.x), p0.y + 2.0 / 3.0 * (q.y - p0.y)},
                     Sample{p2.x + 2.0 / 3.0 * (q.x - p2.x), p2.y + 2.0 / 3.0 * (q.y - p2.y)}, p2);
        } else {
            AddLine(out, p0, toPixels(path.points[b]));
        }
    }
}

// Every closed curve potrace answered, holes included.
inline std::vector<Sample> PotraceSamples(const potrace_path_t* list)
{
    std::vector<Sample> out;
    for (const potrace_path_t* p = list; p; p = p->next) {
        const potrace_curve_t& curve = p->curve;
        if (curve.n <= 0)
            continue;
        Sample at{curve.c[curve.n - 1][2].x, curve.c[curve.n - 1][2].y};
        for (int i = 0; i < curve.n; ++i) {
            const Sample c0{curve.c[i][0].x, curve.c[i][0].y}, c1{curve.c[i][1].x, curve.c[i][1].y};
            const Sample end{curve.c[i][2].x, curve.c[i][2].y};
            if (curve.tag[i] == POTRACE_CORNER) {
                AddLine(out, at, c1);
                AddLine(out, c1, end);
            } else {
                AddCubic(out, at, c0, c1, end);
            }
            at = end;
        }
    }
    return out;
}

inline size_t PotraceCurveCount(const potrace_path_t* list)
{
    size_t count = 0;
    for (const potrace_path_t* p = list; p; p = p->next)
        ++count;
    return count;
}

// Samples bucketed in square cells for the nearest-sample search.
class SampleGrid {
public:
    explicit SampleGrid(const std::vector<Sample>& samples, double cell = 1.0) : m_cell(cell)
    {
        for (const Sample& s : samples)
            m_cells[Key(Cell(s.x), Cell(s.y))].push_back(s);
    }

    // The distance to the nearest sample; infinity when there is none
    // within `limit`.
    double Nearest(const Sample& q, double limit) const
    {
        const int64_t cx = Cell(q.x), cy = Cell(q.y);
        double best2 = std::numeric_limits<double>::infinity();
        const int64_t rings = int64_t(std::ceil(limit / m_cell)) + 1;
        for (int64_t r = 0; r <= rings; ++r) {
            // Every sample of ring r lies at least (r - 1) cells away.
            const double near = double(r - 1) * m_cell;
            if (r > 0 && near > 0.0 && near * near >= best2)
                break;
            for (int64_t y = cy - r; y <= cy + r; ++y)
                for (int64_t x = cx - r; x <= cx + r; ++x) {
                    if (std::max(std::abs(x - cx), std::abs(y - cy)) != r)
                        continue;
                    const auto it = m_cells.find(Key(x, y));
                    if (it == m_cells.end())
                        continue;
                    for (const Sample& s : it->second)
                        best2 = std::min(best2, (s.x - q.x) * (s.x - q.x) + (s.y - q.y) * (s.y - q.y));
                }
        }
        return std::sqrt(best2);
    }

private:
    int64_t Cell(double v) const { return int64_t(std::floor(v / m_cell)); }
    static uint64_t Key(int64_t x, int64_t y) { return (uint64_t(uint32_t(int32_t(x))) << 32) | uint32_t(int32_t(y)); }

    double m_cell;
    std::unordered_map<uint64_t, std::vector<Sample>> m_cells;
};

// The larger of the two one-way distances between the sample sets, looked
// for up to `limit` pixels (beyond it the answer is infinity). Infinity
// too when either side is empty and the other is not.
inline double HausdorffDistance(const std::vector<Sample>& a, const std::vector<Sample>& b, double limit = 64.0)
{
    if (a.empty() || b.empty())
        return a.empty() && b.empty() ? 0.0 : std::numeric_limits<double>::infinity();
    const SampleGrid gridA(a), gridB(b);
    double worst = 0.0;
    for (const Sample& s : a)
        worst = std::max(worst, gridB.Nearest(s, limit));
    for (const Sample& s : b)
        worst = std::max(worst, gridA.Nearest(s, limit));
    return worst;
}

} // namespace bench_outline
