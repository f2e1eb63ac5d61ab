/*
 * Takes a copy of the current scene level services and replaces two entries: the vector-level
 * factory and the palette-list setter. It then installs the copy again, so every other entry keeps
 * the value it had.
 */
#include "Drawings/AS_DrawingLevelServices.h"

#include "Drawings/AS_DrawingLevelObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Scene/AS_SceneLevelServices.h"

void AS_InstallDrawingLevelServices()
{
    AS_SceneLevelServices services = AS_GetSceneLevelServices();
    services.createVectorLevel = [](int32_t levelId, const UT_String& name) -> AS_DopeSheetLevelObj* {
        return AS_CreateVectorLevel(name, levelId);
    };
    services.setPaletteList = [](AS_DopeSheetLevelObj* level, CM_PaletteList* palettes) {
        // A level that is not a drawing level fails the cast and gets no palette list; the call
        // does nothing for it.
        if (auto* drawingLevel = dynamic_cast<AS_DrawingLevelObj*>(level))
            drawingLevel->SetPaletteList(palettes);
    };
    AS_InstallSceneLevelServices(std::move(services));
}
