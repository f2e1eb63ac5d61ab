#pragma once

#include "MovieExport/MMX_SoundTrackSource.h"

// The sound source of the components other than the QuickTime movie's,
// answering the sound format from the component's settings.
class MMX_SoundTrackSourceConfigurable : public MMX_SoundTrackSource {
public:
    using MMX_SoundTrackSource::MMX_SoundTrackSource;
    int32_t GetProperty(int32_t trackID, uint32_t property, void* value) override;
};
