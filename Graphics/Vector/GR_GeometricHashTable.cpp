/*
 * Keeps strokes findable by area, in a uniform grid that doubles outward plus sparse coarse levels
 * keyed by packed cell coordinates, with every coordinate first clamped to kCoordinateLimit.
 * InsertMany grows the grid to cover a stroke's in-grid segment boxes, then routes each segment
 * box through VisitCellsOfBox, either to the grid cells it covers or to its coarse level. It
 * gathers the strokes per cell and merges them once. RemoveMany follows the same routing without
 * creating cells and drops coarse cells it empties. Queries go through VisitBox, which reads the
 * grid and then every coarse level in use.
 */
#include "Vector/GR_GeometricHashTable.h"

#include "Vector/GR_VectorStroke.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace GR_HashGrid {

// Positive infinity falls to the high limit through std::min, so every result lies in
// [-kCoordinateLimit, kCoordinateLimit].
double Clamp(double v)
{
    // NaN compares false both ways and lands on the low limit.
    if (!(v > -GR_GeometricHashTable::kCoordinateLimit))
        return -GR_GeometricHashTable::kCoordinateLimit;
    return std::min(v, GR_GeometricHashTable::kCoordinateLimit);
}

// Each bound is clamped on its own; the empty flag is copied as it was.
GR_Box2d ClampBox(const GR_Box2d& box)
{
    GR_Box2d b = box;
    b.minX = Clamp(b.minX);
    b.minY = Clamp(b.minY);
    b.maxX = Clamp(b.maxX);
    b.maxY = Clamp(b.maxY);
    return b;
}

// Cells of coarse level k are kCoarseBase * 2^k units a side; powers of two
// keep the cell coordinates exact.
constexpr double kCoarseBase = 128.0;
// Enough levels for a box across twice the coordinate limit.
constexpr int kCoarseLevels = 20;

// 128 * 2^level, for example 1024 at level 3 and 67108864 at level 19, which spans twice the
// coordinate limit.
double CoarseSize(int level) { return std::ldexp(kCoarseBase, level); }

// The closed box of the control points of segment i.
GR_Box2d SegmentBox(const GR_BezierPath2d& path, int i)
{
    // Points from anchors[i] through anchors[i + 1] inclusive, so the anchor shared by two
    // segments lies in both boxes; clamping keeps the coarse level and its floor conversions
    // bounded.
    GR_Box2d box;
    for (int p = path.anchors[i]; p <= path.anchors[i + 1]; ++p)
        box.AddPoint(path.GetPoint(p), 1);
    return ClampBox(box);
}

} // namespace GR_HashGrid

// A square grid centred on the origin with count cells each way; side 6400 and count 64 give
// 100-unit cells from -3200 to 3200.
GR_GeometricHashTable::GR_GeometricHashTable(double side, uint32_t count)
    : m_rows(int32_t(count)), m_columns(int32_t(count))
{
    m_grid.AddPoint(GR_Point2d(-side * 0.5, -side * 0.5), 1);
    m_grid.AddPoint(GR_Point2d(side * 0.5, side * 0.5), 1);
    SetUpGrid();
}

GR_GeometricHashTable::GR_GeometricHashTable(const GR_Box2d& box, int32_t columns, int32_t rows)
    : m_grid(box), m_rows(rows), m_columns(columns)
{
    SetUpGrid();
}

// The box is rebuilt from the origin and the cell counts times the cell size. The resize keeps
// existing cells up to the new count and fills any new slots with null pointers.
void GR_GeometricHashTable::SetUpGrid()
{
    const double minX = m_grid.minX;
    const double minY = m_grid.minY;
    m_cellWidth = (m_grid.maxX - minX) / m_columns;
    m_cellHeight = (m_grid.maxY - minY) / m_rows;
    GR_Box2d grid;
    grid.AddPoint(GR_Point2d(minX, minY), 1);
    grid.AddPoint(GR_Point2d(minX + m_columns * m_cellWidth, minY + m_rows * m_cellHeight), 0);
    m_grid = grid;
    m_cells.resize(size_t(m_columns) * size_t(m_rows));
}

// The conversion truncates toward zero, so -0.5 gives column 0 rather than -1; CellRange clamps
// below 0 anyway, so this makes no difference there.
int64_t GR_GeometricHashTable::CellCoordinate(double v, double origin, double size)
{
    const double c = (GR_HashGrid::Clamp(v) - origin) / size;
    // The grid is capped, so anything this far out is clamped afterwards.
    if (!(c > -2147483647.0))
        return -2147483647;
    if (c > 2147483647.0)
        return 2147483647;
    return int64_t(c);
}

