// The triangulation takes outline points from drawings, which come from
// outside files: crossing, repeated and broken input gets a result or a
// refusal, never a crash.

#include "CenterLine/Triangulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Holds one triangulate call. The vectors hold flat x,y pairs, index pairs and hole x,y pairs, Run
// points an input triangulateio at them, and the destructor frees whatever the call allocated in
// out.
struct TriangulateHostileCall {
    std::vector<double> points;
    std::vector<int> segments;
    std::vector<double> holes;
    const char* switches = "zpenPNIQ";
    triangulateio out;
    int ok = 0;

    int Run()
    {
        triangulateio in;
        in.pointlist = points.data();
        // Counts are halves of the vector sizes, so an odd trailing value would be left out.
        in.numberofpoints = int(points.size() / 2);
        // Empty vectors are passed as null with a count of 0.
        in.segmentlist = segments.empty() ? nullptr : segments.data();
        in.numberofsegments = int(segments.size() / 2);
        in.holelist = holes.empty() ? nullptr : holes.data();
        in.numberofholes = int(holes.size() / 2);
        ok = triangulate(switches, &in, &out, nullptr);
        // The output's hole list is the input's own array, and that array is owned by holes. It is
        // cleared here, together with the region list, so the destructor's GR_FreeTriangulateIO
        // does not free them.
        out.holelist = nullptr;
        out.regionlist = nullptr;
        return ok;
    }
    ~TriangulateHostileCall() { GR_FreeTriangulateIO(out); }
};

} // namespace

// The two diagonals are extra segments that cross at (5,5). The switches leave out N, so a point
// list is written, and the crossing shows up as point 4, at x,y offsets 8 and 9. It splits the
// square into four triangles, and every corner index stays below 5.
TEST(TriangulateHostile, CrossingSegmentsGetANewVertexNumberedAfterTheInput)
{
    TriangulateHostileCall call;
    call.points = {0, 0, 10, 0, 10, 10, 0, 10};
    call.segments = {0, 1, 1, 2, 2, 3, 3, 0, 0, 2, 1, 3};
    call.switches = "zpenPIQ";
    ASSERT_EQ(call.Run(), 1);
    EXPECT_EQ(call.out.numberofpoints, 5);
    ASSERT_NE(call.out.pointlist, nullptr);
    EXPECT_NEAR(call.out.pointlist[8], 5.0, 1e-9);
    EXPECT_NEAR(call.out.pointlist[9], 5.0, 1e-9);
    EXPECT_EQ(call.out.numberoftriangles, 4);
    for (int i = 0; i < 3 * call.out.numberoftriangles; ++i)
        EXPECT_TRUE(call.out.trianglelist[i] >= 0 && call.out.trianglelist[i] < 5);
}

// Each case is refused: a NaN or infinite coordinate, fewer than three points, the q switch, or no
// p switch. A refusal returns 0 and leaves no triangle list and a count of 0.
TEST(TriangulateHostile, RefusedInput)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<double> points;
        const char* switches;
    };
    const Case cases[] = {
        {"not a number", {0, 0, 10, 0, nan, 10}, "zpenPNIQ"},
        {"infinite", {0, 0, inf, 0, 5, 10}, "zpenPNIQ"},
        {"two points", {0, 0, 10, 0}, "zpenPNIQ"},
        {"quality switch", {0, 0, 10, 0, 5, 10}, "zpenPNIQq"},
        {"no planar graph switch", {0, 0, 10, 0, 5, 10}, "zenPNIQ"},
    };
    for (const Case& c : cases) {
        TriangulateHostileCall call;
        call.points = c.points;
        call.switches = c.switches;
        EXPECT_EQ(call.Run(), 0) << c.name;
        EXPECT_EQ(call.out.trianglelist, nullptr) << c.name;
        EXPECT_EQ(call.out.numberoftriangles, 0) << c.name;
    }
    TriangulateHostileCall none;
    none.points = {0, 0, 10, 0, 5, 10};
    // With null switches the call is refused.
    none.switches = nullptr;
    EXPECT_EQ(none.Run(), 0);
}

// These inputs are accepted, and the counts show what survives. Segment ends outside 0..3 are
// dropped. The duplicate point 4 equals point 1. Collinear points give no area. Repeated segments
// count once. A NaN hole carves nothing, while a hole on a vertex carves the whole square.
TEST(TriangulateHostile, OddSegmentsAndPoints)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<double> points;
        std::vector<int> segments;
        std::vector<double> holes;
        int triangles;
    };
    const Case cases[] = {
        // The side from 1 to 2 is skipped, so the outside leaks in.
        {"segments to missing points", {0, 0, 10, 0, 10, 10, 0, 10}, {0, 1, 1, 7, -3, 2, 2, 3, 3, 0}, {}, 0},
        {"segments to missing points, closed", {0, 0, 10, 0, 10, 10, 0, 10}, {0, 1, 1, 2, 1, 7, 2, 3, 3, 0, 9, 9}, {}, 2},
        {"repeated points", {0, 0, 10, 0, 10, 10, 0, 10, 10, 0}, {0, 4, 4, 2, 2, 3, 3, 0, 1, 1}, {}, 2},
        {"all on one line", {0, 0, 1, 1, 2, 2, 3, 3}, {0, 3}, {}, 0},
        {"overlapping segments", {0, 0, 10, 0, 10, 10, 0, 10}, {0, 1, 1, 0, 0, 1, 1, 2, 2, 3, 3, 0, 0, 2, 0, 2}, {}, 2},
        {"hole not a number", {0, 0, 10, 0, 10, 10, 0, 10}, {0, 1, 1, 2, 2, 3, 3, 0}, {nan, 5}, 2},
        {"hole on a vertex", {0, 0, 10, 0, 10, 10, 0, 10}, {0, 1, 1, 2, 2, 3, 3, 0}, {10, 10}, 0},
    };
    for (const Case& c : cases) {
        TriangulateHostileCall call;
        call.points = c.points;
        call.segments = c.segments;
        call.holes = c.holes;
        ASSERT_EQ(call.Run(), 1) << c.name;
        EXPECT_EQ(call.out.numberoftriangles, c.triangles) << c.name;
        // Every corner must be a valid output point, including points that were merged or added.
        for (int i = 0; i < 3 * call.out.numberoftriangles; ++i)
            EXPECT_TRUE(call.out.trianglelist[i] >= 0 && call.out.trianglelist[i] < call.out.numberofpoints) << c.name;
    }
}

TEST(TriangulateHostile, ManyCrossingSegments)
{
    // A star of long chords through one disc: every pair crosses.
    TriangulateHostileCall call;
    // With n odd, chord i to i+20 and chord j to j+20 would coincide only if 40 were 0 mod 41, so
    // no two chords are the same.
    const int n = 41;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        call.points.push_back(100.0 * std::cos(a));
        call.points.push_back(100.0 * std::sin(a));
    }
    for (int i = 0; i < n; ++i) {
        call.segments.push_back(i);
        call.segments.push_back((i + n / 2) % n);
    }
    ASSERT_EQ(call.Run(), 1);
    // Each crossing becomes a new vertex, so the output has more than the 41 input points.
    EXPECT_GT(call.out.numberofpoints, n);
    for (int i = 0; i < 3 * call.out.numberoftriangles; ++i)
        EXPECT_TRUE(call.out.trianglelist[i] >= 0 && call.out.trianglelist[i] < call.out.numberofpoints);
}
