/*
 * Supports commands that change one level of the current scene. It finds the level by id,
 * broadcasts a scene-elements record carrying a change code, and checks a proposed name against
 * the other levels of the scene-planning order. The name check gives one of three states.
 * AcceptsName turns the taken state into an alert, while DC_IsLevelNameFree only reports whether
 * the name is free.
 */
#include "Base/DC_LevelUpdateCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Storage/DB_AlertPanel.h"
#include "String/UT_String.h"

namespace {

// kUnchanged means the level already has exactly this name, case included.
enum class DC_LevelUpdateNameState { kFree, kUnchanged, kTaken };

DC_LevelUpdateNameState DC_LevelUpdateCommandNameState(CAnimationSetObj* animationSet, int32_t levelId,
                                                       const UT_String& name)
{
    CDopeSheetObj* scene = animationSet ? animationSet->GetCurrentScene() : nullptr;
    // With no current scene nothing can clash, so any name counts as free.
    if (!scene)
        return DC_LevelUpdateNameState::kFree;
    AS_DopeSheetLevelObj* self = scene->FindLevel(levelId);
    const UT_String own = self ? self->GetName() : UT_String();
    // The comparison is exact, so a change of case only is not treated as unchanged and goes on to
    // the clash check.
    if (self && own == name)
        return DC_LevelUpdateNameState::kUnchanged;
    const AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
    // Without a scene-planning order there are no levels to compare against.
    if (!order)
        return DC_LevelUpdateNameState::kFree;
    for (int32_t node = 0; node < order->GetNodeCount(); ++node) {
        const AS_DopeSheetLevelObj* level = order->GetNodeLevel(node);
        if (!level || level == self)
            continue;
        const UT_String other = level->GetName();
        // Clones share the renamed level's data, and so its name.
        if (self && other == own)
            continue;
        // Other names are compared ignoring case, so renaming to "cam" clashes with a level named
        // "Cam".
        if (other.CompareNoCase(name) == 0)
            return DC_LevelUpdateNameState::kTaken;
    }
    return DC_LevelUpdateNameState::kFree;
}

} // namespace

DC_LevelUpdateCommand::DC_LevelUpdateCommand(CAnimationSetObj* animationSet, int32_t levelId, const int32_t& sceneId)
    : DC_Command(animationSet, 1, 1, sceneId), m_levelId(levelId)
{
}

AS_DopeSheetLevelObj* DC_LevelUpdateCommand::FindLevel() const
{
    CDopeSheetObj* scene = GetAnimationSet() ? GetAnimationSet()->GetCurrentScene() : nullptr;
    return scene ? scene->FindLevel(m_levelId) : nullptr;
}

void DC_LevelUpdateCommand::BroadcastLevelChange(AS_DopeSheetLevelObj* level, int32_t changeCode) const
{
    AS_DopeSheetNotifProxy* notifier = Notifier();
    if (!notifier)
        return;
    AS_DopeSheetUpdateData data;
    data.object = level;
    data.extra = 0;
    data.reason = changeCode;
    data.kind = AS_DopeSheetUpdateData::kSceneElements;
    notifier->Notify(data, nullptr);
}

bool DC_LevelUpdateCommand::AcceptsName(const UT_String& name) const
{
    // Only kTaken falls through to the alert below.
    switch (DC_LevelUpdateCommandNameState(GetAnimationSet(), m_levelId, name)) {
    case DC_LevelUpdateNameState::kFree: return true;
    case DC_LevelUpdateNameState::kUnchanged: return false;
    case DC_LevelUpdateNameState::kTaken: break;
    }
    DB_RunCriticalAlert("",
                        UT_String::Formatted("The name \xE2\x80\x9C%s\xE2\x80\x9D is already used in this scene. "
                                             "Please choose another name.",
                                             name.c_str()),
                        "OKButton");
    return false;
}

bool DC_IsLevelNameFree(CAnimationSetObj* animationSet, int32_t levelId, const UT_String& name)
{
    return DC_LevelUpdateCommandNameState(animationSet, levelId, name) == DC_LevelUpdateNameState::kFree;
}
