#pragma once

#include "Playback/MMX_BitmapExporter.h"
#include "Preferences/PR_PlaybackPref.h"
#include "Streams/UT_BlobStream.h"
#include "String/UT_String.h"

#include <array>
#include <cstdint>
#include <memory>

class CProgressWnd;
class MMX_FrameImage;

// The blob of the frame cache that holds the playback settings it was
// rendered with.
inline constexpr int32_t kMMX_FrameCacheSettingsBlob = 8000001;
// The size of that settings record.
inline constexpr size_t kMMX_FrameCacheSettingsSize = 276;

// Fills the playback frame cache (frame n is blob n, in the playback
// preferences' size and depth) before a playback starts, with a progress
// panel whose Stop button keeps what was rendered, and gives the cached
// frames back while the clock runs.
class MMX_VideoEngine : public MMX_BitmapExporter {
public:
    MMX_VideoEngine();
    ~MMX_VideoEngine() override;

    // 0, or -2 when the user cancelled.
    int32_t Render(const UT_String& path, CAnimationSetObj* set, int32_t mode);
    // The frame loaded from the cache into the one frame image the engine
    // keeps; null when the cache has no such frame.
    MMX_FrameImage* GetFrameImage(int32_t frame);

    int32_t GetFirstFrame() const { return m_firstFrame; }
    int32_t GetLastStoredFrame() const { return m_lastStoredFrame; }
    bool IsCancelled() const { return m_cancelled; }
    UT_BlobStream& GetCache() { return *m_cache; }

    // The settings record: width and height (32-bit), depth and storage kind
    // (16-bit), then the temporary folder, NUL-padded; little-endian.
    static std::array<uint8_t, kMMX_FrameCacheSettingsSize> MakeSettingsRecord(const PR_PlaybackSettings& settings);

protected:
    bool BeginFrames(int32_t first, int32_t last) override;
    int32_t StoreFrame(int32_t frame, VS_Canvas* canvas) override;

    // Free memory and free space on the folder's volume, in bytes.
    virtual uint64_t GetFreeMemory();
    virtual uint64_t GetFreeDiskSpace(const UT_String& folder);

private:
    // 1 goes on, 0 stops.
    int32_t CheckResources();
    bool KeepsCacheInMemory() const { return m_settings.noDiskStreaming == 1; }
    UT_String CacheFolder() const;
    void ShowAvailable(const char* key, uint64_t bytes);

    std::unique_ptr<UT_BlobStream> m_cache;
    std::unique_ptr<MMX_FrameImage> m_frameImage;
    int32_t m_firstFrame = 0;
    int32_t m_lastStoredFrame = -1;
    bool m_cancelled = false;
    bool m_lowMemoryWarningPending = true;
    std::unique_ptr<CProgressWnd> m_progress;
    int32_t m_progressPosition = 0;
    PR_PlaybackSettings m_settings;
};
