// The perspective lattice: the mapping from the lattice as initialised onto
// the dragged one, the handles' hit priorities, the drags (translate and
// arrange on a circle) and what it draws in both passes.

#include "Manipulators/DT_SelectableLatticeManipulator.h"
#include "support/RecordingCanvas.h"

#include "Color/GR_PickingColorTransform.h"
#include "Vector/GR_ManipulableObj.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using LatticeHandle = GR_AnchorData<DT_SelectableLatticeManipulator::PickedPoint>;

// Builds small views and lattices to check DT_SelectableLatticeManipulator. Init fits a lattice to
// a box so that it is a rectangle on screen mapping points onto themselves, SetCorners gives a
// current and a reference quadrilateral for TransformPoint to map between, and HitTest ranks the
// handles near the pointer. A drag runs ClearDragPoints, BeginPointDrag for each handle,
// SaveCorners, then DragPoints with offsets measured from the button-down. Draw runs once plain
// and once through a picking colour transform that registers each handle. Mapped points are
// compared with the 1/1024 grid that LatticeGrid reproduces.
GR_Box2d LatticeBox(double x0, double y0, double x1, double y1)
{
    GR_Box2d box;
    box.AddPoint(GR_Point2d(x0, y0), 1);
    box.AddPoint(GR_Point2d(x1, y1), 1);
    return box;
}

// Rounds to the nearest multiple of 1/1024, halves up: 1/3 gives floor(341.33 + 0.5) = 341, so
// 341/1024 ≈ 0.33301. The tests expect TransformPoint's results on this grid.
double LatticeGrid(double x) { return std::floor(x * 1024.0 + 0.5) / 1024.0; }

// A 400 by 400 pixel view centred on world (3, -2); UpdateViewMatrices follows the setters so that
// the world and device conversions the tests use reflect the zoom and rotation given.
void LatticeView(CGraphicOps& ops, double zoom, double rotation)
{
    ops.SetViewRect(RECT{0, 0, 400, 400});
    ops.SetZoom(zoom);
    ops.SetRotation(rotation);
    ops.SetCenter(3.0, -2.0);
    ops.UpdateViewMatrices();
}

// Drags the handle {index, kind} by `offset` from the button-down.
void LatticeDrag(DT_SelectableLatticeManipulator& lattice, std::initializer_list<LatticeHandle> handles,
                 GR_Point2d offset, bool arrange)
{
    // Clearing first keeps handles from an earlier drag out of this one; ASSERT_TRUE in this void
    // helper returns from the helper only, so a refused handle ends the drag here.
    lattice.ClearDragPoints();
    for (const LatticeHandle& h : handles)
        ASSERT_TRUE(lattice.BeginPointDrag(&h));
    // SaveCorners runs after every handle is registered and before DragPoints, fixing the corners
    // that the offset is applied to.
    lattice.SaveCorners();
    ASSERT_TRUE(lattice.DragPoints(offset, arrange));
}

} // namespace

TEST(LatticeManipulatorTests, AfterInitTheLatticeIsARectangleOnScreenAndMapsEveryPointOntoItself)
{
    // Three rotations, one past a quarter turn, so alignment on screen is checked where the
    // lattice's world edges are not axis aligned.
    for (double rotation : {0.0, 30.0, 125.0}) {
        SCOPED_TRACE(rotation);
        CGraphicOps ops;
        LatticeView(ops, 2.0, rotation);
        DT_SelectableLatticeManipulator lattice;
        lattice.Init(ops, LatticeBox(-10.0, -5.0, 30.0, 20.0));
        ASSERT_EQ(lattice.Corners().size(), 4u);
        // Right after Init the current and reference corners are equal, so the mapping is the
        // identity up to rounding.
        EXPECT_EQ(lattice.Corners(), lattice.ReferenceCorners());
        // On screen: c0 and c1 share x, c1 and c2 share y, and so on around.
        GR_Point2d d[4];
        // Corners go round in order, so consecutive corners on screen alternately share x and
        // share y.
        for (int i = 0; i < 4; ++i)
            d[i] = ops.WorldToDevice(lattice.Corners()[size_t(i)]);
        // The view matrices are single precision.
        EXPECT_NEAR(d[0].x, d[1].x, 1e-3);
        EXPECT_NEAR(d[1].y, d[2].y, 1e-3);
        EXPECT_NEAR(d[2].x, d[3].x, 1e-3);
        EXPECT_NEAR(d[3].y, d[0].y, 1e-3);
        // Points inside the box and near its edges come back as themselves; 7.123456 and 1/3 are
        // off the grid, so the rounding shows.
        for (double x : {-10.0, 0.3, 7.123456, 29.9})
            for (double y : {-5.0, 1.0 / 3.0, 19.99}) {
                const GR_Point2d p = lattice.TransformPoint(x, y);
                EXPECT_NEAR(p.x, LatticeGrid(x), 1e-9) << x << " " << y;
                EXPECT_NEAR(p.y, LatticeGrid(y), 1e-9) << x << " " << y;
            }
    }
}