void GR_GeometricHashTable::GetCellsInBox(const GR_Box2d& box, CellSet& out) const { CellsInBox(box, out, false); }

// With minX 0, 100-unit cells and 10 columns, a box from -50 to 1250 gives columns 0..9. A box
// from 1100 to 1200 gives 11..9, which is empty, unless intoBorder pulls it to 9..9.
bool GR_GeometricHashTable::CellRange(const GR_Box2d& box, bool intoBorder, int64_t& c0, int64_t& r0, int64_t& c1,
                                      int64_t& r1) const
{
    if (box.empty || m_columns <= 0 || m_rows <= 0)
        return false;
    c0 = CellCoordinate(box.minX, m_grid.minX, m_cellWidth);
    r0 = CellCoordinate(box.minY, m_grid.minY, m_cellHeight);
    c1 = CellCoordinate(box.maxX, m_grid.minX, m_cellWidth);
    r1 = CellCoordinate(box.maxY, m_grid.minY, m_cellHeight);
    c1 = std::min<int64_t>(c1, m_columns - 1);
    r1 = std::min<int64_t>(r1, m_rows - 1);
    c0 = std::max<int64_t>(c0, 0);
    r0 = std::max<int64_t>(r0, 0);
    if (intoBorder) {
        c0 = std::min<int64_t>(c0, m_columns - 1);
        r0 = std::min<int64_t>(r0, m_rows - 1);
        c1 = std::max<int64_t>(c1, 0);
        r1 = std::max<int64_t>(r1, 0);
    }
    return c0 <= c1 && r0 <= r1;
}

void GR_GeometricHashTable::CellsInBox(const GR_Box2d& box, CellSet& out, bool intoBorder) const
{
    int64_t c0 = 0, r0 = 0, c1 = -1, r1 = -1;
    if (!CellRange(box, intoBorder, c0, r0, c1, r1))
        return;
    for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c)
            out.insert(uint32_t(r * m_columns + c));
}

// Boxes outside the grid add nothing here, and segments kept on coarse levels are never reported
// as cells.
void GR_GeometricHashTable::GetCellsOfPath(const GR_BezierPath2d& path, CellSet& out) const
{
    for (int i = 0; i < path.SegmentCount(); ++i) {
        GR_Box2d box;
        for (int p = path.anchors[i]; p <= path.anchors[i + 1]; ++p)
            box.AddPoint(path.GetPoint(p), 1);
        CellsInBox(box, out, false);
    }
}

// The span allows 15 cell widths, because a box that long can still touch 16 cells when its ends
// fall part-way into cells. With 100-unit cells a 1500-wide box stays in the grid and a 1501-wide
// one goes coarse.
bool GR_GeometricHashTable::InGrid(const GR_Box2d& box) const
{
    if (box.empty)
        return false;
    const bool near = box.minX > -kGridReach && box.maxX < kGridReach && box.minY > -kGridReach &&
                      box.maxY < kGridReach;
    // Measured by size, not by position in the grid, so that growth never
    // changes where a segment was entered.
    const double span = double(kMaxGridSpan - 1);
    return near && box.maxX - box.minX <= span * m_cellWidth && box.maxY - box.minY <= span * m_cellHeight;
}

// Picks the smallest level whose cell is at least the extent, capped at level 19. An extent of 300
// passes 128 and 256 and stops at level 2 (512).
int GR_GeometricHashTable::CoarseLevelOf(const GR_Box2d& box)
{
    // A box no larger than a cell covers at most two cells each way.
    const double extent = std::max(box.maxX - box.minX, box.maxY - box.minY);
    int level = 0;
    while (level + 1 < GR_HashGrid::kCoarseLevels && GR_HashGrid::CoarseSize(level) < extent)
        ++level;
    return level;
}

// Floor rather than truncation, so -10 at size 128 falls in cell -1. Coarse cells are anchored at
// the origin, not at the grid box.
void GR_GeometricHashTable::CoarseRange(const GR_Box2d& box, int level, int64_t& c0, int64_t& r0, int64_t& c1,
                                        int64_t& r1)
{
    const double size = GR_HashGrid::CoarseSize(level);
    c0 = int64_t(std::floor(box.minX / size));
    r0 = int64_t(std::floor(box.minY / size));
    c1 = int64_t(std::floor(box.maxX / size));
    r1 = int64_t(std::floor(box.maxY / size));
}

