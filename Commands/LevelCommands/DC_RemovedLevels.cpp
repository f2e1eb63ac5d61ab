/*
 * Saves removed levels and the scene's two composition orders into a stream at construction, and
 * on Execute reads them back into the scene. Each level is written behind a marker. It is stored
 * whole, or, when a level that stays shares its data, without that data and followed by the
 * sharer's id. Reading adds whole levels at once, collects the others, and only then attaches each
 * to its sharer's data. The orders are reloaded last; on both sides each is written as a presence
 * byte followed by the order. One marker is read per stored id.
 */
#include "LevelCommands/DC_RemovedLevels.h"

#include "Archive/CPersistentType.h"
#include "Archive/DB_Archive.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Composition/AS_CompositionOrder.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "LevelCommands/DC_RemoveLevelCommand.h"
#include "Levels/AS_ClonableBase.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

#include <algorithm>

namespace {

constexpr int16_t kWholeLevel = 1;
constexpr int16_t kLevelOfClone = 2;

// A level that stays in the scene and shares the level's data. Levels removed
// together do not count: none of them is there to share from on undo.
int32_t CloneStayingInScene(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj& level,
                            const std::vector<int32_t>& removing)
{
    // A level that cannot share data has no clone, so it is always stored whole.
    const auto* clonable = dynamic_cast<const AS_ClonableBase*>(&level);
    if (!clonable)
        return -1;
    for (int32_t i = 0; i < scene.GetLevelCount(); ++i) {
        const auto* other = dynamic_cast<const AS_ClonableBase*>(scene.GetLevelAtEntry(i));
        if (scene.IsLevelRemoved(i) || !other || other == clonable)
            continue;
        // Example: when A and B, which share data with each other and with C, are removed
        // together, both get C's id. Removing A and B with no C gives -1, so both are stored
        // whole.
        if (std::find(removing.begin(), removing.end(), other->GetLevelId()) != removing.end())
            continue;
        if (other->SharesDataWith(clonable))
            return other->GetLevelId();
    }
    return -1;
}

void WriteOrder(DB_Archive& archive, const AS_CompositionOrder* order)
{
    // The presence byte lets a scene that lacks one of the orders still write a snapshot that
    // reads back in step.
    archive << static_cast<uint8_t>(order ? 1 : 0);
    if (order)
        order->Save(archive);
}

void ReloadOrder(DB_Archive& archive, AS_CompositionOrder* order)
{
    uint8_t present = 0;
    archive >> present;
    if (!present)
        return;
    // A stored order with no order in the scene to receive it is treated as unexpected data. An
    // absent stored order leaves the scene's order untouched.
    if (!order)
        archive.ThrowUnexpectedData();
    order->Reload(archive);
}

// Holds a read level until its sharer is looked up; a level that never gets added is freed along
// with this record.
struct PendingClone {
    std::unique_ptr<AS_ClonableBase> level;
    int32_t cloneId;
};

} // namespace

DC_RemovedLevels::DC_RemovedLevels(CAnimationSetObj* animationSet, int32_t notify, CDopeSheetObj& scene,
                                   std::vector<int32_t> levelIds, int32_t scenePlanning)
    : UT_StreamCommand(scene.GetPaletteList()), m_animationSet(animationSet), m_notify(notify),
      m_context(scenePlanning, scene.GetSceneId()), m_sceneId(scene.GetSceneId()), m_levelIds(std::move(levelIds))
{
    WriteSnapshot(scene);
}

DC_RemovedLevels::~DC_RemovedLevels() = default;

void DC_RemovedLevels::WriteSnapshot(const CDopeSheetObj& scene)
{
    StreamSnapshot([&](DB_Archive& archive) {
        for (int32_t levelId : m_levelIds) {
            const AS_DopeSheetLevelObj* level = scene.FindLevel(levelId);
            const int32_t cloneId = level ? CloneStayingInScene(scene, *level, m_levelIds) : -1;
            if (cloneId >= 0) {
                archive << kLevelOfClone;
                archive.WriteClassTag(level);
                dynamic_cast<const AS_ClonableBase*>(level)->SaveWithoutShared(archive);
                archive << cloneId;
            } else {
                archive << kWholeLevel;
                archive.WriteObject(level);
            }
        }
        WriteOrder(archive, scene.GetDSCompositionOrder());
        WriteOrder(archive, scene.GetSPCompositionOrder());
    });
}

void DC_RemovedLevels::ReadSnapshot(CDopeSheetObj& scene)
{
    StreamSnapshot([&](DB_Archive& archive) {
        std::vector<PendingClone> pending;
        for (size_t i = 0; i < m_levelIds.size(); ++i) {
            int16_t marker = 0;
            archive >> marker;
            if (marker == kWholeLevel) {
                std::unique_ptr<CPersistentObjBase> object(archive.ReadNewObject());
                auto* level = dynamic_cast<AS_DopeSheetLevelObj*>(object.get());
                if (!level)
                    archive.ThrowUnexpectedData();
                // Ownership leaves the unique_ptr only after the type check passes, and the raw
                // pointer is then handed to AddLevel.
                object.release();
                scene.AddLevel(level);
            } else if (marker == kLevelOfClone) {
                const CPersistentTypeBase* type = archive.ReadClassTag();
                std::unique_ptr<CPersistentObjBase> object(type ? type->CreateObject() : nullptr);
                auto* level = dynamic_cast<AS_ClonableBase*>(object.get());
                if (!level)
                    archive.ThrowUnexpectedData();
                object.release();
                // The level enters the pending list before its data is read, so if loading throws,
                // the list still owns and frees it.
                pending.push_back({std::unique_ptr<AS_ClonableBase>(level), -1});
                level->LoadWithoutShared(archive);
                archive >> pending.back().cloneId;
            } else {
                archive.ThrowUnexpectedData();
            }
        }
        // Every level is read before any takes its clone's data.
        for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
            // Walks the pending levels in reverse reading order. If the clone id is not found, or
            // the data is not shared after attaching, the level is not added and is freed with the
            // pending list.
            auto* clone = dynamic_cast<AS_ClonableBase*>(scene.FindLevel(it->cloneId));
            it->level->AttachSharedDataOf(clone);
            // A level left without shared data cannot be shown or saved.
            if (clone && it->level->SharesDataWith(clone))
                scene.AddLevel(it->level.release());
        }
        // Adding appended the levels; the orders put them back in place.
        ReloadOrder(archive, scene.GetDSCompositionOrder());
        ReloadOrder(archive, scene.GetSPCompositionOrder());
    });
}

std::unique_ptr<UT_Command> DC_RemovedLevels::Execute()
{
    CDopeSheetObj* scene = m_animationSet ? m_animationSet->GetSceneById(m_sceneId) : nullptr;
    if (!scene)
        return nullptr;
    ReadSnapshot(*scene);
    AS_DopeSheetNotifProxy* proxy = m_animationSet->GetDopeSheetNotifProxy();
    if (m_notify && proxy)
        proxy->NotifyLevelsChanged(nullptr, AS_DopeSheetUpdateData::kLevelAdded, nullptr, 0);
    // The inverse removes the same ids again, with the same notify flag and scene-planning
    // context.
    return std::make_unique<DC_RemoveLevelCommand>(m_animationSet, m_notify, m_sceneId, m_levelIds,
                                                   m_context.IsScenePlanning());
}
