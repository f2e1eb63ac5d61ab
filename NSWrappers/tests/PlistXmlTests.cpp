/*
 * Tests the XML property-list reader and writer, the Base64 helpers, and PlistValue's accessors.
 * RoundTrip writes a value and reads it back, so both directions are checked together; other tests
 * pin the writer's exact form, the lenient forms the reader takes, and the message each kind of
 * bad input throws with.
 */
#include "TestPaths.h"
#include "PropertyList/Base64.h"
#include "PropertyList/PlistXml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Dict = PlistValue::Dictionary;
using Array = PlistValue::Array;

PlistValue::Data AllBytes()
{
    PlistValue::Data bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i));
    return bytes;
}

PlistValue RoundTrip(const PlistValue& value) { return PlistXml_Read(PlistXml_Write(value)); }

TEST(PlistXml, EveryKindRoundTrips)
{
    // Strings with blanks, markup characters and control characters, the int64 and double limits,
    // infinities and date extremes all must survive a round trip unchanged.
    const std::vector<PlistValue> cases = {
        Dict{},
        Array{},
        "",
        "plain",
        "  leading and trailing blanks  ",
        "   ",
        "markup <b> & \"quotes\" 'apos' ]]>",
        "tab\there\nnew line\r\ncarriage return\rbare",
        "control \x01\x1f characters",
        "Zoë — 日本語 🎬",
        0,
        -1,
        std::numeric_limits<std::int64_t>::max(),
        std::numeric_limits<std::int64_t>::min(),
        0.1,
        -0.0,
        1.0,
        1e300,
        5e-324,
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        true,
        false,
        PlistValue::Data{},
        PlistValue::Data{0},
        PlistValue::Data{0, 1},
        AllBytes(),
        PlistDate{0},
        PlistDate{978307200},
        PlistDate{-62167219200}, // 0000-01-01
        PlistDate{253402300799}, // 9999-12-31T23:59:59
        PlistDate{-1},
    };
    for (const PlistValue& value : cases) {
        SCOPED_TRACE(PlistXml_Write(value));
        EXPECT_EQ(RoundTrip(value), value);
        // Inside containers as well, where the writer indents.
        const PlistValue inArray = Array{value, value};
        EXPECT_EQ(RoundTrip(inArray), inArray);
        const PlistValue inDict = Dict{{"k", value}};
        EXPECT_EQ(RoundTrip(inDict), inDict);
    }
}

TEST(PlistXml, NegativeZeroAndNanKeepTheirNature)
{
    // Sign of zero and NaN are checked on the read double itself, since comparison by equality
    // would not show them.
    const double zero = *RoundTrip(-0.0).AsReal();
    EXPECT_TRUE(std::signbit(zero));
    EXPECT_TRUE(std::isnan(*RoundTrip(std::nan("")).AsReal()));
}

TEST(PlistXml, NestedContainersRoundTrip)
{
    const PlistValue value = Dict{
        {"Array", Array{1, "two", 3.5, true, Array{}, Dict{}, Array{Array{Array{}}}}},
        {"Nested", Dict{{"Inner", Dict{{"Deep", Array{"a", Dict{{"b", 1}}}}}}}},
        {"", "empty key"},
        {"Unicode ключ", PlistValue::Data{1, 2, 3}},
    };
    EXPECT_EQ(RoundTrip(value), value);
}

TEST(PlistXml, WritesTheAppleFormWithSortedKeysAndShortestReals)
{
    const std::string xml = PlistXml_Write(Dict{{"b", 0.1}, {"a", true}, {"c", Array{}}});
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    EXPECT_NE(xml.find("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\""), std::string::npos);
    EXPECT_NE(xml.find("<plist version=\"1.0\">"), std::string::npos);
    // Keys come out sorted even though the dictionary was built as b, a, c.
    EXPECT_LT(xml.find("<key>a</key>"), xml.find("<key>b</key>"));
    EXPECT_LT(xml.find("<key>b</key>"), xml.find("<key>c</key>"));
    // Reals are written in their shortest form, "0.1" rather than a longer expansion.
    EXPECT_NE(xml.find("<real>0.1</real>"), std::string::npos);
    EXPECT_NE(xml.find("<true/>"), std::string::npos);
    EXPECT_NE(xml.find("<array/>"), std::string::npos);
}

