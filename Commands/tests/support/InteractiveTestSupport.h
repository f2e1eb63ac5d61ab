#pragma once

// The scene-planning fixture with what a scene-planning tool hands its
// interactive commands: the settings (current frame 2), a tool context over
// the project's history, the scene-planning selection installed over the
// scene's order, and a view state drawing into a recording canvas with its
// handles active.

#include "support/ScenePlanningTestSupport.h"

#include "Broadcast/AS_ScenePlanningSelection.h"
#include "Settings/SPO_SettingsMgr.h"
#include "Tools/SP_ToolContext.h"
#include "View/CGraphicOps.h"
#include "support/RecordingCanvas.h"

class InteractiveFixture : public ScenePlanningFixture {
public:
    void SetUp() override
    {
        ScenePlanningFixture::SetUp();
        settings.SetCurrentFrame(2);
        context.SetAnimationSet(&set);
        context.SetCommandHistory(&History());
        context.SetSettingsMgr(&settings);
        context.SetGraphicOps(&ops);
        AS_ScenePlanningSelection selection;
        selection.compositionOrder = [this] { return scene->GetSPCompositionOrder(); };
        selection.selectedLevel = [this] { return selected; };
        previousSelection = AS_InstallScenePlanningSelection(selection);
        ops.SetCanvas(&canvas);
        ops.SetViewRect(0.0, 0.0, 200.0, 200.0);
        ops.UpdateViewMatrices();
        ops.SetHandleInteraction(1);
    }
    void TearDown() override
    {
        AS_InstallScenePlanningSelection(previousSelection);
        ScenePlanningFixture::TearDown();
    }

    SPO_SettingsMgr settings;
    SP_ToolContext context;
    AS_DopeSheetLevelObj* selected = nullptr;
    AS_ScenePlanningSelection previousSelection;
    RecordingCanvas canvas;
    CGraphicOps ops;
};
