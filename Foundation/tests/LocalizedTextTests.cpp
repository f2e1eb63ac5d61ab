/*
 * Tests the byte-size text builder, its helpers and the time-stamp id packer. Expected size texts
 * are built by formatting the same localization key with the same value, so the tests fix which
 * tier, key and number are chosen rather than the wording; one test reads the bundle's string
 * table for the wording itself. The time-stamp tests run under a fixture that forces TZ to UTC and
 * restores the previous setting afterwards, and Bits reads the id's fields.
 */
#include "Bundle/NSBundleRef.h"
#include "Text/ByteSizeText.h"
#include "Text/TimeStampId.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <fstream>
#include <sstream>

namespace {

// Expectations go through the same lookup, so they hold whether the string
// tables are read or the keys come back as they are.
UT_String ExpectedText(const char* key, double value) { return UT_String::LocalizedFormatted(key, value); }

std::string SizeText(double size, const CString_ByteSizeOptions& options = kCString_StandardByteSizeOptions,
                     bool blocks = false)
{
    const std::optional<UT_String> text = CString_byteSizeString(size, options, blocks);
    return text ? text->str() : "<none>";
}

} // namespace

// Sizes use bytes below 1024, KB below 1048576, MB below 1073741824, then GB. KB always takes the
// no-fraction key. MB and GB take the fraction key only when the fraction shows at one decimal:
// 1.05 does, 1048577 / 1048576 does not.
TEST(ByteSizeText, TiersAndFractions)
{
    struct Case {
        double size;
        const char* key;
        double value;
    };
    const Case cases[] = {
        {1, "BYTES_SIZE_FORMAT", 1},
        {1023, "BYTES_SIZE_FORMAT", 1023},
        {1024, "KB_SIZE_FORMAT_NO_FRACTION", 1.0},
        {1536, "KB_SIZE_FORMAT_NO_FRACTION", 1.5}, // kilobyte fractions are off
        {1048575, "KB_SIZE_FORMAT_NO_FRACTION", 1048575 / 1024.0},
        {1048576, "MB_SIZE_FORMAT_NO_FRACTION", 1.0},
        {1048577, "MB_SIZE_FORMAT_NO_FRACTION", 1048577 / 1048576.0}, // fraction below 0.05
        {1.5 * 1048576, "MB_SIZE_FORMAT", 1.5},
        {1.05 * 1048576, "MB_SIZE_FORMAT", 1.05},
        {1073741824, "GB_SIZE_FORMAT_NO_FRACTION", 1.0},
        {2.25 * 1073741824, "GB_SIZE_FORMAT", 2.25},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SizeText(c.size), ExpectedText(c.key, c.value).str()) << c.size;

    // Without the fraction test a tier's flag alone decides.
    CString_ByteSizeOptions noTest = kCString_StandardByteSizeOptions;
    noTest.fractionTest = 0;
    // Here 1048577 bytes takes the MB fraction key, while 1536 still takes the KB no-fraction key.
    EXPECT_EQ(SizeText(1048577, noTest), ExpectedText("MB_SIZE_FORMAT", 1048577 / 1048576.0).str());
    EXPECT_EQ(SizeText(1536, noTest), ExpectedText("KB_SIZE_FORMAT_NO_FRACTION", 1.5).str());
}

TEST(ByteSizeText, ZeroModes)
{
    CString_ByteSizeOptions options = kCString_StandardByteSizeOptions;
    // Zero and negative sizes both give the zero text. zeroMode 0 prints 0 bytes, and zeroMode 2
    // gives no result for 0 but still formats 10.
    EXPECT_EQ(SizeText(0, options), UT_String::Localized("ZERO_SIZE_FORMAT").str());
    EXPECT_EQ(SizeText(-5, options), UT_String::Localized("ZERO_SIZE_FORMAT").str());
    options.zeroMode = 0;
    EXPECT_EQ(SizeText(0, options), ExpectedText("BYTES_SIZE_FORMAT", 0).str());
    options.zeroMode = 2;
    EXPECT_EQ(SizeText(0, options), "<none>");
    EXPECT_EQ(SizeText(10, options), ExpectedText("BYTES_SIZE_FORMAT", 10).str());
}

TEST(ByteSizeText, BlockRounding)
{
    // With blocks true the size rounds up to whole 4096-byte blocks. 1 and 4096 give 4 KB, 4097
    // gives 8 KB, 0 stays the zero text, and 1048577 becomes 1048576 + 4096.
    EXPECT_EQ(SizeText(1, kCString_StandardByteSizeOptions, true), ExpectedText("KB_SIZE_FORMAT_NO_FRACTION", 4.0).str());
    EXPECT_EQ(SizeText(4096, kCString_StandardByteSizeOptions, true), ExpectedText("KB_SIZE_FORMAT_NO_FRACTION", 4.0).str());
    EXPECT_EQ(SizeText(4097, kCString_StandardByteSizeOptions, true), ExpectedText("KB_SIZE_FORMAT_NO_FRACTION", 8.0).str());
    EXPECT_EQ(SizeText(0, kCString_StandardByteSizeOptions, true), UT_String::Localized("ZERO_SIZE_FORMAT").str());
    EXPECT_EQ(SizeText(1048577, kCString_StandardByteSizeOptions, true),
              ExpectedText("MB_SIZE_FORMAT_NO_FRACTION", (1048576 + 4096) / 1048576.0).str());
}

