#pragma once

#include "Drop/DS_CellRange.h"

#include <cstdint>
#include <memory>
#include <vector>

class AS_DopeSheetCellIterator;
class CMemFile;
class CPersistentObjBase;
class DB_Archive;
struct AS_CellPos;

// The two byte forms of exposure-sheet cells: the copy payload that goes on
// the general pasteboard, and the cell snapshot that removals keep for their
// undo. Both are written through a transfer archive into a memory file.

// What a paste needs before it touches anything: the columns' level kinds and
// ids, and one tagged object of cells per column.
struct DC_CellRangePayload {
    uint32_t levels = 0;
    uint32_t frames = 0;
    std::vector<int32_t> kinds;
    std::vector<int32_t> levelIds;
    std::vector<std::unique_ptr<CPersistentObjBase>> columns;

    DC_CellRangePayload();
    ~DC_CellRangePayload();
    DC_CellRangePayload(DC_CellRangePayload&&) noexcept;
    DC_CellRangePayload& operator=(DC_CellRangePayload&&) noexcept;
};

struct DC_CellSnapshotHeader {
    uint32_t levels = 0;
    uint32_t frames = 0;
    std::vector<int32_t> levelIds;
};

// A payload comes from outside the document: at most this many columns and
// frames, whatever its counts say.
constexpr uint32_t kDC_MaxPastedLevels = 1024;
constexpr uint32_t kDC_MaxPastedFrames = 100000;

// The memory files are rewound; null when the iterator is on no level.
std::unique_ptr<CMemFile> DC_WriteCellRange(const AS_DopeSheetCellIterator& cells);
std::unique_ptr<CMemFile> DC_WriteCellSnapshot(const AS_DopeSheetCellIterator& cells);

// The bytes of a memory file, as they go on a pasteboard.
std::vector<uint8_t> DC_MemFileBytes(const CMemFile& file);

// Reads the header up to the first column. Counts out of bounds, kinds
// outside 0 to 5 and lists whose length differs from the column count throw
// the archive's exception.
void DC_ReadCellRangeHeader(DB_Archive& archive, DC_CellRangePayload& payload);
// The header and every column; throws as above and when a column is not an
// object of cells, so that a damaged payload is refused whole.
DC_CellRangePayload DC_ReadCellRangePayload(DB_Archive& archive);
// The whole payload from pasteboard bytes; false for anything malformed.
bool DC_ParseCellRangePayload(const std::vector<uint8_t>& bytes, DC_CellRangePayload& payload);

// Reads the snapshot header and sets the iterator's range to the stored
// corners, its cell to the range start.
void DC_ReadCellSnapshotHeader(DB_Archive& archive, AS_DopeSheetCellIterator& cells, DC_CellSnapshotHeader& header);

// Inserts the payload's columns from the iterator's cell on, level after level
// of the scene; consumes the columns.
void DC_PasteCellRange(AS_DopeSheetCellIterator& target, DC_CellRangePayload& payload, int32_t labels,
                       const DS_CellRange& options);
// Puts the snapshot's columns back at the range start; a column whose level
// is gone is skipped. `insertMode` 1 inserts, anything else writes over.
void DC_RestoreCellSnapshot(AS_DopeSheetCellIterator& cells, DB_Archive& archive, const DC_CellSnapshotHeader& header,
                            int32_t insertMode);
