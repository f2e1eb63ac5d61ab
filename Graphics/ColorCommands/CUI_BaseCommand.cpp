/*
 * Resolves the command's stored ids to the live palette or colour through the palette list;
 * without a list both lookups give null.
 */
#include "ColorCommands/CUI_BaseCommand.h"

#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"

CM_Palette* CUI_BaseCommand::FindPalette() const
{
    return m_paletteList ? m_paletteList->FindPalette(m_paletteId) : nullptr;
}

CM_Color* CUI_ColorCommand::FindRegisteredColor() const
{
    return m_paletteList ? m_paletteList->FindColor(static_cast<uint64_t>(m_colorId)) : nullptr;
}
