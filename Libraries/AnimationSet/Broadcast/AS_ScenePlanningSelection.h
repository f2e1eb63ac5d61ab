#pragma once

#include <functional>

class AS_DopeSheetObserverInterface;
class CAnimationSetObj;

// The scene-planning selection lives above the document model; it installs
// itself here at start-up so that every project's notifier registers it
// second and the animation set can reset it when the current scene changes.
struct AS_ScenePlanningSelection {
    AS_DopeSheetObserverInterface* observer = nullptr;
    // Resets the selection's own iterator to the set's current scene.
    std::function<void(CAnimationSetObj*)> reset;
};

// Returns the previous installation.
AS_ScenePlanningSelection AS_InstallScenePlanningSelection(AS_ScenePlanningSelection selection);
const AS_ScenePlanningSelection& AS_GetScenePlanningSelection();
