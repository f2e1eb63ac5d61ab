/*
 * Stores levels about to be removed in a memory snapshot at construction and reads them back into
 * the scene on execute, returning a removal of the same ids as the inverse. WriteSnapshot and
 * ReadSnapshot each run inside Pass, which opens one archive over the snapshot with the scene's
 * palette list as context. Each level is written behind a marker, either whole or as a clone
 * without its shared data followed by the id of a level holding that data. Both composition orders
 * follow, each behind a presence byte, and are reloaded after the levels are added.
 */
#include "LevelCommands/DC_AddLevelCommand.h"

#include "Archive/CPersistentType.h"
#include "Archive/DB_Archive.h"
#include "Base/DC_SnapshotArchive.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Composition/AS_CompositionOrder.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Files/CMemFile.h"
#include "LevelCommands/DC_RemoveLevelCommand.h"
#include "Levels/AS_ClonableBase.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

#include <algorithm>

namespace {

constexpr int16_t kDC_AddLevelCommandWhole = 1;
constexpr int16_t kDC_AddLevelCommandOfClone = 2;

// A level whose data the level can take back on undo: one that stays in the
// scene, or one of the removed levels stored whole before it. Two removed
// clones must not name each other: neither would hold the data on undo.
int32_t DC_AddLevelCommandDataHolder(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj& level,
                                     const std::vector<int32_t>& removing, const std::vector<int32_t>& storedWhole)
{
    // Only clonable levels can share data; any other level is stored whole.
    const auto* clonable = dynamic_cast<const AS_ClonableBase*>(&level);
    if (!clonable)
        return -1;
    // Levels stored whole are checked first, and a level joins storedWhole only after its own
    // check, so the first of a group of removed clones goes whole and the rest name it.
    for (int32_t levelId : storedWhole) {
        const auto* other = dynamic_cast<const AS_ClonableBase*>(scene.FindLevel(levelId));
        if (other && other != clonable && other->SharesDataWith(clonable))
            return levelId;
    }
    for (int32_t i = 0; i < scene.GetLevelCount(); ++i) {
        const auto* other = dynamic_cast<const AS_ClonableBase*>(scene.GetLevelAtEntry(i));
        if (scene.IsLevelRemoved(i) || !other || other == clonable)
            continue;
        // A level that is also being removed will not be in the scene on undo, so it can hold the
        // data only by being stored whole, which the loop above covers.
        if (std::find(removing.begin(), removing.end(), other->GetLevelId()) != removing.end())
            continue;
        if (other->SharesDataWith(clonable))
            return other->GetLevelId();
    }
    return -1;
}

void DC_AddLevelCommandWriteOrder(DB_Archive& archive, const AS_CompositionOrder* order)
{
    // The presence byte lets a scene without this order round-trip; reading a present order into a
    // scene that lacks one throws.
    archive << static_cast<uint8_t>(order ? 1 : 0);
    if (order)
        order->Save(archive);
}

void DC_AddLevelCommandReloadOrder(DB_Archive& archive, AS_CompositionOrder* order)
{
    uint8_t present = 0;
    archive >> present;
    if (!present)
        return;
    if (!order)
        archive.ThrowUnexpectedData();
    order->Reload(archive);
}

struct DC_AddLevelCommandPending {
    std::unique_ptr<AS_ClonableBase> level;
    int32_t cloneId;
};

constexpr int32_t kDC_AddLevelCommandGrowth = 150;

} // namespace

DC_AddLevelCommand::DC_AddLevelCommand(CAnimationSetObj* animationSet, int32_t notify, int32_t sceneId,
                                       std::vector<int32_t> levelIds, int32_t scenePlanning)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_sceneId(sceneId), m_levelIds(std::move(levelIds)),
      m_snapshot(std::make_unique<CMemFile>(kDC_AddLevelCommandGrowth))
{
    // With no scene at construction the snapshot is left unwritten.
    if (CDopeSheetObj* scene = animationSet ? animationSet->GetSceneById(sceneId) : nullptr)
        WriteSnapshot(*scene);
}

DC_AddLevelCommand::~DC_AddLevelCommand() = default;

uint32_t DC_AddLevelCommand::GetMemoryCost() const { return m_snapshot->GetLength() + 44; }

