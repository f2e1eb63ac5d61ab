// The stroke grid: cells of boxes and paths, growth on every side, and the
// limits that keep stray coordinates from growing it without end.

#include "support/VectorTestSupport.h"

#include "Vector/GR_GeometricHashTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Both corners are added as closed points, so equal corners give a box of one point.
GR_Box2d Box(double x0, double y0, double x1, double y1)
{
    GR_Box2d b;
    b.AddPoint(GR_Point2d(x0, y0), 1);
    b.AddPoint(GR_Point2d(x1, y1), 1);
    return b;
}

// Uses a fresh set, so the result holds only the cells of this box.
GR_GeometricHashTable::CellSet Cells(const GR_GeometricHashTable& table, const GR_Box2d& box)
{
    GR_GeometricHashTable::CellSet cells;
    table.GetCellsInBox(box, cells);
    return cells;
}

} // namespace

TEST(GeometricHashTable, CellsOfTheDrawingAccessGrid)
{
    // 6400 across in 64 columns gives cells 100 wide, and the grid runs from -3200 to 3200 with
    // its maximum side open.
    GR_GeometricHashTable table(6400.0, 64);
    EXPECT_EQ(table.GetCellWidth(), 100.0);
    EXPECT_EQ(table.GetGridBox().minX, -3200.0);
    EXPECT_EQ(table.GetGridBox().maxX, 3200.0);
    EXPECT_EQ(table.GetGridBox().maxXClosed, 0);
    // (0, 0) lies (0 + 3200) / 100 = 32 cells from each minimum side, giving index 32 * 64 + 32 =
    // 2080.
    EXPECT_EQ(Cells(table, Box(0, 0, 10, 10)), (GR_GeometricHashTable::CellSet{32 * 64 + 32}));
    EXPECT_EQ(Cells(table, Box(-3200, -3200, -3190, -3190)), (GR_GeometricHashTable::CellSet{0}));
    // A box wholly beyond the open maximum edge touches no cell, and neither does an empty box.
    EXPECT_TRUE(Cells(table, Box(3300, 0, 3400, 10)).empty()) << "wholly beyond the maximum edge";
    EXPECT_TRUE(Cells(table, GR_Box2d()).empty());

    GR_BezierPath2d path;
    path.AddLine(GR_Point2d(0, 0), GR_Point2d(250, 0));
    GR_GeometricHashTable::CellSet cells;
    table.GetCellsOfPath(path, cells);
    // The line from x = 0 to 250 touches columns 32, 33 and 34 of row 32; each step to the right
    // adds 1 to the index.
    EXPECT_EQ(cells, (GR_GeometricHashTable::CellSet{32 * 64 + 32, 32 * 64 + 33, 32 * 64 + 34}));
}

TEST(GeometricHashTable, GrowsRightAndLeftKeepingEveryStroke)
{
    GR_GeometricHashTable table(6400.0, 64);
    std::unique_ptr<GR_VectorStroke> early(MakeLine(10, 10, 20, 20));
    table.Insert(early.get());
    // This stroke passes the maximum x of 3200, so the grid grows right by its whole width: 128
    // columns and maxX 3200 + 6400 = 9600, with cells still 100 wide.
    std::unique_ptr<GR_VectorStroke> right(MakeLine(3000, 0, 3250, 0));
    table.Insert(right.get());
    EXPECT_EQ(table.GetColumns(), 128);
    EXPECT_EQ(table.GetGridBox().maxX, 9600.0);
    EXPECT_EQ(table.GetCellWidth(), 100.0);
    GR_GeometricHashTable::StrokeSet found;
    table.CollectInBox(Box(12, 12, 13, 13), found);
    EXPECT_EQ(found.count(early.get()), 1u);

    // Growing left now adds the current width of 128 * 100 = 12800, so minX becomes -3200 - 12800
    // = -16000 and the columns double to 256.
    std::unique_ptr<GR_VectorStroke> left(MakeLine(-3250, 0, -3000, 0));
    table.Insert(left.get());
    EXPECT_EQ(table.GetColumns(), 256);
    EXPECT_EQ(table.GetGridBox().minX, -16000.0) << "extended by its whole width";
    found.clear();
    table.CollectInBox(Box(12, 12, 13, 13), found);
    EXPECT_EQ(found, (GR_GeometricHashTable::StrokeSet{early.get()})) << "old cells moved by 128 columns";
    found.clear();
    table.CollectNearPath(right->GetPath(), found);
    EXPECT_EQ(found.count(right.get()), 1u);

    // Remove takes the stroke out of every cell it was in.
    table.Remove(early.get());
    found.clear();
    table.CollectInBox(Box(12, 12, 13, 13), found);
    EXPECT_TRUE(found.empty());
}

