/*
 * Exercises UT_String, a shared copy-on-write string whose c_str gives UTF-8. It counts in two
 * ways: byte offsets for char searches and substrings, and UTF-16 code units for UTF-16 searches,
 * SetAt and ordering. Invalid input yields an empty string or leaves the string as it was. Case
 * mapping turns ß into SS and does not depend on the locale.
 */
#include "String/UT_String.h"

#include <gtest/gtest.h>

TEST(UTStringCore, CopyIsUnaffectedByAppendOnOriginal)
{
    UT_String a("abc");
    UT_String b(a);
    // Copying shares one buffer, so the append below must first give a its own copy.
    EXPECT_EQ(a.ShareCount(), 2);
    a += "def";
    EXPECT_STREQ(b.c_str(), "abc");
    EXPECT_STREQ(a.c_str(), "abcdef");
}

TEST(UTStringCore, CopyIsUnaffectedByEveryKindOfChange)
{
    const UT_String original("straße");
    UT_String upper(original), set(original), appended(original), formatted(original);
    upper.MakeUpper();
    set.SetAt(0, 'S');
    appended += std::u16string(u"!");
    formatted.Format("%d", 7);
    EXPECT_STREQ(original.c_str(), "straße");
    EXPECT_STREQ(upper.c_str(), "STRASSE");
    EXPECT_STREQ(set.c_str(), "Straße");
    EXPECT_STREQ(appended.c_str(), "straße!");
    EXPECT_STREQ(formatted.c_str(), "7");
}

TEST(UTStringCore, SelfAssignmentAndSelfAppend)
{
    UT_String s("abc");
    const UT_String& alias = s;
    s = alias;
    EXPECT_STREQ(s.c_str(), "abc");
    // Appending the string to itself through an alias doubles it.
    s += alias;
    EXPECT_STREQ(s.c_str(), "abcabc");
}

TEST(UTStringCore, SubstringsAndSearch)
{
    const UT_String abc("abc");
    // Counts that run past the end are clipped, so from index 1 only two bytes remain.
    EXPECT_STREQ(abc.Mid(1, 10).c_str(), "bc");
    EXPECT_STREQ(abc.Mid(3).c_str(), "");
    EXPECT_STREQ(abc.Right(0).c_str(), "");
    EXPECT_STREQ(abc.Right(1).c_str(), "c");
    EXPECT_STREQ(abc.Right(3).c_str(), "");
    EXPECT_STREQ(abc.Right(4).c_str(), "");
    EXPECT_EQ(abc.Find(""), 0);
    EXPECT_EQ(abc.Find('\0'), 0);
    // An empty pattern is found at 0 in a non-empty string but is not found at all in an empty
    // one.
    EXPECT_EQ(UT_String().Find(""), -1);
    EXPECT_EQ(UT_String().ReverseFind('a'), -1);
    EXPECT_EQ(UT_String('x', 0).GetLength(), 0);
    EXPECT_EQ(UT_String('x', -2).GetLength(), 0);
    // Repeating the zero character gives an empty string, the same as a count of zero or less.
    EXPECT_EQ(UT_String('\0', 3).GetLength(), 0);
    EXPECT_STREQ(UT_String('x', 3).c_str(), "xxx");
}

// Offsets count UTF-8 bytes: "é" takes two.
TEST(UTStringCore, ByteOffsetsOnNonAsciiText)
{
    const UT_String path("/é/b.é");
    EXPECT_EQ(UT_String("é").GetLength(), 2);
    // The bytes are / at 0, é at 1–2, / at 3, b at 4, . at 5 and é at 6–7, eight in all.
    EXPECT_EQ(path.GetLength(), 8);
    EXPECT_EQ(path.Find('/'), 0);
    EXPECT_EQ(path.Find("/b"), 3);
    EXPECT_EQ(path.Find("é"), 1);
    EXPECT_EQ(path.Find('x'), -1);
    EXPECT_EQ(path.ReverseFind('/'), 3);
    EXPECT_EQ(path.ReverseFind('.'), 5);
    EXPECT_STREQ(path.Mid(path.ReverseFind('/') + 1).c_str(), "b.é");
    EXPECT_STREQ(path.Mid(1, 2).c_str(), "é");
    EXPECT_STREQ(path.Right(2).c_str(), "é");
    EXPECT_STREQ(path.Right(3).c_str(), ".é");
    // Cuts inside "é" drop its bytes instead of yielding broken text.
    EXPECT_STREQ(path.Mid(2, 3).c_str(), "/b");
    EXPECT_STREQ(path.Mid(0, 2).c_str(), "/");
}

TEST(UTStringCore, FindOnUtf16CountsCodeUnits)
{
    const UT_String s("é😀z");
    // In UTF-16, é is one unit and 😀 is two (indices 1 and 2), so z is at 3. In UTF-8 the same z
    // is at byte 6, after 2 + 4 bytes.
    EXPECT_EQ(s.Find(std::u16string(u"z")), 3);
    EXPECT_EQ(s.Find(std::u16string(u"😀")), 1);
    EXPECT_EQ(s.Find(std::u16string(u"q")), -1);
    // Unlike the char overload, an empty UTF-16 pattern is never found.
    EXPECT_EQ(s.Find(std::u16string()), -1);
    EXPECT_EQ(s.Find("z"), 6);
}

