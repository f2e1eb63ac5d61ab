/*
 * Creates new levels of one kind in a scene. DC_CreateLevels gives each a unique name and a fresh
 * id, builds it through DC_CreateLevelCommandNew, adds it, and moves it in the exposure-sheet
 * order to its display position. The command runs DC_CreateLevels on its context scene, keeps the
 * ids made, and returns a removal of them as its inverse. Ids are appended as levels are made, so
 * a failure part way leaves the earlier ids in the vector.
 */
#include "LevelCommands/DC_CreateLevelCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Composition/AS_CompositionOrder.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Drawings/AS_BitmapLevelObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "LevelCommands/DC_RemoveLevelCommand.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Project/AS_Settings.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Storage/DB_AlertPanel.h"

namespace {

AS_DopeSheetLevelObj* DC_CreateLevelCommandNew(CAnimationSetObj* project, int32_t kind, const UT_String& name,
                                               int32_t levelId, int32_t length)
{
    // Settings and frame rate fall back to fixed defaults when there is no project; an unknown
    // kind gives null, which stops DC_CreateLevels.
    const AS_Settings* settings = project ? project->GetSettings() : nullptr;
    switch (kind) {
    case kAS_VectorKind: return AS_CreateVectorLevel(name, levelId);
    case kAS_BitmapKind: return AS_CreateBitmapLevel(name, levelId);
    case kAS_SoundKind: return AS_CreateSoundLevel(name, levelId, project ? double(project->GetFrameRate()) : 12.0);
    case kAS_PegKind: return AS_PegLevelObj::Create(name, levelId, length);
    case kAS_CameraKind:
        return AS_CameraLevelObj::Create(name, levelId, length, settings ? settings->m_cameraWidth : 500,
                                         settings ? settings->m_cameraHeight : 375);
    case kAS_MediaLinkKind: return AS_CreateMediaLinkLevel(name, levelId);
    default: return nullptr;
    }
}

// Adding appends the level; the exposure sheet wants it at the position.
void DC_CreateLevelCommandPlace(CDopeSheetObj& scene, int32_t levelId, int32_t displayPosition)
{
    AS_CompositionOrder* order = scene.GetDSCompositionOrder();
    if (!order)
        return;
    const int32_t at = order->FindPosition(levelId);
    // The level is only moved up: a negative position, or one at or past where it was appended,
    // leaves it in place.
    if (at >= 0 && displayPosition >= 0 && displayPosition < at)
        order->MoveAt(at, displayPosition, true);
}

} // namespace

AS_DopeSheetLevelObj* DC_CreateLevels(CDopeSheetObj& scene, int32_t count, const UT_String& baseName, int32_t kind,
                                      int32_t displayPosition, int32_t length, std::vector<int32_t>& ids,
                                      CAnimationSetObj* project)
{
    if (!project)
        project = CAnimationSetObj_GetCurrent();
    // A negative count reserves nothing, and the loop below runs zero times and returns null.
    ids.reserve(ids.size() + static_cast<size_t>(std::max(count, 0)));
    AS_DopeSheetLevelObj* first = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        const UT_String name = scene.MakeUniqueLevelName(baseName);
        if (name.IsEmpty()) {
            DB_RunCriticalAlert("", "Unable to create the level(s) using the given name.", "OKButton");
            return nullptr;
        }
        const int32_t levelId = scene.NewLevelId();
        AS_DopeSheetLevelObj* level = DC_CreateLevelCommandNew(project, kind, name, levelId, length);
        if (!level)
            return nullptr;
        ids.push_back(levelId);
        scene.AddLevel(level);
        // Each level goes one place after the last: with position 3 and three levels, they land at
        // 3, 4 and 5; a negative position leaves all of them appended.
        DC_CreateLevelCommandPlace(scene, levelId, displayPosition < 0 ? -1 : displayPosition + i);
        if (kind == kAS_PegKind) {
            if (AS_SPCompositionOrder* planning = scene.GetSPCompositionOrder()) {
                const int32_t node = planning->FindNode(levelId);
                if (node >= 0)
                    planning->SetNodeFlag5(node, 0);
            }
        }
        if (!first)
            first = level;
    }
    return first;
}

DC_CreateLevelCommand::DC_CreateLevelCommand(CAnimationSetObj* animationSet, int32_t notify, int32_t count,
                                             const UT_String& baseName, int32_t kind, int32_t displayPosition,
                                             int32_t length, int32_t scenePlanning, const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_count(count), m_baseName(baseName), m_kind(kind),
      m_displayPosition(displayPosition), m_length(length)
{
}

void DC_CreateLevelCommand::AppendCreatedLevelIds(std::vector<int32_t>& ids) const
{
    ids.insert(ids.end(), m_createdIds.begin(), m_createdIds.end());
}

std::unique_ptr<UT_Command> DC_CreateLevelCommand::Execute()
{
    CDopeSheetObj* scene = GetContextScene();
    if (!scene)
        return nullptr;
    // Cleared so that running again lists only the levels made by this run.
    m_createdIds.clear();
    AS_DopeSheetLevelObj* first =
        DC_CreateLevels(*scene, m_count, m_baseName, m_kind, m_displayPosition, m_length, m_createdIds,
                        GetAnimationSet());
    // Levels made before a failure stay; the inverse takes them away again.
    if (m_createdIds.empty())
        return nullptr;
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelsChanged(nullptr, AS_DopeSheetUpdateData::kLevelAdded, first ? first : scene->FindLevel(m_createdIds.front()),
                                      m_count);
    return std::make_unique<DC_RemoveLevelCommand>(GetAnimationSet(), GetNotify(), GetSceneId(), m_createdIds,
                                                   IsScenePlanning());
}
