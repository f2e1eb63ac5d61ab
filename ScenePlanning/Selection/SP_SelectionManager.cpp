/*
 * Holds the scene-planning selection as a kind, an index and a level id on top of a cell iterator
 * over the current scene's scene-planning order, and wraps it in one process-wide observable.
 * Selecting a level classifies it by dynamic cast and moves the iterator to the level's display
 * position. Path points and peg parts are layered on a peg selection by overwriting the kind and
 * index afterwards. Document change records reach OnDopeSheetUpdate, which lets the iterator
 * follow first and then keeps, clears or re-finds the selection. The observable installs hooks
 * into the document model when it is built, so the model can reset and query it.
 */
#include "Selection/SP_SelectionManager.h"

#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Broadcast/AS_ScenePlanningSelection.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Curves/C3DFunction.h"
#include "Curves/CCatmullCurve.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

#include <algorithm>

namespace {

// The casts are tried in a fixed order, so a class deriving from more than one tested type takes
// the first match. Null and unknown classes give kNothing, which leaves SetSelection with nothing
// selected.
int32_t SP_SelectionManagerKindOf(AS_DopeSheetLevelObj* level)
{
    if (!level)
        return SP_SelectionManager::kNothing;
    if (dynamic_cast<AS_DrawingLevelObj*>(level))
        return SP_SelectionManager::kDrawing;
    if (dynamic_cast<AS_PegLevelObj*>(level))
        return SP_SelectionManager::kPeg;
    if (dynamic_cast<AS_CameraLevelObj*>(level))
        return SP_SelectionManager::kCamera;
    if (dynamic_cast<AS_SoundLevel*>(level))
        return SP_SelectionManager::kSound;
    if (dynamic_cast<AS_MediaLinkLevelObj*>(level))
        return SP_SelectionManager::kMediaLink;
    return SP_SelectionManager::kNothing;
}

} // namespace

AS_DopeSheetLevelObj* SP_SelectionManager::GetSelectedLevel() const
{
    return m_kind == kNothing ? nullptr : m_iterator.GetLevel();
}

AS_BaseLevelElement* SP_SelectionManager::GetSelectedElement() const
{
    // Each typed getter is a plain cast of the same level, so it is null when the level's class
    // differs, whatever the stored kind.
    return dynamic_cast<AS_BaseLevelElement*>(GetSelectedLevel());
}

AS_PegLevelObj* SP_SelectionManager::GetSelectedPeg() const
{
    return dynamic_cast<AS_PegLevelObj*>(GetSelectedLevel());
}

AS_CameraLevelObj* SP_SelectionManager::GetSelectedCamera() const
{
    return dynamic_cast<AS_CameraLevelObj*>(GetSelectedLevel());
}

AS_SoundLevel* SP_SelectionManager::GetSelectedSound() const
{
    return dynamic_cast<AS_SoundLevel*>(GetSelectedLevel());
}

// The point is looked up from the peg's path and m_index on every call, never stored.
C3DFunctionPoint* SP_SelectionManager::GetSelectedPathPoint() const
{
    if (m_kind != kPathPoint)
        return nullptr;
    AS_PegLevelObj* peg = GetSelectedPeg();
    C3DFunction* path = peg && peg->GetCommon() ? peg->GetCommon()->GetPath() : nullptr;
    // The index is narrowed to int16_t for GetPoint.
    return path ? path->GetPoint(int16_t(m_index)) : nullptr;
}

AS_SPCompositionOrder* SP_SelectionManager::GetCompositionOrder() const
{
    return dynamic_cast<AS_SPCompositionOrder*>(m_iterator.GetOrder());
}

void SP_SelectionManager::SetSelection(AS_DopeSheetLevelObj* level, int32_t reposition)
{
    // The index is reset first, so a successful SetSelection is always the plain level, never a
    // point or part.
    m_index = -1;
    m_kind = SP_SelectionManagerKindOf(level);
    if (m_kind == kNothing)
        return;
    // The id is stored even without repositioning, so FollowSelectedLevel can find the level's row
    // again later.
    m_levelId = level->GetLevelId();
    // Without reposition the iterator stays put; Refresh relies on this because it passes the
    // iterator's own level back in.
    if (!reposition)
        return;
    AS_CompositionOrder* order = m_iterator.GetOrder();
    // The iterator reads levels by display position: a level that is not
    // shown in the order cannot be held.
    const int32_t position = order ? order->FindPosition(level->GetLevelId()) : -1;
    if (position < 0) {
        ClearSelection();
        return;
    }
    // The range is cleared and the iterator goes to frame 0 on the level's row.
    m_iterator.ClearRange();
    m_iterator.SetCell(0, position);
}

void SP_SelectionManager::Refresh()
{
    // The kind is re-derived from whatever level now sits at the iterator, so a vanished or
    // changed level updates or clears it.
    if (m_kind != kNothing)
        SetSelection(m_iterator.GetLevel(), 0);
}

void SP_SelectionManager::ClearSelection()
{
    m_kind = kNothing;
    m_index = -1;
}

void SP_SelectionManager::SelectAt(AS_DopeSheetLevelObj* level, int32_t kind, int32_t index)
{
    // Only pegs carry path points and parts. The check comes before Select, so a non-peg clears
    // the selection instead of selecting the level.
    if (!dynamic_cast<AS_PegLevelObj*>(level)) {
        ClearSelection();
        return;
    }
    Select(level);
    // Select may have cleared the selection when the level is not in the order; kind and index
    // then stay cleared.
    if (m_kind != kPeg)
        return;
    m_index = index;
    m_kind = kind;
}

