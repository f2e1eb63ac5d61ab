/*
 * Feeds PlistXml_Read malformed, truncated, randomly damaged and oversized input and requires it
 * to return a value or throw PlistError, never crash or throw anything else. Random inputs use
 * fixed seeds, so each run tries the same cases.
 */
#include "PropertyList/PlistXml.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Either a value or a PlistError; anything else (a crash, another exception)
// fails the test.
void ReadQuietly(const std::string& xml)
{
    try {
        // The result is discarded; only the absence of a crash or foreign exception matters.
        PlistXml_Read(xml);
    } catch (const PlistError&) {
    }
}

std::string Sample()
{
    PlistValue::Data bytes(300);
    // Byte values wrap at 256, giving varied data for the base64 section.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    return PlistXml_Write(PlistValue::Dictionary{
        {"Array", PlistValue::Array{1, -2.5, true, "text", PlistDate{978307200}}},
        {"Data", bytes},
        {"Nested", PlistValue::Dictionary{{"Deeper", PlistValue::Array{PlistValue::Dictionary{}}}}},
    });
}

TEST(PlistXmlHostile, DeepNestingIsRefusedNotOverflowed)
{
    for (const char* tag : {"array", "dict"}) {
        std::string xml = "<plist>";
        const int depth = 200000;
        for (int i = 0; i < depth; ++i)
            xml += std::string(tag == std::string("dict") ? "<dict><key>k</key>" : "<array>");
        for (int i = 0; i < depth; ++i)
            xml += std::string("</") + tag + ">";
        xml += "</plist>";
        EXPECT_THROW(PlistXml_Read(xml), PlistError);
    }
}

TEST(PlistXmlHostile, EveryTruncationIsAValueOrAnError)
{
    const std::string xml = Sample();
    // Every prefix of the sample, from the empty string up to one byte short, is read.
    for (std::size_t n = 0; n < xml.size(); ++n)
        ReadQuietly(xml.substr(0, n));
}

TEST(PlistXmlHostile, FlippedBytesAreAValueOrAnError)
{
    const std::string xml = Sample();
    std::mt19937 random(12345);
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = xml;
        // Between one and four randomly chosen bytes are overwritten per round.
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i)
            damaged[random() % damaged.size()] = static_cast<char>(random());
        ReadQuietly(damaged);
    }
}

TEST(PlistXmlHostile, GarbageIsAnError)
{
    std::mt19937 random(99);
    for (int round = 0; round < 200; ++round) {
        std::string garbage(random() % 2000, '\0');
        for (char& c : garbage)
            c = static_cast<char>(random());
        ReadQuietly(garbage);
    }
    // Each of these oversized or all-NUL inputs must throw PlistError.
    EXPECT_THROW(PlistXml_Read(std::string(1000, '\0')), PlistError);
    EXPECT_THROW(PlistXml_Read("<plist><integer>" + std::string(100000, '9') + "</integer></plist>"), PlistError);
    EXPECT_THROW(PlistXml_Read("<plist><data>" + std::string(100001, 'A') + "</data></plist>"), PlistError);
    EXPECT_THROW(PlistXml_Read("<plist><date>" + std::string(100000, '2') + "</date></plist>"), PlistError);
}

} // namespace
