#pragma once

#include "Geometry/UT_Matrix4.h"
#include "String/UT_String.h"

class CAnimationSetObj;
class SPO_SettingsMgr;

// What an export takes of the open project.
struct FL_ExportSource {
    CAnimationSetObj* animationSet = nullptr;
    // The scene-planning frame range of a current-scene export.
    SPO_SettingsMgr* settings = nullptr;
    // The drawing view's framing, for exports outside scene planning.
    UT_Matrix4 viewTransform = UT_Matrix4::Identity();
    bool scenePlanning = false;
};

// Writes the project as a Flash movie at the path: with wholeMovie every
// visible scene over its whole length, otherwise the current scene (its
// selected frames and columns outside scene planning, the settings' frame
// range in it). 1 when the movie was written, -1 when the user cancelled,
// 0 when there was nothing to export or the movie could not be written (an
// alert said why; a file already at the path is left as it was). The size
// report is appended to the report when one is given and the movie was
// written.
int FL_FlashExport_ExportFlashmovie(const FL_ExportSource& source, const UT_String& path, int jpegQuality,
                                    bool wholeMovie, UT_String* report);
