/*
 * Manages a palette: an ordered list of owned colour objects, named flavours, the current flavour
 * index and an optional registry. Colours added or loaded are given as many versions as there are
 * flavours, and switching flavour switches every CM_Color's current version. A removed colour
 * leaves the registry before it is deleted. Save writes the name, id, current flavour, flavours
 * and colours, and Load reads them back in that order, rejecting an out-of-range current flavour
 * or colour version.
 */
#include "Color/CM_Palette.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_ReadNewObjectOf.h"
#include "Color/CM_Color.h"
#include "Text/TimeStampId.h"

#include <memory>

namespace {

// Grey levels of the default palette; family 0 starts at black instead.
constexpr uint8_t kLevels[18] = {100, 117, 126, 134, 143, 152, 160, 169, 178,
                                 186, 195, 203, 212, 221, 229, 238, 246, 255};

CM_RGBA DefaultColor(int n)
{
    // n runs from 1 to 126, giving 7 families of 18 levels. n = 1 gives black, n = 19 gives
    // (100,0,0), and n = 126 gives family 6, level 255, which is (255,255,0).
    const int k = (n - 1) % 18;
    const int family = (n - 1) / 18;
    const uint8_t level = (family == 0 && k == 0) ? 0 : kLevels[k];
    // red, green, blue per family
    static constexpr bool kChannels[7][3] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                             {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
    const bool* on = kChannels[family];
    return CM_RGBA(on[0] ? level : 0, on[1] ? level : 0, on[2] ? level : 0, 255);
}

}

CM_Palette::CM_Palette() : m_id(static_cast<int64_t>(UT_MakeTimeStampId())) {}

CM_Palette::CM_Palette(const UT_String& name, const UT_String& flavourName, CM_ColorRegistry* registry)
    : m_name(name), m_id(static_cast<int64_t>(UT_MakeTimeStampId())), m_registry(registry)
{
    m_flavours.emplace_back(0, flavourName);
}

CM_Palette::~CM_Palette()
{
    // Removing from the back unregisters each colour before it is deleted and never shifts the
    // rest of the list.
    while (!m_colors.empty())
        RemoveColorAt(m_colors.size() - 1);
}

CM_Color* CM_Palette::GetColorAt(size_t index) const
{
    // An entry that is not a CM_Color also yields null.
    return index < m_colors.size() ? dynamic_cast<CM_Color*>(m_colors[index]) : nullptr;
}

void CM_Palette::GiveEveryFlavour(CM_BaseColorObj* object) const
{
    auto* color = dynamic_cast<CM_Color*>(object);
    if (!color)
        return;
    // Calls DuplicateCurrentVersion until the colour has as many versions as the palette has
    // flavours. A colour that already has more is left as it is.
    while (color->GetVersionCount() < m_flavours.size())
        color->DuplicateCurrentVersion();
}

void CM_Palette::AddColor(CM_BaseColorObj* color) { InsertColor(color, m_colors.size()); }

void CM_Palette::InsertColor(CM_BaseColorObj* color, size_t position)
{
    // A position past the end appends the colour.
    if (position > m_colors.size())
        position = m_colors.size();
    GiveEveryFlavour(color);
    m_colors.insert(m_colors.begin() + static_cast<std::ptrdiff_t>(position), color);
    // The current version is set only when registration succeeds. A colour whose id is already
    // taken, or one added with no registry, keeps its own current version.
    if (m_registry && CM_RegisterColor(*m_registry, color)) {
        if (auto* c = dynamic_cast<CM_Color*>(color))
            c->SetCurrentVersion(m_currentFlavour);
    }
}

size_t CM_Palette::RemoveColorAt(size_t position)
{
    // The caller must pass a position inside the list.
    CM_BaseColorObj* color = m_colors[position];
    // Unregistering reads the colour's id, so it must come before the delete; otherwise the
    // registry would keep a pointer to the freed colour.
    if (m_registry)
        CM_UnregisterColor(*m_registry, color);
    delete color;
    m_colors.erase(m_colors.begin() + static_cast<std::ptrdiff_t>(position));
    // The returned position now holds the colour that followed the removed one.
    return position;
}

size_t CM_Palette::RemoveColor(int64_t colorId)
{
    const size_t at = FindColor(colorId);
    // When the id is not found, returns the list size, the same not-found value that FindColor
    // uses.
    return at < m_colors.size() ? RemoveColorAt(at) : at;
}

size_t CM_Palette::FindColor(int64_t colorId) const
{
    for (size_t i = 0; i < m_colors.size(); ++i)
        if (m_colors[i]->GetId() == colorId)
            return i;
    return m_colors.size();
}

void CM_Palette::MoveColor(size_t from, size_t to)
{
    // The erase shortens the list before the insert, so `to` is the final index: moving 0 to 2 in
    // A, B, C gives B, C, A.
    if (from >= m_colors.size() || to >= m_colors.size())
        return;
    CM_BaseColorObj* color = m_colors[from];
    m_colors.erase(m_colors.begin() + static_cast<std::ptrdiff_t>(from));
    m_colors.insert(m_colors.begin() + static_cast<std::ptrdiff_t>(to), color);
}

void CM_Palette::SetFlavourName(const UT_String& name)
{
    if (m_currentFlavour < m_flavours.size())
        m_flavours[m_currentFlavour].name = name;
}

bool CM_Palette::HasFlavourNamed(const UT_String& name) const
{
    for (const CM_PaletteFlavour& f : m_flavours)
        if (f.name.str() == name.str())
            return true;
    return false;
}

void CM_Palette::AddFlavour(const UT_String& name)
{
    // The new flavour's index is the old flavour count. Each CM_Color gains a version, and then
    // all of them switch to the new flavour.
    m_flavours.emplace_back(static_cast<uint32_t>(m_flavours.size()), name);
    for (CM_BaseColorObj* object : m_colors)
        if (auto* color = dynamic_cast<CM_Color*>(object))
            color->DuplicateCurrentVersion();
    SetCurrentFlavour(static_cast<uint32_t>(m_flavours.size() - 1));
}

int CM_Palette::RemoveFlavour(uint32_t index)
{
    // The last remaining flavour cannot be removed; returns 0.
    if (m_flavours.size() <= 1 || index >= m_flavours.size())
        return 0;
    for (CM_BaseColorObj* object : m_colors) {
        auto* color = dynamic_cast<CM_Color*>(object);
        if (!color || index >= color->GetVersionCount())
            continue;
        // RemoveCurrentVersion drops the version at the current index, so the index is pointed at
        // the flavour first.
        color->SetCurrentVersion(index);
        color->RemoveCurrentVersion();
    }
    m_flavours.erase(m_flavours.begin() + index);
    // Renumbers the remaining flavours so that each index matches its position again.
    for (size_t i = 0; i < m_flavours.size(); ++i)
        m_flavours[i].index = static_cast<uint32_t>(i);
    const uint32_t last = static_cast<uint32_t>(m_flavours.size()) - 1u;
    if (m_currentFlavour > last)
        m_currentFlavour = last;
    return 1;
}

void CM_Palette::SetCurrentFlavour(uint32_t index)
{
    // The index is not checked against the flavour count.
    for (CM_BaseColorObj* object : m_colors)
        if (auto* color = dynamic_cast<CM_Color*>(object))
            color->SetCurrentVersion(index);
    m_currentFlavour = index;
}

void CM_Palette::SetRegistry(CM_ColorRegistry* registry)
{
    m_registry = registry;
    if (!registry)
        return;
    // Colours whose id is already in the registry stay out of it.
    for (CM_BaseColorObj* color : m_colors)
        CM_RegisterColor(*registry, color);
}

void CM_Palette::CopyFrom(const CM_Palette& source)
{
    // Flavours are copied before any colour is added, so that AddColor pads each copy to the
    // copied flavour count. The copies are appended to any colours already held.
    m_currentFlavour = source.m_currentFlavour;
    m_flavours = source.m_flavours;
    m_name.FormatLocalized("IDS_COPIED_PALETTE_NAME", source.m_name.c_str());
    m_registry = source.m_registry;
    for (CM_BaseColorObj* object : source.m_colors) {
        const auto* from = dynamic_cast<const CM_Color*>(object);
        // Entries that are not a CM_Color are not copied.
        if (!from)
            continue;
        auto color = std::make_unique<CM_Color>(from->GetName().c_str(), from->GetGradientType(), -1, 0);
        color->CopyAllVersionsFrom(*from);
        AddColor(color.release());
    }
}

void CM_Palette::FillDefaultPalette()
{
    const UT_String base = UT_String::Localized("CUI_Color", "ColorUI");
    // 126 matches the 7 families of 18 levels in DefaultColor. Names are the localized base
    // followed by the number.
    for (int n = 1; n <= 126; ++n) {
        UT_String name = base;
        name += UT_String::Formatted("%d", n);
        auto color = std::make_unique<CM_Color>(name.c_str(), CM_Color::kSolid, -1, 0);
        color->AddMarker(CM_GradientData(0.0, DefaultColor(n)));
        AddColor(color.release());
    }
}

void CM_Palette::Save(DB_Archive& archive) const
{
    archive << m_name;
    archive.WriteInt64(m_id);
    archive << m_currentFlavour;
    archive << static_cast<int32_t>(m_flavours.size());
    for (const CM_PaletteFlavour& f : m_flavours)
        CM_WriteFlavour(archive, f);
    // Load reads this count as unsigned, matching the write.
    archive << static_cast<uint32_t>(m_colors.size());
    for (const CM_BaseColorObj* color : m_colors)
        archive.WriteObject(color);
}

void CM_Palette::Load(DB_Archive& archive)
{
    archive >> m_name;
    m_id = archive.ReadInt64();
    archive >> m_currentFlavour;
    int32_t flavourCount = 0;
    archive >> flavourCount;
    // index 4, name count 4
    archive.CheckCount(flavourCount, 8);
    m_flavours.resize(static_cast<size_t>(flavourCount));
    for (CM_PaletteFlavour& f : m_flavours)
        CM_ReadFlavour(archive, f);
    // Every colour shows the current flavour's version: without one, or
    // pointing past the list, the palette is damaged.
    if (m_flavours.empty() || m_currentFlavour >= m_flavours.size())
        archive.ThrowUnexpectedData();

    uint32_t colorCount = 0;
    archive >> colorCount;
    // a class tag of 2 bytes at least
    archive.CheckCount(colorCount, 2);
    for (uint32_t i = 0; i < colorCount; ++i) {
        // Loaded colours are appended directly. They enter no registry and keep their stored
        // current version; SetRegistry is what registers them.
        std::unique_ptr<CM_Color> color = DB_ReadNewObjectOf<CM_Color>(archive);
        // A stored colour short of versions would be asked for a missing one
        // as soon as the palette switches flavour.
        GiveEveryFlavour(color.get());
        // Checked after padding, so only an index beyond even the padded versions is rejected.
        if (color->GetCurrentVersionIndex() >= color->GetVersionCount())
            archive.ThrowUnexpectedData();
        m_colors.push_back(color.release());
    }
}
