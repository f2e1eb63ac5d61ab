#pragma once

#include "Storage/DB_DrawingFiles.h"

class CPersistentObjBase;
class UT_String;

// Writing one file of the save in progress: records it as a new file in the
// current journal and returns the ".new" path to write, after removing a
// stale one left there (archive files are never truncated). The save
// flushes every new file before it stores the journal. Throws DB_Exception
// when no save is in progress.
UT_String DB_BeginNewFile(const UT_String& finalPath);
// A drawing file (CGraphicObjFileIO) of the save in progress, under the
// final path plus ".new".
void DB_SaveDrawingFile(const UT_String& finalPath, const CPersistentObjBase& drawing, void* context);

// The drawing-file layer of the project storage: files are written into the
// current journal and read from the disk. DB_SaveProject and DB_LoadProject
// install it for their duration; the document installs it
// (DB_SetDrawingFileLayer) while its project is open, so that drawings read
// on demand find their files.
DB_DrawingFileLayer& DB_GetProjectFileLayer();