// Written by Python's plistlib: our reader must agree with another tool.
TEST(PlistXml, ReadsAListWrittenByAnotherTool)
{
    const PlistValue value = PlistXml_ReadFile((TestDataDir() + "/plistlib.plist").c_str());
    const PlistValue expected = Dict{
        {"Array", Array{1, "two", 3.5, true, false, Array{}, Dict{}}},
        {"Data", AllBytes()},
        {"Date", PlistDate{978307200}},
        {"Empty", ""},
        {"Large", std::numeric_limits<std::int64_t>::max()},
        {"Negative", std::numeric_limits<std::int64_t>::min()},
        {"Point", 0.1},
        {"Nested", Dict{{"Inner", Dict{{"Deep", Array{"a", Dict{{"b", 1}}}}}}}},
        {"Unicode", "Zoë — 日本語 🎬 <&>"},
        {"Zero", 0},
    };
    EXPECT_EQ(value, expected);
}

TEST(PlistXml, ReadsTheLenientFormsOthersWrite)
{
    const auto read = [](const std::string& body) {
        return PlistXml_Read("<plist version=\"1.0\">" + body + "</plist>");
    };
    // The reader trims blanks, accepts hex and a plus sign, maps "-infinity" and an overflowing
    // exponent to infinities, joins CDATA and entities, and skips whitespace inside base64 ("AA EC
    // Aw" decodes to 0, 1, 2, 3).
    EXPECT_EQ(read("<integer> 42 </integer>"), PlistValue(42));
    EXPECT_EQ(read("<integer>0x1F</integer>"), PlistValue(31));
    EXPECT_EQ(read("<integer>+7</integer>"), PlistValue(7));
    EXPECT_EQ(read("<real>1e3</real>"), PlistValue(1000.0));
    EXPECT_EQ(read("<real>-infinity</real>"), PlistValue(-std::numeric_limits<double>::infinity()));
    EXPECT_EQ(read("<real>1e999</real>"), PlistValue(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(read("<string>a<![CDATA[<b>]]>&amp;c</string>"), PlistValue("a<b>&c"));
    EXPECT_EQ(read("<string/>"), PlistValue(""));
    EXPECT_EQ(read("<data>AA\n  EC\tAw</data>"), PlistValue(PlistValue::Data{0, 1, 2, 3}));
    // With a repeated key, the later value wins.
    EXPECT_EQ(read("<dict><key>k</key><integer>1</integer><key>k</key><integer>2</integer></dict>"),
              PlistValue(Dict{{"k", 2}}));
    EXPECT_EQ(read("<dict><!-- note --><key>k</key><true/></dict>"), PlistValue(Dict{{"k", true}}));
}

TEST(PlistXml, BadInputIsAClearError)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "malformed XML"},
        {"<plist><dict>", "malformed XML"},
        {"not xml at all", "malformed XML"},
        {"<dict></dict>", "not <plist>"},
        {"<plist/>", "holds no value"},
        {"<plist><true/><false/></plist>", "more than one value"},
        {"<plist><dict/></plist><plist/>", "more than one root"},
        {"<plist><number>1</number></plist>", "unknown tag <number>"},
        {"<plist><array><integer>1</integer><foo/></array></plist>", "unknown tag <foo>"},
        {"<plist><dict><key>k</key></dict></plist>", "has no value"},
        {"<plist><dict><string>v</string></dict></plist>", "expected <key>"},
        {"<plist><dict>text<key>k</key><true/></dict></plist>", "unexpected text"},
        {"<plist><string>a<b/></string></plist>", "unexpected <b>"},
        {"<plist><integer>12x</integer></plist>", "bad integer"},
        {"<plist><integer></integer></plist>", "bad integer"},
        {"<plist><integer>9223372036854775808</integer></plist>", "out of range"},
        {"<plist><integer>-9223372036854775809</integer></plist>", "out of range"},
        {"<plist><real>1.5.2</real></plist>", "bad real"},
        {"<plist><real>--1</real></plist>", "bad real"},
        {"<plist><true>yes</true></plist>", "holds text"},
        {"<plist><data>A</data></plist>", "bad base64"},
        {"<plist><data>AB=C</data></plist>", "bad base64"},
        {"<plist><data>A*BC</data></plist>", "bad base64"},
        {"<plist><date>2001-02-29T00:00:00Z</date></plist>", "bad date"},
        {"<plist><date>2001-01-01 00:00:00</date></plist>", "bad date"},
        {"<plist><date>2001-01-01T24:00:00Z</date></plist>", "bad date"},
    };
    for (const auto& [xml, message] : cases) {
        SCOPED_TRACE(xml);
        try {
            PlistXml_Read(xml);
            // Reaching here means no exception was thrown; a non-PlistError exception would fail
            // the test on its own.
            ADD_FAILURE() << "no error";
        } catch (const PlistError& e) {
            // Only a substring of the message is required, so the reader may add context around
            // it.
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST(PlistXml, RefusesToWriteWhatTheFormatCannotHold)
{
    // Embedded NULs are refused both in string values and in keys.
    EXPECT_THROW(PlistXml_Write(std::string("a\0b", 3)), PlistError);
    EXPECT_THROW(PlistXml_Write(Dict{{std::string("k\0", 2), 1}}), PlistError);
    EXPECT_THROW(PlistXml_Write(PlistDate{253402300800}), PlistError); // year 10000
}

TEST(PlistXml, MissingFileIsAnError) { EXPECT_THROW(PlistXml_ReadFile("/nonexistent/x.plist"), PlistError); }

TEST(Base64, KnownVectors)
{
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(plain.data());
        EXPECT_EQ(Base64_Encode(bytes, plain.size()), encoded);
        EXPECT_EQ(Base64_Decode(encoded), std::vector<std::uint8_t>(bytes, bytes + plain.size()));
    }
}

TEST(PlistValue, NumberReadsEveryNumericKind)
{
    EXPECT_EQ(PlistValue(3).Number(), 3.0);
    EXPECT_EQ(PlistValue(2.5).Number(), 2.5);
    // Number reads integers, reals and booleans as double and gives an empty result for a string,
    // even one holding a number.
    EXPECT_EQ(PlistValue(true).Number(), 1.0);
    EXPECT_FALSE(PlistValue("3").Number());
    EXPECT_EQ(PlistValue(Dict{{"a", 1}}).Find("a")->Number(), 1.0);
    // Find on a non-dictionary returns nullptr rather than failing.
    EXPECT_EQ(PlistValue(Array{}).Find("a"), nullptr);
}

} // namespace

