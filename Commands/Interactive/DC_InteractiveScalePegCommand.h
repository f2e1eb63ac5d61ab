#pragma once

#include "Interactive/DC_InteractiveScaleCommand.h"

#include <memory>

class AS_PegLevelObj;

// Scales a peg through its scale curves, keyed at the current frame, or moves
// its scaling pivot (the pivot path). The end of a drag records both scale
// curves as one step ("Scale Peg"), or the pivot path.
class DC_InteractiveScalePegCommand : public DC_InteractiveScaleCommand {
public:
    DC_InteractiveScalePegCommand(SPO_SettingsMgr* settings, AS_PegLevelObj* peg);
    ~DC_InteractiveScalePegCommand() override;

    void BeginTracking(CAnimationSetObj* document, AS_DopeSheetLevelObj* level) override;
    void EndTracking(const SP_ToolContext& context) override;
    void SetScale(double vertical, double horizontal, int32_t frame) override;
    void SetPivot(const float* xy, int32_t frame) override;
    AS_DopeSheetLevelObj* GetLevel() const override;

private:
    void FreeCopies();

    AS_PegLevelObj* m_peg;
    std::unique_ptr<CFunctionBase> m_savedScaleEW;
    std::unique_ptr<CFunctionBase> m_savedScaleNS;
    std::unique_ptr<C3DFunction> m_savedPivotPath;
};
