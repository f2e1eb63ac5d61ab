#include "MMX_SoundBuffer.h"

#include "MMX_Mixer.h"
#include "MMX_SoundData.h"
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
    if (!(frame > 0))
        return 0;
    return frame < 9e15 ? static_cast<int64_t>(frame) : int64_t(9e15);
}

// An overview position, clamped to [low, high] before it becomes an integer.
int64_t SoundBufferClampedIndex(double position, int64_t low, int64_t high)
{
    if (!(position >= double(low)))
        return low;
    return position >= double(high) ? high : static_cast<int64_t>(position);
}

} // namespace

MMX_SoundBuffer::MMX_SoundBuffer(int32_t id, const UT_CountedPtr<MMX_SoundSource>& source, double fileSeconds)
    : m_id(id), m_source(source), m_fileSeconds(fileSeconds)
{
}

MMX_SoundBuffer::~MMX_SoundBuffer() { Stop(); }

int MMX_SoundBuffer::GetFormat(MMX_SoundDescription& description) const
{
    description = m_description;
    return 0;
}

int MMX_SoundBuffer::SetFormat(const MMX_SoundDescription& description)
{
    if (IsActive())
        return -1;
    m_description = description;
    if (!(m_description.startTime >= 0))
        m_description.startTime = 0;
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
    if (!m_data)
        m_data = MMX_SoundData::ForFile(GetFilePath());
    return *m_data;
}

int MMX_SoundBuffer::Play(double time, double duration)
{
    const MMX_SoundDescription& d = m_description;
    const double region = d.endTime - d.startTime;
    if (IsPlaying() || !(region > 0) || !std::isfinite(time) || !std::isfinite(duration))
        return 0;
    const std::shared_ptr<const std::vector<int16_t>>& frames = Data().GetFrames();
    if (!frames)
        return 0;
    const int64_t loops = std::clamp<int64_t>(d.repeatCount, 1, INT32_MAX);

    // Where the playing starts: the pass and the time within the file.
    int64_t loopIndex = 0;
    int64_t current = 0;
    const uint32_t fps = d.GetFrameRate() & 0xffff;
    if (fps == 0 || time < double(d.endFrame) / fps) {
        double t = std::max(time, 0.0);
        loopIndex = SoundBufferPasses(t, region, loops);
        t -= double(loopIndex) * region;
        current = SoundBufferFrameAt(t + d.startTime);
    }

    // Where it ends: the pass and the time within the file.
    int64_t passes = loops;
    double end = d.endTime;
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
    auto voice = std::make_shared<MMX_Voice>(frames, SoundBufferFrameAt(d.startTime), SoundBufferFrameAt(d.endTime),
                                             static_cast<int32_t>(passes), static_cast<int32_t>(loopIndex), current,
                                             SoundBufferFrameAt(end));
    if (MMX_Mixer::GetInstance().Play(voice))
        m_voice = std::move(voice);
    return 0;
}

void MMX_SoundBuffer::Stop()
{
    if (m_voice) {
        MMX_Mixer::GetInstance().Stop(m_voice.get());
        m_voice.reset();
    }
}

bool MMX_SoundBuffer::IsPlaying() const { return m_voice && MMX_Mixer::GetInstance().IsPlaying(m_voice.get()); }

void MMX_SoundBuffer::ReleaseData()
{
    if (m_data)
        m_data->Reset();
}

void MMX_SoundBuffer::GetWavePeaks(double from, double to, int32_t columns, uint8_t* out)
{
    if (columns <= 0 || !out || !(m_fileSeconds > 0))
        return;
    const std::vector<int8_t>& overview = Data().GetOverview();
    const int64_t channels = Data().GetOverviewChannels();
    if (overview.empty() || channels <= 0)
        return;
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
    const double perColumn = double(last - first + 1) / columns * double(channels);
    // At least one frame a column: zoomed in closer than the overview's own
    // resolution, a column shows the frame it starts on instead of nothing.
    const int64_t scanned = std::max<int64_t>(static_cast<int64_t>(perColumn), channels);
    for (int32_t column = 0; column < columns; ++column) {
        const int64_t start = begin + static_cast<int64_t>(column * perColumn);
        const int64_t stop = std::min(start + scanned, endByte);
        uint8_t peak = out[column];
        for (int64_t i = start; i < stop; ++i)
            peak = std::max<uint8_t>(peak, static_cast<uint8_t>(std::abs(int(overview[std::size_t(i)]))));
        out[column] = peak;
    }
}
