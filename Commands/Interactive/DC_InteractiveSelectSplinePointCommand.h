#pragma once

#include "Interactive/DC_InteractiveSelectCommand.h"

class AS_PegLevelObj;
class C3DFunctionPoint;

// Moves a selected motion-path point of a peg; a drag that ends where it
// began records nothing, else one "Move Point".
class DC_InteractiveSelectSplinePointCommand : public DC_InteractiveSelectCommand {
public:
    DC_InteractiveSelectSplinePointCommand(SPO_SettingsMgr* settings, C3DFunctionPoint* point)
        : DC_InteractiveSelectCommand(settings), m_point(point)
    {
    }

    void BeginTracking(CAnimationSetObj* document, AS_DopeSheetLevelObj* level) override;
    void EndTracking(const SP_ToolContext& context) override;
    void MoveTo(const C3DPoint& position) override;

private:
    AS_PegLevelObj* m_peg = nullptr;
    C3DPoint m_current;
    C3DFunctionPoint* m_point;
};
