#pragma once

#include "Base/DC_Command.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDopeSheetObj;
class CMemFile;
class DB_Archive;

// Puts removed levels back: the undo of a level removal. The snapshot holds
// the levels, taken before they went, and the scene's two composition orders.
// Of levels sharing their data, only one is stored with the data: the others
// are stored without it, with the id of a level that holds it, either one
// that stays in the scene or one stored whole earlier in the snapshot, so
// that putting them back makes them share one object again.
class DC_AddLevelCommand : public DC_Command {
public:
    // Writes the snapshot now; the levels must still be in the scene.
    DC_AddLevelCommand(CAnimationSetObj* animationSet, int32_t notify, int32_t sceneId, std::vector<int32_t> levelIds,
                       int32_t scenePlanning);
    ~DC_AddLevelCommand() override;

    // Puts the levels back and restores both orders; the inverse removes the
    // same levels again. Null when the scene is gone.
    std::unique_ptr<UT_Command> Execute() override;
    uint32_t GetMemoryCost() const override;

    const std::vector<int32_t>& GetLevelIds() const { return m_levelIds; }

private:
    void WriteSnapshot(const CDopeSheetObj& scene);
    void ReadSnapshot(CDopeSheetObj& scene);
    template <class Body> void Pass(CDopeSheetObj& scene, Body&& body);

    int32_t m_sceneId;
    std::vector<int32_t> m_levelIds;
    std::unique_ptr<CMemFile> m_snapshot;
};
