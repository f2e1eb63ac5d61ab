/*
 * Implements whole-palette and flavour commands as inverse pairs for the undo stack. Add and clone
 * restore a streamed palette snapshot at the list index captured when they were built, and each
 * returns a remove. Remove returns an add when it drops the whole palette, or a clone when it
 * drops only the current flavour. Undoing a flavour removal therefore replaces the whole palette
 * with the copy taken just before. Rename, flavour rename, flavour switch and tint capture the
 * state they will overwrite by building a command of their own kind before changing the palette.
 */
#include "ColorCommands/CUI_PaletteCommands.h"

#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "ColorCommands/CUI_ColorViewImp.h"

#include <algorithm>

namespace {

// Gives the palette's list position, or 0 when there is no list. It is captured at construction so
// that a later add or clone reinserts the palette where it stood.
int32_t PaletteIndex(const CM_PaletteList* list, int64_t paletteId)
{
    return list ? static_cast<int32_t>(list->FindPaletteIndex(paletteId)) : 0;
}

// Checks the restored object's type before treating it as a palette. An object of any other type
// is deleted when the parameter goes out of scope, and null is returned.
std::unique_ptr<CM_Palette> AsPalette(std::unique_ptr<CPersistentObjBase> object)
{
    if (!dynamic_cast<CM_Palette*>(object.get()))
        return nullptr;
    return std::unique_ptr<CM_Palette>(static_cast<CM_Palette*>(object.release()));
}

}

// ---- add ----

CUI_AddPaletteCommand::CUI_AddPaletteCommand(CM_PaletteList* paletteList, int64_t paletteId, CUI_ColorViewImp* view,
                                             int32_t sceneId)
    : CUI_BaseCommand(paletteList, paletteId, view, sceneId), m_index(PaletteIndex(paletteList, paletteId))
{
    // The snapshot is taken while the palette is still listed; remove builds this command before
    // it removes the palette.
    if (const CM_Palette* palette = FindPalette())
        StoreObject(*palette);
}

std::unique_ptr<UT_Command> CUI_AddPaletteCommand::Execute()
{
    if (!m_paletteList)
        return nullptr;
    // A flavourOnly of 0 makes undoing the add remove the whole palette again.
    auto inverse = std::make_unique<CUI_RemovePaletteCommand>(m_paletteList, m_paletteId, m_view, GetSceneId(), 0);
    std::unique_ptr<CM_Palette> palette = AsPalette(RestoreNewObject());
    if (!palette)
        return nullptr;
    // The list takes the palette only when InsertPalette reports success; otherwise the unique_ptr
    // deletes it. The insert notification below is sent either way.
    if (m_paletteList->InsertPalette(palette.get(), static_cast<size_t>(m_index < 0 ? 0 : m_index)))
        palette.release();
    m_paletteList->Notify(CM_PaletteListData::kPaletteInserted, m_paletteId);
    return inverse;
}

// ---- remove ----

CUI_RemovePaletteCommand::CUI_RemovePaletteCommand(CM_PaletteList* paletteList, int64_t paletteId,
                                                   CUI_ColorViewImp* view, int32_t sceneId, int32_t flavourOnly)
    : CUI_BaseCommand(paletteList, paletteId, view, sceneId), m_flavourOnly(flavourOnly)
{
}

std::unique_ptr<UT_Command> CUI_RemovePaletteCommand::Execute()
{
    CM_Palette* palette = FindPalette();
    if (!palette)
        return nullptr;
    // Its colours would be left without any version.
    if (m_flavourOnly && palette->GetFlavours().size() <= 1)
        return nullptr;
    // The inverse is built before the change, so its snapshot still holds the flavour or palette
    // about to go.
    std::unique_ptr<UT_Command> inverse;
    if (m_flavourOnly)
        inverse = std::make_unique<CUI_ClonePaletteCommand>(m_paletteList, m_paletteId, m_view, GetSceneId());
    else
        inverse = std::make_unique<CUI_AddPaletteCommand>(m_paletteList, m_paletteId, m_view, GetSceneId());
    if (m_flavourOnly)
        palette->RemoveFlavour(palette->GetCurrentFlavour());
    else
        m_paletteList->RemovePalette(m_paletteId);
    // Listeners get kPaletteRemoved even when only a flavour was dropped.
    m_paletteList->Notify(CM_PaletteListData::kPaletteRemoved, m_paletteId);
    return inverse;
}

// ---- clone (restore) ----

CUI_ClonePaletteCommand::CUI_ClonePaletteCommand(CM_PaletteList* paletteList, int64_t paletteId,
                                                 CUI_ColorViewImp* view, int32_t sceneId)
    : CUI_BaseCommand(paletteList, paletteId, view, sceneId), m_index(PaletteIndex(paletteList, paletteId))
{
    if (const CM_Palette* palette = FindPalette())
        StoreObject(*palette);
}

std::unique_ptr<UT_Command> CUI_ClonePaletteCommand::Execute()
{
    if (!m_paletteList)
        return nullptr;
    // A flavourOnly of 1 means undoing this restore drops only the current flavour again, not the
    // whole palette.
    auto inverse = std::make_unique<CUI_RemovePaletteCommand>(m_paletteList, m_paletteId, m_view, GetSceneId(), 1);
    std::unique_ptr<CM_Palette> palette = AsPalette(RestoreNewObject());
    if (!palette)
        return nullptr;
    // The view hears phase 1 before the listed palette is removed and phase 0 after the restored
    // copy is inserted.
    if (m_view)
        m_view->OnPaletteReplaced(m_paletteId, 1);
    m_paletteList->RemovePalette(m_paletteId);
    // The copy goes in at the captured index, clamped to 0 when negative; if the insert fails, the
    // unique_ptr deletes it.
    if (m_paletteList->InsertPalette(palette.get(), static_cast<size_t>(m_index < 0 ? 0 : m_index)))
        palette.release();
    if (m_view)
        m_view->OnPaletteReplaced(m_paletteId, 0);
    return inverse;
}

