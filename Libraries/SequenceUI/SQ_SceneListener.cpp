/*
 * Connects a scene-list window to an animation set. The listener observes the set's dope-sheet
 * notifier and asks the window to refresh when scenes change. Free functions let the window read
 * and edit scenes by order index. Adding, deleting, renaming, reordering and toggling visibility
 * each run as a command in the set's command history. Switching the current scene is set directly
 * and announced with kSceneSwitched. Indexes are checked against the current scene count, and
 * reads with no listener or no set return empty or zero.
 */
#include "SQ_SceneListener.h"

#include "SQ_SceneListWindow.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Project/AS_Settings.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "SceneCommands/DC_AddScene.h"
#include "SceneCommands/DC_DeleteScene.h"
#include "SceneCommands/DC_RenameScene.h"
#include "SceneCommands/DC_ReorderScene.h"
#include "SceneCommands/DC_ToggleSceneVisibility.h"

namespace {

// The set of an attached listener, or null.
CAnimationSetObj* SetOf(const SQ_SceneListener* listener)
{
    return listener ? listener->GetAnimationSet() : nullptr;
}

// The scene at an order index of an attached listener's set, or null: the
// window passes rows of its own table, which may lag behind the document.
CDopeSheetObj* SceneAt(const SQ_SceneListener* listener, int index)
{
    // With three scenes, index 3 or -1 gives null, so stale rows from the window are ignored.
    CAnimationSetObj* set = SetOf(listener);
    if (!set || index < 0 || index >= set->GetSceneCount())
        return nullptr;
    return set->GetSceneAt(index);
}

void Run(CAnimationSetObj* set, UT_Command& command, const char* title)
{
    // Without a command history the command is not executed at all.
    if (UT_UndoRedoManager* history = set->GetCommandHistory())
        history->Execute(command, title);
}

} // namespace

SQ_SceneListener::~SQ_SceneListener()
{
    // Detaching on destruction keeps the notifier from holding a pointer to a deleted listener.
    SetAnimationSet(nullptr);
}

void SQ_SceneListener::SetAnimationSet(CAnimationSetObj* animationSet)
{
    // The old set's observer is removed before the new one is added; passing the same set removes
    // and re-adds it.
    if (m_animationSet) {
        if (AS_DopeSheetNotifProxy* notifier = m_animationSet->GetDopeSheetNotifProxy())
            notifier->RemoveObserver(this);
    }
    m_animationSet = animationSet;
    if (m_animationSet) {
        if (AS_DopeSheetNotifProxy* notifier = m_animationSet->GetDopeSheetNotifProxy())
            notifier->AddObserver(this);
    }
}

void SQ_SceneListener::OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data)
{
    // Level display changes also refresh the list.
    if (data.kind == AS_DopeSheetUpdateData::kLevelDisplay) {
        Refresh();
        return;
    }
    if (data.kind != AS_DopeSheetUpdateData::kScene)
        return;
    switch (data.reason) {
    case AS_DopeSheetUpdateData::kSceneAdded:
    case AS_DopeSheetUpdateData::kSceneDeleted:
    case AS_DopeSheetUpdateData::kSceneRenamed:
    case AS_DopeSheetUpdateData::kSceneMoved:
    case AS_DopeSheetUpdateData::kSceneSwitched:
    case AS_DopeSheetUpdateData::kSceneVisibilityToggled:
        Refresh();
        break;
    default:
        // A scene about to be deleted is still in the order: the list reads
        // it again once it has gone.
        break;
    }
}

void SQ_SceneListener::Refresh()
{
    // A null owner is passed through and ignored by SQ_SceneListController_refresh.
    SQ_SceneListController_refresh(m_owner);
}

SQ_SceneListener* SQ_SceneListener_create(SQ_SceneListWindow* owner)
{
    return new SQ_SceneListener(owner);
}

void SQ_SceneListener_delete(SQ_SceneListener* listener)
{
    delete listener;
}

void SQ_SceneListener_setDocument(SQ_SceneListener* listener, CAnimationSetObj* animationSet)
{
    if (listener)
        listener->SetAnimationSet(animationSet);
}

int SQ_SceneListener_getSceneCount(const SQ_SceneListener* listener)
{
    CAnimationSetObj* set = SetOf(listener);
    return set ? set->GetSceneCount() : 0;
}

std::string SQ_SceneListener_copySceneName(const SQ_SceneListener* listener, int index)
{
    CDopeSheetObj* scene = SceneAt(listener, index);
    return scene ? scene->GetName().str() : std::string();
}

