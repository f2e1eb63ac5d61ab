#include "LipSyncAlgorithm.h"

#include "Engine/LS_EngineSupport.h"
#include "Engine/LS_Parameterise.h"
#include "Interface/CProgressWnd.h"
#include "Interface/MessagePanel.h"
#include "Levels/AS_SoundElement.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr int32_t kChunkSamples = 65536;
// A full chunk gives 817 frames of 80 samples: the next chunk starts where
// the 818th frame would have, so that the 10 ms grid runs on unbroken.
constexpr int32_t kChunkStep = LS_FrameCount(kChunkSamples) * kLS_ShiftSamples;
constexpr int32_t kFramePeriod = 100000; // 100 ns units
constexpr int32_t kSampleRate = 8000;
// An analysis frame hears its whole 25 ms window, so what it recognises
// happens at the window's centre, half a window after the frame's start:
// counted from the start, every shape came 12.5 ms early and a sound's
// onset could fall a video frame before its time.
constexpr uint32_t kCentreDelay =
    static_cast<uint32_t>(kLS_WindowSamples / 2) * (kFramePeriod / kLS_ShiftSamples);

class CLipSyncProgress : public CLipSyncProgressCallBack {
public:
    explicit CLipSyncProgress(int32_t chunkCount) : m_chunkCount(chunkCount)
    {
        m_window.CreateModal(ProgressControllerRef_mainWindow(), UT_String::Localized("LipS_ProgressTitle"));
        m_window.SetText(UT_String::Localized("LipS_ProgressText"));
        m_window.SetRange(0, m_chunkCount * 100, 1);
        m_window.PeekAndPump();
    }

    void Start(int32_t frameCount) override
    {
        m_framesInChunk = frameCount;
        ++m_chunkIndex;
    }

    bool Progress(int32_t frame) override
    {
        const int32_t frames = m_framesInChunk > 0 ? m_framesInChunk : 1;
        m_window.SetPos(m_chunkIndex * 100 + (frame * 100) / frames);
        m_window.PeekAndPump();
        return !m_window.IsCancelled();
    }

private:
    int32_t m_chunkCount;
    int32_t m_chunkIndex = -1;
    int32_t m_framesInChunk = -1;
    CProgressWnd m_window;
};

class SoundBufferReader : public LipSyncSampleReader {
public:
    explicit SoundBufferReader(MMX_SoundBuffer& sound) : m_sound(sound) {}
    Status Read(double from, double to, int16_t* out, int32_t& count) override
    {
        bool failed = false;
        const double next = m_sound.ReadSamplesAt8kHz(from, to, out, count, &failed);
        return failed ? kFailed : next < 0 ? kEnd : kMore;
    }

private:
    MMX_SoundBuffer& m_sound;
};

void ReportFailure(const std::string& reason)
{
    MessagePanel_runCriticalAlert("LipS_AlertTitle", "LipS_Failed", nullptr, nullptr, nullptr, {reason});
}

int64_t SampleAt(double seconds)
{
    const double sample = seconds * kSampleRate;
    return sample > 0 ? static_cast<int64_t>(std::min(sample, 9e15)) : 0;
}

bool gRunning = false;

struct RunningMark {
    RunningMark() { gRunning = true; }
    ~RunningMark() { gRunning = false; }
};

// Recognises the whole range chunk by chunk; false when cancelled or failed
// (reported), with `segments` laid end to end from the range's start.
LipSyncOutcome RecogniseAll(double start, double end, LipSyncSampleReader& reader,
                            std::vector<LipSyncSegment>& segments)
{
    const int64_t first = SampleAt(start);
    const int64_t last = SampleAt(end);
    const int32_t chunkCount = static_cast<int32_t>((last - first) / kChunkStep + 1);
    CLipSyncProgress progress(chunkCount);
    std::vector<int16_t> samples(kChunkSamples);
    std::vector<LipSyncSegment> chunk;
    for (int64_t index = 0;; ++index) {
        // Half a sample in, so that the reader's truncation lands on it.
        const double from = (static_cast<double>(first + index * kChunkStep) + 0.5) / kSampleRate;
        int32_t count = kChunkSamples;
        const LipSyncSampleReader::Status status = reader.Read(from, end, samples.data(), count);
        if (status == LipSyncSampleReader::kFailed || count < 0 || count > kChunkSamples) {
            ReportFailure("the sound could not be read");
            return kLipSyncFailed;
        }
        if (LipSync_Recognise(samples.data(), count * 2, chunk, &progress) != 0)
            return kLipSyncCancelled;
        if (chunk.empty()) // nothing recognised: rest for the chunk's time
            chunk.push_back({'X', static_cast<uint32_t>(LS_FrameCount(count)) * kFramePeriod});
        LipSync_PlaceAtWindowCentres(chunk);
        const bool lastChunk = status == LipSyncSampleReader::kEnd || count < kChunkSamples;
        if (!lastChunk) { // exactly the frames up to the next chunk's start
            uint32_t keep = static_cast<uint32_t>(kChunkStep / kLS_ShiftSamples) * kFramePeriod;
            std::vector<LipSyncSegment> kept;
            for (const LipSyncSegment& s : chunk) {
                if (keep == 0)
                    break;
                const uint32_t d = std::min(s.duration, keep);
                kept.push_back({s.label, d});
                keep -= d;
            }
            chunk.swap(kept);
        }
        segments.insert(segments.end(), chunk.begin(), chunk.end());
        if (lastChunk)
            return kLipSyncDone;
    }
}

} // namespace