TEST(LatticeManipulatorTests, TheLatticeOfAFlatSelectionIsStillThirtyTwoPixelsAcross)
{
    CGraphicOps ops;
    LatticeView(ops, 0.25, 0.0);
    // The least lattice size is 32 pixels turned into world length at zoom 0.25 and truncated;
    // requiring more than one world unit keeps it from being mistaken for the box's zero height.
    const double least = std::trunc(ops.DeviceLengthToWorld(UT_Point(10, 0), 32.0));
    ASSERT_GT(least, 1.0);
    DT_SelectableLatticeManipulator lattice;
    lattice.Init(ops, LatticeBox(0, 0, 20, 0)); // a horizontal line
    const std::vector<GR_Point2d>& c = lattice.Corners();
    ASSERT_EQ(c.size(), 4u);
    // Corner 1 lies across from corner 0 in y and corner 3 across from it in x, so these
    // differences are the lattice's height and width.
    const double height = std::fabs(c[1].y - c[0].y);
    const double width = std::fabs(c[3].x - c[0].x);
    EXPECT_NEAR(height, least, 1e-3);
    // Only the zero extent is widened: the 20-unit width stays unless 32 pixels is longer.
    EXPECT_NEAR(width, std::max(20.0, least), 1e-3);
    // The box's middle, (10, 0), still maps onto itself after the widening.
    const GR_Point2d inside = lattice.TransformPoint(10, 0);
    EXPECT_NEAR(inside.x, 10, 1e-3);
    EXPECT_NEAR(inside.y, 0, 1e-3);
}

TEST(LatticeManipulatorTests, WithoutALatticePointsAreOnlyRoundedToTheGrid)
{
    // A lattice never given corners leaves points in place apart from rounding: -2/3 gives
    // floor(-682.67 + 0.5) = -683, so -683/1024.
    DT_SelectableLatticeManipulator lattice;
    const GR_Point2d p = lattice.TransformPoint(1.0 / 3.0, -2.0 / 3.0);
    EXPECT_EQ(p.x, LatticeGrid(1.0 / 3.0));
    EXPECT_EQ(p.y, LatticeGrid(-2.0 / 3.0));
}

TEST(LatticeManipulatorTests, ReferenceCornersEdgeMiddlesAndCentreMapOntoTheDraggedLattice)
{
    DT_SelectableLatticeManipulator lattice;
    // The corner order used throughout: (0, 0), up to (0, 100), across to (100, 100), down to
    // (100, 0).
    const std::vector<GR_Point2d> reference = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    const std::vector<GR_Point2d> cases[] = {
        {{10, 5}, {-20, 90}, {130, 140}, {80, -10}},  // a general quadrilateral
        {{0, 0}, {40, 100}, {60, 100}, {100, 0}},     // a trapezoid: perspective
        {{50, 0}, {0, 50}, {50, 100}, {100, 50}},     // turned a quarter
    };
    for (const auto& current : cases) {
        // SetCorners takes the dragged corners first and the reference corners second;
        // TransformPoint maps reference positions onto the current lattice.
        lattice.SetCorners(current, reference);
        for (size_t i = 0; i < 4; ++i) {
            const GR_Point2d p = lattice.TransformPoint(reference[i].x, reference[i].y);
            // The 1/2048 tolerance is half a step of the 1/1024 output grid.
            EXPECT_NEAR(p.x, current[i].x, 1.0 / 2048) << "corner " << i;
            EXPECT_NEAR(p.y, current[i].y, 1.0 / 2048) << "corner " << i;
            // The middle of reference edge i, between corners i and i + 1 with 3 wrapping to 0,
            // must land on the middle of current edge i.
            const GR_Point2d rm = 0.5 * (reference[i] + reference[(i + 1) % 4]);
            const GR_Point2d cm = 0.5 * (current[i] + current[(i + 1) % 4]);
            const GR_Point2d m = lattice.TransformPoint(rm.x, rm.y);
            EXPECT_NEAR(m.x, cm.x, 1.0 / 2048) << "edge middle " << i;
            EXPECT_NEAR(m.y, cm.y, 1.0 / 2048) << "edge middle " << i;
        }
        // The reference centre goes to the mean of the current corners; for the trapezoid that is
        // (50, 50).
        const GR_Point2d c = lattice.TransformPoint(50, 50);
        EXPECT_NEAR(c.x, (current[0].x + current[1].x + current[2].x + current[3].x) / 4, 1.0 / 2048);
        EXPECT_NEAR(c.y, (current[0].y + current[1].y + current[2].y + current[3].y) / 4, 1.0 / 2048);
    }
}

