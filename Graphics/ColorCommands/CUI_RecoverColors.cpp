/*
 * Implements the undo entry that moves a set of recovered colours into or out of a palette, with
 * the colours carried as the command's own streamed body. The constructor streams the given
 * colours through Save. Execute streams them back through Load into freshly made objects. It then
 * either hands those objects to the palette or removes the palette's colours that have the same
 * ids. Finally it returns the command for the opposite direction, built from those objects.
 */
#include "ColorCommands/CUI_RecoverColors.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_ReadNewObjectOf.h"
#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"

// This is the empty state used by the persistent-type registry; with no list, Execute returns
// null.
CUI_RecoverColors::CUI_RecoverColors() : CUI_BaseCommand(nullptr, -1, nullptr, -1) {}

CUI_RecoverColors::CUI_RecoverColors(CM_PaletteList* paletteList, int64_t paletteId, int32_t sceneId,
                                     const std::vector<CM_BaseColorObj*>& colors, int32_t direction)
    : CUI_BaseCommand(paletteList, paletteId, nullptr, sceneId), m_direction(direction), m_colors(colors)
{
    // Save runs now on the caller's colours, which are only read and are not taken over.
    StoreObject(*this);
}

CUI_RecoverColors::~CUI_RecoverColors() = default;

// m_colors may point at objects owned by m_owned, so both are cleared together.
void CUI_RecoverColors::DropColors()
{
    m_colors.clear();
    m_owned.clear();
}

void CUI_RecoverColors::Save(DB_Archive& archive) const
{
    archive << static_cast<uint32_t>(m_colors.size());
    for (const CM_BaseColorObj* color : m_colors)
        archive.WriteObject(color);
}

void CUI_RecoverColors::Load(DB_Archive& archive)
{
    DropColors();
    uint32_t count = 0;
    archive >> count;
    archive.CheckCount(count, 2);
    for (uint32_t i = 0; i < count; ++i) {
        // Each object read stays owned by m_owned until a palette takes it; m_colors keeps a plain
        // pointer so the inverse command can save it.
        CM_BaseColorObj* color = DB_ReadNewObjectOf<CM_BaseColorObj>(archive).release();
        m_owned.emplace_back(color);
        m_colors.push_back(color);
    }
}

std::unique_ptr<UT_Command> CUI_RecoverColors::Execute()
{
    if (!m_paletteList)
        return nullptr;
    // Load rebuilds m_colors and m_owned from the stored body, so each Execute works on new
    // objects.
    RestoreObject(*this);

    if (m_direction == kPutBack) {
        CM_Palette* palette = m_paletteList->FindPalette(m_paletteId);
        // When the palette id is not listed, the colours go to the list's recovered palette, and
        // the inverse uses that palette's id.
        if (!palette)
            palette = m_paletteList->GetRecoveredPalette();
        for (auto& owned : m_owned)
            palette->AddColor(owned.release());
        m_owned.clear();
        m_paletteList->Notify(CM_PaletteListData::kColorsChanged, palette->GetId());
        // The inverse streams the colours now held by the palette; the plain pointers are then
        // dropped, leaving ownership with the palette.
        auto inverse = std::make_unique<CUI_RecoverColors>(m_paletteList, palette->GetId(), GetSceneId(), m_colors,
                                                           kTakeOut);
        m_colors.clear();
        return inverse;
    }

    // The inverse streams the freshly loaded copies. Removal below matches by id, so the palette
    // deletes its own colours and DropColors deletes these copies.
    auto inverse = std::make_unique<CUI_RecoverColors>(m_paletteList, m_paletteId, GetSceneId(), m_colors, kPutBack);
    CM_Palette* palette = m_paletteList->FindPalette(m_paletteId);
    if (palette) {
        // Only ids found at a position below the colour count are removed; any other id is
        // skipped.
        for (const CM_BaseColorObj* color : m_colors)
            if (palette->FindColor(color->GetId()) < palette->GetColorCount())
                palette->RemoveColor(color->GetId());
    }
    DropColors();
    uint32_t kind = CM_PaletteListData::kColorsChanged;
    // A palette left empty is removed from the list, and listeners hear kPaletteRemoved instead of
    // kColorsChanged.
    if (palette && palette->GetColorCount() == 0) {
        m_paletteList->RemovePalette(m_paletteId);
        kind = CM_PaletteListData::kPaletteRemoved;
    }
    m_paletteList->Notify(kind, m_paletteId);
    return inverse;
}
