/*
 * Serialises dope sheet cell ranges into memory files and reads them back, in two formats. The
 * clipboard form from DC_WriteCellRange holds the shape, the level kinds, the level ids, and one
 * cells object per column. The snapshot form from DC_WriteCellSnapshot holds the range corners,
 * the shape, the level ids, and then for each column a drag data store followed by its cells.
 * Clipboard bytes go through DC_ParseCellRangePayload and then DC_PasteCellRange. A snapshot needs
 * DC_ReadCellSnapshotHeader and then DC_RestoreCellSnapshot, both on the same archive and in that
 * order.
 */
#include "Clipboard/DC_CellRangeIO.h"

#include "Archive/CPersistentObjBase.h"
#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Archive/DB_ReadNewObjectOf.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Cells/DD_DragSequence.h"
#include "Cells/DD_SharedCellsBank.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Files/CMemFile.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Store/DD_DragDataStore.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

// This is the growth step for new memory files; the writers trim the extra length once they
// finish.
constexpr int32_t kDC_CellRangeIOGrowth = 150;

// An archive over a file it does not own.
class DC_CellRangeIOArchive {
public:
    DC_CellRangeIOArchive(CMemFile& file) : m_archive(&file, DB_Archive::kModeTransfer) {}
    // The file is detached when the wrapper is destroyed, and that also happens when a read
    // throws, so the file stays with the caller.
    ~DC_CellRangeIOArchive() { m_archive.DetachFile(); }
    DB_Archive& Get() { return m_archive; }

private:
    DB_Archive m_archive;
};

std::unique_ptr<CMemFile> DC_CellRangeIONewFile() { return std::make_unique<CMemFile>(kDC_CellRangeIOGrowth); }

// The cells a level gives for `count` frames; an empty sequence when it
// gives none, so that every column has its object.
std::unique_ptr<CPersistentObjBase> DC_CellRangeIOColumn(AS_DopeSheetLevelObj& level, int32_t frame, int32_t count)
{
    // The level's copy is adopted here, so the returned pointer owns it.
    std::unique_ptr<CPersistentObjBase> column(level.CopyCells(frame, count));
    if (!column)
        column = std::make_unique<DD_DragSequence>();
    return column;
}

// Frames of a drawing level's cells that exist from `frame` on, at most
// `frames`: restoring more would leave empty cells the level never had.
int32_t DC_CellRangeIOExistingFrames(const AS_DopeSheetLevelObj& level, int32_t frame, int32_t frames)
{
    const auto* drawing = dynamic_cast<const AS_DrawingLevelObj*>(&level);
    if (!drawing)
        return frames;
    // The result is clamped to [0, frames]. For example, with 6 cells, frame 4 and frames 5 give
    // 2, while frame 7 gives 0.
    return std::clamp(drawing->GetCellCount() - frame, 0, frames);
}

struct DC_CellRangeIOShape {
    int32_t levels = 1;
    int32_t frames = 1;
};

// Levels and frames of the range walked the way the iterator steps.
DC_CellRangeIOShape DC_CellRangeIOShapeOf(AS_DopeSheetCellIterator cells)
{
    DC_CellRangeIOShape shape;
    // A default range is one cell, which matches the 1 by 1 defaults.
    if (cells.IsDefaultRange())
        return shape;
    cells.GoToRangeStart();
    // Levels and frames are counted by stepping, so the shape equals what NextLevel and NextFrame
    // actually visit from the range start.
    while (cells.NextLevel())
        ++shape.levels;
    cells.GoToRangeStart();
    while (cells.NextFrame())
        ++shape.frames;
    return shape;
}

// The levels of the columns, first column first; empty when one is missing.
std::vector<AS_DopeSheetLevelObj*> DC_CellRangeIOLevels(AS_DopeSheetCellIterator cells, int32_t count)
{
    std::vector<AS_DopeSheetLevelObj*> levels;
    if (!cells.IsDefaultRange())
        cells.GoToRangeStart();
    for (int32_t i = 0; i < count; ++i) {
        AS_DopeSheetLevelObj* level = cells.GetLevel();
        if (!level)
            return {};
        levels.push_back(level);
        // Levels are stepped the same way the shape was counted, so column i always pairs with the
        // i-th level written.
        cells.NextLevel();
    }
    return levels;
}

int32_t DC_CellRangeIOFirstFrame(const AS_DopeSheetCellIterator& cells)
{
    return cells.IsDefaultRange() ? cells.GetFrame() : cells.GetRangeStart().frame;
}

uint32_t DC_CellRangeIOReadCount(DB_Archive& archive, uint32_t limit)
{
    uint32_t count = 0;
    archive >> count;
    // A count of zero, or one above the limit, ends the read with an exception.
    if (count == 0 || count > limit)
        archive.ThrowUnexpectedData();
    return count;
}

void DC_CellRangeIOReadList(DB_Archive& archive, uint32_t expected, std::vector<int32_t>& values)
{
    uint32_t count = 0;
    archive >> count;
    // Every list must hold exactly one entry per level, or the read fails.
    if (count != expected)
        archive.ThrowUnexpectedData();
    archive.CheckCount(count, 4);
    values.resize(count);
    for (int32_t& value : values)
        archive >> value;
}

