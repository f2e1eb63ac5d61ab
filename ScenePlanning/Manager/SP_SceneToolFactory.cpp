/*
 * Holds the installed tool factory and responder maker as plain pointers set from outside, and
 * turns a tool id into a tool. The installed factory is asked first. When no factory is installed,
 * or the factory answers null, an inert tool that ignores every event is used instead, so
 * SP_CreateSceneTool never returns null.
 */
#include "Manager/SP_SceneToolFactory.h"

#include "Tools/SP_CanvasTool.h"

namespace {

SP_SceneToolFactory* g_SP_sceneToolFactory = nullptr;
SP_ResponderMaker g_SP_sceneResponderMaker = nullptr;

// Stands for a tool the program has not made: it reacts to nothing.
class SP_SceneToolFactoryInertTool : public SP_CanvasTool {
public:
    void OnButtonDown(SP_ToolContext&, uint32_t, const POINT*, double) override {}
    void OnDoubleClick(SP_ToolContext&, uint32_t, const POINT*) override {}
    void OnButtonUp(SP_ToolContext&, uint32_t, const POINT*) override {}
    void OnOtherMouseEvent(SP_ToolContext&, uint32_t, const POINT*) override {}
    void OnDrag(SP_ToolContext&, uint32_t, const POINT*, const float*, int32_t) override {}
    int32_t OnKeyDown(SP_ToolContext&, uint16_t, int32_t, uint32_t) override { return 0; }
    bool IsTracking() override { return false; }
    void FinishTracking() override {}
};

} // namespace

void SP_SetSceneToolFactory(SP_SceneToolFactory* factory) { g_SP_sceneToolFactory = factory; }

SP_SceneToolFactory* SP_GetSceneToolFactory() { return g_SP_sceneToolFactory; }

std::unique_ptr<SP_CanvasTool> SP_CreateSceneTool(int32_t id)
{
    std::unique_ptr<SP_CanvasTool> tool;
    if (g_SP_sceneToolFactory)
        tool = g_SP_sceneToolFactory->CreateTool(id);
    // This branch also covers an installed factory that does not know the id, for example id 7
    // given to the standard factory, and not only the case where no factory is installed.
    if (!tool)
        tool = std::make_unique<SP_SceneToolFactoryInertTool>();
    return tool;
}

void SP_SetResponderMaker(SP_ResponderMaker maker) { g_SP_sceneResponderMaker = maker; }

SP_ResponderMaker SP_GetResponderMaker() { return g_SP_sceneResponderMaker; }
