#include "Tessellation/GR_FillTessellator.h"

#include "Tessellation/GR_FillRegion.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t kFillInitialVertexCapacity = 4096;

} // namespace

// A grid point that an edge is routed through; the edge is named by the
// vertex whose ring next ends it.
struct GR_FillTessellator::SplitPoint {
    int32_t from = -1;
    double t = 0.0; // increasing along from -> ring next
    double x = 0.0;
    double y = 0.0;
};

GR_FillTessellator::GR_FillTessellator()
{
    m_vertices.reserve(kFillInitialVertexCapacity);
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
        m_vertices.reserve(std::max(kFillInitialVertexCapacity, m_vertices.size() * 2));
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

// Intersection stage. A pass sweeps all edges once and collects the common
// points of edges, snapped to the grid. When one lies inside an edge, the
// edges are snap-rounded: every edge is routed through the centre of each
// grid cell ("hot pixel") that it touches and that holds a vertex or a
// common point. Splitting edges at snapped points alone would bend them by up
// to half a cell and make new crossings with nearly parallel edges, pass
// after pass; routed edges meet only at vertices. Passes repeat until one
// finds nothing inside an edge.
void GR_FillTessellator::ResolveIntersections()
{
    GR_FillGridPoint unused;
    for (const GR_FillVertex& v : m_vertices)
        if (!GR_FillGrid::FromCoordinates(v.x, v.y, unused))
            return; // beyond exact reach: the sweep gets the edges as they are
    const int64_t entryCount = int64_t(m_vertices.size());
    const int64_t maxPasses = entryCount * entryCount;
    for (int64_t pass = 0; pass < maxPasses; ++pass) {
        m_activeSegments.clear();
        m_hotPixels.clear();
        m_edgeCrossed = false;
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
        if (!m_edgeCrossed)
            break;
        RouteThroughHotPixels();
        if (ApplySplits() == 0)
            break;
    }
    m_activeSegments.clear();
    m_hotPixels.clear();
}

namespace {

GR_FillGridPoint FillOnGrid(double x, double y)
{
    GR_FillGridPoint p;
    GR_FillGrid::FromCoordinates(x, y, p);
    return p;
}

bool FillGridLess(const GR_FillGridPoint& a, const GR_FillGridPoint& b)
{
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

} // namespace

void GR_FillTessellator::InsertSegment(const GR_FillSegment& s)
{
    const GR_FillGridPoint s0 = FillOnGrid(s.x0, s.y0), s1 = FillOnGrid(s.x1, s.y1);
    const double sMinX = std::min(s.x0, s.x1), sMaxX = std::max(s.x0, s.x1);
    for (const GR_FillSegment& a : m_activeSegments) {
        // Both run down the sweep; only x can rule a pair out cheaply.
        if (std::max(a.x0, a.x1) < sMinX || std::min(a.x0, a.x1) > sMaxX)
            continue;
        GR_FillGridCommon common[2];
        const int found = GR_FillGrid::Intersect(s0, s1, FillOnGrid(a.x0, a.y0), FillOnGrid(a.x1, a.y1), common);
        for (int i = 0; i < found; ++i) {
            if (common[i].insideSecond)
                NoteCrossing(a, common[i].point);
            if (common[i].insideFirst)
                NoteCrossing(s, common[i].point);
        }
    }
    m_activeSegments.push_back(s);
}

// q lies inside seg: its cell becomes hot.
void GR_FillTessellator::NoteCrossing(const GR_FillSegment& seg, const GR_FillGridPoint& q)
{
    m_hotPixels.push_back(q);
    if (!(q == FillOnGrid(seg.x0, seg.y0)) && !(q == FillOnGrid(seg.x1, seg.y1)))
        m_edgeCrossed = true;
}

void GR_FillTessellator::RouteThroughHotPixels()
{
    for (const GR_FillVertex& v : m_vertices)
        m_hotPixels.push_back(FillOnGrid(v.x, v.y));
    std::sort(m_hotPixels.begin(), m_hotPixels.end(), FillGridLess);
    m_hotPixels.erase(std::unique(m_hotPixels.begin(), m_hotPixels.end()), m_hotPixels.end());
    m_splits.clear();
    const size_t count = m_vertices.size();
    for (size_t i = 0; i < count; ++i) {
        const int32_t next = m_vertices[i].ringNext;
        if (next >= 0 && m_vertices[size_t(next)].ringPrev == int32_t(i))
            RouteEdge(int32_t(i));
    }
}

// Adds a split for every hot cell other than its ends that the edge from
// `from` to its ring next passes through.
void GR_FillTessellator::RouteEdge(int32_t from)
{
    const GR_FillVertex& va = m_vertices[size_t(from)];
    const GR_FillVertex& vb = m_vertices[size_t(va.ringNext)];
    const GR_FillGridPoint a = FillOnGrid(va.x, va.y), b = FillOnGrid(vb.x, vb.y);
    if (a == b)
        return;
    const int64_t dx = b.x - a.x, dy = b.y - a.y;
    const double reach = (std::fabs(double(dx)) + std::fabs(double(dy))) * 0.5 * (1 + 1e-9) + 1;
    const int64_t xLo = std::min(a.x, b.x) - 1, xHi = std::max(a.x, b.x) + 1;
    const GR_FillGridPoint first{INT64_MIN, std::min(a.y, b.y) - 1};
    const int64_t yHi = std::max(a.y, b.y) + 1;
    for (auto it = std::lower_bound(m_hotPixels.begin(), m_hotPixels.end(), first, FillGridLess);
         it != m_hotPixels.end() && it->y <= yHi; ++it) {
        const GR_FillGridPoint& c = *it;
        if (c.x < xLo || c.x > xHi || c == a || c == b)
            continue;
        // A cell whose centre lies farther from the line than its corners
        // can reach (half the L1 length of d) is missed; cheaper than the
        // exact test, and most cells of the band fail it.
        const double off = double(dx) * double(c.y - a.y) - double(dy) * double(c.x - a.x);
        if (std::fabs(off) > reach || !GR_FillGrid::TouchesCell(a, b, c))
            continue;
        SplitPoint s;
        s.from = from;
        s.t = double(__int128(c.x - a.x) * dx + __int128(c.y - a.y) * dy);
        s.x = GR_FillGrid::ToCoordinate(c.x);
        s.y = GR_FillGrid::ToCoordinate(c.y);
        m_splits.push_back(s);
    }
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
