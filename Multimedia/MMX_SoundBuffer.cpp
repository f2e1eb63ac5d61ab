/*
 * Runs one placed sound: its description's start and end times, repeat count, first and end
 * animation frames and fade entries decide which span of the decoded file becomes a mixer voice.
 * The voice is started at once (Play) or placed at an output frame (PlayAt, reached from
 * PlayAtFrame through PlaceAtFrame). Decoded samples and the overview come lazily from the shared
 * data of the file through Data, and FileRate caches the file's rate that fade points count in.
 * m_voice is the current voice and m_previousVoice one allowed to finish back to back; Stop ends
 * both. Refresh drops every cache so the file is read again.
 */
#include "MMX_SoundBuffer.h"

#include "MMX_FramePlacement.h"
#include "MMX_Mixer.h"
#include "MMX_SoundData.h"
#include "MMX_SoundFile.h"
#include "MMX_SoundSource.h"
#include "MMX_Voice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Whole passes of `region` seconds in `time`, for a sound that repeats at
// most `limit` times: the count is capped so that absurd times cost nothing.
int64_t SoundBufferPasses(double time, double region, int64_t limit)
{
    // Example: region 2 s, time 5 s gives ceil(2.5) - 1 = 2 passes; time 4 s gives 1, so a time on
    // a boundary stays at the end of the earlier pass. NaN, and times within the first pass, give
    // 0; limit + 1 marks a time past the last pass.
    if (!(time > region))
        return 0;
    const double passes = std::ceil(time / region) - 1;
    return passes > double(limit) ? limit + 1 : static_cast<int64_t>(passes);
}

// The mixer frame at a time; times from stored descriptions can be anything,
// and a frame past any file is as good as infinity.
int64_t SoundBufferFrameAt(double seconds)
{
    const double frame = seconds * MMX_Mixer::kRate;
    // The negated test also sends NaN to frame 0.
    if (!(frame > 0))
        return 0;
    return frame < 9e15 ? static_cast<int64_t>(frame) : int64_t(9e15);
}

// An overview position, clamped to [low, high] before it becomes an integer.
int64_t SoundBufferClampedIndex(double position, int64_t low, int64_t high)
{
    // NaN fails this test too and becomes `low`.
    if (!(position >= double(low)))
        return low;
    return position >= double(high) ? high : static_cast<int64_t>(position);
}

// A file sample number at a rate; fade points keep 32 bits.
uint32_t SoundBufferSampleAt(double seconds, int32_t rate)
{
    const double sample = seconds * rate;
    if (!(sample > 0))
        return 0;
    return sample < double(UINT32_MAX) ? static_cast<uint32_t>(sample) : UINT32_MAX;
}

constexpr int32_t kSoundBuffer8kHz = 8000;

// A time at 8 kHz as a sample number, clamped like a mixer frame.
int64_t SoundBuffer8kSample(double seconds)
{
    const double sample = seconds * kSoundBuffer8kHz;
    if (!(sample > 0))
        return 0;
    return sample < 9e15 ? static_cast<int64_t>(sample) : int64_t(9e15);
}

} // namespace

MMX_SoundBuffer::MMX_SoundBuffer(int32_t id, const UT_CountedPtr<MMX_SoundSource>& source, double fileSeconds)
    : m_id(id), m_source(source), m_fileSeconds(fileSeconds)
{
}

MMX_SoundBuffer::~MMX_SoundBuffer() { Stop(); }

int MMX_SoundBuffer::GetFormat(MMX_SoundDescription& description) const
{
    // Copying always succeeds, so the result is always 0.
    description = m_description;
    return 0;
}

int MMX_SoundBuffer::SetFormat(const MMX_SoundDescription& description)
{
    // The format cannot change under a playing voice.
    if (IsActive())
        return -1;
    m_description = description;
    if (!(m_description.startTime >= 0))
        m_description.startTime = 0;
    // An end frame equal to the first frame is kept; only one before it is moved to first + 1.
    if (m_description.endFrame < m_description.firstFrame)
        m_description.endFrame = m_description.firstFrame + 1;
    if (m_description.repeatCount == 0)
        m_description.repeatCount = 1;
    return 0;
}

