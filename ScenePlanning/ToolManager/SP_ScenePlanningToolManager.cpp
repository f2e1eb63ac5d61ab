/*
 * Holds the registered drawing-tool manager in one file-level pointer, which SetInstance replaces,
 * null included.
 */
#include "ToolManager/SP_ScenePlanningToolManager.h"

namespace {

DT_ToolManager* g_SP_scenePlanningToolManager = nullptr;

} // namespace

DT_ToolManager* SP_ScenePlanningToolManager::GetInstance() { return g_SP_scenePlanningToolManager; }

void SP_ScenePlanningToolManager::SetInstance(DT_ToolManager* manager) { g_SP_scenePlanningToolManager = manager; }