// ---- rename palette ----

CUI_RenamePaletteCommand::CUI_RenamePaletteCommand(CM_PaletteList* paletteList, int64_t paletteId,
                                                   CUI_ColorViewImp* view, int32_t sceneId)
    : CUI_BaseCommand(paletteList, paletteId, view, sceneId)
{
    // The name is captured at construction. Execute writes it back, and the inverse it builds
    // captures the name being replaced.
    if (const CM_Palette* palette = FindPalette())
        m_name = palette->GetName();
}

std::unique_ptr<UT_Command> CUI_RenamePaletteCommand::Execute()
{
    CM_Palette* palette = FindPalette();
    if (!palette)
        return nullptr;
    auto inverse = std::make_unique<CUI_RenamePaletteCommand>(m_paletteList, m_paletteId, m_view, GetSceneId());
    palette->SetName(m_name);
    if (m_view)
        m_view->OnPaletteRenamed(m_paletteId);
    return inverse;
}

// ---- rename flavour ----

CUI_RenameFlavourCommand::CUI_RenameFlavourCommand(CM_PaletteList* paletteList, int64_t paletteId,
                                                   CUI_ColorViewImp* view, int32_t sceneId)
    : CUI_BaseCommand(paletteList, paletteId, view, sceneId)
{
    if (const CM_Palette* palette = FindPalette()) {
        // Remembers which flavour was current, so Execute renames that flavour even if another one
        // is current by then.
        m_flavourIndex = palette->GetCurrentFlavour();
        // An out-of-range index leaves the name unset; Execute checks the index again against the
        // flavours present at that time.
        if (m_flavourIndex < palette->GetFlavours().size())
            m_name = palette->GetFlavours()[m_flavourIndex].name;
    }
}

std::unique_ptr<UT_Command> CUI_RenameFlavourCommand::Execute()
{
    CM_Palette* palette = FindPalette();
    if (!palette || m_flavourIndex >= palette->GetFlavours().size())
        return nullptr;
    // The inverse captures whichever flavour is current now, with its name, and this need not be
    // m_flavourIndex.
    auto inverse = std::make_unique<CUI_RenameFlavourCommand>(m_paletteList, m_paletteId, m_view, GetSceneId());
    // SetFlavourName takes no index, so the remembered flavour is made current first.
    palette->SetCurrentFlavour(m_flavourIndex);
    palette->SetFlavourName(m_name);
    if (m_view)
        m_view->OnPaletteRenamed(m_paletteId);
    return inverse;
}

// ---- flavour switch ----

CUI_TypeChangePaletteCommand::CUI_TypeChangePaletteCommand(CM_PaletteList* paletteList, int64_t paletteId,
                                                           CUI_ColorViewImp* view, int32_t sceneId)
    : CUI_BaseCommand(paletteList, paletteId, view, sceneId)
{
    // Records the flavour current at construction; Execute switches back to it.
    if (const CM_Palette* palette = FindPalette())
        m_flavourIndex = palette->GetCurrentFlavour();
}

std::unique_ptr<UT_Command> CUI_TypeChangePaletteCommand::Execute()
{
    CM_Palette* palette = FindPalette();
    if (!palette || m_flavourIndex >= palette->GetFlavours().size())
        return nullptr;
    // The inverse records the flavour current before the switch, so repeated undo and redo
    // alternate between the two indices.
    auto inverse = std::make_unique<CUI_TypeChangePaletteCommand>(m_paletteList, m_paletteId, m_view, GetSceneId());
    palette->SetCurrentFlavour(m_flavourIndex);
    if (m_view)
        m_view->OnFlavourSelected(m_paletteId);
    return inverse;
}

// ---- tint ----

CUI_TintPaletteCommand::CUI_TintPaletteCommand(CM_PaletteList* paletteList, int64_t paletteId, CUI_ColorViewImp* view,
                                               int32_t sceneId, const CM_Palette& palette)
    : CUI_BaseCommand(paletteList, paletteId, view, sceneId)
{
    StoreObject(palette);
}

std::unique_ptr<UT_Command> CUI_TintPaletteCommand::Execute()
{
    CM_Palette* palette = FindPalette();
    if (!palette)
        return nullptr;
    // The inverse streams the palette's present values before they are overwritten.
    auto inverse = std::make_unique<CUI_TintPaletteCommand>(m_paletteList, m_paletteId, m_view, GetSceneId(), *palette);
    std::unique_ptr<CM_Palette> saved = AsPalette(RestoreNewObject());
    if (!saved)
        return nullptr;
    // The saved current flavour is applied only if the live palette still has that many flavours.
    if (saved->GetCurrentFlavour() < palette->GetFlavours().size())
        palette->SetCurrentFlavour(saved->GetCurrentFlavour());
    // Colours are paired by position and only the shorter count is copied. For example, with 5
    // live and 3 saved colours, positions 3 and 4 keep their values.
    const size_t count = std::min(palette->GetColorCount(), saved->GetColorCount());
    for (size_t i = 0; i < count; ++i) {
        CM_Color* color = palette->GetColorAt(i);
        const CM_Color* from = saved->GetColorAt(i);
        // Only CopyColorFrom is applied here; no name is set, unlike in the edit command.
        if (color && from)
            color->CopyColorFrom(*from);
    }
    if (m_view)
        m_view->OnPaletteTinted(m_paletteId);
    return inverse;
}