TEST(GeometricHashTable, StrokeOnTheMaximumEdgeGrowsTheGrid)
{
    GR_GeometricHashTable table(6400.0, 64);
    // The line ends exactly at 3200 on the open maximum side, so the grid must grow to hold it.
    std::unique_ptr<GR_VectorStroke> edge(MakeLine(3100, 0, 3200, 0));
    table.Insert(edge.get());
    EXPECT_EQ(table.GetColumns(), 128);
    EXPECT_EQ(table.GetRows(), 64);
}

TEST(GeometricHashTable, CollectAddsToTheCallersSetAndSeesOnlyTouchedCells)
{
    GR_GeometricHashTable table(6400.0, 64);
    std::unique_ptr<GR_VectorStroke> a(MakeLine(10, 10, 20, 20));
    std::unique_ptr<GR_VectorStroke> b(MakeLine(510, 10, 520, 20));
    table.Insert(a.get());
    table.Insert(b.get());
    // The set already holds b, so finding a as well gives two.
    GR_GeometricHashTable::StrokeSet out{b.get()};
    table.CollectInBox(Box(0, 0, 50, 50), out);
    EXPECT_EQ(out.size(), 2u) << "adds without clearing";
    out.clear();
    // Nothing lies in this box, although part of it is inside the grid.
    table.CollectInBox(Box(3000, -100, 3500, 100), out);
    EXPECT_TRUE(out.empty());
    out.clear();
    // Starting at x = 450, the box reaches b at 510 but not a at 20.
    table.CollectInBox(Box(450, 0, 10000, 50), out);
    EXPECT_EQ(out, (GR_GeometricHashTable::StrokeSet{b.get()}));
}

TEST(GeometricHashTable, HugeAndNonFiniteCoordinatesStayBounded)
{
    GR_GeometricHashTable table(6400.0, 64);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Coordinates far beyond the grid, infinite or not a number must not push the grid past
    // kMaxCells, yet each stroke must still be found and removed.
    struct Case {
        double x0, y0, x1, y1;
    } cases[] = {{0, 0, 1e30, 0}, {-1e30, -1e30, 0, 0}, {0, 0, inf, 1}, {-inf, 0, 0, 1}, {nan, nan, 1, 1}};
    std::vector<std::unique_ptr<GR_VectorStroke>> strokes;
    for (const Case& c : cases) {
        GR_BezierPath2d path;
        path.AddLine(GR_Point2d(c.x0, c.y0), GR_Point2d(c.x1, c.y1));
        strokes.push_back(std::make_unique<GR_VectorStroke>());
        strokes.back()->data.path = path; // unsnapped, as a damaged stroke could be
        table.Insert(strokes.back().get());
        EXPECT_LE(uint64_t(table.GetColumns()) * uint64_t(table.GetRows()), GR_GeometricHashTable::kMaxCells);
    }
    GR_GeometricHashTable::StrokeSet out;
    table.CollectInBox(Box(-1e300, -1e300, 1e300, 1e300), out);
    EXPECT_EQ(out.size(), strokes.size()) << "every stroke was entered somewhere";
    for (auto& s : strokes)
        table.Remove(s.get());
    out.clear();
    table.CollectInBox(Box(-1e300, -1e300, 1e300, 1e300), out);
    EXPECT_TRUE(out.empty());
}

TEST(GeometricHashTable, ACurveAcrossTheDrawingRangeStaysCheap)
{
    GR_GeometricHashTable table(6400.0, 64);
    std::unique_ptr<GR_VectorStroke> near(MakeLine(10, 10, 20, 20));
    table.Insert(near.get());
    GR_Bezier2d curve;
    // The curve's box spans 16e6 across, far wider than the grid.
    curve.points[0] = GR_Point2d(-8.0e6, 1.0e6);
    curve.points[1] = GR_Point2d(-8.0e6, 8.0e6);
    curve.points[2] = GR_Point2d(8.0e6, 8.0e6);
    curve.points[3] = GR_Point2d(8.0e6, 1.0e6);
    auto far = std::make_unique<GR_VectorStroke>();
    far->data.path.AddSegment(curve);
    table.Insert(far.get());
    EXPECT_LE(uint64_t(table.GetColumns()) * uint64_t(table.GetRows()), uint64_t(64 * 64))
        << "the grid does not grow for it";

    GR_GeometricHashTable::StrokeSet out;
    // A point inside the curve's box but far outside the grid still finds the curve.
    table.CollectInBox(Box(7.9e6, 7.0e6, 7.9e6, 7.0e6), out);
    EXPECT_EQ(out, (GR_GeometricHashTable::StrokeSet{far.get()}));
    out.clear();
    table.CollectInBox(Box(0, -5.0e6, 1, -5.0e6), out);
    EXPECT_TRUE(out.empty()) << "well away from its box";
    out.clear();
    table.CollectInBox(Box(12, 12, 13, 13), out);
    EXPECT_EQ(out.count(near.get()), 1u);

    // After removing it, only the near stroke is found anywhere.
    table.Remove(far.get());
    out.clear();
    table.CollectInBox(Box(-1e300, -1e300, 1e300, 1e300), out);
    EXPECT_EQ(out, (GR_GeometricHashTable::StrokeSet{near.get()}));
}

