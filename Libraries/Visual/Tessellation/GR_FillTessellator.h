#pragma once

#include "Tessellation/GR_FillGrid.h"
#include "Tessellation/GR_FillVertex.h"

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

class GR_FillRegion;

// Cuts a set of closed contours (crossing, touching, overlapping, with holes)
// into triangles by the non-zero winding rule. Points are snapped to 1/1024,
// crossing edges are split at their common points, and one sweep from top to
// bottom decomposes the filled area into y-monotone regions, each cut into
// triangles as soon as it closes.
//
// Use: Reset; per contour BeginContour, AddVertex..., EndContour; Tessellate;
// then read Triangles() and Vertices(), valid until the next Reset or AddVertex.
class GR_FillTessellator
{
public:
    static constexpr double kGrid = 0.0009765625; // 1/1024

    GR_FillTessellator();
    ~GR_FillTessellator();
    GR_FillTessellator(const GR_FillTessellator&) = delete;
    GR_FillTessellator& operator=(const GR_FillTessellator&) = delete;

    void Reset();
    void BeginContour();
    // Only x and y of the record are read.
    void AddVertex(const GR_FillVertex& vertex);
    void AddVertex(double x, double y);
    void EndContour();

    void ResolveIntersections();
    void Tessellate();

    const std::vector<GR_FillVertex>& Vertices() const { return m_vertices; }
    const std::vector<GR_FillTriangle>& Triangles() const { return m_triangles; }
    int32_t OrderHead() const { return m_orderHead; }
    int32_t OrderTail() const { return m_orderTail; }

    static double Snap(double v);

private:
    friend class GR_FillRegion;
    friend class GR_FillTessellatorTestAccess;

    // Vertex store.
    bool SamePoint(int32_t a, int32_t b) const
    {
        return m_vertices[size_t(a)].x == m_vertices[size_t(b)].x && m_vertices[size_t(a)].y == m_vertices[size_t(b)].y;
    }
    bool IsBelow(int32_t a, double x, double y) const
    {
        const GR_FillVertex& va = m_vertices[size_t(a)];
        return va.y < y || (va.y == y && va.x > x);
    }
    bool IsBelow(int32_t a, int32_t b) const { return IsBelow(a, m_vertices[b].x, m_vertices[b].y); }
    void LinkInOrder(int32_t n, int32_t at, bool below);
    int32_t Representative(int32_t v) const;

    // Intersection stage.
    struct SplitPoint;
    // An edge of a pass on the grid: its upper end first. Complete here, as
    // the tessellator keeps a vector of them.
    struct GridEdge {
        GR_FillGridPoint p0;
        GR_FillGridPoint p1;
        int64_t xMin = 0;
        int64_t xMax = 0;
        int32_t column0 = 0;
        int32_t column1 = 0;
    };
    void FindCrossings();
    void InsertSegment(const GridEdge& s);
    void NoteCrossing(const GridEdge* first, const GridEdge* second, const GR_FillGridPoint& q);
    void RouteThroughHotPixels();
    void RouteEdge(int32_t from);
    int32_t ApplySplits();
    void LinkSplitVertices();

    // Sweep.
    void Sweep();
    void HandleStart(int32_t v, int32_t left, int32_t right, int32_t direction);
    void HandleRegular(int32_t v, int32_t upper, int32_t lower);
    void HandleEnd(int32_t v, int passes);
    void HandleSpikeEnd(int32_t v) { HandleEnd(v, 1); }
    int32_t HandleJunction(int32_t v);
    void CloseBelow(int32_t v);
    void AddFanEdge(std::vector<GR_FillFanEdge>& fan, int32_t g, int32_t other, int32_t multiplicity);
    void HandleSector(const GR_FillFanEdge& pe, const GR_FillFanEdge& e, bool first, int32_t w);

