/*
 * Makes the undo of a drawing-cell edit exact. The constructor notes each drawing level's cell
 * count and shared key counter. Around wraps the edit's inverse in that note, and Execute runs the
 * inverse and then Restore. Restore trims empty cells added past each noted end and retracts
 * drawings made since the note that no level still shows. The redo it returns takes a fresh note
 * before re-running the edit, so every later undo is exact too.
 */
#include "Base/DC_DrawingLevelsUndo.h"

#include "Drawings/AS_DrawingLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

#include <map>
#include <set>

namespace {

// Redoes an edit whose undo was exact, noting the levels first so that its
// own undo is exact again.
class DC_DrawingLevelsRedo : public UT_Command {
public:
    DC_DrawingLevelsRedo(CAnimationSetObj* animationSet, int32_t sceneId, std::unique_ptr<UT_Command> edit)
        : m_animationSet(animationSet), m_sceneId(sceneId), m_edit(std::move(edit))
    {
    }

    std::unique_ptr<UT_Command> Execute() override
    {
        // The note has to be taken before the edit runs, since it must hold the counts and
        // counters from before the change.
        auto mark = std::make_unique<DC_DrawingLevelsUndo>(m_animationSet, m_sceneId);
        std::unique_ptr<UT_Command> inverse = m_edit->Execute();
        // An edit that makes its undo exact itself took the same note.
        if (dynamic_cast<DC_DrawingLevelsUndo*>(inverse.get()))
            return inverse;
        // Around hands back a null inverse unchanged, so an edit with no inverse drops the note
        // with it.
        return DC_DrawingLevelsUndo::Around(std::move(mark), std::move(inverse));
    }
    void ActivateContext() override { m_edit->ActivateContext(); }
    uint32_t GetMemoryCost() const override { return m_edit->GetMemoryCost() + 16; }

private:
    CAnimationSetObj* m_animationSet;
    int32_t m_sceneId;
    std::unique_ptr<UT_Command> m_edit;
};

// True when no cell from `frame` on holds a drawing or a note, and also when there are no cells
// past `frame`. Restore trims only in that case, so trimming never drops content the inverse left.
bool IsEmptyFrom(const AS_DrawingLevelObj& level, int32_t frame)
{
    const std::vector<AS_DrawingCell>& cells = level.GetCells();
    for (size_t i = static_cast<size_t>(frame); i < cells.size(); ++i) {
        if (cells[i].drawingKey != -1 || !cells[i].note.IsEmpty())
            return false;
    }
    return true;
}

} // namespace

DC_DrawingLevelsUndo::DC_DrawingLevelsUndo(CAnimationSetObj* animationSet, int32_t sceneId)
    : m_animationSet(animationSet), m_sceneId(sceneId)
{
    // Levels that are not drawing levels, or that have no shared table, are not noted, so Restore
    // leaves them alone.
    const CDopeSheetObj* scene = animationSet ? animationSet->GetSceneById(sceneId) : nullptr;
    for (int32_t i = 0; scene && i < scene->GetLevelCount(); ++i) {
        const auto* level = dynamic_cast<const AS_DrawingLevelObj*>(scene->GetLevelAtEntry(i));
        const AS_CommonDrawingLevel* shared = level ? level->GetSharedData() : nullptr;
        if (shared)
            m_levels.push_back({level->GetLevelId(), level->GetCellCount(), shared->GetKeyCounter()});
    }
}

DC_DrawingLevelsUndo::~DC_DrawingLevelsUndo() = default;

std::unique_ptr<UT_Command> DC_DrawingLevelsUndo::Around(std::unique_ptr<DC_DrawingLevelsUndo> mark,
                                                         std::unique_ptr<UT_Command> inverse)
{
    // With no note or no inverse, the inverse is returned as is, possibly null, and the note is
    // dropped.
    if (!mark || !inverse)
        return inverse;
    mark->m_inverse = std::move(inverse);
    return mark;
}

void DC_DrawingLevelsUndo::ActivateContext()
{
    if (m_inverse)
        m_inverse->ActivateContext();
}

uint32_t DC_DrawingLevelsUndo::GetMemoryCost() const
{
    return (m_inverse ? m_inverse->GetMemoryCost() : 0) + static_cast<uint32_t>(m_levels.size() * sizeof(LevelMark));
}

std::unique_ptr<UT_Command> DC_DrawingLevelsUndo::Execute()
{
    // A note never wrapped around an inverse has nothing to undo.
    if (!m_inverse)
        return nullptr;
    std::unique_ptr<UT_Command> redo = m_inverse->Execute();
    // Restore runs after the inverse because it needs the cells the inverse put back. Only then
    // are the cells past the note empty and the made drawings no longer shown.
    Restore();
    if (!redo)
        return nullptr;
    // The redo is wrapped so that running it takes a new note before the edit runs again.
    return std::make_unique<DC_DrawingLevelsRedo>(m_animationSet, m_sceneId, std::move(redo));
}

void DC_DrawingLevelsUndo::Restore() const
{
    CDopeSheetObj* scene = m_animationSet ? m_animationSet->GetSceneById(m_sceneId) : nullptr;
    if (!scene)
        return;
    // Clones share one drawing table: its counter before the edit, and the
    // keys any level of the table still shows, which are never retracted.
    std::map<AS_CommonDrawingLevel*, uint32_t> counters;
    std::map<const AS_CommonDrawingLevel*, std::set<int32_t>> shown;
    for (const LevelMark& mark : m_levels) {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene->FindLevel(mark.levelId));
        AS_CommonDrawingLevel* shared = level ? level->GetSharedData() : nullptr;
        if (!shared)
            continue;
        // For example, with 10 cells noted and 13 now, where cells 10 to 12 are empty, 3 cells are
        // deleted from frame 10. If cell 11 held a drawing, all 13 cells would stay.
        if (level->GetCellCount() > mark.cellCount && IsEmptyFrom(*level, mark.cellCount))
            level->DeleteCells(mark.cellCount, level->GetCellCount() - mark.cellCount);
        // Only a table whose counter moved had drawings made in it.
        if (shared->GetKeyCounter() > mark.keyCounter)
            counters.emplace(shared, mark.keyCounter);
    }
    // Collects the keys that any level of the scene using one of those tables shows, across all
    // clones. It stops at once when no table needs retraction.
    for (int32_t i = 0; i < scene->GetLevelCount() && !counters.empty(); ++i) {
        const auto* level = dynamic_cast<const AS_DrawingLevelObj*>(scene->GetLevelAtEntry(i));
        if (!level || !counters.count(level->GetSharedData()))
            continue;
        std::set<int32_t>& keys = shown[level->GetSharedData()];
        for (const AS_DrawingCell& cell : level->GetCells())
            keys.insert(cell.drawingKey);
    }
    for (auto& [shared, counter] : counters) {
        const std::set<int32_t>& keys = shown[shared];
        std::vector<int32_t> made;
        for (const auto& [key, drawing] : shared->GetDrawings()) {
            // For example, with a noted counter of 20, table keys 21, 22 and 23, and 22 still
            // shown by a clone, 21 and 23 are retracted. Keys of 0 or less are never retracted.
            if (key > 0 && static_cast<uint32_t>(key) > counter && !keys.count(key))
                made.push_back(key);
        }
        // Newest first: each retraction then steps the counter back.
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            shared->RetractNewDrawing(*it);
    }
}
