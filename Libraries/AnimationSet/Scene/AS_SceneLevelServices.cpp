/*
 * Keeps one process-wide set of level services: installing swaps in a new set and returns the old
 * one, and getting reads the current set.
 */
#include "Scene/AS_SceneLevelServices.h"

#include <utility>

namespace {

AS_SceneLevelServices& Installed()
{
    static AS_SceneLevelServices services;
    return services;
}

} // namespace

AS_SceneLevelServices AS_InstallSceneLevelServices(AS_SceneLevelServices services)
{
    return std::exchange(Installed(), std::move(services));
}

const AS_SceneLevelServices& AS_GetSceneLevelServices() { return Installed(); }
