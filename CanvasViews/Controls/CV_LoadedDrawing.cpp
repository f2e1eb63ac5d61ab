#include "Controls/CV_LoadedDrawing.h"

#include "Archive/DB_Exception.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"

GR_DrawingObj* CV_LoadedDrawing(const AS_DopeSheetDrawingObj* drawing)
{
    if (!drawing)
        return nullptr;
    try {
        return drawing->GetDrawing();
    } catch (const DB_Exception&) {
        return nullptr;
    }
}
