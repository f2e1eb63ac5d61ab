/*
 * Restores the mode and the scene an edit was made in, before a command runs again.
 */
#include "Commands/UT_CommandContext.h"

#include "Shell/UT_ShellHooks.h"

UT_CommandContext::UT_CommandContext(int32_t scenePlanning, const int32_t& sceneID)
    : m_scenePlanning(scenePlanning), m_sceneID(sceneID)
{
}

UT_CommandContext::~UT_CommandContext() = default;

void UT_CommandContext::Activate() const
{
    const int wanted = m_scenePlanning ? kUT_ScenePlanningMode : kUT_DrawingMode;
    if (UT_Shell_currentMode() != wanted)
        UT_Shell_activateMode(wanted);

    CAnimationSetObj* set = gCurrentAnimationSet;
    // Without a current animation set, only the mode is restored. The scene switch and its notice
    // are skipped when the scene is already current.
    if (!set || UT_AnimationSet_currentSceneID(set) == m_sceneID)
        return;
    CDopeSheetObj* scene = UT_AnimationSet_setCurrentSceneById(set, m_sceneID);
    UT_AnimationSet_notifySceneSwitched(set, scene);
}
