#pragma once

#include "Geometry/GR_BezierPath2d.h"
#include "Geometry/GR_Box2d.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class GR_VectorStroke;

// A uniform grid of cells over a box, each cell holding the strokes whose
// segments' control-point boxes cover it. The grid doubles on the side where
// a stroke is entered beyond it; the cell size never changes.
class GR_GeometricHashTable {
public:
    using StrokeSet = std::set<GR_VectorStroke*>;
    using CellSet = std::set<uint32_t>;

    // Coordinates beyond this are treated as this far out, so that a stray
    // huge or non-finite coordinate neither grows the grid without end nor
    // reaches an undefined integer conversion.
    static constexpr double kCoordinateLimit = 1.0e7;
    // The grid never holds more cells than this; a stroke beyond the grid
    // then is entered into the nearest border cells instead.
    static constexpr uint64_t kMaxCells = uint64_t(1) << 22;

    GR_GeometricHashTable(double side, uint32_t count);
    GR_GeometricHashTable(const GR_Box2d& box, int32_t columns, int32_t rows);
    GR_GeometricHashTable(const GR_GeometricHashTable&) = delete;
    GR_GeometricHashTable& operator=(const GR_GeometricHashTable&) = delete;
    virtual ~GR_GeometricHashTable() = default;

    void Insert(GR_VectorStroke* stroke);
    void Remove(GR_VectorStroke* stroke);
    void CollectNearPath(const GR_BezierPath2d& path, StrokeSet& out) const;
    void CollectInBox(const GR_Box2d& box, StrokeSet& out) const;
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
    const StrokeSet* GetCell(uint32_t index) const { return index < m_cells.size() ? m_cells[index].get() : nullptr; }

private:
    // intoBorder: a range wholly beyond the grid (only once growth is
    // capped) still lands in the nearest border cells, so strokes are
    // always entered and removed somewhere.
    void CellsInBox(const GR_Box2d& box, CellSet& out, bool intoBorder) const;
    void CellsOfPath(const GR_BezierPath2d& path, CellSet& out, bool intoBorder) const;
    // Column or row of a coordinate, truncated toward zero, before clamping.
    static int64_t CellCoordinate(double v, double origin, double size);

    std::vector<std::unique_ptr<StrokeSet>> m_cells;
    GR_Box2d m_grid;
    int32_t m_rows = 0;
    int32_t m_columns = 0;
    double m_cellWidth = 0.0;
    double m_cellHeight = 0.0;
};
