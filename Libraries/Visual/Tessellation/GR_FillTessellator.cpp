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
    int32_t pixel = -1; // its place among the hot pixels, in sweep order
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
    m_representatives.clear();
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

int32_t GR_FillTessellator::Representative(int32_t v) const
{
    if (v < 0)
        return v;
    if (size_t(v) < m_representatives.size() && m_representatives[size_t(v)] >= 0)
        return m_representatives[size_t(v)];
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
//
// A pass keeps the edges that the sweep line crosses in columns of x, so an
// edge is compared only with the edges of the columns that it spans, and an
// edge that has ended is dropped from a column when the column is next read.
// Routing finds the hot pixels near an edge through a coarse grid of cells.

namespace {

// Sweep order: y descending, then x ascending.
bool FillGridBefore(const GR_FillGridPoint& a, const GR_FillGridPoint& b)
{
    return a.y != b.y ? a.y > b.y : a.x < b.x;
}

// Whether the grid point p comes at or before q in sweep order (y descending,
// then x ascending).
bool FillGridNotAfter(const GR_FillGridPoint& p, const GR_FillGridPoint& q)
{
    return p.y > q.y || (p.y == q.y && p.x <= q.x);
}

int32_t FillGridBucket(int64_t v, int64_t lo, double scale, int32_t count)
{
    const double b = double(v - lo) * scale;
    if (!(b > 0.0))
        return 0;
    return b >= double(count - 1) ? count - 1 : int32_t(b);
}

} // namespace

void GR_FillTessellator::ResolveIntersections()
{
    if (m_vertices.empty())
        return;
    GR_FillGridPoint lo{INT64_MAX, INT64_MAX}, hi{INT64_MIN, INT64_MIN};
    m_vertexGrid.resize(m_vertices.size());
    for (size_t i = 0; i < m_vertices.size(); ++i) {
        GR_FillGridPoint& p = m_vertexGrid[i];
        if (!GR_FillGrid::FromCoordinates(m_vertices[i].x, m_vertices[i].y, p))
            return; // beyond exact reach: the sweep gets the edges as they are
        lo.x = std::min(lo.x, p.x);
        lo.y = std::min(lo.y, p.y);
        hi.x = std::max(hi.x, p.x);
        hi.y = std::max(hi.y, p.y);
    }
    // Common points and routed edges stay inside the box of the vertices.
    m_gridMinX = lo.x;
    m_gridMinY = lo.y;
    m_gridMaxX = hi.x;
    m_gridMaxY = hi.y;
    const int64_t entryCount = int64_t(m_vertices.size());
    const int64_t maxPasses = entryCount * entryCount;
    for (int64_t pass = 0; pass < maxPasses; ++pass) {
        FindCrossings();
        if (!m_edgeCrossed)
            break;
        RouteThroughHotPixels();
        if (ApplySplits() == 0)
            break;
    }
    for (std::vector<GridEdge>& column : m_columns)
        column.clear();
    m_hotPixels.clear();
}

void GR_FillTessellator::FindCrossings()
{
    m_hotPixels.clear();
    m_edgeCrossed = false;
    const size_t count = m_vertices.size();
    const int32_t columns = int32_t(std::clamp(std::sqrt(double(count)), 1.0, 1024.0));
    if (m_columns.size() < size_t(columns))
        m_columns.resize(size_t(columns));
    for (std::vector<GridEdge>& column : m_columns)
        column.clear();
    m_columnCount = columns;
    m_columnScale = double(columns) / double(m_gridMaxX - m_gridMinX + 1);

    int32_t v = m_orderTail;
    for (size_t step = 0; v >= 0 && step < count; ++step) {
        const GR_FillVertex& vv = m_vertices[size_t(v)];
        m_sweepPoint = m_vertexGrid[size_t(v)];
        const int32_t neighbours[2] = {vv.ringPrev, vv.ringNext};
        for (int side = 0; side < 2; ++side) {
            const int32_t u = neighbours[side];
            if (u < 0 || (!IsBelow(u, v) && !SamePoint(u, v)))
                continue;
            // Only edges of closed rings are split.
            if ((side == 0 ? m_vertices[size_t(u)].ringNext : m_vertices[size_t(u)].ringPrev) != v)
                continue;
            GridEdge e;
            e.p0 = m_sweepPoint;
            e.p1 = m_vertexGrid[size_t(u)];
            // An edge of no length meets nothing inside it or inside others.
            if (e.p0 == e.p1)
                continue;
            InsertSegment(e);
        }
        v = vv.orderDown;
    }
}

// Compares a new edge, starting at the sweep point, with the edges met before
// that have not ended above the sweep point.
void GR_FillTessellator::InsertSegment(const GridEdge& edge)
{
    GridEdge s = edge;
    s.xMin = std::min(s.p0.x, s.p1.x);
    s.xMax = std::max(s.p0.x, s.p1.x);
    s.column0 = FillGridBucket(s.xMin, m_gridMinX, m_columnScale, m_columnCount);
    s.column1 = FillGridBucket(s.xMax, m_gridMinX, m_columnScale, m_columnCount);
    // Where a point lies against s, in floating point with a bound on its
    // error: the differences (below 2^42) convert exactly, each product and
    // the difference round once.
    const double sdx = double(s.p1.x - s.p0.x), sdy = double(s.p1.y - s.p0.y);
    const auto side = [&](const GR_FillGridPoint& p, double& error) {
        const double a = sdx * double(p.y - s.p0.y), b = sdy * double(p.x - s.p0.x);
        error = (std::fabs(a) + std::fabs(b)) * 1e-15;
        return a - b;
    };
    for (int32_t c = s.column0; c <= s.column1; ++c) {
        std::vector<GridEdge>& column = m_columns[size_t(c)];
        for (size_t i = 0; i < column.size();) {
            const GridEdge& a = column[i];
            // Edges that end at or above the sweep point share at most that
            // point with edges that start there.
            if (FillGridNotAfter(a.p1, m_sweepPoint)) {
                column[i] = column.back();
                column.pop_back();
                continue;
            }
            ++i;
            // A pair is compared in the first column that both span. The tests
            // are joined without short cuts: one hard-to-guess branch instead
            // of three.
            if ((std::max(a.column0, s.column0) != c) | (a.xMax < s.xMin) | (a.xMin > s.xMax))
                continue;
            // Both ends of a strictly on one side of s: nothing in common.
            // One end shared and the other off the line of s: only that end,
            // an end of both. Most pairs here share an end; the tests are
            // joined without short cuts into one hard-to-guess branch.
            double e0 = 0, e1 = 0;
            const double o0 = side(a.p0, e0), o1 = side(a.p1, e1);
            const bool oneSide = ((o0 > e0) & (o1 > e1)) | ((o0 < -e0) & (o1 < -e1));
            const bool sharedStart = ((a.p0 == s.p0) | (a.p0 == s.p1)) & (std::fabs(o1) > e1);
            const bool sharedEnd = ((a.p1 == s.p0) | (a.p1 == s.p1)) & (std::fabs(o0) > e0);
            if (oneSide | sharedStart | sharedEnd)
                continue;
            GR_FillGridCommon common[2];
            const int found = GR_FillGrid::Intersect(s.p0, s.p1, a.p0, a.p1, common);
            for (int j = 0; j < found; ++j)
                NoteCrossing(common[j].insideFirst ? &s : nullptr, common[j].insideSecond ? &a : nullptr,
                             common[j].point);
        }
        column.push_back(s);
    }
}

// q lies inside the edges given: its cell becomes hot, once for both.
void GR_FillTessellator::NoteCrossing(const GridEdge* first, const GridEdge* second, const GR_FillGridPoint& q)
{
    m_hotPixels.push_back(q);
    for (const GridEdge* seg : {first, second})
        if (seg && !(q == seg->p0) && !(q == seg->p1))
            m_edgeCrossed = true;
}

void GR_FillTessellator::RouteThroughHotPixels()
{
    m_hotPixels.insert(m_hotPixels.end(), m_vertexGrid.begin(), m_vertexGrid.end());
    std::sort(m_hotPixels.begin(), m_hotPixels.end(),
              [](const GR_FillGridPoint& a, const GR_FillGridPoint& b) { return FillGridBefore(a, b); });
    m_hotPixels.erase(std::unique(m_hotPixels.begin(), m_hotPixels.end()), m_hotPixels.end());

    // About two hot pixels a cell, each cell's in sweep order.
    const int32_t cells = int32_t(std::clamp(std::sqrt(double(m_hotPixels.size()) / 2.0), 1.0, 1024.0));
    m_cellsX = m_cellsY = cells;
    m_cellScaleX = double(cells) / double(m_gridMaxX - m_gridMinX + 1);
    m_cellScaleY = double(cells) / double(m_gridMaxY - m_gridMinY + 1);
    const auto cellOf = [&](const GR_FillGridPoint& p) {
        return size_t(FillGridBucket(p.y, m_gridMinY, m_cellScaleY, m_cellsY)) * size_t(m_cellsX) +
               size_t(FillGridBucket(p.x, m_gridMinX, m_cellScaleX, m_cellsX));
    };
    m_cellStart.assign(size_t(cells) * size_t(cells) + 1, 0);
    for (const GR_FillGridPoint& p : m_hotPixels)
        ++m_cellStart[cellOf(p) + 1];
    for (size_t i = 1; i < m_cellStart.size(); ++i)
        m_cellStart[i] += m_cellStart[i - 1];
    m_cellPixels.resize(m_hotPixels.size());
    m_cellPoints.resize(m_hotPixels.size());
    m_cellFill.assign(m_cellStart.begin(), m_cellStart.end() - 1);
    for (size_t i = 0; i < m_hotPixels.size(); ++i) {
        const size_t at = size_t(m_cellFill[cellOf(m_hotPixels[i])]++);
        m_cellPixels[at] = int32_t(i);
        m_cellPoints[at] = m_hotPixels[i];
    }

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
    const GR_FillGridPoint a = m_vertexGrid[size_t(from)];
    const GR_FillGridPoint b = m_vertexGrid[size_t(m_vertices[size_t(from)].ringNext)];
    if (a == b)
        return;
    const int64_t dx = b.x - a.x, dy = b.y - a.y;
    const double reach = (std::fabs(double(dx)) + std::fabs(double(dy))) * 0.5 * (1 + 1e-9) + 1;
    const int64_t xLo = std::min(a.x, b.x) - 1, xHi = std::max(a.x, b.x) + 1;
    const int64_t edgeYLo = std::min(a.y, b.y), edgeYHi = std::max(a.y, b.y);
    const int64_t yLo = edgeYLo - 1, yHi = edgeYHi + 1;
    const int32_t row0 = FillGridBucket(yLo, m_gridMinY, m_cellScaleY, m_cellsY);
    const int32_t row1 = FillGridBucket(yHi, m_gridMinY, m_cellScaleY, m_cellsY);
    const size_t firstSplit = m_splits.size();
    for (int32_t row = row0; row <= row1; ++row) {
        // The x the edge reaches near the row: a cell it touches lies within
        // half a step of it, one more step for rounding.
        double xFrom = double(xLo), xTo = double(xHi);
        if (dy != 0) {
            const double rowLo = double(m_gridMinY) + double(row) / m_cellScaleY - 2.0;
            const double rowHi = double(m_gridMinY) + double(row + 1) / m_cellScaleY + 2.0;
            const double y0 = std::clamp(rowLo, double(edgeYLo), double(edgeYHi));
            const double y1 = std::clamp(rowHi, double(edgeYLo), double(edgeYHi));
            const double slope = double(dx) / double(dy);
            const double x0 = double(a.x) + (y0 - double(a.y)) * slope;
            const double x1 = double(a.x) + (y1 - double(a.y)) * slope;
            xFrom = std::max(xFrom, std::min(x0, x1) - 2.0);
            xTo = std::min(xTo, std::max(x0, x1) + 2.0);
            if (xFrom > xTo)
                continue;
        }
        const int32_t col0 = FillGridBucket(int64_t(std::floor(xFrom)), m_gridMinX, m_cellScaleX, m_cellsX);
        const int32_t col1 = FillGridBucket(int64_t(std::ceil(xTo)), m_gridMinX, m_cellScaleX, m_cellsX);
        const size_t rowStart = size_t(row) * size_t(m_cellsX);
        const int32_t first = m_cellStart[rowStart + size_t(col0)];
        const int32_t last = m_cellStart[rowStart + size_t(col1) + 1];
        // Most cells in the box are missed by the distance test, hard to
        // guess: the cells that pass it are gathered without a branch and
        // tested exactly afterwards.
        if (m_routeCandidates.size() < size_t(last - first))
            m_routeCandidates.resize(size_t(last - first));
        size_t candidates = 0;
        for (int32_t k = first; k < last; ++k) {
            const GR_FillGridPoint& c = m_cellPoints[size_t(k)];
            if (c.y < yLo || c.y > yHi || c.x < xLo || c.x > xHi)
                continue;
            const bool isEnd = ((c.x == a.x) & (c.y == a.y)) | ((c.x == b.x) & (c.y == b.y));
            // A cell whose centre lies farther from the line than its corners
            // can reach (half the L1 length of d) is missed; cheaper than the
            // exact test, and most cells of the band fail it.
            const double off = double(dx) * double(c.y - a.y) - double(dy) * double(c.x - a.x);
            m_routeCandidates[candidates] = k;
            candidates += size_t(!isEnd & (std::fabs(off) <= reach));
        }
        for (size_t i = 0; i < candidates; ++i) {
            const int32_t k = m_routeCandidates[i];
            const GR_FillGridPoint& c = m_cellPoints[size_t(k)];
            if (!GR_FillGrid::TouchesCell(a, b, c))
                continue;
            SplitPoint s;
            s.from = from;
            s.t = double(__int128(c.x - a.x) * dx + __int128(c.y - a.y) * dy);
            s.x = GR_FillGrid::ToCoordinate(c.x);
            s.y = GR_FillGrid::ToCoordinate(c.y);
            s.pixel = m_cellPixels[size_t(k)];
            m_splits.push_back(s);
        }
    }
    // Cells at the same distance along the edge (on both sides of it) in
    // sweep order, so the result does not hang on the order they were found.
    std::sort(m_splits.begin() + ptrdiff_t(firstSplit), m_splits.end(), [](const SplitPoint& p, const SplitPoint& q) {
        return p.t != q.t ? p.t < q.t : p.pixel < q.pixel;
    });
}

int32_t GR_FillTessellator::ApplySplits()
{
    // The splits come edge by edge (ascending `from`), each edge's in order
    // along it.
    if (m_splits.empty())
        return 0;
    m_newVertices.clear();
    m_newPixels.clear();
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
            const int32_t n = int32_t(m_vertices.size());
            GR_FillVertex nv;
            nv.x = x;
            nv.y = y;
            nv.ringPrev = prev;
            m_vertices.push_back(nv);
            m_vertexGrid.push_back(m_hotPixels[size_t(m_splits[i].pixel)]);
            m_vertices[size_t(prev)].ringNext = n;
            m_newVertices.push_back(n);
            m_newPixels.push_back(m_splits[i].pixel);
            prev = n;
        }
        m_vertices[size_t(prev)].ringNext = to;
        m_vertices[size_t(to)].ringPrev = prev;
    }
    m_splits.clear();
    LinkSplitVertices();
    return int32_t(m_newVertices.size());
}

