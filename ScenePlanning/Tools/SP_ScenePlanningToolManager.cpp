/*
 * Tracks the one current manager in a file-local pointer: each constructor overwrites it and
 * GetInstance reads it.
 */
#include "Tools/SP_ScenePlanningToolManager.h"

namespace {

SP_ScenePlanningToolManager* g_spToolManagerInstance = nullptr;

} // namespace

SP_ScenePlanningToolManager* SP_ScenePlanningToolManager::GetInstance()
{
    return g_spToolManagerInstance;
}

SP_ScenePlanningToolManager::SP_ScenePlanningToolManager()
{
    g_spToolManagerInstance = this;
}

SP_ScenePlanningToolManager::~SP_ScenePlanningToolManager()
{
    // A manager built later may have replaced this one, so only the registered instance clears the
    // pointer.
    if (g_spToolManagerInstance == this)
        g_spToolManagerInstance = nullptr;
}
