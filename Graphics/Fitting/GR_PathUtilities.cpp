/*
 * Path helpers: a three-point smoothing filter, resampling of paths and polylines into steps no
 * longer than a spacing in x and y, binomial coefficients from a Pascal's triangle grown on
 * demand, and degree limiting that cuts high-degree segments into lowered pieces. The triangle is
 * a function-local static shared by every call and grown only by GR_Binomial.
 */
#include "Fitting/GR_PathUtilities.h"

#include "Geometry/GR_Bezier2d.h"
#include "Geometry/GR_BezierPath2d.h"

#include <algorithm>
#include <cmath>

namespace {

std::vector<std::vector<int32_t>>& BinomialRows()
{
    static std::vector<std::vector<int32_t>> rows;
    return rows;
}

// Appends a + (j/m)(b - a) for j = 0 .. m - 1.
void AppendLegSteps(double spacing, const GR_Point2d& a, const GR_Point2d& b, std::vector<GR_Point2d>& out)
{
    // Steps count the whole spacings in the larger axis distance; m = steps + 1 points run from a
    // up to, but not including, b. For a (0,0), b (10,3) and spacing 3: steps 3, m 4, points
    // (0,0), (2.5,0.75), (5,1.5), (7.5,2.25).
    const double fx = std::trunc(std::fabs(b.x - a.x) / spacing);
    const double fy = std::trunc(std::fabs(b.y - a.y) / spacing);
    // A leg longer than the int range in steps is a caller's mistake; keep it
    // finite rather than looping for ever.
    double steps = std::max(fx, fy);
    if (!(steps < 1.0e7))
        steps = std::isnan(steps) ? 0.0 : 1.0e7;
    const int m = int(steps) + 1;
    for (int j = 0; j < m; ++j) {
        const double f = double(j) / m;
        out.emplace_back(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y));
    }
}

} // namespace

void GR_SmoothPath(GR_BezierPath2d& path, int passes)
{
    const int n = path.PointCount();
    if (n == 0)
        return;
    for (int pass = 0; pass < passes; ++pass) {
        // Paths of one or two points have no inner point to filter.
        if (n < 3)
            return;
        double prevX = path.points[0].x;
        double prevY = path.points[0].y;
        for (int i = 1; i <= n - 2; ++i) {
            const double x = path.points[i].x;
            const double y = path.points[i].y;
            // Points hold floats, so each pass rounds its result; y values 0, 4, 0 become 0, 2, 0.
            path.points[i].x = float(0.25 * prevX + 0.5 * x + 0.25 * double(path.points[i + 1].x));
            path.points[i].y = float(0.25 * prevY + 0.5 * y + 0.25 * double(path.points[i + 1].y));
            prevX = x;
            prevY = y;
        }
    }
}

void GR_ResamplePath(double spacing, const GR_BezierPath2d& path, std::vector<GR_Point2d>& out)
{
    out.clear();
    const int n = path.PointCount();
    if (spacing <= 0) {
        for (int i = 0; i < n; ++i)
            out.push_back(path.GetPoint(i));
        return;
    }
    // Every point is kept: at least as many samples as points.
    out.reserve(size_t(n));
    // Legs join consecutive points, control points included; each leg leaves out its end, which
    // the next leg starts with, and the last anchor closes the list.
    for (int i = 0; i + 1 < n; ++i)
        AppendLegSteps(spacing, path.GetPoint(i), path.GetPoint(i + 1), out);
    if (path.AnchorCount() > 0)
        out.push_back(path.GetAnchorPoint(path.AnchorCount() - 1));
}

void GR_ResamplePolyline(double spacing, const std::vector<GR_Point2d>& in, std::vector<GR_Point2d>& out)
{
    out.clear();
    if (spacing <= 0) {
        // spacing <= 0 copies the input as it is, even when empty.
        out = in;
        return;
    }
    if (in.empty())
        return;
    out.reserve(in.size());
    for (size_t i = 0; i + 1 < in.size(); ++i)
        AppendLegSteps(spacing, in[i], in[i + 1], out);
    out.push_back(in.back());
}

int32_t GR_Binomial(int n, int k)
{
    auto& rows = BinomialRows();
    // Row r holds C(r, 0..r): ends of 1, inner entries the sum of the two above. The sum is taken
    // as uint32_t so a value past the int32 range wraps instead of overflowing a signed add; C(33,
    // 16) = 1166803110 fits, C(34, 17) = 2333606220 does not.
    while (int(rows.size()) < n + 1) {
        const int r = int(rows.size());
        std::vector<int32_t> row(size_t(r) + 1, 1);
        for (int j = 1; j < r; ++j)
            row[j] = int32_t(uint32_t(rows[r - 1][j - 1]) + uint32_t(rows[r - 1][j]));
        rows.push_back(std::move(row));
    }
    return rows[n][k];
}

void GR_LimitPathDegree(const GR_DegreeLimit& limit, const GR_BezierPath2d& path, GR_BezierPath2d& out)
{
    // A segment's degree is the number of point steps between two anchors; degrees below 0 or
    // above 3 are skipped.
    for (int i = 0; i + 1 < path.AnchorCount(); ++i) {
        const int a0 = path.anchors[i];
        const int a1 = path.anchors[i + 1];
        const int n = a1 - a0;
        if (n < 0 || n > 3)
            continue;
        GR_Bezier2d seg;
        seg.degree = n;
        for (int k = 0; k <= n; ++k)
            seg.points[k] = path.GetPoint(a0 + k);
        seg.Invalidate();
        const int m = limit.maxDegree;
        if (n <= m) {
            out.AddSegment(seg);
            continue;
        }
        GR_Point2d d;
        // d is the n-th forward difference of the control points, Σ (-1)^k C(n,k) P_k, which is
        // zero exactly when the segment is of lower degree; for the quadratic (0,0), (1,2), (2,0)
        // it is (0,-4).
        for (int k = 0; k <= n; ++k) {
            const double c = ((k & 1) ? -1.0 : 1.0) * GR_Binomial(n, k);
            d = d + c * seg.points[k];
        }
        const double len = std::sqrt(d.Dot(d));
        // pieces = floor((|d|·(n - m) / tolerance)^(1/n)) + 1, capped at 10001: a cubic lowered to
        // degree 2 with |d| 10 and tolerance 1 gives floor(2.15) + 1 = 3 pieces.
        double q = std::floor(std::pow(len * (n - m) / limit.tolerance, 1.0 / n));
        // A tolerance of 0 or below asks for endless or no pieces; keep the
        // count finite.
        if (!(q >= 0.0))
            q = 0.0;
        const int pieces = int(std::min(q, 1.0e4)) + 1;
        for (int j = 0; j < pieces; ++j) {
            GR_Bezier2d piece = seg;
            piece.KeepPart(double(j) / pieces, double(j + 1) / pieces);
            piece.ReduceDegree(n - m);
            // Later pieces start where the previous piece ended, so the pieces join even if the
            // reduction moved their ends.
            if (j > 0)
                piece.points[0] = out.GetPoint(out.PointCount() - 1);
            piece.Invalidate();
            out.AddSegment(piece);
        }
    }
}