// Column in the high 32 bits, row in the low, each as a 32-bit two's-complement value; VisitBox
// decodes them with the same casts. Clamped coordinates keep even level 0 within 262144 cells of
// the origin.
uint64_t GR_GeometricHashTable::CoarseKey(int64_t c, int64_t r)
{
    return (uint64_t(uint32_t(int32_t(c))) << 32) | uint64_t(uint32_t(int32_t(r)));
}

template <typename Visit>
void GR_GeometricHashTable::VisitCellsOfBox(const GR_Box2d& box, bool create, Visit&& visit)
{
    // Grid boxes use intoBorder, so a box past a capped grid still lands in border cells. Routing
    // depends only on the box and the fixed cell size, so insert and remove pick the same place.
    if (InGrid(box)) {
        int64_t c0 = 0, r0 = 0, c1 = -1, r1 = -1;
        if (!CellRange(box, true, c0, r0, c1, r1))
            return;
        for (int64_t r = r0; r <= r1; ++r) {
            for (int64_t c = c0; c <= c1; ++c) {
                std::unique_ptr<Cell>& cell = m_cells[size_t(r * m_columns + c)];
                if (!cell && create)
                    cell = std::make_unique<Cell>();
                if (cell)
                    visit(*cell, CellPlace{});
            }
        }
        return;
    }
    if (box.empty)
        return;
    const int level = CoarseLevelOf(box);
    // Sized only while no coarse cell exists, so no pointer to a coarse cell can be invalidated by
    // this resize.
    if (m_coarse.empty())
        m_coarse.resize(GR_HashGrid::kCoarseLevels);
    CoarseLevel& cells = m_coarse[size_t(level)];
    int64_t c0 = 0, r0 = 0, c1 = -1, r1 = -1;
    CoarseRange(box, level, c0, r0, c1, r1);
    for (int64_t r = r0; r <= r1; ++r) {
        for (int64_t c = c0; c <= c1; ++c) {
            const uint64_t key = CoarseKey(c, r);
            if (create) {
                visit(cells[key], CellPlace{level, key});
                continue;
            }
            const auto it = cells.find(key);
            if (it != cells.end())
                visit(it->second, CellPlace{level, key});
        }
    }
}

// The cell must already be sorted and unique. added can repeat a stroke when several of its
// segments meet the cell. Cell {A,C} plus {B,C} merges to {A,B,C,C} and ends as {A,B,C}.
void GR_GeometricHashTable::MergeIntoCell(Cell& cell, std::vector<GR_VectorStroke*>& added)
{
    std::sort(added.begin(), added.end());
    added.erase(std::unique(added.begin(), added.end()), added.end());
    if (added.size() == 1) {
        const auto at = std::lower_bound(cell.begin(), cell.end(), added.front());
        if (at == cell.end() || *at != added.front())
            cell.insert(at, added.front());
        return;
    }
    const size_t old = cell.size();
    cell.insert(cell.end(), added.begin(), added.end());
    std::inplace_merge(cell.begin(), cell.begin() + long(old), cell.end());
    cell.erase(std::unique(cell.begin(), cell.end()), cell.end());
}

// The walk only advances past smaller entries and skips equal ones, so repeats in gone are
// harmless; cell {A,B,C} less {B,B} becomes {A,C}.
void GR_GeometricHashTable::EraseFromCell(Cell& cell, std::vector<GR_VectorStroke*>& gone)
{
    std::sort(gone.begin(), gone.end());
    if (gone.size() == 1) {
        const auto at = std::lower_bound(cell.begin(), cell.end(), gone.front());
        if (at != cell.end() && *at == gone.front())
            cell.erase(at);
        return;
    }
    // One pass closes up the cell, however many strokes leave it.
    auto next = gone.begin();
    auto out = cell.begin();
    for (auto it = cell.begin(); it != cell.end(); ++it) {
        while (next != gone.end() && *next < *it)
            ++next;
        if (next != gone.end() && *next == *it)
            continue;
        *out++ = *it;
    }
    cell.erase(out, cell.end());
}

