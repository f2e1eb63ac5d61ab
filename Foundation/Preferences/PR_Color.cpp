/*
 * Keeps the interface colours in one lazily made PR_Color and moves them to and from the
 * user-defaults dictionary "Interface". The table kColorKeys pairs each key with a member pointer
 * into PR_ColorRecord, so reading and storing walk the same list and a new colour needs one row
 * there. The sound-bar count is handled beside it as an integer.
 */
#include "Preferences/PR_Color.h"

#include "Preferences/PR_DictionaryAccess.h"
#include "Preferences/PreferencesConverter.h"

namespace {

// Set by Instance and cleared by the destructor, so calling Instance after deletion makes a fresh
// object.
PR_Color* g_colorPreferences = nullptr;

constexpr const char* kColorDictionary = "Interface";

// The colour entries with their places in the record.
struct ColorKey {
    const char* key;
    uint32_t PR_ColorRecord::*field;
};
constexpr ColorKey kColorKeys[] = {
    {"PegsColor", &PR_ColorRecord::pegsColor},
    {"CameraColor", &PR_ColorRecord::cameraColor},
    {"SoundColor", &PR_ColorRecord::soundColor},
    {"DrawingColor", &PR_ColorRecord::drawingColor},
    {"ImageColor", &PR_ColorRecord::imageColor},
    {"MediaColor", &PR_ColorRecord::mediaColor},
    {"TimelineColor", &PR_ColorRecord::timelineColor},
    {"DrawingViewColor", &PR_ColorRecord::drawingViewColor},
};
constexpr const char* kSoundBarsKey = "TimelineSoundBars";

} // namespace

PR_ColorRecord PR_ColorDefaults()
{
    PR_ColorRecord record{};
    record.pegsColor = PR_PackColor(128, 128, 255);
    record.cameraColor = PR_PackColor(255, 128, 128);
    record.soundColor = PR_PackColor(185, 169, 214);
    record.drawingColor = PR_PackColor(0, 128, 0);
    record.imageColor = PR_PackColor(0, 128, 0);
    record.mediaColor = PR_PackColor(128, 128, 52);
    record.timelineColor = PR_PackColor(255, 255, 255);
    record.drawingViewColor = PR_PackColor(255, 255, 255);
    record.timelineSoundBars = 2;
    return record;
}

void PR_ColorBridge_ReadDictionary(const PlistValue::Dictionary& dict, PR_ColorRecord* record)
{
    for (const ColorKey& entry : kColorKeys) {
        // Only text entries are converted; a missing or non-text entry leaves the field's previous
        // value.
        if (const std::string* text = PR_TextEntry(dict, entry.key))
            record->*entry.field = PreferencesConverter_PackedColorFromString(*text);
    }
    if (const std::optional<int32_t> bars = PR_IntegerEntry(dict, kSoundBarsKey))
        record->timelineSoundBars = static_cast<int16_t>(*bars);
}

bool PR_ColorBridge_Load(PR_ColorRecord* record)
{
    const std::optional<PlistValue::Dictionary> dict = PR_UserDictionary(kColorDictionary);
    if (!dict)
        return false;
    PR_ColorBridge_ReadDictionary(*dict, record);
    return true;
}

bool PR_ColorBridge_Store(const PR_ColorRecord& record)
{
    PlistValue::Dictionary dict;
    // A fresh dictionary replaces the stored one whole, so keys not in the table are not kept.
    for (const ColorKey& entry : kColorKeys)
        dict.emplace(entry.key, PreferencesConverter_StringFromPackedColor(record.*entry.field));
    dict.emplace(kSoundBarsKey, record.timelineSoundBars);
    return PR_ReplaceUserValue(kColorDictionary, std::move(dict));
}

PR_Color& PR_Color::Instance()
{
    if (!g_colorPreferences)
        g_colorPreferences = new PR_Color();
    return *g_colorPreferences;
}

PR_Color::PR_Color() : m_colors(PR_ColorDefaults()) {}

PR_Color::~PR_Color()
{
    if (g_colorPreferences == this)
        g_colorPreferences = nullptr;
}

bool PR_Color::Load()
{
    // Starts from the defaults, not m_colors, so keys absent from the dictionary fall back to
    // defaults. A missing dictionary leaves m_colors unchanged.
    PR_ColorRecord record = PR_ColorDefaults();
    if (!PR_ColorBridge_Load(&record))
        return false;
    m_colors = record;
    return true;
}

bool PR_Color::Store() { return PR_ColorBridge_Store(m_colors); }
