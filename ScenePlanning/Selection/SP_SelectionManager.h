#pragma once

#include "Broadcast/AS_DopeSheetObserverInterface.h"
#include "Cells/AS_CommonCellIteratorOb.h"
#include "Memory/OB_Observable.h"

#include <cstdint>

class AS_BaseLevelElement;
class AS_CameraLevelObj;
class AS_DopeSheetLevelObj;
class AS_PegLevelObj;
class AS_SPCompositionOrder;
class AS_SoundLevel;
class C3DFunctionPoint;
class CAnimationSetObj;

// What an observer of the scene-planning selection receives: a word that
// scene-planning senders leave 0, and the selection kind when it was sent.
struct SP_SelectionMgrObserverData {
    int32_t reserved = 0;
    int32_t kind = 0;
};

class SP_SelectionMgrObserverInterface {
public:
    virtual ~SP_SelectionMgrObserverInterface() = default;
    virtual void SelectionUpdate(const SP_SelectionMgrObserverData& data) = 0;
};

// The one scene-planning selection: a level of the current scene, a point
// of the selected peg's motion path or a part of the selected peg, held as
// a position in the scene's scene-planning order plus a kind and an index.
// It follows the document's change records (it is every notifier's second
// observer) and never tells its own observers: whoever changes it and wants
// the views told sends the record.
class SP_SelectionManager : public AS_DopeSheetObserverInterface {
public:
    enum Kind : int32_t {
        kNothing = 0,
        kDrawing = 1,
        kPeg = 2,
        kCamera = 3,
        kSound = 4,
        kMediaLink = 5,
        kPathPoint = 6,
        kPegPart = 7,
    };

    SP_SelectionManager() = default;
    void OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data) override;
    virtual ~SP_SelectionManager() = default;

    int32_t GetSelectionKind() const { return m_kind; }
    // The level under the iterator; null with nothing selected. The typed
    // forms cast it whatever the kind (with a path point the peg answers).
    AS_DopeSheetLevelObj* GetSelectedLevel() const;
    AS_BaseLevelElement* GetSelectedElement() const;
    AS_PegLevelObj* GetSelectedPeg() const;
    AS_CameraLevelObj* GetSelectedCamera() const;
    AS_SoundLevel* GetSelectedSound() const;
    // The selected key of the selected peg's path (kind 6 only), or null.
    C3DFunctionPoint* GetSelectedPathPoint() const;
    int32_t GetSelectedPathPointIndex() const { return m_kind == kPathPoint ? m_index : -1; }
    int32_t GetSelectedPegPartIndex() const { return m_kind == kPegPart ? m_index : -1; }
    const AS_SPCellIterator& GetCellIterator() const { return m_iterator; }
    // The timeline writes its selection's rectangle and current cell here
    // before it asks the selection to follow (Refresh, SetSelection).
    AS_SPCellIterator& GetCellIterator() { return m_iterator; }
    AS_SPCompositionOrder* GetCompositionOrder() const;

    // The kind is the level's class (drawing, peg, camera, sound, media
    // link); anything else clears the selection. With `reposition` the
    // iterator moves onto the level, its range the whole scene.
    void SetSelection(AS_DopeSheetLevelObj* level, int32_t reposition);
    void Select(AS_DopeSheetLevelObj* level) { SetSelection(level, 1); }
    // Re-derives the kind of the selected level; nothing selected stays so.
    void Refresh();
    // Kind 0, index -1; the iterator stays.
    void ClearSelection();
    // On a peg: the peg, then the point (kind 6) or part (kind 7); on
    // anything else the selection is cleared.
    void SelectPathPoint(AS_DopeSheetLevelObj* level, int32_t index);
    void SelectPegPart(AS_DopeSheetLevelObj* level, int32_t index);
    // With something selected: the next level of the range (the last one
    // stays).
    void SelectNextLevel();
    // The peg that carries the selected level / its first child, if any.
    void SelectParent();
    void SelectFirstChild();
    // Points the iterator at the set's current scene. The selection of the
    // previous scene means nothing there: it is cleared.
    void SetScene(CAnimationSetObj* set);

private:
    void SelectAt(AS_DopeSheetLevelObj* level, int32_t kind, int32_t index);
    void FollowSelectedLevel();

    int32_t m_kind = kNothing;
    AS_SPCellIterator m_iterator;
    int32_t m_index = -1;
    // The selected level's id: the iterator's position is found again from
    // it when levels come and go before it in the order.
    int32_t m_levelId = -1;
};

// The selection with its observers. There is exactly one, made before the
// program starts and installed into the document model so that every
// project's notifier registers it right after the current cell.
class SP_SelectionMgrObservable
    : public SP_SelectionManager,
      public OB_Observable<SP_SelectionMgrObserverInterface, SP_SelectionMgrObserverData,
                           &SP_SelectionMgrObserverInterface::SelectionUpdate> {
public:
    static SP_SelectionMgrObservable& Instance();

    ~SP_SelectionMgrObservable() override;

    void AddObserver(SP_SelectionMgrObserverInterface* observer);
    void RemoveObserver(SP_SelectionMgrObserverInterface* observer);
    // Sends the record to every observer in list order, skipping null
    // entries.
    void NotifyObservers(const SP_SelectionMgrObserverData& data);

private:
    SP_SelectionMgrObservable();
};
