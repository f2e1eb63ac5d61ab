/*
 * Holds one voice of a sound buffer for the offline mixer: Prepare makes it at most once, and a
 * source with no voice mixes nothing and reports itself ended, as it does after Release.
 */
#include "MMX_SoundMixerSource.h"

#include "MMX_SoundBuffer.h"
#include "MMX_Voice.h"

int MMX_SoundMixerSource::Prepare(double time, double duration, int64_t at, int64_t until)
{
    if (m_prepared)
        return m_voice ? 0 : -1;
    m_prepared = true;
    m_voice = m_buffer ? m_buffer->NewVoice(time, duration) : nullptr;
    if (!m_voice)
        return -1;
    if (at >= 0 || until >= 0)
        m_voice->SetOutputSpan(at, until);
    return 0;
}

bool MMX_SoundMixerSource::MixInto(int32_t* sum, int32_t frames, int64_t outputFrame)
{
    if (!m_voice || m_voice->HasEnded())
        return false;
    m_voice->MixInto(sum, frames, outputFrame);
    return true;
}

bool MMX_SoundMixerSource::HasEnded() const { return !m_voice || m_voice->HasEnded(); }

void MMX_SoundMixerSource::Release() { m_voice.reset(); }
