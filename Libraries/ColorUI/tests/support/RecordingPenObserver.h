/*
 * Registers with the shared pen-style observable for its whole lifetime; copying is deleted so no
 * copy can register twice or unregister the original.
 */
#pragma once

// A pen-style observer that keeps every record it receives, as five words.

#include "Pen/GR_PenStyleObservable.h"

#include <tuple>
#include <vector>

struct RecordingPenObserver : GR_PenStyleObserverInterface {
    std::vector<std::tuple<int, int, int, int, int>> records;
    RecordingPenObserver() { GR_PenStyleObservable::Instance().AddObserver(this); }
    ~RecordingPenObserver() { GR_PenStyleObservable::Instance().RemoveObserver(this); }
    RecordingPenObserver(const RecordingPenObserver&) = delete;
    RecordingPenObserver& operator=(const RecordingPenObserver&) = delete;
    void OnPenStyleChanged(const OB_PenStyleUpdateData& d) override
    {
        // Order is kind, applyToSelection, inSeries, seriesEnd, extra.
        records.emplace_back(d.kind, d.applyToSelection, d.inSeries, d.seriesEnd, d.extra);
    }
};
