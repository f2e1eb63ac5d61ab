#pragma once

#include "MMX_SynchTimeSource.h"

// The monotonic system clock: a playback keeps its pace when the time of
// day is set or slewed.
class MMX_SteadyTimeSource final : public MMX_SynchTimeSource {
public:
    double Now() override;
    void Sleep(double seconds) override;

    // One shared by every clock that is given no other source.
    static MMX_SteadyTimeSource& Instance();
};
