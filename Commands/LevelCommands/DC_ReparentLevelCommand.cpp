/*
 * Changes the tree of the context scene's scene-planning order, either by hanging one level under
 * another or by reloading a whole stored order. In both cases the current order is first
 * serialized into a memory file. The inverse is a command that reloads those bytes, so every undo
 * or redo after the first step is a plain reload.
 */
#include "LevelCommands/DC_ReparentLevelCommand.h"

#include "Base/DC_SnapshotArchive.h"

#include "Archive/DB_Exception.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Files/CMemFile.h"
#include "Scene/CDopeSheetObj.h"

DC_ReparentLevelCommand::DC_ReparentLevelCommand(CAnimationSetObj* animationSet, int32_t notify, int32_t levelId,
                                                 int32_t parentLevelId, const int32_t& sceneId)
    : DC_Command(animationSet, notify, 1, sceneId), m_levelId(levelId), m_parentLevelId(parentLevelId)
{
}

DC_ReparentLevelCommand::DC_ReparentLevelCommand(CAnimationSetObj* animationSet, int32_t notify,
                                                 std::unique_ptr<CMemFile> order, const int32_t& sceneId)
    : DC_Command(animationSet, notify, 1, sceneId), m_order(std::move(order))
{
}

DC_ReparentLevelCommand::~DC_ReparentLevelCommand() = default;

uint32_t DC_ReparentLevelCommand::GetMemoryCost() const
{
    // A stored order costs its byte length plus 32, so a 500-byte order costs 532; a move command
    // with no stored order falls back to the base cost.
    return m_order ? uint32_t(m_order->GetLength()) + 32 : DC_Command::GetMemoryCost();
}

std::unique_ptr<UT_Command> DC_ReparentLevelCommand::Execute()
{
    CDopeSheetObj* scene = GetContextScene();
    AS_SPCompositionOrder* order = scene ? scene->GetSPCompositionOrder() : nullptr;
    if (!order)
        return nullptr;
    auto before = std::make_unique<CMemFile>();
    {
        DC_SnapshotArchive pass(*before);
        order->Save(pass.Get());
    }
    if (m_order) {
        DC_SnapshotArchive pass(*m_order);
        try {
            order->Reload(pass.Get());
        } catch (const DB_Exception&) {
            return nullptr;
        }
    } else {
        const int32_t node = order->FindNode(m_levelId);
        // Parent -1 means the top level. Any other parent must have a node, and the node must
        // exist and ReparentNode must succeed, otherwise null is returned with the order
        // unchanged.
        const int32_t parent = m_parentLevelId == -1 ? -1 : order->FindNode(m_parentLevelId);
        if (node < 0 || (m_parentLevelId != -1 && parent < 0) || !order->ReparentNode(node, parent))
            return nullptr;
    }
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelsChanged(nullptr, AS_DopeSheetUpdateData::kLevelSwitched, nullptr, 0);
    // Plain new is used because the inverse's constructor is private, which std::make_unique
    // cannot reach.
    return std::unique_ptr<UT_Command>(
        new DC_ReparentLevelCommand(GetAnimationSet(), GetNotify(), std::move(before), GetSceneId()));
}
