/*
 * Sets two scene level services to handlers that pick the level kind by dynamic_cast; a level of
 * any other kind is passed over.
 */
#include "Levels/AS_MediaLevelServices.h"

#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "Scene/AS_SceneLevelServices.h"

void AS_InstallMediaLevelServices()
{
    // Starts from the installed services, so installing them again changes only the two entries
    // set below.
    AS_SceneLevelServices services = AS_GetSceneLevelServices();
    services.setMediaManager = [](AS_DopeSheetLevelObj* level, AS_MediaManager* manager) {
        if (auto* link = dynamic_cast<AS_MediaLinkLevelObj*>(level))
            link->SetMediaManager(manager);
    };
    services.setFrameRate = [](AS_DopeSheetLevelObj* level, int32_t framesPerSecond) {
        if (auto* link = dynamic_cast<AS_MediaLinkLevelObj*>(level))
            link->SetFrameRate(framesPerSecond);
        else if (auto* sounds = dynamic_cast<AS_SoundLevel*>(level))
            sounds->SetFrameRate(framesPerSecond);
    };
    AS_InstallSceneLevelServices(std::move(services));
}
