#include "Tessellation/GR_FillTessellator.h"

#include "Geometry/GR_Segment2d.h"
#include "Tessellation/GR_FillRegion.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t kInitialVertexCapacity = 4096;

} // namespace

// A common point found on an edge during one intersection pass; the edge is
// named by the vertex whose ring next ends it.
struct GR_FillTessellator::SplitPoint {
    int32_t from = -1;
    double t = 0.0; // along from -> ring next
    double x = 0.0;
    double y = 0.0;
};

GR_FillTessellator::GR_FillTessellator()
{
    m_vertices.reserve(kInitialVertexCapacity);
}

GR_FillTessellator::~GR_FillTessellator()
{
    for (GR_FillRegion* r : m_allRegions)
        delete r;
}

double GR_FillTessellator::Snap(double v)
{
    return std::floor(v / kGrid + 0.5) * kGrid;
}

void GR_FillTessellator::Reset()
{
    m_vertices.clear();
    m_lastAdded = -1;
    m_orderHead = -1;
    m_orderTail = -1;
    m_contourStart = 0;
    m_triangles.clear();
}

void GR_FillTessellator::BeginContour()
{
    m_contourStart = int32_t(m_vertices.size());
}

void GR_FillTessellator::EndContour()
{
    const int32_t n = int32_t(m_vertices.size());
    if (m_contourStart < 0 || m_contourStart >= n)
        return;
    m_vertices[size_t(n - 1)].ringNext = m_contourStart;
    m_vertices[size_t(m_contourStart)].ringPrev = n - 1;
}

bool GR_FillTessellator::SamePoint(int32_t a, int32_t b) const
{
    return m_vertices[size_t(a)].x == m_vertices[size_t(b)].x && m_vertices[size_t(a)].y == m_vertices[size_t(b)].y;
}

bool GR_FillTessellator::IsBelow(int32_t a, double x, double y) const
{
    const GR_FillVertex& va = m_vertices[size_t(a)];
    return va.y < y || (va.y == y && va.x > x);
}

int32_t GR_FillTessellator::Representative(int32_t v) const
{
    if (v < 0)
        return v;
    for (int32_t up = m_vertices[size_t(v)].orderUp; up >= 0 && SamePoint(up, v); up = m_vertices[size_t(v)].orderUp)
        v = up;
    return v;
}

void GR_FillTessellator::AddVertex(double x, double y)
{
    GR_FillVertex v;
    v.x = x;
    v.y = y;
    AddVertex(v);
}

void GR_FillTessellator::AddVertex(const GR_FillVertex& in)
{
    GR_FillVertex v;
    v.x = Snap(in.x);
    v.y = Snap(in.y);
    const int32_t n = int32_t(m_vertices.size());
    if (m_lastAdded >= 0 && m_lastAdded < n && m_lastAdded > m_contourStart) {
        const GR_FillVertex& last = m_vertices[size_t(m_lastAdded)];
        if (last.x == v.x && last.y == v.y)
            return;
    }
    if (m_vertices.size() == m_vertices.capacity())
        m_vertices.reserve(std::max(kInitialVertexCapacity, m_vertices.size() * 2));
    if (n == 0) {
        m_vertices.push_back(v);
        m_lastAdded = m_orderHead = m_orderTail = 0;
        return;
    }
    v.ringPrev = m_lastAdded;
    m_vertices.push_back(v);

    // Flattened curves add points close in y to the previous one: start the
    // search there unless an end of the list is nearer.
    const auto distance = [&](int32_t a) { return std::fabs(m_vertices[size_t(a)].y - v.y); };
    int32_t at = m_lastAdded >= 0 && m_lastAdded < n ? m_lastAdded : m_orderTail;
    if (distance(at) > distance(m_orderTail))
        at = m_orderTail;
    else if (distance(at) > distance(m_orderHead))
        at = m_orderHead;

    const auto equal = [&](int32_t a) { return m_vertices[size_t(a)].x == v.x && m_vertices[size_t(a)].y == v.y; };
    if (IsBelow(at, v.x, v.y)) {
        while (IsBelow(at, v.x, v.y) && m_vertices[size_t(at)].orderUp >= 0)
            at = m_vertices[size_t(at)].orderUp;
    } else {
        while (!IsBelow(at, v.x, v.y) && !equal(at) && m_vertices[size_t(at)].orderDown >= 0)
            at = m_vertices[size_t(at)].orderDown;
    }
    const bool linkBelow = !IsBelow(at, v.x, v.y) && !equal(at);
    if (equal(at)) {
        m_vertices[size_t(at)].coincident = 1;
        m_vertices[size_t(n)].coincident = 1;
    }
    LinkInOrder(n, at, linkBelow);
    if (m_contourStart < n)
        m_vertices[size_t(n - 1)].ringNext = n;
    m_lastAdded = n;
}

void GR_FillTessellator::LinkInOrder(int32_t n, int32_t at, bool below)
{
    GR_FillVertex& nv = m_vertices[size_t(n)];
    GR_FillVertex& av = m_vertices[size_t(at)];
    if (below) {
        nv.orderUp = at;
        nv.orderDown = av.orderDown;
        if (av.orderDown >= 0)
            m_vertices[size_t(av.orderDown)].orderUp = n;
        else
            m_orderHead = n;
        av.orderDown = n;
    } else {
        nv.orderDown = at;
        nv.orderUp = av.orderUp;
        if (av.orderUp >= 0)
            m_vertices[size_t(av.orderUp)].orderDown = n;
        else
            m_orderTail = n;
        av.orderUp = n;
    }
}

