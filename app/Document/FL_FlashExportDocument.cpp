/*
 * Gathers the project's animation set and drawing-view transform, plus its settings manager only
 * in scene-planning mode, into one source for the engine export; a null document answers 0.
 */
#include "FL_FlashExportDocument.h"

#include "CCorvaneDocImp.h"
#include "Export/FL_FlashExport.h"
#include "Shell/UT_ShellHooks.h"

int FL_FlashExport_ExportFlashmovie(CCorvaneDocImp* document, const UT_String& path, int jpegQuality,
                                    bool wholeMovie, UT_String* report)
{
    if (!document)
        return 0;
    FL_ExportSource source;
    source.animationSet = document->GetAnimationSet();
    source.scenePlanning = UT_Shell_currentMode() == kUT_ScenePlanningMode;
    source.settings = source.scenePlanning ? document->GetSettingsMgr() : nullptr;
    source.viewTransform = document->GetDrawingViewTransform();
    return FL_FlashExport_ExportFlashmovie(source, path, jpegQuality, wholeMovie, report);
}
