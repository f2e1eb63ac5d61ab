#pragma once

#include <cstdint>

// The cells of an area of the exposure sheet in the order their thumbnails
// are wanted, nearest to a start cell first: the start column, then pairs of
// columns alternately left and right of it (c, c - 1, c + 1, c + 2, c - 2,
// c - 3, c + 3, ...), and in each column the start row, then rows
// alternately above and below it. The cells come one at a time, so that
// starting a walk costs nothing however large the area is.
class DS_ThumbnailWalk {
public:
    // Both corners inclusive.
    struct Area {
        int32_t firstColumn = 0;
        int32_t firstRow = 0;
        int32_t lastColumn = -1;
        int32_t lastRow = -1;

        bool IsEmpty() const { return lastColumn < firstColumn || lastRow < firstRow; }
        bool Contains(int32_t column, int32_t row) const
        {
            return firstColumn <= column && column <= lastColumn && firstRow <= row && row <= lastRow;
        }
        bool Contains(const Area& other) const;
    };

    // A walk that has nothing left.
    DS_ThumbnailWalk() = default;
    // A start outside the area starts at its first column and row.
    DS_ThumbnailWalk(const Area& area, int32_t startColumn, int32_t startRow);

    // The next cell, or false once every cell of the area has come.
    bool Next(int32_t& column, int32_t& row);
    bool IsDone() const { return m_done; }
    const Area& GetArea() const { return m_area; }
    int32_t GetStartColumn() const { return m_startColumn; }
    int32_t GetStartRow() const { return m_startRow; }

private:
    // Column offset of the k-th column visited: 0, -1, 1, 2, -2, -3, 3, ...
    static int32_t ColumnOffset(int64_t k);
    // Row offset of the i-th row visited: 0, -1, 1, -2, 2, ...
    static int32_t RowOffset(int64_t i);
    // Moves to the next column that lies in the area; false when none.
    bool EnterNextColumn();

    Area m_area;
    int32_t m_startColumn = 0;
    int32_t m_startRow = 0;
    int64_t m_columnStep = 0;
    int64_t m_columnSteps = 0;
    int64_t m_rowStep = 0;
    int64_t m_rowSteps = 0;
    int32_t m_column = 0;
    bool m_done = true;
};
