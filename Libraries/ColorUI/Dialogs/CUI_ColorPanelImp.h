#pragma once

#include "Color/CM_Color.h"
#include "Color/CM_RGBA.h"

#include <cstdint>
#include <string>

class CM_BaseColorObj;

// The colour panel's record of the colour being edited: the colour picked
// last (current), the one the panel opened on or whose marker was selected
// (old), a working colour with the edited markers, the name and whether the
// colour is a gradient.
class CUI_ColorPanelImp {
public:
    CUI_ColorPanelImp();

    // Takes the colour's name, kind and markers; the colour at its start
    // becomes current (and old, with `changeOld`). Answers the working colour.
    CM_Color* SetFromColor(const CM_BaseColorObj* color, bool changeOld);
    // The working colour made solid from the current colour.
    CM_Color* SolidWorkingColor();

    CM_Color* GetWorkingColor() { return &m_working; }
    const std::string& GetName() const { return m_name; }
    void SetName(const char* name) { m_name = name ? name : ""; }
    uint32_t GetGradientFlag() const { return m_gradient; }
    void SetGradientFlag(bool flag) { m_gradient = flag ? 1 : 0; }
    CM_RGBA GetCurrent() const { return m_current; }
    CM_RGBA GetOld() const { return m_old; }
    void SetCurrent(CM_RGBA color) { m_current = color; }
    void SetCurrentAndOld(CM_RGBA color) { m_current = m_old = color; }

private:
    CM_RGBA m_current;
    CM_RGBA m_old;
    CM_Color m_working;
    std::string m_name;
    uint32_t m_gradient = 0;
};

// Plain entries; each does nothing (or answers 0 or null) for a null record.
CUI_ColorPanelImp* CUI_ColorPanelImp_create();
void CUI_ColorPanelImp_delete(CUI_ColorPanelImp* imp);
CM_Color* CUI_ColorPanelImp_setFromColor(CUI_ColorPanelImp* imp, const CM_BaseColorObj* color, bool changeOld);
CM_Color* CUI_ColorPanelImp_workingColor(CUI_ColorPanelImp* imp);
CM_Color* CUI_ColorPanelImp_solidWorkingColor(CUI_ColorPanelImp* imp);
const char* CUI_ColorPanelImp_name(const CUI_ColorPanelImp* imp);
void CUI_ColorPanelImp_setName(CUI_ColorPanelImp* imp, const char* name);
uint32_t CUI_ColorPanelImp_gradientFlag(const CUI_ColorPanelImp* imp);
void CUI_ColorPanelImp_setGradientFlag(CUI_ColorPanelImp* imp, bool flag);
uint32_t CUI_ColorPanelImp_packCurrent(const CUI_ColorPanelImp* imp);
CM_RGBA CUI_ColorPanelImp_unpackIntoCurrent(CUI_ColorPanelImp* imp, uint32_t packed);
void CUI_ColorPanelImp_setCurrentAndOld(CUI_ColorPanelImp* imp, CM_RGBA color);
// A component from 0 to 1 as a colour byte: 0.5 gives 127, truncated.
uint8_t CUI_ColorComponentByte(double component);