UT_String MMX_SoundBuffer::GetName() const { return m_source.Get() ? m_source->GetName() : UT_String(); }

UT_String MMX_SoundBuffer::GetFilePath() const
{
    return m_source.Get() ? m_source->GetSoundPath() : UT_String();
}

void MMX_SoundBuffer::GetInOutPoints(double& in, double& out) const
{
    in = m_in;
    out = m_out;
}

void MMX_SoundBuffer::SetPlayRange(double in, double out)
{
    m_in = in;
    m_out = out;
}

MMX_SoundData& MMX_SoundBuffer::Data()
{
    // The data is looked up by file path on first use, so sounds of the same file share one
    // decode.
    if (!m_data)
        m_data = MMX_SoundData::ForFile(GetFilePath());
    return *m_data;
}

int MMX_SoundBuffer::Play(double time, double duration)
{
    // Play does not restart a playing sound; it returns 0 either way.
    if (IsPlaying())
        return 0;
    // Output frames of -1 mean no placement: the voice sounds as soon as the mixer takes it.
    StartVoice(time, duration, -1, -1);
    return 0;
}

int MMX_SoundBuffer::PlayAt(double time, int64_t at, int64_t until)
{
    // A voice of this sound that ends by itself before the new one starts
    // may finish in the mixer: the same sound can sound back to back.
    if (IsPlaying()) {
        // Only a current voice whose output end is known and falls at or before `at` may be
        // followed. An end of 200 with `at` 200 may be followed; an end of 250 may not.
        if (!(m_voice->GetOutputEnd() >= 0 && m_voice->GetOutputEnd() <= at))
            return 0;
        // Only one finishing voice is held, so an older one is stopped before it is replaced.
        if (m_previousVoice)
            MMX_Mixer::GetInstance().Stop(m_previousVoice.get());
        m_previousVoice = m_voice;
    }
    StartVoice(time, 0.0, at, until);
    return 0;
}

std::shared_ptr<MMX_Voice> MMX_SoundBuffer::NewVoice(double time, double duration, double* startTime)
{
    const MMX_SoundDescription& d = m_description;
    const double region = d.endTime - d.startTime;
    if (!m_enabled || !(region > 0) || !std::isfinite(time) || !std::isfinite(duration))
        return nullptr;
    // Null frames mean the file could not be decoded.
    const std::shared_ptr<const std::vector<int16_t>>& frames = Data().GetFrames();
    if (!frames)
        return nullptr;
    // The repeat count is clamped to [1, INT32_MAX] so that it fits the voice's 32-bit pass count.
    const int64_t loops = std::clamp<int64_t>(d.repeatCount, 1, INT32_MAX);

    // Where the playing starts: the pass and the time within the file.
    int64_t loopIndex = 0;
    int64_t current = 0;
    double start = 0;
    const uint32_t fps = d.GetFrameRate() & 0xffff;
    // A time at or past the end frame (at the description's frame rate) skips this block, leaving
    // start, loopIndex and current at 0.
    if (fps == 0 || time < double(d.endFrame) / fps) {
        double t = std::max(time, 0.0);
        start = t;
        // Example: region 2 s, startTime 1 s, time 5 s gives loopIndex 2; t becomes 1 s, and
        // current is the frame at 2 s into the file.
        loopIndex = SoundBufferPasses(t, region, loops);
        t -= double(loopIndex) * region;
        current = SoundBufferFrameAt(t + d.startTime);
    }

    // Where it ends: the pass and the time within the file.
    int64_t passes = loops;
    double end = d.endTime;
    // Example: time 1, duration 4, region 2, startTime 1, 2 repeats. Then t is 5, more is 2 and
    // passes is 3, which exceeds 2, so the end is clipped to endTime of the last pass with passes
    // 2.
    if (duration > 0) {
        double t = time + duration;
        const int64_t more = SoundBufferPasses(t, region, loops);
        passes = more + 1;
        t -= double(more) * region;
        t += d.startTime;
        if (passes > loops) {
            t = d.endTime;
            passes = loops;
        }
        end = std::min(t, d.endTime);
    }
    // The voice gets the region as mixer frames, the number of passes, the pass it starts in, the
    // file frame it starts at and the frame where it ends in its last pass.
    auto voice = std::make_shared<MMX_Voice>(frames, SoundBufferFrameAt(d.startTime), SoundBufferFrameAt(d.endTime),
                                             static_cast<int32_t>(passes), static_cast<int32_t>(loopIndex), current,
                                             SoundBufferFrameAt(end));
    voice->SetVolume(m_volume);
    voice->SetFades(VoiceFades());
    if (startTime)
        *startTime = start;
    return voice;
}

