/*
 * Assigning any VS_Color to a paint copies its tag and colour bytes, keeping the reference and
 * source only from another paint; SetSolidColor also drops those, while SetColorWord only replaces
 * the bytes and zeroes the tag.
 */
#include "Canvas/VS_Color.h"

VS_GradientData& VS_GradientData::operator=(const VS_Color& other)
{
    if (&other == this)
        return *this;
    m_tag = other.GetTag();
    std::memcpy(m_rgba, other.GetColorData(), 4);
    if (const auto* paint = dynamic_cast<const VS_GradientData*>(&other)) {
        m_ref = paint->m_ref;
        m_source = paint->m_source;
    } else {
        m_ref = GR_ColorRef();
        m_source = nullptr;
    }
    return *this;
}

void VS_GradientData::SetSolidColor(uint32_t word)
{
    m_source = nullptr;
    m_ref = GR_ColorRef();
    SetColorWord(word);
}

void VS_GradientData::SetColorWord(uint32_t word)
{
    std::memcpy(m_rgba, &word, 4);
    m_tag = 0;
}
