/*
 * Holds what an exposure-sheet edit needs beyond its data: the project, whether it notifies
 * observers, and the mode and scene it was made in. Before undo and redo the context is
 * reactivated, and cell iterators are rebound to the scene the project holds now, looked up by id
 * each time.
 */
#include "Base/DC_Command.h"

#include "Cells/AS_CellIterator.h"
#include "Composition/AS_CompositionOrder.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Shell/UT_ShellHooks.h"

DC_Command::DC_Command(CAnimationSetObj* animationSet, int32_t notify, int32_t scenePlanning, const int32_t& sceneId)
    : m_animationSet(animationSet), m_notify(notify), m_context(scenePlanning, sceneId),
      m_madeInScenePlanning(scenePlanning != 0 || UT_Shell_currentMode() == kUT_ScenePlanningMode)
{
}

DC_Command::~DC_Command() = default;

void DC_Command::ActivateContext()
{
    // A command made in scene planning but carrying an exposure-sheet context reactivates a
    // scene-planning context for the same scene.
    if (m_madeInScenePlanning && !m_context.IsScenePlanning()) {
        UT_CommandContext(1, m_context.GetSceneID()).Activate();
        return;
    }
    m_context.Activate();
}

CDopeSheetObj* DC_Command::GetContextScene() const
{
    // Null when there is no project or no scene with that id is left.
    return m_animationSet ? m_animationSet->GetSceneById(m_context.GetSceneID()) : nullptr;
}

AS_DopeSheetNotifProxy* DC_Command::Notifier() const { return m_notify ? NotifierAlways() : nullptr; }

AS_DopeSheetNotifProxy* DC_Command::NotifierAlways() const
{
    return m_animationSet ? m_animationSet->GetDopeSheetNotifProxy() : nullptr;
}

void DC_Command::RebindCellIterator(AS_CellIterator& cells) const { Rebind(cells, false); }

void DC_Command::RebindToSheetOrder(AS_CellIterator& cells) const { Rebind(cells, true); }

void DC_Command::Rebind(AS_CellIterator& cells, bool sheetOrder) const
{
    CDopeSheetObj* scene = GetContextScene();
    AS_CompositionOrder* order = nullptr;
    if (scene) {
        if (!sheetOrder && m_context.IsScenePlanning())
            order = scene->GetSPCompositionOrder();
        else
            order = scene->GetDSCompositionOrder();
    }
    const AS_CellPos current = cells.GetCell();
    // With the default range the range collapses onto the current cell; otherwise its start and
    // end are kept.
    if (cells.IsDefaultRange())
        cells.Set(scene, order, current, current, current);
    else
        cells.Set(scene, order, cells.GetRangeStart(), cells.GetRangeEnd(), current);
}
