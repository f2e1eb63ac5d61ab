#include "String/UT_String.h"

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
    const void* nul = std::memchr(bytes, 0, count);
    return {bytes, nul ? static_cast<size_t>(static_cast<const char*>(nul) - bytes) : count};
}

} // namespace

UT_String::UT_String() : m_text(NewText()) {}

UT_String::UT_String(UT_String&& other) noexcept : m_text(std::move(other.m_text))
{
    other.m_text = NewText();
}

UT_String::UT_String(char c, int count) : m_text(NewText())
{
    if (c != '\0' && count > 0)
        m_text->assign(static_cast<size_t>(count), c);
}

UT_String::UT_String(const char* bytes, int count) : m_text(NewText())
{
    if (bytes && count > 0)
        AppendBytes(UpToNul(bytes, static_cast<size_t>(count)));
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

UT_String& UT_String::operator=(const UT_String& other)
{
    if (m_text != other.m_text)
        m_text = other.m_text;
    return *this;
}

UT_String& UT_String::operator=(UT_String&& other) noexcept
{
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

void UT_String::Empty() { m_text = NewText(); }

const char* UT_String::c_str() const { return m_text->c_str(); }

int UT_String::GetLength() const { return static_cast<int>(m_text->size()); }

void UT_String::PrepareForWrite()
{
    if (m_text.use_count() > 1)
        m_text = NewText(*m_text);
}

UT_String& UT_String::operator+=(const UT_String& other)
{
    // Appending a string to itself must read the text before detaching.
    const std::string copy = *other.m_text;
    AppendBytes(copy);
    return *this;
}

UT_String& UT_String::operator+=(char c)
{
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

UT_String UT_String::Mid(int offset) const { return Mid(offset, GetLength() - offset); }

UT_String UT_String::Mid(int offset, int count) const
{
    const int length = GetLength();
    if (count <= 0 || offset < 0 || offset >= length)
        return UT_String();
    return UT_String(std::string_view(*m_text).substr(static_cast<size_t>(offset), static_cast<size_t>(count)));
}

UT_String UT_String::Right(int count) const
{
    const int length = GetLength();
    return count < length ? Mid(length - count) : UT_String();
}

int UT_String::Find(char c) const
{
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

int UT_String::ReverseFind(char c) const
{
    const size_t at = m_text->rfind(c);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

UT_String operator+(const UT_String& a, const UT_String& b) { UT_String r(a); r += b; return r; }
UT_String operator+(const UT_String& a, char c) { UT_String r(a); r += c; return r; }
UT_String operator+(const UT_String& a, const char* b) { UT_String r(a); r += b; return r; }
UT_String operator+(const UT_String& a, const unsigned char* b) { UT_String r(a); r += b; return r; }
