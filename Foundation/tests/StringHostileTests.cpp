/*
 * Feeds random byte strings into UT_String constructors with several encodings and into Formatted,
 * then checks that each result is well-formed UTF-8. Well-formedness is judged by a round trip
 * through UTF-16 that must give back the same bytes. Each string is also cut, overwritten,
 * appended to, upper-cased, compared and searched at random offsets. Some of these calls have
 * their results thrown away, because only the call itself is being exercised. Fixed seeds make
 * each run see the same inputs.
 */
#include "String/UT_String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

// Archive readers hand untrusted bytes to UT_String; whatever they hold, the
// result is well-formed text and every byte operation stays in bounds.
namespace {

std::string RandomBytes(std::mt19937& random, size_t length)
{
    // Bias towards lead and continuation bytes so that near-valid sequences
    // (truncated, overlong, surrogate) turn up often.
    static const unsigned char interesting[] = {0x00, 0x2F, 0x41, 0x7F, 0x80, 0xA9, 0xBF, 0xC0, 0xC3,
                                                0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    std::string bytes(length, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random() % 2 ? interesting[random() % sizeof interesting] : random() % 256);
    return bytes;
}

bool IsWellFormed(const UT_String& s)
{
    // Invalid UTF-8 would be altered or dropped on the way through UTF-16, so equal bytes show the
    // stored text was already valid.
    return UT_String(s.ToUTF16()).str() == s.str();
}

} // namespace

TEST(StringHostile, GarbageBytesGiveWellFormedText)
{
    // A fixed seed replays the same inputs on every run, so a failure can be reproduced.
    std::mt19937 random(20261214);
    for (int round = 0; round < 4000; ++round) {
        // Lengths run from 0 to 23, so the empty string is covered too.
        const std::string bytes = RandomBytes(random, random() % 24);
        const int count = static_cast<int>(bytes.size());
        for (const UT_String& s : {UT_String(bytes.data(), count), UT_String(bytes.data(), count, kUT_TextEncodingUTF8),
                                   UT_String(bytes.data(), count, kUT_TextEncodingMacRoman),
                                   UT_String(bytes.data(), count, static_cast<UT_TextEncoding>(12345))}) {
            ASSERT_TRUE(IsWellFormed(s));
            const int length = s.GetLength();
            // Offsets stay inside the text, but the counts for Mid and Right and the index for
            // SetAt go up to 7 and may run past the end.
            const int offset = length ? static_cast<int>(random() % static_cast<unsigned>(length)) : 0;
            ASSERT_TRUE(IsWellFormed(s.Mid(offset, static_cast<int>(random() % 8))));
            ASSERT_TRUE(IsWellFormed(s.Right(static_cast<int>(random() % 8))));
            UT_String changed(s);
            changed.SetAt(static_cast<int>(random() % 8), 'x');
            changed += bytes.c_str();
            changed.MakeUpper();
            ASSERT_TRUE(IsWellFormed(changed));
            const std::string other = RandomBytes(random, random() % 8);
            const int order = s.Compare(other.c_str());
            // Compare must return exactly -1, 0 or 1, not just any int with the right sign.
            ASSERT_TRUE(order >= -1 && order <= 1);
            (void)s.CompareNoCase(other.c_str());
            (void)s.Find(other.c_str());
            (void)s.GetLastPathComponent();
            (void)s.DeletingPathExtension();
        }
    }
}

TEST(StringHostile, FormatsWithGarbageText)
{
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string format = RandomBytes(random, random() % 16);
        // Removing every % leaves the appended %s as the only specifier, so the format never asks
        // for more arguments than the one passed.
        format.erase(std::remove(format.begin(), format.end(), '%'), format.end());
        format += "%s";
        const std::string argument = RandomBytes(random, random() % 16);
        const UT_String text = UT_String::Formatted(format.c_str(), argument.c_str());
        ASSERT_TRUE(IsWellFormed(text));
    }
}
