#pragma once

#include "Interface/BaseResponder.h"

#include <string>

class SP_ScenePlanningToolManagerImp;

// The scene-planning tool manager's place in the responder chain of the
// current scene view: the menu items, toolbar buttons and single-key
// commands of scene-planning mode (options, tools, cycles, flips, the view
// commands and resets) become calls of the manager, and the manager decides
// whether each item is enabled and marked. Holds the manager without owning
// it: the manager owns the responder.
class SP_ScenePlanningToolManagerResponder : public BaseResponder {
public:
    explicit SP_ScenePlanningToolManagerResponder(SP_ScenePlanningToolManagerImp* manager);

    // A new responder with one reference for the caller.
    static SP_ScenePlanningToolManagerResponder* sceneToolManagerResponderWithManager(
        SP_ScenePlanningToolManagerImp* manager);
    // Makes every scene-planning tool manager hand out this responder, which
    // the manager then moves into the chain of its current view.
    static void install();

    std::string className() const override { return "SP_ScenePlanningToolManagerResponder"; }
    SP_ScenePlanningToolManagerImp* manager() const { return m_manager; }

protected:
    bool validateUserInterfaceItemBridge(CCmdUI* cmdui, const std::string& action) override;

private:
    SP_ScenePlanningToolManagerImp* m_manager;
};
