/*
 * Checks the converters between preference values and their text forms. A packed 32-bit colour, or
 * a colour of four doubles, becomes "r:g:b:a" with each component from 0 to 1 printed to six
 * places. Sizes become "W x H". Reading text back must give each byte exactly what was written,
 * keep what it managed to read from damaged text and clamp values out of range.
 */
#include "Preferences/PreferencesConverter.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(PreferencesConverterTest, PackedColourText)
{
    // 128 / 255 prints as 0.501961, so the green byte is 0x80 and the top byte (alpha) is 0xFF.
    EXPECT_EQ(PreferencesConverter_StringFromPackedColor(0xFF008000), "0.000000:0.501961:0.000000:1.000000");
    EXPECT_EQ(PreferencesConverter_PackedColorFromString("0.000000:0.501961:0.000000:1.000000"), 0xFF008000u);
    // 185 / 255 = 0.725490. Reading this back must round to 185.
    EXPECT_EQ(PreferencesConverter_StringFromPackedColor(PR_PackColor(185, 0, 0, 0)), "0.725490:0.000000:0.000000:0.000000");
}

TEST(PreferencesConverterTest, EveryComponentValueSurvivesARoundTrip)
{
    // Truncating 0.725490 × 255 (184.99994) gave 184: colours darkened on
    // every save. Each byte in each place must come back as it went.
    for (int shift = 0; shift < 32; shift += 8) {
        for (uint32_t value = 0; value < 256; ++value) {
            // The other three bytes stay 0x5A while one byte takes each value. With shift 8 and
            // value 7 the colour is 0x5A5A075A.
            const uint32_t packed = (0x5A5A5A5Au & ~(0xFFu << shift)) | value << shift;
            ASSERT_EQ(PreferencesConverter_PackedColorFromString(PreferencesConverter_StringFromPackedColor(packed)),
                      packed)
                << "byte " << value << " at bit " << shift;
        }
    }
}

TEST(PreferencesConverterTest, ScanningKeepsWhatItRead)
{
    struct Case {
        std::optional<std::string_view> text;
        uint32_t expected;
    };
    // Scanning stops at the first part it cannot read, keeps what came before and leaves the rest
    // at 255 ("0.5:abc:0" gives red 128, the rest 255). Missing or empty text gives all 255.
    // Spaces around numbers are allowed. Values clamp (2 gives 255, −1 gives 0). "inf" in the
    // first place keeps nothing.
    for (const Case& c : {Case{"1:0", 0xFFFF00FFu}, Case{std::nullopt, 0xFFFFFFFFu}, Case{"", 0xFFFFFFFFu},
                          Case{" 0 : 0 : 0 : 0", 0x00000000u}, Case{"0.5:abc:0", PR_PackColor(128, 255, 255)},
                          Case{"0;0:0:0", PR_PackColor(0, 255, 255)}, Case{"inf:0:0:0", 0xFFFFFFFFu},
                          Case{"2:-1:0:1", PR_PackColor(255, 0, 0)}})
        EXPECT_EQ(PreferencesConverter_PackedColorFromString(c.text), c.expected) << (c.text ? *c.text : "null");
}

TEST(PreferencesConverterTest, PlatformColours)
{
    // No text gives opaque white.
    const PreferencesColor white = PreferencesConverter_ColorFromString(std::nullopt);
    EXPECT_EQ(white.red, 1.0);
    EXPECT_EQ(white.alpha, 1.0);

    const PreferencesColor colour{0.25, 0.5, 0.75, 1.0};
    const std::string text = PreferencesConverter_StringFromColor(colour);
    EXPECT_EQ(text, "0.250000:0.500000:0.750000:1.000000");
    const PreferencesColor back = PreferencesConverter_ColorFromString(text);
    EXPECT_EQ(back.blue, 0.75);

    const uint32_t packed = PR_PackColor(185, 169, 214, 7);
    // Packed to doubles and back is exact, alpha included.
    EXPECT_EQ(PreferencesConverter_PackedColorFromColor(PreferencesConverter_ColorFromPackedColor(packed)), packed);
}

TEST(PreferencesConverterTest, SizeTexts)
{
    EXPECT_EQ(PreferencesConverter_StringFromSize(320, 240), "320 x 240");
    struct Case {
        const char* text;
        int32_t width, height;
    };
    // Signs and spaces are accepted around "x". Any other separator keeps the width and leaves
    // height at 0. Text that is no number gives 0 × 0. Too large a value clamps to INT32_MAX.
    for (const Case& c : {Case{"320 x 240", 320, 240}, Case{" 12x 7 ", 12, 7}, Case{"-4 x +9", -4, 9},
                          Case{"640 y 480", 640, 0}, Case{"abc", 0, 0}, Case{"99999999999 x 1", INT32_MAX, 1}}) {
        const PreferencesSize size = PreferencesConverter_SizeFromString(c.text);
        EXPECT_EQ(size.width, c.width) << c.text;
        EXPECT_EQ(size.height, c.height) << c.text;
    }
}

} // namespace
