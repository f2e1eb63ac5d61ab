/*
 * Owns an ordered list of palettes and one colour registry, mapping colour id to colour, that
 * every palette in the list is given, seeded with two fixed colours. Palettes enter by creation,
 * copy, insertion or loading and leave through ErasePaletteAt, which deletes them. RecoverColors
 * moves colours whose ids the registry lacks from a document's colour map into a recovered palette
 * made on first need, records an undo step when the current document uses this list, and tells
 * observers. Saving writes the palette count then each palette; loading reads all palettes before
 * appending any.
 */
#include "Color/CM_PaletteList.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_ReadNewObjectOf.h"
#include "ColorCommands/CUI_RecoverColors.h"
#include "Color/CM_Color.h"
#include "Color/CM_DocumentHooks.h"
#include "Color/CM_Palette.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Shell/UT_ShellHooks.h"
#include "WinEmulation/WinProfile.h"

#include <algorithm>
#include <cstdio>

namespace {

// Builds a solid colour with a single marker at position 0, so its first marker is the given RGBA.
CM_Color* MakeFixedColor(const char* name, int32_t id, CM_RGBA rgba)
{
    auto* color = new CM_Color(name, CM_Color::kSolid, id, 1);
    color->AddMarker(CM_GradientData(0.0, rgba));
    return color;
}

// Palette bodies hold at least a name count, id, flavour index and the two counts.
constexpr uint32_t kMinPaletteBytes = 4 + 8 + 4 + 4 + 4;

}

CM_PaletteList::CM_PaletteList() : m_registry(std::make_unique<CM_ColorRegistry>())
{
    // Recovery is on only when the stored setting is exactly 1; any other value turns it off.
    m_autoRecovery = WinProfile_GetProfileInt(nullptr, "AutomaticRecovery", 1) == 1 ? 1 : 0;
    // The two fixed colours are put in the registry but in no palette, so the destructor's
    // registry sweep is what deletes them.
    CM_RegisterColor(*m_registry, MakeFixedColor("NoColor", -1, CM_RGBA(255, 0, 0, 255)));
    CM_RegisterColor(*m_registry, MakeFixedColor("EraserColor", 1, CM_RGBA(255, 255, 255, 255)));
}

CM_PaletteList::~CM_PaletteList()
{
    // Palettes are erased front to back through ErasePaletteAt, which also clears the
    // recovered-palette pointer; only then are the colours still in the registry deleted.
    while (!m_palettes.empty())
        ErasePaletteAt(0);
    for (auto& [id, color] : *m_registry)
        delete color;
}

CM_Palette* CM_PaletteList::FindPalette(int64_t paletteId) const
{
    const size_t at = FindPaletteIndex(paletteId);
    return at < m_palettes.size() ? m_palettes[at] : nullptr;
}

size_t CM_PaletteList::FindPaletteIndex(int64_t paletteId) const
{
    for (size_t i = 0; i < m_palettes.size(); ++i)
        if (m_palettes[i]->GetId() == paletteId)
            return i;
    // The size is the not-found result, which callers test with at < size.
    return m_palettes.size();
}

CM_Palette* CM_PaletteList::AddPalette(const UT_String& name, const UT_String& flavourName)
{
    // The new palette uses this list's registry and goes at the end; the list owns it.
    auto* palette = new CM_Palette(name, flavourName, m_registry.get());
    m_palettes.push_back(palette);
    return palette;
}

CM_Palette* CM_PaletteList::CreateDefaultPalette()
{
    // The same localized text names both the palette and its first flavour.
    const UT_String text = UT_String::Localized("IDS_DEFAULT_NAME");
    auto* palette = new CM_Palette(text, text, m_registry.get());
    palette->FillDefaultPalette();
    m_palettes.push_back(palette);
    return palette;
}

CM_Palette* CM_PaletteList::GetRecoveredPalette()
{
    // Made once on first need and reused; ErasePaletteAt clears the pointer, so the next call
    // after an erase makes a fresh one.
    if (!m_recoveredPalette)
        m_recoveredPalette =
            AddPalette(UT_String::Localized("IDS_RECOVERED_NAME"), UT_String::Localized("IDS_DEFAULT_NAME"));
    return m_recoveredPalette;
}

