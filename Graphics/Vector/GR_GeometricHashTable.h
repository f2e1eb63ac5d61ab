#pragma once

#include "Geometry/GR_BezierPath2d.h"
#include "Geometry/GR_Box2d.h"

#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

class GR_VectorStroke;

// A uniform grid of cells over a box, each cell holding the strokes whose
// segments' control-point boxes cover it. The grid doubles on the side where
// a stroke is entered beyond it; the cell size never changes.
//
// The grid serves segments of ordinary size near the origin. A segment that
// is long, or lies far out, would cover more cells than a pen-up can afford
// to visit (a curve across the drawing range covers billions), so it goes to
// the coarse levels instead: level k has cells 2^k times as large, kept only
// where a segment was entered, and a segment enters the level at which it
// covers at most two cells each way. What a segment costs thus follows its
// extent, never the drawing's; queries visit the grid and each level in use.
class GR_GeometricHashTable {
public:
    using StrokeSet = std::set<GR_VectorStroke*>;
    using CellSet = std::set<uint32_t>;
    // The strokes of one cell, each once, in address order: a flat list, as
    // every pointer move walks a few of them.
    using Cell = std::vector<GR_VectorStroke*>;

    // Coordinates beyond this are treated as this far out, so that a stray
    // huge or non-finite coordinate neither grows anything without end nor
    // reaches an undefined integer conversion. Twice the drawing range.
    static constexpr double kCoordinateLimit = 33554432.0;
    // The grid never holds more cells than this; a stroke beyond the grid
    // then is entered into the nearest border cells instead.
    static constexpr uint64_t kMaxCells = uint64_t(1) << 22;
    // A segment enters the grid only when its box lies strictly within this
    // distance of the origin on both axes and covers at most
    // kMaxGridSpan cells each way; from the drawing-access grid (6400 wide,
    // 64 cells) growth then stops at 512 by 512 cells.
    static constexpr double kGridReach = 12800.0;
    static constexpr int64_t kMaxGridSpan = 16;

    GR_GeometricHashTable(double side, uint32_t count);
    GR_GeometricHashTable(const GR_Box2d& box, int32_t columns, int32_t rows);
    GR_GeometricHashTable(const GR_GeometricHashTable&) = delete;
    GR_GeometricHashTable& operator=(const GR_GeometricHashTable&) = delete;
    virtual ~GR_GeometricHashTable() = default;

    void Insert(GR_VectorStroke* stroke);
    void Remove(GR_VectorStroke* stroke);
    // Many strokes at once, in the order given: where thousands of pieces
    // share a crowded cell, the cell is merged or closed up once for all of
    // them instead of being shifted for each. The strokes must still hold
    // the paths they were entered with when they are removed.
    void InsertMany(const std::vector<GR_VectorStroke*>& strokes);
    void RemoveMany(const std::vector<GR_VectorStroke*>& strokes);
    void CollectNearPath(const GR_BezierPath2d& path, StrokeSet& out) const;
    // The strokes near any of the paths, each once, in address order. Each
    // cell is read once however many of the paths reach it, so that many
    // paths in one crowded cell cost that cell once.
    void CollectNearPaths(const std::vector<const GR_BezierPath2d*>& paths, std::vector<GR_VectorStroke*>& out) const;
    // The same for the strokes in the cells of any of the boxes.
    void CollectInBoxes(const std::vector<GR_Box2d>& boxes, std::vector<GR_VectorStroke*>& out) const;
    void CollectInBox(const GR_Box2d& box, StrokeSet& out) const;
    // The same strokes into a vector, each once, in address order: cheaper
    // than a set for a query that is asked on every pointer move.
    void CollectInBox(const GR_Box2d& box, std::vector<GR_VectorStroke*>& out) const;
    void GetCellsOfPath(const GR_BezierPath2d& path, CellSet& out) const;
    void GetCellsInBox(const GR_Box2d& box, CellSet& out) const;
    void Grow(const GR_Box2d& box);
    void SetUpGrid();

    const GR_Box2d& GetGridBox() const { return m_grid; }
    int32_t GetRows() const { return m_rows; }
    int32_t GetColumns() const { return m_columns; }
    double GetCellWidth() const { return m_cellWidth; }
    double GetCellHeight() const { return m_cellHeight; }
    // The strokes of one cell, or null while none was entered there.
    const Cell* GetCell(uint32_t index) const { return index < m_cells.size() ? m_cells[index].get() : nullptr; }

private:
    using CoarseLevel = std::unordered_map<uint64_t, Cell>;

    // intoBorder: a range wholly beyond the grid (only once growth is
    // capped) still lands in the nearest border cells, so strokes are
    // always entered and removed somewhere.
    void CellsInBox(const GR_Box2d& box, CellSet& out, bool intoBorder) const;
    // The clamped index range of a box; false when it is empty.
    bool CellRange(const GR_Box2d& box, bool intoBorder, int64_t& c0, int64_t& r0, int64_t& c1, int64_t& r1) const;
    // Column or row of a coordinate, truncated toward zero, before clamping.
    static int64_t CellCoordinate(double v, double origin, double size);
    // Whether a segment's box belongs in the grid rather than a coarse level.
    bool InGrid(const GR_Box2d& box) const;
    // The coarse level and cell range of a segment's box.
    static int CoarseLevelOf(const GR_Box2d& box);
    static void CoarseRange(const GR_Box2d& box, int level, int64_t& c0, int64_t& r0, int64_t& c1, int64_t& r1);
    static uint64_t CoarseKey(int64_t c, int64_t r);
    // Where a segment's box is entered: a grid cell (level -1; made when
    // create is set) or a coarse cell.
    struct CellPlace {
        int level = -1;
        uint64_t key = 0;
    };
    template <typename Visit>
    void VisitCellsOfBox(const GR_Box2d& box, bool create, Visit&& visit);
    // Adds the sorted strokes to the cell (each once), or takes them out.
    static void MergeIntoCell(Cell& cell, std::vector<GR_VectorStroke*>& added);
    static void EraseFromCell(Cell& cell, std::vector<GR_VectorStroke*>& gone);
    void CollectBox(const GR_Box2d& box, StrokeSet& out) const;
    // Calls add(cell) for every cell set the box reaches; a stroke may come
    // from several.
    template <typename Add>
    void VisitBox(const GR_Box2d& box, Add&& add) const;

    std::vector<std::unique_ptr<Cell>> m_cells;
    GR_Box2d m_grid;
    int32_t m_rows = 0;
    int32_t m_columns = 0;
    double m_cellWidth = 0.0;
    double m_cellHeight = 0.0;
    std::vector<CoarseLevel> m_coarse;
};
