/*
 * Moves the playback settings between PR_PlaybackSettings and the user-defaults dictionary
 * "Playback". The frame size is stored as an index into the bundle's "ResolutionModes" list, so
 * both the list and the dictionary are needed to load.
 */
#include "Preferences/PR_PlaybackPref.h"

#include "Preferences/PR_DictionaryAccess.h"
#include "Preferences/PR_InitData.h"
#include "Preferences/PreferencesConverter.h"

namespace {

constexpr const char* kPlaybackPrefDictionary = "Playback";

std::optional<PlistValue::Array> ResolutionModes() { return PR_InitDataList("Playback", "ResolutionModes"); }

} // namespace

bool PR_PlaybackBridge_Load(PR_PlaybackSettings* record)
{
    const std::optional<PlistValue::Array> modes = ResolutionModes();
    const std::optional<PlistValue::Dictionary> dict = PR_UserDictionary(kPlaybackPrefDictionary);
    if (!modes || !dict)
        return false;
    if (const std::optional<double> index = PR_NumberEntry(*dict, "ResolutionMode");
        index && *index >= 0 && *index < static_cast<double>(modes->size())) {
        if (const std::string* text = (*modes)[static_cast<std::size_t>(*index)].AsString()) {
            const PreferencesSize size = PreferencesConverter_SizeFromString(*text);
            record->width = size.width;
            record->height = size.height;
        }
    }
    if (const std::optional<double> wide = PR_NumberEntry(*dict, "32bitColorPalette"))
        record->colourDepth = *wide != 0 ? 32 : 16;
    if (const std::optional<double> streaming = PR_NumberEntry(*dict, "DiskStreaming"))
        record->noDiskStreaming = *streaming != 0 ? 0 : 1;
    if (const std::string* folder = PR_TextEntry(*dict, "TemporaryFolder"))
        record->temporaryFolder = *folder;
    return true;
}

bool PR_PlaybackBridge_Store(const PR_PlaybackSettings& record)
{
    PlistValue::Dictionary dict;
    if (const std::optional<PlistValue::Array> modes = ResolutionModes()) {
        const std::string size = PreferencesConverter_StringFromSize(record.width, record.height);
        for (std::size_t i = 0; i < modes->size(); ++i) {
            // ResolutionMode is written only when the size text matches a list entry exactly.
            // Otherwise the key is absent, and the next load keeps the default size.
            if ((*modes)[i] == PlistValue(size)) {
                dict.emplace("ResolutionMode", i);
                break;
            }
        }
    }
    dict.emplace("32bitColorPalette", record.colourDepth == 32);
    dict.emplace("TemporaryFolder", record.temporaryFolder);
    dict.emplace("DiskStreaming", record.noDiskStreaming == 0);
    return PR_ReplaceUserValue(kPlaybackPrefDictionary, std::move(dict));
}

bool PR_PlaybackPref::Load()
{
    PR_PlaybackSettings record = m_defaults;
    const bool usable = PR_PlaybackBridge_Load(&record);
    m_current = record;
    // The bridge fails before touching the record, so m_current holds the defaults here and Store
    // writes them back, replacing any stored dictionary. Load returns true in every case.
    if (!usable)
        Store();
    return true;
}

bool PR_PlaybackPref::Store() { return PR_PlaybackBridge_Store(m_current); }

UT_String PR_PlaybackPref::GetTemporaryFolder() const
{
    // An empty stored folder means the system temporary directory.
    const std::string& folder = m_current.temporaryFolder.empty() ? NSTemporaryDirectory() : m_current.temporaryFolder;
    return UT_String(folder.c_str());
}
