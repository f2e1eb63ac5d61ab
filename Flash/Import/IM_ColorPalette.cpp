#include "Import/IM_ColorPalette.h"

#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "ColorCommands/CUI_PaletteCommands.h"
#include "Commands/UT_UndoRedoManager.h"

IM_ColorPalette::IM_ColorPalette(const UT_String& name, CM_PaletteList* paletteList, UT_UndoRedoManager* history,
                                 int32_t sceneId)
    : m_paletteList(paletteList), m_history(history), m_sceneId(sceneId)
{
    if (m_paletteList)
        m_palette = new CM_Palette(name, "Default", &m_paletteList->GetRegistry());
}

IM_ColorPalette::~IM_ColorPalette()
{
    // Once added the project owns the palette.
    if (!m_added)
        delete m_palette;
}

CM_Color* IM_ColorPalette::AddColor(const CM_RGBA& color)
{
    if (!m_palette)
        return nullptr;
    const uint32_t key = (uint32_t(color.r) << 24) | (uint32_t(color.g) << 16) | (uint32_t(color.b) << 8) | color.a;
    const auto known = m_colors.find(key);
    if (known != m_colors.end())
        return known->second;
    auto* c = new CM_Color("Color", CM_Color::kSolid, -1, 0);
    c->AddMarker(CM_GradientData(0.0, color));
    m_palette->AddColor(c);
    m_colors[key] = c;
    return c;
}

bool IM_ColorPalette::AddPaletteToProject(const char* undoTitle)
{
    if (!m_palette || !m_paletteList || m_added)
        return false;
    m_palette->SetName(m_paletteList->MakeUniquePaletteName(m_palette->GetName()));
    if (!m_paletteList->InsertPalette(m_palette, m_paletteList->GetPaletteCount()))
        return false;
    m_added = true;
    m_paletteList->Notify(CM_PaletteListData::kPaletteInserted, m_palette->GetId());
    if (m_history)
        m_history->AddUndo(std::make_unique<CUI_RemovePaletteCommand>(m_paletteList, m_palette->GetId(), nullptr,
                                                                      m_sceneId, 0),
                           undoTitle);
    return true;
}
