#pragma once

#include "String/UT_String.h"

#include <cstdint>
#include <memory>

class AS_DrawingObjCreator;
class DB_Archive;
class GR_DrawingObj;

// One drawing of a drawing level, held by value in the level's shared data.
// The drawing itself is loaded from its file the first time it is asked for;
// a project save writes it back only when it is loaded and modified.
class AS_DopeSheetDrawingObj {
public:
    AS_DopeSheetDrawingObj();
    AS_DopeSheetDrawingObj(AS_DopeSheetDrawingObj&& other) noexcept;
    AS_DopeSheetDrawingObj& operator=(AS_DopeSheetDrawingObj&& other) noexcept;
    ~AS_DopeSheetDrawingObj();

    // Stored without class tag. In a project file (mode 0) only whether the
    // drawing has a file, after writing a modified drawing to it; in a
    // transfer archive the drawing itself, inline.
    void Load(DB_Archive& archive);
    void Save(DB_Archive& archive) const;

    // The loaded drawing, loading it from its file first when it has one;
    // null when there is none. A file found missing clears the has-file flag.
    GR_DrawingObj* GetDrawing() const;
    // The base name of the drawing's file: the creator's prefix, "-", the name.
    UT_String GetFileName() const;
    void MarkModified();
    bool HasFile() const { return m_hasFile != 0; }
    void ReleaseDrawing();
    void ClearModified();

    const UT_String& GetName() const { return m_name; }
    // Marks a loaded drawing modified: its file is written under the new name.
    void SetName(const UT_String& name);
    int32_t GetKey() const { return m_key; }
    void SetKey(int32_t key) { m_key = key; }
    void Init(int32_t key, AS_DrawingObjCreator* creator);
    void SetCreator(AS_DrawingObjCreator* creator) { m_creator = creator; }
    AS_DrawingObjCreator* GetCreator() const { return m_creator; }
    // Takes the drawing, marks it modified and forgets the file.
    void SetDrawing(GR_DrawingObj* drawing);
    bool IsLoaded() const { return m_drawing != nullptr; }

private:
    UT_String m_first;
    UT_String m_name;
    int32_t m_key = -1;
    // Loaded on demand, also from const paths (a transfer save embeds it).
    mutable std::unique_ptr<GR_DrawingObj> m_drawing;
    AS_DrawingObjCreator* m_creator = nullptr;
    mutable int32_t m_hasFile = 0;
    int32_t m_flag = 0;
};

// prefix + "-" + name
UT_String AS_DopeSheetDrawingObj_MakeFileName(const UT_String& prefix, const UT_String& name);
