#pragma once

class GR_DrawingObj;
class UT_String;

// What a drawing entry asks of the data that owns it: empty content of the
// level's kind, and the drawing files named after a base name ("Tree-3").
class AS_DrawingObjCreator {
public:
    virtual ~AS_DrawingObjCreator() = default;

    // A new, empty drawing of the level's kind, owned by the caller.
    virtual GR_DrawingObj* CreateDrawingObject() = 0;
    virtual bool DrawingFileExists(const UT_String& baseName) = 0;
    virtual void LoadDrawing(GR_DrawingObj& drawing, const UT_String& baseName) = 0;
    // Writes through the save in progress.
    virtual void SaveDrawing(const GR_DrawingObj& drawing, const UT_String& baseName) = 0;
    // The prefix of the files' base names: the current level name.
    virtual UT_String GetFilePrefix() = 0;
    // Removes through the save in progress.
    virtual bool RemoveDrawingFile(const UT_String& baseName) = 0;
};
