#pragma once

#include "Interactive/DC_InteractiveSelectCommand.h"

class AS_PegLevelObj;

// Dragging a level hung on a peg moves the peg's motion-path point at the
// frame of the command (one is inserted for the drag when the path has none
// there). The end records the point shown during the drag: "Add Point" when
// it was inserted, else "Move Point". Nothing happens outside the peg's
// frames.
class DC_InteractiveSelectSplinePointByChildCommand : public DC_InteractiveSelectCommand {
public:
    explicit DC_InteractiveSelectSplinePointByChildCommand(SPO_SettingsMgr* settings);

    void BeginTracking(CAnimationSetObj* document, AS_DopeSheetLevelObj* level) override;
    void EndTracking(const SP_ToolContext& context) override;
    void MoveTo(const C3DPoint& position) override;

private:
    bool WithinPeg() const;

    AS_PegLevelObj* m_peg = nullptr;
    C3DPoint m_pathPosition;
    C3DPoint m_current;
    // Where the path point stands after the last move.
    C3DPoint m_dragged;
    int16_t m_pointIndex = -1;
    int32_t m_frame;
    int32_t m_inserted = 0;
};
