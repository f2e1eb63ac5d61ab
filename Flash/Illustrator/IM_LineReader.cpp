/*
 * Reads an Illustrator file as raw bytes and splits lines itself, so CR, LF and CRLF each end
 * exactly one line. The Find methods seek to a byte offset, scan forward with ReadLine and record
 * the found line and the offset behind it in m_lastLine and m_position, which the wrappers copy
 * out. NextLine instead continues from wherever the stream stands, so it shares its read position
 * with the searches.
 */
#include "Illustrator/IM_LineReader.h"

#include "Illustrator/IM_Decimal.h"
#include "Interface/MessagePanel.h"

#include <cctype>
#include <cmath>
#include <vector>

IM_LineReader::IM_LineReader(const std::string& path)
{
    // Binary mode keeps line ends as they are in the file; ReadLine handles all three kinds.
    m_input.open(path, std::ios::in | std::ios::binary);
    m_ok = m_input.is_open();
    if (!m_ok)
        MessagePanel_runCriticalAlert("IM_ErrorIllustrator", "IM_ErrorCouldNotOpenFile", nullptr, nullptr, nullptr,
                                      {path});
}

bool IM_LineReader::ReadLine(std::string& line)
{
    line.clear();
    std::streambuf* buffer = m_input.rdbuf();
    using Traits = std::char_traits<char>;
    // End of file on the first read means no line; an empty line between two breaks still returns
    // true with an empty string.
    int c = buffer->sbumpc();
    if (c == Traits::eof())
        return false;
    while (c != Traits::eof()) {
        if (c == '\n')
            break;
        if (c == '\r') {
            // A CR followed by LF is one break: "a\r\nb" gives "a" then "b", with no empty line
            // between.
            if (buffer->sgetc() == '\n')
                buffer->sbumpc();
            break;
        }
        line.push_back(static_cast<char>(c));
        c = buffer->sbumpc();
    }
    return true;
}

bool IM_LineReader::FindLine(const std::string& text, int64_t start)
{
    if (!m_ok)
        return false;
    m_input.clear();
    // A negative start or a failed seek finds nothing and resets the position to 0.
    if (start < 0 || m_input.rdbuf()->pubseekpos(std::streampos(start), std::ios::in) == std::streampos(-1)) {
        m_position = 0;
        return false;
    }
    bool found = false;
    std::string line;
    while (ReadLine(line)) {
        if (line.find(text) != std::string::npos) {
            found = true;
            break;
        }
        // The found test comes first, so a line holding both the text and the stop text counts as
        // found.
        if (m_stopping && line.find(m_stopText) != std::string::npos)
            break;
    }
    // On failure m_lastLine keeps the previous find.
    if (found)
        m_lastLine = line;
    // The offset just behind the last line read: finding "ab" in "ab\r\ncd" from 0 gives 4.
    const std::streampos at = m_input.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
    m_position = at == std::streampos(-1) ? 0 : int64_t(at);
    return found;
}

bool IM_LineReader::FindPosition(const std::string& text, int64_t& position, int64_t start)
{
    position = 0;
    if (!FindLine(text, start))
        return false;
    position = m_position;
    return true;
}

bool IM_LineReader::FindText(const std::string& text, std::string& line, int64_t start)
{
    line.clear();
    if (!FindLine(text, start))
        return false;
    line = m_lastLine;
    return true;
}

bool IM_LineReader::FindTextAndPosition(const std::string& text, std::string& line, int64_t start,
                                        int64_t& position)
{
    line.clear();
    position = 0;
    if (!FindLine(text, start))
        return false;
    line = m_lastLine;
    position = m_position;
    return true;
}

bool IM_LineReader::NextLine(std::string& line)
{
    // Continues from the stream's current offset, which a previous search left just behind its
    // line.
    if (!m_ok || !ReadLine(line)) {
        line.clear();
        return false;
    }
    return true;
}

bool IM_LineReader::ReadNumbers(const std::string& text, int count, float* out)
{
    struct Token {
        size_t begin;
        size_t end;
    };
    std::vector<Token> tokens;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        // Tokens begin only at a digit and take in the digits and points that follow: "12.5 3"
        // gives two tokens.
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        const size_t begin = i;
        while (i < n && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'))
            ++i;
        tokens.push_back({begin, i});
        // Stops as soon as one more number than wanted appears, without scanning the rest of the
        // text.
        if (tokens.size() > size_t(count))
            return false;
    }
    // All checks come before any write, so out is untouched when the count does not match.
    if (count < 0 || tokens.size() != size_t(count) || (count > 0 && !out))
        return false;
    for (size_t t = 0; t < tokens.size(); ++t) {
        double value = 0.0;
        // Reads the leading decimal of the token: "1.2.3" gives 1.2 and still succeeds.
        if (IM_ReadDecimal(text.data() + tokens[t].begin, text.data() + tokens[t].end, value) == 0)
            return false;
        const float f = static_cast<float>(value);
        if (std::isnan(f))
            return false;
        out[t] = f;
    }
    return true;
}