void MMX_SoundBuffer::StartVoice(double time, double duration, int64_t at, int64_t until)
{
    double start = 0;
    std::shared_ptr<MMX_Voice> voice = NewVoice(time, duration, &start);
    if (!voice)
        return;
    if (at >= 0)
        voice->SetOutputSpan(at, until);
    // m_voice and m_voiceStart change only when the mixer accepts the voice; otherwise the earlier
    // ones are kept.
    if (MMX_Mixer::GetInstance().Play(voice)) {
        m_voice = std::move(voice);
        m_voiceStart = start;
    }
}

void MMX_SoundBuffer::Stop()
{
    // The finishing voice is stopped too, so nothing of this sound keeps sounding.
    if (m_previousVoice) {
        MMX_Mixer::GetInstance().Stop(m_previousVoice.get());
        m_previousVoice.reset();
    }
    if (m_voice) {
        MMX_Mixer::GetInstance().Stop(m_voice.get());
        m_voice.reset();
    }
}

// The mixer decides, so a voice that ended by itself reads as not playing even though m_voice
// still holds it.
bool MMX_SoundBuffer::IsPlaying() const { return m_voice && MMX_Mixer::GetInstance().IsPlaying(m_voice.get()); }

void MMX_SoundBuffer::ReleaseData()
{
    // m_data is kept and only emptied; its contents are shared with the other sounds of the file.
    if (m_data)
        m_data->Reset();
}

const std::vector<int8_t>& MMX_SoundBuffer::GetWaveformSamples(int32_t& channels)
{
    const std::vector<int8_t>& overview = Data().GetOverview();
    channels = Data().GetOverviewChannels();
    return overview;
}

void MMX_SoundBuffer::GetWavePeaks(double from, double to, int32_t columns, uint8_t* out)
{
    // Nothing is written for no columns, no output, or an unknown file length, since seconds could
    // not map to overview frames.
    if (columns <= 0 || !out || !(m_fileSeconds > 0))
        return;
    const std::vector<int8_t>& overview = Data().GetOverview();
    const int64_t channels = Data().GetOverviewChannels();
    if (overview.empty() || channels <= 0)
        return;
    // Seconds map to overview frames at perSecond, rounded to the nearest frame and clamped to [0,
    // frames]. Because `to` is exclusive, its frame is one less.
    const int64_t frames = static_cast<int64_t>(overview.size()) / channels;
    const double perSecond = double(frames) / m_fileSeconds;
    int64_t first = 0;
    if (from != -1.0)
        first = SoundBufferClampedIndex(from * perSecond + 0.5, 0, frames);
    int64_t last = frames - 1;
    if (to != -1.0)
        last = std::min(SoundBufferClampedIndex(to * perSecond + 0.5, 0, frames) - 1, frames - 1);
    if (last < first)
        return;
    const int64_t begin = first * channels;
    const int64_t endByte = std::min<int64_t>((last + 1) * channels, static_cast<int64_t>(overview.size()));
    // perColumn counts bytes. Example: frames 0 to 999, 2 channels, 100 columns gives 20 bytes (10
    // frames), so column 3 scans bytes begin + 60 up to begin + 80.
    const double perColumn = double(last - first + 1) / columns * double(channels);
    // At least one frame a column: zoomed in closer than the overview's own
    // resolution, a column shows the frame it starts on instead of nothing.
    const int64_t scanned = std::max<int64_t>(static_cast<int64_t>(perColumn), channels);
    for (int32_t column = 0; column < columns; ++column) {
        const int64_t start = begin + static_cast<int64_t>(column * perColumn);
        const int64_t stop = std::min(start + scanned, endByte);
        // The peak starts from the byte already in out, so values only rise.
        uint8_t peak = out[column];
        for (int64_t i = start; i < stop; ++i)
            peak = std::max<uint8_t>(peak, static_cast<uint8_t>(std::abs(int(overview[std::size_t(i)]))));
        out[column] = peak;
    }
}

