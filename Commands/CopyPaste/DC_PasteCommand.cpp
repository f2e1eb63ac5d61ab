/*
 * Pastes a copied cell rectangle. The payload bytes are parsed, the target's levels are matched to
 * the columns' kinds (new levels are made at the end of the composition order), the rectangle is
 * cleared, and the cells are inserted. Each step that changes the document adds its inverse to one
 * complex command. On failure that command runs at once, and on success it is returned inside the
 * drawing-levels mark as one undo step. DC_CanPaste checks the fit beforehand, and
 * DC_PasteCellsFromPasteboard joins checking, running and recording.
 */
#include "CopyPaste/DC_PasteCommand.h"

#include "Archive/DB_Exception.h"
#include "Base/DC_DrawingLevelsUndo.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "CellCommands/DC_RemoveCellsCommand.h"
#include "Clipboard/DC_CellRangeIO.h"
#include "Clipboard/DC_ClipboardUtils.h"
#include "Commands/UT_ComplexCommand.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_CompositionOrder.h"
#include "CopyPaste/DC_CutCommand.h"
#include "LevelCommands/DC_CreateLevelCommand.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Text/LocalizedText.h"

namespace {

// Maps level kinds 0 to 5 to the text key of a new level's base name. Any other kind gets null,
// which makes AddMissingLevel fail.
const char* DC_PasteCommandBaseNameKey(int32_t kind)
{
    static const char* const keys[] = {"IDS_VECTOR", "IDS_BITMAP_BMP", "IDS_SOUND", "IDS_PEG", "IDS_CAMERA",
                                       "IDS_MEDIA"};
    return kind >= 0 && kind < 6 ? keys[kind] : nullptr;
}

// Runs what was done so far backwards.
void DC_PasteCommandUndo(UT_ComplexCommand& done)
{
    // The complex command holds inverses, so executing it takes back what was done. Its context is
    // activated first so their iterators rebind. The inverse this execution returns is dropped.
    done.ActivateContext();
    done.Execute();
}

} // namespace

DC_PasteCommand::DC_PasteCommand(CAnimationSetObj* animationSet, int32_t notify, std::vector<uint8_t> payload,
                                 const AS_DopeSheetCellIterator& target, int32_t labels, const DS_CellRange& options,
                                 int32_t scenePlanning, const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_target(target), m_result(target), m_options(options),
      m_labels(labels), m_payload(std::move(payload))
{
}

DC_PasteCommand::~DC_PasteCommand() = default;

void DC_PasteCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindCellIterator(m_target);
    RebindCellIterator(m_result);
}

int32_t DC_PasteCommand::AddMissingLevel(int32_t kind, UT_ComplexCommand& done)
{
    CDopeSheetObj* scene = m_target.GetScene();
    const char* key = DC_PasteCommandBaseNameKey(kind);
    if (!scene || !key)
        return -1;
    // The localized base name is made unique in the scene. An empty result means no name could be
    // made.
    const UT_String name = scene->MakeUniqueLevelName(UT_String::Localized(key));
    if (name.IsEmpty())
        return -1;
    // end is the number of entries in the composition order, so the new level goes after every
    // existing one; it is 0 when the scene has no order.
    const int32_t end = scene->GetDSCompositionOrder() ? scene->GetDSCompositionOrder()->GetCount() : 0;
    DC_CreateLevelCommand create(GetAnimationSet(), 1, 1, name, kind, end, 0, IsScenePlanning(), GetSceneId());
    std::unique_ptr<UT_Command> inverse = create.Execute();
    if (!inverse)
        return -1;
    // The creation's inverse joins done before the id is read, so a later failure removes this
    // level too.
    done.Add(std::move(inverse));
    std::vector<int32_t> ids;
    create.AppendCreatedLevelIds(ids);
    // Only the first created id is used.
    return ids.empty() ? -1 : ids.front();
}

bool DC_PasteCommand::MatchTargetLevels(const std::vector<int32_t>& kinds, UT_ComplexCommand& done)
{
    // The cells go into the scene's levels one after the other from the
    // target, so that is also how the kinds are matched.
    AS_DopeSheetCellIterator walk = m_target;
    // beyond becomes true once walk runs out of the target's levels. From then on, every remaining
    // column gets a new level.
    bool beyond = false;
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (i > 0 && !beyond)
            beyond = !walk.NextLevelUnbounded();
        if (beyond) {
            // A level the target's order does not show (a peg or a camera in
            // the exposure sheet) could not take the column's cells.
            const int32_t levelId = AddMissingLevel(kinds[i], done);
            // After the level is made, walk must step onto exactly that level id. For example, a
            // target on the second of three levels with three columns: columns 0 and 1 match
            // levels 2 and 3, and column 2 finds no next level, so one is made at the end and walk
            // steps onto it.
            if (levelId < 0 || !walk.NextLevelUnbounded() || !walk.GetLevel() ||
                walk.GetLevel()->GetLevelId() != levelId)
                return false;
            continue;
        }
        const AS_DopeSheetLevelObj* level = walk.GetLevel();
        // Any kind mismatch refuses the whole paste, and the caller undoes the levels made so far.
        if (!level || level->GetKind() != kinds[i])
            return false;
    }
    return true;
}

