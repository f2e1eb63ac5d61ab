#pragma once

#include "Manager/DT_ToolFactory.h"

// The factory of the program's own drawing tools; ids it does not make yet
// answer null, which the manager takes as no tool.
class DT_StandardToolFactory : public DT_ToolFactory {
public:
    CDrawTool* CreateTool(int32_t contextKind, int32_t toolId, DT_Selection* selection) override;
    CDrawTool* CreateTemporaryTool(DT_TemporaryTool which) override;
};
