/*
 * Implements the drawing-file layer used while a project is saved or opened, sending every write
 * through DB_GetFileOps and the current DB_SaveLog. DB_BeginNewFile asks the log for the path a
 * new file goes to and clears any stale file there; the drawing is then written to that path.
 * Removals are only recorded in the log. Load failures become a DB_Exception with a line naming
 * the file and the cause, except that image load failures are collected in the current error list
 * when there is one.
 */
#include "Storage/DB_ProjectFiles.h"

#include "Archive/DB_Exception.h"
#include "Bitmaps/ImageFiles/BM_ImageExport.h"
#include "Bitmaps/ImageFiles/BM_MemoryBuffer.h"
#include "Bitmaps/Persistent/BM_ZVXBitmap.h"
#include "Graphics/Drawing/GR_BitmapDrawingObj.h"
#include "Graphics/Vector/GR_VectorDrawingObj.h"
#include "Files/CFileException.h"
#include "Storage/CGraphicObjFileIO.h"
#include "Storage/DB_DrawingFileCheck.h"
#include "Storage/DB_ErrorList.h"
#include "Storage/DB_FileOps.h"
#include "Storage/DB_SaveLog.h"

namespace {

// The quality the image writer uses for its files; Targa ignores it.
constexpr unsigned kTargaQuality = 80;

// Encoded in memory and written through the save's file operations, like
// every other file of a save.
bool WriteTarga(const GR_BitmapDrawingObj& drawing, const UT_String& path)
{
    const BM_ZVXBitmap* bitmap = drawing.GetBitmap();
    BM_MemoryBuffer encoded;
    // A missing bitmap wrapper, a missing inner bitmap and a failed encoding all give false.
    if (!bitmap || !bitmap->GetBitmap() || !BM_ExportData("tga", *bitmap->GetBitmap(), kTargaQuality, encoded))
        return false;
    // WriteFile creates or truncates and writes, but does not flush.
    return DB_GetFileOps().WriteFile(
        path.str(), std::string_view(reinterpret_cast<const char*>(encoded.GetData()), encoded.GetSize()));
}

class ProjectFileLayer final : public DB_DrawingFileLayer {
public:
    bool FileExists(const UT_String& path) override { return DB_GetFileOps().Exists(path.str()); }

    void RemoveFile(const UT_String& path) override
    {
        // With no save log there is nothing to record the removal in, so the file stays.
        if (DB_SaveLog* log = DB_GetCurrentSaveLog())
            log->AddRemoveFile(path);
    }

    void RenameFile(const UT_String& from, const UT_String& to) override { DB_RenameFile(from, to); }

    // Every failure leaves as DB_Exception, the one kind the callers that
    // load drawings on demand are ready for, naming the file and the cause.
    void LoadVectorDrawing(const UT_String& path, GR_VectorDrawingObj& drawing, CM_PaletteList* palettes) override
    {
        bool loaded = false;
        try {
            // Load reports success as a nonzero result.
            loaded = CGraphicObjFileIO().Load(path, &drawing, palettes) != 0;
        } catch (const CFileException& error) {
            throw DB_Exception(DB_DrawingFileFailure(path, error));
        }
        if (!loaded)
            throw DB_Exception(DB_DrawingFileProblem(path).value_or(DB_LocalizedMessage("DB_FILE_NOT_FOUND", path)));
    }

    void SaveVectorDrawing(const UT_String& path, const GR_VectorDrawingObj& drawing, CM_PaletteList* palettes) override
    {
        DB_SaveDrawingFile(path, drawing, palettes);
    }

    void LoadImage(const UT_String& path, GR_BitmapDrawingObj& drawing) override
    {
        if (drawing.GetBitmap() && drawing.GetBitmap()->LoadFromFile(path))
            return;
        const UT_String message = DB_DrawingFileProblem(path).value_or(DB_LocalizedMessage("DB_CANT_LOAD_IMAGE", path));
        // With an error list current, an unreadable image is collected and the load returns with
        // the bitmap as it was, so one bad image does not stop the rest of an open.
        if (DB_ErrorList* errors = DB_GetCurrentErrorList()) {
            errors->Add(message);
            return;
        }
        throw DB_Exception(message);
    }

    void SaveImage(const UT_String& path, const GR_BitmapDrawingObj& drawing) override
    {
        const UT_String newPath = DB_BeginNewFile(path);
        if (!WriteTarga(drawing, newPath)) {
            // The message names the path being written, not the final one.
            const UT_String message = DB_LocalizedMessage("DB_CANT_SAVE_IMAGE", newPath);
            if (DB_ErrorList* errors = DB_GetCurrentErrorList())
                errors->Add(message);
            // The error is both collected and thrown, so the save stops at the first image that
            // cannot be written.
            throw DB_Exception(message);
        }
    }
};

} // namespace

UT_String DB_BeginNewFile(const UT_String& finalPath)
{
    DB_SaveLog* log = DB_GetCurrentSaveLog();
    // Outside a save there is no log to name the new file; the exception carries no message.
    if (!log)
        throw DB_Exception();
    const UT_String newPath = log->AddNewFile(finalPath);
    DB_FileOps& ops = DB_GetFileOps();
    // A file left at the new path, for example by an earlier interrupted save, is removed so that
    // the write starts clean; if it cannot be removed the save stops.
    if (ops.Exists(newPath.str()) && !ops.Remove(newPath.str()))
        throw DB_Exception(DB_LocalizedMessage("DB_UNABLE_TO_REMOVE_FILE", newPath));
    return newPath;
}

void DB_SaveDrawingFile(const UT_String& finalPath, const CPersistentObjBase& drawing, void* context)
{
    const UT_String newPath = DB_BeginNewFile(finalPath);
    // Only the new path is written; the file at the final path is not touched here.
    CGraphicObjFileIO().Save(newPath, &drawing, context);
}

DB_DrawingFileLayer& DB_GetProjectFileLayer()
{
    // One layer for the whole program, with no state of its own.
    static ProjectFileLayer layer;
    return layer;
}
