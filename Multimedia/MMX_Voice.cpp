#include "MMX_Voice.h"

#include <algorithm>

MMX_Voice::MMX_Voice(std::shared_ptr<const std::vector<int16_t>> frames, int64_t first, int64_t last,
                     int32_t loops, int32_t loopIndex, int64_t current, int64_t endSample)
    : m_frames(std::move(frames)), m_first(first), m_last(last), m_loops(loops), m_loopIndex(loopIndex),
      m_current(current), m_endSample(endSample)
{
    // The region never reaches past the decoded frames, which can be a few
    // frames shorter than the file's stated length.
    const int64_t available = m_frames ? static_cast<int64_t>(m_frames->size() / 2) : 0;
    m_last = std::clamp<int64_t>(m_last, 0, available);
    m_first = std::clamp<int64_t>(m_first, 0, m_last);
    m_endSample = std::clamp<int64_t>(m_endSample, 0, m_last);
    m_current = std::max(m_current, m_first);
}

int32_t MMX_Voice::MixInto(int32_t* mix, int32_t count, int64_t outputFrame)
{
    if (m_firstOutput.load() < 0 && m_outputStart >= 0) {
        const int64_t lead = m_outputStart - outputFrame;
        if (lead >= count)
            return 0;
        if (lead > 0) {
            mix += 2 * lead;
            count -= static_cast<int32_t>(lead);
            outputFrame += lead;
        } else {
            // Placed on the output but handed over late: what the output
            // passed since its start is not heard, the rest keeps its time.
            m_played.fetch_add(Skip(-lead));
        }
        m_firstOutput.store(m_outputStart);
    }
    int64_t unset = -1;
    m_firstOutput.compare_exchange_strong(unset, outputFrame);
    bool endsHere = false;
    if (m_outputEnd >= 0 && outputFrame + count >= m_outputEnd) {
        count = static_cast<int32_t>(std::max<int64_t>(0, m_outputEnd - outputFrame));
        endsHere = true;
    }
    int32_t done = 0;
    while (done < count && !m_ended.load() && m_loopIndex < m_loops) {
        const int64_t end = m_loopIndex == m_loops - 1 ? m_endSample : m_last;
        if (m_current >= end) {
            ++m_loopIndex;
            m_current = m_first;
            // An empty region would loop for ever without playing a frame.
            if (m_first >= m_last)
                break;
            continue;
        }
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(end - m_current, count - done));
        AddSpan(mix + 2 * done, m_current, n, int64_t(m_loopIndex) * (m_last - m_first) + m_current);
        m_current += n;
        done += n;
    }
    m_played.fetch_add(done);
    if (done < count || endsHere)
        m_ended.store(true);
    return done;
}

// Passes over up to `frames` frames as playing would; the number passed.
int64_t MMX_Voice::Skip(int64_t frames)
{
    int64_t skipped = 0;
    while (skipped < frames && m_loopIndex < m_loops) {
        const int64_t end = m_loopIndex == m_loops - 1 ? m_endSample : m_last;
        if (m_current >= end) {
            ++m_loopIndex;
            m_current = m_first;
            if (m_first >= m_last)
                break;
            continue;
        }
        const int64_t n = std::min(end - m_current, frames - skipped);
        m_current += n;
        skipped += n;
    }
    if (skipped < frames)
        m_ended.store(true);
    return skipped;
}

// Frames [from, from + n) of the file, whose first is at play position
// `position`, faded, scaled and added into `to`.
void MMX_Voice::AddSpan(int32_t* to, int64_t from, int32_t n, int64_t position) const
{
    const int16_t* source = m_frames->data() + 2 * from;
    const int32_t volume = m_volume.load();
    const bool faded = std::any_of(m_fades.begin(), m_fades.end(), [&](const MMX_VoiceFade& fade) {
        return fade.from < position + n && position < fade.to;
    });
    if (!faded) {
        for (int32_t i = 0; i < 2 * n; ++i)
            to[i] += source[i] * volume / 50;
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        int32_t left = source[2 * i];
        int32_t right = source[2 * i + 1];
        const int64_t p = position + i;
        for (const MMX_VoiceFade& fade : m_fades) {
            if (p < fade.from || p >= fade.to)
                continue;
            const double step = 1.0 / double(fade.to - fade.from + 1);
            const double rise = double(p - fade.from) * step;
            left = static_cast<int32_t>(left * (fade.leftFalls ? 1.0 - rise : rise));
            right = static_cast<int32_t>(right * (fade.rightFalls ? 1.0 - rise : rise));
        }
        to[2 * i] += left * volume / 50;
        to[2 * i + 1] += right * volume / 50;
    }
}
