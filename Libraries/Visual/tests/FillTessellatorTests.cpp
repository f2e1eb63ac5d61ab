// The fill tessellator against an independent winding-number check: every
// sample point where the contours wind non-zero is covered by exactly one
// triangle, every other point by none.

#include "Tessellation/GR_FillRegion.h"
#include "Tessellation/GR_FillTessellator.h"

#include "support/FillCoverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <functional>
#include <sstream>

// Reaches the stages of the tessellator one at a time.
class GR_FillTessellatorTestAccess
{
public:
    // Triangulates the polygon of the given vertex indices (counter-clockwise
    // from the lower end of its right boundary).
    static std::vector<GR_FillTriangle> Monotone(GR_FillTessellator& t, const std::vector<int32_t>& polygon)
    {
        t.m_triangles.clear();
        t.m_polygon = polygon;
        // Both positions restart at 0 before the scan so the first entry is the starting candidate
        // for top and bottom; a position left over from an earlier, longer polygon would index
        // past the end of this one.
        t.m_topPosition = t.m_bottomPosition = 0;
        // The top is the highest y, with ties going to the smaller x; the bottom is the lowest y,
        // with ties going to the larger x. For the square 0:(0,0), 1:(0,2), 2:(2,2), 3:(2,0), the
        // top is position 1 and the bottom is position 3.
        for (size_t i = 0; i < polygon.size(); ++i) {
            const GR_FillVertex& p = t.m_vertices[size_t(polygon[i])];
            const GR_FillVertex& top = t.m_vertices[size_t(polygon[size_t(t.m_topPosition)])];
            const GR_FillVertex& bottom = t.m_vertices[size_t(polygon[size_t(t.m_bottomPosition)])];
            if (p.y > top.y || (p.y == top.y && p.x < top.x))
                t.m_topPosition = int32_t(i);
            if (p.y < bottom.y || (p.y == bottom.y && p.x > bottom.x))
                t.m_bottomPosition = int32_t(i);
        }
        // The triangles were cleared first, so the returned vector holds this polygon's triangles
        // and none from an earlier Monotone, Emit or Tessellate on the same tessellator.
        t.TriangulateMonotone();
        return t.m_triangles;
    }

    // Emits a region with the given chain (front first) and winding.
    static std::vector<GR_FillTriangle> Emit(GR_FillTessellator& t, const std::vector<int32_t>& chain, int32_t winding)
    {
        t.m_triangles.clear();
        // The region comes from the tessellator itself. Only its chain and winding are set here,
        // which are the inputs EmitRegion reads in these tests.
        GR_FillRegion* r = t.NewRegion();
        r->m_chain.assign(chain.begin(), chain.end());
        r->m_winding = winding;
        t.EmitRegion(r);
        return t.m_triangles;
    }
};

using FillCoverage::Contour;
using FillCoverage::Contours;

