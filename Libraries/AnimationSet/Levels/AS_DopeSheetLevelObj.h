#pragma once

#include "Archive/CPersistentObjBase.h"
#include "Geometry/UT_Matrix4.h"
#include "String/UT_String.h"

#include <cstdint>

class CGraphicOps;
class DB_Archive;
class DD_DragDataStore;
class DD_SharedCellsBank;
class UT_Rect;

// Level kinds, as stored by drawing levels and tested by composition orders.
enum AS_LevelKind : int32_t {
    kAS_NoKind = -1,
    kAS_VectorKind = 0,
    kAS_BitmapKind = 1,
    kAS_SoundKind = 2,
    kAS_PegKind = 3,
    kAS_CameraKind = 4,
    kAS_MediaLinkKind = 5,
};

// A level of a scene: a column of the exposure sheet, a layer of the timeline.
// Every level kind answers this one interface; the views, commands and the
// project storage reach levels through it. The level's content lives in
// shared data (AS_ClonableLevel) so that clones show the same content.
class AS_DopeSheetLevelObj : public CPersistentObjBase {
public:
    AS_DopeSheetLevelObj() = default;
    explicit AS_DopeSheetLevelObj(int32_t levelId) : m_levelId(levelId) {}
    ~AS_DopeSheetLevelObj() override = default;

    // Level id and note.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    virtual UT_String GetName() const = 0;
    virtual UT_String GetDisplayName() const = 0;
    virtual void SetName(const UT_String& name) = 0;
    // Every level after the project was saved.
    virtual void SetSaved(int32_t state) = 0;
    virtual int32_t GetExposedSpan() const = 0;
    virtual bool IsFreeAt(int32_t, int32_t) const { return true; }
    virtual bool IsRangeEmpty(int32_t, int32_t) const { return false; }
    // Whether the cells of frames first..last may be taken out of the level
    // (a drag out, a deletion): 1 when they may.
    virtual int32_t CanRemoveCells(int32_t /*first*/, int32_t /*last*/) const { return 1; }
    // Whether emptying frames first..last would change anything: 1 when some
    // of them show something. Levels without cells of their own answer 0.
    virtual int32_t CanEmptyCells(int32_t /*first*/, int32_t /*last*/) const { return 0; }
    virtual int32_t GetFirstExposedFrame() const = 0;
    virtual int32_t GetLastExposedFrame() const = 0;
    virtual int32_t GetLength() const { return 0; }
    virtual void SetFolderPath(const UT_String& path) { m_folderPath = path; }
    virtual UT_String GetFolderPath() const { return m_folderPath; }
    virtual UT_String GetFileExtension() const = 0;
    virtual UT_String GetSubfolderName() const = 0;
    // The level's part of a drag payload: the note (read only from payloads
    // above version 25, older ones carry none). Scene elements put their
    // placement in its place.
    virtual void LoadDragData(DD_DragDataStore& store);
    virtual void SaveDragData(DD_DragDataStore& store) const;
    // A payload that starts with the level id and the two names.
    virtual void LoadDragDataWithHeader(DD_DragDataStore& store) { LoadDragData(store); }
    // A new payload, owned by the caller; null from kinds that carry none.
    virtual DD_DragDataStore* CreateDragData() const { return nullptr; }
    // Pastes `count` cells of a payload that CopyCells of the same kind made.
    // `pasteMode` is the placement of the paste options: 1 insert with empty
    // cells, 2 overwrite, other values insert drawing cells only. `names`
    // maps dragged drawing names to the names given here, across the calls
    // of one paste. True when something was pasted.
    virtual bool PasteCells(int32_t frame, int32_t count, CPersistentObjBase* payload, bool keepNames,
                            int32_t pasteMode, DD_SharedCellsBank* names)
    {
        return false;
    }
    // The payload of `count` cells from `frame`, owned by the caller.
    virtual CPersistentObjBase* CopyCells(int32_t frame, int32_t count) { return nullptr; }
    // What the level shows at the frame, bounded in the view's space; false
    // when it shows nothing there.
    virtual bool GetTransformedBoundsAt(CGraphicOps& ops, int32_t frame, UT_Rect& bounds) { return false; }
    // Draws what the level shows at the frame, placed by the view's current
    // model-view matrix; kinds that show nothing of their own draw nothing.
    virtual void DrawFrame(CGraphicOps& ops, int32_t frame) {}
    // When the level's scene is removed.
    virtual void ReleaseDrawings() {}
    // Before the scene folder is removed.
    virtual void RemoveFiles() {}
    virtual void InsertCells(int32_t frame, bool insert, int32_t count, bool newDrawings) = 0;
    virtual void DeleteCells(int32_t frame, int32_t count) = 0;

    int32_t GetLevelId() const { return m_levelId; }
    void SetLevelId(int32_t levelId) { m_levelId = levelId; }
    int32_t GetKind() const { return m_kind; }
    UT_String GetNote() const { return m_note; }
    void SetNote(const char* note) { m_note = note; }
    void CopyNoteAndFolderTo(AS_DopeSheetLevelObj& target) const;

protected:
    AS_DopeSheetLevelObj(int32_t levelId, int32_t kind) : m_levelId(levelId), m_kind(kind) {}

    // Scene elements keep their placement matrix here; all zero otherwise,
    // and never stored.
    UT_Matrix4 m_transform;

private:
    int32_t m_levelId = -1;
    int32_t m_kind = kAS_NoKind;
    UT_String m_note;
    // Not stored: the scene gives it again whenever the project path is set.
    UT_String m_folderPath;
};

// The level id as a 4-byte integer; scenes and composition orders use it too.
void AS_WriteLevelId(DB_Archive& archive, int32_t levelId);
void AS_ReadLevelId(DB_Archive& archive, int32_t& levelId);
