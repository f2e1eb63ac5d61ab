/*
 * Checks GR_Affine2d composition, its round trip through UT_Matrix4 and Decompose, then the plane
 * helpers: angular ordering of directions, sweep order, segment intersection, the clockwise test
 * and point rounding. Most tests are tables of cases run in a loop, with a label streamed into
 * each failure message.
 */
#include "Geometry/GR_Affine2d.h"
#include "Geometry/GR_PlaneGeometry.h"
#include "Geometry/UT_Matrix4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

} // namespace

TEST(GRAffine2d, TranslateThenRotateTurnsTheTranslationToo)
{
    struct Case {
        const char* name;
        void (*build)(GR_Affine2d&);
        GR_Point2d in, out;
    };
    // Each call applies after the earlier ones, and Rotate(pi / 2) maps (x, y) to (y, -x): (1, 0)
    // moves to (11, 0) and then to (0, -11), while (6, 5) goes to (1, 0), then (0, -1), then back
    // to (5, 4).
    const Case cases[] = {
        {"translate then rotate", [](GR_Affine2d& m) { m.Translate(10, 0); m.Rotate(kPi / 2); }, {1, 0}, {0, -11}},
        {"rotate about (5, 5)",
         [](GR_Affine2d& m) { m.Translate(-5, -5); m.Rotate(kPi / 2); m.Translate(5, 5); }, {5, 5}, {5, 5}},
        {"rotate about (5, 5), other point",
         [](GR_Affine2d& m) { m.Translate(-5, -5); m.Rotate(kPi / 2); m.Translate(5, 5); }, {6, 5}, {5, 4}},
        {"scale about (2, 3)",
         [](GR_Affine2d& m) { m.Translate(-2, -3); m.Scale(3, 2); m.Translate(2, 3); }, {3, 4}, {5, 5}},
        {"uniform scale", [](GR_Affine2d& m) { m.Scale(2); }, {1.5, -1}, {3, -2}},
    };
    for (const Case& c : cases) {
        GR_Affine2d m;
        c.build(m);
        const GR_Point2d p = m.TransformPoint(c.in);
        EXPECT_NEAR(p.x, c.out.x, 1e-5) << c.name;
        EXPECT_NEAR(p.y, c.out.y, 1e-5) << c.name;
    }
}

TEST(GRAffine2d, MatrixRoundTripAndHomogeneousDivision)
{
    GR_Affine2d m;
    m.Rotate(0.3);
    m.Scale(2, -3);
    m.Translate(7, 8);
    UT_Matrix4 mat;
    m.ToMatrix4(mat);
    GR_Affine2d back;
    back.FromMatrix4(mat);
    EXPECT_EQ(back.a, m.a);
    EXPECT_EQ(back.b, m.b);
    EXPECT_EQ(back.c, m.c);
    EXPECT_EQ(back.d, m.d);
    EXPECT_EQ(back.tx, m.tx);
    EXPECT_EQ(back.ty, m.ty);
    // The matrix maps row vectors the same way as the affine map.
    const GR_Point2d viaAffine = m.TransformPoint(GR_Point2d(1, 2));
    const GR_Point2d viaMatrix = GR_TransformPoint(mat, GR_Point2d(1, 2));
    EXPECT_NEAR(viaAffine.x, viaMatrix.x, 1e-5);
    EXPECT_NEAR(viaAffine.y, viaMatrix.y, 1e-5);

    // m[15] is the homogeneous weight; FromMatrix4 divides by it, so with 2 the coefficients come
    // back halved.
    mat.m[15] = 2;
    back.FromMatrix4(mat);
    EXPECT_EQ(back.a, m.a / 2);
    EXPECT_EQ(back.ty, m.ty / 2);
}

TEST(GRAffine2d, DecomposeIdentityRotationAndMirror)
{
    struct Case {
        float a, b, c, d;
        float angle, sx, sy;
        double angleTol;
    };
    const float c3 = float(std::cos(0.3)), s3 = float(std::sin(0.3));
    const Case cases[] = {
        {1, 0, 0, 1, 0, 1, 1, 0},
        {-1, 0, 0, 1, 0, -1, 1, 1e-7}, // pi minus pi rounded to float
        {c3, -s3, s3, c3, 0.3f, 1, 1, 1e-6},
        {2, 0, 0, 3, 0, 2, 3, 0},
    };
    for (const Case& c : cases) {
        float angle = 99, sx = 99, sy = 99;
        // The outputs start at 99, so any value Decompose fails to write shows up.
        GR_Affine2d::Decompose(c.a, c.b, c.c, c.d, angle, sx, sy);
        EXPECT_NEAR(angle, c.angle, c.angleTol);
        EXPECT_NEAR(sx, c.sx, 1e-6);
        EXPECT_NEAR(sy, c.sy, 1e-6);
    }
}

