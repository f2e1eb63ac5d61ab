#pragma once

#include <cstdint>
#include <memory>

class NSResponder;
class SP_CanvasTool;
class SP_ScenePlanningToolManagerImp;

// Tool ids of the scene views.
enum SP_SceneToolId : int32_t {
    kSP_ToolSelect = 1,
    kSP_ToolRotate = 2,
    kSP_ToolScale = 3,
    kSP_ToolControlPoint = 4,
    kSP_ToolGrabber = 5,
    kSP_ToolZoom = 6,
};

// Makes the scene views' tools by id. The program installs the factory that
// makes the real tools; a test installs its own. An id the factory cannot
// make (null) gets a tool that ignores every event, so that the manager
// always has a current tool.
class SP_SceneToolFactory {
public:
    virtual ~SP_SceneToolFactory() = default;
    virtual std::unique_ptr<SP_CanvasTool> CreateTool(int32_t id) = 0;
};

// Not owned; null (the default) makes only inert tools. Read when the
// manager is made.
void SP_SetSceneToolFactory(SP_SceneToolFactory* factory);
SP_SceneToolFactory* SP_GetSceneToolFactory();
// The factory's tool for the id, or the inert tool.
std::unique_ptr<SP_CanvasTool> SP_CreateSceneTool(int32_t id);

// Makes the manager's responder (one reference, handed over), which the
// manager puts into the chain of its current view. The window side installs
// it; without one the manager has no responder.
using SP_ResponderMaker = NSResponder* (*)(SP_ScenePlanningToolManagerImp* manager);
void SP_SetResponderMaker(SP_ResponderMaker maker);
SP_ResponderMaker SP_GetResponderMaker();
