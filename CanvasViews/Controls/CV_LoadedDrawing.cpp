#include "Controls/CV_LoadedDrawing.h"

#include "Archive/DB_Exception.h"
#include "Files/CFileException.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"

GR_DrawingObj* CV_LoadedDrawing(const AS_DopeSheetDrawingObj* drawing)
{
    if (!drawing)
        return nullptr;
    try {
        return drawing->GetDrawing();
    } catch (const DB_Exception&) {
        return nullptr;
    } catch (const CFileException&) {
        // The file layers report as DB_Exception; a layer that lets a file
        // error through must not take the view down with it.
        return nullptr;
    }
}