// Resource dictionaries give whole numbers as numbers or as texts that start
// with one; anything else reads as missing.
TEST(PlistValue, FindIntegerAndFindStringReadResourceEntries)
{
    const PlistValue dictionary = Dict{{"n", 7}, {"r", 2.9}, {"t", "12 px"}, {"b", true}, {"x", Array{}}, {"s", "hi"}};
    EXPECT_EQ(dictionary.FindInteger("n"), 7);
    // Reals truncate toward zero, texts give their leading number ("12 px" gives 12), and true
    // reads as 1; arrays and missing keys read as nullopt.
    EXPECT_EQ(dictionary.FindInteger("r"), 2);
    EXPECT_EQ(dictionary.FindInteger("t"), 12);
    EXPECT_EQ(dictionary.FindInteger("b"), 1);
    EXPECT_EQ(dictionary.FindInteger("x"), std::nullopt);
    EXPECT_EQ(dictionary.FindInteger("missing"), std::nullopt);
    ASSERT_NE(dictionary.FindString("s"), nullptr);
    EXPECT_EQ(*dictionary.FindString("s"), "hi");
    // FindString returns a pointer only for string entries, so a number gives nullptr.
    EXPECT_EQ(dictionary.FindString("n"), nullptr);
    EXPECT_EQ(PlistValue(Array{}).FindString("s"), nullptr);
}
