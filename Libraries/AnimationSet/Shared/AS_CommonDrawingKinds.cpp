/*
 * Implements the vector and bitmap drawing levels as creators of drawing content. Each level makes
 * empty content of its own kind and checks, loads, saves and removes the file that GetDrawingPath
 * builds from a base name. ContentOfKind checks the kind of the drawing before any file is read or
 * written. Only vector files are read and written with the level's palette list.
 */
#include "Shared/AS_CommonDrawingLevel.h"

#include "Archive/DB_Exception.h"
#include "Drawing/GR_BitmapDrawingObj.h"
#include "Persistent/BM_ZVXBitmap.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Storage/DB_DrawingFiles.h"

namespace {

// Entries hand back only the content their creator made; anything else is a
// content of another level kind.
template <class T, class Drawing> T& ContentOfKind(Drawing& drawing)
{
    // A pointer dynamic_cast yields null on a mismatch instead of throwing, so the check below is
    // what turns a wrong kind into a DB_Exception.
    auto* typed = dynamic_cast<T*>(&drawing);
    if (!typed)
        throw DB_Exception();
    return *typed;
}

} // namespace

GR_DrawingObj* AS_CommonVectorDrawingLevel::CreateDrawingObject() { return new GR_VectorDrawingObj(); }

bool AS_CommonVectorDrawingLevel::DrawingFileExists(const UT_String& baseName)
{
    return DB_FileExists(GetDrawingPath(baseName));
}

void AS_CommonVectorDrawingLevel::LoadDrawing(GR_DrawingObj& drawing, const UT_String& baseName)
{
    // The content is cast while the arguments are evaluated, so content of the wrong kind throws
    // before the file is opened.
    DB_LoadVectorDrawing(GetDrawingPath(baseName), ContentOfKind<GR_VectorDrawingObj>(drawing), GetPaletteList());
}

void AS_CommonVectorDrawingLevel::SaveDrawing(const GR_DrawingObj& drawing, const UT_String& baseName)
{
    DB_SaveVectorDrawing(GetDrawingPath(baseName), ContentOfKind<const GR_VectorDrawingObj>(drawing),
                         GetPaletteList());
}

bool AS_CommonVectorDrawingLevel::RemoveDrawingFile(const UT_String& baseName)
{
    DB_RemoveFile(GetDrawingPath(baseName));
    return true;
}

GR_DrawingObj* AS_CommonBitmapDrawingLevel::CreateDrawingObject() { return new GR_BitmapDrawingObj(); }

bool AS_CommonBitmapDrawingLevel::DrawingFileExists(const UT_String& baseName)
{
    return DB_FileExists(GetDrawingPath(baseName));
}

void AS_CommonBitmapDrawingLevel::LoadDrawing(GR_DrawingObj& drawing, const UT_String& baseName)
{
    auto& bitmapDrawing = ContentOfKind<GR_BitmapDrawingObj>(drawing);
    // Content without a bitmap is given an empty BM_ZVXBitmap so the image has somewhere to be
    // read into; an existing bitmap is read into as it is.
    if (!bitmapDrawing.GetBitmap())
        bitmapDrawing.SetBitmap(new BM_ZVXBitmap());
    DB_LoadImage(GetDrawingPath(baseName), bitmapDrawing);
}

void AS_CommonBitmapDrawingLevel::SaveDrawing(const GR_DrawingObj& drawing, const UT_String& baseName)
{
    // A drawing without a bitmap leaves no file.
    const auto& bitmapDrawing = ContentOfKind<const GR_BitmapDrawingObj>(drawing);
    if (bitmapDrawing.GetBitmap())
        DB_SaveImage(GetDrawingPath(baseName), bitmapDrawing);
}

bool AS_CommonBitmapDrawingLevel::RemoveDrawingFile(const UT_String& baseName)
{
    DB_RemoveFile(GetDrawingPath(baseName));
    return true;
}
