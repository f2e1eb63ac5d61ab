/*
 * Checks the geometry types: floating rectangles against the integer RECT helpers, segment
 * intersection, 3-vector edge cases, box growth and 4x4 matrix operations. Most tests are tables
 * in which each row pins one edge case, such as touching edges, unordered corners, singular
 * matrices or quarter turns. Expected matrix elements are given by index into the 16-element array
 * m, which Matrix fills in listed order.
 */
#include "Geometry/SegmentsIntersect.h"
#include "Geometry/UT_Box3.h"
#include "Geometry/UT_Matrix4.h"
#include "Geometry/UT_Rect.h"
#include "Geometry/WinTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

void ExpectVec(const UT_Vector3& v, float x, float y, float z, float tol = 1e-6f)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

// Copies the values into m.m in the listed order, starting at index 0.
UT_Matrix4 Matrix(std::initializer_list<float> values)
{
    UT_Matrix4 m;
    int i = 0;
    for (float v : values)
        m.m[i++] = v;
    return m;
}

} // namespace

TEST(UTRect, UnorderedCornersAndEmptiness)
{
    // Corners may come in any order. Contains works on the spanned area, and Width is x1 - x0, so
    // here 0 - 2 = -2. A zero-width rect of height 5 is not empty; one with both spans zero is.
    const UT_Rect r(2, 0, 0, 1);
    EXPECT_TRUE(r.Contains(UT_Point(1, 0.5)));
    EXPECT_EQ(r.Width(), -2);
    EXPECT_FALSE(r.IsEmpty());
    EXPECT_FALSE(UT_Rect(1, 0, 1, 5).IsEmpty());
    EXPECT_TRUE(UT_Rect(3, 4, 3, 4).IsEmpty());
}

// For doubles, rects sharing an edge intersect in a zero-width line. The integer IntersectRect
// returns 0 for them and clears the output to zeros; disjoint rects give false and zeros from
// both.
TEST(UTRect, IntersectionAgreesWithRectOnlyWhereEdgesDoNotTouch)
{
    struct Case {
        UT_Rect a, b;
        bool doubles;
        UT_Rect expect;
        bool ints;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, {2, 0, 3, 1}, false, {0, 0, 0, 0}, false},
        {{0, 0, 1, 1}, {1, 0, 2, 1}, true, {1, 0, 1, 1}, false}, // touching: a line for doubles
        {{0, 0, 10, 10}, {5, 5, 20, 20}, true, {5, 5, 10, 10}, true},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, true, {10, 0, 10, 10}, false},
    };
    for (const Case& c : cases) {
        // Starts from 9s so the check sees that the output is written even when there is no
        // overlap.
        UT_Rect r(9, 9, 9, 9);
        EXPECT_EQ(r.IntersectRect(c.a, c.b), c.doubles);
        EXPECT_EQ(r, c.expect);
        const RECT ia{int32_t(c.a.x0), int32_t(c.a.y0), int32_t(c.a.x1), int32_t(c.a.y1)};
        const RECT ib{int32_t(c.b.x0), int32_t(c.b.y0), int32_t(c.b.x1), int32_t(c.b.y1)};
        RECT ir{9, 9, 9, 9};
        EXPECT_EQ(IntersectRect(&ir, &ia, &ib), c.ints ? 1 : 0);
        if (!c.ints) {
            const RECT zero{0, 0, 0, 0};
            EXPECT_TRUE(EqualRect(&ir, &zero));
        }
    }
}

