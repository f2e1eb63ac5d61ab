#pragma once

#include "String/UT_String.h"

class CCorvaneDocImp;

// The Flash export of the open project, as the File menu and the movie
// exporter start it: in scene-planning mode the scenes through their
// cameras (the current one over the settings' frame range), otherwise as
// the drawing view frames them. Answers as the engine export does: 1
// written, -1 cancelled, 0 nothing to export or not written.
int FL_FlashExport_ExportFlashmovie(CCorvaneDocImp* document, const UT_String& path, int jpegQuality,
                                    bool wholeMovie, UT_String* report);
