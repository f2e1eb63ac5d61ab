#pragma once

class CM_PaletteList;
class GR_BitmapDrawingObj;
class GR_VectorDrawingObj;
class UT_String;

// The project-storage services through which shared drawing data reaches its
// drawing files. Writes and removals belong to the save in progress: the
// storage that runs a save or an open installs its layer for that time, so
// that new files go under ".new" names into the save journal and removals
// happen only when the save commits. Tests install a recording layer.
class DB_DrawingFileLayer {
public:
    virtual ~DB_DrawingFileLayer() = default;

    virtual bool FileExists(const UT_String& path) = 0;
    virtual void RemoveFile(const UT_String& path) = 0;
    // Records that the save moves the file to the new path (never over one).
    virtual void RenameFile(const UT_String& from, const UT_String& to) = 0;
    virtual void LoadVectorDrawing(const UT_String& path, GR_VectorDrawingObj& drawing, CM_PaletteList* palettes) = 0;
    virtual void SaveVectorDrawing(const UT_String& path, const GR_VectorDrawingObj& drawing,
                                   CM_PaletteList* palettes) = 0;
    virtual void LoadImage(const UT_String& path, GR_BitmapDrawingObj& drawing) = 0;
    virtual void SaveImage(const UT_String& path, const GR_BitmapDrawingObj& drawing) = 0;
};

// Installs a layer (not owned; null for none) and returns the previous one.
DB_DrawingFileLayer* DB_SetDrawingFileLayer(DB_DrawingFileLayer* layer);
DB_DrawingFileLayer* DB_GetDrawingFileLayer();

// With no layer installed there is no save in progress: existence is asked of
// the disk, an image file is read from the disk, a removal or a rename has
// nothing to be recorded in and does nothing, and nothing can be written
// (DB_Exception).
bool DB_FileExists(const UT_String& path);
void DB_RemoveFile(const UT_String& path);
void DB_RenameDrawingFile(const UT_String& from, const UT_String& to);
void DB_LoadVectorDrawing(const UT_String& path, GR_VectorDrawingObj& drawing, CM_PaletteList* palettes);
void DB_SaveVectorDrawing(const UT_String& path, const GR_VectorDrawingObj& drawing, CM_PaletteList* palettes);
// Into the drawing's bitmap, which must be there. A file that cannot be read
// gives "DB_CANT_LOAD_IMAGE" with the path.
void DB_LoadImage(const UT_String& path, GR_BitmapDrawingObj& drawing);
// A Targa file; one that cannot be written gives "DB_CANT_SAVE_IMAGE".
void DB_SaveImage(const UT_String& path, const GR_BitmapDrawingObj& drawing);