TEST(UTRect, EnclosingIntRectUnionAndSegments)
{
    // Left and top round down, right and bottom round up: 0.5 becomes 0, -0.5 becomes -1, 1.5
    // becomes 2, and 2.0 stays 2.
    const RECT e = UT_Rect(0.5, -0.5, 1.5, 2.0).GetEnclosingIntRect();
    EXPECT_EQ(e.left, 0);
    EXPECT_EQ(e.top, -1);
    EXPECT_EQ(e.right, 2);
    EXPECT_EQ(e.bottom, 2);

    // The unordered inputs are normalised and the smallest ordered rect holding both is returned:
    // x from -1 to 3, y from 1 to 5.
    UT_Rect u;
    u.Union(UT_Rect(3, 3, 1, 1), UT_Rect(-1, 5, 0, 4));
    EXPECT_EQ(u, UT_Rect(-1, 1, 3, 5));

    const UT_Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.IntersectsSegment(UT_Point(-5, 5), UT_Point(15, 5)));  // passes through
    EXPECT_TRUE(r.IntersectsSegment(UT_Point(-5, 10), UT_Point(15, 10))); // along an edge
    EXPECT_FALSE(r.IntersectsSegment(UT_Point(-5, 11), UT_Point(15, 11)));
    EXPECT_TRUE(r.ContainsProperly(UT_Rect(1, 1, 2, 2)));
    // A rect does not properly contain itself.
    EXPECT_FALSE(r.ContainsProperly(r));
}

TEST(SegmentsIntersect, TouchingCollinearAndParallel)
{
    struct Case {
        UT_Point a0, a1, b0, b1;
        int expect;
    };
    // 1 for a shared end point, a collinear overlap, crossing diagonals and collinear segments
    // meeting at one end. 0 for disjoint collinear segments, parallel ones and a segment that
    // stops short.
    const Case cases[] = {
        {{0, 0}, {2, 0}, {2, 0}, {3, 5}, 1}, {{0, 0}, {2, 0}, {1, 0}, {5, 0}, 1},
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, 0}, {{0, 0}, {2, 2}, {0, 2}, {2, 0}, 1},
        {{0, 0}, {2, 0}, {0, 1}, {2, 1}, 0}, {{0, 0}, {0, 2}, {0, 3}, {0, 2}, 1},
        {{0, 0}, {1, 1}, {2, 0}, {1.5, 0.4}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentsIntersect(c.a0, c.a1, c.b0, c.b1), c.expect)
            << c.a0.x << "," << c.a0.y << " " << c.b0.x << "," << c.b0.y;
}

TEST(WinRect, InflateGrowsOutwardEitherWayUp)
{
    RECT r;
    // Each edge moves outward by the amount, judged by the edge order. With top 10 above bottom 0,
    // top becomes 11 and bottom -1.
    SetRect(&r, 0, 10, 5, 0);
    InflateRect(&r, 1, 1);
    const RECT flipped{-1, 11, 6, -1};
    EXPECT_TRUE(EqualRect(&r, &flipped));
    SetRect(&r, 0, 0, 5, 10);
    InflateRect(&r, 1, 1);
    const RECT upright{-1, -1, 6, 11};
    EXPECT_TRUE(EqualRect(&r, &upright));
}

TEST(WinRect, ExclusiveEdges)
{
    const RECT r{0, 0, 10, 10};
    // Right and bottom are exclusive, so (10,5) is outside, a rect is not inside itself, and a
    // rect of zero height is empty.
    EXPECT_FALSE(PtInRect(&r, POINT{10, 5}));
    EXPECT_TRUE(PtInRect(&r, POINT{0, 0}));
    EXPECT_FALSE(RectInRect(&r, &r));
    const RECT unit{0, 0, 1, 1}, flat{0, 0, 5, 0};
    EXPECT_FALSE(IsRectEmpty(&unit));
    EXPECT_TRUE(IsRectEmpty(&flat));
}

TEST(UTVector3, DegenerateDivisionAndNormalisation)
{
    // Division by zero gives the zero vector instead of infinities, normalising zero gives zero,
    // and infinity times 0.0 gives zero rather than NaN.
    ExpectVec(UT_Vector3(1, 2, 3) / 0.0, 0, 0, 0);
    ExpectVec(UT_Vector3().Normalized(), 0, 0, 0);
    const UT_Vector3 z = UT_Vector3(INFINITY, 1, 1) * 0.0;
    EXPECT_EQ(z, UT_Vector3());
    ExpectVec(UT_Vector3(3, 0, 4).Normalized(), 0.6f, 0, 0.8f);
}