    GR_FillRegion* NewRegion();
    void InsertRegion(GR_FillRegion* r, int32_t k);
    void RemoveOpen(GR_FillRegion* r);
    void RemoveWaiting(GR_FillRegion* r);
    void SetWaiting(GR_FillRegion* r, int32_t v);
    void Recycle(GR_FillRegion* r);
    GR_FillRegion* WaitingAt(int32_t m) const;
    // place, if given, gets the index among the open regions of the region
    // whose key is returned (0 when none).
    GR_FillRegion* FindRegionLeftOf(int32_t v, int32_t& key, size_t* place = nullptr) const;
    GR_FillRegion* FindRegionByLeftEdge(const GR_FillSegment& s) const;
    GR_FillRegion* FindRegionByRightEdge(const GR_FillSegment& s) const;
    // Whether s is the left or right edge of an open or waiting region.
    bool BoundsRegion(const GR_FillSegment& s) const;
    GR_FillRegion* FindByChainFront(int32_t v) const;
    GR_FillRegion* FindByChainBack(int32_t v) const;
    GR_FillRegion* SplitRegion(GR_FillRegion* r, int32_t v);
    GR_FillSegment EdgeBetween(int32_t upper, int32_t lower) const;
    void EmitRegion(GR_FillRegion* r);
    void TriangulateChain(const std::deque<int32_t>& chain, size_t n);

    // Monotone triangulation.
    void TriangulateMonotone();
    bool BuildChains();
    bool SweepBefore(int32_t a, int32_t b) const;
    void AddTriangle(int32_t a, int32_t b, int32_t c);

    std::vector<GR_FillRegion*> m_openRegions; // by key, left to right
    // Regions set waiting, by the vertex they wait at, in order of it.
    using WaitingEntry = std::pair<int32_t, GR_FillRegion*>;
    std::vector<WaitingEntry> m_waitingRight;
    // During the sweep: the first vertex in sweep order at each one's point.
    std::vector<int32_t> m_representatives;
    std::vector<GR_FillRegion*> m_regionPool;
    std::vector<GR_FillRegion*> m_allRegions;
    int32_t m_sweepCursor = -1;
    std::vector<int32_t> m_junctionGroup;
    std::vector<GR_FillFanEdge> m_fan;
    // Where the junction being handled lies among the open regions.
    size_t m_junctionPlace = 0;

    std::vector<GR_FillVertex> m_vertices;
    int32_t m_lastAdded = -1;
    int32_t m_orderHead = -1;
    int32_t m_orderTail = -1;
    int32_t m_contourStart = 0;

    std::vector<SplitPoint> m_splits;
    std::vector<GR_FillGridPoint> m_hotPixels;
    bool m_edgeCrossed = false;
    // The intersection passes: the edges met so far, in columns of x (an
    // edge is copied into each column it spans, so a column is read without
    // jumps); the hot pixels in cells of a coarse grid (their indices and
    // points, cell by cell).
    std::vector<GR_FillGridPoint> m_vertexGrid; // each vertex's grid point
    std::vector<std::vector<GridEdge>> m_columns;
    int64_t m_gridMinX = 0;
    int64_t m_gridMinY = 0;
    int64_t m_gridMaxX = 0;
    int64_t m_gridMaxY = 0;
    GR_FillGridPoint m_sweepPoint;
    int32_t m_columnCount = 0;
    double m_columnScale = 0.0;
    int32_t m_cellsX = 0;
    int32_t m_cellsY = 0;
    double m_cellScaleX = 0.0;
    double m_cellScaleY = 0.0;
    std::vector<int32_t> m_cellStart;
    std::vector<int32_t> m_cellFill;
    std::vector<int32_t> m_cellPixels;
    std::vector<GR_FillGridPoint> m_cellPoints;
    std::vector<int32_t> m_routeCandidates;
    std::vector<int32_t> m_newVertices;
    std::vector<int32_t> m_newPixels;
    std::vector<int32_t> m_newOrder;
    std::vector<int32_t> m_pixelStart;

    std::vector<int32_t> m_polygon;
    std::vector<int32_t> m_chainFlags;
    std::vector<int32_t> m_sweepOrder;
    std::vector<int32_t> m_stack;
    std::vector<GR_FillTriangle> m_triangles;
    int32_t m_topPosition = 0;
    int32_t m_bottomPosition = 0;
};
