// Texts that come from a damaged or hand-edited settings file, or from what
// a user types, must be read without crashing or reading out of bounds.
#include "FileManager/NSTemporaryDirectory.h"
#include "Preferences/FileURLText.h"
#include "Preferences/PR_Color.h"
#include "Preferences/PR_PlaybackPref.h"
#include "Preferences/PR_Preferences.h"
#include "Preferences/PR_Scene.h"
#include "Preferences/PR_TemplatePref.h"
#include "Preferences/PreferencesConverter.h"
#include "Units/UT_AngleConverter.h"
#include "Units/UT_NumberConverter.h"

#include "support/UserDefaultsFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Builds the hostile inputs: a fixed list of broken numbers, bare separators, overflowing values,
// non-ASCII byte runs, percent escapes, partial file URLs, a 100000-digit string and a string with
// an embedded NUL. It then adds 300 random strings.
std::vector<std::string> HostileTexts()
{
    std::vector<std::string> texts = {
        "",          ":",         ":::::::",        "1:",            "1e99999:1e-99999:nan:inf",
        "-",         "+",         "1e",             "1e+",           ".",
        "x",         " x ",       "2147483648 x -2147483649",        "0x10:0x20",
        "\xE2\x82",  "1\xE2\x82", "123456789\xF0\x9F\x98\x80 cm",    "12345678\xE2\x82\xAC",
        "\xFF\xFE",  "1 \xC3",    "%",              "%0",            "file://",
        "file:",     "file://host", "file:///%00/%zz/%", "a:b:c:d:e:f", std::string(100000, '9'),
        std::string("1\0:2", 4),
    };
    // A fixed seed gives the same random texts on every run, so a failure can be reproduced.
    std::mt19937 random(1234);
    for (int i = 0; i < 300; ++i) {
        // Lengths run from 0 to 23. Every byte value from 0 to 255 can appear.
        std::string text(random() % 24, '\0');
        for (char& c : text)
            c = static_cast<char>(random() % 256);
        texts.push_back(text);
    }
    return texts;
}

TEST(PreferenceTextHostileTest, ConvertersReadAnyText)
{
    // Most results are thrown away: only getting through without a crash is checked, plus the two
    // checks below.
    for (const std::string& text : HostileTexts()) {
        PreferencesConverter_PackedColorFromString(text);
        const PreferencesColor colour = PreferencesConverter_ColorFromString(text);
        (void)colour;
        PreferencesConverter_SizeFromString(text);
        const std::string path = FileURLText_Path(text);
        // Decoding makes no NUL of its own: the path must stay writable.
        if (text.find('\0') == std::string::npos) {
            EXPECT_EQ(path.find('\0'), std::string::npos) << text;
        }
        FileURLText_FromPath(text);

        double value = 0;
        // Whatever the text, parseString must leave the unit between 0 and 5.
        int unit = kUT_UnitFieldsEW;
        // Built from c_str, so these parsers see the text only up to its first NUL.
        UT_NumberConverter::parseString(UT_String(text.c_str()), &value, &unit);
        EXPECT_GE(unit, 0);
        EXPECT_LE(unit, 5);
        int angleUnit = kUT_UnitDegrees;
        UT_AngleConverter::parseString(UT_String(text.c_str()), &value, &angleUnit);
    }
}

TEST(PreferenceTextHostileTest, FormatsExtremeValues)
{
    // The largest and smallest doubles, the smallest subnormal, infinity and NaN. They are
    // formatted with unit numbers 17 and 9 and digit counts of 1000 and -3 as well as ordinary
    // ones.
    for (const double v : {1e308, -1e308, 5e-324, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()}) {
        UT_NumberConverter::stringForValue(v, kUT_UnitCentimeters, kUT_UnitFieldsFB, true, 2);
        UT_NumberConverter::stringForValue(v, kUT_UnitCentimeters, kUT_UnitWorld, false, 1000);
        UT_NumberConverter::stringForValue(v, kUT_UnitCentimeters, 17, true, -3);
        UT_AngleConverter::stringForValue(v, kUT_UnitDegrees, 9, true, 2);
    }
}

// Destroys the PR_Preferences singleton before and after each test, so no registry built from
// another test's defaults is reused.
class PreferenceFileHostileTest : public UserDefaultsFixture {
protected:
    void SetUp() override
    {
        UserDefaultsFixture::SetUp();
        PR_Preferences::DestroyInstance();
    }
    void TearDown() override
    {
        PR_Preferences::DestroyInstance();
        UserDefaultsFixture::TearDown();
    }
};

TEST_F(PreferenceFileHostileTest, WrongKindsEverywhereKeepTheDefaults)
{
    using Dict = PlistValue::Dictionary;
    using Array = PlistValue::Array;
    // The wrong kinds: an array, doubles far beyond any setting, a dictionary, data and a date.
    const PlistValue junk[] = {PlistValue(Array{1, "x"}), PlistValue(1e300), PlistValue(-1e300),
                               PlistValue(Dict{{"a", 1}}), PlistValue(PlistValue::Data{0, 1}), PlistValue(PlistDate{})};
    for (const PlistValue& bad : junk) {
        for (const char* group : {"Interface", "Renderer", "Playback", "Scene", "Units"}) {
            Dict dict;
            // Every listed key in every group gets the same wrong value, so no group finds any key
            // of the right kind.
            for (const char* key : {"PegsColor", "TimelineSoundBars", "SmoothDrawings", "SceneOpenGL", "ResolutionMode",
                                    "32bitColorPalette", "DiskStreaming", "TemporaryFolder", "Tension",
                                    "CurrentCoordinateUnit"})
                dict.emplace(key, bad);
            Defaults().setObject(dict, group);
        }
        Defaults().setObject(bad, "UserName");
        Defaults().setObject(Dict{{"GlobalTemplateFolder", bad}}, "Template");

        // A fresh registry reads the junk written above.
        PR_Preferences::DestroyInstance();
        PR_Preferences& registry = PR_Preferences::Instance();
        registry.ReloadAll();
        // The default pegs colour must survive, not a value made from the junk.
        EXPECT_EQ(PR_Color::Instance().GetPegsColor(), PR_PackColor(128, 128, 255));
        PR_PlaybackSettings playback;
        // The cast to a reference throws std::bad_cast if the group found is another type.
        dynamic_cast<PR_PlaybackPref&>(*registry.Find("PR_PlaybackPref")).GetSettings(&playback);
        EXPECT_EQ(playback.width, 320);
        EXPECT_EQ(playback.temporaryFolder, NSTemporaryDirectory());
        EXPECT_EQ(dynamic_cast<PR_Scene&>(*registry.Find("PR_Scene")).GetCoordinateUnit(), 3);
        EXPECT_EQ(dynamic_cast<PR_TemplatePref&>(*registry.Find("PR_TemplatePref")).GetGlobalTemplateFolder().str(),
                  PR_DefaultGlobalTemplateFolder());
        // Storing must still succeed afterwards, writing the defaults back over the junk.
        EXPECT_TRUE(registry.StoreAll());
        EXPECT_TRUE(Defaults().synchronize());
    }
}

} // namespace