void SP_SelectionManager::SelectPathPoint(AS_DopeSheetLevelObj* level, int32_t index)
{
    SelectAt(level, kPathPoint, index);
}

void SP_SelectionManager::SelectPegPart(AS_DopeSheetLevelObj* level, int32_t index)
{
    SelectAt(level, kPegPart, index);
}

void SP_SelectionManager::SelectNextLevel()
{
    if (m_kind == kNothing)
        return;
    m_iterator.NextLevel();
    // Select re-derives the kind from the level the iterator landed on and repositions onto it.
    Select(m_iterator.GetLevel());
}

void SP_SelectionManager::SelectParent()
{
    AS_DopeSheetLevelObj* level = GetSelectedLevel();
    AS_CompositionOrder* order = m_iterator.GetOrder();
    if (!level || !order)
        return;
    const int32_t parent = order->GetParentNodeOfKey(level->GetLevelId());
    // Only a found level replaces the selection; otherwise it stays as it was.
    if (AS_DopeSheetLevelObj* found = order->GetNodeLevel(parent))
        Select(found);
}

void SP_SelectionManager::SelectFirstChild()
{
    AS_DopeSheetLevelObj* level = GetSelectedLevel();
    AS_CompositionOrder* order = m_iterator.GetOrder();
    if (!level || !order)
        return;
    const int32_t child = order->GetChildNodeOfKey(level->GetLevelId(), 0);
    if (AS_DopeSheetLevelObj* found = order->GetNodeLevel(child))
        Select(found);
}

void SP_SelectionManager::FollowSelectedLevel()
{
    AS_CompositionOrder* order = m_iterator.GetOrder();
    const int32_t position = order ? order->FindPosition(m_levelId) : -1;
    if (position < 0) {
        ClearSelection();
        return;
    }
    // The iterator's frame is kept and only its row moves, because adding or removing levels
    // earlier in the order shifts the selected level's position.
    m_iterator.SetCell(m_iterator.GetFrame(), position);
}

void SP_SelectionManager::SetScene(CAnimationSetObj* set)
{
    // A null set or a set without a current scene resets the iterator onto no scene.
    CDopeSheetObj* scene = set ? set->GetCurrentScene() : nullptr;
    m_iterator.Reset(scene, scene ? scene->GetSPCompositionOrder() : nullptr);
    ClearSelection();
}

void SP_SelectionManager::OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data)
{
    using D = AS_DopeSheetUpdateData;
    // The iterator is updated first, so GetSelectedLevel below reads its updated state.
    m_iterator.OnDopeSheetUpdate(data);
    const bool aboutSelected = m_kind != kNothing && data.object && data.object == GetSelectedLevel();
    // The branches are exclusive and are tested in this order: a scene-elements record with reason
    // 31 about the selection reselects it; a pending removal of the selected level clears it; any
    // other levels record re-finds its row by id; and a scene switch re-derives the kind.
    if (data.kind == D::kSceneElements && data.reason == 31 && aboutSelected)
        Select(static_cast<AS_DopeSheetLevelObj*>(data.object));
    else if (data.kind == D::kLevels && data.reason == D::kLevelWillBeRemoved && aboutSelected)
        ClearSelection();
    else if (data.kind == D::kLevels && m_kind != kNothing)
        FollowSelectedLevel();
    else if (data.kind == D::kScene && data.reason == D::kSceneSwitched)
        Refresh();
}

// ---- the one observable selection ----

namespace {

// Made at start-up, so that it is installed before any project exists.
[[maybe_unused]] const bool kSpSelectionManagerMade = (SP_SelectionMgrObservable::Instance(), true);

} // namespace

// This is a function-local static, built on its first call; the namespace-scope flag above forces
// that call during static initialisation.
SP_SelectionMgrObservable& SP_SelectionMgrObservable::Instance()
{
    static SP_SelectionMgrObservable selection;
    return selection;
}

SP_SelectionMgrObservable::SP_SelectionMgrObservable()
{
    // Each hook captures this object, which lives until the program exits.
    AS_ScenePlanningSelection hooks;
    hooks.observer = this;
    hooks.reset = [this](CAnimationSetObj* set) { SetScene(set); };
    hooks.compositionOrder = [this] { return GetCompositionOrder(); };
    hooks.selectedLevel = [this] { return GetSelectedLevel(); };
    AS_InstallScenePlanningSelection(std::move(hooks));
}

SP_SelectionMgrObservable::~SP_SelectionMgrObservable()
{
    // The hooks are uninstalled only while this object is still the installed observer, so an
    // install made later is left alone.
    if (AS_GetScenePlanningSelection().observer == this)
        AS_InstallScenePlanningSelection({});
}

void SP_SelectionMgrObservable::AddObserver(SP_SelectionMgrObserverInterface* observer)
{
    // Null and already-registered observers are ignored, so each observer is told at most once per
    // notification.
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void SP_SelectionMgrObservable::RemoveObserver(SP_SelectionMgrObserverInterface* observer)
{
    // Every entry equal to the observer is removed; an observer that is absent is a no-op.
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void SP_SelectionMgrObservable::NotifyObservers(const SP_SelectionMgrObserverData& data)
{
    // A copy: an observer may leave while it is told.
    const std::vector<SP_SelectionMgrObserverInterface*> observers = m_observers;
    for (SP_SelectionMgrObserverInterface* observer : observers)
        if (observer)
            observer->SelectionUpdate(data);
}