CM_Palette* CM_PaletteList::AddPaletteCopy(const CM_Palette& source)
{
    // The copy starts with empty names and no registry; CopyFrom fills it from the source before
    // it joins the list.
    auto* palette = new CM_Palette(UT_String(), UT_String(), nullptr);
    palette->CopyFrom(source);
    m_palettes.push_back(palette);
    return palette;
}

bool CM_PaletteList::InsertPalette(CM_Palette* palette, size_t index)
{
    // A palette whose id is already listed is refused and not taken; otherwise the list takes it
    // and gives it its registry.
    if (FindPalette(palette->GetId()))
        return false;
    palette->SetRegistry(m_registry.get());
    // Positions past the end append: with three palettes, index 10 becomes 3.
    index = std::min(index, m_palettes.size());
    m_palettes.insert(m_palettes.begin() + static_cast<std::ptrdiff_t>(index), palette);
    return true;
}

void CM_PaletteList::ErasePaletteAt(size_t position)
{
    // position must be below the palette count; nothing checks it here.
    CM_Palette* palette = m_palettes[position];
    if (palette == m_recoveredPalette)
        m_recoveredPalette = nullptr;
    m_palettes.erase(m_palettes.begin() + static_cast<std::ptrdiff_t>(position));
    delete palette;
}

void CM_PaletteList::RemovePalette(int64_t paletteId)
{
    const size_t at = FindPaletteIndex(paletteId);
    if (at < m_palettes.size())
        ErasePaletteAt(at);
}

bool CM_PaletteList::FindColorLocation(int64_t colorId, CM_Palette*& palette, int& index) const
{
    // Palettes are searched in list order, so an id present in several resolves to the first.
    for (CM_Palette* p : m_palettes) {
        const size_t at = p->FindColor(colorId);
        if (at < p->GetColorCount()) {
            palette = p;
            index = static_cast<int>(at);
            return true;
        }
    }
    palette = nullptr;
    index = -1;
    return false;
}

bool CM_PaletteList::HasPaletteNamed(const UT_String& name) const
{
    return std::any_of(m_palettes.begin(), m_palettes.end(),
                       [&](const CM_Palette* p) { return p->GetName().str() == name.str(); });
}

UT_String CM_PaletteList::MakeNumberedName(const UT_String& base, int first) const
{
    // Tries base 2, base 3 and so on, returning the first name no palette has; the loop ends only
    // on a free name.
    for (int n = first;; ++n) {
        UT_String text = UT_String::Formatted("%s %d", base.c_str(), n);
        if (!HasPaletteNamed(text))
            return text;
    }
}

UT_String CM_PaletteList::MakeUniquePaletteName(const UT_String& name) const
{
    if (!HasPaletteNamed(name))
        return name;
    // With "Sky" taken the result is "Sky 2"; with "Sky 3" taken the number is stripped and the
    // first free of "Sky 2", "Sky 3", ... is chosen; with "Sky blue" taken the tail is not a
    // number, giving "Sky blue 2".
    UT_String base = name;
    const int space = name.ReverseFind(' ');
    if (space >= 0) {
        const UT_String tail = name.Mid(space + 1);
        int number = 0;
        // An empty tail scans as end of input, which counts as a number too.
        if (std::sscanf(tail.c_str(), "%d", &number) != 0)
            base = name.Mid(0, space);
    }
    return MakeNumberedName(base, 2);
}

