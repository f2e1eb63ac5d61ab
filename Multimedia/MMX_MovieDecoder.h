#pragma once

#include "MMX_MoviePicture.h"
#include "String/UT_String.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

// Decodes a movie's pictures on a thread of its own, a few pictures ahead of
// the time asked for, so that the window's thread only picks up what is
// ready: a window move or a slow repaint holding that thread up never holds
// up the decoding, and the next picture asked for is there. Asking for a
// time behind the last one, or well beyond what is decoded, makes the thread
// seek there.
class MMX_MovieDecoder {
public:
    using Picture = std::shared_ptr<const MMX_MoviePicture>;

    // The pictures of `stream` of the file, scaled to width x height.
    MMX_MovieDecoder(const UT_String& path, int stream, int32_t width, int32_t height);
    ~MMX_MovieDecoder();
    MMX_MovieDecoder(const MMX_MovieDecoder&) = delete;
    MMX_MovieDecoder& operator=(const MMX_MovieDecoder&) = delete;

    // The picture shown at `seconds`: the latest decoded one that starts at
    // or before it. Never waits; while the thread has not reached the time,
    // the picture shown before (null before the first).
    Picture PictureAt(double seconds);
    // The same, waiting up to `timeoutSeconds` for the thread to decode the
    // picture of that time: for a still picture after a step or a jump.
    Picture WaitForPictureAt(double seconds, double timeoutSeconds);

    // Whether the file could be opened for decoding at all.
    bool IsOpen() const { return m_opened; }

private:
    struct Impl;

    // Under the lock.
    bool NeedsSeek(double seconds) const;
    void RequestSeek(double seconds);
    bool Covers(double seconds) const;
    Picture Pick(double seconds);

    void Run();

    std::unique_ptr<Impl> m_impl;
    int32_t m_width;
    int32_t m_height;
    // How many pictures are decoded ahead: fewer of large pictures.
    size_t m_ahead;
    bool m_opened = false;

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Picture> m_queue;
    Picture m_shown;
    // The picture shown is from before a seek: the first one after it
    // replaces it, even when it starts later than the time asked for.
    bool m_shownIsStale = false;
    double m_asked = 0;
    bool m_atEnd = false;
    bool m_quit = false;
    uint64_t m_seekGeneration = 0;
    uint64_t m_servedGeneration = 0;
    double m_seekTarget = 0;
    std::thread m_thread;
};