TEST(UTStringCore, SetAtCountsCodeUnits)
{
    struct Case {
        int index;
        char c;
        const char* expected;
    };
    const Case cases[] = {
        {0, 'E', "E😀z"}, {3, '!', "é😀!"},
        {1, '?', "é?z"}, {2, '?', "é?z"}, // either half of a pair replaces the character
        {4, '!', "é😀z"}, {-1, '!', "é😀z"}, {0, '\0', "é😀z"}, {0, '\xE9', "é😀z"},
    };
    // Index 4 lies past the four code units and -1 lies before them. A zero char or a non-ASCII
    // char leaves the text unchanged.
    for (const Case& c : cases) {
        UT_String s("é😀z");
        s.SetAt(c.index, c.c);
        EXPECT_STREQ(s.c_str(), c.expected) << c.index;
    }
    UT_String ascii("abc");
    ascii.SetAt(1, 'X');
    EXPECT_STREQ(ascii.c_str(), "aXc");
}

TEST(UTStringCore, InvalidUtf8ConvertsToNothing)
{
    // Each sequence is rejected as a whole, so no partly decoded text survives.
    for (const char* bad : {"\xC3", "a\xFF", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"})
        EXPECT_TRUE(UT_String(bad).IsEmpty()) << bad;
    EXPECT_TRUE(UT_String('\xE9', 3).IsEmpty());
    UT_String s("ok");
    s += "\xE9";
    s += '\xE9';
    // Appending invalid bytes, an invalid char or a lone surrogate adds nothing and keeps what was
    // already there.
    s += std::u16string(1, u'\xD800');
    EXPECT_STREQ(s.c_str(), "ok");
    EXPECT_TRUE(UT_String(std::u16string(1, u'\xDC00')).IsEmpty());
    // Naming UTF-8 explicitly rejects invalid bytes just as the plain constructor does.
    EXPECT_TRUE(UT_String("caf\xE9", 4, kUT_TextEncodingUTF8).IsEmpty());
    EXPECT_TRUE(UT_String(static_cast<const char*>(nullptr)).IsEmpty());
}

TEST(UTStringCore, ByteBuffersAndEncodings)
{
    EXPECT_STREQ(UT_String("caf\x8E", 4, kUT_TextEncodingMacRoman).c_str(), "café");
    EXPECT_STREQ(UT_String("\xA5\xD2x\xD3", 4, kUT_TextEncodingMacRoman).c_str(), "•“x”");
    // An explicit length does not carry text past an embedded zero; conversion stops there with
    // MacRoman and with the default.
    EXPECT_STREQ(UT_String("ab\0cd", 5, kUT_TextEncodingMacRoman).c_str(), "ab");
    EXPECT_STREQ(UT_String("ab\0cd", 5).c_str(), "ab");
    // The length counts bytes: é takes two, so "café" is five.
    EXPECT_STREQ(UT_String("café", 5, kUT_TextEncodingUTF8).c_str(), "café");
    EXPECT_STREQ(UT_String(std::u16string(u"h\u00e9\U0001F600")).c_str(), "hé😀");
    EXPECT_EQ(UT_String("hé😀").ToUTF16(), u"h\u00e9\U0001F600");
}

TEST(UTStringCore, CaseMappingIsFullAndLocaleFree)
{
    UT_String s("straße ÉCOLE i");
    s.MakeUpper();
    EXPECT_STREQ(s.c_str(), "STRASSE ÉCOLE I");
    s.MakeLower();
    // Lower-casing does not bring ß back, so the round trip ends as strasse.
    EXPECT_STREQ(s.c_str(), "strasse école i");
}

// Ordering is by UTF-16 code units: U+1F600 is stored as D83D DE00 and so
// orders before U+FF5E, although its code point is larger.
TEST(UTStringCore, CompareOrdersByUtf16CodeUnits)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"a", "b", -1}, {"b", "a", 1}, {"a", "a", 0}, {"a", "ab", -1}, {"", "a", -1}, {"", "", 0},
        {"z", "é", -1}, {"😀", "～", -1}, {"x😀", "x～", -1}, {"～", "😀", 1}, {"😀", "😁", -1},
        {"\uE000", "😀", 1}, {"\uD7FF", "😀", -1}, {"A", "a", -1},
    };
    // Each case must give the same sign through the char, UT_String and UTF-16 overloads; "A"
    // before "a" is plain code-unit order.
    for (const Case& c : cases) {
        const UT_String a(c.a);
        EXPECT_EQ(a.Compare(c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(a.Compare(UT_String(c.b)), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(a.Compare(UT_String(c.b).ToUTF16()), c.expected) << c.a << " vs " << c.b;
    }
    EXPECT_TRUE(UT_String("😀") < UT_String("～"));
    // The operators accept char text or UTF-16 on either side of a UT_String.
    EXPECT_TRUE("～" > UT_String("😀"));
    EXPECT_TRUE(UT_String("é") == std::u16string(u"é"));
    EXPECT_TRUE(std::u16string(u"b") > UT_String("a"));
}

TEST(UTStringCore, CompareNoCaseFoldsCase)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"ABC", "abc", 0}, {"ÉCOLE", "école", 0}, {"STRASSE", "straße", 0}, {"ABC", "abd", -1},
        {"abd", "ABC", 1}, {"a", "AB", -1}, {"😀", "～", -1},
    };
    // Folding is full as well, so STRASSE and straße compare equal.
    for (const Case& c : cases) {
        const UT_String a(c.a);
        EXPECT_EQ(a.CompareNoCase(c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(a.CompareNoCase(UT_String(c.b)), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(a.CompareNoCase(UT_String(c.b).ToUTF16()), c.expected) << c.a << " vs " << c.b;
    }
    // Equality stays case-sensitive; only CompareNoCase folds case.
    EXPECT_NE(UT_String("ABC"), UT_String("abc"));
}

TEST(UTStringCore, FileSystemRepresentation)
{
    // An empty string gives an empty C string, not a null pointer.
    EXPECT_STREQ(UT_String().GetFileSystemRepresentation(), "");
    // A UTF-8 path comes back byte for byte.
    EXPECT_STREQ(UT_String("/tmp/é").GetFileSystemRepresentation(), "/tmp/é");
}
