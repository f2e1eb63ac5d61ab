#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Levels/DD_MediaLinkSegment.h"

#include <vector>

// Keeps the runs of a media link level as they were when it was built, so
// that a media reset can be undone: running it puts them back and returns a
// command holding the runs it replaced.
class DC_MediaCommand : public DC_Command {
public:
    DC_MediaCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                    int32_t scenePlanning, const int32_t& sceneId);

    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;

    const std::vector<DD_MediaLinkSegment>& GetSegments() const { return m_segments; }

private:
    AS_DopeSheetCellIterator m_cells;
    std::vector<DD_MediaLinkSegment> m_segments;
};

// The exposure sheet's "Reset Media" on the selected frames: recorded under
// that title only when something changed. Answers whether it did.
bool DC_MediaCommand_ResetMedia(CAnimationSetObj* animationSet, const AS_DopeSheetCellIterator& cells,
                                int32_t scenePlanning, const int32_t& sceneId);
