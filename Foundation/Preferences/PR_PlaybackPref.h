#pragma once

#include "FileManager/NSTemporaryDirectory.h"
#include "Preferences/PR_Base.h"

#include <cstdint>
#include <string>

// The frames playback renders: their size in pixels, their colour depth in
// bits (16 or 32), whether they stay in memory (noDiskStreaming 1) or are
// streamed to a file (0), and the folder of that file.
struct PR_PlaybackSettings {
    int32_t width = 320;
    int32_t height = 240;
    uint16_t colourDepth = 16;
    uint16_t noDiskStreaming = 1;
    // Kept whole, however long the path. The user's private folder rather
    // than the shared /tmp, where other accounts could guess or plant names.
    std::string temporaryFolder = NSTemporaryDirectory();
};

// Fills `record` from the user's "Playback" dictionary and the resolution
// list of the bundle; false when either is missing.
bool PR_PlaybackBridge_Load(PR_PlaybackSettings* record);
// Replaces "Playback"; the size is stored as its index in the resolution
// list, and left out when the list holds no such size.
bool PR_PlaybackBridge_Store(const PR_PlaybackSettings& record);

class PR_PlaybackPref : public PR_Base {
public:
    PR_PlaybackPref() = default;

    UT_String GetTitle() override { return "Playback"; }
    // Writes the dictionary at once when it was missing; always true.
    bool Load() override;
    bool Store() override;
    int32_t GetStatus() override { return 0; }
    void ResetStatus() override {}
    UT_String GetKey() override { return "PR_PlaybackPref"; }

    void GetSettings(PR_PlaybackSettings* out) const { *out = m_current; }
    const PR_PlaybackSettings& GetDefaults() const { return m_defaults; }

    // The current folder, or the user's private temporary folder when it is
    // empty (itself empty when no private folder can be had).
    UT_String GetTemporaryFolder() const;
    void SetTemporaryFolder(const UT_String& folder) { m_current.temporaryFolder = folder.str(); }

    int32_t GetWidth() const { return m_current.width; }
    void SetWidth(int32_t width) { m_current.width = width; }
    int32_t GetHeight() const { return m_current.height; }
    void SetHeight(int32_t height) { m_current.height = height; }
    uint16_t GetColourDepth() const { return m_current.colourDepth; }
    void SetColourDepth(uint16_t depth) { m_current.colourDepth = depth; }
    uint16_t GetNoDiskStreaming() const { return m_current.noDiskStreaming; }
    void SetNoDiskStreaming(uint16_t memoryOnly) { m_current.noDiskStreaming = memoryOnly; }

private:
    PR_PlaybackSettings m_defaults;
    PR_PlaybackSettings m_current;
};
