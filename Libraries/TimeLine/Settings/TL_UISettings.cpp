/*
 * Keeps per-scene, per-level colour overrides for timeline bars and rows, and falls back to the
 * colour preferences for any pair with no override. Setters and forgetters go through Store and
 * Forget, which raise the modified flag only on a real change. Load reads two maps in the order
 * Save writes them: bars first, then rows. Save passes each map through GetLiveEntries, so pairs
 * the live check rejects are dropped from the archive but stay in memory.
 */
#include "Settings/TL_UISettings.h"

#include "Archive/DB_Archive.h"
#include "Preferences/PR_Color.h"

namespace {

// Each stored entry is two 32-bit ids plus three colour bytes, which makes 11 bytes.
constexpr uint32_t kStoredEntrySize = 4 + 4 + 3;

void SaveMap(DB_Archive& archive, const TL_UISettings::ColorMap& colors)
{
    // The count goes first so LoadMap knows how many entries follow; std::map iteration writes
    // them in ascending key order.
    archive << static_cast<uint32_t>(colors.size());
    for (const auto& [key, color] : colors)
        archive << key.first << key.second << color.red << color.green << color.blue;
}

TL_UISettings::ColorMap LoadMap(DB_Archive& archive)
{
    uint32_t count = 0;
    archive >> count;
    // The count and the per-entry size are passed to the archive's CheckCount before any entry is
    // read.
    archive.CheckCount(count, kStoredEntrySize);
    TL_UISettings::ColorMap colors;
    for (uint32_t i = 0; i < count; ++i) {
        TL_UISettings::Key key;
        TL_UISettings::Color color;
        archive >> key.first >> key.second >> color.red >> color.green >> color.blue;
        // A key that appears twice in the archive keeps its last colour.
        colors[key] = color;
    }
    return colors;
}

// Preference colours are packed with red in the lowest byte.
TL_UISettings::Color Unpack(uint32_t packed)
{
    // For example, packed 0x00336699 gives red 0x99, green 0x66 and blue 0x33; the top byte is
    // ignored.
    return {uint8_t(packed & 0xFF), uint8_t((packed >> 8) & 0xFF), uint8_t((packed >> 16) & 0xFF)};
}

} // namespace

TL_UISettings::Color TL_UISettings::DefaultLevelColor(int32_t kind)
{
    const PR_Color& prefs = PR_Color::Instance();
    // Kinds 0 to 5 each read their own preference colour; any other kind, negative ones included,
    // gets mid grey 128,128,128.
    switch (kind) {
    case 0: return Unpack(prefs.GetDrawingColor());
    case 1: return Unpack(prefs.GetImageColor());
    case 2: return Unpack(prefs.GetSoundColor());
    case 3: return Unpack(prefs.GetPegsColor());
    case 4: return Unpack(prefs.GetCameraColor());
    case 5: return Unpack(prefs.GetMediaColor());
    default: return {128, 128, 128};
    }
}

TL_UISettings::Color TL_UISettings::DefaultBackgroundColor()
{
    return Unpack(PR_Color::Instance().GetTimelineColor());
}

TL_UISettings::Color TL_UISettings::GetLevelColor(int32_t sceneId, int32_t levelId, int32_t kind) const
{
    auto found = m_barColors.find({sceneId, levelId});
    return found != m_barColors.end() ? found->second : DefaultLevelColor(kind);
}

void TL_UISettings::SetLevelColor(int32_t sceneId, int32_t levelId, const Color& color)
{
    Store(m_barColors, {sceneId, levelId}, color);
}

void TL_UISettings::ForgetLevelColor(int32_t sceneId, int32_t levelId) { Forget(m_barColors, {sceneId, levelId}); }

TL_UISettings::Color TL_UISettings::GetLevelBackgroundColor(int32_t sceneId, int32_t levelId) const
{
    auto found = m_rowColors.find({sceneId, levelId});
    return found != m_rowColors.end() ? found->second : DefaultBackgroundColor();
}

void TL_UISettings::SetLevelBackgroundColor(int32_t sceneId, int32_t levelId, const Color& color)
{
    Store(m_rowColors, {sceneId, levelId}, color);
}

void TL_UISettings::ForgetLevelBackgroundColor(int32_t sceneId, int32_t levelId)
{
    Forget(m_rowColors, {sceneId, levelId});
}

void TL_UISettings::Store(ColorMap& colors, const Key& key, const Color& color)
{
    // try_emplace inserts only when the key is absent; otherwise it returns the existing entry
    // with added false.
    auto [it, added] = colors.try_emplace(key, color);
    // Storing the colour that is already there changes nothing and leaves the flag alone.
    if (!added && it->second == color)
        return;
    it->second = color;
    m_modified = 1;
}

void TL_UISettings::Forget(ColorMap& colors, const Key& key)
{
    // erase returns 0 for a key that was never stored, so forgetting it does not mark the project
    // modified.
    if (colors.erase(key))
        m_modified = 1;
}

void TL_UISettings::Load(DB_Archive& archive)
{
    // Both maps are read into locals before either member is replaced, so the two members change
    // together; the modified flag is not touched.
    ColorMap bars = LoadMap(archive);
    ColorMap rows = LoadMap(archive);
    m_barColors = std::move(bars);
    m_rowColors = std::move(rows);
}

TL_UISettings::ColorMap TL_UISettings::GetLiveEntries(const ColorMap& colors) const
{
    if (!m_isLive)
        return colors;
    ColorMap live;
    for (const auto& [key, color] : colors) {
        // Entries come in ascending order, so each kept one is appended at the end and the hint
        // makes every insert constant time.
        if (m_isLive(key.first, key.second))
            live.emplace_hint(live.end(), key, color);
    }
    return live;
}

void TL_UISettings::Save(DB_Archive& archive) const
{
    SaveMap(archive, GetLiveEntries(m_barColors));
    SaveMap(archive, GetLiveEntries(m_rowColors));
}