namespace {

// With x0 < x1 and y0 < y1 the corners run counter-clockwise when y points up. Reversing them
// gives the same square wound clockwise, which is how these tests build holes of opposite
// orientation.
Contour Square(double x0, double y0, double x1, double y1, bool clockwise = false)
{
    Contour c{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (clockwise)
        std::reverse(c.begin(), c.end());
    return c;
}

// Reset clears any earlier input, so one tessellator can be reused across cases. The tessellator
// is returned so a call like Tessellate can be chained.
GR_FillTessellator& WithPoints(GR_FillTessellator& t, const Contour& points)
{
    t.Reset();
    t.BeginContour();
    for (const auto& p : points)
        t.AddVertex(p.x, p.y);
    t.EndContour();
    return t;
}

// Vertex indices are printed as "(a b c)" per triangle, so whole triangle lists can be compared,
// including their order, with one string equality.
std::string Triples(const std::vector<GR_FillTriangle>& triangles)
{
    std::ostringstream out;
    for (const GR_FillTriangle& tri : triangles)
        out << "(" << tri.a << " " << tri.b << " " << tri.c << ")";
    return out.str();
}

double Area(const GR_FillTessellator& t, const GR_FillTriangle& tri)
{
    const auto& v = t.Vertices();
    const GR_FillVertex &a = v[size_t(tri.a)], &b = v[size_t(tri.b)], &c = v[size_t(tri.c)];
    // Half the absolute cross product of two sides gives the area with orientation ignored. For
    // (0,0), (1,0), (0,1) it is |1·1 − 0·0| / 2 = 0.5. Collinear corners give exactly 0.
    return std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
}

std::string Dump(const Contours& contours)
{
    std::ostringstream out;
    // Seventeen significant digits are enough for every double to read back to the same value, so
    // a dumped failing contour can be pasted back in unchanged.
    out.precision(17);
    for (const Contour& c : contours) {
        out << "{";
        for (const auto& p : c)
            out << "{" << p.x << "," << p.y << "},";
        out << "}\n";
    }
    return out.str();
}

// The result is the checker's failure text, and it is empty when every sample point is covered as
// the winding demands. Callers pass the sample count and seed; otherwise 4000 samples and seed 7
// are used.
std::string Tessellated(const Contours& contours, int samples = 4000, uint32_t seed = 7)
{
    GR_FillTessellator t;
    FillCoverage::Feed(t, contours);
    return FillCoverage::Check(t, contours, samples, seed);
}

// The area where the contours wind non-zero, computed apart from the
// tessellator: the plane is cut into vertical slabs at every vertex and
// crossing, inside a slab the edges do not cross, and the trapezoids between
// consecutive edges are summed where the winding below them is non-zero.
double NonZeroArea(const Contours& contours)
{
    struct Edge {
        FillCoverage::Point a, b;
    };
    std::vector<Edge> edges;
    // Each contour is closed by joining its last point back to its first.
    for (const Contour& c : contours)
        for (size_t i = 0; i < c.size(); ++i)
            edges.push_back(Edge{c[i], c[(i + 1) % c.size()]});
    // Every vertex starts some edge, so the start points alone give all vertex x values.
    std::vector<double> xs;
    for (const Edge& e : edges)
        xs.push_back(e.a.x);
    for (size_t i = 0; i < edges.size(); ++i)
        for (size_t j = i + 1; j < edges.size(); ++j) {
            const Edge& e = edges[i];
            const Edge& f = edges[j];
            const double dx = e.b.x - e.a.x, dy = e.b.y - e.a.y, ex = f.b.x - f.a.x, ey = f.b.y - f.a.y;
            // A zero denominator means the two edges are parallel or collinear. Such edges add no
            // crossing point, and any shared ends are already among the vertex x values.
            const double den = dx * ey - dy * ex;
            if (den == 0)
                continue;
            const double t = ((f.a.x - e.a.x) * ey - (f.a.y - e.a.y) * ex) / den;
            const double u = ((f.a.x - e.a.x) * dy - (f.a.y - e.a.y) * dx) / den;
            // Only crossings strictly inside both edges are added. Crossings at an end of either
            // edge land on a vertex x that is already listed.
            if (t > 0 && t < 1 && u > 0 && u < 1)
                xs.push_back(e.a.x + t * dx);
        }
    std::sort(xs.begin(), xs.end());
    // Duplicates would give slabs of zero width. Those add nothing, but they would still be
    // scanned.
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    double area = 0;
    struct Cut {
        double mid, left, right;
        int direction;
    };
    std::vector<Cut> cuts;
    // With every vertex and crossing x as a cut, no edge starts, ends or crosses another strictly
    // inside a slab. The edges therefore keep one vertical order across the whole slab.
    for (size_t k = 0; k + 1 < xs.size(); ++k) {
        const double x0 = xs[k], x1 = xs[k + 1], xm = (x0 + x1) / 2;
        cuts.clear();
        for (const Edge& e : edges) {
            if (std::min(e.a.x, e.b.x) > x0 || std::max(e.a.x, e.b.x) < x1 || e.a.x == e.b.x)
                continue;
            const auto y = [&](double x) { return e.a.y + (x - e.a.x) * (e.b.y - e.a.y) / (e.b.x - e.a.x); };
            // An edge running right counts +1 and one running left counts −1. For the
            // counter-clockwise square the bottom edge runs right, so the strip above it winds 1.
            cuts.push_back(Cut{y(xm), y(x0), y(x1), e.b.x > e.a.x ? 1 : -1});
        }
        // Sorting at the midpoint is enough, since the order holds across the slab. Left and right
        // ends are kept so each strip can be measured as a trapezoid.
        std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.mid < b.mid; });
        int winding = 0;
        for (size_t i = 0; i + 1 < cuts.size(); ++i) {
            // After adding cut i, the sum is the winding of the strip between cut i and cut i+1.
            // For the 10×10 square the slab [0,10] gives 10·((10−0)+(10−0))/2 = 100. The clockwise
            // square gives winding −1, which is still non-zero, so it counts as well.
            winding += cuts[i].direction;
            if (winding != 0)
                area += (x1 - x0) * ((cuts[i + 1].left - cuts[i].left) + (cuts[i + 1].right - cuts[i].right)) / 2;
        }
    }
    return area;
}

