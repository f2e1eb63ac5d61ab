#pragma once

class DT_ToolManager;

// The scene-planning views' tool manager, as the drawing tools reach it:
// null until scene planning registers its manager.
class SP_ScenePlanningToolManager {
public:
    static DT_ToolManager* GetInstance();
    // Null unregisters.
    static void SetInstance(DT_ToolManager* manager);
};
