/*
 * Turns each filled inner region of a shapes layer into centre-line strokes. For each region it
 * writes the region's and its islands' outlines into a triangulation input and triangulates it. It
 * then sorts the triangles by neighbour count into tips, sleeves and junctions, each adding edges
 * between snapped, width-carrying skeleton nodes. PruneBranches cuts short branches running from
 * tips, and BuildStrokes draws the rest. The skeleton members belong to one region and are cleared
 * by Reset before each triangulation; m_out is set only while AddTriangles runs.
 */
#include "CenterLine/GR_CenterLineExtractor.h"

#include "Geometry/GR_PlaneGeometry.h"
#include "Stroke/GR_LineStyle.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorStroke.h"

#include <climits>
#include <cmath>

namespace {

// The weights of a centroid: the last one is what remains in doubles.
constexpr double kCenterLineThird = 1.0 / 3.0;
constexpr double kCenterLineLastThird = 1.0 - 1.0 / 3.0 - 1.0 / 3.0;
// Skeleton points sit on the stroke grid, so that the two triangles on
// either side of a shared side meet in one node.
constexpr double kCenterLineGrid = 0.0009765625;

GR_Point2d CenterLineMid(const GR_Point2d& p, const GR_Point2d& q)
{
    return p + 0.5 * (q - p);
}

GR_Point2d CenterLineCentroid(const GR_Point2d& p1, const GR_Point2d& p2, const GR_Point2d& p3)
{
    return kCenterLineThird * p1 + kCenterLineThird * p2 + kCenterLineLastThird * p3;
}

double CenterLineLength(const GR_Point2d& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

double CenterLineSnap(double v)
{
    return std::floor(v / kCenterLineGrid + 0.5) * kCenterLineGrid;
}

// Whether p lies in the triangle (a, b, c), on its sides included.
bool CenterLineInTriangle(const GR_Point2d& a, const GR_Point2d& b, const GR_Point2d& c, const GR_Point2d& p)
{
    // Counts sides that have p strictly to their left, so it works for either winding: all three
    // or none means inside, and a split after two sides ends early. AddContourOutline passes
    // clockwise triangles, where the none case also takes a point on a side (zero cross product).
    int count = (GR_CrossProduct(b - a, p - a) > 0.0 ? 1 : 0) + (GR_CrossProduct(c - b, p - b) > 0.0 ? 1 : 0);
    if (count == 1)
        return false;
    count += GR_CrossProduct(a - c, p - c) > 0.0 ? 1 : 0;
    return count == 0 || count == 3;
}

bool CenterLineHasNaN(const std::vector<GR_Point2d>& points)
{
    for (const GR_Point2d& p : points)
        if (std::isnan(p.x) || std::isnan(p.y))
            return true;
    return false;
}

} // namespace

// Returns how many regions were skipped for a NaN point or a failed triangulation; regions with
// too few points are dropped without being counted.
int GR_CenterLineExtractor::Extract(GR_Layer& colors, GR_Layer& shapes, GR_Layer& result, GR_LineStyle& lineStyle,
                                    GR_DrawingEditAccess& access, double fittingTolerance)
{
    m_fittingTolerance = fittingTolerance;
    int skipped = 0;
    GR_TriangulationData in;
    GR_TriangulationData out;
    for (GR_Contour* contour : shapes.Contours()) {
        if (contour->IsOuter() || !contour->GetFillColor())
            continue;
        in.Release();
        // The region's own outline may give a point outside the region (an
        // ear of the outside); islands give points inside themselves. Only
        // the islands' points are holes.
        const size_t ownHoles = size_t(AddContourOutline(in, *contour));
        for (const GR_Component* island : contour->nested)
            if (island->outer)
                AddContourOutline(in, *island->outer);
        // A point that is not a number would break the order in which
        // equal points are merged; the triangulation refuses infinite
        // coordinates itself.
        if (CenterLineHasNaN(in.points)) {
            ++skipped;
            in.Release();
            continue;
        }
        if (in.points.size() > 2) {
            in.MergeEqualPoints();
            if (in.points.size() > 2)
                in.FillTriangleIO(ownHoles);
        }
        out.Release();
        Reset();
        if (in.io.numberofpoints <= 2) {
            in.Release();
            continue;
        }
        // Among Triangle's switches, z numbers corners from zero, p keeps the outline segments and
        // n produces the neighbour list AddTriangles reads. N leaves out output points, so corners
        // index the input points copied into m_vertices.
        if (!triangulate("zpenPNIQ", &in.io, &out.io, nullptr)) {
            ++skipped;
            in.Release();
            continue;
        }
        m_vertices = in.points;
        // Those are the input's arrays, released with it.
        out.io.holelist = nullptr;
        out.io.regionlist = nullptr;
        AddTriangles(out.io);
        PruneBranches();
        // PruneBranches must run first, since it computes m_meanWidth (at least 1); the line gets
        // half of it.
        if (m_widthMode)
            lineStyle.SetWidth(m_meanWidth * 0.5);
        BuildStrokes(colors, result, lineStyle, access);
        in.Release();
        out.Release();
    }
    return skipped;
}

int GR_CenterLineExtractor::AddContourOutline(GR_TriangulationData& data, const GR_Contour& contour)
{
    size_t total = 0;
    contour.ForEach([&total](const GR_StrokeAccess& d) { total += d.stroke->GetPath().points.size(); });
    if (total < 3)
        return 0;
    // Each directed stroke from its end back to just after its start: the
    // next one ends there.
    m_outline.clear();
    contour.ForEach([this](const GR_StrokeAccess& d) {
        const auto& points = d.stroke->GetPath().points;
        const size_t n = points.size();
        if (!d.reversed) {
            // The k < n test stops the loop when k wraps below 0 and also skips an empty stroke,
            // where n - 1 wraps; with n = 3 the loop takes points 2 and 1.
            for (size_t k = n - 1; k >= 1 && k < n; --k)
                m_outline.emplace_back(points[k].x, points[k].y);
        } else {
            for (size_t k = 0; k + 1 < n; ++k)
                m_outline.emplace_back(points[k].x, points[k].y);
        }
    });
    // If the last collected point repeats the first it is dropped, as is a repeat of the first
    // sitting just before the last point.
    if (!m_outline.empty() && m_outline.back() == m_outline.front())
        m_outline.pop_back();
    if (m_outline.size() >= 2 && m_outline[m_outline.size() - 2] == m_outline.front())
        m_outline.erase(m_outline.end() - 2);
    const size_t n = m_outline.size();
    if (n < 3)
        return 0;

    const int32_t base = int32_t(data.points.size());
    bool found = false;
    // Points go into data in reverse outline order, each joined to the next, and the last segment
    // is closed back to base below. For example, n = 4 and base 10 give segments 10-11, 11-12,
    // 12-13 and 13-10.
    for (size_t i = n; i-- > 0;) {
        const GR_Point2d a = m_outline[i];
        data.points.push_back(a);
        const int32_t k = int32_t(data.points.size()) - 1;
        data.segments.emplace_back(k, k + 1);
        if (found)
            continue;
        // b and c follow a in data order, so (a, b, c) is a corner of the added ring; with n = 5
        // and i = 0, b is 4 and c is 3. The first clockwise corner whose triangle holds no other
        // outline point gives its centroid as the hole point.
        const size_t ib = (i + n - 1) % n;
        const size_t ic = (i + n - 2) % n;
        const GR_Point2d b = m_outline[ib];
        const GR_Point2d c = m_outline[ic];
        if (!(GR_CrossProduct(c - b, a - b) < 0.0))
            continue;
        bool empty = true;
        for (size_t j = 0; j < n && empty; ++j)
            if (j != i && j != ib && j != ic && CenterLineInTriangle(a, b, c, m_outline[j]))
                empty = false;
        if (empty) {
            data.holes.push_back(CenterLineCentroid(a, b, c));
            found = true;
        }
    }
    data.segments.back().second = base;
    return found ? 1 : 0;
}

void GR_CenterLineExtractor::Reset()
{
    m_vertices.clear();
    m_pointIndex.clear();
    m_nodes.clear();
    m_edges.clear();
    m_tips.clear();
    m_junctions.clear();
}

int32_t GR_CenterLineExtractor::FindNode(const GR_Point2d& point) const
{
    const auto it = m_pointIndex.find(point);
    return it == m_pointIndex.end() ? -1 : it->second;
}

// A corner outside m_vertices, such as a point the triangulation added, makes the triangle
// contribute nothing.
bool GR_CenterLineExtractor::HasInputCorners(int triangle) const
{
    const int* c = m_out->trianglelist + 3 * triangle;
    for (int k = 0; k < 3; ++k)
        if (c[k] < 0 || size_t(c[k]) >= m_vertices.size())
            return false;
    return true;
}

int GR_CenterLineExtractor::CountNeighbors(int triangle) const
{
    if (triangle < 0 || !m_out || triangle >= m_out->numberoftriangles)
        return 0;
    const int* n = m_out->neighborlist + 3 * triangle;
    return (n[0] >= 0 ? 1 : 0) + (n[1] >= 0 ? 1 : 0) + (n[2] >= 0 ? 1 : 0);
}

void GR_CenterLineExtractor::AddTriangles(const triangulateio& out)
{
    if (!out.trianglelist || !out.neighborlist)
        return;
    m_out = &out;
    for (int t = 0; t < out.numberoftriangles; ++t) {
        if (!HasInputCorners(t))
            continue;
        const int* c = out.trianglelist + 3 * t;
        const int* n = out.neighborlist + 3 * t;
        // In Triangle's neighbour list, neighbour k lies across the side opposite corner k. With
        // one neighbour, corner k faces the shared side and is the tip. With two, the corner
        // facing the missing neighbour is the apex between both shared sides. A triangle with no
        // neighbour adds nothing.
        switch (CountNeighbors(t)) {
        case 1: {
            const int k = n[0] >= 0 ? 0 : (n[1] >= 0 ? 1 : 2);
            AddTerminalTriangle(c[k], c[(k + 1) % 3], c[(k + 2) % 3]);
            break;
        }
        case 2: {
            const int k = n[0] < 0 ? 0 : (n[1] < 0 ? 1 : 2);
            AddSleeveTriangle(c[k], c[(k + 1) % 3], c[(k + 2) % 3]);
            break;
        }
        // Flag 1, used when no neighbour is a junction triangle, gives the triangle a centre of
        // its own.
        case 3:
            // With flag 0 the first corner faces the side shared with a
            // neighbouring junction triangle.
            if (CountNeighbors(n[0]) == 3)
                AddJunctionTriangle(c[0], c[1], c[2], 0);
            else if (CountNeighbors(n[1]) == 3)
                AddJunctionTriangle(c[1], c[2], c[0], 0);
            else
                AddJunctionTriangle(c[2], c[0], c[1], CountNeighbors(n[2]) == 3 ? 0 : 1);
            break;
        default: break;
        }
    }
    m_out = nullptr;
}

void GR_CenterLineExtractor::AddTerminalTriangle(int32_t tip, int32_t b, int32_t c)
{
    // The tip is snapped in place: later triangles at the same vertex see
    // the snapped point.
    GR_Point2d& p1 = m_vertices[size_t(tip)];
    const GR_Point2d p2 = m_vertices[size_t(b)];
    const GR_Point2d p3 = m_vertices[size_t(c)];
    const double shared = CenterLineLength(p2 - p3);
    const double side2 = CenterLineLength(p1 - p2);
    const double side3 = CenterLineLength(p1 - p3);
    GR_Point2d m = CenterLineMid(p2, p3);
    // A spike has its two free sides summing to over six times the shared side, for example shared
    // 1 with sides 4 and 4.
    if (side2 + side3 > 6.0 * shared) {
        // A long spike ends at its centroid and is never trimmed.
        GR_Point2d g = CenterLineCentroid(p1, p2, p3);
        const GR_Point2d d = g - m;
        const double len = CenterLineLength(d);
        const double w = len == 0.0 ? CenterLineLength(p3 - p2) : std::fabs(GR_CrossProduct(p3 - p2, d)) / len;
        AddSkeletonEdge(g, m, w);
        return;
    }
    const GR_Point2d d = m - p1;
    const double len = CenterLineLength(d);
    // w is the shared side's length measured across the edge direction. For example, p2 (0,0), p3
    // (2,0) and p1 (1,3) give m (1,0) and d (0,-3), and |cross| 6 over length 3 gives w = 2.
    const double w = len == 0.0 ? CenterLineLength(p3 - p2) : std::fabs(GR_CrossProduct(p3 - p2, d)) / len;
    AddSkeletonEdge(m, p1, w);
    m_tips.push_back(FindNode(p1));
}

void GR_CenterLineExtractor::AddSleeveTriangle(int32_t apex, int32_t b, int32_t c)
{
    const GR_Point2d p1 = m_vertices[size_t(apex)];
    const GR_Point2d p2 = m_vertices[size_t(b)];
    const GR_Point2d p3 = m_vertices[size_t(c)];
    GR_Point2d m12 = CenterLineMid(p1, p2);
    GR_Point2d m13 = CenterLineMid(p1, p3);
    const GR_Point2d d = m12 - m13;
    const double len = CenterLineLength(d);
    // The width averages the two sides through the apex, each measured across the edge between
    // their midpoints; a zero-length edge falls back to their mean length.
    const double w = len == 0.0 ? (CenterLineLength(p1 - p2) + CenterLineLength(p1 - p3)) * 0.5
                                : (std::fabs(GR_CrossProduct(p1 - p2, d)) + std::fabs(GR_CrossProduct(p1 - p3, d))) * 0.5 / len;
    AddSkeletonEdge(m12, m13, w);
}

bool GR_CenterLineExtractor::IsElongated(double l12, double l23, double l31)
{
    const double longest = std::max(l12, std::max(l23, l31));
    const double shortest = std::min(l12, std::min(l23, l31));
    return longest / shortest > 2.0;
}

void GR_CenterLineExtractor::AddJunctionTriangle(int32_t i1, int32_t i2, int32_t i3, int flag)
{
    const GR_Point2d p1 = m_vertices[size_t(i1)];
    const GR_Point2d p2 = m_vertices[size_t(i2)];
    const GR_Point2d p3 = m_vertices[size_t(i3)];
    GR_Point2d m12 = CenterLineMid(p1, p2);
    GR_Point2d m23 = CenterLineMid(p2, p3);
    GR_Point2d m31 = CenterLineMid(p3, p1);
    const double l12 = CenterLineLength(p2 - p1);
    const double l23 = CenterLineLength(p3 - p2);
    const double l31 = CenterLineLength(p1 - p3);
    const double w = (l12 + l23 + l31) / 3.0;
    if (flag == 0) {
        // Joined to the neighbouring junction triangle through the
        // midpoint of the side they share.
        AddSkeletonEdge(m12, m23, w);
        AddSkeletonEdge(m23, m31, w);
        m_junctions.insert(FindNode(m23));
        return;
    }
    GR_Point2d centre;
    // An elongated junction, with its longest side over twice its shortest, is centred between the
    // midpoints of the two longer sides. For example, sides 1, 3, 3 with l12 = 1 give the middle
    // of m23 and m31.
    if (IsElongated(l12, l23, l31)) {
        if (l12 <= l23 && l12 <= l31)
            centre = CenterLineMid(m23, m31);
        else if (l23 <= l31 && l23 <= l12)
            centre = CenterLineMid(m31, m12);
        else
            centre = CenterLineMid(m12, m23);
    } else {
        centre = CenterLineCentroid(p1, p2, p3);
    }
    AddSkeletonEdge(m12, centre, w);
    AddSkeletonEdge(m23, centre, w);
    AddSkeletonEdge(m31, centre, w);
    m_junctions.insert(FindNode(centre));
}

int32_t GR_CenterLineExtractor::AddSkeletonPoint(const GR_Point2d& p, double width)
{
    // p matches a node when neither orders before the other. The node's width becomes the mean of
    // its old width and the new one, so later edges weigh more: 2, then 4, then 6 give 3, then
    // 4.5.
    const auto it = m_pointIndex.lower_bound(p);
    if (it != m_pointIndex.end() && !GR_Point2dLess()(p, it->first)) {
        GR_SkeletonNode& node = m_nodes[size_t(it->second)];
        node.width = (node.width + width) * 0.5;
        return it->second;
    }
    const int32_t index = int32_t(m_pointIndex.size());
    m_pointIndex.emplace_hint(it, p, index);
    GR_SkeletonNode node;
    node.x = p.x;
    node.y = p.y;
    node.width = width;
    m_nodes.push_back(node);
    return index;
}

void GR_CenterLineExtractor::AddSkeletonEdge(GR_Point2d& p, GR_Point2d& q, double width)
{
    // Snaps the caller's points in place, which is how a tip vertex in m_vertices gets snapped.
    // Each edge is stored in both directions, ordered by first node, so the edges leaving a node
    // start at lower_bound(node, INT32_MIN).
    p = GR_Point2d(CenterLineSnap(p.x), CenterLineSnap(p.y));
    q = GR_Point2d(CenterLineSnap(q.x), CenterLineSnap(q.y));
    const int32_t ip = AddSkeletonPoint(p, width);
    const int32_t iq = AddSkeletonPoint(q, width);
    m_edges.emplace(ip, iq);
    m_edges.emplace(iq, ip);
}

// Looks past edge.second and ignores the way back. One onward edge is returned in next with 1, and
// a dead end returns edge itself with 1. Two or more, a branch point, return edge with 0.
int GR_CenterLineExtractor::NextEdge(const Edge& edge, Edge& next) const
{
    const int32_t b = edge.second;
    int found = 0;
    Edge only;
    for (auto it = m_edges.lower_bound(Edge(b, INT32_MIN)); it != m_edges.end() && it->first == b; ++it) {
        if (it->second == edge.first)
            continue;
        if (++found > 1)
            break;
        only = *it;
    }
    if (found == 1) {
        next = only;
        return 1;
    }
    next = edge;
    return found == 0 ? 1 : 0;
}

void GR_CenterLineExtractor::PruneBranches()
{
    double sum = 0.0;
    for (const Edge& e : m_edges)
        sum += m_nodes[size_t(e.first)].width;
    m_meanWidth = m_edges.empty() ? 1.0 : sum / double(m_edges.size());
    if (m_meanWidth < 1.0)
        m_meanWidth = 1.0;

    for (const int32_t tip : m_tips) {
        const auto first = m_edges.lower_bound(Edge(tip, INT32_MIN));
        if (first == m_edges.end() || first->first != tip)
            continue;
        Edge current = *first;
        double length = 0.0;
        std::vector<Edge> near;
        std::vector<Edge> further;
        int r = 1;
        // Walks at most 10 edges from each tip. An edge leading into a dead end is not counted,
        // while an edge into a branch point is counted and ends the walk with r = 0.
        for (int step = 0; step < 10; ++step) {
            Edge next;
            r = NextEdge(current, next);
            if (next == current && r == 1)
                break;
            const GR_SkeletonNode& a = m_nodes[size_t(current.first)];
            const GR_SkeletonNode& b = m_nodes[size_t(current.second)];
            length += CenterLineLength(GR_Point2d(a.x - b.x, a.y - b.y));
            // Edges ending within one mean width of the tip are always removed in both directions;
            // those within two are removed only if the walk reached a branch point. With mean
            // width 2 and edges 1.5 and 1.5 into a junction, the first is near and the second
            // further at 3, so both are removed.
            std::vector<Edge>* band = length <= m_meanWidth ? &near : (length <= 2.0 * m_meanWidth ? &further : nullptr);
            if (band) {
                band->push_back(current);
                band->emplace_back(current.second, current.first);
            }
            if (next == current)
                break;
            current = next;
            if (length > 2.0 * m_meanWidth)
                break;
        }
        for (const Edge& e : near)
            m_edges.erase(e);
        // A branch that reaches a junction within twice the mean width goes
        // entirely.
        if (r == 0)
            for (const Edge& e : further)
                m_edges.erase(e);
    }
}