TEST(UTBox3, ExtendAndTransform)
{
    UT_Box3 box;
    // After one Extend the box is not empty and both corners equal the point.
    box.Extend(UT_Vector3(1, 2, 3));
    EXPECT_EQ(box.isEmpty, 0);
    EXPECT_EQ(box.min, UT_Vector3(1, 2, 3));
    EXPECT_EQ(box.max, UT_Vector3(1, 2, 3));
    box.Extend(UT_Vector3(-1, 5, 3));
    const UT_Box3 before = box;
    box.Transform(UT_Matrix4::Identity());
    EXPECT_EQ(box.min, before.min);
    EXPECT_EQ(box.max, before.max);
    // The transformed corners are added to the old box, not put in its place.
    box.Transform(UT_Matrix4::Translation(UT_Vector3(10, 0, 0)));
    // max.x grows to 1 + 10 = 11 from the translated corner, while min keeps -1 from the old box.
    EXPECT_EQ(box.min, UT_Vector3(-1, 2, 3));
    EXPECT_EQ(box.max, UT_Vector3(11, 5, 3));
}

TEST(UTMatrix4, InverseOfTranslationAndSingularMatrices)
{
    UT_Matrix4 inv;
    ASSERT_TRUE(inv.SetInverse(UT_Matrix4::Translation(UT_Vector3(1, 2, 3))));
    const UT_Matrix4 expect = UT_Matrix4::Translation(UT_Vector3(-1, -2, -3));
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(inv.m[i], expect.m[i], 1e-6) << i;

    const UT_Matrix4 zeroRow = Matrix({1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 1, 0, 0, 1});
    const UT_Matrix4 dependent = Matrix({1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 0, 0, 0, 1, 0});
    // The zero matrix, a zero row and two proportional rows are all singular. Setting m[3] = 7
    // makes the target differ from the identity, so an overwrite on failure would show.
    for (const UT_Matrix4& singular : {UT_Matrix4(), zeroRow, dependent}) {
        UT_Matrix4 target = UT_Matrix4::Identity();
        target.m[3] = 7;
        const UT_Matrix4 kept = target;
        EXPECT_FALSE(target.SetInverse(singular));
        EXPECT_EQ(target, kept);
    }
}

TEST(UTMatrix4, InverseOfGeneralMatrixGivesIdentityProduct)
{
    const UT_Matrix4 a = Matrix({2, 1, 0, 0, 0, 3, 1, 0, 1, 0, 4, 0, 5, -2, 1, 1});
    UT_Matrix4 inv;
    ASSERT_TRUE(inv.SetInverse(a));
    // The product with the inverse must come back to the identity within 1e-5.
    const UT_Matrix4 p = a * inv;
    const UT_Matrix4 id = UT_Matrix4::Identity();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(p.m[i], id.m[i], 1e-5) << i;
}

TEST(UTMatrix4, RotationAboutZActsOnRowVectors)
{
    UT_Matrix4 r;
    r.SetRotationZ(std::numbers::pi / 2);
    // A quarter turn sends (1,0,0) to (0,-1,0).
    ExpectVec(r.TransformPoint(UT_Vector3(1, 0, 0)), 0, -1, 0);
    // Post-multiplied steps act after the existing ones.
    UT_Matrix4 m = UT_Matrix4::Translation(UT_Vector3(1, 0, 0));
    m.RotateZ(std::numbers::pi / 2);
    // The point is first moved to (2,0,0), then turned to (0,-2,0).
    ExpectVec(m.TransformPoint(UT_Vector3(1, 0, 0)), 0, -2, 0);
}

