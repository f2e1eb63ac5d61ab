// The constrained triangulation behind centre-line extraction: carving of the
// outside and of holes, the numbering of triangles and neighbours, and that
// the result depends on the input alone.

#include "CenterLine/Triangulate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

struct TriangulateTestInput {
    std::vector<double> points;
    std::vector<int> segments;
    std::vector<double> holes;
};

// Copies the output arrays into vectors so the output can be freed inside TriangulateTestRun.
struct TriangulateTestResult {
    int ok = 0;
    int numberOfPoints = 0;
    std::vector<int> triangles;
    std::vector<int> neighbours;
    std::vector<int> edges;
    std::vector<double> pointList;
};

// Closed loops of points, each a polygon of segments.
TriangulateTestInput TriangulateTestLoops(const std::vector<std::vector<std::pair<double, double>>>& loops,
                                          std::vector<double> holes = {})
{
    // base is the index of the loop's first point. Segment i joins point i to i+1, and the last
    // point joins back to the first. For the two squares this gives 0-1, 1-2, 2-3, 3-0 and then
    // 4-5, 5-6, 6-7, 7-4.
    TriangulateTestInput in;
    for (const auto& loop : loops) {
        const int base = int(in.points.size() / 2);
        for (size_t i = 0; i < loop.size(); ++i) {
            in.points.push_back(loop[i].first);
            in.points.push_back(loop[i].second);
            in.segments.push_back(base + int(i));
            in.segments.push_back(base + int((i + 1) % loop.size()));
        }
    }
    in.holes = std::move(holes);
    return in;
}

// The input is taken by value, so its arrays, which io points at, live until the output has been
// copied and freed.
TriangulateTestResult TriangulateTestRun(TriangulateTestInput in, const char* switches = "zpenPNIQ")
{
    triangulateio io;
    io.pointlist = in.points.data();
    io.numberofpoints = int(in.points.size() / 2);
    io.segmentlist = in.segments.data();
    io.numberofsegments = int(in.segments.size() / 2);
    io.holelist = in.holes.empty() ? nullptr : in.holes.data();
    io.numberofholes = int(in.holes.size() / 2);
    triangulateio out;
    TriangulateTestResult r;
    r.ok = triangulate(switches, &io, &out, nullptr);
    // The output's hole list is the input's array, owned by in.holes. It is nulled before
    // GR_FreeTriangulateIO so the vector's memory is not freed. The region list is nulled too.
    EXPECT_EQ(out.holelist, io.holelist);
    out.holelist = nullptr;
    out.regionlist = nullptr;
    r.numberOfPoints = out.numberofpoints;
    // Each array is copied only when it was written, with 3 ints per triangle or neighbour set, 2
    // per edge and 2 doubles per point.
    if (out.trianglelist)
        r.triangles.assign(out.trianglelist, out.trianglelist + 3 * out.numberoftriangles);
    if (out.neighborlist)
        r.neighbours.assign(out.neighborlist, out.neighborlist + 3 * out.numberoftriangles);
    if (out.edgelist)
        r.edges.assign(out.edgelist, out.edgelist + 2 * out.numberofedges);
    if (out.pointlist)
        r.pointList.assign(out.pointlist, out.pointlist + 2 * out.numberofpoints);
    GR_FreeTriangulateIO(out);
    return r;
}

// Half the cross product of two sides, positive when the corners run counter-clockwise, e.g.
// (0,0),(10,0),(0,10) gives 0.5*(10*10-0*0)=50. Coordinates come from the input points, so this
// only works when corners are zero-based input indices.
double TriangulateTestArea(const TriangulateTestInput& in, const TriangulateTestResult& r, int t)
{
    auto x = [&](int k) { return in.points[size_t(2 * r.triangles[size_t(3 * t + k)])]; };
    auto y = [&](int k) { return in.points[size_t(2 * r.triangles[size_t(3 * t + k)] + 1)]; };
    return 0.5 * ((x(1) - x(0)) * (y(2) - y(0)) - (x(2) - x(0)) * (y(1) - y(0)));
}

