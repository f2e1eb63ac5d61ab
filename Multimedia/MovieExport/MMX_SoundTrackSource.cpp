/*
 * Feeds the export component the mixed sound of an animation range in blocks of 16-bit stereo
 * samples. GetData turns the requested time into a sample position and reports a frame of progress
 * for each movie frame passed. It then lets PlaceSounds add sounds that have started and remove
 * those that have ended, and has the mixer fill the block. Positions count from the range's first
 * frame and are converted by SampleOfFrame.
 */
#include "MovieExport/MMX_SoundTrackSource.h"

#include "MMX_SoundBuffer.h"
#include "MovieExport/MMX_TrackSourceManager.h"
#include "MovieExport/QT_Exception.h"

#include <algorithm>
#include <cstring>

MMX_SoundTrackSource::MMX_SoundTrackSource(MMX_TrackSourceManager* manager, uint32_t frameRate, int32_t firstFrame,
                                           int32_t lastFrame, const MMX_SoundFormat& format,
                                           const std::vector<MMX_ScheduledSound>& sounds)
    : MMX_MovieTrackSource(manager, frameRate, lastFrame), m_sounds(sounds), m_firstFrame(firstFrame),
      m_mixer(std::make_unique<MMX_SoundMixer>(format))
{
    // Only stereo 16-bit sound is accepted, and a zero frame rate would divide by zero in
    // SampleOfFrame; either case raises error -50.
    if (frameRate == 0 || format.channels != 2 || format.sampleSize != 16)
        throw QT_Exception(-50);
    m_description.channels = format.channels;
    m_description.sampleSize = format.sampleSize;
    m_description.sampleRate = format.sampleRate;
    m_sampleBuffer.assign(size_t(m_mixer->GetBlockBytes()), 0);
    for (MMX_ScheduledSound& sound : m_sounds)
        sound.playing = false;
}

MMX_SoundTrackSource::~MMX_SoundTrackSource() = default;

uint32_t MMX_SoundTrackSource::GetMediaType() const { return QT_FourCC("soun"); }

int64_t MMX_SoundTrackSource::SampleOfFrame(int64_t movieFrame) const
{
    // At 44100 samples a second and 12 frames a second, frame 3 begins at sample 3 * 44100 / 12 =
    // 11025.
    return movieFrame * m_description.sampleRate / int64_t(m_frameRate);
}

int32_t MMX_SoundTrackSource::PlaceSounds(int32_t frame, int64_t sample)
{
    // The sounds are placed at most once per movie frame.
    if (frame == m_placedFrame)
        return 1;
    m_placedFrame = frame;
    const int64_t trackEnd = GetTrackSamples();
    for (MMX_ScheduledSound& sound : m_sounds) {
        const int64_t s = int64_t(sound.baseFrame) + sound.firstFrame - m_firstFrame;
        const int64_t e = int64_t(sound.baseFrame) + sound.endFrame - m_firstFrame;
        if (sound.playing && sound.buffer && SampleOfFrame(e) <= sample) {
            m_mixer->RemoveSource(sound.buffer);
            sound.playing = false;
            // Never again: it is over.
            sound.buffer = nullptr;
            continue;
        }
        if (!sound.buffer || sound.playing || e <= s || e <= 0 || s > frame)
            continue;
        // A sound that began before the range starts with the range, that
        // much into it.
        const int64_t from = std::max<int64_t>(s, 0);
        // Seconds into the sound to start from. A sound scheduled three frames before the range,
        // at 12 frames a second and with no offset, starts 0.25 s in.
        const double time = double(from - s + sound.offsetFrames) / double(m_frameRate);
        m_mixer->AddSource(sound.buffer, time, 0.0, SampleOfFrame(from), std::min(SampleOfFrame(e), trackEnd));
        sound.playing = true;
    }
    return 1;
}

int32_t MMX_SoundTrackSource::GetData(MMX_ExportGetDataParams& params)
{
    if (!m_mixer || m_manager->IsCancelled())
        return kMMX_EndOfData;
    const int32_t rate = m_description.sampleRate;
    // A non-positive scale, or one equal to the sample rate, means the time is already in samples;
    // otherwise 600 at scale 600 becomes 44100.
    const int64_t sample = params.sourceTimeScale == rate || params.sourceTimeScale <= 0
                               ? int64_t(params.requestedTime)
                               : int64_t(params.requestedTime) * rate / params.sourceTimeScale;
    const int64_t trackEnd = GetTrackSamples();
    if (sample < 0 || sample >= trackEnd)
        return kMMX_EndOfData;
    const int32_t frameBytes = m_description.channels * m_description.sampleSize / 8;
    // Each stereo 16-bit sample frame takes four bytes, and the block is cut short at the track's
    // end.
    const int64_t blockFrames = std::min<int64_t>(int64_t(m_sampleBuffer.size()) / frameBytes, trackEnd - sample);

    // One frame of progress for every frame the track enters (the video, when
    // there is one, counts them first).
    const auto frameAt = [&](int64_t at) { return int32_t(at * int64_t(m_frameRate) / rate); };
    const int32_t frame = frameAt(sample);
    while (m_reportedFrame < frame) {
        ++m_reportedFrame;
        if (ReportProgress() == 0)
            return kMMX_EndOfData;
    }
    // Uses the frame of the block's last sample, so a sound starting inside the block is added
    // before the block is mixed.
    PlaceSounds(frameAt(sample + blockFrames - 1), sample);

    m_mixer->SetPosition(sample);
    int32_t size = int32_t(blockFrames * frameBytes);
    m_mixer->Mix(m_sampleBuffer.data(), size);
    // Whatever the mixer leaves unfilled is zeroed, which is silence for signed 16-bit samples.
    if (size < blockFrames * frameBytes)
        std::memset(m_sampleBuffer.data() + size, 0, size_t(blockFrames * frameBytes - size));

    params.actualTime = params.requestedTime;
    params.trackID = m_trackID;
    params.dataPtr = m_sampleBuffer.data();
    params.dataSize = int32_t(blockFrames * frameBytes);
    params.desc = &m_description;
    params.descType = GetMediaType();
    params.descSeed = 1;
    params.actualSampleCount = int32_t(blockFrames);
    params.durationPerSample = 1;
    params.sampleFlags = 0;
    return 0;
}
