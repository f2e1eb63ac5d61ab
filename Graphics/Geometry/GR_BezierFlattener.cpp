#include "Geometry/GR_BezierFlattener.h"

#include "Geometry/GR_PlaneGeometry.h"

#include <cmath>

namespace {

// Far beyond what a curve within the drawing range needs even at 8192 times
// zoom. A longer curve (or one with NaN or infinite coordinates) would need
// more steps than memory holds and is drawn as its chord; a walk that reaches
// the step limit (rounding at huge coordinates can keep halving the step for
// ever) ends at the curve's last point.
constexpr double kMaxScaledLength = 1099511627776.0; // 2^40
constexpr long kMaxWalkSteps = 1L << 22;

double Length(const GR_Point2d& v)
{
    return std::sqrt(v.Dot(v));
}

// Distance of b from the line through a and c; when a and c coincide, from a.
double DistanceFromLine(const GR_Point2d& a, const GR_Point2d& b, const GR_Point2d& c)
{
    const GR_Point2d ac = c - a;
    const double len = Length(ac);
    if (len == 0.0)
        return Length(b - a);
    return std::fabs(GR_CrossProduct(b - a, ac)) / len;
}

// Forward differences of a cubic at the current point F for the current step.
struct Differences {
    GR_Point2d f, d1, d2, d3;

    void Advance()
    {
        f = f + d1;
        d1 = d1 + d2;
        d2 = d2 + d3;
    }

    void HalveStep()
    {
        const GR_Point2d o1 = d1, o2 = d2, o3 = d3;
        d3 = 0.125 * o3;
        d2 = 0.25 * o2 - 0.125 * o3;
        d1 = 0.5 * o1 - 0.125 * o2 + 0.0625 * o3;
    }

    void DoubleStep()
    {
        const GR_Point2d o1 = d1, o2 = d2, o3 = d3;
        d1 = 2.0 * o1 + o2;
        d2 = 4.0 * o2 + 4.0 * o3;
        d3 = 8.0 * o3;
    }
};

} // namespace

GR_BezierFlattener::GR_BezierFlattener(double s, const double* thresholds) : scale(s)
{
    if (thresholds) {
        flatTolerance = thresholds[0];
        keepTolerance = thresholds[1];
        splitTolerance = thresholds[2];
    }
}

int GR_BezierFlattener::Flatten(const GR_Bezier2d& curve)
{
    points.clear();
    readIndex = 0;
    return AppendPoints(curve, points);
}

int GR_BezierFlattener::GetNextPoint(GR_Point2d& out)
{
    if (readIndex < 0 || readIndex >= int(points.size()))
        return 0;
    out = points[readIndex++];
    return 1;
}

int GR_BezierFlattener::AppendPoints(const GR_Bezier2d& curve, std::vector<GR_Point2d>& out) const
{
    const size_t start = out.size();
    const auto count = [&] { return int(out.size() - start); };
    if (curve.startIncluded)
        out.push_back(curve.points[0]);
    const GR_Point2d last = curve.points[curve.degree];
    if (curve.degree == 1) {
        if (curve.endIncluded)
            out.push_back(last);
        return count();
    }
    double polygon = 0.0;
    for (int i = 1; i <= curve.degree; ++i)
        polygon += Length(curve.points[i] - curve.points[i - 1]);
    double len = scale * polygon;
    GR_Bezier2d cubic = curve;
    if (cubic.degree == 2)
        cubic.ElevateDegree(1);
    if (len <= 3.0 || !(len <= kMaxScaledLength)) {
        if (curve.endIncluded)
            out.push_back(last);
        return count();
    }
    const GR_Point2d* p = cubic.points;
    Differences cur;
    cur.f = p[0];
    cur.d1 = p[3] - p[0];
    cur.d2 = 6.0 * (p[1] - 2.0 * p[2] + p[3]);
    cur.d3 = 6.0 * (((GR_Point2d() - p[0]) + 3.0 * p[1]) - 3.0 * p[2] + p[3]);
    long n = 1;
    do {
        cur.HalveStep();
        len /= 2;
        n *= 2;
    } while (len > 3.0);

    // a: last point appended; b: candidate; c: look-ahead. atB holds the
    // differences as they were at b, so a refinement can step back.
    GR_Point2d a = p[0];
    cur.Advance();
    GR_Point2d b = cur.f;
    Differences atB = cur;
    cur.Advance();
    GR_Point2d c = cur.f;

    double d = splitTolerance;
    while (n > 3) {
        d = scale * DistanceFromLine(a, b, c);
        if (d > flatTolerance / 2)
            break;
        const Differences before = cur;
        const GR_Point2d beforeB = b, beforeC = c;
        cur.DoubleStep();
        n /= 2;
        b = c;
        atB = cur;
        cur.Advance();
        c = cur.f;
        if (n == 2) {
            // The last doubling leaves the middle of the curve untested and no
            // walk follows: a curve that turns back on itself would collapse
            // to its chord. Keep the two steps unless the middle is flat too.
            const double mid = scale * DistanceFromLine(a, b, c);
            if (mid > flatTolerance / 2) {
                cur = before;
                b = beforeB;
                c = beforeC;
                n = 4;
                break;
            } else {
                d = mid;
            }
        }
    }
    if (d >= keepTolerance)
        out.push_back(b);
    out.push_back(c);
    if (n == 2) {
        if (!curve.endIncluded)
            out.pop_back();
        return count();
    }

    const auto stepTwice = [&] {
        cur.Advance();
        b = cur.f;
        atB = cur;
        cur.Advance();
        c = cur.f;
    };
    a = c;
    stepTwice();
    double h = 1.0 / double(n);
    double t = 4 * h;
    long steps = 0;
    while (t <= 1.0) {
        if (++steps > kMaxWalkSteps) {
            out.push_back(last);
            if (!curve.endIncluded)
                out.pop_back();
            return count();
        }
        d = scale * DistanceFromLine(a, b, c);
        if (d < flatTolerance && t + 4 * h < 1.0) {
            out.push_back(c);
            a = c;
            cur.DoubleStep();
            h *= 2;
            stepTwice();
            t += 2 * h;
        } else if (d < keepTolerance) {
            out.push_back(c);
            a = c;
            stepTwice();
            t += 2 * h;
        } else if (d >= splitTolerance) {
            out.push_back(b);
            a = b;
            cur = atB;
            cur.HalveStep();
            t -= h;
            h /= 2;
            stepTwice();
            t += 2 * h;
        } else {
            out.push_back(b);
            out.push_back(c);
            a = c;
            stepTwice();
            t += 2 * h;
        }
    }
    if (t - h < 1.0) {
        out.push_back(b);
        out.push_back(last);
    } else if (t - h == 1.0) {
        out.push_back(last);
    } else if (t - 2 * h < 1.0) {
        out.push_back(last);
    }
    if (!curve.endIncluded)
        out.pop_back();
    return count();
}
