/*
 * Checks the Windows emulation layer against the engine's own types. It covers float-to-integer
 * geometry conversions and back, key states read from the modifiers of the current event, how host
 * modifier keys map onto engine masks, and integer profile entries kept in user defaults.
 * Key-state tests clear the current event before and after each test, so no modifiers carry over.
 * Each profile test gets a fresh defaults file from UserDefaultsFixture.
 */
#include "WinEmulation/WinGeometryConversions.h"
#include "WinEmulation/WinKeyState.h"
#include "WinEmulation/WinProfile.h"

#include "Events/NSEventModifiers.h"

#include "support/UserDefaultsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b); }

// Rectangle origins, points and sizes are truncated toward zero, while a rectangle's far edges x +
// width and y + height are rounded up: {2.9, -3.7, 4.0, 1.0} gives left 2, top -3, right ceil(6.9)
// = 7 and bottom ceil(-2.7) = -2.
TEST(WinConversionTest, FloatRectanglesCoverTheirFarEdges)
{
    EXPECT_TRUE(Same(NSRectToRECT(NSRect{-0.5f, 0.5f, 1.2f, 1.2f}), RECT{0, 0, 1, 2}));
    EXPECT_TRUE(Same(NSRectToRECT(NSRect{2.9f, -3.7f, 4.0f, 1.0f}), RECT{2, -3, 7, -2}));
    const POINT p = NSPointToPOINT(NSPoint{-1.9f, 2.9f});
    EXPECT_EQ(p.x, -1);
    EXPECT_EQ(p.y, 2);
    const SIZE s = NSSizeToSIZE(NSSize{3.99f, 0.5f});
    EXPECT_EQ(s.cx, 3);
    EXPECT_EQ(s.cy, 0);
}

// RECTToNSRect keeps signed extents, 4 - 10 = -6 and 5 - 20 = -15, while RECTToNSRectAbs keeps
// left and top as the origin and makes the extents positive, 6 and 15.
TEST(WinConversionTest, IntegerRectanglesToFloat)
{
    const RECT flipped{10, 20, 4, 5};
    const NSRect plain = RECTToNSRect(flipped);
    EXPECT_EQ(plain.width, -6.0f);
    EXPECT_EQ(plain.height, -15.0f);
    const NSRect abs = RECTToNSRectAbs(flipped);
    EXPECT_EQ(abs.x, 10.0f);
    EXPECT_EQ(abs.y, 20.0f);
    EXPECT_EQ(abs.width, 6.0f);
    EXPECT_EQ(abs.height, 15.0f);
    const NSPoint p = POINTToNSPoint(POINT{-3, 7});
    EXPECT_EQ(p.x, -3.0f);
    const NSSize s = SIZEToNSSize(SIZE{8, 9});
    EXPECT_EQ(s.height, 9.0f);
}

class KeyStateTest : public ::testing::Test {
protected:
    void SetUp() override { NSEventRef_clearCurrentEvent(); }
    void TearDown() override { NSEventRef_clearCurrentEvent(); }
};

TEST_F(KeyStateTest, NoEventMeansNothingHeld)
{
    for (const int code : {16, 17, 18, 55})
        EXPECT_EQ(GetKeyState(code), 0) << code;
}

TEST_F(KeyStateTest, EventsInKeyStatesOut)
{
    // The host keys of each dispatched event, then the codes that must read
    // as held; every other code of the list must read as free.
    const std::vector<int> codes{16, 56, 60, 17, 54, 62, 18, 58, 61, 55, 65, 123, 124, 125, 126};
    struct Step {
        std::uint32_t host;
        std::vector<int> held;
    };
    const std::vector<Step> steps{
        {kNSHostShift, {16, 56, 60}},
        // Ctrl is the Command key here, Alt the Option key, Meta the Control key.
        {kNSHostShift | kNSHostCtrl, {16, 56, 60, 55}},
        {kNSHostCtrl, {55}},
        {kNSHostAlt, {18, 58, 61}},
        {kNSHostMeta, {17, 54, 62}},
        {kNSHostShift | kNSHostCtrl | kNSHostAlt | kNSHostMeta, {16, 56, 60, 17, 54, 62, 18, 58, 61, 55}},
        {0, {}},
    };
    // Each step replaces the event's modifiers rather than adding to them, so a code held in one
    // step must read 0 in the next unless listed again; held codes read -1.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        NSEventRef_setCurrentEventModifiers(steps[i].host);
        for (const int code : codes) {
            const bool held = std::find(steps[i].held.begin(), steps[i].held.end(), code) != steps[i].held.end();
            EXPECT_EQ(GetKeyState(code), held ? -1 : 0) << "step " << i << " code " << code;
        }
    }
}

