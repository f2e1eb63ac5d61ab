#pragma once

#include "Base/DC_Command.h"
#include "String/UT_String.h"

// Gives a level of the current scene another note.
class DC_ModifyElementNoteCommand : public DC_Command {
public:
    DC_ModifyElementNoteCommand(CAnimationSetObj* animationSet, const UT_String& note, int32_t levelId,
                                int32_t scenePlanning, const int32_t& sceneId);

    std::unique_ptr<UT_Command> Execute() override;

private:
    UT_String m_note;
    int32_t m_levelId;
};
