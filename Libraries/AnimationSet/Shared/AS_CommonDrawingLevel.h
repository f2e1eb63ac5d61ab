#pragma once

#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Shared/AS_CommonLevel.h"
#include "Shared/AS_DrawingObjCreator.h"

#include <cstdint>
#include <map>

class CM_PaletteList;

// Shared data of drawing levels: the drawings by key, the folder their files
// live in, the palettes they are read and written with, and the bookkeeping of
// a rename, so that the next project save writes every drawing under the new
// name and removes the files under the name they were last saved with. It is
// also the drawings' creator: entries reach their files through it.
class AS_CommonDrawingLevel : public AS_CommonLevel, public AS_DrawingObjCreator {
public:
    using DrawingMap = std::map<int32_t, AS_DopeSheetDrawingObj>;

    AS_CommonDrawingLevel() = default;
    explicit AS_CommonDrawingLevel(const UT_String& name) : AS_CommonLevel(name) {}

    // The palette list comes from the archive's context.
    void Load(DB_Archive& archive) override;
    // In a project file, also removes the files of a pending rename, or
    // renames those of drawings that could not be read.
    void Save(DB_Archive& archive) const override;

    // Loads every drawing under the current name first, so that the next
    // project save writes each under the new one; one that cannot be read
    // stays in its file, which that save renames.
    void SetName(const UT_String& name) override;

    // "zvd" or "tga".
    virtual UT_String GetExtension() const = 0;
    // The subfolder of the scene folder: "Drawing" or "Bitmap".
    virtual UT_String GetDefaultName() const = 0;

    UT_String GetFilePrefix() override { return GetName(); }

    AS_DopeSheetDrawingObj* FindDrawingByKey(int32_t key);
    // First in key order whose name matches ignoring case.
    AS_DopeSheetDrawingObj* FindDrawingByName(const UT_String& name);
    // One more than the largest leading number of the drawing names.
    UT_String NextDrawingName() const;
    // A fresh entry under a key never handed out before; the caller sets its
    // creator and name.
    AS_DopeSheetDrawingObj& NewDrawing();
    // The entry of a key that comes from elsewhere (restored cells).
    AS_DopeSheetDrawingObj& AddDrawing(int32_t key);
    // Destroys the entry and its loaded drawing; the key must be present.
    void RemoveDrawing(int32_t key);
    // Undoes the NewDrawing that handed out the key: the entry goes and, when
    // no key came after it, the next NewDrawing hands the same key out again,
    // so that redoing an edit rebuilds the same document.
    void RetractNewDrawing(int32_t key);
    void AttachCreator();
    void ClearModifiedFlags();
    // Once a project save has committed: the files are under the current
    // name, so a later save removes no old-name files.
    void MarkFilesSaved();
    void RemoveDrawingFiles();
    void ReleaseDrawings();

    void SetFolder(const UT_String& folder) { m_folder = folder; }
    UT_String GetFolder() const { return m_folder; }
    void SetPaletteList(CM_PaletteList* palettes) { m_palettes = palettes; }
    CM_PaletteList* GetPaletteList() const { return m_palettes; }
    // folder/GetDefaultName()/baseName.GetExtension()
    UT_String GetDrawingPath(const UT_String& baseName) const;

    uint32_t GetKeyCounter() const { return m_keyCounter; }
    const DrawingMap& GetDrawings() const { return m_drawings; }
    bool IsRenamePending() const { return m_renamePending != 0; }

private:
    uint32_t m_keyCounter = 1001;
    DrawingMap m_drawings;
    UT_String m_folder;
    CM_PaletteList* m_palettes = nullptr;
    // Every project save journals the old-name files' removal until one has
    // committed (MarkFilesSaved); snapshot saves leave them alone.
    int32_t m_renamePending = 0;
    UT_String m_savedName;
};

// Vector drawings: "zvd" files in the scene's "Drawing" folder.
class AS_CommonVectorDrawingLevel : public AS_CommonDrawingLevel {
public:
    AS_CommonVectorDrawingLevel() = default;
    explicit AS_CommonVectorDrawingLevel(const UT_String& name) : AS_CommonDrawingLevel(name) {}

    UT_String GetExtension() const override { return "zvd"; }
    UT_String GetDefaultName() const override { return "Drawing"; }

    GR_DrawingObj* CreateDrawingObject() override;
    bool DrawingFileExists(const UT_String& baseName) override;
    void LoadDrawing(GR_DrawingObj& drawing, const UT_String& baseName) override;
    void SaveDrawing(const GR_DrawingObj& drawing, const UT_String& baseName) override;
    bool RemoveDrawingFile(const UT_String& baseName) override;
};

// Bitmap drawings: "tga" files in the scene's "Bitmap" folder.
class AS_CommonBitmapDrawingLevel : public AS_CommonDrawingLevel {
public:
    AS_CommonBitmapDrawingLevel() = default;
    explicit AS_CommonBitmapDrawingLevel(const UT_String& name) : AS_CommonDrawingLevel(name) {}

    UT_String GetExtension() const override { return "tga"; }
    UT_String GetDefaultName() const override { return "Bitmap"; }

    GR_DrawingObj* CreateDrawingObject() override;
    bool DrawingFileExists(const UT_String& baseName) override;
    void LoadDrawing(GR_DrawingObj& drawing, const UT_String& baseName) override;
    void SaveDrawing(const GR_DrawingObj& drawing, const UT_String& baseName) override;
    bool RemoveDrawingFile(const UT_String& baseName) override;
};
