#include "MMX_SoundBuffer.h"

#include "MMX_SoundSource.h"

MMX_SoundBuffer::MMX_SoundBuffer(int32_t id, const UT_CountedPtr<MMX_SoundSource>& source, double fileSeconds)
    : m_id(id), m_source(source), m_fileSeconds(fileSeconds)
{
}

int MMX_SoundBuffer::GetFormat(MMX_SoundDescription& description) const
{
    description = m_description;
    return 0;
}

int MMX_SoundBuffer::SetFormat(const MMX_SoundDescription& description)
{
    if (m_active)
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
