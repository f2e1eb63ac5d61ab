#pragma once

#include "Interactive/DC_InteractiveScaleCommand.h"
#include "Points/C3DPoint.h"

class AS_BaseLevelElement;

// Scales a drawing element through its static scales, or moves its scaling
// pivot in its plane. A drag that ends where it began records nothing.
class DC_InteractiveScaleElementCommand : public DC_InteractiveScaleCommand {
public:
    DC_InteractiveScaleElementCommand(SPO_SettingsMgr* settings, AS_BaseLevelElement* element);

    void BeginTracking(CAnimationSetObj* document, AS_DopeSheetLevelObj* level) override;
    void EndTracking(const SP_ToolContext& context) override;
    void SetScale(double vertical, double horizontal, int32_t frame) override;
    void SetPivot(const float* xy, int32_t frame) override;
    AS_DopeSheetLevelObj* GetLevel() const override;

private:
    AS_BaseLevelElement* m_element;
    double m_savedScaleNS = 1.0;
    double m_savedScaleEW = 1.0;
    C3DPoint m_savedPivot;
};
