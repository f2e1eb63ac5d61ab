#include "Startup/WindowSideInstalls.h"

#include "CanvasViews/InteractivePlaybackResponder.h"
#include "DrawTool/DrawingToolManagerResponder.h"
#include "ScenePlanning/SP_ScenePlanningToolManagerResponder.h"

#include "Controls/InteractivePlaybackResponderEntryPoints.h"
#include "MMX_SoundEngine.h"
#include "Manager/DT_ToolFactory.h"
#include "Manager/SP_SceneToolFactory.h"
#include "Manager/SP_StandardSceneToolFactory.h"
#include "OpenWaveDialogController.h"
#include "Tools/DT_StandardToolFactory.h"

void WindowSideInstalls_install()
{
    static DT_StandardToolFactory drawingTools;
    static SP_StandardSceneToolFactory sceneTools;
    DT_SetToolFactory(&drawingTools);
    DrawingToolManagerResponder::install();
    SP_SetSceneToolFactory(&sceneTools);
    SP_ScenePlanningToolManagerResponder::install();
    InteractivePlaybackResponder_installWindowSide();
    MMX_SoundEngine::GetInstance().SetChooser([] { return UT_String(OpenWaveDialog_chooseFile().c_str()); });
}
