/*
 * Implements UT_String, a UTF-8 text held through a shared_ptr<std::string> that copies share
 * until one of them writes. Writes either detach a shared buffer first through PrepareForWrite, or
 * replace the pointer wholesale through AssignValid or NewText, so other holders never see a
 * change. AppendBytes, which most constructors and appends use, drops any chunk that is not valid
 * UTF-8. Lengths and offsets are in UTF-8 bytes, while SetAt and the u16string Find and Compare
 * overloads work in UTF-16 units through ToUTF16. Formatting, localization and the path helpers
 * hand the text to CString_ functions.
 */
#include "String/UT_String.h"

#include "String/PathText.h"
#include "String/TextFormat.h"
#include "String/UnicodeText.h"
#include "Text/LocalizedText.h"

#include <algorithm>
#include <cstring>

namespace {

std::shared_ptr<std::string> NewText(std::string_view bytes = {})
{
    return std::make_shared<std::string>(bytes);
}

// An embedded NUL ends a text given as a byte buffer.
std::string_view UpToNul(const char* bytes, size_t count)
{
    // For example, "ab\0cd" with a count of 5 gives "ab".
    const void* nul = std::memchr(bytes, 0, count);
    return {bytes, nul ? static_cast<size_t>(static_cast<const char*>(nul) - bytes) : count};
}

// UTF-8 continuation bytes have the form 10xxxxxx.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Drops the bytes of characters that a byte cut split at either end.
std::string_view TrimSplitCharacters(std::string_view whole, size_t offset, size_t count)
{
    // In "aéb" (61 C3 A9 62), offset 2 and count 2 start on A9, so begin moves to 3 and the result
    // is "b". Offset 0 and count 2 end before A9, so the lead C3 is dropped as well and the result
    // is "a".
    size_t begin = offset;
    size_t end = std::min(whole.size(), offset + count);
    while (begin < end && IsContinuation(whole[begin]))
        ++begin;
    if (end < whole.size() && IsContinuation(whole[end])) {
        while (end > begin && IsContinuation(whole[end - 1]))
            --end;
        if (end > begin)
            --end; // the lead byte of the split character
    }
    return whole.substr(begin, end - begin);
}

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

UT_String::UT_String() : m_text(NewText()) {}

UT_String::UT_String(UT_String&& other) noexcept : m_text(std::move(other.m_text))
{
    // A moved-from string gets a fresh empty buffer, so m_text is never null.
    other.m_text = NewText();
}

UT_String::UT_String(char c, int count) : m_text(NewText())
{
    // A lone non-ASCII byte is no UTF-8 text.
    if (c != '\0' && static_cast<unsigned char>(c) < 0x80 && count > 0)
        m_text->assign(static_cast<size_t>(count), c);
}

UT_String::UT_String(const char* bytes, int count) : m_text(NewText())
{
    // Bytes that are not valid UTF-8 leave the string empty, because AppendBytes drops the whole
    // chunk.
    if (bytes && count > 0)
        AppendBytes(UpToNul(bytes, static_cast<size_t>(count)));
}

UT_String::UT_String(const char* bytes, int count, UT_TextEncoding encoding) : m_text(NewText())
{
    if (!bytes || count <= 0)
        return;
    const std::string_view text = UpToNul(bytes, static_cast<size_t>(count));
    // An encoding with no case here leaves the string empty, as does a MacRoman decode that fails.
    switch (encoding) {
    case kUT_TextEncodingUTF8:
        AppendBytes(text);
        break;
    case kUT_TextEncodingMacRoman:
        if (std::optional<std::string> decoded = UnicodeText::DecodeMacRoman(text))
            AppendBytes(*decoded);
        break;
    }
}

UT_String::UT_String(const char* text) : m_text(NewText())
{
    if (text)
        AppendBytes(text);
}

UT_String::UT_String(const unsigned char* text) : UT_String(reinterpret_cast<const char*>(text)) {}
UT_String::UT_String(const signed char* text) : UT_String(reinterpret_cast<const char*>(text)) {}

UT_String::UT_String(std::string_view text) : m_text(NewText())
{
    AppendBytes(UpToNul(text.data(), text.size()));
}

UT_String::UT_String(const std::u16string& text) : m_text(NewText())
{
    *this += text;
}

UT_String UT_String::Localized(const char* key, const char* table)
{
    return CString_localizedStringFromTable(key, table);
}

UT_String& UT_String::operator=(const UT_String& other)
{
    // Copy assignment shares the other buffer instead of copying bytes.
    if (m_text != other.m_text)
        m_text = other.m_text;
    return *this;
}

UT_String& UT_String::operator=(UT_String&& other) noexcept
{
    // The guard matters: a self-move would otherwise hand this string a fresh empty buffer.
    if (this != &other) {
        m_text = std::move(other.m_text);
        other.m_text = NewText();
    }
    return *this;
}

UT_String& UT_String::operator=(const char* text)
{
    *this = UT_String(text);
    return *this;
}

UT_String& UT_String::operator=(const std::u16string& text)
{
    *this = UT_String(text);
    return *this;
}

// A new buffer is used instead of clearing, so strings that share the old one keep their text.
void UT_String::Empty() { m_text = NewText(); }

const char* UT_String::c_str() const { return m_text->c_str(); }

std::u16string UT_String::ToUTF16() const { return UnicodeText::ToUTF16(*m_text).value_or(std::u16string()); }

// Counts bytes, not characters, so "é" has a length of 2.
int UT_String::GetLength() const { return static_cast<int>(m_text->size()); }

// Linux file names are the UTF-8 bytes themselves.
const char* UT_String::GetFileSystemRepresentation() const { return IsEmpty() ? "" : c_str(); }

void UT_String::PrepareForWrite()
{
    // Copies the bytes only while another UT_String still shares them.
    if (m_text.use_count() > 1)
        m_text = NewText(*m_text);
}

void UT_String::AppendBytes(std::string_view bytes)
{
    // A chunk with any invalid byte is dropped whole, so appending a lone "\xC3" does nothing.
    if (bytes.empty() || !UnicodeText::IsValidUTF8(bytes))
        return;
    PrepareForWrite();
    m_text->append(bytes);
}

// Performs no validation, so callers must pass valid UTF-8.
void UT_String::AssignValid(std::string text) { m_text = std::make_shared<std::string>(std::move(text)); }

// The index counts UTF-16 units, and only non-NUL ASCII characters are stored. Pure ASCII text has
// one byte per unit, so the byte is replaced in place.
void UT_String::SetAt(int utf16Index, char c)
{
    if (utf16Index < 0 || c == '\0' || static_cast<unsigned char>(c) >= 0x80)
        return;
    const auto index = static_cast<size_t>(utf16Index);
    if (IsAscii(*m_text)) {
        if (index < m_text->size()) {
            PrepareForWrite();
            (*m_text)[index] = c;
        }
        return;
    }
    std::u16string units = ToUTF16();
    if (index >= units.size())
        return;
    size_t begin = index;
    size_t end = index + 1;
    // An index on either half of a surrogate pair replaces the whole pair. In "😀a", SetAt(1, 'x')
    // gives "xa". An index past the end is ignored.
    if (units[index] >= 0xD800 && units[index] <= 0xDBFF && end < units.size())
        ++end;
    else if (units[index] >= 0xDC00 && units[index] <= 0xDFFF && begin > 0)
        --begin;
    units.replace(begin, end - begin, 1, static_cast<char16_t>(c));
    // If conversion back fails, the old text is kept.
    AssignValid(UnicodeText::ToUTF8(units).value_or(*m_text));
}

void UT_String::MakeUpper() { AssignValid(UnicodeText::ToUpper(*m_text)); }
void UT_String::MakeLower() { AssignValid(UnicodeText::ToLower(*m_text)); }

UT_String& UT_String::operator+=(const UT_String& other)
{
    if (other.IsEmpty())
        return *this;
    if (IsEmpty()) {
        // An empty string simply shares the other buffer.
        m_text = other.m_text;
        return *this;
    }
    // Appending a string to itself must read the text before detaching.
    const std::string copy = *other.m_text;
    PrepareForWrite();
    m_text->append(copy);
    return *this;
}

UT_String& UT_String::operator+=(char c)
{
    // A lone byte of 0x80 or above is no valid UTF-8, and AppendBytes drops it.
    if (c != '\0')
        AppendBytes(std::string_view(&c, 1));
    return *this;
}

UT_String& UT_String::operator+=(const char* text)
{
    if (text)
        AppendBytes(text);
    return *this;
}

UT_String& UT_String::operator+=(const unsigned char* text)
{
    return *this += reinterpret_cast<const char*>(text);
}

UT_String& UT_String::operator+=(const std::u16string& text)
{
    if (std::optional<std::string> utf8 = UnicodeText::ToUTF8(text))
        AppendBytes(UpToNul(utf8->data(), utf8->size()));
    return *this;
}

void UT_String::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The format passes through the UT_String constructor, so a null format or one with invalid
    // UTF-8 acts as empty.
    FormatV(UT_String(format), args);
    va_end(args);
}