int32_t MMX_SoundBuffer::FileRate()
{
    // 0 means unknown. A file that cannot be opened gets the mixer's rate, cached until Refresh
    // resets it.
    if (m_fileRate <= 0) {
        std::unique_ptr<MMX_SoundFile> file = MMX_SoundFile::Open(GetFilePath());
        m_fileRate = file ? file->GetSampleRate() : MMX_Mixer::kRate;
    }
    return m_fileRate;
}

int MMX_SoundBuffer::SetFades(double fadeInEnd, double fadeOutStart, MMX_SoundDescription* description)
{
    if (IsActive())
        return 1;
    // A null description means the sound's own.
    MMX_SoundDescription& d = description ? *description : m_description;
    const int32_t rate = FileRate();
    // Every entry and the segment count are reset first, so fades not asked for disappear.
    std::fill(std::begin(d.entries), std::end(d.entries), MMX_SoundDescription::Entry{});
    d.extra = 0;
    // An entry holds a sample position and the same level for both channels.
    auto put = [&d, rate](int index, double seconds, uint16_t level) {
        d.entries[index] = {SoundBufferSampleAt(seconds, rate), level, level};
    };
    // Layout: a fade-in uses entries 0 to 1 (level 0 at startTime, 1 at fadeInEnd) with extra 1. A
    // fade-out adds level 1 at fadeOutStart and level 0 at the end of the last pass. It shares
    // entry 1 when the two times are equal (extra 2); otherwise it uses entries 2 and 3 (extra 3).
    // Alone, it takes entries 0 and 1.
    if (fadeInEnd > 0) {
        put(0, d.startTime, 0);
        put(1, fadeInEnd, 1);
        d.extra = 1;
    }
    if (fadeOutStart >= 0) {
        int at = 0;
        if (d.extra == 1) {
            at = fadeInEnd == fadeOutStart ? 1 : 2;
            d.extra = fadeInEnd == fadeOutStart ? 2 : 3;
        } else {
            d.extra = 1;
        }
        put(at, fadeOutStart, 1);
        // Example: startTime 1 s, endTime 3 s, 2 repeats gives a fade-out that reaches 0 at 5 s.
        put(at + 1, d.startTime + (d.endTime - d.startTime) * d.repeatCount, 0);
    }
    return 0;
}

void MMX_SoundBuffer::GetFades(double& fadeInEnd, double& fadeOutStart)
{
    const MMX_SoundDescription& d = m_description;
    const double rate = FileRate();
    // The stored sample is divided by the file rate to get seconds, so times come back rounded
    // down to whole samples.
    auto timeOf = [&d, rate](int index) { return d.entries[index].value / rate; };
    fadeInEnd = fadeOutStart = -1.0;
    switch (d.extra) {
    case 1:
        // With one segment, a first entry at level 0 is a rising fade-in; at level 1 it is the
        // start of a fade-out.
        if (d.entries[0].first == 0)
            fadeInEnd = timeOf(1);
        else
            fadeOutStart = timeOf(0);
        break;
    case 2:
        fadeInEnd = fadeOutStart = timeOf(1);
        break;
    case 3:
        fadeInEnd = timeOf(1);
        fadeOutStart = timeOf(2);
        break;
    default:
        break;
    }
}