template <typename Add>
void GR_GeometricHashTable::VisitBox(const GR_Box2d& requested, Add&& add) const
{
    // The grid part uses no intoBorder, so a query box lying wholly beyond the grid reads no grid
    // cell there.
    if (requested.empty)
        return;
    const GR_Box2d box = GR_HashGrid::ClampBox(requested);
    int64_t c0 = 0, r0 = 0, c1 = -1, r1 = -1;
    if (CellRange(box, false, c0, r0, c1, r1)) {
        for (int64_t r = r0; r <= r1; ++r) {
            for (int64_t c = c0; c <= c1; ++c) {
                if (const Cell* cell = m_cells[size_t(r * m_columns + c)].get())
                    add(*cell);
            }
        }
    }
    for (size_t level = 0; level < m_coarse.size(); ++level) {
        const CoarseLevel& cells = m_coarse[level];
        if (cells.empty())
            continue;
        CoarseRange(box, int(level), c0, r0, c1, r1);
        // Whichever is fewer: the cells the box covers, or those in use.
        const double covered = double(c1 - c0 + 1) * double(r1 - r0 + 1);
        // A box covering 3 by 3 cells at a level holding 4 cells scans those 4 map entries instead
        // of making 9 lookups.
        if (covered > double(cells.size())) {
            for (const auto& [key, strokes] : cells) {
                const int64_t c = int32_t(uint32_t(key >> 32));
                const int64_t r = int32_t(uint32_t(key));
                if (c >= c0 && c <= c1 && r >= r0 && r <= r1)
                    add(strokes);
            }
            continue;
        }
        for (int64_t r = r0; r <= r1; ++r) {
            for (int64_t c = c0; c <= c1; ++c) {
                const auto it = cells.find(CoarseKey(c, r));
                if (it != cells.end())
                    add(it->second);
            }
        }
    }
}

void GR_GeometricHashTable::CollectBox(const GR_Box2d& box, StrokeSet& out) const
{
    VisitBox(box, [&](const Cell& cell) { out.insert(cell.begin(), cell.end()); });
}

// Each pass doubles one side, testing maxX, maxY, minX and minY in that order, until the box fits
// or the cell cap is reached. The max tests use >= because a coordinate equal to the maximum would
// map one column or row past the end.
void GR_GeometricHashTable::Grow(const GR_Box2d& requested)
{
    if (requested.empty)
        return;
    const GR_Box2d box = GR_HashGrid::ClampBox(requested);
    // Iterative form of the restart-from-the-first-test recursion.
    for (;;) {
        int side = -1;
        if (box.maxX >= m_grid.maxX)
            side = 0;
        else if (box.maxY >= m_grid.maxY)
            side = 1;
        else if (box.minX < m_grid.minX)
            side = 2;
        else if (box.minY < m_grid.minY)
            side = 3;
        if (side < 0)
            return;
        // The grid stops doubling once doubling it would pass kMaxCells; 2048 by 1024 may still
        // double to 2048 by 2048.
        if (uint64_t(m_columns) * uint64_t(m_rows) * 2 > kMaxCells)
            return;
        // SetUpGrid sizes the emptied vector with null pointers, and the unique_ptrs are moved in
        // afterwards, so each Cell keeps its address.
        std::vector<std::unique_ptr<Cell>> old = std::move(m_cells);
        m_cells.clear();
        const int32_t oldColumns = m_columns;
        const int32_t oldRows = m_rows;
        const double width = m_grid.maxX - m_grid.minX;
        const double height = m_grid.maxY - m_grid.minY;
        int32_t shiftColumns = 0;
        int32_t shiftRows = 0;
        switch (side) {
        case 0: m_columns *= 2; m_grid.maxX += width; break;
        case 1: m_rows *= 2; m_grid.maxY += height; break;
        // When the grid grows on the low side, the old cells move into the upper half; with 64 old
        // columns, old column 0 becomes column 64.
        case 2: m_columns *= 2; m_grid.minX -= width; shiftColumns = oldColumns; break;
        default: m_rows *= 2; m_grid.minY -= height; shiftRows = oldRows; break;
        }
        const double cellWidth = m_cellWidth;
        const double cellHeight = m_cellHeight;
        SetUpGrid();
        // Keep the cell size exact; the doubled extent divides evenly.
        m_cellWidth = cellWidth;
        m_cellHeight = cellHeight;
        for (int32_t r = 0; r < oldRows; ++r)
            for (int32_t c = 0; c < oldColumns; ++c)
                m_cells[size_t(r + shiftRows) * m_columns + size_t(c + shiftColumns)] =
                    std::move(old[size_t(r) * oldColumns + size_t(c)]);
    }
}

void GR_GeometricHashTable::Insert(GR_VectorStroke* stroke) { InsertMany({stroke}); }

void GR_GeometricHashTable::Remove(GR_VectorStroke* stroke) { RemoveMany({stroke}); }

