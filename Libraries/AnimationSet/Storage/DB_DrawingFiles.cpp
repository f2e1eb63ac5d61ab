/*
 * Routes drawing-file requests to the installed DB_DrawingFileLayer, held in a file-scope pointer
 * that is swapped but not owned. Without a layer, existence and image loading fall back to the
 * disk, removals and renames do nothing, and vector loading and all saving throw.
 */
#include "Storage/DB_DrawingFiles.h"

#include "Archive/DB_Exception.h"
#include "Drawing/GR_BitmapDrawingObj.h"
#include "Persistent/BM_ZVXBitmap.h"
#include "String/UT_String.h"

#include <unistd.h>

namespace {

DB_DrawingFileLayer* gLayer = nullptr;

} // namespace

DB_DrawingFileLayer* DB_SetDrawingFileLayer(DB_DrawingFileLayer* layer)
{
    // Returning the old layer lets the caller put it back when its save or open ends.
    DB_DrawingFileLayer* previous = gLayer;
    gLayer = layer;
    return previous;
}

DB_DrawingFileLayer* DB_GetDrawingFileLayer() { return gLayer; }

bool DB_FileExists(const UT_String& path)
{
    if (gLayer)
        return gLayer->FileExists(path);
    // F_OK asks only whether the path exists, not whether it can be read.
    return access(path.GetFileSystemRepresentation(), F_OK) == 0;
}

void DB_RemoveFile(const UT_String& path)
{
    if (gLayer)
        gLayer->RemoveFile(path);
}

void DB_RenameDrawingFile(const UT_String& from, const UT_String& to)
{
    if (gLayer)
        gLayer->RenameFile(from, to);
}

void DB_LoadVectorDrawing(const UT_String& path, GR_VectorDrawingObj& drawing, CM_PaletteList* palettes)
{
    // With no layer a vector drawing cannot be read; the exception carries no message.
    if (!gLayer)
        throw DB_Exception();
    gLayer->LoadVectorDrawing(path, drawing, palettes);
}

void DB_SaveVectorDrawing(const UT_String& path, const GR_VectorDrawingObj& drawing, CM_PaletteList* palettes)
{
    if (!gLayer)
        throw DB_Exception();
    gLayer->SaveVectorDrawing(path, drawing, palettes);
}

void DB_LoadImage(const UT_String& path, GR_BitmapDrawingObj& drawing)
{
    if (gLayer) {
        gLayer->LoadImage(path, drawing);
        return;
    }
    // A missing bitmap and a failed read give the same error.
    if (!drawing.GetBitmap() || !drawing.GetBitmap()->LoadFromFile(path))
        throw DB_Exception(DB_Exception::LocalizedMessage("DB_CANT_LOAD_IMAGE", path.c_str()));
}

void DB_SaveImage(const UT_String& path, const GR_BitmapDrawingObj& drawing)
{
    if (!gLayer)
        throw DB_Exception(DB_Exception::LocalizedMessage("DB_CANT_SAVE_IMAGE", path.c_str()));
    gLayer->SaveImage(path, drawing);
}