// The description's fade segments at the mixer's rate; segments whose
// levels stay as they are change nothing and are left out.
std::vector<MMX_VoiceFade> MMX_SoundBuffer::VoiceFades()
{
    std::vector<MMX_VoiceFade> fades;
    const MMX_SoundDescription& d = m_description;
    // Each segment joins entries k and k + 1. The cap of 7 reads entries up to index 7.
    const int segments = std::min<int>(d.extra, 7);
    if (segments == 0)
        return fades;
    const double rate = FileRate();
    for (int k = 0; k < segments; ++k) {
        const MMX_SoundDescription::Entry& a = d.entries[k];
        const MMX_SoundDescription::Entry& b = d.entries[k + 1];
        // A segment whose levels stay the same on both channels does not change the volume, so it
        // is left out.
        if (a.first == b.first && a.second == b.second)
            continue;
        MMX_VoiceFade fade;
        // Fade points count in file samples; dividing by the file rate and converting to seconds
        // puts them on the mixer's frames.
        fade.from = SoundBufferFrameAt(a.value / rate);
        fade.to = SoundBufferFrameAt(b.value / rate);
        fade.leftFalls = b.first < a.first;
        fade.rightFalls = b.second < a.second;
        fades.push_back(fade);
    }
    return fades;
}

void MMX_SoundBuffer::SetVolume(uint8_t volume)
{
    m_volume = volume;
    // The new volume also reaches the held voice, whether or not it still sounds.
    if (m_voice)
        m_voice->SetVolume(volume);
}

void MMX_SoundBuffer::SetPreloaded(bool keep)
{
    if (!m_enabled)
        return;
    // Preloading changes only when no voice uses the data.
    if (IsActive())
        Stop();
    m_preloaded = keep;
    // Fetching the frames now decodes them ahead of the first play. Resetting drops only this
    // sound's reference to the shared data.
    if (keep)
        Data().GetFrames();
    else
        m_data.reset();
}

int MMX_SoundBuffer::PlayAtFrame(int32_t frame, double fps, int32_t limit, const MMX_FramePlacement* placement)
{
    if (!m_enabled)
        return 0;
    const int64_t first = m_description.firstFrame;
    const int64_t end = m_description.endFrame;
    const bool playing = IsPlaying();
    // Not playing: an open placement hands placing over to PlaceAtFrame; the first frame starts
    // from the region's start; a frame inside the sound starts part way in. Playing: a frame at or
    // past the end stops it, returning 0.
    if (!playing) {
        if (placement && placement->IsOpen()) {
            PlaceAtFrame(frame, fps, limit, *placement);
        } else if (frame == first) {
            Play(0, 0);
        } else if (frame > first && frame < end) {
            // Example: first 10, end 40, frame 25, fps 25 plays from (25 - 10) / 25 = 0.6 s,
            // unless limit is 10 or more, which returns 1 without starting.
            if (limit != 0 && limit >= first)
                return 1;
            if (fps > 0)
                Play(double(frame - first) / fps, 0);
        }
    } else if (frame >= end) {
        Stop();
        return 0;
    }
    return 1;
}

// A sound placed ahead is in the mixer before its frame comes, so it counts
// as playing from then on and is not placed twice; one that ended before
// its end frame (a region shorter than its frames) is not placed again
// either, as its first frame was placed already.
void MMX_SoundBuffer::PlaceAtFrame(int32_t frame, double fps, int32_t limit, const MMX_FramePlacement& placement)
{
    const int64_t first = m_description.firstFrame;
    const int64_t end = m_description.endFrame;
    const int64_t start = placement.GetStartFrame();
    const int64_t stop = placement.GetEndFrame();
    // Skipped: an empty frame span, a start past the horizon, a sound already over at the clock's
    // frame, or one wholly outside the playback's frames.
    if (end <= first || first > int64_t(placement.GetHorizon()) || end <= frame || end <= start || first >= stop)
        return;
    // Frames up to the placed-through frame were handed to the mixer already.
    if (placement.GetPlacedThrough() >= 0 && first <= placement.GetPlacedThrough())
        return;
    if (limit != 0 && limit >= first)
        return;
    if (!(fps > 0))
        return;
    // Example: sound frames [10, 40), playback frames [20, 30), fps 25 give a voice from 0.4 s in,
    // at the sample of frame 20, silenced from the sample of frame 30.
    const int64_t from = std::max(first, start);
    const int64_t until = std::min(end, stop);
    PlayAt(double(from - first) / fps, placement.GetSampleOfFrame(uint32_t(from)),
           placement.GetSampleOfFrame(uint32_t(until)));
}

