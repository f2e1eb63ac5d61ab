/*
 * Edits and queries a path stored as float points with 16-bit anchor indices. The joining
 * functions share one rule: when this path already ends on an anchor, the incoming piece's first
 * point is taken to be that anchor and is not stored again. Incoming anchor indices are then
 * shifted by the current point count minus that merge. Cutting at a path parameter copies a
 * segment out as a double-precision GR_Bezier2d with GetSegment, cuts it with the curve
 * operations, and writes the result back through AddSegment or ReplaceSegment.
 */
#include "Geometry/GR_BezierPath2d.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsIntegral(double t)
{
    // NaN is never integral.
    return t == std::floor(t);
}

UT_Point2f ToFloat(const GR_Point2d& p)
{
    // Points are stored as floats, so a value read back can differ from the double passed in.
    return UT_Point2f{float(p.x), float(p.y)};
}

} // namespace

GR_Bezier2d GR_BezierPath2d::GetSegment(int k, int32_t startIncluded, int32_t endIncluded) const
{
    GR_Bezier2d seg;
    // The degree is the gap between the two anchors. t0, t1 and the box keep their defaults, so
    // the segment's parameters are local to it.
    seg.degree = anchors[k + 1] - anchors[k];
    for (int i = 0; i <= seg.degree && i < 4; ++i)
        seg.points[i] = GetPoint(anchors[k] + i);
    seg.startIncluded = startIncluded;
    seg.endIncluded = endIncluded;
    return seg;
}

void GR_BezierPath2d::Clear()
{
    points.clear();
    anchors.clear();
}

void GR_BezierPath2d::AppendPoint(const GR_Point2d& p)
{
    points.push_back(ToFloat(p));
}

void GR_BezierPath2d::AppendAnchorAtEnd()
{
    // Anchors are 16-bit indices of the last point appended.
    anchors.push_back(uint16_t(points.size() - 1));
}

void GR_BezierPath2d::AddLine(const GR_Point2d& start, const GR_Point2d& end)
{
    // When the path already ends on an anchor, `start` is ignored and the line begins at that
    // anchor.
    if (!EndsOnAnchor()) {
        AppendPoint(start);
        AppendAnchorAtEnd();
    }
    AppendPoint(end);
    AppendAnchorAtEnd();
}

void GR_BezierPath2d::AddSegment(const GR_Bezier2d& seg)
{
    // Likewise seg.points[0] is skipped here, and a degree-0 segment then only repeats the last
    // anchor.
    if (!EndsOnAnchor()) {
        AppendPoint(seg.points[0]);
        AppendAnchorAtEnd();
    }
    for (int i = 1; i <= seg.degree; ++i)
        AppendPoint(seg.points[i]);
    AppendAnchorAtEnd();
}

void GR_BezierPath2d::Append(const GR_BezierPath2d& src)
{
    const int count = PointCount();
    // Merging drops src's first point and first anchor. Suppose this path has points 0..3 ending
    // on anchor 3, and src has 4 points with anchors {0, 3}. Then src points 1..3 land at 4..6,
    // and src anchor 3 becomes 3 + 4 - 1 = 6.
    const int merge = (EndsOnAnchor() && !src.anchors.empty() && src.anchors[0] == 0) ? 1 : 0;
    for (size_t i = merge; i < src.points.size(); ++i)
        points.push_back(src.points[i]);
    for (size_t i = merge; i < src.anchors.size(); ++i)
        anchors.push_back(uint16_t(src.anchors[i] + count - merge));
}

void GR_BezierPath2d::AppendReversed(const GR_BezierPath2d& src)
{
    const int count = PointCount();
    // After reversal src starts at its last point, so merging needs src to end on an anchor. Src
    // index j becomes srcPoints - 1 - j before the offset, and the anchors are walked backwards so
    // they stay ascending.
    const int merge = (EndsOnAnchor() && src.EndsOnAnchor()) ? 1 : 0;
    const int srcPoints = src.PointCount();
    for (int i = srcPoints - 1 - merge; i >= 0; --i)
        points.push_back(src.points[i]);
    for (int i = src.AnchorCount() - 1 - merge; i >= 0; --i)
        anchors.push_back(uint16_t((srcPoints - 1 - src.anchors[i]) + count - merge));
}

void GR_BezierPath2d::AppendHead(const GR_BezierPath2d& src, int k)
{
    const int count = PointCount();
    const int merge = (EndsOnAnchor() && !src.anchors.empty() && src.anchors[0] == 0) ? 1 : 0;
    // Copies the points through anchor k and anchors 0..k.
    for (int i = merge; i <= src.anchors[k]; ++i)
        points.push_back(src.points[i]);
    for (int i = merge; i <= k; ++i)
        anchors.push_back(uint16_t(src.anchors[i] + count - merge));
}