void CM_PaletteList::RecoverColors(CM_ColorMap& colors)
{
    // With recovery off, the map is left untouched.
    if (!m_autoRecovery)
        return;
    std::vector<CM_BaseColorObj*> recovered;
    for (auto it = colors.begin(); it != colors.end();) {
        // Colours whose id is already registered are left in the map; only unknown ids are
        // recovered.
        if (m_registry->count(it->first)) {
            ++it;
            continue;
        }
        // Entries that are not CM_Color objects are skipped and stay in the map.
        auto* color = dynamic_cast<CM_Color*>(it->second);
        if (!color) {
            ++it;
            continue;
        }
        CM_Palette* palette = GetRecoveredPalette();
        // The colour keeps only its current version; AddColor then copies it into each flavour of
        // the recovered palette.
        color->KeepOnlyCurrentVersion();
        // A colour without its own id takes its map key as its id and a localized name.
        if (color->GetId() == CM_BaseColorObj::kNoColorId) {
            color->SetId(it->first);
            color->SetName(UT_String::Localized("IDS_DELETED_COLOR_NAME"));
        }
        // The palette takes ownership, and the entry is erased from the map so only the palette
        // now holds the colour.
        palette->AddColor(color);
        recovered.push_back(color);
        it = colors.erase(it);
    }
    // Nothing recovered means no undo step and no notification.
    if (recovered.empty())
        return;

    const int64_t paletteId = m_recoveredPalette->GetId();
    CAnimationSetObj* document = gCurrentAnimationSet;
    const CM_DocumentHooks& hooks = CM_GetDocumentHooks();
    // The undo step needs a current document whose palette list is this one and a command history;
    // observers are told either way.
    if (document && hooks.paletteList && hooks.paletteList(document) == this) {
        UT_UndoRedoManager* history = hooks.commandHistory ? hooks.commandHistory(document) : nullptr;
        if (history) {
            auto undo = std::make_unique<CUI_RecoverColors>(this, paletteId, UT_AnimationSet_currentSceneID(document),
                                                            recovered, 1);
            history->AddUndo(std::move(undo), "Color Recovery");
        }
    }
    Notify(CM_PaletteListData::kColorsChanged, paletteId);
}

void CM_PaletteList::MarkSaved(bool) const
{
    // The flag argument is ignored; every palette is marked.
    for (CM_Palette* palette : m_palettes)
        palette->MarkSaved();
}

CM_Color* CM_PaletteList::FindColor(uint64_t colorId) const
{
    // The id is reinterpreted as signed for the registry key, so kDefaultColorId, all bits set,
    // looks up -1; an entry that is not a CM_Color gives null.
    auto it = m_registry->find(static_cast<int64_t>(colorId));
    return it == m_registry->end() ? nullptr : dynamic_cast<CM_Color*>(it->second);
}

CM_Color* CM_PaletteList::FindColorObject(uint64_t colorId) const
{
    if (CM_Color* color = FindColor(colorId))
        return color;
    // Unknown ids fall back to the default colour; the result is null only when that is missing
    // too.
    return FindColor(kDefaultColorId);
}

void CM_PaletteList::AddObserver(CM_PaletteListObserverInterface* observer)
{
    // Adding an observer already present does nothing.
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CM_PaletteList::RemoveObserver(CM_PaletteListObserverInterface* observer)
{
    // Removes every entry for that observer; an absent one is ignored.
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void CM_PaletteList::Notify(uint32_t kind, int64_t paletteId)
{
    const CM_PaletteListData data{kind, paletteId};
    // An observer may remove itself while being told.
    const std::vector<CM_PaletteListObserverInterface*> observers = m_observers;
    for (CM_PaletteListObserverInterface* observer : observers)
        observer->OnPaletteListChanged(data);
}

void CM_PaletteList::Save(DB_Archive& archive) const
{
    // Count first, then each palette in list order, the layout Load reads back for archives other
    // than version 25.
    archive << static_cast<uint32_t>(m_palettes.size());
    for (const CM_Palette* palette : m_palettes)
        palette->Save(archive);
}

void CM_PaletteList::Load(DB_Archive& archive)
{
    uint32_t count = 0;
    archive >> count;
    // Read everything before taking any of it: a damaged archive leaves the
    // list as it was.
    std::vector<std::unique_ptr<CM_Palette>> loaded;
    // Version 25 archives are read through DB_ReadNewObjectOf; other versions as bare palette
    // bodies of at least kMinPaletteBytes each.
    if (archive.GetVersion() == 25) {
        archive.CheckCount(count, 2);
        for (uint32_t i = 0; i < count; ++i)
            loaded.push_back(DB_ReadNewObjectOf<CM_Palette>(archive));
    } else {
        archive.CheckCount(count, kMinPaletteBytes);
        for (uint32_t i = 0; i < count; ++i) {
            auto palette = std::make_unique<CM_Palette>();
            palette->Load(archive);
            loaded.push_back(std::move(palette));
        }
    }
    for (auto& palette : loaded) {
        // Loaded palettes join after those already listed and get the list's registry only now,
        // once all reading has finished.
        palette->SetRegistry(m_registry.get());
        m_palettes.push_back(palette.release());
    }
}
