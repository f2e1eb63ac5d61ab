/*
 * Helpers for the drawing commands: a list of the cells an edit touches, a single archive pass
 * over an in-memory snapshot, and a deep copy made by a write pass and then a read pass over one
 * file.
 */
#include "DrawingCommands/DC_DrawingSnapshot.h"

#include "Archive/DB_Archive.h"
#include "Base/DC_SnapshotArchive.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Drawing/GR_DrawingObj.h"
#include "Files/CMemFile.h"

std::vector<std::pair<AS_DrawingLevelObj*, int32_t>> DC_DrawingCellsOf(const AS_DopeSheetCellIterator& cells)
{
    std::vector<std::pair<AS_DrawingLevelObj*, int32_t>> visited;
    AS_DopeSheetCellIterator walk = cells;
    if (walk.IsDefaultRange()) {
        if (auto* level = dynamic_cast<AS_DrawingLevelObj*>(walk.GetLevel()))
            visited.emplace_back(level, walk.GetFrame());
        return visited;
    }
    walk.GoToRangeStart();
    const int32_t first = walk.GetRangeStart().frame;
    const int32_t last = walk.GetRangeEnd().frame;
    do {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(walk.GetLevel());
        // shown starts at -2 and is reset for each column, so a frame is listed when its key
        // differs from the frame before; keys 5,5,7,7,5 over frames 0 to 4 list frames 0, 2 and 4,
        // so a drawing that comes back is listed again.
        int32_t shown = -2;
        for (int32_t frame = first; level && frame <= last; ++frame) {
            const int32_t key = level->GetCellKey(frame);
            if (key != shown)
                visited.emplace_back(level, frame);
            shown = key;
        }
    } while (walk.NextColumn());
    return visited;
}

void DC_DrawingSnapshotPass(CMemFile& file, CM_PaletteList* palettes, bool writing,
                            const std::function<void(DB_Archive&)>& body)
{
    DC_SnapshotArchive pass(file);
    DB_Archive& archive = pass.Get();
    archive.SetContext(palettes);
    body(archive);
    // Trimming makes the file's length equal to what was written, which the undo commands use as
    // their memory cost.
    if (writing)
        file.SetLength(file.GetPosition());
}

std::unique_ptr<GR_DrawingObj> DC_DuplicateDrawing(const GR_DrawingObj& content, CM_PaletteList* palettes)
{
    CMemFile file(150);
    DC_DrawingSnapshotPass(file, palettes, true, [&](DB_Archive& archive) { archive.WriteObject(&content); });
    std::unique_ptr<GR_DrawingObj> copy;
    DC_DrawingSnapshotPass(file, palettes, false, [&](DB_Archive& archive) {
        // Archive exceptions are not caught here and reach the caller; an object that is not a
        // drawing is deleted and the copy stays null.
        std::unique_ptr<CPersistentObjBase> object(archive.ReadNewObject());
        if (auto* drawing = dynamic_cast<GR_DrawingObj*>(object.get())) {
            object.release();
            copy.reset(drawing);
        }
    });
    return copy;
}