void UT_String::FormatV(const UT_String& format, va_list args) { *this = FormattedV(format, args); }

void UT_String::FormatLocalized(const char* key, ...)
{
    va_list args;
    va_start(args, key);
    FormatLocalizedV(key, args);
    va_end(args);
}

void UT_String::FormatLocalizedV(const char* key, va_list args) { FormatV(Localized(key), args); }

UT_String UT_String::Formatted(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    UT_String result = FormattedV(UT_String(format), args);
    va_end(args);
    return result;
}

UT_String UT_String::Formatted(const UT_String* format, ...)
{
    va_list args;
    va_start(args, format);
    // A null format yields an empty string without reading any argument.
    UT_String result = format ? FormattedV(*format, args) : UT_String();
    va_end(args);
    return result;
}

UT_String UT_String::FormattedV(const UT_String& format, va_list args)
{
    return CString_formattedString(format, args);
}

UT_String UT_String::LocalizedFormatted(const char* key, ...)
{
    va_list args;
    va_start(args, key);
    UT_String result = FormattedV(Localized(key), args);
    va_end(args);
    return result;
}

UT_String UT_String::Mid(int offset) const { return Mid(offset, GetLength() - offset); }

// Offset and count are in bytes. Characters cut at either end are trimmed, so the result can be
// shorter than count. For valid input it stays valid UTF-8, which AssignValid relies on.
UT_String UT_String::Mid(int offset, int count) const
{
    const int length = GetLength();
    if (count <= 0 || offset < 0 || offset >= length)
        return UT_String();
    UT_String result;
    result.AssignValid(std::string(
        TrimSplitCharacters(*m_text, static_cast<size_t>(offset), static_cast<size_t>(count))));
    return result;
}