// The texts themselves live in the bundle's default string table.
TEST(ByteSizeText, TableHoldsTheFormats)
{
    std::ifstream file(NSBundle_resourcesPath() / "Strings" / "Localizable.plist");
    ASSERT_TRUE(file) << NSBundle_resourcesPath();
    std::stringstream text;
    text << file.rdbuf();
    for (const char* entry : {"<key>GB_SIZE_FORMAT</key>\n\t<string>%.1f GB</string>",
                              "<key>MB_SIZE_FORMAT_NO_FRACTION</key>\n\t<string>%.0f MB</string>",
                              "<key>BYTES_SIZE_FORMAT</key>\n\t<string>%.0f bytes</string>",
                              "<key>ZERO_SIZE_FORMAT</key>\n\t<string>Zero bytes</string>"})
        EXPECT_NE(text.str().find(entry), std::string::npos) << entry;
    EXPECT_EQ(UT_String::Formatted("%.1f MB", 1.5).str(), "1.5 MB");
}

TEST(ByteSizeText, Helpers)
{
    // A first argument of 0 gives false even for 1.5. Otherwise a fraction of 0.05 shows and 0.04
    // does not.
    EXPECT_TRUE(CString_hasVisibleFraction(1, 1.05));
    EXPECT_FALSE(CString_hasVisibleFraction(1, 1.04));
    EXPECT_FALSE(CString_hasVisibleFraction(0, 1.5));
    // High word times 2^32 plus low word: 1 * 4294967296 + 5 = 4294967301, and a high word of -1
    // gives -4294967296.
    EXPECT_EQ(CString_doubleFromUInt64(1, 5), 4294967301.0);
    EXPECT_EQ(CString_doubleFromUInt64(0, 0xFFFFFFFFu), 4294967295.0);
    EXPECT_EQ(CString_doubleFromUInt64(-1, 0), -4294967296.0);
}

namespace {

class UtcFixture : public ::testing::Test {
protected:
    // Records whether TZ was set and its value so TearDown can restore it exactly, the unset case
    // included. tzset makes the C library reread TZ.
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        m_savedTz = tz ? tz : "";
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override
    {
        if (m_hadTz)
            setenv("TZ", m_savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // timegm reads the fields as UTC whatever TZ says. tm counts years from 1900 and months from
    // 0, so both are shifted before the microseconds are added.
    static std::chrono::system_clock::time_point At(int year, int month, int day, int hour, int minute, int second,
                                                    int microseconds)
    {
        std::tm fields{};
        fields.tm_year = year - 1900;
        fields.tm_mon = month - 1;
        fields.tm_mday = day;
        fields.tm_hour = hour;
        fields.tm_min = minute;
        fields.tm_sec = second;
        return std::chrono::system_clock::from_time_t(timegm(&fields)) + std::chrono::microseconds(microseconds);
    }

private:
    bool m_hadTz = false;
    std::string m_savedTz;
};

// Extracts bits high..low inclusive. For example, Bits(id, 55, 52) shifts right by 52 and keeps 4
// bits.
uint64_t Bits(uint64_t id, int high, int low) { return (id >> low) & ((uint64_t{1} << (high - low + 1)) - 1); }

} // namespace

TEST_F(UtcFixture, TimeStampIdPacksTheFields)
{
    // From the top: two-digit year in 63..56, month in 55..52, day in 51..47, hour in 46..42,
    // minute in 41..36 and second in 35..30. Milliseconds sit in 29..20, so 987500 µs truncates to
    // 987.
    const uint64_t id = UT_MakeTimeStampId(At(2026, 12, 31, 23, 59, 58, 987500));
    EXPECT_EQ(Bits(id, 63, 56), 26u);
    EXPECT_EQ(Bits(id, 55, 52), 12u);
    EXPECT_EQ(Bits(id, 51, 47), 31u);
    EXPECT_EQ(Bits(id, 46, 42), 23u);
    EXPECT_EQ(Bits(id, 41, 36), 59u);
    EXPECT_EQ(Bits(id, 35, 30), 58u);
    EXPECT_EQ(Bits(id, 29, 20), 987u);

    // Two ids of one moment differ by the counter alone.
    const auto moment = At(2027, 1, 2, 3, 4, 5, 6000);
    const uint64_t first = UT_MakeTimeStampId(moment);
    const uint64_t second = UT_MakeTimeStampId(moment);
    EXPECT_EQ(first >> 20, second >> 20);
    // The low 20 bits act as a counter, one higher on the second call and wrapping at 2^20.
    EXPECT_EQ(Bits(second, 19, 0), (Bits(first, 19, 0) + 1) & 0xFFFFF);
    EXPECT_EQ(Bits(first, 29, 20), 6u);

    // 16:05 on one day and 00:05 on the next differ in their time fields.
    const uint64_t afternoon = UT_MakeTimeStampId(At(2026, 3, 14, 16, 5, 0, 250000)) >> 20;
    const uint64_t nextNight = UT_MakeTimeStampId(At(2026, 3, 15, 0, 5, 0, 250000)) >> 20;
    EXPECT_NE(afternoon, nextNight);
    EXPECT_EQ(Bits(afternoon << 20, 46, 42), 16u);
    EXPECT_EQ(Bits(nextNight << 20, 46, 42), 0u);
    EXPECT_EQ(Bits(nextNight << 20, 51, 47), 15u);
}

TEST_F(UtcFixture, TimeStampIdFollowsLocalTime)
{
    // At two hours east, 23:00 UTC on 30 June is 01:00 on 1 July locally, so month reads 7, day 1
    // and hour 1.
    setenv("TZ", "UTC-2", 1); // two hours east of Greenwich
    tzset();
    const uint64_t id = UT_MakeTimeStampId(At(2026, 6, 30, 23, 0, 0, 0));
    EXPECT_EQ(Bits(id, 55, 52), 7u);
    EXPECT_EQ(Bits(id, 51, 47), 1u);
    EXPECT_EQ(Bits(id, 46, 42), 1u);
}