int MMX_SoundBuffer::Refresh()
{
    // The play time counts from the file's start; Play takes a time into
    // the passes.
    const bool playing = IsActive();
    const double at = playing ? GetPlayTime() - m_description.startTime : 0;
    // Stopping, emptying the shared data, and dropping the 8 kHz copy and the cached rate make
    // every later use read the file afresh.
    Stop();
    ReleaseData();
    m_samples8k.reset();
    m_fileRate = 0;
    // Success means only that the file opens again.
    const int result = MMX_SoundFile::Open(GetFilePath()) ? 0 : -1;
    // The sound resumes only if it was playing and the file is still readable; a negative time
    // becomes 0.
    if (playing && result == 0)
        Play(std::max(at, 0.0), 0);
    return result;
}

double MMX_SoundBuffer::GetPlayTime() const
{
    if (!IsActive())
        return -1.0;
    const int64_t first = m_voice->GetFirstOutputFrame();
    int64_t heard = 0;
    // A negative first output frame means the voice has not reached the output yet, so nothing has
    // been heard.
    if (first >= 0)
        heard = std::clamp<int64_t>(MMX_Mixer::GetInstance().GetPlayedFrames() - first, 0, m_voice->GetFramesPlayed());
    return m_description.startTime + m_voiceStart + double(heard) / MMX_Mixer::kRate;
}

double MMX_SoundBuffer::ReadSamplesAt8kHz(double from, double to, int16_t* out, int32_t& count, bool* failed)
{
    // A negative count gives room for nothing. count and failed mean nothing read until the
    // samples are known.
    const int32_t capacity = std::max(count, 0);
    count = 0;
    if (failed)
        *failed = true;
    if (!(from <= to) || !out)
        return -1.0;
    if (!m_samples8k) {
        std::unique_ptr<MMX_SoundFile> file = MMX_SoundFile::Open(GetFilePath());
        std::vector<int16_t> decoded;
        if (!file || file->GetChannelCount() < 1
            || !file->ReadAll(kSoundBuffer8kHz, file->GetChannelCount(), decoded))
            return -1.0;
        // Every channel counts: speech panned to one side is still speech.
        const std::size_t channels = std::size_t(file->GetChannelCount());
        // Frames are whole groups of channel samples, so any trailing partial group is dropped.
        auto mixed = std::make_shared<std::vector<int16_t>>(decoded.size() / channels);
        for (std::size_t i = 0; i < mixed->size(); ++i) {
            // Summing in 32 bits keeps several full-scale channels from overflowing before the
            // average. Example: 100 and -50 give 25.
            int32_t sum = 0;
            for (std::size_t c = 0; c < channels; ++c)
                sum += decoded[i * channels + c];
            (*mixed)[i] = static_cast<int16_t>(sum / static_cast<int32_t>(channels));
        }
        m_samples8k = std::move(mixed);
    }
    if (failed)
        *failed = false;
    const int64_t start = SoundBuffer8kSample(from);
    int64_t n = SoundBuffer8kSample(to) - start;
    double result = -1.0;
    // Example: from 1 s to 2 s gives start 8000 and n 8000. With room for 5000, the result is
    // 13000 / 8000 = 1.625 s, where the next read can go on.
    if (n > capacity) {
        n = capacity;
        result = double(start + n) / kSoundBuffer8kHz;
    }
    const int64_t available = static_cast<int64_t>(m_samples8k->size());
    // A start past the decoded samples copies nothing and leaves count 0.
    const int64_t came = std::clamp<int64_t>(available - start, 0, n);
    std::copy_n(m_samples8k->data() + std::min(start, available), came, out);
    count = static_cast<int32_t>(came);
    return result;
}

int32_t MMX_SoundBuffer::CountSampleBlocksAt8kHz(double from, double to, int32_t size)
{
    if (!(from <= to) || size <= 0)
        return 0;
    // Example: [0, 1) s with blocks of 1000 gives 8000 / 1000 + 1 = 9 blocks.
    return static_cast<int32_t>((SoundBuffer8kSample(to) - SoundBuffer8kSample(from)) / size + 1);
}