UT_String UT_String::Right(int count) const
{
    const int length = GetLength();
    // A count at or above the length yields an empty string.
    return count < length ? Mid(length - count) : UT_String();
}

bool UT_String::IsAbsolutePath() const { return CString_isAbsolutePath(*this); }
UT_String UT_String::GetLastPathComponent() const { return CString_lastPathComponent(*this); }
UT_String UT_String::GetParentPath() const { return CString_deleteLastPathComponent(*this); }
UT_String UT_String::AppendingPathComponent(const UT_String& component) const
{
    return CString_appendPathComponent(*this, component);
}
UT_String UT_String::GetPathExtension() const { return CString_pathExtension(*this); }
UT_String UT_String::DeletingPathExtension() const { return CString_deletePathExtension(*this); }
UT_String UT_String::AppendingPathExtension(const UT_String& extension) const
{
    return CString_appendPathExtension(*this, extension);
}
UT_String UT_String::AbbreviatingTildeInPath() const { return CString_abbreviateTildeInPath(*this); }
UT_String UT_String::ExpandingTildeInPath() const { return CString_expandTildeInPath(*this); }
UT_String UT_String::StandardizingPath() const { return CString_standardizePath(*this); }
UT_String UT_String::ResolvingSymlinksInPath() const { return CString_resolveSymlinksInPath(*this); }

int UT_String::Find(char c) const
{
    // Returns a byte offset, or -1 when the character is absent.
    const char text[2] = {c, '\0'};
    return Find(text);
}

int UT_String::Find(const char* text) const
{
    const std::string_view hay(*m_text);
    const size_t at = hay.find(text ? text : "");
    // A match at the very end (an empty needle on an empty text) is no match.
    if (at == std::string_view::npos || at == hay.size())
        return -1;
    return static_cast<int>(at);
}

int UT_String::Find(const std::u16string& text) const
{
    // The result is an offset in UTF-16 units, and an empty needle never matches.
    if (text.empty())
        return -1;
    const size_t at = ToUTF16().find(text);
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int UT_String::ReverseFind(char c) const
{
    // Returns a byte offset.
    const size_t at = m_text->rfind(c);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

// A null text compares as empty.
int UT_String::Compare(const char* text) const { return UnicodeText::CompareUTF16Order(*m_text, text ? text : ""); }

int UT_String::Compare(const UT_String& other) const { return UnicodeText::CompareUTF16Order(*m_text, *other.m_text); }

int UT_String::Compare(const std::u16string& text) const
{
    // The raw compare result is reduced to -1, 0 or 1.
    const int order = ToUTF16().compare(text);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int UT_String::CompareNoCase(const char* text) const
{
    return UnicodeText::CompareFolded(ToUTF16(), UnicodeText::ToUTF16(text ? text : "").value_or(std::u16string()));
}

int UT_String::CompareNoCase(const UT_String& other) const
{
    return UnicodeText::CompareFolded(ToUTF16(), other.ToUTF16());
}

int UT_String::CompareNoCase(const std::u16string& text) const { return UnicodeText::CompareFolded(ToUTF16(), text); }

// The copy first shares a's buffer, and the append then detaches it, so a is never changed.
UT_String operator+(const UT_String& a, const UT_String& b) { UT_String r(a); r += b; return r; }
UT_String operator+(const UT_String& a, char c) { UT_String r(a); r += c; return r; }
UT_String operator+(const UT_String& a, const char* b) { UT_String r(a); r += b; return r; }
UT_String operator+(const UT_String& a, const unsigned char* b) { UT_String r(a); r += b; return r; }
UT_String operator+(const UT_String& a, const std::u16string& b) { UT_String r(a); r += b; return r; }