TEST(GRPlaneGeometry, AngleOrderSortsDirections)
{
    const GR_VectorAngleLess less;
    std::vector<GR_Point2d> dirs = {{-1, 0}, {0, 1}, {1, 0}, {1, -1}, {-1, -1}, {-1, 1}};
    // Directions sort by angle from just above -pi up to pi: (-1, -1) at -3pi/4 comes first and
    // (-1, 0) at pi comes last.
    std::sort(dirs.begin(), dirs.end(), less);
    const std::vector<GR_Point2d> expect = {{-1, -1}, {1, -1}, {1, 0}, {0, 1}, {-1, 1}, {-1, 0}};
    EXPECT_EQ(dirs, expect);
    EXPECT_FALSE(less(GR_Point2d(-1, 0), GR_Point2d(0, -1)));
    // A longer vector in the same direction does not sort before the shorter one.
    EXPECT_FALSE(less(GR_Point2d(1, 0), GR_Point2d(2, 0)));
    EXPECT_FALSE(less(GR_Point2d(-1, 0), GR_Point2d(-2, 0)));
}

TEST(GRPlaneGeometry, SweepOrder)
{
    const GR_IsAfterInSweep after;
    struct Case {
        GR_Point2d a, b, c;
        bool expect;
    };
    // after(a, b, c) holds when, turning counter-clockwise from a, b comes before c: (0, 1) at 90°
    // precedes (-1, 0) at 180°, and (2, 0) at 0° precedes everything.
    const Case cases[] = {
        {{1, 0}, {0, 1}, {-1, 0}, true},  {{1, 0}, {-1, 0}, {0, 1}, false},
        {{1, 0}, {0, -1}, {0, 1}, false}, {{1, 0}, {0, 1}, {0, -1}, true},
        {{1, 0}, {-1, 0}, {0, -1}, true}, {{1, 0}, {2, 0}, {-1, 0}, true},
        {{1, 0}, {-1, 0}, {3, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(after(c.a, c.b, c.c), c.expect) << c.b.x << "," << c.b.y << " " << c.c.x << "," << c.c.y;
}

TEST(GRPlaneGeometry, SegmentIntersectionClockwiseAndRounding)
{
    struct Case {
        GR_Point2d a0, a1, b0, b1;
        bool expect;
    };
    // Endpoint contact and collinear overlap count as intersecting; collinear segments that are
    // apart do not, nor does the last pair, whose second segment stops at (1.9, 2.1), still above
    // the diagonal y = x.
    const Case cases[] = {
        {{0, 0}, {2, 0}, {2, 0}, {3, 5}, true},
        {{0, 0}, {2, 0}, {1, 0}, {5, 0}, true},
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, false},
        {{0, 0}, {4, 4}, {0, 4}, {4, 0}, true},
        {{0, 0}, {4, 4}, {0, 4}, {1.9, 2.1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GR_SegmentsIntersect(c.a0, c.a1, c.b0, c.b1), c.expect);

    EXPECT_FALSE(GR_IsClockwise({0, 0}, {1, 1}, {2, 2}));
    // A right turn is clockwise; collinear points are not.
    EXPECT_TRUE(GR_IsClockwise({0, 0}, {1, 0}, {1, -1}));
    EXPECT_FALSE(GR_IsClockwise({0, 0}, {1, 0}, {1, 1}));
    // -1e-50 is below 0 in double but rounds to -0 in float.
    EXPECT_FALSE(GR_IsClockwise({0, 0}, {1, 0}, {2, -1e-50}));

    struct Round {
        GR_Point2d p;
        GR_IntPoint expect;
    };
    // Rounding is floor(x + 0.5): -0.5 goes to 0, -1.5 to -1, and -0.51 to -1.
    const Round rounds[] = {{{-0.5, 2.5}, {0, 3}}, {{-0.51, 2.49}, {-1, 2}}, {{-1.5, 0}, {-1, 0}}};
    for (const Round& r : rounds)
        EXPECT_EQ(GR_RoundPoint(r.p), r.expect);
}