void LipSync_PlaceAtWindowCentres(std::vector<LipSyncSegment>& segments)
{
    if (segments.empty())
        return;
    segments.front().duration += kCentreDelay;
    // The same delay comes off the end, from as many segments as it takes.
    uint32_t cut = kCentreDelay;
    while (cut > 0 && !segments.empty()) {
        LipSyncSegment& last = segments.back();
        const uint32_t d = std::min(last.duration, cut);
        last.duration -= d;
        cut -= d;
        if (last.duration == 0)
            segments.pop_back();
    }
}

void LipSync_ConvertToFrames(const std::vector<LipSyncSegment>& segments, float frameRate,
                             std::vector<uint32_t>& values)
{
    struct Pending {
        int64_t start = -1;
        int64_t end = -1;
        uint32_t value = 0;
    } pending;
    const double fps = frameRate;
    int64_t t = 0; // 100 ns units from the first segment's start
    auto flush = [&] {
        if (pending.end > pending.start)
            values.insert(values.end(), static_cast<std::size_t>(pending.end - pending.start), pending.value);
    };
    for (const LipSyncSegment& segment : segments) {
        const int64_t s = static_cast<int64_t>(fps * (static_cast<double>(t) * 1e-7));
        t += segment.duration;
        const int64_t e = static_cast<int64_t>(fps * (static_cast<double>(t) * 1e-7));
        const uint32_t v = segment.label == 'X' ? 8u : segment.label - 64u;
        if (s != pending.start && e > 0)
            flush();
        pending = {s, e, v};
    }
    flush();
}

LipSyncOutcome LipSync_ComputeWithReader(AS_SoundElement& element, double frameRate, double start, double end,
                                         LipSyncSampleReader& reader)
{
    if (gRunning)
        return kLipSyncBusy; // the panel pumps events: a second run would share the engine
    if (!(start <= end) || !(frameRate > 0)) {
        ReportFailure("the sound's part starts after its end");
        return kLipSyncFailed;
    }
    RunningMark running;
    std::vector<LipSyncSegment> segments;
    LipSyncOutcome outcome = kLipSyncFailed;
    try {
        outcome = RecogniseAll(start, end, reader, segments);
    } catch (const LipSyncEngineError& error) {
        ReportFailure(error.what());
        return kLipSyncFailed;
    } catch (const std::bad_alloc&) {
        ReportFailure("out of memory");
        return kLipSyncFailed;
    }
    if (outcome != kLipSyncDone)
        return outcome;
    std::vector<uint32_t> values;
    LipSync_ConvertToFrames(segments, static_cast<float>(frameRate), values);
    element.ResetLipSync(true);
    const int32_t firstFrame = element.GetFirstFrame();
    for (std::size_t i = 0; i < values.size(); ++i)
        element.SetMouthShape(firstFrame + static_cast<int32_t>(i), static_cast<int32_t>(values[i]), false);
    element.ExtendShapes(false);
    return kLipSyncDone;
}

void LipSync_ComputeForSoundLevel(AS_SoundElement* element, double frameRate)
{
    if (!element || gRunning)
        return;
    MMX_SoundBuffer* sound = MMX_SoundEngine::GetInstance().FindSound(element->GetSoundId());
    if (!sound) {
        element->ResetLipSync(false);
        return;
    }
    MMX_SoundDescription description;
    element->GetName(&description);
    SoundBufferReader reader(*sound);
    LipSync_ComputeWithReader(*element, frameRate, description.startTime, description.endTime, reader);
}

void LipSync_DetectForSoundLevel(AS_SoundElement& element, int32_t, int32_t, double frameRate)
{
    LipSync_ComputeForSoundLevel(&element, frameRate);
}
