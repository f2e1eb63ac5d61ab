#pragma once

#include "Preferences/PR_Base.h"
#include "PropertyList/PlistValue.h"

#include <cstdint>

// The colours of the interface, kept in the user-defaults dictionary
// "Interface". Colours are packed 0xAABBGGRR.
struct PR_ColorRecord {
    uint32_t pegsColor;
    uint32_t cameraColor;
    uint32_t soundColor;
    uint32_t drawingColor;
    uint32_t imageColor;
    uint32_t mediaColor;
    uint32_t timelineColor;
    uint32_t drawingViewColor;
    int16_t timelineSoundBars;
};

// The defaults of a group that has never been stored.
PR_ColorRecord PR_ColorDefaults();

// Fills `record` from the "Interface" dictionary; false, leaving it as it
// was, when there is no such dictionary. Entries of the wrong kind are left.
bool PR_ColorBridge_Load(PR_ColorRecord* record);
// The same over a given dictionary.
void PR_ColorBridge_ReadDictionary(const PlistValue::Dictionary& dict, PR_ColorRecord* record);
// Replaces "Interface" with the record and synchronizes the database.
bool PR_ColorBridge_Store(const PR_ColorRecord& record);

// Level colours of the timeline and exposure sheet, the background of the
// drawing and scene views. One instance, also filed in the registry, which
// deletes it at exit.
class PR_Color : public PR_Base {
public:
    static PR_Color& Instance();
    ~PR_Color() override;

    UT_String GetTitle() override { return "Interface Preferences"; }
    bool Load() override;
    bool Store() override;
    int32_t GetStatus() override { return 0; }
    void ResetStatus() override {}
    UT_String GetKey() override { return "PR_Color"; }

    const PR_ColorRecord& GetColors() const { return m_colors; }
    void SetColors(const PR_ColorRecord& colors) { m_colors = colors; }

    uint32_t GetPegsColor() const { return m_colors.pegsColor; }
    void SetPegsColor(uint32_t color) { m_colors.pegsColor = color; }
    uint32_t GetCameraColor() const { return m_colors.cameraColor; }
    void SetCameraColor(uint32_t color) { m_colors.cameraColor = color; }
    uint32_t GetSoundColor() const { return m_colors.soundColor; }
    void SetSoundColor(uint32_t color) { m_colors.soundColor = color; }
    uint32_t GetDrawingColor() const { return m_colors.drawingColor; }
    void SetDrawingColor(uint32_t color) { m_colors.drawingColor = color; }
    uint32_t GetImageColor() const { return m_colors.imageColor; }
    void SetImageColor(uint32_t color) { m_colors.imageColor = color; }
    uint32_t GetMediaColor() const { return m_colors.mediaColor; }
    void SetMediaColor(uint32_t color) { m_colors.mediaColor = color; }
    uint32_t GetTimelineColor() const { return m_colors.timelineColor; }
    void SetTimelineColor(uint32_t color) { m_colors.timelineColor = color; }
    uint32_t GetDrawingViewColor() const { return m_colors.drawingViewColor; }
    void SetDrawingViewColor(uint32_t color) { m_colors.drawingViewColor = color; }
    int16_t GetTimelineSoundBars() const { return m_colors.timelineSoundBars; }
    void SetTimelineSoundBars(int16_t bars) { m_colors.timelineSoundBars = bars; }

private:
    PR_Color();

    PR_ColorRecord m_colors;
};