// Only in-grid boxes widen the reach, so coarse segments never grow the grid. Growing before a
// stroke is visited keeps its cell indices current. Coarse cells stay valid as map keys too,
// because inserting into an unordered_map keeps references to existing elements valid.
void GR_GeometricHashTable::InsertMany(const std::vector<GR_VectorStroke*>& strokes)
{
    // Cells keep their place when the grid grows (it moves them whole), so
    // they can be gathered while later strokes still grow it.
    std::unordered_map<Cell*, std::vector<GR_VectorStroke*>> added;
    for (GR_VectorStroke* stroke : strokes) {
        const GR_BezierPath2d& path = stroke->GetPath();
        GR_Box2d reach;
        for (int i = 0; i < path.SegmentCount(); ++i) {
            const GR_Box2d box = GR_HashGrid::SegmentBox(path, i);
            if (InGrid(box))
                reach.AddBox(box);
        }
        Grow(reach);
        for (int i = 0; i < path.SegmentCount(); ++i) {
            VisitCellsOfBox(GR_HashGrid::SegmentBox(path, i), true,
                            [&](Cell& cell, CellPlace) { added[&cell].push_back(stroke); });
        }
    }
    for (auto& [cell, list] : added)
        MergeIntoCell(*cell, list);
}

// No cells are created here. Grid cells stay allocated when emptied, while the recorded place lets
// an emptied coarse cell be erased, which affects no other gathered cell.
void GR_GeometricHashTable::RemoveMany(const std::vector<GR_VectorStroke*>& strokes)
{
    struct Leaving {
        CellPlace place;
        std::vector<GR_VectorStroke*> strokes;
    };
    std::unordered_map<Cell*, Leaving> gone;
    for (GR_VectorStroke* stroke : strokes) {
        const GR_BezierPath2d& path = stroke->GetPath();
        for (int i = 0; i < path.SegmentCount(); ++i) {
            VisitCellsOfBox(GR_HashGrid::SegmentBox(path, i), false, [&](Cell& cell, CellPlace place) {
                Leaving& leaving = gone[&cell];
                leaving.place = place;
                leaving.strokes.push_back(stroke);
            });
        }
    }
    for (auto& [cell, leaving] : gone) {
        EraseFromCell(*cell, leaving.strokes);
        // Coarse cells are kept only while they hold a stroke.
        if (cell->empty() && leaving.place.level >= 0)
            m_coarse[size_t(leaving.place.level)].erase(leaving.place.key);
    }
}

// A cell reached by several segments is read again each time; the set keeps each stroke once.
void GR_GeometricHashTable::CollectNearPath(const GR_BezierPath2d& path, StrokeSet& out) const
{
    for (int i = 0; i < path.SegmentCount(); ++i)
        CollectBox(GR_HashGrid::SegmentBox(path, i), out);
}

void GR_GeometricHashTable::CollectNearPaths(const std::vector<const GR_BezierPath2d*>& paths,
                                             std::vector<GR_VectorStroke*>& out) const
{
    std::vector<GR_Box2d> boxes;
    for (const GR_BezierPath2d* path : paths) {
        for (int i = 0; i < path->SegmentCount(); ++i)
            boxes.push_back(GR_HashGrid::SegmentBox(*path, i));
    }
    CollectInBoxes(boxes, out);
}

// Only the part appended here is sorted and deduplicated, so a stroke already in out before the
// call can appear twice.
void GR_GeometricHashTable::CollectInBoxes(const std::vector<GR_Box2d>& boxes, std::vector<GR_VectorStroke*>& out) const
{
    std::unordered_set<const Cell*> read;
    const size_t first = out.size();
    for (const GR_Box2d& box : boxes) {
        VisitBox(box, [&](const Cell& cell) {
            if (read.insert(&cell).second)
                out.insert(out.end(), cell.begin(), cell.end());
        });
    }
    std::sort(out.begin() + long(first), out.end());
    out.erase(std::unique(out.begin() + long(first), out.end()), out.end());
}

void GR_GeometricHashTable::CollectInBox(const GR_Box2d& box, StrokeSet& out) const { CollectBox(box, out); }

void GR_GeometricHashTable::CollectInBox(const GR_Box2d& box, std::vector<GR_VectorStroke*>& out) const
{
    const size_t first = out.size();
    VisitBox(box, [&](const Cell& cell) { out.insert(out.end(), cell.begin(), cell.end()); });
    std::sort(out.begin() + long(first), out.end());
    out.erase(std::unique(out.begin() + long(first), out.end()), out.end());
}
