/*
 * Puts camera creation and camera sizing into the scene-level services by copying the current
 * services, replacing only those two entries and installing the copy back.
 */
#include "Camera/AS_CameraLevelServices.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Scene/AS_SceneLevelServices.h"

void AS_InstallCameraLevelServices()
{
    AS_SceneLevelServices services = AS_GetSceneLevelServices();
    services.createCamera = [](int32_t levelId, const UT_String& name, int32_t length, double frameWidth,
                               double frameHeight) -> AS_DopeSheetLevelObj* {
        // Sizes are truncated to whole pixels here, while setCameraSize keeps them as doubles.
        return AS_CameraLevelObj::Create(name, levelId, length, static_cast<int32_t>(frameWidth),
                                         static_cast<int32_t>(frameHeight));
    };
    services.setCameraSize = [](AS_DopeSheetLevelObj* level, double frameWidth, double frameHeight) {
        if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(level)) {
            camera->SetWidth(frameWidth);
            camera->SetHeight(frameHeight);
        }
    };
    AS_InstallSceneLevelServices(std::move(services));
}
