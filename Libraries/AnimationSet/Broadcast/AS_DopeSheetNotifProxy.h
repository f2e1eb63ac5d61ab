#pragma once

#include "Broadcast/AS_DopeSheetObserverInterface.h"
#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Broadcast/AS_Observable.h"

class AS_DopeSheetObservable
    : public AS_Observable<AS_DopeSheetObserverInterface, AS_DopeSheetUpdateData,
                           &AS_DopeSheetObserverInterface::OnDopeSheetUpdate> {};

// The project's one channel of change records. It starts with the process's
// current cell and the scene-planning selection as its first two observers
// and lets them go when it is destroyed; every other observer must have
// unregistered by then.
class AS_DopeSheetNotifProxy : public AS_DopeSheetObservable {
public:
    using Sender = const AS_DopeSheetObserverInterface*;

    AS_DopeSheetNotifProxy();
    ~AS_DopeSheetNotifProxy() override;

    void NotifySceneChanged(Sender sender, int32_t reason, CDopeSheetObj* scene);
    void NotifyLevelsChanged(Sender sender, int32_t reason, void* object, int32_t flag);
    void NotifyCellsChanged(Sender sender, int32_t reason, int32_t key1, int32_t key2, int32_t key3, void* object,
                            int32_t extra, const AS_CellIterator& cells);
    void NotifyCellRangeChanged(Sender sender, int32_t reason, int32_t key1, int32_t key2, int32_t key3, void* object,
                                const AS_CellIterator& cells);
    void NotifyLevelContentChanged(Sender sender, int32_t reason, void* object, int32_t flag,
                                   const AS_CellIterator& cells);
    void NotifySettingsChanged();
    void NotifyCurrentCellChanged();
    void NotifyLevelDisplayChanged();
    // A record its sender built itself (kind 4, level renames and the like).
    void Notify(const AS_DopeSheetUpdateData& data, Sender sender) { Broadcast(data, sender); }

private:
    AS_DopeSheetObserverInterface* m_scenePlanningSelection = nullptr;
};
