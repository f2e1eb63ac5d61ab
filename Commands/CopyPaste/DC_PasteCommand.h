#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Drop/DS_CellRange.h"

#include <cstdint>
#include <memory>
#include <vector>

class UT_ComplexCommand;

// Inserts a copied rectangle of cells with its top-left cell at the target:
// levels of the copied kinds are made where the scene has too few, the
// rectangle is cleared, then the cells go in. Undone as one step.
class DC_PasteCommand : public DC_Command {
public:
    // `payload` is the bytes of the copied cells as the pasteboard gave them.
    DC_PasteCommand(CAnimationSetObj* animationSet, int32_t notify, std::vector<uint8_t> payload,
                    const AS_DopeSheetCellIterator& target, int32_t labels, const DS_CellRange& options,
                    int32_t scenePlanning, const int32_t& sceneId);
    ~DC_PasteCommand() override;

    // Null when the payload is damaged or its columns do not fit the target;
    // whatever was done before the failure (levels made) is undone first, so
    // a failed paste leaves the document as it was.
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;

    // The pasted rectangle after a successful run.
    const AS_DopeSheetCellIterator& GetResult() const { return m_result; }

private:
    bool MatchTargetLevels(const std::vector<int32_t>& kinds, UT_ComplexCommand& done);
    // The id of the level made, -1 when none could be.
    int32_t AddMissingLevel(int32_t kind, UT_ComplexCommand& done);

    AS_DopeSheetCellIterator m_target;
    AS_DopeSheetCellIterator m_result;
    DS_CellRange m_options;
    int32_t m_labels;
    std::vector<uint8_t> m_payload;
};

// Whether the copied columns may go at the current cell: in labels mode only
// back onto the levels they came from; otherwise onto levels of the same
// kinds that accept cells over the frames pasted.
int32_t DC_CanPaste(const AS_DopeSheetCellIterator& cells, const std::vector<int32_t>& kinds,
                    const std::vector<int32_t>& levelIds, int32_t labels, uint32_t frames);

enum class DC_PasteResult { kPasted, kNothingToPaste, kRefused, kFailed };

// The exposure sheet's paste of the general pasteboard's cells at the current
// cell, recorded in the project's history as one step. The caller tells the
// user about a refusal (labels mode or not).
DC_PasteResult DC_PasteCellsFromPasteboard(CAnimationSetObj* animationSet, const AS_DopeSheetCellIterator& cells,
                                           int32_t labels, int32_t scenePlanning);