// Strokes of every size, near and far, entered and removed in turn: each is
// found wherever its segments' boxes reach, and none is left once removed.
TEST(GeometricHashTable, EveryStrokeIsFoundUntilItIsRemoved)
{
    GR_GeometricHashTable table(6400.0, 64);
    uint32_t seed = 12345;
    // A small deterministic generator: the top 24 bits of the state give a value in [0, 1), which
    // is mapped to [-range, range).
    auto next = [&seed](double range) {
        seed = seed * 1664525u + 1013904223u;
        return (double(seed >> 8) / double(1u << 24) * 2.0 - 1.0) * range;
    };
    // The ranges cycle from within the starting grid to far beyond it.
    const double ranges[] = {500.0, 5000.0, 20000.0, 1.0e6, 1.6e7};
    std::vector<std::unique_ptr<GR_VectorStroke>> strokes;
    for (int i = 0; i < 400; ++i) {
        const double range = ranges[i % 5];
        const double x = next(range);
        const double y = next(range);
        // Size is up to half the range, and next(size) offsets the other points by up to size
        // either way.
        const double size = std::fabs(next(range)) * 0.5;
        strokes.emplace_back(MakePolyline({GR_Point2d(x, y), GR_Point2d(x + size, y + next(size)),
                                           GR_Point2d(x - next(size), y + size)}));
        table.Insert(strokes.back().get());
    }
    for (size_t i = 0; i < strokes.size(); ++i) {
        const GR_BezierPath2d& path = strokes[i]->GetPath();
        for (int p = 0; p < path.PointCount(); ++p) {
            const GR_Point2d point = path.GetPoint(p);
            GR_GeometricHashTable::StrokeSet out;
            // A one-point box at each path point must find the stroke that passes through it.
            table.CollectInBox(Box(point.x, point.y, point.x, point.y), out);
            ASSERT_EQ(out.count(strokes[i].get()), 1u) << i << " at point " << p;
            // The list form gives the same strokes, each once, after what
            // the list already held.
            std::vector<GR_VectorStroke*> listed{nullptr};
            table.CollectInBox(Box(point.x - 40, point.y - 40, point.x + 40, point.y + 40), listed);
            GR_GeometricHashTable::StrokeSet wider;
            table.CollectInBox(Box(point.x - 40, point.y - 40, point.x + 40, point.y + 40), wider);
            ASSERT_EQ(listed.front(), nullptr);
            // The list must also follow the set's iteration order.
            ASSERT_EQ(std::vector<GR_VectorStroke*>(listed.begin() + 1, listed.end()),
                      std::vector<GR_VectorStroke*>(wider.begin(), wider.end()))
                << i << " at point " << p;
        }
        GR_GeometricHashTable::StrokeSet out;
        table.CollectNearPath(path, out);
        ASSERT_EQ(out.count(strokes[i].get()), 1u) << i;
    }
    // Removing every even-indexed stroke must leave exactly the odd ones.
    for (size_t i = 0; i < strokes.size(); i += 2)
        table.Remove(strokes[i].get());
    GR_GeometricHashTable::StrokeSet all;
    table.CollectInBox(Box(-1e300, -1e300, 1e300, 1e300), all);
    EXPECT_EQ(all.size(), strokes.size() / 2);
    for (size_t i = 0; i < strokes.size(); ++i)
        EXPECT_EQ(all.count(strokes[i].get()), i % 2) << i;
    // Even with strokes out to 1.6e7, the grid stays at or under 512 by 512 cells.
    EXPECT_LE(uint64_t(table.GetColumns()) * uint64_t(table.GetRows()), uint64_t(512 * 512));
}
