#pragma once

#include "Base/DC_Command.h"
#include "String/UT_String.h"

#include <cstdint>
#include <vector>

class AS_DopeSheetLevelObj;

// Makes `count` new, empty levels of one kind, named from a base name made
// unique in the scene, at a display position of the exposure sheet.
class DC_CreateLevelCommand : public DC_Command {
public:
    DC_CreateLevelCommand(CAnimationSetObj* animationSet, int32_t notify, int32_t count, const UT_String& baseName,
                          int32_t kind, int32_t displayPosition, int32_t length, int32_t scenePlanning,
                          const int32_t& sceneId);

    // The inverse removes the levels made; null when the scene is gone or no
    // level could be made.
    std::unique_ptr<UT_Command> Execute() override;

    void AppendCreatedLevelIds(std::vector<int32_t>& ids) const;

private:
    int32_t m_count;
    UT_String m_baseName;
    int32_t m_kind;
    int32_t m_displayPosition;
    int32_t m_length;
    std::vector<int32_t> m_createdIds;
};

// Makes the levels in the scene and appends their ids; the first level made,
// or null at the first that cannot be made (a name that cannot be made
// unique, a kind outside 0 to 5), the levels made before it staying. Sound
// levels and cameras follow the project's frame rate and camera size (the
// open document's when none is given).
AS_DopeSheetLevelObj* DC_CreateLevels(CDopeSheetObj& scene, int32_t count, const UT_String& baseName, int32_t kind,
                                      int32_t displayPosition, int32_t length, std::vector<int32_t>& ids,
                                      CAnimationSetObj* project = nullptr);
