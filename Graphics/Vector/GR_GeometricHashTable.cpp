#include "Vector/GR_GeometricHashTable.h"

#include "Vector/GR_VectorStroke.h"

#include <algorithm>
#include <cmath>

namespace {

double Clamp(double v)
{
    // NaN compares false both ways and lands on the low limit.
    if (!(v > -GR_GeometricHashTable::kCoordinateLimit))
        return -GR_GeometricHashTable::kCoordinateLimit;
    return std::min(v, GR_GeometricHashTable::kCoordinateLimit);
}

GR_Box2d ClampBox(const GR_Box2d& box)
{
    GR_Box2d b = box;
    b.minX = Clamp(b.minX);
    b.minY = Clamp(b.minY);
    b.maxX = Clamp(b.maxX);
    b.maxY = Clamp(b.maxY);
    return b;
}

} // namespace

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

int64_t GR_GeometricHashTable::CellCoordinate(double v, double origin, double size)
{
    const double c = (Clamp(v) - origin) / size;
    // The grid is capped, so anything this far out is clamped afterwards.
    if (!(c > -2147483647.0))
        return -2147483647;
    if (c > 2147483647.0)
        return 2147483647;
    return int64_t(c);
}

void GR_GeometricHashTable::GetCellsInBox(const GR_Box2d& box, CellSet& out) const { CellsInBox(box, out, false); }

void GR_GeometricHashTable::GetCellsOfPath(const GR_BezierPath2d& path, CellSet& out) const
{
    CellsOfPath(path, out, false);
}

void GR_GeometricHashTable::CellsInBox(const GR_Box2d& box, CellSet& out, bool intoBorder) const
{
    if (box.empty || m_columns <= 0 || m_rows <= 0)
        return;
    int64_t c0 = CellCoordinate(box.minX, m_grid.minX, m_cellWidth);
    int64_t r0 = CellCoordinate(box.minY, m_grid.minY, m_cellHeight);
    int64_t c1 = CellCoordinate(box.maxX, m_grid.minX, m_cellWidth);
    int64_t r1 = CellCoordinate(box.maxY, m_grid.minY, m_cellHeight);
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
    for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c)
            out.insert(uint32_t(r * m_columns + c));
}

void GR_GeometricHashTable::CellsOfPath(const GR_BezierPath2d& path, CellSet& out, bool intoBorder) const
{
    for (int i = 0; i < path.SegmentCount(); ++i) {
        GR_Box2d box;
        for (int p = path.anchors[i]; p <= path.anchors[i + 1]; ++p)
            box.AddPoint(path.GetPoint(p), 1);
        CellsInBox(box, out, intoBorder);
    }
}

void GR_GeometricHashTable::Grow(const GR_Box2d& requested)
{
    if (requested.empty)
        return;
    const GR_Box2d box = ClampBox(requested);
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
        if (uint64_t(m_columns) * uint64_t(m_rows) * 2 > kMaxCells)
            return;
        std::vector<std::unique_ptr<StrokeSet>> old = std::move(m_cells);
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

void GR_GeometricHashTable::Insert(GR_VectorStroke* stroke)
{
    Grow(stroke->GetPointBounds());
    CellSet cells;
    CellsOfPath(stroke->GetPath(), cells, true);
    for (uint32_t index : cells) {
        if (!m_cells[index])
            m_cells[index] = std::make_unique<StrokeSet>();
        m_cells[index]->insert(stroke);
    }
}

void GR_GeometricHashTable::Remove(GR_VectorStroke* stroke)
{
    CellSet cells;
    CellsOfPath(stroke->GetPath(), cells, true);
    for (uint32_t index : cells)
        if (m_cells[index])
            m_cells[index]->erase(stroke);
}

void GR_GeometricHashTable::CollectNearPath(const GR_BezierPath2d& path, StrokeSet& out) const
{
    CellSet cells;
    GetCellsOfPath(path, cells);
    for (uint32_t index : cells)
        if (m_cells[index])
            out.insert(m_cells[index]->begin(), m_cells[index]->end());
}

void GR_GeometricHashTable::CollectInBox(const GR_Box2d& box, StrokeSet& out) const
{
    CellSet cells;
    GetCellsInBox(box, cells);
    for (uint32_t index : cells)
        if (m_cells[index])
            out.insert(m_cells[index]->begin(), m_cells[index]->end());
}
