#pragma once

#include "Memory/OB_Observable.h"

#include <cstdint>

// The colour that became the current drawing colour.
struct OB_ObservableUpdateData {
    int64_t colorId = 0;
};

class CM_ColorEditorObserverInterface {
public:
    virtual void OnColorEditorUpdate(const OB_ObservableUpdateData& data) = 0;

protected:
    ~CM_ColorEditorObserverInterface() = default;
};

// Broadcast by the colour panels, observed by the canvas and exposure-sheet
// views. The colour model itself never notifies through it.
class CM_ColorEditorObservable
    : public OB_Observable<CM_ColorEditorObserverInterface, OB_ObservableUpdateData,
                           &CM_ColorEditorObserverInterface::OnColorEditorUpdate> {
public:
    static CM_ColorEditorObservable& Instance();

    void AddObserver(CM_ColorEditorObserverInterface* observer);
    void RemoveObserver(CM_ColorEditorObserverInterface* observer);
    void Notify(const OB_ObservableUpdateData& data);
};
