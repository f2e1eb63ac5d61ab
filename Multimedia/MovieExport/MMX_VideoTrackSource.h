#pragma once

#include "MovieExport/MMX_FrameCursor.h"
#include "MovieExport/MMX_MovieTrackSource.h"

struct QT_PixMap;

// The video of a movie export: walks the scenes' frames through the frame
// cursor and has the builder render each into its frame world, whose pixels
// it hands over as they are. Frames last timeScale / frameRate units: the
// builder picks a time scale that the rate divides.
class MMX_VideoTrackSource : public MMX_MovieTrackSource {
public:
    MMX_VideoTrackSource(MMX_TrackSourceManager* manager, uint32_t frameRate, int32_t lastFrame, int32_t timeScale,
                         const QT_PixMap& pixMap);

    uint32_t GetMediaType() const override;
    int32_t GetTimeScale() const override { return m_timeScale; }
    int32_t GetData(MMX_ExportGetDataParams& params) override;

    MMX_FrameCursor& GetFrameCursor() { return m_frameCursor; }
    int32_t GetFrameDuration() const { return m_frameDuration; }
    const MMX_ImageDescription& GetImageDescription() const { return m_imageDescription; }

private:
    MMX_FrameCursor m_frameCursor;
    int32_t m_currentTime = 0;
    int32_t m_timeScale;
    int32_t m_frameDuration;
    MMX_ImageDescription m_imageDescription;
};
