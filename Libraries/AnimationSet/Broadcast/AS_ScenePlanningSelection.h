#pragma once

#include <functional>

class AS_DopeSheetLevelObj;
class AS_DopeSheetObserverInterface;
class AS_SPCompositionOrder;
class CAnimationSetObj;

// The scene-planning selection lives above the document model; it installs
// itself here at start-up so that every project's notifier registers it
// second and the animation set can reset it when the current scene changes.
struct AS_ScenePlanningSelection {
    AS_DopeSheetObserverInterface* observer = nullptr;
    // Resets the selection's own iterator to the set's current scene (to no
    // scene for null).
    std::function<void(CAnimationSetObj*)> reset;
    // The order of the selection's scene and its selected level, or null;
    // pegs place levels in that order when no order is given.
    std::function<AS_SPCompositionOrder*()> compositionOrder;
    std::function<AS_DopeSheetLevelObj*()> selectedLevel;
};

// Returns the previous installation.
AS_ScenePlanningSelection AS_InstallScenePlanningSelection(AS_ScenePlanningSelection selection);
const AS_ScenePlanningSelection& AS_GetScenePlanningSelection();