void GR_BezierPath2d::AppendTail(const GR_BezierPath2d& src, int k)
{
    const int count = PointCount();
    // Merges whenever this path ends on an anchor, dropping src's point at anchor k, and rebases
    // src indices to anchor k. With src anchors {0, 3, 6}, k = 1 and this path empty, points 3..6
    // become 0..3 and the anchors become 0 and 3.
    const int merge = EndsOnAnchor() ? 1 : 0;
    const int from = src.anchors[k];
    for (int i = from + merge; i < src.PointCount(); ++i)
        points.push_back(src.points[i]);
    for (int i = k + merge; i < src.AnchorCount(); ++i)
        anchors.push_back(uint16_t(src.anchors[i] + count - from - merge));
}

void GR_BezierPath2d::ReplaceSegment(int i, const GR_Bezier2d& seg)
{
    const int n = seg.degree;
    const int oldEnd = anchors[i + 1];
    // d is the change of degree. Later anchors move by d, and points are removed or blank ones
    // inserted just before the old end anchor, so every later point keeps its place relative to
    // its anchors. All n + 1 points are then written, both shared ends included. Turning a cubic
    // into a line gives d = -2 and drops the two inner points.
    const int d = n - (oldEnd - anchors[i]);
    if (d != 0) {
        for (size_t j = i + 1; j < anchors.size(); ++j)
            anchors[j] = uint16_t(anchors[j] + d);
        if (d < 0)
            points.erase(points.begin() + (oldEnd + d), points.begin() + oldEnd);
        else
            points.insert(points.begin() + oldEnd, size_t(d), UT_Point2f{});
    }
    for (int j = 0; j <= n; ++j)
        points[anchors[i] + j] = ToFloat(seg.points[j]);
}

void GR_BezierPath2d::Reverse()
{
    GR_BezierPath2d reversed;
    GetReversed(reversed);
    points.swap(reversed.points);
    anchors.swap(reversed.anchors);
}

void GR_BezierPath2d::GetReversed(GR_BezierPath2d& dest) const
{
    const int n = PointCount();
    const int a = AnchorCount();
    std::vector<UT_Point2f> p(points.rbegin(), points.rend());
    std::vector<uint16_t> r(a);
    // Anchor j of the result mirrors anchor a - 1 - j. Anchors {0, 1, 4} over 5 points become {0,
    // 3, 4}, so a line followed by a cubic becomes a cubic followed by a line.
    for (int j = 0; j < a; ++j)
        r[j] = uint16_t(n - 1 - anchors[a - 1 - j]);
    dest.points.swap(p);
    dest.anchors.swap(r);
}

void GR_BezierPath2d::Split(double t, GR_BezierPath2d& head, GR_BezierPath2d& tail) const
{
    head.Clear();
    tail.Clear();
    // Anchor k ends up in both halves, as head's last anchor and tail's first.
    const int k = int(std::floor(t));
    if (IsIntegral(t)) {
        head.AppendHead(*this, k);
        tail.AppendTail(*this, k);
        return;
    }
    GR_Bezier2d s1, s2;
    // head already ends on anchor k, so AddSegment skips s1's first point. tail ends on s2's last
    // point, so AppendTail from anchor k + 1 merges and drops that anchor's duplicate point.
    GetSegment(k).Split(t - k, s1, s2);
    head.AppendHead(*this, k);
    head.AddSegment(s1);
    tail.AddSegment(s2);
    tail.AppendTail(*this, k + 1);
}

bool GR_BezierPath2d::InsertAnchorAt(double t)
{
    if (IsIntegral(t))
        return false;
    GR_BezierPath2d head, tail;
    head.points.reserve(128);
    head.anchors.reserve(32);
    tail.points.reserve(128);
    tail.anchors.reserve(32);
    // Rejoining merges the shared split point, which leaves one extra anchor there. Parameters in
    // later segments move up by one, while an integral t names an existing anchor and changes
    // nothing.
    Split(t, head, tail);
    head.Append(tail);
    points.swap(head.points);
    anchors.swap(head.anchors);
    return true;
}

