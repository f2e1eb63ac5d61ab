#pragma once

#include "Memory/OB_Observable.h"
#include "Pen/CPenStyle.h"

#include <cstdint>

// What changed about the current pen; the kinds belong to the tools and
// panels that send and read them.
struct OB_PenStyleUpdateData {
    int32_t kind = 0;
    // The receiver applies the pen to its selection.
    int32_t applyToSelection = 0;
    // One step of a continuing series of changes, and its last step.
    int32_t inSeries = 0;
    int32_t seriesEnd = 0;
    int32_t extra = 0;
};

class GR_PenStyleObserverInterface {
public:
    virtual void OnPenStyleChanged(const OB_PenStyleUpdateData& data) = 0;

protected:
    ~GR_PenStyleObserverInterface() = default;
};

// The one current pen, shared by the pen editor, the colour view and the
// drawing tools; whoever changes it tells the observers.
class GR_PenStyleObservable
    : public OB_Observable<GR_PenStyleObserverInterface, OB_PenStyleUpdateData,
                           &GR_PenStyleObserverInterface::OnPenStyleChanged> {
public:
    static GR_PenStyleObservable& Instance();

    void AddObserver(GR_PenStyleObserverInterface* observer);
    void RemoveObserver(GR_PenStyleObserverInterface* observer);
    void Notify(const OB_PenStyleUpdateData& data);
    // Every observer but `except` (the sender, which knows already).
    void Notify(const OB_PenStyleUpdateData& data, const GR_PenStyleObserverInterface* except);

    CPenStyle currentPen;
};
