/*
 * Checks UT_String::Formatted and the calls built on it against printf-style rules. Two helpers
 * format the same arguments, one with std::snprintf into a 256-byte buffer and one with
 * UT_String::Formatted, so most number cases compare the two outputs directly. Conversions the C
 * library lacks or prints differently (%@, %S, %C, %P, %q, %D and null pointers) are checked
 * against literal strings instead. Later tests cover text that must stay valid UTF-8, positional
 * and star arguments, malformed specifiers kept as text, in-place Format, and localized lookups
 * that fall back on the key.
 */
#include "String/UT_String.h"
#include "Text/LocalizedText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

namespace {

template <typename... Args>
std::string CLibrary(const char* format, Args... args)
{
    // snprintf truncates anything past 255 characters and always ends the buffer with a NUL, so
    // every case here is kept short.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

template <typename... Args>
std::string Ours(const char* format, Args... args)
{
    // str() turns the result into std::string, so EXPECT_EQ can compare it with CLibrary's output
    // and with literals.
    return UT_String::Formatted(format, args...).str();
}

} // namespace

// Numbers come out as the C library writes them.
TEST(StringFormat, NumbersMatchTheCLibrary)
{
    EXPECT_EQ(Ours("%d|%5d|%-5d|%05d|%+d|% d", 42, 42, 42, 42, 42, 42),
              CLibrary("%d|%5d|%-5d|%05d|%+d|% d", 42, 42, 42, 42, 42, 42));
    EXPECT_EQ(Ours("%x %X %#x %o %#o %u", 255u, 255u, 255u, 8u, 8u, 4000000000u),
              CLibrary("%x %X %#x %o %#o %u", 255u, 255u, 255u, 8u, 8u, 4000000000u));
    // INT_MIN is the one int whose magnitude has no positive int; %.3d pads 7 with zeros to 007.
    EXPECT_EQ(Ours("%i %.3d %i", INT_MIN, 7, -1), CLibrary("%i %.3d %i", INT_MIN, 7, -1));
    // 2.005 has no exact binary form, so %.2f must round the stored double exactly as snprintf
    // does, and %a prints it in hexadecimal.
    EXPECT_EQ(Ours("%f %.2f %10.3f %-10.1f| %e %E %g %G %a", 3.14159, 2.005, -1.5, 0.25, 12345.678, 1e-10, 0.0001,
                   1e20, 1.0),
              CLibrary("%f %.2f %10.3f %-10.1f| %e %E %g %G %a", 3.14159, 2.005, -1.5, 0.25, 12345.678, 1e-10,
                       0.0001, 1e20, 1.0));
    EXPECT_EQ(Ours("%Lf", 1.25L), CLibrary("%Lf", 1.25L));
    // Values above 0x7F given to %c are expected to come out as a UTF-8 character, here é, not as
    // a lone raw byte.
    EXPECT_EQ(Ours("%c%c%c", 'o', 'k', 0x8E), "oké");
    int local = 0;
    EXPECT_EQ(Ours("%p", &local), CLibrary("%p", &local));
    // The null pointer is pinned to 0x0 rather than compared with snprintf.
    EXPECT_EQ(Ours("%p", static_cast<void*>(nullptr)), "0x0");
    EXPECT_EQ(Ours("100%% %d", 1), "100% 1");
}

TEST(StringFormat, LengthModifiers)
{
    // 70000 and 300 do not fit in short and char, so %h and %hh must cut the promoted int down the
    // way the C library does.
    EXPECT_EQ(Ours("%hd %hu %hhd %hhu", 70000, 70000, 300, 300), CLibrary("%hd %hu %hhd %hhu", 70000, 70000, 300, 300));
    EXPECT_EQ(Ours("%ld %lu", LONG_MIN, ULONG_MAX), CLibrary("%ld %lu", LONG_MIN, ULONG_MAX));
    // %q is expected to act as ll; the results are pinned to literal text.
    EXPECT_EQ(Ours("%qd %qu %lld %llx", -5000000000LL, 18000000000000000000ULL, LLONG_MIN, 0xFEDCBA9876543210ULL),
              "-5000000000 18000000000000000000 -9223372036854775808 fedcba9876543210");
    // %D, %U and %O act as long decimal, unsigned decimal and octal, so 8 prints as 10; 1 << 40
    // needs a 64-bit size_t.
    EXPECT_EQ(Ours("%zu %D %U %O", static_cast<size_t>(1) << 40, -7L, 7UL, 8UL), "1099511627776 -7 7 10");
}

TEST(StringFormat, TextConversions)
{
    const UT_String value("é");
    const UT_String* none = nullptr;
    // %@ takes a pointer to UT_String, and a null pointer prints (null).
    EXPECT_EQ(Ours("[%@] [%@]", &value, none), "[é] [(null)]");
    // Width counts characters, not bytes: é is two UTF-8 bytes yet gets three spaces to reach a
    // width of four.
    EXPECT_EQ(Ours("[%4@] [%-4@]", &value, &value), "[   é] [é   ]");
    // %.3s stops after three characters, hél, without splitting é's two bytes, and %5s pads é with
    // four spaces.
    EXPECT_EQ(Ours("[%s] [%s] [%.3s] [%5s]", "héllo", static_cast<const char*>(nullptr), "héllo", "é"),
              "[héllo] [(null)] [hél] [    é]");
    // Text that is not valid UTF-8 is dropped whole rather than copied, so the brackets stay
    // empty.
    EXPECT_EQ(Ours("[%s]", "bad\xFF"), "[]");
    // Three characters in four UTF-16 units: h, é and a surrogate pair.
    const char16_t* utf16 = u"h\u00e9\U0001F600";
    EXPECT_EQ(Ours("[%S] [%S] [%ls]", utf16, static_cast<const char16_t*>(nullptr), utf16), "[hé😀] [(null)] [hé😀]");
    // Precision counts UTF-16 units and never splits a surrogate pair.
    EXPECT_EQ(Ours("[%.3S] [%.4S]", utf16, utf16), "[hé] [hé😀]");
    // %C takes a single UTF-16 unit; a lone surrogate such as 0xD800 prints nothing, and width
    // pads as it does for strings.
    EXPECT_EQ(Ours("[%C] [%C] [%3C]", 0x00E9, 0xD800, 'x'), "[é] [] [  x]");
    // The leading 4 is the length, so only four bytes are read and the trailing X must not appear.
    const unsigned char pascal[] = {4, 'c', 'a', 'f', 0x8E, 'X'};
    const unsigned char empty[] = {0};
    EXPECT_EQ(Ours("[%P] [%P] [%P]", pascal, empty, static_cast<const unsigned char*>(nullptr)), "[café] [] [(null)]");
}

TEST(StringFormat, PositionalArguments)
{
    EXPECT_EQ(Ours("%2$s %1$s", "world", "hello"), "hello world");
    // One argument can be used twice, and positions need not follow the argument order: 7 is
    // argument 2 both times.
    EXPECT_EQ(Ours("%2$d %1$.1f %2$d", 1.5, 7), "7 1.5 7");
    const UT_String disk("Disk");
    EXPECT_EQ(Ours("%3$@ has %1$lld items and %2$.2f GB", 12LL, 1.25, &disk),
              "Disk has 12 items and 1.25 GB");
    // A star takes an int from the argument list before the value it applies to.
    EXPECT_EQ(Ours("[%*d] [%-*d] [%.*f]", 5, 42, 4, 42, 2, 3.14159), "[   42] [42  ] [3.14]");
    // A negative star width acts as the - flag with width 4.
    EXPECT_EQ(Ours("[%*d]", -4, 1), "[1   ]");
    // %2$*1$d takes the width 6 from argument 1 and the value 9 from argument 2.
    EXPECT_EQ(Ours("[%2$*1$d]", 6, 9), "[     9]");
}

TEST(StringFormat, OddFormatsStayAsText)
{
    EXPECT_EQ(Ours("50%"), "50%");
    // An unknown conversion stays as literal text and uses no argument, so 3 still reaches %d.
    EXPECT_EQ(Ours("%k %d", 3), "%k 3");
    // Position 0 is invalid and stays as text; the following %d takes the first argument, 4.
    EXPECT_EQ(Ours("%0$d %d", 4), "%0$d 4");
    int written = 99;
    // %n writes nothing: the output is only ab and written keeps 99.
    EXPECT_EQ(Ours("ab%n", &written), "ab");
    EXPECT_EQ(written, 99);
    // A null format pointer yields an empty string.
    EXPECT_TRUE(UT_String::Formatted(static_cast<const UT_String*>(nullptr)).IsEmpty());
}

TEST(StringFormat, FormatReplacesTheText)
{
    UT_String s("old");
    s.Format("%s-%d", "new", 2);
    EXPECT_STREQ(s.c_str(), "new-2");
    // The format can itself be a UT_String passed by pointer.
    const UT_String format("%@!");
    EXPECT_STREQ(UT_String::Formatted(&format, &s).c_str(), "new-2!");
    s.Format("%@%@", &s, &s); // reads its own text before replacing it
    EXPECT_STREQ(s.c_str(), "new-2new-2");
}

TEST(StringFormat, LocalizedFormatsFallBackOnTheKey)
{
    // A key missing from every table comes back unchanged, with or without a table name.
    EXPECT_STREQ(UT_String::Localized("NO_SUCH_KEY_FOR_TESTS").c_str(), "NO_SUCH_KEY_FOR_TESTS");
    EXPECT_STREQ(UT_String::Localized("NO_SUCH_KEY_FOR_TESTS", "NoSuchTable").c_str(), "NO_SUCH_KEY_FOR_TESTS");
    // When the key is missing, the key itself serves as the format, so its specifiers, positional
    // ones included, still take the arguments.
    EXPECT_STREQ(UT_String::LocalizedFormatted("missing %d key %s", 5, "x").c_str(), "missing 5 key x");
    UT_String s;
    s.FormatLocalized("missing %2$s %1$d", 5, "y");
    EXPECT_STREQ(s.c_str(), "missing y 5");
    EXPECT_STREQ(CString_localizedString("NO_SUCH_KEY_FOR_TESTS").c_str(), "NO_SUCH_KEY_FOR_TESTS");
    // A null key and a null table give an empty string.
    EXPECT_TRUE(CString_localizedStringFromTable(nullptr, nullptr).IsEmpty());
}
