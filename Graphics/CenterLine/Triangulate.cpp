// The only source that includes CGAL: one translation unit of it costs about
// twelve seconds and 800 MB to compile.

#include "CenterLine/Triangulate.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Constrained_triangulation_face_base_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_data_structure_2.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <new>
#include <vector>

namespace {

// Carried on every triangulation vertex so that output triangles can be written in input numbers.
struct TriangulateVertexInfo {
    // Input number; -1 for a vertex made where two segments cross.
    int index = -1;
};

struct TriangulateFaceInfo {
    // Set by Carve for triangles outside the outline or inside a hole. Such triangles are left out
    // of the output and keep output at -1.
    bool eaten = false;
    // Position in the output, -1 when not part of it.
    int output = -1;
};

using TriangulateKernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using TriangulateVb = CGAL::Triangulation_vertex_base_with_info_2<TriangulateVertexInfo, TriangulateKernel>;
using TriangulateFb = CGAL::Triangulation_face_base_with_info_2<
    TriangulateFaceInfo, TriangulateKernel, CGAL::Constrained_triangulation_face_base_2<TriangulateKernel>>;
using TriangulateTds = CGAL::Triangulation_data_structure_2<TriangulateVb, TriangulateFb>;
// Crossing segments are split at a new vertex instead of failing.
using TriangulateCdt =
    CGAL::Constrained_Delaunay_triangulation_2<TriangulateKernel, TriangulateTds, CGAL::Exact_predicates_tag>;
using TriangulateFace = TriangulateCdt::Face_handle;

// Only these letters of the switch string change what is written.
struct TriangulateSwitches {
    bool zeroBased = false;
    bool edges = false;
    bool neighbours = false;
    bool noSegmentsOut = false;
    bool noPointsOut = false;
};

// 'p' must be present and 'I' and 'Q' are ignored; any other letter fails the parse. Example:
// "pzn" succeeds with zero-based numbering and neighbours, while "zn" returns false.
bool TriangulateParseSwitches(const char* text, TriangulateSwitches& s)
{
    if (!text)
        return false;
    bool planarGraph = false;
    for (const char* c = text; *c; ++c) {
        switch (*c) {
        case 'z': s.zeroBased = true; break;
        case 'p': planarGraph = true; break;
        case 'e': s.edges = true; break;
        case 'n': s.neighbours = true; break;
        case 'P': s.noSegmentsOut = true; break;
        case 'N': s.noPointsOut = true; break;
        case 'I':
        case 'Q': break;
        default: return false;
        }
    }
    return planarGraph;
}

template <class T> T* TriangulateAllocate(size_t count)
{
    void* p = std::malloc(std::max<size_t>(count, 1) * sizeof(T));
    if (!p)
        throw std::bad_alloc();
    return static_cast<T*>(p);
}

// One output triangle: corners counter-clockwise from the smallest number.
struct TriangulateTriangle {
    // Input numbers, rotated so the smallest comes first while CGAL's counter-clockwise order is
    // kept.
    std::array<int, 3> corners;
    TriangulateFace face;
    // CGAL vertex index of corners[0]; corner k is face vertex (rotation + k) % 3.
    int rotation = 0;
};

// Builds a CGAL constrained Delaunay triangulation from a triangulateio record and writes the
// carved result back in the same layout. Build's order is needed: segments refer to the point
// handles, crossing vertices exist only after the constraints are inserted, and Carve's marks
// decide what CollectTriangles keeps.
class TriangulateRun {
public:
    TriangulateRun(const TriangulateSwitches& s, const triangulateio& in) : m_switches(s), m_in(in) {}

    void Build()
    {
        InsertPoints();
        InsertSegments();
        NumberCrossingVertices();
        Carve();
        CollectTriangles();
    }

