#pragma once

#include "Commands/UT_Command.h"

#include <cstdint>

class AS_DopeSheetObserverInterface;
class CAnimationSetObj;

// Moves the scene at order position `from` to go before position `to`
// (counted before the move); the inverse moves it back.
class DC_ReorderScene : public UT_Command {
public:
    DC_ReorderScene(CAnimationSetObj* animationSet, int32_t from, int32_t to,
                    const AS_DopeSheetObserverInterface* skip);

    std::unique_ptr<UT_Command> Execute() override;

private:
    CAnimationSetObj* m_animationSet;
    int32_t m_from;
    int32_t m_to;
    const AS_DopeSheetObserverInterface* m_skip;
};
