#pragma once

#include "Broadcast/AS_DopeSheetObserverInterface.h"

#include <cstdint>
#include <string>

class CAnimationSetObj;
class SQ_SceneListWindow;

// The scene list's engine side: it follows the project's scene list and asks
// its window to read it again, and it is the window's only road to the
// document. Every edit but the choice of the current scene is one undoable
// step of the project's history.
class SQ_SceneListener : public AS_DopeSheetObserverInterface {
public:
    explicit SQ_SceneListener(SQ_SceneListWindow* owner) : m_owner(owner) {}
    virtual ~SQ_SceneListener();
    SQ_SceneListener(const SQ_SceneListener&) = delete;
    SQ_SceneListener& operator=(const SQ_SceneListener&) = delete;

    void OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data) override;

    // Leaves the old set's notifier and joins the new one's; attaching to
    // the same set again leaves it registered once. Null detaches.
    void SetAnimationSet(CAnimationSetObj* animationSet);
    CAnimationSetObj* GetAnimationSet() const { return m_animationSet; }
    SQ_SceneListWindow* GetOwner() const { return m_owner; }

    void Refresh();

private:
    CAnimationSetObj* m_animationSet = nullptr;
    SQ_SceneListWindow* const m_owner;
};

// The window's entry points. A null or detached listener answers 0 (an
// empty name) and edits nothing; so does an index outside the scene order.
SQ_SceneListener* SQ_SceneListener_create(SQ_SceneListWindow* owner);
// Detaches first; a null listener is ignored.
void SQ_SceneListener_delete(SQ_SceneListener* listener);
// The project's animation set, or null to detach.
void SQ_SceneListener_setDocument(SQ_SceneListener* listener, CAnimationSetObj* animationSet);

int SQ_SceneListener_getSceneCount(const SQ_SceneListener* listener);
std::string SQ_SceneListener_copySceneName(const SQ_SceneListener* listener, int index);
// Whole names, letter case counting.
int SQ_SceneListener_isSceneNameFree(const SQ_SceneListener* listener, const std::string& name);
int SQ_SceneListener_isCurrentScene(const SQ_SceneListener* listener, int index);
int SQ_SceneListener_isSceneVisible(const SQ_SceneListener* listener, int index);

// Not undoable; every observer hears of it, this listener too.
void SQ_SceneListener_setCurrentScene(SQ_SceneListener* listener, int index);
// A new scene with a camera and a drawing element of the project's camera
// size, before `position` (the scene count appends). The name is not
// checked. The caller refreshes its window itself.
void SQ_SceneListener_addScene(SQ_SceneListener* listener, const std::string& name, int position);
// The only scene of the project stays, and the history keeps its steps.
void SQ_SceneListener_removeScene(SQ_SceneListener* listener, int index);
void SQ_SceneListener_renameScene(SQ_SceneListener* listener, const std::string& name, int index);
// Moves scene `from` to the gap before `to` (after `to` when `after` is
// set), gaps counted in the order before the move; a move onto either gap
// beside the scene records nothing.
void SQ_SceneListener_moveScene(SQ_SceneListener* listener, int from, int to, bool after);
void SQ_SceneListener_toggleSceneVisibility(SQ_SceneListener* listener, int index);