// Every triangle counter-clockwise, from its smallest corner, in sorted
// order; neighbours mutual and sharing the side opposite the corner.
void TriangulateTestCheckNumbering(const TriangulateTestInput& in, const TriangulateTestResult& r)
{
    const int n = int(r.triangles.size() / 3);
    ASSERT_EQ(r.neighbours.size(), r.triangles.size());
    for (int t = 0; t < n; ++t) {
        const int* c = &r.triangles[size_t(3 * t)];
        EXPECT_GT(TriangulateTestArea(in, r, t), 0.0) << "triangle " << t;
        EXPECT_LT(c[0], c[1]);
        EXPECT_LT(c[0], c[2]);
        if (t > 0) {
            // The previous triangle's triple must be strictly less than this one, so the list is
            // sorted and has no repeats.
            EXPECT_TRUE(std::lexicographical_compare(c - 3, c, c, c + 3));
        }
        for (int k = 0; k < 3; ++k) {
            const int u = r.neighbours[size_t(3 * t + k)];
            if (u < 0)
                continue;
            ASSERT_LT(u, n);
            // Neighbour k lies across the side opposite corner k, made of corners k+1 and k+2.
            const std::set<int> side = {c[(k + 1) % 3], c[(k + 2) % 3]};
            int back = 0;
            for (int j = 0; j < 3; ++j) {
                if (r.neighbours[size_t(3 * u + j)] != t)
                    continue;
                ++back;
                const int* d = &r.triangles[size_t(3 * u)];
                EXPECT_EQ(side, (std::set<int>{d[(j + 1) % 3], d[(j + 2) % 3]}));
            }
            // Exactly one of u's three neighbours must be t, and it must share the same side.
            EXPECT_EQ(back, 1);
        }
    }
}

// Each area is checked to be positive elsewhere, so this sum is the area covered.
double TriangulateTestTotalArea(const TriangulateTestInput& in, const TriangulateTestResult& r)
{
    double sum = 0.0;
    for (int t = 0; t < int(r.triangles.size() / 3); ++t)
        sum += TriangulateTestArea(in, r, t);
    return sum;
}

// Points 0 to 3 form the outer 10 by 10 square (area 100), and points 4 to 7 the inner 4 by 4
// square (area 16).
const std::vector<std::pair<double, double>> kTriangulateOuterSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const std::vector<std::pair<double, double>> kTriangulateInnerSquare = {{3, 3}, {7, 3}, {7, 7}, {3, 7}};

} // namespace

// The hole point at (5,5) carves the inner square, leaving the ring: 8 triangles (24 corners) on
// the 8 input points, with area 84.
TEST(Triangulate, SquareWithSquareHole)
{
    const TriangulateTestInput in = TriangulateTestLoops({kTriangulateOuterSquare, kTriangulateInnerSquare}, {5, 5});
    const TriangulateTestResult r = TriangulateTestRun(in);
    ASSERT_EQ(r.ok, 1);
    ASSERT_EQ(r.triangles.size(), 24u);
    EXPECT_EQ(r.numberOfPoints, 8);
    for (int c : r.triangles)
        EXPECT_TRUE(c >= 0 && c < 8);
    TriangulateTestCheckNumbering(in, r);
    EXPECT_DOUBLE_EQ(TriangulateTestTotalArea(in, r), 100.0 - 16.0);
    // The eight boundary sides, each on a segment of one of the squares.
    int open = 0;
    // The loop covers all 8 triangles. An open side must have both ends on the same square (same
    // a/4) and be neighbours in that loop.
    for (int t = 0; t < 8; ++t)
        for (int k = 0; k < 3; ++k)
            if (r.neighbours[size_t(3 * t + k)] < 0) {
                ++open;
                const int a = r.triangles[size_t(3 * t + (k + 1) % 3)];
                const int b = r.triangles[size_t(3 * t + (k + 2) % 3)];
                EXPECT_EQ(a / 4, b / 4);
                EXPECT_TRUE((a + 1) % 4 == b % 4 || (b + 1) % 4 == a % 4) << a << " " << b;
            }
    // 4 outer and 4 inner sides. Edges follow as (3*8 sides + 8 open sides) / 2 = 16.
    EXPECT_EQ(open, 8);
    EXPECT_EQ(r.edges.size(), 2u * 16u);
}