int SQ_SceneListener_isSceneNameFree(const SQ_SceneListener* listener, const std::string& name)
{
    CAnimationSetObj* set = SetOf(listener);
    // Returns 1 or 0; with no set, no name counts as free.
    return set && set->IsSceneNameFree(UT_String(std::string_view(name))) ? 1 : 0;
}

int SQ_SceneListener_isCurrentScene(const SQ_SceneListener* listener, int index)
{
    CDopeSheetObj* scene = SceneAt(listener, index);
    // SetOf cannot be null here because SceneAt found a scene.
    return scene && scene == SetOf(listener)->GetCurrentScene() ? 1 : 0;
}

int SQ_SceneListener_isSceneVisible(const SQ_SceneListener* listener, int index)
{
    CDopeSheetObj* scene = SceneAt(listener, index);
    return scene && scene->IsVisible() ? 1 : 0;
}

void SQ_SceneListener_setCurrentScene(SQ_SceneListener* listener, int index)
{
    CDopeSheetObj* scene = SceneAt(listener, index);
    if (!scene)
        return;
    CAnimationSetObj* set = SetOf(listener);
    // Set directly rather than through a command, so there is nothing to undo. The kSceneSwitched
    // notice reaches this listener too when it observes this set, which refreshes the window.
    set->SetCurrentScene(scene);
    if (AS_DopeSheetNotifProxy* notifier = set->GetDopeSheetNotifProxy())
        notifier->NotifySceneChanged(nullptr, AS_DopeSheetUpdateData::kSceneSwitched, scene);
}

void SQ_SceneListener_addScene(SQ_SceneListener* listener, const std::string& name, int position)
{
    CAnimationSetObj* set = SetOf(listener);
    // A position equal to the count appends at the end.
    if (!set || position < 0 || position > set->GetSceneCount())
        return;
    // Used when the set has no settings to take the camera size from.
    int32_t width = 500;
    int32_t height = 375;
    if (const AS_Settings* settings = set->GetSettings()) {
        width = settings->m_cameraWidth;
        height = settings->m_cameraHeight;
    }
    // The command stores its own copy of the scene; this one only seeds it.
    CDopeSheetObj scene;
    scene.Init(set->NewSceneId(), UT_String(std::string_view(name)), set->GetPaletteList());
    scene.CreateDefaultLevels(width, height);
    DC_AddScene command(set, position, scene, listener);
    Run(set, command, "SQ_Add_Scene");
}

void SQ_SceneListener_removeScene(SQ_SceneListener* listener, int index)
{
    CDopeSheetObj* scene = SceneAt(listener, index);
    if (!scene)
        return;
    CAnimationSetObj* set = SetOf(listener);
    // Deletes by scene id, one scene.
    DC_DeleteScene command(set, scene->GetSceneId(), 1, listener);
    Run(set, command, "SQ_Delete_Scene");
}

void SQ_SceneListener_renameScene(SQ_SceneListener* listener, const std::string& name, int index)
{
    CDopeSheetObj* scene = SceneAt(listener, index);
    if (!scene)
        return;
    CAnimationSetObj* set = SetOf(listener);
    DC_RenameScene command(set, scene->GetSceneId(), UT_String(std::string_view(name)));
    Run(set, command, "SQ_Rename_Scene");
}

void SQ_SceneListener_moveScene(SQ_SceneListener* listener, int from, int to, bool after)
{
    CAnimationSetObj* set = SetOf(listener);
    if (!SceneAt(listener, from))
        return;
    // The insertion is the index the scene goes before, so insertion == from or from + 1 leaves
    // the order unchanged. From 2, to 2 with after gives 3, which is a no-op; from 0 to 2 without
    // after gives 2, which moves the scene.
    const int insertion = after ? to + 1 : to;
    if (insertion < 0 || insertion > set->GetSceneCount() || insertion == from || insertion == from + 1)
        return;
    DC_ReorderScene command(set, from, insertion, listener);
    Run(set, command, "SQ_Reorder_Scenes");
}

void SQ_SceneListener_toggleSceneVisibility(SQ_SceneListener* listener, int index)
{
    CDopeSheetObj* scene = SceneAt(listener, index);
    if (!scene)
        return;
    CAnimationSetObj* set = SetOf(listener);
    // Named after what the step does, so chosen before it is done.
    const char* title = scene->IsVisible() ? "SQ_Hide_Scene" : "SQ_Show_Scene";
    // The command flips visibility, so the title chosen above names the direction it takes.
    DC_ToggleSceneVisibility command(set, scene->GetSceneId());
    Run(set, command, title);
}
