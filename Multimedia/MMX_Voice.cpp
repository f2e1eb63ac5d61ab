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

int32_t MMX_Voice::MixInto(int32_t* mix, int32_t count)
{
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
        const int16_t* from = m_frames->data() + 2 * m_current;
        int32_t* to = mix + 2 * done;
        for (int32_t i = 0; i < 2 * n; ++i)
            to[i] += from[i];
        m_current += n;
        done += n;
    }
    m_played.fetch_add(done);
    if (done < count)
        m_ended.store(true);
    return done;
}
