#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

// The gradient definitions of an Illustrator file's setup section, found in
// one pass over it. A definition's lines run from behind its begin line to
// the next definition's begin line or the end of the section, whether or not
// it has its end line: a file of definitions without end lines must not make
// each gradient read the rest of the file. Each definition is handed out once,
// so reading every gradient of a file examines each of its characters a
// bounded number of times.
class IM_GradientIndex
{
public:
    // False, and an empty index, when the file cannot be opened.
    bool Read(const std::string& path);

    // Makes the definition whose begin line names `name` (a bracketed name)
    // the current one and forgets it; false when there is none.
    bool Take(const std::string& name);
    // The next line of the current definition that holds the text; a line
    // holding the definition's end text ends the search (a line that holds
    // both counts as found).
    bool FindNext(const std::string& text, std::string& line);

    // Characters read so far, by the pass over the file and by the searches.
    uint64_t GetExamined() const { return m_examined; }

private:
    static std::string NameAt(const std::string& line, size_t from);

    std::unordered_map<std::string, std::string> m_definitions;
    std::string m_current;
    size_t m_next = 0;
    uint64_t m_examined = 0;
};