DD_SharedCellsBank& DC_CellRangeIOBank(std::map<std::string, std::unique_ptr<DD_SharedCellsBank>>& banks,
                                       const AS_DopeSheetLevelObj& level)
{
    const UT_String name = level.GetName();
    // Banks are keyed by level name, so during one paste, levels that share a name share a single
    // bank.
    auto& bank = banks[name.str()];
    if (!bank)
        bank = std::make_unique<DD_SharedCellsBank>(level.GetLevelId(), name, name);
    return *bank;
}

int32_t DC_CellRangeIOCountOf(const CPersistentObjBase& column, int32_t frames)
{
    const auto* sequence = dynamic_cast<const DD_DragSequence*>(&column);
    // A drag sequence reports its own count; any other object falls back to the header's frame
    // count.
    return sequence ? sequence->GetCount() : frames;
}

} // namespace

DC_CellRangePayload::DC_CellRangePayload() = default;
DC_CellRangePayload::~DC_CellRangePayload() = default;
DC_CellRangePayload::DC_CellRangePayload(DC_CellRangePayload&&) noexcept = default;
DC_CellRangePayload& DC_CellRangePayload::operator=(DC_CellRangePayload&&) noexcept = default;

std::unique_ptr<CMemFile> DC_WriteCellRange(const AS_DopeSheetCellIterator& cells)
{
    const DC_CellRangeIOShape shape = DC_CellRangeIOShapeOf(cells);
    const std::vector<AS_DopeSheetLevelObj*> levels = DC_CellRangeIOLevels(cells, shape.levels);
    if (levels.empty())
        return nullptr;
    const int32_t first = DC_CellRangeIOFirstFrame(cells);
    auto file = DC_CellRangeIONewFile();
    {
        DC_CellRangeIOArchive scope(*file);
        DB_Archive& archive = scope.Get();
        // Clipboard layout: levels, frames, then kinds and ids each preceded by their count, then
        // one column object per level.
        archive << static_cast<uint32_t>(shape.levels) << static_cast<uint32_t>(shape.frames);
        archive << static_cast<uint32_t>(levels.size());
        for (const AS_DopeSheetLevelObj* level : levels)
            archive << level->GetKind();
        archive << static_cast<uint32_t>(levels.size());
        for (const AS_DopeSheetLevelObj* level : levels)
            archive << level->GetLevelId();
        for (AS_DopeSheetLevelObj* level : levels)
            archive.WriteObject(DC_CellRangeIOColumn(*level, first, shape.frames).get());
    }
    // The file grows in steps; what goes on from here is only what was written.
    file->SetLength(file->GetPosition());
    file->SeekToBegin();
    return file;
}

std::unique_ptr<CMemFile> DC_WriteCellSnapshot(const AS_DopeSheetCellIterator& cells)
{
    const DC_CellRangeIOShape shape = DC_CellRangeIOShapeOf(cells);
    const std::vector<AS_DopeSheetLevelObj*> levels = DC_CellRangeIOLevels(cells, shape.levels);
    if (levels.empty())
        return nullptr;
    // For a single cell, that cell is both corners of the recorded range.
    const AS_CellPos start = cells.IsDefaultRange() ? cells.GetCell() : cells.GetRangeStart();
    const AS_CellPos end = cells.IsDefaultRange() ? cells.GetCell() : cells.GetRangeEnd();
    auto file = DC_CellRangeIONewFile();
    {
        DC_CellRangeIOArchive scope(*file);
        DB_Archive& archive = scope.Get();
        archive << start.frame << start.level << end.frame << end.level;
        archive << static_cast<uint32_t>(shape.levels) << static_cast<uint32_t>(shape.frames);
        archive << static_cast<uint32_t>(levels.size());
        for (const AS_DopeSheetLevelObj* level : levels)
            archive << level->GetLevelId();
        for (AS_DopeSheetLevelObj* level : levels) {
            // Each column writes its drag data store before its cells. A level that gives none
            // writes an empty store, so the reader still finds an object in that place.
            std::unique_ptr<DD_DragDataStore> state(level->CreateDragData());
            if (!state)
                state = std::make_unique<DD_DragDataStore>();
            archive.WriteObject(state.get());
            // Only frames that exist are copied, so restoring a column never adds cells past the
            // level's end.
            const int32_t frames = DC_CellRangeIOExistingFrames(*level, start.frame, shape.frames);
            archive.WriteObject(DC_CellRangeIOColumn(*level, start.frame, frames).get());
        }
    }
    // The file grows in steps; what goes on from here is only what was written.
    file->SetLength(file->GetPosition());
    file->SeekToBegin();
    return file;
}

std::vector<uint8_t> DC_MemFileBytes(const CMemFile& file)
{
    std::vector<uint8_t> bytes(file.GetLength());
    // An empty file copies nothing and gives an empty vector.
    if (!bytes.empty())
        file.GetBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), 0);
    return bytes;
}

