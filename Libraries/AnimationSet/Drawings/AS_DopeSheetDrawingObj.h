#pragma once

#include "Archive/CPersistentObjBase.h"
#include "String/UT_String.h"

#include <cstdint>
#include <memory>

class AS_DrawingObjCreator;
class DB_Archive;
class GR_DrawingObj;

// One drawing of a drawing level, held by value in the level's shared data:
// its name, its key in the level's drawing table and its content. The
// content is read from the drawing's own file the first time it is asked
// for, and a project save writes it back only when it is loaded and
// modified. All file work goes through the creator (the shared data); the
// reference itself knows no paths.
class AS_DopeSheetDrawingObj : public CPersistentObjBase {
public:
    AS_DopeSheetDrawingObj();
    AS_DopeSheetDrawingObj(AS_DopeSheetDrawingObj&& other) noexcept;
    AS_DopeSheetDrawingObj& operator=(AS_DopeSheetDrawingObj&& other) noexcept;
    ~AS_DopeSheetDrawingObj() override;

    // Stored without class tag: reserved text, name, key, lock flag, then in
    // a project file (mode 0) whether the drawing has a file, after writing
    // modified content to it; in a transfer archive the content, inline.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    // The content, read from its file first when it has one and is not
    // loaded; null when the drawing is empty or its file is missing (the
    // reference stays, so a save keeps it and a restored file is read). A
    // file that cannot be read throws DB_Exception and leaves the drawing in
    // its file, so that a save keeps the file.
    GR_DrawingObj* GetDrawing() const;
    // GetDrawing, then marks the content modified.
    GR_DrawingObj* GetDrawingForEdit();
    // Takes the content (the previous one must have been cleared), marks it
    // modified and forgets the file.
    void SetDrawing(GR_DrawingObj* drawing);
    // Empty from now on; the file itself is left to the save journal.
    void ClearDrawing();
    // New empty content of the level's kind.
    void CreateEmptyDrawing();
    bool IsLoaded() const { return m_drawing != nullptr; }

    // Loaded and modified.
    bool IsModified() const;
    void ClearModified();
    // Loads the content first.
    void SetModified(bool modified);
    bool HasFile() const { return m_hasFile != 0; }

    // The base name of the drawing's file: the creator's prefix, "-", the name.
    UT_String GetFileName() const;
    const UT_String& GetName() const { return m_name; }
    // Marks loaded content modified, so that its file is written under the
    // new name; an unloaded drawing stays unloaded.
    void SetName(const UT_String& name);
    int32_t GetKey() const { return m_key; }
    void SetKey(int32_t key) { m_key = key; }
    // Key and creator; no file, not locked.
    void Init(int32_t key, AS_DrawingObjCreator* creator);
    void SetCreator(AS_DrawingObjCreator* creator) { m_creator = creator; }
    AS_DrawingObjCreator* GetCreator() const { return m_creator; }
    // Drawing tools refuse to edit a locked drawing.
    void SetLocked(bool locked) { m_locked = locked ? 1 : 0; }
    bool IsLocked() const { return m_locked != 0; }

private:
    // Only stored and copied.
    UT_String m_reserved;
    UT_String m_name;
    int32_t m_key = -1;
    // Loaded on demand, also from const paths (a transfer save embeds it).
    mutable std::unique_ptr<GR_DrawingObj> m_drawing;
    AS_DrawingObjCreator* m_creator = nullptr;
    mutable int32_t m_hasFile = 0;
    int32_t m_locked = 0;
};

// prefix + "-" + name
UT_String AS_DopeSheetDrawingObj_MakeFileName(const UT_String& prefix, const UT_String& name);