// Host Ctrl becomes the Command mask and host Meta the Control mask, the same swap the key-state
// test relies on, while Alt and Shift map straight across.
TEST(ModifierMappingTest, LinuxKeysPlayTheEngineModifiers)
{
    EXPECT_EQ(NSEventRef_modifierFlagsFromHost(kNSHostCtrl), static_cast<std::uint32_t>(NSCommandKeyMask));
    EXPECT_EQ(NSEventRef_modifierFlagsFromHost(kNSHostAlt), static_cast<std::uint32_t>(NSAlternateKeyMask));
    EXPECT_EQ(NSEventRef_modifierFlagsFromHost(kNSHostMeta), static_cast<std::uint32_t>(NSControlKeyMask));
    EXPECT_EQ(NSEventRef_modifierFlagsFromHost(kNSHostShift), static_cast<std::uint32_t>(NSShiftKeyMask));
}

class WinProfileTest : public UserDefaultsFixture {};

TEST_F(WinProfileTest, AutomaticRecoveryDefaultsToOnAndKeepsOtherEntries)
{
    EXPECT_EQ(WinProfile_GetProfileInt("", "AutomaticRecovery", 1), 1);

    // Replacing the top-level section with {Other: 5} first shows that a later single write merges
    // into the section instead of replacing it.
    WinProfile_SetSection(PlistValue::Dictionary{{"Other", 5}}, "");
    WinProfile_WriteProfileInt("", "AutomaticRecovery", 0);
    EXPECT_EQ(WinProfile_GetProfileInt("", "AutomaticRecovery", 1), 0);
    EXPECT_EQ(WinProfile_GetProfileInt("", "Other", 1), 5);
}

TEST_F(WinProfileTest, NamedSectionOfAnEmptyProfile)
{
    WinProfile_WriteProfileInt("Colors", "Count", 3);
    // Profile entries live under the defaults key "Profile", and a named section is a nested
    // dictionary there, created on its first write.
    const auto profile = Defaults().dictionaryForKey("Profile");
    ASSERT_TRUE(profile);
    EXPECT_EQ(*profile, (PlistValue::Dictionary{{"Colors", PlistValue::Dictionary{{"Count", 3}}}}));
}

TEST_F(WinProfileTest, RoundTripsThroughTheUserDefaultsFile)
{
    WinProfile_WriteProfileInt("", "AutomaticRecovery", 0);
    WinProfile_WriteProfileInt("Panel", "Width", 240);
    ASSERT_TRUE(Defaults().synchronize());

    // A fresh database over the same file, as after a restart.
    NSUserDefaultsRef::setStandardUserDefaultsFile(DefaultsFile());
    // A null section reads the top-level section, which was written as "" before the reload.
    EXPECT_EQ(WinProfile_GetProfileInt(nullptr, "AutomaticRecovery", 1), 0);
    EXPECT_EQ(WinProfile_GetProfileInt("Panel", "Width", 0), 240);
    EXPECT_EQ(WinProfile_GetSection("Panel").size(), 1u);
}

TEST_F(WinProfileTest, OnlyNumbersAreIntegers)
{
    WinProfile_SetSection(PlistValue::Dictionary{{"Text", "42"}, {"Real", 2.75}, {"Flag", true},
                                                 {"Section", PlistValue::Dictionary{}}},
                          "");
    WinProfile_SetSection(PlistValue::Dictionary{{"Key", 1}}, "Named");
    struct Case {
        const char* section;
        const char* key;
        std::int64_t expected;
    };
    // Only numeric entries convert. The string "42", a dictionary, a missing key, a null key and a
    // section name that holds a string all give the default -1, while 2.75 truncates to 2 and true
    // reads as 1.
    for (const Case c : {Case{"", "Text", -1}, Case{"", "Real", 2}, Case{"", "Flag", 1}, Case{"", "Section", -1},
                         Case{"", "Missing", -1}, Case{"", nullptr, -1}, Case{"Named", "Key", 1},
                         Case{"Text", "Anything", -1}})
        EXPECT_EQ(WinProfile_GetProfileInt(c.section, c.key, -1), c.expected) << c.section << "/" << (c.key ? c.key : "null");

    // A write with a null key adds nothing: the top level still has its four entries plus the
    // "Named" section, 5 in all.
    WinProfile_WriteProfileInt("", nullptr, 7);
    EXPECT_EQ(WinProfile_GetSection("").size(), 5u);
    // A section whose entry is not a dictionary reads as empty.
    EXPECT_TRUE(WinProfile_GetSection("Text").empty());
}

} // namespace
