/*
 * Collects the colours of one import in a CM_Palette and hands it to the project on request. The
 * palette is made at construction, and only when a list is given. RGBA colours are shared through
 * a packed key in m_colors. Each CMYK value maps to a GR_ColorRef holding its palette colour's id,
 * and gradient colours are built from definitions stored by name. Until m_added is set this object
 * owns the palette and deletes it; after insertion the list holds it. Numbered names come from one
 * counter, shared by AddRGBColor and MakeGradientColor.
 */
#include "Import/IM_ColorPalette.h"

#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "ColorCommands/CUI_PaletteCommands.h"
#include "Commands/UT_UndoRedoManager.h"

#include <cstdio>

IM_ColorPalette::IM_ColorPalette(const UT_String& name, CM_PaletteList* paletteList, UT_UndoRedoManager* history,
                                 int32_t sceneId)
    : m_paletteList(paletteList), m_history(history), m_sceneId(sceneId)
{
    // Without a list m_palette stays null, so every adding method answers null or false.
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
    // The key is r << 24 | g << 16 | b << 8 | a, so (255, 0, 0, 255) gives 0xFF0000FF. Colours
    // that differ only in alpha get separate entries.
    const uint32_t key = (uint32_t(color.r) << 24) | (uint32_t(color.g) << 16) | (uint32_t(color.b) << 8) | color.a;
    const auto known = m_colors.find(key);
    if (known != m_colors.end())
        return known->second;
    // On a miss a new solid colour is made, given to the palette and remembered, so later requests
    // for that value return the same pointer.
    auto* c = new CM_Color("Color", CM_Color::kSolid, -1, 0);
    c->AddMarker(CM_GradientData(0.0, color));
    m_palette->AddColor(c);
    m_colors[key] = c;
    return c;
}

bool IM_ColorPalette::AddPaletteToProject(const char* undoTitle)
{
    // Guards against inserting the same palette twice.
    if (!m_palette || !m_paletteList || m_added)
        return false;
    // The name is made unique among the list's palettes before insertion, so an existing palette
    // of that name is left alone.
    m_palette->SetName(m_paletteList->MakeUniquePaletteName(m_palette->GetName()));
    // On a failed insert m_added stays false, so the destructor still deletes the palette.
    if (!m_paletteList->InsertPalette(m_palette, m_paletteList->GetPaletteCount()))
        return false;
    m_added = true;
    m_paletteList->Notify(CM_PaletteListData::kPaletteInserted, m_palette->GetId());
    // The undo step is a removal command, so undoing the import takes the palette out again.
    if (m_history)
        m_history->AddUndo(std::make_unique<CUI_RemovePaletteCommand>(m_paletteList, m_palette->GetId(), nullptr,
                                                                      m_sceneId, 0),
                           undoTitle);
    return true;
}

std::string IM_ColorPalette::NextColorName()
{
    char name[16];
    // The counter starts at 1, giving "1", "2", ...; 16 characters hold any int32_t.
    std::snprintf(name, sizeof name, "%i", m_counter);
    ++m_counter;
    return name;
}

bool IM_ColorPalette::HasColor(const IM_CMYK& value) const
{
    return m_cmykColors.count(value.Key()) != 0;
}

GR_ColorRef IM_ColorPalette::GetColor(const IM_CMYK& value) const
{
    const auto at = m_cmykColors.find(value.Key());
    return at == m_cmykColors.end() ? GR_ColorRef() : at->second;
}

CM_Color* IM_ColorPalette::AddRGBColor(const CM_RGBA& color)
{
    if (!m_palette)
        return nullptr;
    auto* c = new CM_Color(NextColorName().c_str(), CM_Color::kSolid, -1, 0);
    c->AddMarker(CM_GradientData(0.0, color));
    m_palette->AddColor(c);
    return c;
}

bool IM_ColorPalette::AddColor(const IM_CMYK& value, const CM_RGBA* rgba)
{
    // An explicit RGBA wins over the value's own conversion.
    CM_Color* color = AddRGBColor(rgba ? *rgba : value.ToRGB());
    if (!color)
        return false;
    // A second call with the same value makes another palette colour, and the map then points to
    // the newest one.
    m_cmykColors[value.Key()] = GR_ColorRef(new GR_Color(static_cast<uint64_t>(color->GetId())));
    return true;
}

bool IM_ColorPalette::HasGradient(const std::string& name) const
{
    return m_gradients.count(name) != 0;
}

const IM_GradientDefinition* IM_ColorPalette::GetGradient(const std::string& name) const
{
    const auto at = m_gradients.find(name);
    return at == m_gradients.end() ? nullptr : at->second.get();
}

void IM_ColorPalette::SetGradient(const std::string& name, std::unique_ptr<IM_GradientDefinition> definition)
{
    // A null definition is ignored and leaves any entry of that name as it was.
    if (definition)
        m_gradients[name] = std::move(definition);
}

bool IM_ColorPalette::MakeGradientColor(const GR_GradientGeometry& axis, const std::string& name, GR_ColorRef& out)
{
    const IM_GradientDefinition* definition = GetGradient(name);
    if (!definition || !m_palette)
        return false;
    // The colour takes its type from the definition, with one marker for each stop in order.
    auto* c = new CM_Color(NextColorName().c_str(), definition->type, -1, 0);
    for (const CM_GradientData& stop : definition->stops)
        c->AddMarker(stop);
    m_palette->AddColor(c);
    out = GR_ColorRef(new GR_Color(static_cast<uint64_t>(c->GetId()), axis));
    return out.Get() != nullptr;
}

bool IM_ColorPalette::Commit()
{
    // An empty palette never enters the project.
    if (!m_palette || m_palette->GetColorCount() == 0)
        return false;
    return AddPaletteToProject("Remove Palette");
}

void IM_ColorPalette::RemovePalette()
{
    if (!m_palette)
        return;
    // An added palette is removed through the list; one never added is still ours to delete. The
    // maps are cleared because their colours went with the palette, but the gradients and the
    // counter are kept.
    if (m_added && m_paletteList)
        m_paletteList->RemovePalette(m_palette->GetId());
    else
        delete m_palette;
    m_palette = nullptr;
    m_added = false;
    m_colors.clear();
    m_cmykColors.clear();
}
