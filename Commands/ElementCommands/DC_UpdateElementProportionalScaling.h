#pragma once

#include "Base/DC_LevelUpdateCommand.h"
#include "String/UT_String.h"

// Sets both scales of a drawing element at once, without the
// keep-proportions rule; the inverse holds both scales from before.
class DC_UpdateElementProportionalScaling : public DC_LevelUpdateCommand {
public:
    DC_UpdateElementProportionalScaling(CAnimationSetObj* animationSet, int32_t elementId, double scaleEW,
                                        double scaleNS, const int32_t& sceneId);

    std::unique_ptr<UT_Command> Execute() override;
    static UT_String GetTitle() { return "Scale Drawing"; }

private:
    double m_scaleEW;
    double m_scaleNS;
};
