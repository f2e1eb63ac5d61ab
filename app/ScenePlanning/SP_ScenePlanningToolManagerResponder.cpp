/*
 * Connects the scene-planning tool manager to the responder chain through two tables shared by
 * dispatch and validation. The constructor registers one action for each selector in both tables:
 * tool commands forward their command id to ScenePlanningToolManager_onToolCommand, and plain
 * actions call their own function with the manager. Validation looks the action up in the same
 * tables to decide how the item is updated. A row added to the commands table therefore gets both
 * a dispatch and a tag-based update, and install() makes every manager obtain its responder from
 * the static factory.
 */
#include "ScenePlanning/SP_ScenePlanningToolManagerResponder.h"

#include "Manager/SP_SceneToolFactory.h"
#include "Manager/SP_ScenePlanningToolManagerImp.h"

#include "Interface/CCmdUI.h"

namespace {

// One tool command: the selector it answers and the id used both as the command passed to the
// manager and as the item's tag during validation.
struct SP_ScenePlanningToolManagerResponderCommand {
    const char* selector;
    int32_t commandId;
};

// The actions that are one tool command of the manager, with the tag their
// items are validated under.
const SP_ScenePlanningToolManagerResponderCommand kSP_ScenePlanningToolManagerResponderCommands[] = {
    {"onSceneShowHidePegs:", kSP_CmdShowPegs},
    {"onSceneShowHideElementArms:", kSP_CmdShowElementArms},
    {"onSceneShowHidePivotPath:", kSP_CmdShowPivotPath},
    {"onSceneDisplayPegGhosts:", kSP_CmdShowPegGhosts},
    {"onSceneSelectTool:", kSP_CmdSelectTool},
    {"onSceneRotateTool:", kSP_CmdRotateTool},
    {"onSceneScaleTool:", kSP_CmdScaleTool},
    {"onSceneControlPointTool:", kSP_CmdControlPointTool},
    {"onSceneSelectCamera:", kSP_CmdSelectCamera},
    {"onSceneGrabberTool:", kSP_CmdGrabberTool},
    {"onSceneSwitchViews:", kSP_CmdSwitchViews},
    {"onSceneCenterView:", kSP_CmdCenterView},
    {"onSceneMagnifierTool:", kSP_CmdMagnifierTool},
    {"onSceneSnapToCamera:", kSP_CmdSnapToCamera},
};

// These three selectors are named because both the action table and
// validateUserInterfaceItemBridge compare against them, so one spelling keeps dispatch and
// validation in step.
constexpr char kSP_ScenePlanningToolManagerResponderShowFrames[] = "onShowFrames:";
constexpr char kSP_ScenePlanningToolManagerResponderFlipVertical[] = "onElementFlipVertical:";
constexpr char kSP_ScenePlanningToolManagerResponderFlipHorizontal[] = "onElementFlipHorizontal:";

// A plain action: the selector and a function that takes the manager and returns nothing.
struct SP_ScenePlanningToolManagerResponderAction {
    const char* selector;
    void (*command)(SP_ScenePlanningToolManagerImp*);
};

// Actions with a plain entry of their own. The resets and the cycles have no
// update of their own: they are always enabled.
const SP_ScenePlanningToolManagerResponderAction kSP_ScenePlanningToolManagerResponderActions[] = {
    {kSP_ScenePlanningToolManagerResponderShowFrames, ScenePlanningToolManager_toggleShowFrames},
    {kSP_ScenePlanningToolManagerResponderFlipVertical, ScenePlanningToolManager_flipVertical},
    {kSP_ScenePlanningToolManagerResponderFlipHorizontal, ScenePlanningToolManager_flipHorizontal},
    {"onResetCanvasZoom:", ScenePlanningToolManager_resetZoom},
    {"onResetCanvasCenter:", ScenePlanningToolManager_resetCenter},
    {"onCommandSceneCycleSelect:", ScenePlanningToolManager_cycleSelect},
    {"onCommandSceneCycleRotate:", ScenePlanningToolManager_cycleRotate},
    {"onCommandSceneCycleMotion:", ScenePlanningToolManager_cycleMotion},
    {"onCommandSceneCycleZoom:", ScenePlanningToolManager_cycleZoom},
};

} // namespace

SP_ScenePlanningToolManagerResponder::SP_ScenePlanningToolManagerResponder(SP_ScenePlanningToolManagerImp* manager)
    : m_manager(manager)
{
    for (const SP_ScenePlanningToolManagerResponderCommand& c : kSP_ScenePlanningToolManagerResponderCommands) {
        // The id is copied into the lambda by value. The manager is read through this at call
        // time, so each call uses the responder's m_manager as it is then.
        const int32_t commandId = c.commandId;
        // The sending item is ignored: every tool command reaches the manager as just its id.
        addAction(c.selector, [this, commandId](NSValidatedUserInterfaceItem*) {
            ScenePlanningToolManager_onToolCommand(m_manager, commandId);
        });
    }
    for (const SP_ScenePlanningToolManagerResponderAction& a : kSP_ScenePlanningToolManagerResponderActions) {
        auto command = a.command;
        // Same pattern: the function pointer is captured by value, and the item passed in is not
        // used.
        addAction(a.selector, [this, command](NSValidatedUserInterfaceItem*) { command(m_manager); });
    }
}

SP_ScenePlanningToolManagerResponder* SP_ScenePlanningToolManagerResponder::sceneToolManagerResponderWithManager(
    SP_ScenePlanningToolManagerImp* manager)
{
    // The responder is made with new and the bare pointer goes to the caller, who takes it over.
    return new SP_ScenePlanningToolManagerResponder(manager);
}

void SP_ScenePlanningToolManagerResponder::install()
{
    // The maker captures nothing, so any manager the maker is called for gets a fresh responder
    // bound to that manager.
    SP_SetResponderMaker([](SP_ScenePlanningToolManagerImp* manager) -> NSResponder* {
        return sceneToolManagerResponderWithManager(manager);
    });
}

bool SP_ScenePlanningToolManagerResponder::validateUserInterfaceItemBridge(CCmdUI* cmdui, const std::string& action)
{
    // Without a manager, every item is accepted as is: it is neither enabled nor tagged here.
    if (!m_manager)
        return true;
    // A linear scan of the command table. A match sets the tag so the manager's single update
    // function knows which command the item stands for.
    for (const SP_ScenePlanningToolManagerResponderCommand& c : kSP_ScenePlanningToolManagerResponderCommands) {
        if (action == c.selector) {
            cmdui->SetTag(c.commandId);
            ScenePlanningToolManager_updateUIItem(m_manager, *cmdui);
            return true;
        }
    }
    // Show-frames dispatches through its own toggle function, not the command table, but it
    // validates through the same tag-based update under kSP_CmdShowFrames.
    if (action == kSP_ScenePlanningToolManagerResponderShowFrames) {
        cmdui->SetTag(kSP_CmdShowFrames);
        ScenePlanningToolManager_updateUIItem(m_manager, *cmdui);
    } else if (action == kSP_ScenePlanningToolManagerResponderFlipVertical) {
        ScenePlanningToolManager_updateFlipVertical(m_manager, *cmdui);
    } else if (action == kSP_ScenePlanningToolManagerResponderFlipHorizontal) {
        ScenePlanningToolManager_updateFlipHorizontal(m_manager, *cmdui);
    } else if (respondsToAction(action)) {
        cmdui->Enable(true);
    }
    // The result is always true; whether the item is enabled or marked lives in what was done to
    // cmdui.
    return true;
}