std::unique_ptr<UT_Command> DC_PasteCommand::Execute()
{
    DC_CellRangePayload payload;
    // Parsing comes first, so a malformed payload or a target without a scene changes nothing.
    if (!DC_ParseCellRangePayload(m_payload, payload) || !m_target.GetScene())
        return nullptr;
    // Pasted cells make drawings and may run past a level's end; clearing
    // them again undoes neither.
    auto mark = std::make_unique<DC_DrawingLevelsUndo>(GetAnimationSet(), GetSceneId());
    auto done = std::make_unique<UT_ComplexCommand>();
    if (!MatchTargetLevels(payload.kinds, *done)) {
        DC_PasteCommandUndo(*done);
        return nullptr;
    }
    const AS_CellPos start = m_target.GetCell();
    // The corners are inclusive. A start of frame 10, level 2 with a payload of 5 frames and 3
    // levels gives an end of frame 14, level 4.
    const AS_CellPos end{start.frame + static_cast<int32_t>(payload.frames) - 1,
                         start.level + static_cast<int32_t>(payload.levels) - 1};
    m_result = m_target;
    // m_result spans the pasted rectangle, and its current cell is the start.
    m_result.Set(m_target.GetScene(), m_target.GetOrder(), start, end, start);

    DS_CellRange clear = m_options;
    // The rectangle is cleared by a cut with copy 0, so the pasteboard is untouched. Its inverse,
    // which restores the cleared cells, goes into done.
    DC_CutCommand cut(GetAnimationSet(), 1, m_result, clear, 0, IsScenePlanning(), GetSceneId());
    done->Add(cut.Execute());

    DS_CellRange removal;
    // The removal is only recorded, not run: it is the inverse of the insertion, so undo takes the
    // pasted cells out. Mode 2 gives removal 1, mode 1 gives 0, and any other mode keeps the
    // default.
    removal.removal = m_options.mode == 2 ? 1 : m_options.mode == 1 ? 0 : removal.removal;
    done->Add(std::make_unique<DC_RemoveCellsCommand>(GetAnimationSet(), GetNotify(), m_result, removal,
                                                      IsScenePlanning(), GetSceneId()));
    try {
        // This consumes the payload's columns from the target cell on.
        DC_PasteCellRange(m_target, payload, m_labels, m_options);
    } catch (const DB_Exception&) {
        // Cell data that passed the payload's checks but does not read:
        // what was pasted so far, the cleared cells and any new levels are
        // taken back, and nothing is recorded.
        DC_PasteCommandUndo(*done);
        return nullptr;
    }
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyCellRangeChanged(nullptr, AS_DopeSheetUpdateData::kCellsPasted, -1, -1, -1, nullptr, m_result);
    // The mark taken before any change wraps done, so one undo step covers the new drawings as
    // well.
    return DC_DrawingLevelsUndo::Around(std::move(mark), std::move(done));
}

int32_t DC_CanPaste(const AS_DopeSheetCellIterator& cells, const std::vector<int32_t>& kinds,
                    const std::vector<int32_t>& levelIds, int32_t labels, uint32_t frames)
{
    AS_DopeSheetCellIterator walk = cells;
    const int32_t first = walk.GetFrame();
    // Example: frame 10 with 5 frames gives a last frame of 14.
    const int32_t last = first + static_cast<int32_t>(frames) - 1;
    // Labels mode checks level ids only, with no free-frame check, and fails when the target's
    // order has too few levels.
    if (labels) {
        for (size_t i = 0; i < levelIds.size(); ++i) {
            if (i > 0 && !walk.NextLevel())
                return 0;
            const AS_DopeSheetLevelObj* level = walk.GetLevel();
            if (!level || level->GetLevelId() != levelIds[i])
                return 0;
        }
        return 1;
    }
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (i > 0)
            walk.NextLevel();
        const AS_DopeSheetLevelObj* level = walk.GetLevel();
        // Outside labels mode, each level must be of the column's kind and free over first to
        // last.
        if (!level || level->GetKind() != kinds[i] || !level->IsFreeAt(first, last))
            return 0;
    }
    return 1;
}

DC_PasteResult DC_PasteCellsFromPasteboard(CAnimationSetObj* animationSet, const AS_DopeSheetCellIterator& cells,
                                           int32_t labels, int32_t scenePlanning)
{
    // The bytes are parsed here for the check and again inside Execute, because the command keeps
    // the raw bytes.
    const auto bytes = DC_ClipboardUtils_dataForType(DC_ClipboardUtils_dopeObjectType());
    if (!bytes || !animationSet || !cells.GetScene())
        return DC_PasteResult::kNothingToPaste;
    DC_CellRangePayload payload;
    if (!DC_ParseCellRangePayload(*bytes, payload))
        return DC_PasteResult::kNothingToPaste;
    if (!DC_CanPaste(cells, payload.kinds, payload.levelIds, labels, payload.frames))
        return DC_PasteResult::kRefused;

    DS_CellRange options;
    // Mode 2 makes the paste record a removal with flag 1 as the inverse of its insertion.
    options.mode = 2;
    const int32_t sceneId = cells.GetScene()->GetSceneId();
    DC_PasteCommand paste(animationSet, 1, *bytes, cells, labels, options, scenePlanning, sceneId);
    // Run outside the history: a paste that fails has undone itself and must
    // leave the history as it was, which recording a null inverse would not.
    std::unique_ptr<UT_Command> inverse = paste.Execute();
    if (!inverse)
        return DC_PasteResult::kFailed;
    // Without a history the inverse is dropped, yet the result is still kPasted.
    if (UT_UndoRedoManager* history = animationSet->GetCommandHistory())
        history->AddUndo(std::move(inverse),
                         CString_localizedString(labels ? "DS_EDIT_PASTE_LABELS" : "DS_EDIT_PASTE").c_str());
    return DC_PasteResult::kPasted;
}