// Intersection stage. Each pass sweeps all edges once and collects every
// common point of two edges that lies inside one of them; the points are
// then added as vertices. Snapping moves a split point by up to half a grid
// step, which can make new crossings nearby, so passes repeat until one
// splits nothing.
void GR_FillTessellator::ResolveIntersections()
{
    const int64_t entryCount = int64_t(m_vertices.size());
    const int64_t maxPasses = entryCount * entryCount;
    for (int64_t pass = 0; pass < maxPasses; ++pass) {
        m_activeSegments.clear();
        m_splits.clear();
        const size_t count = m_vertices.size();
        int32_t v = m_orderTail;
        for (size_t step = 0; v >= 0 && step < count; ++step) {
            const GR_FillVertex& vv = m_vertices[size_t(v)];
            const double vx = vv.x, vy = vv.y;
            for (size_t i = 0; i < m_activeSegments.size();) {
                if (m_activeSegments[i].x1 == vx && m_activeSegments[i].y1 == vy) {
                    m_activeSegments[i] = m_activeSegments.back();
                    m_activeSegments.pop_back();
                } else {
                    ++i;
                }
            }
            const int32_t neighbours[2] = {vv.ringPrev, vv.ringNext};
            for (int side = 0; side < 2; ++side) {
                const int32_t u = neighbours[side];
                if (u < 0 || (!IsBelow(u, v) && !SamePoint(u, v)))
                    continue;
                // Only edges of closed rings are split.
                if ((side == 0 ? m_vertices[size_t(u)].ringNext : m_vertices[size_t(u)].ringPrev) != v)
                    continue;
                GR_FillSegment s;
                s.x0 = vx;
                s.y0 = vy;
                s.x1 = m_vertices[size_t(u)].x;
                s.y1 = m_vertices[size_t(u)].y;
                s.v0 = side == 0 ? u : v;
                s.v1 = side == 0 ? v : u;
                InsertSegment(s);
            }
            v = m_vertices[size_t(v)].orderDown;
        }
        if (ApplySplits() == 0)
            break;
    }
    m_activeSegments.clear();
}

void GR_FillTessellator::InsertSegment(const GR_FillSegment& s)
{
    const GR_Segment2d gs(GR_Point2d(s.x0, s.y0), GR_Point2d(s.x1, s.y1));
    const double sMinX = std::min(s.x0, s.x1), sMaxX = std::max(s.x0, s.x1);
    for (const GR_FillSegment& a : m_activeSegments) {
        // Both run down the sweep; only x can rule a pair out cheaply.
        if (std::max(a.x0, a.x1) < sMinX || std::min(a.x0, a.x1) > sMaxX)
            continue;
        const GR_Segment2d ga(GR_Point2d(a.x0, a.y0), GR_Point2d(a.x1, a.y1));
        GR_CurveIntersection hits[2];
        const int found = GR_Segment2d::Intersect(gs, ga, hits[0], hits[1]);
        for (int i = 0; i < found; ++i) {
            const double ts = hits[i].first.t;
            const double ta = hits[i].second.t;
            const bool insideS = ts > 0.0 && ts < 1.0;
            const bool insideA = ta > 0.0 && ta < 1.0;
            if (!insideS && !insideA)
                continue;
            // The point as the edge that ends there sees it, exactly.
            const GR_Point2d q = insideS ? hits[i].second.point : hits[i].first.point;
            const double qx = Snap(insideS && insideA ? hits[i].first.point.x : q.x);
            const double qy = Snap(insideS && insideA ? hits[i].first.point.y : q.y);
            if (insideA)
                NoteSplit(a, ta, qx, qy);
            if (insideS)
                NoteSplit(s, ts, qx, qy);
        }
    }
    m_activeSegments.push_back(s);
}

// t runs down the sweep (start to end); the split point is kept with its
// parameter along the ring edge.
void GR_FillTessellator::NoteSplit(const GR_FillSegment& seg, double t, double qx, double qy)
{
    SplitPoint p;
    p.from = seg.v0;
    const bool sweepAlongRing = m_vertices[size_t(seg.v0)].x == seg.x0 && m_vertices[size_t(seg.v0)].y == seg.y0;
    p.t = sweepAlongRing ? t : 1.0 - t;
    p.x = qx;
    p.y = qy;
    m_splits.push_back(p);
}

int32_t GR_FillTessellator::ApplySplits()
{
    if (m_splits.empty())
        return 0;
    std::sort(m_splits.begin(), m_splits.end(), [](const SplitPoint& a, const SplitPoint& b) {
        return a.from != b.from ? a.from < b.from : a.t < b.t;
    });
    int32_t added = 0;
    for (size_t i = 0; i < m_splits.size();) {
        const int32_t from = m_splits[i].from;
        const int32_t to = m_vertices[size_t(from)].ringNext;
        size_t end = i;
        while (end < m_splits.size() && m_splits[end].from == from)
            ++end;
        int32_t prev = from;
        for (; i < end; ++i) {
            const double x = m_splits[i].x, y = m_splits[i].y;
            const GR_FillVertex& pv = m_vertices[size_t(prev)];
            const GR_FillVertex& tv = m_vertices[size_t(to)];
            if ((pv.x == x && pv.y == y) || (tv.x == x && tv.y == y))
                continue;
            const int32_t n = AddSplitVertex(x, y);
            m_vertices[size_t(prev)].ringNext = n;
            m_vertices[size_t(n)].ringPrev = prev;
            prev = n;
            ++added;
        }
        m_vertices[size_t(prev)].ringNext = to;
        m_vertices[size_t(to)].ringPrev = prev;
    }
    m_splits.clear();
    return added;
}

int32_t GR_FillTessellator::AddSplitVertex(double x, double y)
{
    const int32_t n = int32_t(m_vertices.size());
    BeginContour();
    AddVertex(x, y);
    return n;
}
