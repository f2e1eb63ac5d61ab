#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class AS_DopeSheetCellIterator;
class AS_DrawingLevelObj;
class CM_PaletteList;
class CMemFile;
class DB_Archive;
class GR_DrawingObj;

// The cells whose drawings a content edit touches, in walk order: the current
// cell, or in each drawing level of a range the first cell of every run of
// one drawing. Other level kinds are skipped.
std::vector<std::pair<AS_DrawingLevelObj*, int32_t>> DC_DrawingCellsOf(const AS_DopeSheetCellIterator& cells);

// One pass of a transfer archive over a snapshot, with the palettes as the
// context so that drawings find their colours; the file stays the caller's.
// A writing pass trims the file to what was written.
void DC_DrawingSnapshotPass(CMemFile& file, CM_PaletteList* palettes, bool writing,
                            const std::function<void(DB_Archive&)>& body);

// A deep copy through a transfer archive, so that the copy finds the same
// palettes; null when the content does not read back as a drawing.
std::unique_ptr<GR_DrawingObj> DC_DuplicateDrawing(const GR_DrawingObj& content, CM_PaletteList* palettes);
