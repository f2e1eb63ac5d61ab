#include "Paths/UT_URL.h"

#include <algorithm>
#include <cstring>
#include <string>

bool UT_URL::GetText(char* out, std::size_t outSize) const
{
    if (out == nullptr || outSize == 0)
        return false;
    std::string text = m_scheme ? m_scheme->GetName() : "";
    text += "://";
    if (m_specific)
        text += m_specific->GetText();
    const size_t n = std::min(text.size(), outSize - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return n == text.size();
}

UT_FileLocator::UT_FileLocator(const char* text)
{
    const std::string whole = text ? text : "";
    const size_t marker = whole.find("://");
    // Everything up to the first "://" is dropped, whatever the scheme. Flag 3 keeps the text
    // without an added slash.
    const std::string location = marker == std::string::npos ? whole : whole.substr(marker + 3);
    m_scheme = std::make_unique<UT_URLSchemeFile>();
    m_specific = std::make_unique<UT_Path>(location.c_str(), 3);
}

const UT_Path* UT_FileLocator::GetPath() const { return dynamic_cast<const UT_Path*>(m_specific.get()); }
