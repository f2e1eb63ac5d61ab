#pragma once

#include "Interactive/DC_InteractiveSelectCommand.h"

class AS_BaseLevelElement;
class AS_PegLevelObj;

// Moves a peg, or for a picked level hung on the peg the peg's ghost point of
// that level (kept within the level's bounds), or with Alt held that level's
// own position. The end of the drag records the one that moved.
class DC_InteractiveSelectPegCommand : public DC_InteractiveSelectCommand {
public:
    DC_InteractiveSelectPegCommand(SPO_SettingsMgr* settings, int32_t altHeld, AS_BaseLevelElement* pickedChild)
        : DC_InteractiveSelectCommand(settings), m_child(pickedChild), m_altHeld(altHeld)
    {
    }

    void BeginTracking(CAnimationSetObj* document, AS_DopeSheetLevelObj* level) override;
    void EndTracking(const SP_ToolContext& context) override;
    void MoveTo(const C3DPoint& position) override;

private:
    void RecordPeg(const SP_ToolContext& context);
    void RecordChild(const SP_ToolContext& context);

    AS_PegLevelObj* m_peg = nullptr;
    AS_BaseLevelElement* m_child;
    int32_t m_altHeld;
    C3DPoint m_childOffset;
    C3DPoint m_savedGhost;
    C3DPoint m_savedChildPosition;
    // The peg's position as it holds it (doubles), to put back exactly.
    double m_startEW = 0.0;
    double m_startNS = 0.0;
    double m_startFB = 0.0;
};