    void Write(triangulateio& out) const
    {
        // Added to every number written; input segment ends have it subtracted.
        const int first = m_switches.zeroBased ? 0 : 1;
        // Includes the vertices made at crossings, numbered after the input points.
        out.numberofpoints = m_vertexCount;
        out.numberofpointattributes = 0;
        if (!m_switches.noPointsOut)
            WritePoints(out);
        out.numberofcorners = 3;
        out.numberoftriangleattributes = 0;
        out.numberoftriangles = int(m_triangles.size());
        out.trianglelist = TriangulateAllocate<int>(m_triangles.size() * 3);
        for (size_t t = 0; t < m_triangles.size(); ++t)
            for (int k = 0; k < 3; ++k)
                out.trianglelist[t * 3 + k] = m_triangles[t].corners[k] + first;
        if (m_switches.neighbours) {
            out.neighborlist = TriangulateAllocate<int>(m_triangles.size() * 3);
            for (size_t t = 0; t < m_triangles.size(); ++t)
                for (int k = 0; k < 3; ++k) {
                    const int n = Neighbour(m_triangles[t], k);
                    // A missing neighbour stays -1 whatever the base.
                    out.neighborlist[t * 3 + k] = n < 0 ? -1 : n + first;
                }
        }
        if (!m_switches.noSegmentsOut)
            WriteSegments(out, first);
        if (m_switches.edges)
            WriteEdges(out, first);
        // The generator hands the input's hole and region arrays on.
        out.holelist = m_in.holelist;
        out.numberofholes = m_in.numberofholes;
        out.regionlist = m_in.regionlist;
        out.numberofregions = m_in.numberofregions;
    }

private:
    void InsertPoints()
    {
        m_handles.reserve(size_t(m_in.numberofpoints));
        for (int i = 0; i < m_in.numberofpoints; ++i) {
            const size_t before = m_cdt.number_of_vertices();
            auto v = m_cdt.insert(TriangulateKernel::Point_2(m_in.pointlist[2 * i], m_in.pointlist[2 * i + 1]));
            // A repeated point is the first one.
            if (m_cdt.number_of_vertices() != before)
                v->info().index = i;
            m_handles.push_back(v);
        }
        // Crossing vertices are numbered on from here by NumberCrossingVertices.
        m_vertexCount = m_in.numberofpoints;
    }

    void InsertSegments()
    {
        const int first = m_switches.zeroBased ? 0 : 1;
        for (int s = 0; s < m_in.numberofsegments; ++s) {
            const int a = m_in.segmentlist[2 * s] - first;
            const int b = m_in.segmentlist[2 * s + 1] - first;
            // Segments whose ends are out of range are skipped without failing the call.
            if (a < 0 || b < 0 || a >= m_in.numberofpoints || b >= m_in.numberofpoints)
                continue;
            // Both ends are copies of one point, so there is no side to constrain.
            if (m_handles[size_t(a)] == m_handles[size_t(b)])
                continue;
            m_cdt.insert_constraint(m_handles[size_t(a)], m_handles[size_t(b)]);
        }
    }

    // Vertices made at crossings, in the triangulation's own order, which
    // depends only on the input.
    void NumberCrossingVertices()
    {
        // Example: with 4 input points and one crossing, the new vertex gets 4 and m_vertexCount
        // becomes 5.
        for (auto v = m_cdt.finite_vertices_begin(); v != m_cdt.finite_vertices_end(); ++v)
            if (v->info().index < 0)
                v->info().index = m_vertexCount++;
    }

    // Flood-fills the triangles to drop. Seeds are the finite triangles on unconstrained hull
    // sides and the triangles holding hole points. The fill spreads across sides that are not
    // segments, so a closed outline of segments stops it. The eaten flag marks a triangle and
    // keeps it from being pushed twice.
    void Carve()
    {
        std::vector<TriangulateFace> pending;
        auto infect = [&pending](TriangulateFace f) {
            if (!f->info().eaten) {
                f->info().eaten = true;
                pending.push_back(f);
            }
        };
        // Hull sides that are no segment.
        for (auto f = m_cdt.all_faces_begin(); f != m_cdt.all_faces_end(); ++f) {
            if (!m_cdt.is_infinite(f))
                continue;
            // The side opposite the infinite vertex is a hull side, and the face across it is the
            // finite triangle there.
            const int i = f->index(m_cdt.infinite_vertex());
            const TriangulateFace inside = f->neighbor(i);
            if (!m_cdt.is_infinite(inside) && !f->is_constrained(i))
                infect(inside);
        }
        for (int h = 0; h < m_in.numberofholes; ++h) {
            const TriangulateFace f = HoleFace(m_in.holelist[2 * h], m_in.holelist[2 * h + 1]);
            if (f != TriangulateFace())
                infect(f);
        }
        while (!pending.empty()) {
            const TriangulateFace f = pending.back();
            pending.pop_back();
            for (int i = 0; i < 3; ++i) {
                const TriangulateFace n = f->neighbor(i);
                if (!f->is_constrained(i) && !m_cdt.is_infinite(n))
                    infect(n);
            }
        }
    }