TEST(UTMatrix4, LookAtDownTheZAxis)
{
    UT_Matrix4 m;
    // An eye at z = 5 looking at the origin with y up gives an identity rotation and a translation
    // of -5 in element 14.
    m.SetLookAt(UT_Vector3(0, 0, 5), UT_Vector3(0, 0, 0), UT_Vector3(0, 1, 0), 0);
    const UT_Matrix4 id = UT_Matrix4::Identity();
    for (int i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ(m.m[i], id.m[i]) << i;
    EXPECT_FLOAT_EQ(m.m[12], 0);
    EXPECT_FLOAT_EQ(m.m[13], 0);
    EXPECT_FLOAT_EQ(m.m[14], -5);
    EXPECT_FLOAT_EQ(m.m[15], 1);
}

TEST(UTMatrix4, OrthographicAndFrustumElements)
{
    UT_Matrix4 o;
    // An x span of 8 gives 0.25 and a y span of 4 gives 0.5. Depth 1 to 101 gives -2/100 = -0.02
    // in element 10 and -(101+1)/100 = -1.02 in element 14.
    o.SetOrthographic(-4, 4, 2, -2, 1, 101);
    const float ortho[16] = {0.25f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, -0.02f, 0, 0, 0, -1.02f, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(o.m[i], ortho[i]) << i;

    UT_Matrix4 f;
    // With near 1, 2*1/4 = 0.5 on both axes and (3-1)/4 = 0.5 in element 8. Depth gives -(3+1)/2 =
    // -2, then -1 in element 11 and -2*3*1/2 = -3 in element 14.
    f.SetFrustum(-1, 3, 2, -2, 1, 3);
    const float frustum[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0.5f, 0, -2, -1, 0, 0, -3, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(f.m[i], frustum[i]) << i;
}

TEST(UTMatrix4, TransformVectorIgnoresTranslation)
{
    const UT_Matrix4 t = UT_Matrix4::Translation(UT_Vector3(5, -7, 2));
    ExpectVec(t.TransformVector(UT_Vector3(1, 2, 3)), 1, 2, 3);
    std::vector<UT_Point2f> pts{{1, 1}};
    UT_Matrix4 halved = t;
    // With w = 2 the point (1,1) goes to (1+5, 1-7) / 2 = (3,-3), showing TransformPoints2D
    // divides by w.
    halved.m[15] = 2;
    halved.TransformPoints2D(pts);
    EXPECT_FLOAT_EQ(pts[0].x, 3);
    EXPECT_FLOAT_EQ(pts[0].y, -3);
}

TEST(UTMatrix4, ScaleAndRotation2D)
{
    struct Case {
        UT_Matrix4 m;
        float sx, sy;
        double angle;
    };
    UT_Matrix4 rot;
    rot.SetRotationZ(0.5);
    // Scaling by (2,-3) is reported as (-2,3) with angle pi, the same matrix, so the mirror always
    // shows in x. Each case expects a z scale of 1, and a starts at 99 so an unwritten angle
    // fails.
    const Case cases[] = {
        {UT_Matrix4::Scaling(UT_Vector3(-2, 3, 1)), -2, 3, 0},
        {UT_Matrix4::Scaling(UT_Vector3(2, -3, 1)), -2, 3, std::numbers::pi},
        {rot, 1, 1, 0.5},
        // Quarter turns leave m[0] and m[5] zero; the mirror shows in m[1] and m[4].
        {Matrix({0, -1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), -1, 1, -std::numbers::pi / 2},
        {Matrix({0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), 1, 1, std::numbers::pi / 2},
    };
    for (const Case& c : cases) {
        UT_Vector3 s;
        double a = 99;
        c.m.GetScaleAndRotation2D(s, a);
        EXPECT_NEAR(s.x, c.sx, 1e-6);
        EXPECT_NEAR(s.y, c.sy, 1e-6);
        EXPECT_EQ(s.z, 1.0f);
        EXPECT_NEAR(a, c.angle, 1e-6);
    }
}