// Sums the length of every closed edge. The area test uses it to bound how far snapping can move
// the filled area.
double Perimeter(const Contours& contours)
{
    double length = 0;
    for (const Contour& c : contours)
        for (size_t i = 0; i < c.size(); ++i)
            length += std::hypot(c[(i + 1) % c.size()].x - c[i].x, c[(i + 1) % c.size()].y - c[i].y);
    return length;
}

} // namespace

// The cases include holes and overlaps of either orientation, self-crossing contours, shared and
// collinear edges, and repeated or touching points. Each must come back with no failures.
TEST(FillTessellator, ShapesAreCoveredOnceWhereTheyWind)
{
    struct Case {
        const char* name;
        Contours contours;
    };
    const Case cases[] = {
        {"square ccw", {Square(0, 0, 10, 10)}},
        {"square cw", {Square(0, 0, 10, 10, true)}},
        {"hole of opposite orientation", {Square(0, 0, 10, 10), Square(3, 3, 7, 7, true)}},
        {"hole of the same orientation", {Square(0, 0, 10, 10), Square(3, 3, 7, 7)}},
        {"overlap same orientation", {Square(0, 0, 6, 6), Square(3, 3, 9, 9)}},
        {"overlap opposite orientation", {Square(0, 0, 6, 6), Square(3, 3, 9, 9, true)}},
        {"figure eight", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}},
        {"touching at a vertex", {Square(0, 0, 5, 5), Square(5, 5, 10, 10)}},
        {"spike", {{{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 15}, {5, 10}, {0, 10}}}},
        {"inner spike", {{{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 4}, {5, 10}, {0, 10}}}},
        {"u opening upward", {{{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}}}},
        {"u opening downward", {{{0, 10}, {0, 0}, {3, 0}, {3, 7}, {7, 7}, {7, 0}, {10, 0}, {10, 10}}}},
        {"shared edge", {Square(0, 0, 5, 5), Square(5, 0, 10, 5)}},
        {"shared edge opposite", {Square(0, 0, 5, 5), Square(5, 0, 10, 5, true)}},
        {"identical squares", {Square(0, 0, 5, 5), Square(0, 0, 5, 5)}},
        {"identical squares cancel", {Square(0, 0, 5, 5), Square(0, 0, 5, 5, true)}},
        {"collinear overlap", {Square(0, 0, 6, 2), Square(3, 2, 9, 4)}},
        {"vertex on an edge", {Square(0, 0, 10, 10), {{{5, 10}, {8, 14}, {2, 14}}}}},
        {"horizontal edges", {{{0, 0}, {4, 0}, {4, 2}, {6, 2}, {6, 0}, {10, 0}, {10, 4}, {0, 4}}}},
        {"star", {{{5, 0}, {8, 10}, {0, 4}, {10, 4}, {2, 10}}}},
        {"repeated points", {{{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}}},
        {"diamond", {{{5, 0}, {10, 5}, {5, 10}, {0, 5}}}},
        {"comb", {{{0, 0}, {10, 0}, {10, 10}, {8, 10}, {8, 2}, {6, 2}, {6, 10}, {4, 10}, {4, 2}, {2, 2}, {2, 10},
                   {0, 10}}}},
        {"bowtie through a shared point",
         {{{0, 0}, {5, 5}, {10, 0}, {10, 10}, {5, 5}, {0, 10}}}},
    };
    // The case name is added to the message so a failure says which shape broke.
    for (const Case& c : cases)
        EXPECT_EQ(Tessellated(c.contours), "") << c.name;
}