bool GR_BezierPath2d::InsertAnchorsAt(std::vector<double>& params)
{
    bool inserted = false;
    for (size_t i = 0; i < params.size(); ++i) {
        const double x = params[i];
        if (!InsertAnchorAt(x))
            continue;
        inserted = true;
        // Every entry, this one included, is mapped to the same point after the cut, linearly over
        // [k, x] and [x, k + 1] as Split divides the segment. With x = 2.5, 2.25 becomes 0.25 /
        // 0.5 + 2 = 2.5, 2.75 becomes 0.25 / 0.5 + 3 = 3.5, and 3.2 becomes 4.2. x itself becomes
        // 3, which is integral, so a repeat of it inserts nothing.
        const double k = std::floor(x);
        for (double& p : params) {
            const double fp = std::floor(p);
            if (fp == k && p < x)
                p = (p - k) / (x - k) + k;
            else if (fp == k)
                p = (p - x) / ((k + 1) - x) + (k + 1);
            else if (fp > k)
                p = p + 1;
        }
    }
    return inserted;
}

void GR_BezierPath2d::TruncateAfter(double t)
{
    const int k = int(std::floor(t));
    if (IsIntegral(t)) {
        points.resize(anchors[k] + 1);
        anchors.resize(k + 1);
        return;
    }
    // The segment is read before the resize drops its points, and AddSegment then reuses anchor k
    // as its start.
    GR_Bezier2d seg = GetSegment(k);
    seg.KeepStart(t - k);
    points.resize(anchors[k] + 1);
    anchors.resize(k + 1);
    AddSegment(seg);
}

void GR_BezierPath2d::TruncateBefore(double t)
{
    const int k = int(std::floor(t));
    const bool integral = IsIntegral(t);
    GR_Bezier2d seg;
    if (!integral) {
        // The kept tail of segment k is read before the erase below shifts the indices.
        seg = GetSegment(k);
        seg.KeepEnd(t - k);
    }
    const int base = anchors[k];
    points.erase(points.begin(), points.begin() + base);
    anchors.erase(anchors.begin(), anchors.begin() + k);
    for (uint16_t& a : anchors)
        a = uint16_t(a - base);
    // Old segment k is now segment 0 with the same degree, so ReplaceSegment only overwrites its
    // points, the new first point included.
    if (!integral)
        ReplaceSegment(0, seg);
}

void GR_BezierPath2d::GetSubPath(double t1, double t2)
{
    const double lo = std::min(t1, t2);
    const double hi = std::max(t1, t2);
    const double k = std::floor(lo);
    if (k == std::floor(hi) && !IsIntegral(lo)) {
        // Cutting at hi first would re-parameterise the segment lo lies in.
        GR_Bezier2d seg = GetSegment(int(k));
        seg.KeepPart(lo - k, hi - k);
        Clear();
        AddSegment(seg);
        return;
    }
    // Cutting after hi first leaves every index below hi unchanged, so lo still names the same
    // point for TruncateBefore.
    TruncateAfter(hi);
    TruncateBefore(lo);
}

void GR_BezierPath2d::StraightenLines()
{
    // The count is fixed up front. ReplaceSegment keeps the number of segments, so later indices
    // stay valid.
    const int count = SegmentCount();
    for (int i = 0; i < count; ++i) {
        GR_Bezier2d seg = GetSegment(i);
        if (seg.degree >= 2 && seg.IsStraight()) {
            seg.MakeStraight();
            ReplaceSegment(i, seg);
        }
    }
}

GR_Point2d GR_BezierPath2d::PointAt(double t) const
{
    const int k = int(std::floor(t));
    if (IsIntegral(t))
        return GetAnchorPoint(k);
    return GetSegment(k).Evaluate(t - k);
}

GR_CurvePoint2d GR_BezierPath2d::GetPointInfo(double t) const
{
    const int k = int(std::floor(t));
    if (!IsIntegral(t)) {
        // The fresh segment runs over [0, 1], so the local parameter fits GetPointAt, and t is
        // then reset to the path parameter.
        GR_CurvePoint2d info = GetSegment(k).GetPointAt(t - k);
        info.t = t;
        return info;
    }
    GR_CurvePoint2d info;
    const GR_Point2d a = GetAnchorPoint(k);
    // Snapped to the 1/1024 grid, as split points are.
    info.point = GR_Point2d(std::floor(a.x * 1024 + 0.5) / 1024, std::floor(a.y * 1024 + 0.5) / 1024);
    // The first anchor has no incoming tangent and the last has no outgoing one, so those fields
    // keep their defaults.
    if (k >= 1)
        info.inTangent = GetSegment(k - 1).GetEndDirection();
    if (k < SegmentCount())
        info.outTangent = GetSegment(k).GetStartDirection();
    info.t = t;
    return info;
}
