/*
 * Mixes export sounds block by block: Mix drops ended sources, sums every remaining voice into
 * 32-bit totals at the current output frame, clamps them to 16 bits and moves the position on by
 * the frames written. Every way out of the map releases the source's voice first.
 */
#include "MMX_SoundMixer.h"

#include "MMX_SoundBuffer.h"
#include "MMX_SoundMixerSource.h"

#include <algorithm>
#include <cstring>

MMX_SoundMixer::MMX_SoundMixer(const MMX_SoundFormat& format) : m_format(format)
{
    // With 0, every Mix would return 0 bytes.
    if (m_format.sampleCount == 0)
        m_format.sampleCount = 1024;
}

MMX_SoundMixer::~MMX_SoundMixer() { RemoveAllSources(); }

int32_t MMX_SoundMixer::GetBlockBytes() const { return m_format.sampleCount * (m_format.sampleSize / 8); }

int MMX_SoundMixer::AddSource(MMX_SoundBuffer* buffer, double time, double duration, int64_t at, int64_t until)
{
    auto source = std::make_unique<MMX_SoundMixerSource>(buffer);
    // The source is kept even when Prepare fails: without a voice it counts as ended and leaves at
    // the next Mix.
    const int result = source->Prepare(time, duration, at < 0 ? m_position : at, until);
    m_sources.emplace(m_nextId++, std::move(source));
    return result;
}

void MMX_SoundMixer::Remove(std::map<uint32_t, std::unique_ptr<MMX_SoundMixerSource>>::iterator it)
{
    it->second->Release();
    m_sources.erase(it);
}

void MMX_SoundMixer::RemoveSource(MMX_SoundBuffer* buffer)
{
    if (!buffer)
        return;
    for (auto it = m_sources.begin(); it != m_sources.end(); ++it) {
        MMX_SoundBuffer* own = it->second->GetBuffer();
        if (own && own->GetId() == buffer->GetId()) {
            Remove(it);
            return;
        }
    }
}

void MMX_SoundMixer::RemoveAllSources()
{
    while (!m_sources.empty())
        Remove(m_sources.begin());
}

void MMX_SoundMixer::Mix(void* destination, int32_t& bytes)
{
    // 16-bit stereo frames: what the block holds, within the room given.
    const int32_t frameBytes = 2 * m_format.channels;
    // Example: 512 samples of 16 bits make 1024 bytes; with 4096 bytes of room that is 1024 / 4 =
    // 256 frames. Negative room counts as 0.
    const int32_t frames = std::min(GetBlockBytes(), std::max(bytes, 0)) / frameBytes;
    for (auto it = m_sources.begin(); it != m_sources.end();)
        it = it->second->HasEnded() ? (it->second->Release(), m_sources.erase(it)) : std::next(it);
    // Returns before the position moves, so stretches with no sources leave it to SetPosition.
    if (m_sources.empty() || frames <= 0) {
        bytes = 0;
        return;
    }
    m_sum.assign(size_t(frames) * 2, 0);
    for (auto& [id, source] : m_sources)
        source->MixInto(m_sum.data(), frames, m_position);
    auto* out = static_cast<int16_t*>(destination);
    for (size_t i = 0; i < m_sum.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(m_sum[i], INT16_MIN, INT16_MAX));
    m_position += frames;
    bytes = frames * frameBytes;
}