TEST(FillTessellator, CheckerCatchesMissingAndDoubledTriangles)
{
    const Contours square{Square(0, 0, 10, 10)};
    GR_FillTessellator t;
    FillCoverage::Feed(t, square);
    // A square that is not self-crossing gives exactly two triangles.
    EXPECT_EQ(t.Triangles().size(), 2u);
    EXPECT_EQ(FillCoverage::Check(t, square, 500, 1), "");
    // The check is run against a square twice as wide: its right half is not covered, so the
    // checker must report failures. This shows it catches missing triangles.
    EXPECT_NE(FillCoverage::Check(t, {Square(0, 0, 20, 10)}, 500, 1), "");
    // Here the triangles cover the square's middle, but the opposite hole winds zero there. The
    // checker must report that coverage too.
    EXPECT_NE(FillCoverage::Check(t, {Square(0, 0, 10, 10), Square(2, 2, 4, 4, true)}, 500, 1), "");
}

TEST(FillTessellator, RandomContoursAreCoveredOnceWhereTheyWind)
{
    // The fixed seed makes every run draw the same contours, so a reported failure can be
    // reproduced.
    std::mt19937 rng(20261214);
    struct Size {
        int contours;
        int points;
    };
    for (const Size& size : {Size{1, 5}, Size{1, 8}, Size{2, 6}, Size{3, 10}, Size{1, 30}, Size{4, 20}}) {
        for (int round = 0; round < 40; ++round) {
            const Contours contours = FillCoverage::RandomContours(rng, size.contours, size.points, 20);
            // Each round's index becomes the checker's sampling seed, so the sample points also
            // vary from round to round.
            const std::string failures = Tessellated(contours, 1500, uint32_t(round));
            // The first failure dumps its contours and ends the whole test, so one bug is not
            // reported many times.
            if (!failures.empty()) {
                ADD_FAILURE() << failures << Dump(contours);
                return;
            }
        }
    }
}

// Many crossings, points off the grid, long flattened curves, and contours
// whose points crowd a few grid lines so that edges overlap, run through
// each other's vertices and nearly coincide after snapping.
TEST(FillTessellator, AdversarialContoursAreCoveredOnceWhereTheyWind)
{
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> real(0.0, 20.0);
    std::uniform_int_distribution<int> few(0, 6);
    struct Kind {
        const char* name;
        int contours;
        int points;
        int rounds;
        std::function<FillCoverage::Point(int, int)> point;
    };
    // The first three kinds draw from the shared generator. Because the star ignores the generator
    // and is fully determined, one round is enough for it.
    const Kind kinds[] = {
        {"off the grid", 2, 25, 30, [&](int, int) { return FillCoverage::Point{real(rng), real(rng)}; }},
        {"few grid lines", 2, 20, 60,
         [&](int, int) { return FillCoverage::Point{double(few(rng)), double(few(rng))}; }},
        {"nearly coincident", 2, 20, 60,
         [&](int, int) { return FillCoverage::Point{few(rng) + real(rng) * 1e-4, double(few(rng))}; }},
        {"star through one point", 1, 41, 1,
         [&](int i, int n) {
             // Each step turns 20/41 of a circle. Since 20 and 41 share no factor, the 41 steps
             // reach 41 different points on the circle of radius 8 around (10, 10), and the edges
             // pass close to the centre.
             const double a = 2 * M_PI * i * 20 / n;
             return FillCoverage::Point{10 + 8 * std::cos(a), 10 + 8 * std::sin(a)};
         }},
    };
    for (const Kind& kind : kinds) {
        for (int round = 0; round < kind.rounds; ++round) {
            // The contours start empty and are filled point by point from the kind's generator.
            Contours contours(size_t(kind.contours));
            for (Contour& c : contours)
                for (int i = 0; i < kind.points; ++i)
                    c.push_back(kind.point(i, kind.points));
            const std::string failures = Tessellated(contours, 1500, uint32_t(round));
            if (!failures.empty()) {
                ADD_FAILURE() << kind.name << "\n" << failures << Dump(contours);
                // Unlike the random test, the break stops only the current kind, and the remaining
                // kinds still run.
                break;
            }
        }
    }
}

