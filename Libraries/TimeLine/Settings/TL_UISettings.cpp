#include "Settings/TL_UISettings.h"

#include "Archive/DB_Archive.h"

namespace {

constexpr uint32_t kStoredEntrySize = 4 + 4 + 3;

void SaveMap(DB_Archive& archive, const TL_UISettings::ColorMap& colors)
{
    archive << static_cast<uint32_t>(colors.size());
    for (const auto& [key, color] : colors)
        archive << key.first << key.second << color.red << color.green << color.blue;
}

TL_UISettings::ColorMap LoadMap(DB_Archive& archive)
{
    uint32_t count = 0;
    archive >> count;
    archive.CheckCount(count, kStoredEntrySize);
    TL_UISettings::ColorMap colors;
    for (uint32_t i = 0; i < count; ++i) {
        TL_UISettings::Key key;
        TL_UISettings::Color color;
        archive >> key.first >> key.second >> color.red >> color.green >> color.blue;
        colors[key] = color;
    }
    return colors;
}

} // namespace

void TL_UISettings::Load(DB_Archive& archive)
{
    ColorMap bars = LoadMap(archive);
    ColorMap rows = LoadMap(archive);
    m_barColors = std::move(bars);
    m_rowColors = std::move(rows);
}

void TL_UISettings::Save(DB_Archive& archive) const
{
    SaveMap(archive, m_barColors);
    SaveMap(archive, m_rowColors);
}
