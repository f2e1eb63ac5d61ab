#include "Illustrator/IM_GradientIndex.h"

#include "Illustrator/IM_LineReader.h"

#include <string_view>

namespace {

constexpr const char kIM_BeginGradient[] = "%AI5_BeginGradient: ";
constexpr const char kIM_EndGradient[] = "%AI5_EndGradient";
constexpr const char kIM_EndSetup[] = "%%EndSetup";

} // namespace

// A gradient is named by a bracketed text without brackets inside, so only
// one name can follow a begin marker: the text up to the first closing one.
std::string IM_GradientIndex::NameAt(const std::string& line, size_t from)
{
    if (from >= line.size() || line[from] != '(')
        return std::string();
    const size_t close = line.find(')', from);
    return close == std::string::npos ? std::string() : line.substr(from, close + 1 - from);
}

bool IM_GradientIndex::Read(const std::string& path)
{
    m_definitions.clear();
    m_current.clear();
    m_next = 0;
    IM_LineReader reader(path);
    if (!reader.IsOk())
        return false;
    std::string line;
    std::string* open = nullptr;
    while (reader.NextLine(line)) {
        m_examined += line.size() + 1;
        const size_t begin = line.find(kIM_BeginGradient);
        const bool sectionEnd = line.find(kIM_EndSetup) != std::string::npos;
        if (begin != std::string::npos || sectionEnd)
            open = nullptr;
        if (begin != std::string::npos && !sectionEnd) {
            // The first definition of a name is the one a search from the
            // start of the file finds.
            const std::string name = NameAt(line, begin + sizeof(kIM_BeginGradient) - 1);
            if (!name.empty() && m_definitions.find(name) == m_definitions.end())
                open = &m_definitions[name];
        } else if (open) {
            open->append(line);
            open->push_back('\n');
        }
        if (sectionEnd)
            break;
    }
    return true;
}

bool IM_GradientIndex::Take(const std::string& name)
{
    m_current.clear();
    m_next = 0;
    const auto found = m_definitions.find(name);
    if (found == m_definitions.end())
        return false;
    m_current = std::move(found->second);
    m_definitions.erase(found);
    return true;
}

bool IM_GradientIndex::FindNext(const std::string& text, std::string& line)
{
    line.clear();
    while (m_next < m_current.size()) {
        const size_t end = m_current.find('\n', m_next);
        const std::string_view candidate(m_current.data() + m_next, end - m_next);
        m_examined += candidate.size() + 1;
        m_next = end + 1;
        if (candidate.find(text) != std::string_view::npos) {
            line.assign(candidate);
            return true;
        }
        if (candidate.find(kIM_EndGradient) != std::string_view::npos) {
            // Nothing behind the end line belongs to this definition.
            m_next = m_current.size();
            return false;
        }
    }
    return false;
}
