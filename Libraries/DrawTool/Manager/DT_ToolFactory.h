#pragma once

#include "Manager/DT_ToolIds.h"

#include <cstdint>

class CDrawTool;
class DT_DrawingToolManager;
class DT_Selection;
class NSResponder;

// Makes the tools that the drawing tool manager owns. The program installs
// the factory of the real tools; tests install their own.
class DT_ToolFactory {
public:
    virtual ~DT_ToolFactory() = default;
    // A new tool of the id for a context kind (1 vector; 2 bitmap, 3 sound
    // and 4 media hold only the zoom and grabber), or null when there is
    // none. The select tool of the vector context works on `selection`.
    virtual CDrawTool* CreateTool(int32_t contextKind, int32_t toolId, DT_Selection* selection) = 0;
    virtual CDrawTool* CreateTemporaryTool(DT_TemporaryTool which) = 0;
};

// The factory the manager uses when it is first acquired (not owned; null:
// no tools).
void DT_SetToolFactory(DT_ToolFactory* factory);
DT_ToolFactory* DT_GetToolFactory();

// Makes the manager's responder (one reference, handed over), which the
// drawing view puts into its responder chain. The window side installs it;
// without one the manager has no responder.
using DT_ResponderMaker = NSResponder* (*)(DT_DrawingToolManager* manager);
void DT_SetResponderMaker(DT_ResponderMaker maker);