TEST(FillTessellator, TenToTwoThousandCrossings)
{
    std::mt19937 rng(2000);
    for (const int points : {12, 34, 75, 106, 150}) {
        const Contours contours = FillCoverage::RandomContours(rng, 1, points, 100);
        // The crossing count is asserted first, so each contour actually exercises intersection
        // handling before coverage is checked.
        const int64_t crossings = FillCoverage::CountCrossings(contours);
        EXPECT_GE(crossings, 10);
        EXPECT_EQ(Tessellated(contours, 3000, uint32_t(points)), "") << crossings << " crossings";
    }
}

TEST(FillTessellator, ReusedTessellatorGivesTheSameTriangles)
{
    std::mt19937 rng(5);
    const Contours a = FillCoverage::RandomContours(rng, 2, 15, 20);
    const Contours b = FillCoverage::RandomContours(rng, 1, 30, 20);
    // One tessellator is first fed a different input and then a; the other only ever sees a. Equal
    // triangle lists show that nothing left over from b affects the result.
    GR_FillTessellator fresh, reused;
    FillCoverage::Feed(reused, b);
    FillCoverage::Feed(reused, a);
    FillCoverage::Feed(fresh, a);
    EXPECT_EQ(Triples(reused.Triangles()), Triples(fresh.Triangles()));
    // Coverage of a is checked as well, so the reused tessellator is shown to be correct, not
    // merely equal to the fresh one.
    EXPECT_EQ(FillCoverage::Check(reused, a, 1000, 1), "");
}

TEST(FillTessellator, ThreeVerticesGiveTheirTriangleWhateverTheyAre)
{
    GR_FillTessellator t;
    // The three contours are counter-clockwise, collinear, and clockwise: the last has cross
    // product (−4)(4) − (−4)(−2) = −24. Each still gives the single triangle in input order.
    for (const Contour& c : {Contour{{0, 0}, {1, 0}, {0, 1}}, Contour{{0, 0}, {1, 1}, {2, 2}}, Contour{{5, 5}, {1, 1}, {3, 9}}}) {
        WithPoints(t, c).Tessellate();
        EXPECT_EQ(Triples(t.Triangles()), "(0 1 2)");
    }
    // Two points enclose nothing and give no triangles.
    WithPoints(t, {{0, 0}, {1, 0}}).Tessellate();
    EXPECT_TRUE(t.Triangles().empty());
    // Four copies of one point enclose nothing either.
    WithPoints(t, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}).Tessellate();
    EXPECT_TRUE(t.Triangles().empty());
}

TEST(FillTessellator, PointsSnapToTheGridAndRepeatsAreDropped)
{
    GR_FillTessellator t;
    const double h = 1.0 / 1024;
    // 0.3h and 0.2h both snap to 0: the second point repeats the first and is
    // kept; 10 + 0.4h repeats 10 and is dropped.
    WithPoints(t, {{0.3 * h, 0}, {0.2 * h, 0}, {10, 0}, {10 + 0.4 * h, 0}, {10, 10}, {10, 10}, {0.6 * h, 10}});
    const auto& v = t.Vertices();
    // Of the seven points, 10 + 0.4h and the second (10, 10) are dropped. That leaves 0:(0,0),
    // 1:(0,0), 2:(10,0), 3:(10,10), 4:(h,10).
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0].x, 0.0);
    EXPECT_EQ(v[1].x, 0.0);
    // Both kept copies of (0, 0) are marked coincident, while (10, 0) has no twin.
    EXPECT_EQ(v[0].coincident, 1);
    EXPECT_EQ(v[1].coincident, 1);
    EXPECT_EQ(v[2].coincident, 0);
    // 0.6h snaps up to h, the nearest grid value.
    EXPECT_EQ(v[4].x, h);
    // The ring closes: the last vertex's next is the first, and the first's previous is the last.
    EXPECT_EQ(v[4].ringNext, 0);
    EXPECT_EQ(v[0].ringPrev, 4);
}

