/*
 * Holds the colour panel's editing state and exposes it through plain functions. SetFromColor
 * loads a palette colour into the working copy and sets current, and old when asked, from the
 * colour at its start. The panel then edits current. SolidWorkingColor rebuilds the working copy
 * as one solid marker made from current. Colours cross to the window side packed into 32 bits
 * through CUI_PackColor and CUI_UnpackColor.
 */
#include "Dialogs/CUI_ColorPanelImp.h"

#include "Gradient/CUI_GradientViewImp.h"

#include <algorithm>

CUI_ColorPanelImp::CUI_ColorPanelImp() : m_working("ColorPickerCurColor", CM_Color::kSolid, -1, 0) {}

CM_Color* CUI_ColorPanelImp::SetFromColor(const CM_BaseColorObj* color, bool changeOld)
{
    const auto* colour = dynamic_cast<const CM_Color*>(color);
    // An object that is not a CM_Color leaves every field as it was and still answers the working
    // colour.
    if (!colour)
        return &m_working;
    m_name = colour->GetName().c_str();
    // Every gradient type other than solid counts as a gradient and is stored as 1.
    m_gradient = colour->GetGradientType() != CM_Color::kSolid ? 1 : 0;
    m_working.CopyColorFrom(*colour);
    // A gradient is read at position 0.0, its start; a solid colour gives its single value.
    const CM_RGBA rgba = m_gradient ? colour->GetColorAt(0.0) : colour->GetColor();
    if (changeOld)
        m_old = rgba;
    m_current = rgba;
    return &m_working;
}

CM_Color* CUI_ColorPanelImp::SolidWorkingColor()
{
    // The front marker is removed by id, one at a time, until none are left, so that only the
    // marker made from current remains.
    while (!m_working.GetMarkers().empty())
        m_working.RemoveMarker(m_working.GetMarkers().front().id);
    m_working.SetGradientType(CM_Color::kSolid);
    m_working.AddMarker(CM_GradientData(0.0, m_current));
    return &m_working;
}

CUI_ColorPanelImp* CUI_ColorPanelImp_create() { return new CUI_ColorPanelImp(); }

void CUI_ColorPanelImp_delete(CUI_ColorPanelImp* imp) { delete imp; }

CM_Color* CUI_ColorPanelImp_setFromColor(CUI_ColorPanelImp* imp, const CM_BaseColorObj* color, bool changeOld)
{
    return imp ? imp->SetFromColor(color, changeOld) : nullptr;
}

CM_Color* CUI_ColorPanelImp_workingColor(CUI_ColorPanelImp* imp) { return imp ? imp->GetWorkingColor() : nullptr; }

CM_Color* CUI_ColorPanelImp_solidWorkingColor(CUI_ColorPanelImp* imp)
{
    return imp ? imp->SolidWorkingColor() : nullptr;
}

// The pointer points into the record's name and stays valid only until the name changes or the
// record is deleted.
const char* CUI_ColorPanelImp_name(const CUI_ColorPanelImp* imp) { return imp ? imp->GetName().c_str() : nullptr; }

void CUI_ColorPanelImp_setName(CUI_ColorPanelImp* imp, const char* name)
{
    if (imp)
        imp->SetName(name);
}

uint32_t CUI_ColorPanelImp_gradientFlag(const CUI_ColorPanelImp* imp) { return imp ? imp->GetGradientFlag() : 0; }

void CUI_ColorPanelImp_setGradientFlag(CUI_ColorPanelImp* imp, bool flag)
{
    if (imp)
        imp->SetGradientFlag(flag);
}

uint32_t CUI_ColorPanelImp_packCurrent(const CUI_ColorPanelImp* imp)
{
    return imp ? CUI_PackColor(imp->GetCurrent()) : 0;
}

CM_RGBA CUI_ColorPanelImp_unpackIntoCurrent(CUI_ColorPanelImp* imp, uint32_t packed)
{
    if (!imp)
        return CM_RGBA();
    // The packed value is unpacked, stored and then read back, so the answer is exactly what
    // current now holds.
    imp->SetCurrent(CUI_UnpackColor(packed));
    return imp->GetCurrent();
}

void CUI_ColorPanelImp_setCurrentAndOld(CUI_ColorPanelImp* imp, CM_RGBA color)
{
    if (imp)
        imp->SetCurrentAndOld(color);
}

uint8_t CUI_ColorComponentByte(double component)
{
    // The component is multiplied by 255, truncated and then clamped: 1.0 gives 255, 1.5 gives
    // int(382.5) = 382 and then 255, and -0.2 gives -51 and then 0.
    return uint8_t(std::clamp(int(component * 255.0), 0, 255));
}
