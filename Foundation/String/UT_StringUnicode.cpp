// Placeholder: the Unicode-aware parts of UT_String (validation, UTF-16
// conversion, ordering, case mapping) live here.
#include "String/UT_String.h"

void UT_String::AppendBytes(std::string_view bytes)
{
    PrepareForWrite();
    m_text->append(bytes);
}

int UT_String::Compare(const char* text) const
{
    const int r = std::string_view(*m_text).compare(text);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int UT_String::Compare(const UT_String& other) const { return Compare(other.c_str()); }
