#pragma once

#include <cstdint>
#include <functional>

class AS_DopeSheetLevelObj;
class AS_MediaManager;
class CM_PaletteList;
class UT_String;

// What a scene asks of particular level kinds (drawing, sound, media-link,
// camera) beyond the level interface. Each kind installs its part when the
// program starts, so that the scene does not depend on every kind; a part
// left empty does nothing (or makes no level).
struct AS_SceneLevelServices {
    // Drawing levels take the project's palette list.
    std::function<void(AS_DopeSheetLevelObj*, CM_PaletteList*)> setPaletteList;
    // Media-link levels take the project's media manager.
    std::function<void(AS_DopeSheetLevelObj*, AS_MediaManager*)> setMediaManager;
    // Sound and media-link levels follow the project's frame rate.
    std::function<void(AS_DopeSheetLevelObj*, int32_t framesPerSecond)> setFrameRate;
    // Camera levels follow the project's camera size.
    std::function<void(AS_DopeSheetLevelObj*, double width, double height)> setCameraSize;
    // A new camera level of the given length and size, owned by the caller.
    std::function<AS_DopeSheetLevelObj*(int32_t levelId, const UT_String& name, int32_t length, double width,
                                        double height)>
        createCamera;
    // A new, empty vector drawing level, owned by the caller.
    std::function<AS_DopeSheetLevelObj*(int32_t levelId, const UT_String& name)> createVectorLevel;
};

// Returns the previous services.
AS_SceneLevelServices AS_InstallSceneLevelServices(AS_SceneLevelServices services);
const AS_SceneLevelServices& AS_GetSceneLevelServices();
