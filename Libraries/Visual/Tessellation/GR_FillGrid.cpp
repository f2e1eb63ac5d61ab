#include "Tessellation/GR_FillGrid.h"

#include <algorithm>
#include <cmath>

namespace {

using FillWide = __int128;

FillWide FillGridCross(FillWide ax, FillWide ay, FillWide bx, FillWide by)
{
    return ax * by - ay * bx;
}

FillWide FillGridFloorDiv(FillWide n, FillWide d) // d > 0
{
    // Most drawings' values fit 64 bits, where division is a machine
    // instruction rather than a library call.
    if (n >= INT64_MIN && n <= INT64_MAX && d <= INT64_MAX) {
        const int64_t n64 = int64_t(n), d64 = int64_t(d);
        int64_t q64 = n64 / d64;
        if (n64 % d64 != 0 && n64 < 0)
            --q64;
        return q64;
    }
    FillWide q = n / d;
    if (n % d != 0 && n < 0)
        --q;
    return q;
}

// p + (num / den) * d rounded to the nearest grid step, halves up (den > 0).
int64_t FillGridRoundAlong(int64_t p, int64_t d, FillWide num, FillWide den)
{
    return p + int64_t(FillGridFloorDiv(2 * num * d + den, 2 * den));
}

int FillGridSign(FillWide v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

} // namespace

bool GR_FillGrid::FromCoordinates(double x, double y, GR_FillGridPoint& out)
{
    const double gx = x * 1024.0, gy = y * 1024.0;
    if (!std::isfinite(gx) || !std::isfinite(gy) || std::fabs(gx) >= double(kLimit) || std::fabs(gy) >= double(kLimit))
        return false;
    out.x = int64_t(std::llround(gx));
    out.y = int64_t(std::llround(gy));
    return true;
}

double GR_FillGrid::ToCoordinate(int64_t v)
{
    return double(v) / 1024.0;
}

int GR_FillGrid::Intersect(const GR_FillGridPoint& p0, const GR_FillGridPoint& p1, const GR_FillGridPoint& q0,
                           const GR_FillGridPoint& q1, GR_FillGridCommon out[2])
{
    const int64_t dx = p1.x - p0.x, dy = p1.y - p0.y;
    const int64_t ex = q1.x - q0.x, ey = q1.y - q0.y;
    if ((dx == 0 && dy == 0) || (ex == 0 && ey == 0))
        return 0;
    const int64_t rx = q0.x - p0.x, ry = q0.y - p0.y;
    FillWide den = FillGridCross(dx, dy, ex, ey);
    if (den != 0) {
        FillWide tn = FillGridCross(rx, ry, ex, ey); // along p
        FillWide un = FillGridCross(rx, ry, dx, dy); // along q
        if (den < 0) {
            den = -den;
            tn = -tn;
            un = -un;
        }
        if (tn < 0 || tn > den || un < 0 || un > den)
            return 0;
        GR_FillGridCommon& c = out[0];
        c.insideFirst = tn > 0 && tn < den;
        c.insideSecond = un > 0 && un < den;
        if (!c.insideFirst && !c.insideSecond)
            return 0;
        if (!c.insideFirst)
            c.point = tn == 0 ? p0 : p1;
        else if (!c.insideSecond)
            c.point = un == 0 ? q0 : q1;
        else
            c.point = GR_FillGridPoint{FillGridRoundAlong(p0.x, dx, tn, den), FillGridRoundAlong(p0.y, dy, tn, den)};
        return 1;
    }
    if (FillGridCross(rx, ry, dx, dy) != 0)
        return 0;
    // Collinear: the overlap ends at ends of the two segments; each end of
    // one strictly inside the other is a common point.
    const FillWide lenP = FillWide(dx) * dx + FillWide(dy) * dy;
    const FillWide lenQ = FillWide(ex) * ex + FillWide(ey) * ey;
    const auto along = [](const GR_FillGridPoint& o, int64_t ux, int64_t uy, const GR_FillGridPoint& p) {
        return FillWide(p.x - o.x) * ux + FillWide(p.y - o.y) * uy;
    };
    int n = 0;
    for (const GR_FillGridPoint* q : {&q0, &q1}) {
        const FillWide s = along(p0, dx, dy, *q);
        if (s > 0 && s < lenP)
            out[n++] = GR_FillGridCommon{*q, true, false};
    }
    for (const GR_FillGridPoint* p : {&p0, &p1}) {
        const FillWide s = along(q0, ex, ey, *p);
        if (s > 0 && s < lenQ && n < 2)
            out[n++] = GR_FillGridCommon{*p, false, true};
    }
    return n;
}

bool GR_FillGrid::TouchesCell(const GR_FillGridPoint& a, const GR_FillGridPoint& b, const GR_FillGridPoint& c)
{
    // In half steps, the cell is [2c - 1, 2c + 1) on both axes. It is taken as
    // the closed square moved down-left by an infinitesimal (e, e^2), which
    // holds the same grid points and never has a corner exactly on a line.
    const int64_t ax = 2 * a.x, ay = 2 * a.y, bx = 2 * b.x, by = 2 * b.y;
    const int64_t lox = 2 * c.x - 1, hix = 2 * c.x + 1, loy = 2 * c.y - 1, hiy = 2 * c.y + 1;
    if (std::min(ax, bx) >= hix || std::max(ax, bx) < lox || std::min(ay, by) >= hiy || std::max(ay, by) < loy)
        return false;
    const int64_t dx = bx - ax, dy = by - ay;
    if (dx == 0 && dy == 0)
        return true;
    int positive = 0, negative = 0;
    for (int corner = 0; corner < 4; ++corner) {
        const int64_t cx = (corner & 1) ? hix : lox;
        const int64_t cy = (corner & 2) ? hiy : loy;
        int side = FillGridSign(FillGridCross(dx, dy, cx - ax, cy - ay));
        if (side == 0)
            side = dy != 0 ? (dy > 0 ? 1 : -1) : (dx > 0 ? -1 : 1);
        positive += side > 0;
        negative += side < 0;
    }
    return positive > 0 && negative > 0;
}
