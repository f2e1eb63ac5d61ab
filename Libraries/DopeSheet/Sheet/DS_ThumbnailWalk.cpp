#include "Sheet/DS_ThumbnailWalk.h"

#include <algorithm>

bool DS_ThumbnailWalk::Area::Contains(const Area& other) const
{
    return other.IsEmpty() || (!IsEmpty() && firstColumn <= other.firstColumn && other.lastColumn <= lastColumn &&
                               firstRow <= other.firstRow && other.lastRow <= lastRow);
}

DS_ThumbnailWalk::DS_ThumbnailWalk(const Area& area, int32_t startColumn, int32_t startRow) : m_area(area)
{
    if (area.IsEmpty())
        return;
    if (!area.Contains(startColumn, startRow)) {
        startColumn = area.firstColumn;
        startRow = area.firstRow;
    }
    m_startColumn = startColumn;
    m_startRow = startRow;
    // As many pairs of columns as the area is wide reach its far side from
    // any start; the rows reach the farther of its top and bottom.
    const int64_t width = int64_t(area.lastColumn) - area.firstColumn + 1;
    m_columnSteps = 2 * width;
    const int64_t reach = std::max(int64_t(startRow) - area.firstRow, int64_t(area.lastRow) - startRow);
    m_rowSteps = 2 * reach + 1;
    m_columnStep = -1;
    m_done = !EnterNextColumn();
}

int32_t DS_ThumbnailWalk::ColumnOffset(int64_t k)
{
    // Pair j holds steps 2j and 2j + 1: (-j, -j - 1) for even j, (j, j + 1)
    // for odd j.
    const int64_t pair = k / 2;
    const int64_t second = k % 2;
    return int32_t(pair % 2 == 0 ? -pair - second : pair + second);
}

int32_t DS_ThumbnailWalk::RowOffset(int64_t i)
{
    const int64_t distance = (i + 1) / 2;
    return int32_t(i % 2 == 1 ? -distance : distance);
}

bool DS_ThumbnailWalk::EnterNextColumn()
{
    while (++m_columnStep < m_columnSteps) {
        const int64_t column = int64_t(m_startColumn) + ColumnOffset(m_columnStep);
        if (column >= m_area.firstColumn && column <= m_area.lastColumn) {
            m_column = int32_t(column);
            m_rowStep = 0;
            return true;
        }
    }
    return false;
}

bool DS_ThumbnailWalk::Next(int32_t& column, int32_t& row)
{
    while (!m_done) {
        while (m_rowStep < m_rowSteps) {
            const int64_t r = int64_t(m_startRow) + RowOffset(m_rowStep++);
            if (r >= m_area.firstRow && r <= m_area.lastRow) {
                column = m_column;
                row = int32_t(r);
                return true;
            }
        }
        m_done = !EnterNextColumn();
    }
    return false;
}