TEST(LatticeManipulatorTests, ADegenerateReferenceNeverDividesByZero)
{
    const std::vector<GR_Point2d> current = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    // Each reference has no area, yet TransformPoint must still give finite numbers for points on,
    // inside and outside it.
    const std::vector<GR_Point2d> degenerate[] = {
        {{5, 5}, {5, 5}, {5, 5}, {5, 5}},     // a point
        {{0, 0}, {0, 0}, {10, 0}, {10, 0}},   // flat along x
        {{0, 0}, {0, 10}, {0, 10}, {0, 0}},   // flat along y
        {{0, 0}, {5, 5}, {10, 10}, {2, 2}},   // all on one line
    };
    DT_SelectableLatticeManipulator lattice;
    for (const auto& reference : degenerate) {
        lattice.SetCorners(current, reference);
        for (const GR_Point2d& q : {GR_Point2d(5, 5), GR_Point2d(0, 0), GR_Point2d(-3, 7), GR_Point2d(10, 0)}) {
            const GR_Point2d p = lattice.TransformPoint(q.x, q.y);
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << q.x << " " << q.y;
        }
    }
}

TEST(LatticeManipulatorTests, HitTestPrefersTheHigherIndexAndAnEdgeMiddleOverItsCorner)
{
    // A lattice 20 pixels square on screen; pointers in device pixels, so
    // that the handles in reach are the same at any zoom and rotation.
    const GR_Point2d device[4] = {{100, 100}, {100, 120}, {120, 120}, {120, 100}};
    // expected is HitTest's code, 2 × index + kind + 1 with kind 0 for a corner and 1 for an edge
    // middle, or 0 when nothing is in reach: corner 2 is 5, the middle of edge 2 is 6.
    const struct {
        GR_Point2d pointer;
        int32_t expected;
    } cases[] = {
        {{116, 120}, 5},   // corner 2 (4 px) over the middle of edge 1 (6 px)
        {{120, 116}, 6},   // the middle of edge 2 (6 px) over corner 2 (4 px)
        {{104, 100}, 8},   // the middle of edge 3 (6 px) over corner 0 (4 px)
        {{93.1, 100}, 1},  // 6.9 px from corner 0 only
        {{92.9, 100}, 0},  // 7.1 px: out of reach
        {{300, 300}, 0},
    };
    // World corners are derived from the device ones for each view, so the same pixel distances
    // hold at rotation 40.
    for (double rotation : {0.0, 40.0}) {
        CGraphicOps ops;
        LatticeView(ops, 1.5, rotation);
        std::vector<GR_Point2d> world;
        for (const GR_Point2d& d : device)
            world.push_back(ops.DeviceToWorld(d));
        DT_SelectableLatticeManipulator lattice;
        // With no corners set nothing can be hit.
        EXPECT_EQ(lattice.HitTest(ops, device[0]), 0) << "no lattice";
        lattice.SetCorners(world, world);
        // Reach lies between 6.9 and 7.1 pixels; within reach a higher index wins over a nearer
        // handle, as in the first case, and within one index the edge middle wins.
        for (const auto& c : cases)
            EXPECT_EQ(lattice.HitTest(ops, c.pointer), c.expected)
                << "rotation " << rotation << " at " << c.pointer.x << "," << c.pointer.y;
    }
}

TEST(LatticeManipulatorTests, EdgeMiddleDragMovesBothEndsAndCornersFollowThePointer)
{
    DT_SelectableLatticeManipulator lattice;
    const std::vector<GR_Point2d> square = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    lattice.SetCorners(square, square);
    // Handle {3, 1} is the middle of edge 3, between corner 3 (10, 0) and corner 0 (0, 0), so both
    // ends move together.
    LatticeDrag(lattice, {LatticeHandle({3, 1})}, GR_Point2d(2, 3), false);
    // Later steps carry the whole displacement since the button went down.
    ASSERT_TRUE(lattice.DragPoints(GR_Point2d(5, -1), false));
    // The second offset (5, -1) replaces the first instead of adding to it: corner 0 goes from (0,
    // 0) to (5, -1) and corner 3 from (10, 0) to (15, -1).
    const std::vector<GR_Point2d> expected = {{5, -1}, {0, 10}, {10, 10}, {15, -1}};
    EXPECT_EQ(lattice.Corners(), expected);
    // PreviousCorners still holds the corners saved at the button-down, and swapping the two sets
    // undoes the drag.
    EXPECT_EQ(lattice.PreviousCorners(), square);
    lattice.SwapCorners();
    EXPECT_EQ(lattice.Corners(), square);
}