void DC_ReadCellRangeHeader(DB_Archive& archive, DC_CellRangePayload& payload)
{
    // Fields are read in the order they were written. Any bad count, list length or kind throws
    // from here.
    payload.levels = DC_CellRangeIOReadCount(archive, kDC_MaxPastedLevels);
    payload.frames = DC_CellRangeIOReadCount(archive, kDC_MaxPastedFrames);
    DC_CellRangeIOReadList(archive, payload.levels, payload.kinds);
    for (int32_t kind : payload.kinds) {
        // Kinds outside the range from kAS_VectorKind to kAS_MediaLinkKind are refused.
        if (kind < kAS_VectorKind || kind > kAS_MediaLinkKind)
            archive.ThrowUnexpectedData();
    }
    DC_CellRangeIOReadList(archive, payload.levels, payload.levelIds);
}

DC_CellRangePayload DC_ReadCellRangePayload(DB_Archive& archive)
{
    DC_CellRangePayload payload;
    DC_ReadCellRangeHeader(archive, payload);
    // Exactly one column object is read per level, in level order.
    for (uint32_t i = 0; i < payload.levels; ++i) {
        std::unique_ptr<CPersistentObjBase> column(archive.ReadNewObject());
        // Only the two objects that levels make of their cells.
        if (!dynamic_cast<DD_DragSequence*>(column.get()) && !dynamic_cast<DD_DragDataStore*>(column.get()))
            archive.ThrowUnexpectedData();
        payload.columns.push_back(std::move(column));
    }
    return payload;
}

bool DC_ParseCellRangePayload(const std::vector<uint8_t>& bytes, DC_CellRangePayload& payload)
{
    CMemFile file(1024);
    file.SetBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), 0);
    try {
        DC_CellRangeIOArchive scope(file);
        payload = DC_ReadCellRangePayload(scope.Get());
        return true;
    } catch (const DB_Exception&) {
        payload = DC_CellRangePayload();
        return false;
    }
}

void DC_ReadCellSnapshotHeader(DB_Archive& archive, AS_DopeSheetCellIterator& cells, DC_CellSnapshotHeader& header)
{
    AS_CellPos start;
    AS_CellPos end;
    // The header is read in write order: corners, then shape, then the id list.
    archive >> start.frame >> start.level >> end.frame >> end.level;
    archive >> header.levels >> header.frames;
    DC_CellRangeIOReadList(archive, header.levels, header.levelIds);
    cells.SetRange(start, end);
    // The current cell is moved to the range start, and DC_RestoreCellSnapshot reads that as its
    // paste frame.
    cells.SetCell(start.frame, start.level);
}

void DC_PasteCellRange(AS_DopeSheetCellIterator& target, DC_CellRangePayload& payload, int32_t labels,
                       const DS_CellRange& options)
{
    AS_DopeSheetCellIterator cells = target;
    const int32_t frame = cells.GetFrame();
    std::map<std::string, std::unique_ptr<DD_SharedCellsBank>> banks;
    // Columns pair with levels in order from the target's current level. NextLevelUnbounded keeps
    // stepping even past the range, and a position with no level skips its column.
    for (std::unique_ptr<CPersistentObjBase>& column : payload.columns) {
        if (AS_DopeSheetLevelObj* level = cells.GetLevel()) {
            // Every column pastes at the same frame with the payload's frame count; labels is
            // treated as a flag.
            level->PasteCells(frame, static_cast<int32_t>(payload.frames), column.get(), labels != 0, options.mode,
                              &DC_CellRangeIOBank(banks, *level));
        }
        // Each column is released once it has been pasted, so the payload's column pointers are
        // left null afterwards.
        column.reset();
        cells.NextLevelUnbounded();
    }
}

void DC_RestoreCellSnapshot(AS_DopeSheetCellIterator& cells, DB_Archive& archive, const DC_CellSnapshotHeader& header,
                            int32_t insertMode)
{
    CDopeSheetObj* scene = cells.GetScene();
    // The header put the cell on the range start; a single cell has no range.
    const int32_t frame = cells.GetFrame();
    std::map<std::string, std::unique_ptr<DD_SharedCellsBank>> banks;
    for (int32_t levelId : header.levelIds) {
        // The drag data store is read only to keep the archive in step with the write order; its
        // value is not used here.
        DB_ReadNewObjectOf<DD_DragDataStore>(archive);
        std::unique_ptr<CPersistentObjBase> column(archive.ReadNewObject());
        AS_DopeSheetLevelObj* level = scene ? scene->FindLevel(levelId) : nullptr;
        // Both objects are read before the level check, so a missing level still leaves the
        // archive at the next column.
        if (!level || !column)
            continue;
        level->PasteCells(frame, DC_CellRangeIOCountOf(*column, static_cast<int32_t>(header.frames)), column.get(),
                          true, insertMode == 1 ? 1 : 2, &DC_CellRangeIOBank(banks, *level));
    }
}
