// Paints resolved through a view state: the stroke-colour constructors and
// the lookups that go through the paint's source.
#include "Canvas/VS_Color.h"

#include "Color/CM_Color.h"
#include "View/CGraphicOps.h"

namespace {

uint32_t WordOf(CM_RGBA c)
{
    return VS_MakeColorWord(c.r, c.g, c.b, c.a);
}

}

VS_GradientData::VS_GradientData(const GR_ColorRef& ref, CGraphicOps* source) : m_ref(ref), m_source(source)
{
    const CM_Color* color = GetGradientColor();
    m_tag = (color && color->GetGradientType() != 0) ? 1 : 0;
    // A colour that resolves to no palette colour at all paints plainly with
    // what the view state answers for it.
    if (m_tag == 0 && m_ref)
        SetColorWord(WordOf(m_source->GetColor(m_ref)));
}

VS_GradientData::VS_GradientData(const uint64_t& colorId, CGraphicOps* source)
    : m_ref(new GR_Color(colorId)), m_source(source)
{
    SetColorWord(WordOf(m_source->GetColor(m_ref)));
}

CM_Color* VS_GradientData::GetGradientColor() const
{
    if (!m_ref)
        return nullptr;
    return m_source->FindColorObject(m_ref->GetColorId());
}

GR_GraphicOpsColorTransform* VS_GradientData::GetColorTransform() const
{
    return m_source->GetColorTransform();
}
