/*
 * Plays a movie by keeping a movie time and asking the decoder for the picture of that time. The
 * time is m_anchor plus the elapsed time, measured by the mixer's played frames while a voice
 * plays and by the steady clock otherwise. Sound is decoded in full for each rate on async
 * threads: rate 1 at construction into m_soundAhead, and other rates on demand into
 * m_soundDecoding. SoundFor collects these results and caches them in m_sound for m_soundRate.
 * Each change of state first folds the elapsed time into m_anchor through Stop. CurrentSeconds
 * halts the player at the end, and calls JoinSound to start the voice mid-play once the sound is
 * ready.
 */
#include "MMX_MoviePlayer.h"

#include "MMX_Mixer.h"
#include "MMX_SoundFile.h"
#include "MMX_Voice.h"

#include <algorithm>
#include <climits>
#include <new>
#include <cmath>

namespace {

// Beyond these speeds the resampled sound would be noise or take too much
// memory; the pictures then keep their time by the steady clock.
constexpr float kMovieSlowestSoundRate = 1.0f / 16;
constexpr float kMovieFastestSoundRate = 16.0f;

using MMX_MovieSoundDecode = std::future<std::shared_ptr<const std::vector<int16_t>>>;

// Decodings that their player left unfinished: they end on their own, and
// are waited for only when the program ends.
std::vector<MMX_MovieSoundDecode>& MMX_MovieSoundLeftovers()
{
    // A std::async future blocks in its destructor until its task ends, so unfinished decodes are
    // kept here instead of being destroyed by the player.
    static std::vector<MMX_MovieSoundDecode> leftovers;
    return leftovers;
}

bool MMX_MovieSoundDecodeReady(const MMX_MovieSoundDecode& decode)
{
    return decode.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void MMX_MovieSoundLeave(MMX_MovieSoundDecode decode)
{
    std::vector<MMX_MovieSoundDecode>& leftovers = MMX_MovieSoundLeftovers();
    // Finished decodes are pruned on each call; destroying a ready future does not wait.
    leftovers.erase(std::remove_if(leftovers.begin(), leftovers.end(), MMX_MovieSoundDecodeReady), leftovers.end());
    if (decode.valid() && !MMX_MovieSoundDecodeReady(decode))
        leftovers.push_back(std::move(decode));
}

} // namespace

bool MMX_MoviePlayer::PlaysSoundAt(float rate)
{
    // A NaN rate fails both comparisons and plays no sound.
    return rate >= kMovieSlowestSoundRate && rate <= kMovieFastestSoundRate;
}

MMX_MoviePlayer::MMX_MoviePlayer(std::unique_ptr<MMX_Movie> movie) : m_movie(std::move(movie))
{
    // Decoding a long sound takes a while: it is done ahead, at the movie's
    // own speed, while the window opens, rather than when play is pressed.
    if (m_movie->HasSound())
        m_soundAhead = std::async(std::launch::async, &MMX_MoviePlayer::DecodeSound, m_movie->GetPath(),
                                  m_movie->GetSeconds(), 1.0f);
    if (m_movie->HasVideo()) {
        m_decoder = std::make_unique<MMX_MovieDecoder>(m_movie->GetPath(), m_movie->GetVideoStream(),
                                                       m_movie->GetWidth(), m_movie->GetHeight());
        // Without a decoder, GetPicture returns null.
        if (!m_decoder->IsOpen())
            m_decoder.reset();
    }
}

MMX_MoviePlayer::~MMX_MoviePlayer()
{
    Stop();
    // Closing the window never waits for a sound it no longer needs.
    MMX_MovieSoundLeave(std::move(m_soundAhead));
    MMX_MovieSoundLeave(std::move(m_soundDecoding));
}

void MMX_MoviePlayer::Start()
{
    // !(m_rate > 0) rejects zero, negative and NaN rates.
    if (m_playing || !(m_rate > 0))
        return;
    if (!m_looping && m_anchor >= m_movie->GetSeconds())
        return;
    m_playing = true;
    m_started = std::chrono::steady_clock::now();
    // StartSound may fail or find the sound still decoding; the time then runs by the steady
    // clock, and CurrentSeconds retries through JoinSound.
    StartSound();
}

void MMX_MoviePlayer::Stop()
{
    if (!m_playing)
        return;
    // The elapsed time is folded into the anchor before the clock and voice stop.
    m_anchor = CurrentSeconds();
    Halt();
}

void MMX_MoviePlayer::Halt()
{
    m_playing = false;
    if (m_voice) {
        MMX_Mixer::GetInstance().Stop(m_voice.get());
        m_voice.reset();
    }
}

bool MMX_MoviePlayer::IsPlaying()
{
    // CurrentSeconds is called for its effect: at the end of a movie that does not loop, it halts
    // the player.
    CurrentSeconds();
    return m_playing;
}

void MMX_MoviePlayer::SetRate(float rate)
{
    if (rate == m_rate)
        return;
    const bool playing = IsPlaying();
    // Stop keeps the time reached, and Start then picks the sound for the new rate.
    Stop();
    m_rate = rate;
    if (playing)
        Start();
}

int32_t MMX_MoviePlayer::GetTime() { return m_movie->ToTime(CurrentSeconds()); }

void MMX_MoviePlayer::SetTime(int32_t time)
{
    const bool playing = IsPlaying();
    Stop();
    m_anchor = m_movie->ToSeconds(std::clamp(time, 0, m_movie->GetDuration()));
    if (playing)
        Start();
}

int32_t MMX_MoviePlayer::StepLength() const
{
    const int32_t scale = m_movie->GetTimeScale();
    if (!m_movie->HasVideo())
        return std::max(1, scale / 10);
    // One picture in time-scale units: a scale of 600 with 1/30 s pictures gives 20. With sound
    // only, 600 gives 60.
    return std::max(1, static_cast<int32_t>(std::lround(m_movie->GetFrameSeconds() * scale)));
}

void MMX_MoviePlayer::StepForward()
{
    Stop();
    // After Stop, GetTime reads the anchor.
    SetTime(std::min(GetTime() + StepLength(), m_movie->GetDuration()));
}

void MMX_MoviePlayer::StepBack()
{
    Stop();
    SetTime(std::max(GetTime() - StepLength(), 0));
}

void MMX_MoviePlayer::SetVolume(float volume)
{
    // NaN becomes silence, and other values are clamped to 0..1.
    m_volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (m_voice)
        m_voice->SetVolume(VoiceVolume());
}

void MMX_MoviePlayer::SetMuted(bool muted)
{
    m_muted = muted;
    if (m_voice)
        m_voice->SetVolume(VoiceVolume());
}

// The voice's 50 is the sound's own level. A muted sound goes on playing
// silently: it still keeps the time.
int32_t MMX_MoviePlayer::VoiceVolume() const
{
    // Example: a volume of 0.5 gives 25.
    return m_muted ? 0 : static_cast<int32_t>(std::lround(m_volume * 50));
}

void MMX_MoviePlayer::SetLooping(bool looping)
{
    if (looping == m_looping)
        return;
    const bool playing = IsPlaying();
    Stop();
    m_looping = looping;
    if (playing)
        Start();
}

MMX_MoviePlayer::Picture MMX_MoviePlayer::GetPicture()
{
    if (!m_decoder)
        return nullptr;
    const double seconds = CurrentSeconds();
    // While playing, the picture never waits; when stopped, it waits up to a second for the
    // decoder.
    return m_playing ? m_decoder->PictureAt(seconds) : m_decoder->WaitForPictureAt(seconds, 1.0);
}

double MMX_MoviePlayer::ElapsedSeconds() const
{
    if (m_voice) {
        const int64_t first = m_voice->GetFirstOutputFrame();
        // A negative first frame means the voice has not reached the output yet.
        if (first < 0)
            return 0;
        const int64_t heard = MMX_Mixer::GetInstance().GetPlayedFrames() - first;
        // Frames heard, scaled by the rate: kRate frames heard at rate 2 are 2 seconds of movie.
        return heard > 0 ? double(heard) * m_rate / MMX_Mixer::kRate : 0;
    }
    const std::chrono::duration<double> passed = std::chrono::steady_clock::now() - m_started;
    return passed.count() * m_rate;
}

double MMX_MoviePlayer::CurrentSeconds()
{
    if (!m_playing)
        return m_anchor;
    // Without a voice, each call tries to bring the sound in.
    if (!m_voice)
        JoinSound();
    const double total = m_movie->GetSeconds();
    const double seconds = m_anchor + ElapsedSeconds();
    if (m_looping)
        return total > 0 ? std::fmod(seconds, total) : 0;
    if (seconds < total)
        return seconds;
    // Past the end of a movie that does not loop, the time stops at the end.
    m_anchor = total;
    Halt();
    return total;
}

bool MMX_MoviePlayer::StartSound()
{
    if (!m_movie->HasSound())
        return false;
    // Null while the sound is decoding or cannot be had.
    const std::shared_ptr<const std::vector<int16_t>>& sound = SoundFor(m_rate);
    if (!sound)
        return false;
    const int64_t frames = static_cast<int64_t>(sound->size() / 2);
    // The sound lasts seconds * kRate / rate frames, so the start frame is the anchor scaled the
    // same way: an anchor of 4 at rate 2 gives 2 * kRate.
    const int64_t at = std::clamp<int64_t>(std::llround(m_anchor * MMX_Mixer::kRate / m_rate), 0, frames);
    auto voice = std::make_shared<MMX_Voice>(sound, 0, frames, m_looping ? INT32_MAX : 1, 0, at, frames);
    voice->SetVolume(VoiceVolume());
    // When the mixer refuses the voice, m_voice stays null and the steady clock keeps the time.
    if (!MMX_Mixer::GetInstance().Play(voice))
        return false;
    m_voice = std::move(voice);
    return true;
}

// The sound decoded so that, played at the output's rate, it lasts as long
// as a movie of `seconds` at `rate`: cut or filled with silence to the
// movie's length, so that a loop of the sound is a loop of the pictures.
// Null when it cannot be had. Any thread.
std::shared_ptr<const std::vector<int16_t>> MMX_MoviePlayer::DecodeSound(const UT_String& path, double seconds,
                                                                         float rate)
{
    // !(seconds > 0) also rejects NaN.
    if (rate < kMovieSlowestSoundRate || rate > kMovieFastestSoundRate || !(seconds > 0))
        return nullptr;
    // Example: 10 s at rate 0.5 gives 20 * kRate frames.
    const int64_t frames = std::llround(seconds * MMX_Mixer::kRate / rate);
    if (frames <= 0 || frames > kMaxSoundFrames)
        return nullptr;
    try {
        std::unique_ptr<MMX_SoundFile> file = MMX_SoundFile::Open(path);
        auto samples = std::make_shared<std::vector<int16_t>>();
        // Reading at kRate / rate, then playing at kRate, stretches the sound by the rate. Each
        // frame holds two samples.
        if (!file || !file->ReadAll(static_cast<int32_t>(std::lround(MMX_Mixer::kRate / rate)), 2, *samples))
            return nullptr;
        // Cut, or padded with zeros, to exactly the movie's length.
        samples->resize(size_t(frames) * 2, 0);
        return samples;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

const std::shared_ptr<const std::vector<int16_t>>& MMX_MoviePlayer::SoundFor(float rate)
{
    static const std::shared_ptr<const std::vector<int16_t>> kNone;
    // A result cached for this rate is returned as it is, including a failure, which is therefore
    // not retried.
    if (m_soundRate == rate && (m_sound || m_soundFailed))
        return m_sound;
    // The movie's own speed was decoded ahead, as the window opened.
    if (m_soundAhead.valid() && rate == 1.0f) {
        // get waits for the decode to end and leaves the future invalid, so this path is taken
        // once.
        m_sound = m_soundAhead.get();
        m_soundRate = rate;
        m_soundFailed = !m_sound;
        return m_sound;
    }
    if (m_soundDecoding.valid()) {
        if (!MMX_MovieSoundDecodeReady(m_soundDecoding))
            return kNone;
        const float decoded = m_decodingRate;
        std::shared_ptr<const std::vector<int16_t>> sound = m_soundDecoding.get();
        // A result decoded for another rate is discarded, and a new decode starts below.
        if (decoded == rate) {
            m_sound = std::move(sound);
            m_soundRate = rate;
            m_soundFailed = !m_sound;
            return m_sound;
        }
    }
    // Rates outside the range are cached as failed without any decoding.
    if (!PlaysSoundAt(rate)) {
        m_sound = nullptr;
        m_soundRate = rate;
        m_soundFailed = true;
        return m_sound;
    }
    // This is reached only when m_soundDecoding is invalid or has just been collected, so this
    // assignment never waits on an old task.
    m_decodingRate = rate;
    m_soundDecoding = std::async(std::launch::async, &MMX_MoviePlayer::DecodeSound, m_movie->GetPath(),
                                 m_movie->GetSeconds(), rate);
    return kNone;
}

bool MMX_MoviePlayer::IsSoundReady()
{
    if (!m_movie->HasSound())
        return true;
    SoundFor(m_rate);
    return m_soundRate == m_rate && (m_sound || m_soundFailed);
}

void MMX_MoviePlayer::JoinSound()
{
    // Returns while the sound is still decoding; CurrentSeconds calls this again on each query.
    if (!m_movie->HasSound() || !SoundFor(m_rate))
        return;
    const double total = m_movie->GetSeconds();
    // The clock time reached becomes the anchor, and the clock restarts, so the voice's elapsed
    // time counts from there.
    double seconds = m_anchor + ElapsedSeconds();
    if (m_looping && total > 0)
        seconds = std::fmod(seconds, total);
    else if (seconds >= total)
        return;
    m_anchor = seconds;
    m_started = std::chrono::steady_clock::now();
    StartSound();
}
