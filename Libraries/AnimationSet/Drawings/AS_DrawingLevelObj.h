#pragma once

#include "Levels/AS_BaseLevelElement.h"
#include "Levels/AS_ClonableLevel.h"
#include "Shared/AS_CommonDrawingLevel.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class CM_PaletteList;

// One cell of a drawing level: which drawing the frame shows (a key of the
// shared data's drawing table, -1 for none) and the note shown with it.
struct AS_DrawingCell {
    UT_String note;
    int32_t drawingKey = -1;
};

// A column of the exposure sheet that shows one drawing per frame. The level
// holds the cells; the drawings live in the shared data, so that clones show
// the same drawings. Frames at or beyond the end of the cells are empty.
class AS_DrawingLevelObj : public AS_ClonableLevel<AS_CommonDrawingLevel, AS_BaseLevelElement> {
public:
    using Base = AS_ClonableLevel<AS_CommonDrawingLevel, AS_BaseLevelElement>;

    // The palette list comes from the archive's context. The drawings stay
    // in their files until first used.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;
    void SaveWithoutShared(DB_Archive& archive) const override;
    void LoadWithoutShared(DB_Archive& archive) override;
    // Only the shared data of a level of the same class.
    void AttachSharedDataOf(AS_ClonableBase* other) override;

    // Clears the modified flag of every loaded drawing, whatever the flag.
    void SetSaved(int32_t state) override;
    int32_t GetExposedSpan() const override;
    bool IsRangeEmpty(int32_t first, int32_t last) const override;
    int32_t CanEmptyCells(int32_t first, int32_t last) const override { return IsRangeEmpty(first, last) ? 0 : 1; }
    int32_t GetFirstExposedFrame() const override;
    int32_t GetLastExposedFrame() const override;
    // The index of the last exposed frame, not one past it.
    int32_t GetLength() const override { return GetLastExposedFrame(); }
    void SetFolderPath(const UT_String& path) override;
    UT_String GetFileExtension() const override;
    UT_String GetSubfolderName() const override;

    // Payload: level id, name, display name, note, element record.
    void LoadDragData(DD_DragDataStore& store) override;
    void SaveDragData(DD_DragDataStore& store) const override;
    void LoadDragDataWithHeader(DD_DragDataStore& store) override;
    DD_DragDataStore* CreateDragData() const override;
    // `payload` is a DD_DragSequence.
    bool PasteCells(int32_t frame, int32_t count, CPersistentObjBase* payload, bool keepNames, int32_t pasteMode,
                    DD_SharedCellsBank* names) override;
    // A DD_DragSequence: each drawing's content travels once, with its first
    // cell.
    CPersistentObjBase* CopyCells(int32_t frame, int32_t count) override;
    bool GetTransformedBoundsAt(CGraphicOps& ops, int32_t frame, UT_Rect& bounds) override;
    // The drawing exposed at the frame; nothing on an empty cell.
    void DrawFrame(CGraphicOps& ops, int32_t frame) override;
    // Only when no clone shares the drawings.
    void ReleaseDrawings() override;
    // Records the removal of every drawing file that exists.
    void RemoveFiles() override;
    void InsertCells(int32_t frame, bool insert, int32_t count, bool newDrawings) override;
    void DeleteCells(int32_t frame, int32_t count) override;
    AS_ClonableBase* Clone(int32_t newLevelId, bool withCells) override;
    RECT GetBoundsAt(int32_t frame) override;

    int32_t GetCellCount() const { return static_cast<int32_t>(m_cells.size()); }
    const std::vector<AS_DrawingCell>& GetCells() const { return m_cells; }
    // -1 at or beyond the end.
    int32_t GetCellKey(int32_t frame) const;
    // Extends the cells to the frame when needed; the note stays.
    void SetCellKey(int32_t key, int32_t frame);
    // Null at or beyond the end, for an empty cell or an unknown key.
    AS_DopeSheetDrawingObj* GetDrawingAt(int32_t frame) const;
    AS_DopeSheetDrawingObj* GetDrawingByKey(int32_t key) const;
    AS_DopeSheetDrawingObj* FindDrawingByName(const UT_String& name) const;
    // The shown drawing's file base name; empty when none.
    UT_String GetCellFileName(int32_t frame) const;
    UT_String GetCellNote(int32_t frame) const;
    // The cell must exist.
    void SetCellNote(int32_t frame, const UT_String& note);
    // One more than the largest number the drawing names start with.
    UT_String NextDrawingName() const;
    // A new drawing under the next key, with no file and no content.
    AS_DopeSheetDrawingObj* CreateDrawing(const UT_String& name);
    // The drawing of that name, made when missing, shown by an existing cell.
    void AssignDrawing(const UT_String& name, int32_t frame);
    // Extends the cells when needed, empties the cell, then AssignDrawing.
    void SetCellDrawing(const UT_String& name, int32_t frame);
    void ClearCells(int32_t frame, int32_t count);
    void ClearDrawingAt(int32_t frame);
    // The run of equal keys holding the frame, from its first cell; for an
    // empty cell the empty cells from the frame on. 0 outside the cells.
    int32_t GetCellRunLength(int32_t frame) const;
    void GetRunLengths(int32_t from, int32_t to, std::vector<int32_t>& lengths) const;
    // Gives every drawing run met from the frame on, for `count` cells of the
    // timing before the change, a hold of `hold` frames. [first, end) is the
    // range changed; both -1 when the frame is beyond the cells.
    void ChangeTiming(int32_t frame, int32_t count, int32_t hold, int32_t& first, int32_t& end);
    void InsertCellWithDrawing(int32_t frame, AS_DopeSheetDrawingObj* drawing);
    int32_t GetLastCellIndex() const;
    // Cells and placement (not the auxiliary point) into a clone.
    void CopyCellsTo(AS_DrawingLevelObj& clone) const;
    // Before a rename gives the drawing new content: discards the content of
    // the drawing of that name, then shows it in the cell (not extending).
    void AssignCellDrawingName(int32_t frame, const UT_String& name);
    void CollectUsedDrawingNames(std::set<std::string>& names) const;
    virtual void SetDrawingLocked(int32_t frame, bool locked);
    // Empties the cell and erases its drawing from the shared data, whatever
    // other cells still show it.
    void RemoveDrawingAt(int32_t frame);
    void RemoveDrawingsAt(int32_t frame, int32_t count);
    // Undoes RemoveDrawingAt; takes the content.
    void RestoreDrawingAt(int32_t frame, int32_t key, const UT_String& name, GR_DrawingObj* content);

    CM_PaletteList* GetPaletteList() const { return m_paletteList; }
    // Also given to the shared data.
    void SetPaletteList(CM_PaletteList* palettes);

protected:
    AS_DrawingLevelObj(int32_t levelId, int32_t kind, AS_CommonDrawingLevel* shared);
    // A level of the same class on this level's shared data.
    virtual AS_DrawingLevelObj* NewLevelOnSharedData(int32_t levelId) = 0;
    // Whether the shared data is of this level's kind (vector or bitmap).
    virtual bool IsOwnSharedData(const AS_CommonDrawingLevel& shared) const = 0;
    // Reads the payload's level id and two names.
    static void ReadDragHeader(DD_DragDataStore& store, int32_t& levelId, UT_String& name);

private:
    void SaveCells(DB_Archive& archive) const;
    void LoadCells(DB_Archive& archive);
    bool InCells(int32_t frame) const { return frame >= 0 && frame < GetCellCount(); }
    void EnsureCells(int32_t count);

    CM_PaletteList* m_paletteList = nullptr;
    std::vector<AS_DrawingCell> m_cells;
};
