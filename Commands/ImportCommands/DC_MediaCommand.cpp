/*
 * Makes media resets on a media link level undoable by taking snapshots of the level's runs. A
 * DC_MediaCommand copies the runs when it is built; Execute builds its own inverse first, so that
 * inverse copies the runs about to be replaced, and then restores the stored ones.
 * DC_MediaCommand_ResetMedia takes such a snapshot before resetting and records it only when the
 * runs really changed.
 */
#include "ImportCommands/DC_MediaCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Project/CAnimationSetObj.h"

DC_MediaCommand::DC_MediaCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                                 int32_t scenePlanning, const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_cells(cells)
{
    // A level that is not a media link leaves the snapshot empty.
    if (const auto* level = dynamic_cast<const AS_MediaLinkLevelObj*>(m_cells.GetLevel()))
        m_segments = level->GetRuns();
}

void DC_MediaCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindCellIterator(m_cells);
}

std::unique_ptr<UT_Command> DC_MediaCommand::Execute()
{
    // The inverse is built first so its constructor copies the runs before SetRuns overwrites
    // them.
    auto inverse = std::make_unique<DC_MediaCommand>(GetAnimationSet(), GetNotify(), m_cells, IsScenePlanning(),
                                                     GetSceneId());
    if (auto* level = dynamic_cast<AS_MediaLinkLevelObj*>(m_cells.GetLevel()))
        level->SetRuns(m_segments);
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelContentChanged(nullptr, AS_DopeSheetUpdateData::kLevelContentChanged, m_cells.GetLevel(),
                                            0, m_cells);
    return inverse;
}

namespace {

bool DC_MediaCommandSameRuns(const std::vector<DD_MediaLinkSegment>& a, const std::vector<DD_MediaLinkSegment>& b)
{
    if (a.size() != b.size())
        return false;
    // Runs match only when the counts are equal and every segment agrees on first, end, offset and
    // media, position by position.
    for (size_t k = 0; k < a.size(); ++k)
        if (a[k].first != b[k].first || a[k].end != b[k].end || a[k].offset != b[k].offset ||
            a[k].media != b[k].media)
            return false;
    return true;
}

} // namespace

bool DC_MediaCommand_ResetMedia(CAnimationSetObj* animationSet, const AS_DopeSheetCellIterator& cells,
                                int32_t scenePlanning, const int32_t& sceneId)
{
    auto* level = dynamic_cast<AS_MediaLinkLevelObj*>(cells.GetLevel());
    if (!animationSet || !level)
        return false;
    // The command is built before ResetRuns so that it holds the runs from before the reset.
    auto command = std::make_unique<DC_MediaCommand>(animationSet, 1, cells, scenePlanning, sceneId);
    int32_t first = cells.GetFrame(), count = 1;
    // A selected range resets its frames inclusively, so 4..7 gives a count of 4; without a range,
    // only the current frame is reset.
    if (!cells.IsDefaultRange()) {
        first = cells.GetRangeStart().frame;
        count = cells.GetRangeEnd().frame - first + 1;
    }
    // The level may answer that it reset runs that were reset already: only
    // a real change becomes an undo step.
    if (!level->ResetRuns(first, count) || DC_MediaCommandSameRuns(level->GetRuns(), command->GetSegments()))
        return false;
    // Without a history, the reset still stands but nothing is recorded.
    if (UT_UndoRedoManager* history = animationSet->GetCommandHistory())
        history->AddUndo(std::move(command), "Reset Media");
    if (AS_DopeSheetNotifProxy* notifier = animationSet->GetDopeSheetNotifProxy())
        notifier->NotifyLevelContentChanged(nullptr, AS_DopeSheetUpdateData::kLevelContentChanged, level, 0, cells);
    return true;
}
