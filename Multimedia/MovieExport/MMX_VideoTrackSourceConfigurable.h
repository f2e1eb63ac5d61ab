#pragma once

#include "MovieExport/MMX_VideoTrackSource.h"

// The video source of the components other than the QuickTime movie's,
// which also answers their questions from their own current settings.
class MMX_VideoTrackSourceConfigurable : public MMX_VideoTrackSource {
public:
    using MMX_VideoTrackSource::MMX_VideoTrackSource;
    // A settings atom the component lacks raises QT_Exception 'nilp'.
    int32_t GetProperty(int32_t trackID, uint32_t property, void* value) override;
};
