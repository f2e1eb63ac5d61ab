#pragma once

#include "Interactive/DC_InteractiveSelectCommand.h"

class AS_BaseLevelElement;

// Moves a drawing element; the end of the drag records its position and its
// peg ghost as one step ("DrawingMove").
class DC_InteractiveSelectElementCommand : public DC_InteractiveSelectCommand {
public:
    explicit DC_InteractiveSelectElementCommand(SPO_SettingsMgr* settings) : DC_InteractiveSelectCommand(settings) {}

    void BeginTracking(CAnimationSetObj* document, AS_DopeSheetLevelObj* level) override;
    void EndTracking(const SP_ToolContext& context) override;
    void MoveTo(const C3DPoint& position) override;

private:
    AS_BaseLevelElement* m_element = nullptr;
};
