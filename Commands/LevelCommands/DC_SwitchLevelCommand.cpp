/*
 * Moves a run of levels inside the composition order walked by a kept cell iterator. Execute
 * snapshots the whole order for a DC_ReSwitchLevelCommand inverse before any move. It then calls
 * MoveAt once per level id, each time taking the level now at the source position.
 */
#include "LevelCommands/DC_SwitchLevelCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Composition/AS_CompositionOrder.h"
#include "Files/CMemFile.h"
#include "LevelCommands/DC_ReSwitchLevelCommand.h"

DC_SwitchLevelCommand::DC_SwitchLevelCommand(CAnimationSetObj* animationSet, int32_t notify,
                                             const AS_DopeSheetCellIterator& cells, std::vector<int32_t> levelIds,
                                             int32_t from, int32_t to, const AS_DopeSheetObserverInterface* skip,
                                             int32_t scenePlanning, const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_skip(skip), m_levelIds(std::move(levelIds)),
      m_from(from), m_to(to), m_cells(cells)
{
}

void DC_SwitchLevelCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindCellIterator(m_cells);
}

std::unique_ptr<UT_Command> DC_SwitchLevelCommand::Execute()
{
    AS_CompositionOrder* order = m_cells.GetOrder();
    if (!order || m_levelIds.empty())
        return nullptr;
    auto inverse = std::make_unique<DC_ReSwitchLevelCommand>(GetAnimationSet(), GetNotify(), m_cells,
                                                             DC_ReSwitchLevelCommand::Snapshot(*order),
                                                             IsScenePlanning(), GetSceneId());
    // Trace: moving from 2 to 6 with three ids calls MoveAt with targets 6, 5 and 4, placing after
    // the target. Moving from 5 to 1 keeps target 1 and inserts before it each time. Only the
    // number of ids is used.
    const bool before = m_to <= m_from;
    int32_t to = m_to;
    for (size_t i = 0; i < m_levelIds.size(); ++i) {
        order->MoveAt(m_from, to, before);
        if (to > m_from)
            --to;
    }
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelsChanged(m_skip, AS_DopeSheetUpdateData::kLevelSwitched, nullptr, 0);
    return inverse;
}
