/*
 * Tries each bitmap decoder in turn on the character id and returns the first drawing one gives,
 * or null when none gives one.
 */
#include "MovieImport/FL_BitmapToDrawing.h"

#include "Drawing/GR_BitmapDrawingObj.h"
#include "Import/FL_DecodeBitmap.h"

GR_BitmapDrawingObj* FL_BitmapToDrawing(const flaMovie& movie, int characterId)
{
    using Decoder = GR_BitmapDrawingObj* (*)(const flaMovie&, int);
    for (Decoder decode : {FL_DecodeJpegWithTables, FL_DecodeJpeg2, FL_DecodeJpeg3, FL_DecodeLossless,
                           FL_DecodeLossless2})
        if (GR_BitmapDrawingObj* drawing = decode(movie, characterId))
            return drawing;
    return nullptr;
}