TEST(LatticeManipulatorTests, DragRefusesWhatIsNotALatticeHandleAndDoesNothingWithoutOne)
{
    DT_SelectableLatticeManipulator lattice;
    const std::vector<GR_Point2d> square = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    // There is nothing to drag before any corners are set.
    EXPECT_FALSE(lattice.DragPoints(GR_Point2d(1, 1), false)) << "no lattice";
    lattice.SetCorners(square, square);
    GR_StyledStrokeData stroke;
    // Pointers that are not lattice handles, a stroke's data and null, are refused and register
    // nothing, so the drag below fails and the corners stay as they were.
    EXPECT_FALSE(lattice.BeginPointDrag(&stroke));
    EXPECT_FALSE(lattice.BeginPointDrag(nullptr));
    EXPECT_FALSE(lattice.DragPoints(GR_Point2d(1, 1), false)) << "no drag points";
    EXPECT_EQ(lattice.Corners(), square);
}

TEST(LatticeManipulatorTests, ArrangeSetsTheDraggedCornersEvenlyOnACircleAboutTheirCentre)
{
    DT_SelectableLatticeManipulator lattice;
    const std::vector<GR_Point2d> quad = {{0, 0}, {4, 30}, {40, 36}, {32, -2}};
    // (0 + 4 + 40 + 32) / 4 = 19 and (0 + 30 + 36 - 2) / 4 = 16.
    const GR_Point2d m(19, 16); // the mean of the four corners
    lattice.SetCorners(quad, quad);
    // The middles of edges 0 and 2 take all four corners.
    LatticeDrag(lattice, {LatticeHandle({0, 1}), LatticeHandle({2, 1})}, GR_Point2d(50, 0), true);
    // With offset (50, 0) the corners land 50 from the mean, a quarter turn apart in corner order:
    // (69, 16), (19, 66), (-31, 16) and (19, -34).
    const GR_Point2d expected[4] = {{m.x + 50, m.y}, {m.x, m.y + 50}, {m.x - 50, m.y}, {m.x, m.y - 50}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(lattice.Corners()[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(lattice.Corners()[i].y, expected[i].y, 1e-9) << i;
    }
    // One dragged corner only translates, even when arranging.
    lattice.SetCorners(quad, quad);
    LatticeDrag(lattice, {LatticeHandle({1, 0})}, GR_Point2d(50, 0), true);
    // Corner 1 at (4, 30) is moved by exactly (50, 0).
    EXPECT_EQ(lattice.Corners()[1], GR_Point2d(54, 30));
}

TEST(LatticeManipulatorTests, DrawShowsTheEdgesAndRegistersEveryHandleForPicking)
{
    CGraphicOps ops;
    LatticeView(ops, 1.0, 0.0);
    RecordingCanvas canvas;
    ops.SetCanvas(&canvas);
    DT_SelectableLatticeManipulator lattice;
    lattice.Init(ops, LatticeBox(0, 0, 50, 50));
    lattice.Draw(ops, nullptr);
    // Each lattice edge is drawn as a line strip of two vertices; only those are counted.
    size_t edges = 0;
    for (const RecordedDraw& d : canvas.draws)
        if (d.op == "DrawLineStrip" && d.vertices.size() == 2)
            ++edges;
    EXPECT_EQ(edges, 4u);

    // The picking pass: eight handles, each found again by its pick colour.
    GR_PickingColorTransform picking;
    // With the picking transform set, Draw registers each handle under its own pick colour.
    ops.SetColorTransform(&picking);
    RecordingCanvas pickCanvas;
    ops.SetCanvas(&pickCanvas);
    lattice.Draw(ops, nullptr);
    // Colours 1 to 8 hold the handles in order: n = 1 is corner 0, n = 2 the middle of edge 0, up
    // to n = 8 for the middle of edge 3.
    for (uint32_t n = 1; n <= 8; ++n) {
        const auto* handle = dynamic_cast<const LatticeHandle*>(picking.FindPickable(picking.FromRGB(n)));
        ASSERT_NE(handle, nullptr) << n;
        EXPECT_EQ(handle->value.index, int32_t((n - 1) / 2));
        EXPECT_EQ(handle->value.kind, int32_t((n - 1) % 2));
    }
    // picking is destroyed before ops, so ops is reset here to stop it pointing at the local
    // transform.
    ops.SetColorTransform(nullptr);
}
