/*
 * Keeps one installed selection in a function-local static; installing swaps in the new one and
 * returns the old one by value.
 */
#include "Broadcast/AS_ScenePlanningSelection.h"

#include <utility>

namespace {

AS_ScenePlanningSelection& Installed()
{
    static AS_ScenePlanningSelection selection;
    return selection;
}

} // namespace

AS_ScenePlanningSelection AS_InstallScenePlanningSelection(AS_ScenePlanningSelection selection)
{
    return std::exchange(Installed(), std::move(selection));
}

const AS_ScenePlanningSelection& AS_GetScenePlanningSelection() { return Installed(); }
