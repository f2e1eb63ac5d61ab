#pragma once

#include "Commands/UT_StreamCommand.h"

#include <cstdint>

class AS_DopeSheetObserverInterface;
class CAnimationSetObj;
class CDopeSheetObj;

// Puts a scene into the project from a stored copy, at an order position
// (-1 appends). Undone by deleting it again; it keeps its id, so commands
// recorded for it find it again.
class DC_AddScene : public UT_StreamCommand {
public:
    // Stores the scene now; the scene object itself is not kept.
    DC_AddScene(CAnimationSetObj* animationSet, int32_t position, const CDopeSheetObj& scene,
                const AS_DopeSheetObserverInterface* skip);

    // Null when the stored copy cannot be read back.
    std::unique_ptr<UT_Command> Execute() override;

private:
    CAnimationSetObj* m_animationSet;
    int32_t m_position;
    const AS_DopeSheetObserverInterface* m_skip;
};
