#pragma once

#include "String/UT_String.h"

#include <cstdint>
#include <memory>

// What a movie file holds, read once through FFmpeg when it is opened: its
// picture and sound tracks, the size of its picture, and its times. Times
// are counted in the movie's own units (`GetTimeScale` of them a second):
// the video's frame rate when that is a whole number, so that one unit is
// one frame, else 600, which divides the common rates.
//
// Nothing stays open: the picture decoder and the sound each open the file
// again for themselves.
class MMX_Movie {
public:
    // The largest picture taken from a file: beyond it a header is damaged
    // (or the movie would not fit in memory a few frames at a time).
    static constexpr int32_t kMaxSide = 4096;
    static constexpr int32_t kDefaultTimeScale = 600;

    // Null when the file cannot be read as a movie, with an FFmpeg error code
    // in `error`: the system's errno negated when the file cannot be reached,
    // AVERROR_INVALIDDATA when it is damaged or not a movie,
    // AVERROR_STREAM_NOT_FOUND when it holds neither picture nor sound.
    static std::unique_ptr<MMX_Movie> Open(const UT_String& path, int& error);

    const UT_String& GetPath() const { return m_path; }
    bool HasVideo() const { return m_videoStream >= 0; }
    bool HasSound() const { return m_hasSound; }
    // The largest width and the largest height over the picture tracks;
    // 0 x 0 without one.
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }

    int32_t GetTimeScale() const { return m_timeScale; }
    // The playing time in the movie's units, and in seconds.
    int32_t GetDuration() const { return m_duration; }
    double GetSeconds() const { return m_seconds; }
    // How long one picture lasts; a tenth of a second without pictures.
    double GetFrameSeconds() const { return m_frameSeconds; }

    double ToSeconds(int64_t time) const { return double(time) / m_timeScale; }
    // The movie time of a moment, rounded to the nearest unit and limited to
    // the movie.
    int32_t ToTime(double seconds) const;

    // Which stream of the file the pictures come from (-1 without).
    int GetVideoStream() const { return m_videoStream; }

private:
    MMX_Movie() = default;
    int Read(const UT_String& path);

    UT_String m_path;
    int m_videoStream = -1;
    bool m_hasSound = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_timeScale = kDefaultTimeScale;
    int32_t m_duration = 0;
    double m_seconds = 0;
    double m_frameSeconds = 0.1;
};