    // The finite triangle holding the point, or null.
    TriangulateFace HoleFace(double x, double y) const
    {
        // Non-finite hole coordinates, or a triangulation with all points on one line, give no
        // face.
        if (!std::isfinite(x) || !std::isfinite(y) || m_cdt.dimension() < 2)
            return TriangulateFace();
        TriangulateCdt::Locate_type type;
        int li = 0;
        TriangulateFace f = m_cdt.locate(TriangulateKernel::Point_2(x, y), type, li);
        if (type == TriangulateCdt::OUTSIDE_CONVEX_HULL || type == TriangulateCdt::OUTSIDE_AFFINE_HULL)
            return TriangulateFace();
        // On the hull's outline: a finite triangle on that side or vertex.
        if (f != TriangulateFace() && m_cdt.is_infinite(f) && type == TriangulateCdt::EDGE)
            f = f->neighbor(li);
        // A point on a hull vertex: circulate the faces around it and take the first finite one.
        if (f != TriangulateFace() && m_cdt.is_infinite(f) && type == TriangulateCdt::VERTEX) {
            auto around = m_cdt.incident_faces(f->vertex(li));
            const auto done = around;
            do {
                if (!m_cdt.is_infinite(around)) {
                    f = around;
                    break;
                }
            } while (++around != done);
        }
        if (f == TriangulateFace() || m_cdt.is_infinite(f))
            return TriangulateFace();
        return f;
    }

    // Keeps the faces not eaten, rotates each one's corners, and sorts by corners so that output
    // order follows the numbers and not CGAL's storage. Example: vertex indices (7, 2, 5) give low
    // = 1, corners (2, 5, 7) and rotation 1.
    void CollectTriangles()
    {
        for (auto f = m_cdt.finite_faces_begin(); f != m_cdt.finite_faces_end(); ++f) {
            if (f->info().eaten)
                continue;
            TriangulateTriangle t;
            t.face = f;
            int low = 0;
            for (int k = 0; k < 3; ++k)
                if (f->vertex(k)->info().index < f->vertex(low)->info().index)
                    low = k;
            t.rotation = low;
            for (int k = 0; k < 3; ++k)
                t.corners[size_t(k)] = f->vertex((low + k) % 3)->info().index;
            m_triangles.push_back(t);
        }
        std::sort(m_triangles.begin(), m_triangles.end(),
                  [](const TriangulateTriangle& a, const TriangulateTriangle& b) { return a.corners < b.corners; });
        // Recorded on the face so that Neighbour can turn a CGAL neighbour into an output number.
        for (size_t t = 0; t < m_triangles.size(); ++t)
            m_triangles[t].face->info().output = int(t);
    }

    // Output number of the triangle across the side opposite corner k.
    int Neighbour(const TriangulateTriangle& t, int k) const
    {
        // CGAL's neighbor(i) lies across the side opposite vertex i. A carved finite neighbour
        // still has output -1, so it also reads as a boundary.
        const TriangulateFace n = t.face->neighbor((t.rotation + k) % 3);
        if (m_cdt.is_infinite(n))
            return -1;
        return n->info().output;
    }

    bool IsSegment(const TriangulateTriangle& t, int k) const { return t.face->is_constrained((t.rotation + k) % 3); }

    void WritePoints(triangulateio& out) const
    {
        // Entries are placed by vertex index, so crossing vertices take their CGAL coordinates.
        out.pointlist = TriangulateAllocate<double>(size_t(m_vertexCount) * 2);
        for (auto v = m_cdt.finite_vertices_begin(); v != m_cdt.finite_vertices_end(); ++v) {
            const int i = v->info().index;
            out.pointlist[2 * i] = v->point().x();
            out.pointlist[2 * i + 1] = v->point().y();
        }
        // A repeated input point sits where its first copy does.
        for (int i = 0; i < m_in.numberofpoints; ++i) {
            // This also fills the entries of repeated points, which no vertex carries.
            out.pointlist[2 * i] = m_in.pointlist[2 * i];
            out.pointlist[2 * i + 1] = m_in.pointlist[2 * i + 1];
        }
    }

    // Sides of output triangles that are segments, each once.
    void WriteSegments(triangulateio& out, int first) const
    {
        // Only sides of kept triangles are seen, so a segment between two carved triangles is not
        // written.
        std::vector<std::array<int, 2>> sides;
        ForEachSide([&](const TriangulateTriangle& t, int k, int a, int b) {
            if (IsSegment(t, k))
                sides.push_back({a, b});
        });
        out.numberofsegments = int(sides.size());
        out.segmentlist = TriangulateAllocate<int>(sides.size() * 2);
        out.segmentmarkerlist = TriangulateAllocate<int>(sides.size());
        for (size_t s = 0; s < sides.size(); ++s) {
            out.segmentlist[2 * s] = sides[s][0] + first;
            out.segmentlist[2 * s + 1] = sides[s][1] + first;
            out.segmentmarkerlist[s] = 1;
        }
    }

