/*
 * Checks how the UI settings choose element colours. With no stored entry, each element kind takes
 * its preference colour. A stored entry wins only for its own pair of keys, and forgetting it
 * brings the default back. The fixture fills the shared preference singleton with distinct values
 * and puts the saved ones back afterwards, so no test depends on, or leaves behind, the user's
 * colours. The modified flag is expected to rise only when a stored colour really changes.
 */
#include "Preferences/PR_Color.h"
#include "Settings/TL_UISettings.h"

#include <gtest/gtest.h>

namespace {

// Distinct preference colours, packed red-lowest, restored afterwards.
class ElementColorTest : public ::testing::Test {
protected:
    // Each preference gets its own bytes, so a kind mapped to the wrong preference fails. The copy
    // is taken before the overwrite because TearDown restores from it.
    void SetUp() override
    {
        saved = PR_Color::Instance().GetColors();
        PR_ColorRecord colors = saved;
        colors.drawingColor = 0x000A0B0C;
        colors.imageColor = 0x00141516;
        colors.soundColor = 0x001E1F20;
        colors.pegsColor = 0x00282930;
        colors.cameraColor = 0x00323334;
        colors.mediaColor = 0x003C3D3E;
        colors.timelineColor = 0x00464748;
        PR_Color::Instance().SetColors(colors);
    }
    // Restores the singleton so later tests see the preferences as they were.
    void TearDown() override { PR_Color::Instance().SetColors(saved); }

    PR_ColorRecord saved{};
    TL_UISettings settings;
};

TEST_F(ElementColorTest, EveryKindDefaultsToItsPreferenceColour)
{
    const struct {
        int32_t kind;
        TL_UISettings::Color color;
    } cases[] = {
        {0, {0x0C, 0x0B, 0x0A}}, {1, {0x16, 0x15, 0x14}}, {2, {0x20, 0x1F, 0x1E}}, {3, {0x30, 0x29, 0x28}},
        {4, {0x34, 0x33, 0x32}}, {5, {0x3E, 0x3D, 0x3C}}, {-1, {128, 128, 128}}, {9, {128, 128, 128}},
    };
    // Kinds 0 to 5 map in order to drawing, image, sound, pegs, camera and media. The lowest byte
    // becomes the first component, e.g. 0x000A0B0C gives {0x0C, 0x0B, 0x0A}. Kinds out of range,
    // -1 and 9 here, fall back to grey 128.
    for (const auto& c : cases)
        EXPECT_EQ(settings.GetLevelColor(1, 7, c.kind), c.color) << "kind " << c.kind;
    // The background default comes from the timeline colour, not from any element kind.
    EXPECT_EQ(settings.GetLevelBackgroundColor(1, 7), (TL_UISettings::Color{0x48, 0x47, 0x46}));
    EXPECT_TRUE(settings.GetBarColors().empty()) << "reading adds no entries";
}

TEST_F(ElementColorTest, StoredColourBelongsToOneSceneAndForgettingRestoresTheDefault)
{
    settings.SetLevelColor(1, 7, {1, 2, 3});
    EXPECT_EQ(settings.GetLevelColor(1, 7, 1), (TL_UISettings::Color{1, 2, 3}));
    // An entry stored under (1, 7) does not answer for (2, 7), which still gets the image default.
    EXPECT_EQ(settings.GetLevelColor(2, 7, 1), (TL_UISettings::Color{0x16, 0x15, 0x14}));
    settings.ForgetLevelColor(1, 7);
    EXPECT_EQ(settings.GetLevelColor(1, 7, 1), (TL_UISettings::Color{0x16, 0x15, 0x14}));
    settings.SetLevelBackgroundColor(1, 7, {4, 5, 6});
    EXPECT_EQ(settings.GetLevelBackgroundColor(1, 7), (TL_UISettings::Color{4, 5, 6}));
    settings.ForgetLevelBackgroundColor(1, 7);
    EXPECT_EQ(settings.GetLevelBackgroundColor(1, 7), (TL_UISettings::Color{0x48, 0x47, 0x46}));
}

TEST_F(ElementColorTest, OnlyARealChangeMarksTheSettingsModified)
{
    // Forgetting entries that were never stored must not count as a change.
    settings.ForgetLevelColor(1, 7);
    settings.ForgetLevelBackgroundColor(1, 7);
    EXPECT_EQ(settings.IsModified(), 0) << "nothing was stored";
    settings.SetLevelColor(1, 7, {1, 2, 3});
    EXPECT_EQ(settings.IsModified(), 1);
    settings.SetModified(0);
    // Storing an identical colour leaves the flag clear; a different colour, or forgetting a
    // stored one, sets it.
    settings.SetLevelColor(1, 7, {1, 2, 3});
    EXPECT_EQ(settings.IsModified(), 0) << "the same colour again";
    settings.SetLevelColor(1, 7, {1, 2, 4});
    EXPECT_EQ(settings.IsModified(), 1);
    settings.SetModified(0);
    settings.ForgetLevelColor(1, 7);
    EXPECT_EQ(settings.IsModified(), 1);
}

} // namespace