TEST(FillTessellator, SortedListFollowsTheSweep)
{
    std::mt19937 rng(3);
    GR_FillTessellator t;
    Contour c;
    // Points close in y after each other, as flattened curves give, and a
    // few jumps.
    for (int i = 0; i < 300; ++i)
        c.push_back({std::uniform_int_distribution<int>(0, 20)(rng) / 4.0,
                     i % 50 == 0 ? double(i % 7) : std::sin(i * 0.05) * 10});
    WithPoints(t, c);
    const auto& v = t.Vertices();
    size_t seen = 0;
    int32_t prev = -1;
    // The walk starts at the tail and follows orderDown. The bound on seen stops the loop if the
    // links form a cycle.
    for (int32_t i = t.OrderTail(); i >= 0; i = v[size_t(i)].orderDown, ++seen) {
        ASSERT_LE(seen, v.size());
        if (prev >= 0) {
            const GR_FillVertex &a = v[size_t(prev)], &b = v[size_t(i)];
            // Going down the list, y never rises, and at equal y, x never falls.
            EXPECT_TRUE(a.y > b.y || (a.y == b.y && a.x <= b.x)) << prev << " before " << i;
            // orderUp must point back to the previous vertex, so the list can be walked in both
            // directions.
            EXPECT_EQ(b.orderUp, prev);
        }
        prev = i;
    }
    // Every vertex appears exactly once, and the walk ends at the head.
    EXPECT_EQ(seen, v.size());
    EXPECT_EQ(prev, t.OrderHead());
}