    // Every side once; marker 1 on segments and on the mesh boundary.
    void WriteEdges(triangulateio& out, int first) const
    {
        std::vector<std::array<int, 3>> sides;
        ForEachSide([&](const TriangulateTriangle& t, int k, int a, int b) {
            // Sides facing the infinite face or a carved triangle both count as boundary.
            const bool boundary = Neighbour(t, k) < 0;
            sides.push_back({a, b, (boundary || IsSegment(t, k)) ? 1 : 0});
        });
        out.numberofedges = int(sides.size());
        out.edgelist = TriangulateAllocate<int>(sides.size() * 2);
        out.edgemarkerlist = TriangulateAllocate<int>(sides.size());
        for (size_t s = 0; s < sides.size(); ++s) {
            out.edgelist[2 * s] = sides[s][0] + first;
            out.edgelist[2 * s + 1] = sides[s][1] + first;
            out.edgemarkerlist[s] = sides[s][2];
        }
    }

    // Calls f(triangle, k, a, b) for each side (a, b) opposite corner k,
    // once per side: from the triangle that comes first in the output.
    template <class F> void ForEachSide(F&& f) const
    {
        // A side shared with a triangle of lower output number was already reported from that
        // triangle. Sides (a, b) come in the counter-clockwise order of the triangle reporting
        // them.
        for (size_t t = 0; t < m_triangles.size(); ++t)
            for (int k = 0; k < 3; ++k) {
                const int n = Neighbour(m_triangles[t], k);
                if (n >= 0 && size_t(n) < t)
                    continue;
                f(m_triangles[t], k, m_triangles[t].corners[size_t((k + 1) % 3)],
                  m_triangles[t].corners[size_t((k + 2) % 3)]);
            }
    }

    TriangulateSwitches m_switches;
    const triangulateio& m_in;
    TriangulateCdt m_cdt;
    std::vector<TriangulateCdt::Vertex_handle> m_handles;
    std::vector<TriangulateTriangle> m_triangles;
    int m_vertexCount = 0;
};

// Needs at least three points, non-null arrays wherever a count is positive, and finite point
// coordinates. Hole coordinates are not checked here; HoleFace ignores non-finite ones.
bool TriangulateInputUsable(const triangulateio& in)
{
    if (in.numberofpoints < 3 || !in.pointlist)
        return false;
    if (in.numberofsegments < 0 || (in.numberofsegments > 0 && !in.segmentlist))
        return false;
    if (in.numberofholes < 0 || (in.numberofholes > 0 && !in.holelist))
        return false;
    for (int i = 0; i < 2 * in.numberofpoints; ++i)
        if (!std::isfinite(in.pointlist[i]))
            return false;
    return true;
}

} // namespace

// Returns 1 with *out filled, or 0 on null records, a switch string without 'p' or with an unknown
// letter, unusable input or any std::exception raised while building. *out is written only on
// success; vorout is ignored.
int triangulate(const char* switches, triangulateio* in, triangulateio* out, triangulateio* vorout)
{
    TriangulateSwitches s;
    if (!in || !out || !TriangulateParseSwitches(switches, s) || !TriangulateInputUsable(*in))
        return 0;
    (void)vorout;
    // Everything is built in a local record, so *out is left unchanged when a step throws.
    triangulateio result;
    try {
        TriangulateRun run(s, *in);
        run.Build();
        run.Write(result);
    } catch (const std::exception&) {
        // Hole and region pointers are the input's; they are not freed here.
        result.holelist = nullptr;
        result.regionlist = nullptr;
        GR_FreeTriangulateIO(result);
        return 0;
    }
    *out = result;
    return 1;
}

void GR_FreeTriangulateIO(triangulateio& io)
{
    // free ignores null pointers, so arrays never set must be null here.
    std::free(io.pointlist);
    std::free(io.pointattributelist);
    std::free(io.pointmarkerlist);
    std::free(io.trianglelist);
    std::free(io.triangleattributelist);
    std::free(io.trianglearealist);
    std::free(io.neighborlist);
    std::free(io.segmentlist);
    std::free(io.segmentmarkerlist);
    std::free(io.holelist);
    std::free(io.regionlist);
    std::free(io.edgelist);
    std::free(io.edgemarkerlist);
    std::free(io.normlist);
    // Reset afterwards, so a second call frees nothing.
    io = triangulateio();
}
