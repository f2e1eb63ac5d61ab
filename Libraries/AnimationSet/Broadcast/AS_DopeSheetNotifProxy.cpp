/*
 * Turns each kind of document change into an AS_DopeSheetUpdateData record and broadcasts it to
 * the registered observers, skipping the sender. The constructor registers the current cell and,
 * if one is installed, the scene-planning selection's observer. The destructor removes exactly
 * those two. Record sets only the kind and the reason, and each Notify method fills its own kind's
 * fields; the other fields keep their defaults. The settings, current-cell and level-display
 * records carry no reason and a null sender, so every observer receives them.
 */
#include "Broadcast/AS_DopeSheetNotifProxy.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Broadcast/AS_ScenePlanningSelection.h"

namespace {

AS_DopeSheetUpdateData Record(int32_t kind, int32_t reason)
{
    AS_DopeSheetUpdateData data;
    data.kind = kind;
    data.reason = reason;
    return data;
}

} // namespace

AS_DopeSheetNotifProxy::AS_DopeSheetNotifProxy()
{
    AddObserver(&AS_GetCurrentCell());
    // Remembered so that the same observer goes again even if another
    // selection is installed meanwhile.
    m_scenePlanningSelection = AS_GetScenePlanningSelection().observer;
    // When no selection is installed, only the current cell is registered.
    if (m_scenePlanningSelection)
        AddObserver(m_scenePlanningSelection);
}

AS_DopeSheetNotifProxy::~AS_DopeSheetNotifProxy()
{
    RemoveObserver(&AS_GetCurrentCell());
    // The stored pointer is used, not the selection installed now, so the observer that was added
    // is the one that gets removed.
    if (m_scenePlanningSelection)
        RemoveObserver(m_scenePlanningSelection);
}

void AS_DopeSheetNotifProxy::NotifySceneChanged(Sender sender, int32_t reason, CDopeSheetObj* scene)
{
    AS_DopeSheetUpdateData data = Record(AS_DopeSheetUpdateData::kScene, reason);
    data.scene = scene;
    Broadcast(data, sender);
}

void AS_DopeSheetNotifProxy::NotifyLevelsChanged(Sender sender, int32_t reason, void* object, int32_t flag)
{
    AS_DopeSheetUpdateData data = Record(AS_DopeSheetUpdateData::kLevels, reason);
    data.object = object;
    data.flag = flag;
    Broadcast(data, sender);
}

void AS_DopeSheetNotifProxy::NotifyCellsChanged(Sender sender, int32_t reason, int32_t key1, int32_t key2,
                                                int32_t key3, void* object, int32_t extra,
                                                const AS_CellIterator& cells)
{
    AS_DopeSheetUpdateData data = Record(AS_DopeSheetUpdateData::kCells, reason);
    data.key1 = key1;
    data.key2 = key2;
    data.key3 = key3;
    data.object = object;
    data.extra = extra;
    data.cells = cells;
    Broadcast(data, sender);
}

void AS_DopeSheetNotifProxy::NotifyCellRangeChanged(Sender sender, int32_t reason, int32_t key1, int32_t key2,
                                                    int32_t key3, void* object, const AS_CellIterator& cells)
{
    // Same kind as NotifyCellsChanged, but extra stays 0.
    AS_DopeSheetUpdateData data = Record(AS_DopeSheetUpdateData::kCells, reason);
    data.key1 = key1;
    data.key2 = key2;
    data.key3 = key3;
    data.object = object;
    data.cells = cells;
    Broadcast(data, sender);
}

void AS_DopeSheetNotifProxy::NotifyLevelContentChanged(Sender sender, int32_t reason, void* object, int32_t flag,
                                                       const AS_CellIterator& cells)
{
    AS_DopeSheetUpdateData data = Record(AS_DopeSheetUpdateData::kLevelContent, reason);
    data.object = object;
    data.flag = flag;
    data.cells = cells;
    Broadcast(data, sender);
}

void AS_DopeSheetNotifProxy::NotifySettingsChanged()
{
    // The null sender means nobody is skipped.
    Broadcast(Record(AS_DopeSheetUpdateData::kSettings, AS_DopeSheetUpdateData::kNoReason), nullptr);
}

void AS_DopeSheetNotifProxy::NotifyCurrentCellChanged()
{
    Broadcast(Record(AS_DopeSheetUpdateData::kCurrentCell, AS_DopeSheetUpdateData::kNoReason), nullptr);
}

void AS_DopeSheetNotifProxy::NotifyLevelDisplayChanged()
{
    Broadcast(Record(AS_DopeSheetUpdateData::kLevelDisplay, AS_DopeSheetUpdateData::kNoReason), nullptr);
}