TEST(FillTessellator, CrossingEdgesGetAVertexEachAtTheCrossing)
{
    GR_FillTessellator t;
    WithPoints(t, {{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    t.ResolveIntersections();
    const auto& v = t.Vertices();
    // Only the edges (0,0)–(10,10) and (10,0)–(0,10) cross. Each gets its own vertex at the
    // crossing, making 4 + 2 = 6.
    ASSERT_EQ(v.size(), 6u);
    for (size_t i = 4; i < 6; ++i) {
        EXPECT_EQ(v[i].x, 5.0);
        EXPECT_EQ(v[i].y, 5.0);
        EXPECT_EQ(v[i].coincident, 1);
    }
    // Each new vertex sits in the ring between the ends of the edge it split.
    for (size_t i = 4; i < 6; ++i) {
        // The ends of either split edge sum to (10, 10), so the check holds for both new vertices.
        const GR_FillVertex& p = v[size_t(v[i].ringPrev)];
        const GR_FillVertex& n = v[size_t(v[i].ringNext)];
        EXPECT_EQ(p.x + n.x, 10.0);
        EXPECT_EQ(p.y + n.y, 10.0);
    }
}

TEST(FillTessellator, OverlappingEdgesAreSplitAtTheEndsOfTheCommonPart)
{
    GR_FillTessellator t;
    t.Reset();
    for (const Contour& c : {Contour{{0, 0}, {6, 0}, {6, 2}, {0, 2}}, Contour{{3, 2}, {9, 2}, {9, 4}, {3, 4}}}) {
        t.BeginContour();
        for (const auto& p : c)
            t.AddVertex(p.x, p.y);
        t.EndContour();
    }
    t.ResolveIntersections();
    const auto& v = t.Vertices();
    // (6, 2)-(0, 2) gets (3, 2); (3, 2)-(9, 2) gets (6, 2).
    ASSERT_EQ(v.size(), 10u);
    EXPECT_EQ(v[8].x, 3.0);
    EXPECT_EQ(v[8].y, 2.0);
    EXPECT_EQ(v[9].x, 6.0);
    EXPECT_EQ(v[9].y, 2.0);
    // Vertex 8 follows (6, 2), the start of the edge it split, and vertex 9 follows (3, 2).
    EXPECT_EQ(v[size_t(v[8].ringPrev)].x, 6.0);
    EXPECT_EQ(v[size_t(v[9].ringPrev)].x, 3.0);
}

TEST(FillTessellator, CrossingAtAVertexSplitsOnlyTheOtherEdge)
{
    GR_FillTessellator t;
    t.Reset();
    for (const Contour& c : {Contour{{0, 0}, {10, 0}, {10, 10}}, Contour{{5, 5}, {6, 8}, {4, 8}}}) {
        t.BeginContour();
        for (const auto& p : c)
            t.AddVertex(p.x, p.y);
        t.EndContour();
    }
    t.ResolveIntersections();
    const auto& v = t.Vertices();
    // (5, 5) lies on (10, 10)-(0, 0): that edge gets a vertex there, the
    // edges that end at (5, 5) none.
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v[6].x, 5.0);
    EXPECT_EQ(v[6].y, 5.0);
    EXPECT_EQ(v[6].coincident, 1);
    EXPECT_EQ(v[3].coincident, 1);
    EXPECT_EQ(v[6].ringPrev, 2);
    EXPECT_EQ(v[6].ringNext, 0);
    // The second contour's ring is unchanged: 5 → 3 → 4. Its own vertex at (5, 5) is the one that
    // was crossed, not split.
    EXPECT_EQ(v[3].ringNext, 4);
    EXPECT_EQ(v[5].ringNext, 3);
}

TEST(FillTessellator, MonotonePolygons)
{
    GR_FillTessellator t;
    // Convex: n - 2 triangles of positive area.
    Contour convex;
    for (int i = 0; i < 9; ++i)
        convex.push_back({std::cos(i * 2 * M_PI / 9) * 5, std::sin(i * 2 * M_PI / 9) * 5});
    WithPoints(t, convex);
    // The angles increase with the index, so the indices list the nine-gon counter-clockwise.
    std::vector<int32_t> all{0, 1, 2, 3, 4, 5, 6, 7, 8};
    const auto tris = GR_FillTessellatorTestAccess::Monotone(t, all);
    // A convex polygon of 9 vertices gives 9 − 2 = 7 triangles.
    EXPECT_EQ(tris.size(), 7u);
    for (const GR_FillTriangle& tri : tris)
        EXPECT_GT(Area(t, tri), 0.0);

    // Three vertices: one triangle in polygon order.
    EXPECT_EQ(Triples(GR_FillTessellatorTestAccess::Monotone(t, {4, 7, 2})), "(4 7 2)");

    // Three collinear vertices on the left chain: a triangle of zero area.
    WithPoints(t, {{3, 1}, {0, 6}, {0, 4}, {0, 2}, {1, 0}});
    // The top is (0, 6) at position 1 and the bottom is (1, 0) at position 4. The chain from top
    // to bottom runs through (0, 4) and (0, 2) on the line x = 0.
    auto left = GR_FillTessellatorTestAccess::Monotone(t, {0, 1, 2, 3, 4});
    ASSERT_EQ(left.size(), 3u);
    // The first triangle joins the three collinear points, so its area is exactly 0.
    EXPECT_EQ(Area(t, left[0]), 0.0);

    // The same on the right chain: the cut stops, no such triangle.
    WithPoints(t, {{0, 2}, {0, 4}, {0, 6}, {-3, 1}, {-1, 0}});
    auto right = GR_FillTessellatorTestAccess::Monotone(t, {0, 1, 2, 3, 4});
    ASSERT_EQ(right.size(), 3u);
    for (const GR_FillTriangle& tri : right)
        EXPECT_GT(Area(t, tri), 0.0);

    // Clockwise: it does not turn counter-clockwise at its top.
    WithPoints(t, {{0, 0}, {0, 2}, {2, 2}, {2, 0}});
    EXPECT_TRUE(GR_FillTessellatorTestAccess::Monotone(t, {0, 1, 2, 3}).empty());
}

TEST(FillTessellator, EmittedRegions)
{
    GR_FillTessellator t;
    // The last point repeats the first, so a fifth vertex is kept at (0, 0) for the chain that
    // closes at one vertex.
    WithPoints(t, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
    // Three entries: one triangle, from the back of the chain to the front.
    EXPECT_EQ(Triples(GR_FillTessellatorTestAccess::Emit(t, {0, 2, 1}, 1)), "(1 2 0)");
    // A region of winding zero is outside the fill and emits nothing.
    EXPECT_TRUE(GR_FillTessellatorTestAccess::Emit(t, {0, 2, 1}, 0).empty());
    // Closed at one vertex: the back entry repeats the front and is left out.
    EXPECT_EQ(Triples(GR_FillTessellatorTestAccess::Emit(t, {0, 3, 2, 1, 4}, -1)),
              Triples(GR_FillTessellatorTestAccess::Emit(t, {0, 3, 2, 1}, -1)));
    // A winding of 2 emits too, and a chain of four entries gives two triangles.
    EXPECT_EQ(GR_FillTessellatorTestAccess::Emit(t, {0, 3, 2, 1}, 2).size(), 2u);
}

TEST(FillTessellator, PointsBeyondReachGiveNoCrashAndNoHang)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    GR_FillTessellator t;
    for (const Contour& c : {Contour{{0, 0}, {1e300, 0}, {0, 1e300}, {-1e300, 5}},
                             Contour{{0, 0}, {inf, 0}, {0, 1}, {nan, 2}, {3, nan}}}) {
        WithPoints(t, c).Tessellate();
        // Triangles may come out or not for such input. The test only requires that the call
        // returns and that every index lies within the vertex list.
        for (const GR_FillTriangle& tri : t.Triangles())
            EXPECT_LT(size_t(std::max({tri.a, tri.b, tri.c})), t.Vertices().size());
    }
}

// On random self-crossing contours the triangles cover as much as the
// contours enclose by the non-zero rule, up to the moves of snapping to the
// grid: an edge routed through the cells it touches stays within half a
// cell's diagonal of where it was, so the area moves by less than the
// perimeter times one grid step (on these contours it moves by less than a
// tenth of that).
TEST(FillTessellator, SelfCrossingContoursCoverTheAreaTheyWind)
{
    // The reference itself on shapes of known area.
    EXPECT_DOUBLE_EQ(NonZeroArea({Square(0, 0, 10, 10)}), 100.0);
    // Removing the 2×2 hole from 100 leaves 96.
    EXPECT_DOUBLE_EQ(NonZeroArea({Square(0, 0, 10, 10), Square(2, 2, 4, 4, true)}), 96.0);
    // Inside a hole of the same orientation the winding is 2, which is still non-zero, so the full
    // 100 counts.
    EXPECT_DOUBLE_EQ(NonZeroArea({Square(0, 0, 10, 10), Square(2, 2, 4, 4)}), 100.0);
    // The figure eight is two triangles of area 25, one winding each way.
    EXPECT_DOUBLE_EQ(NonZeroArea({{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}), 50.0);
    EXPECT_DOUBLE_EQ(NonZeroArea({Square(0, 0, 5, 5), Square(0, 0, 5, 5, true)}), 0.0);

    // The tessellator is reused across rounds, so each Feed must replace the previous input.
    std::mt19937 rng(6301);
    std::uniform_real_distribution<double> real(0.0, 50.0);
    GR_FillTessellator t;
    int checked = 0;
    for (int round = 0; round < 120; ++round) {
        // Rounds cycle through 5 to 44 points and 1 to 3 contours.
        const int points = 5 + round % 40;
        Contours contours = FillCoverage::RandomContours(rng, 1 + round % 3, points, 50);
        // Every other round replaces each point with one drawn from the real-valued range, so
        // edges also start and end off the grid.
        if (round % 2 == 1)
            for (Contour& c : contours)
                for (FillCoverage::Point& p : c)
                    p = FillCoverage::Point{real(rng), real(rng)};
        FillCoverage::Feed(t, contours);
        double covered = 0;
        for (const GR_FillTriangle& tri : t.Triangles())
            covered += Area(t, tri);
        const double expected = NonZeroArea(contours);
        // A small constant is added so that shapes of zero perimeter, and rounding in the sums, do
        // not make the tolerance zero.
        const double tolerance = Perimeter(contours) * GR_FillTessellator::kGrid + 1e-9;
        ASSERT_NEAR(covered, expected, tolerance) << FillCoverage::CountCrossings(contours) << " crossings\n"
                                                  << Dump(contours);
        ++checked;
    }
    // Confirms that every round reached the area check.
    EXPECT_EQ(checked, 120);
}