// A hole point carves the region it lies in, out to the segments. Points outside the mesh change
// nothing. Without a hole the inner square stays filled (10 triangles, area 100). A point at (1,1)
// carves the ring and leaves only the inner square: 2 triangles, area 16.
TEST(Triangulate, HolePointsDecideWhatIsCarved)
{
    struct Case {
        const char* name;
        std::vector<double> holes;
        size_t triangles;
        double area;
    };
    const Case cases[] = {
        {"hole inside", {5, 5}, 8, 84.0},
        {"no hole", {}, 10, 100.0},
        {"outside the mesh only", {50, 50, -5, 5, 5, 20}, 10, 100.0},
        {"outside and inside", {-5, 5, 5, 5}, 8, 84.0},
        {"in the ring, not the hole", {1, 1}, 2, 16.0},
    };
    for (const Case& c : cases) {
        const TriangulateTestInput in = TriangulateTestLoops({kTriangulateOuterSquare, kTriangulateInnerSquare}, c.holes);
        const TriangulateTestResult r = TriangulateTestRun(in);
        ASSERT_EQ(r.ok, 1) << c.name;
        EXPECT_EQ(r.triangles.size(), 3 * c.triangles) << c.name;
        EXPECT_DOUBLE_EQ(TriangulateTestTotalArea(in, r), c.area) << c.name;
        TriangulateTestCheckNumbering(in, r);
    }
}

// An 8-point simple polygon gives 8-2 = 6 triangles. The notch is 20 by 10, so 900-200 remains.
TEST(Triangulate, ConcaveOutsideIsEatenUpToTheSegments)
{
    // A "C": the notch lies inside the convex hull and is eaten from it.
    const TriangulateTestInput in =
        TriangulateTestLoops({{{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 20}, {30, 20}, {30, 30}, {0, 30}}});
    const TriangulateTestResult r = TriangulateTestRun(in);
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(r.triangles.size(), 3u * 6u);
    EXPECT_DOUBLE_EQ(TriangulateTestTotalArea(in, r), 900.0 - 200.0);
    TriangulateTestCheckNumbering(in, r);
    // Points inside the hull but outside the polygon carve nothing more.
    TriangulateTestInput notch = in;
    // (20,15) lies in the notch, which is already carved, so the triangles stay the same.
    notch.holes = {20, 15};
    EXPECT_EQ(TriangulateTestRun(notch).triangles, r.triangles);
}

TEST(Triangulate, ResultDependsOnTheInputAlone)
{
    TriangulateTestInput in = TriangulateTestLoops({kTriangulateOuterSquare, kTriangulateInnerSquare}, {5, 5});
    const TriangulateTestResult first = TriangulateTestRun(in);
    // The same segments listed backwards and each turned around.
    TriangulateTestInput turned = in;
    // Reversing the flat array reverses the order of the segments and swaps each pair's ends, e.g.
    // the last pair 7,4 becomes the first pair 4,7.
    turned.segments.assign(in.segments.rbegin(), in.segments.rend());
    const TriangulateTestResult second = TriangulateTestRun(turned);
    EXPECT_EQ(first.triangles, second.triangles);
    EXPECT_EQ(first.neighbours, second.neighbours);
    EXPECT_EQ(first.edges, second.edges);
}

// Without z, numbering starts at 1, so segments are shifted to match. Without N, a point list is
// written, equal to the input points. The square gives 2 triangles, and neighbours are -1 or
// triangle number 1 or 2.
TEST(Triangulate, OneBasedNumberingAndPointOutput)
{
    TriangulateTestInput in = TriangulateTestLoops({kTriangulateOuterSquare});
    for (int& s : in.segments)
        ++s;
    const TriangulateTestResult r = TriangulateTestRun(in, "pen");
    ASSERT_EQ(r.ok, 1);
    ASSERT_EQ(r.triangles.size(), 6u);
    for (int c : r.triangles)
        EXPECT_TRUE(c >= 1 && c <= 4);
    EXPECT_EQ(r.pointList, in.points);
    for (int n : r.neighbours)
        EXPECT_TRUE(n == -1 || n == 1 || n == 2);
}
