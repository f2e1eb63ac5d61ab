#pragma once

#include "MMX_Movie.h"
#include "MMX_MovieDecoder.h"

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

class MMX_Voice;

// Plays a movie: its pictures from a decoder thread, its sound through the
// mixer that plays the document's sounds. While the sound plays, the movie's
// time is what the output has played of it (its buffer's latency taken off),
// so a picture is due when its sound is heard and the two cannot drift
// apart; without sound, or when the output cannot play, the steady clock
// keeps the time. At a rate other than 1 the sound is resampled to last as
// long as the pictures (its pitch moves with the rate, as a tape's would).
//
// Main thread only; the movie's times are in its own units (MMX_Movie).
class MMX_MoviePlayer {
public:
    using Picture = MMX_MovieDecoder::Picture;

    explicit MMX_MoviePlayer(std::unique_ptr<MMX_Movie> movie);
    ~MMX_MoviePlayer();
    MMX_MoviePlayer(const MMX_MoviePlayer&) = delete;
    MMX_MoviePlayer& operator=(const MMX_MoviePlayer&) = delete;

    const MMX_Movie& GetMovie() const { return *m_movie; }

    // Plays from the current time at the current rate; at the end of a
    // movie that does not loop it stops at once.
    void Start();
    void Stop();
    // Whether it plays; a movie that does not loop stops itself, at its end,
    // when this or the time is asked after the end was reached.
    bool IsPlaying();

    // The speed against the movie's own; a running playback goes on from the
    // time reached at the new speed. At most 0 nothing plays.
    float GetRate() const { return m_rate; }
    void SetRate(float rate);

    int32_t GetTime();
    void SetTime(int32_t time);
    void GotoBeginning() { SetTime(0); }
    void GotoEnd() { SetTime(m_movie->GetDuration()); }
    // One picture on or back (a tenth of a second in a movie of sound
    // only), stopping a running playback; within the movie.
    void StepForward();
    void StepBack();

    // 0 to 1, 1 being the movie's own level.
    float GetVolume() const { return m_volume; }
    void SetVolume(float volume);
    bool IsMuted() const { return m_muted; }
    void SetMuted(bool muted);

    bool IsLooping() const { return m_looping; }
    void SetLooping(bool looping);

    // The picture of the current time. While playing it never waits (the
    // latest picture the decoder has ready); when stopped it waits a moment
    // for the decoder to reach the time. Null without pictures.
    Picture GetPicture();

    // Whether the sound of the running playback goes through the output (it
    // then keeps the time).
    bool IsPacedBySound() const { return m_voice != nullptr; }
    // Whether the sound at the current rate is at hand (or known not to be
    // had). At the movie's own speed it is decoded as the player opens, and
    // play waits for that; at another speed it is decoded when asked for,
    // and the pictures play meanwhile by the steady clock, the sound joining
    // them once ready.
    bool IsSoundReady();
    // Whether the movie's sound can be played at that speed at all.
    static bool PlaysSoundAt(float rate);

    // Resampled sounds longer than this many frames (at the output's rate)
    // are not played: the pictures go on by the steady clock.
    static constexpr int64_t kMaxSoundFrames = int64_t{1} << 27;

private:
    double CurrentSeconds();
    double ElapsedSeconds() const;
    // Stops the clock and the sound, keeping the time reached.
    void Halt();
    bool StartSound();
    // The sound comes in while the pictures play: it starts where they are.
    void JoinSound();
    // The sound for `rate`, or null while it is being decoded (see
    // IsSoundReady) or when it cannot be had.
    const std::shared_ptr<const std::vector<int16_t>>& SoundFor(float rate);
    static std::shared_ptr<const std::vector<int16_t>> DecodeSound(const UT_String& path, double seconds, float rate);
    int32_t VoiceVolume() const;
    int32_t StepLength() const;

    std::unique_ptr<MMX_Movie> m_movie;
    std::unique_ptr<MMX_MovieDecoder> m_decoder;
    bool m_playing = false;
    float m_rate = 1.0f;
    float m_volume = 1.0f;
    bool m_muted = false;
    bool m_looping = false;
    // The movie time at which the running playback started, or where it
    // stands while stopped.
    double m_anchor = 0;
    std::chrono::steady_clock::time_point m_started;
    std::shared_ptr<MMX_Voice> m_voice;
    // The sound at the movie's own speed, decoding on a thread of its own
    // from the start (waited for when the player goes).
    std::future<std::shared_ptr<const std::vector<int16_t>>> m_soundAhead;
    // The sound at another speed, decoding on a thread of its own: one at a
    // time; a player that goes leaves it to finish on its own.
    std::future<std::shared_ptr<const std::vector<int16_t>>> m_soundDecoding;
    float m_decodingRate = 0;
    // The sound, decoded for `m_soundRate`; none when it cannot be had.
    std::shared_ptr<const std::vector<int16_t>> m_sound;
    float m_soundRate = 0;
    // The sound could not be had for `m_soundRate`: not tried again.
    bool m_soundFailed = false;
};