// One archive over the snapshot per pass, with the scene's palettes as the
// context so that drawing levels find their colours; the snapshot stays the
// command's whatever happens.
template <class Body> void DC_AddLevelCommand::Pass(CDopeSheetObj& scene, Body&& body)
{
    DC_SnapshotArchive pass(*m_snapshot);
    DB_Archive& archive = pass.Get();
    archive.SetContext(scene.GetPaletteList());
    body(archive);
}

void DC_AddLevelCommand::WriteSnapshot(const CDopeSheetObj& scene)
{
    Pass(const_cast<CDopeSheetObj&>(scene), [&](DB_Archive& archive) {
        std::vector<int32_t> storedWhole;
        for (int32_t levelId : m_levelIds) {
            const AS_DopeSheetLevelObj* level = scene.FindLevel(levelId);
            // Example: removing clones 4 and 7 of level 2, which stays, makes both name 2.
            // Removing 4 and 7 with no other sharer stores 4 whole, and 7 names 4.
            const int32_t cloneId = level ? DC_AddLevelCommandDataHolder(scene, *level, m_levelIds, storedWhole) : -1;
            if (cloneId >= 0) {
                archive << kDC_AddLevelCommandOfClone;
                archive.WriteClassTag(level);
                dynamic_cast<const AS_ClonableBase*>(level)->SaveWithoutShared(archive);
                archive << cloneId;
            } else {
                archive << kDC_AddLevelCommandWhole;
                archive.WriteObject(level);
                storedWhole.push_back(levelId);
            }
        }
        DC_AddLevelCommandWriteOrder(archive, scene.GetDSCompositionOrder());
        DC_AddLevelCommandWriteOrder(archive, scene.GetSPCompositionOrder());
        // The history bounds what it keeps by this length: no growth tail.
        m_snapshot->SetLength(m_snapshot->GetPosition());
    });
}

void DC_AddLevelCommand::ReadSnapshot(CDopeSheetObj& scene)
{
    Pass(scene, [&](DB_Archive& archive) {
        std::vector<DC_AddLevelCommandPending> pending;
        for (size_t i = 0; i < m_levelIds.size(); ++i) {
            int16_t marker = 0;
            archive >> marker;
            if (marker == kDC_AddLevelCommandWhole) {
                // The unique_ptr holds the object until its type is checked, so a throw on a wrong
                // type frees it; the scene takes ownership only after the check.
                std::unique_ptr<CPersistentObjBase> object(archive.ReadNewObject());
                auto* level = dynamic_cast<AS_DopeSheetLevelObj*>(object.get());
                if (!level)
                    archive.ThrowUnexpectedData();
                object.release();
                scene.AddLevel(level);
            } else if (marker == kDC_AddLevelCommandOfClone) {
                const CPersistentTypeBase* type = archive.ReadClassTag();
                std::unique_ptr<CPersistentObjBase> object(type ? type->CreateObject() : nullptr);
                auto* level = dynamic_cast<AS_ClonableBase*>(object.get());
                if (!level)
                    archive.ThrowUnexpectedData();
                object.release();
                // Pending owns the level before it loads, so a throw while loading frees it.
                pending.push_back({std::unique_ptr<AS_ClonableBase>(level), -1});
                level->LoadWithoutShared(archive);
                archive >> pending.back().cloneId;
            } else {
                archive.ThrowUnexpectedData();
            }
        }
        // Every level is read before any takes its clone's data.
        for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
            // FindLevel sees the whole levels added above as well as the levels that stayed. A
            // level that does not come to share data with its clone is not added and is freed with
            // pending.
            auto* clone = dynamic_cast<AS_ClonableBase*>(scene.FindLevel(it->cloneId));
            it->level->AttachSharedDataOf(clone);
            // A level left without shared data cannot be shown or saved.
            if (clone && it->level->SharesDataWith(clone))
                scene.AddLevel(it->level.release());
        }
        // Adding appended the levels; the orders put them back in place.
        DC_AddLevelCommandReloadOrder(archive, scene.GetDSCompositionOrder());
        DC_AddLevelCommandReloadOrder(archive, scene.GetSPCompositionOrder());
    });
}

std::unique_ptr<UT_Command> DC_AddLevelCommand::Execute()
{
    CDopeSheetObj* scene = GetContextScene();
    if (!scene)
        return nullptr;
    ReadSnapshot(*scene);
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelsChanged(nullptr, AS_DopeSheetUpdateData::kLevelAdded, nullptr, 0);
    return std::make_unique<DC_RemoveLevelCommand>(GetAnimationSet(), GetNotify(), m_sceneId, m_levelIds,
                                                   IsScenePlanning());
}
