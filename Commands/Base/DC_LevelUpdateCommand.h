#pragma once

#include "Base/DC_Command.h"

#include <cstdint>

class AS_DopeSheetLevelObj;
class UT_String;

// An undoable change of one level's scene-planning properties (camera, peg,
// element, motion path): made in scene-planning mode, it finds its level by
// id in the current scene each time it runs and tells the observers with a
// level-changed record carrying the change code.
class DC_LevelUpdateCommand : public DC_Command {
public:
    DC_LevelUpdateCommand(CAnimationSetObj* animationSet, int32_t levelId, const int32_t& sceneId);

    int32_t GetLevelId() const { return m_levelId; }

protected:
    // The level in the animation set's current scene; null when gone.
    AS_DopeSheetLevelObj* FindLevel() const;
    // A level-changed record with the level in its first word.
    void BroadcastLevelChange(AS_DopeSheetLevelObj* level, int32_t changeCode) const;
    // True when the level may take the name. A name that another level of the
    // current scene's scene-planning order has, compared ignoring case, is
    // refused with a message; the level's own name unchanged is refused
    // silently (nothing to do); a change of case only is a real rename.
    bool AcceptsName(const UT_String& name) const;

private:
    int32_t m_levelId;
};

// The check of AcceptsName, without the message, for the property tabs.
bool DC_IsLevelNameFree(CAnimationSetObj* animationSet, int32_t levelId, const UT_String& name);