// Links the vertices made by a pass into the sweep order in one walk down
// it: each goes just above the first vertex at or after its point, in the
// order they were made where their points are the same.
void GR_FillTessellator::LinkSplitVertices()
{
    if (m_newVertices.empty())
        return;
    // By hot pixel (sweep order), then as made: a counting sort.
    m_pixelStart.assign(m_hotPixels.size() + 1, 0);
    for (const int32_t pixel : m_newPixels)
        ++m_pixelStart[size_t(pixel) + 1];
    for (size_t i = 1; i < m_pixelStart.size(); ++i)
        m_pixelStart[i] += m_pixelStart[i - 1];
    m_newOrder.resize(m_newVertices.size());
    for (size_t i = 0; i < m_newVertices.size(); ++i)
        m_newOrder[size_t(m_pixelStart[size_t(m_newPixels[i])]++)] = m_newVertices[i];
    m_newVertices.swap(m_newOrder);
    int32_t at = m_orderTail;
    for (const int32_t n : m_newVertices) {
        const double x = m_vertices[size_t(n)].x, y = m_vertices[size_t(n)].y;
        while (at >= 0 && !IsBelow(at, x, y) && !(m_vertices[size_t(at)].x == x && m_vertices[size_t(at)].y == y))
            at = m_vertices[size_t(at)].orderDown;
        if (at >= 0)
            LinkInOrder(n, at, false);
        else
            LinkInOrder(n, m_orderHead, true);
    }
    for (const int32_t n : m_newVertices) {
        for (const int32_t o : {m_vertices[size_t(n)].orderUp, m_vertices[size_t(n)].orderDown}) {
            if (o >= 0 && SamePoint(o, n)) {
                m_vertices[size_t(o)].coincident = 1;
                m_vertices[size_t(n)].coincident = 1;
            }
        }
    }
    // As after adding the last of them one by one.
    m_contourStart = m_lastAdded = int32_t(m_vertices.size()) - 1;
}
