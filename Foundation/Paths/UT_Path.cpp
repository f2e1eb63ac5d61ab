/*
 * Splits a location text once, in the constructor, into drive or host, directory, segments, name
 * and extension, each copied beside the text for the getters. MakeRelativePath matches two such
 * splits segment by segment from the root and rebuilds the target's remainder, name and extension.
 * Only "/" separates components.
 */
#include "Paths/UT_Path.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr auto npos = std::string::npos;

} // namespace

UT_Path::UT_Path(const char* text, int directoryFlag) : UT_URLSpecificPart(text)
{
    std::string& t = m_text;
    if (directoryFlag == 1 && !(t.ends_with('/') || t.ends_with('\\')))
        t += '/';

    // A colon at index 1 marks a drive ("C:/a/b" gives "C:"). A leading "//" marks a host that
    // runs up to the next slash ("//srv/a/" gives "//srv").
    if (t.find(':') == 1) {
        m_drive = t.substr(0, 2);
        m_start = t.find('/', 1);
    } else if (t.find("//") == 0) {
        m_start = t.find('/', 2);
        m_host = m_start == npos ? t : t.substr(0, m_start);
    } else {
        m_start = t.find('/');
    }

    m_last = t.rfind('/');
    // "/a/b/c.txt" gives directory "/a/b/" and segments a and b. A lone slash ("/c.txt") gives
    // neither.
    if (m_start != npos && m_last != npos && m_start != m_last) {
        m_directory = t.substr(m_start, m_last - m_start + 1);
        size_t from = 1;
        while (from < m_directory.size()) {
            const size_t slash = m_directory.find('/', from);
            m_segments.push_back(m_directory.substr(from, slash - from));
            from = slash + 1;
        }
    }

    const size_t dot = t.rfind('.');
    // A dot before the last slash is no extension. ".profile" gives extension "profile" and an
    // empty name.
    const bool hasExtension = dot != npos && (m_last == npos || dot > m_last);
    if (hasExtension)
        m_extension = t.substr(dot + 1);
    const size_t nameEnd = hasExtension ? dot : t.size();
    if (m_last == npos)
        m_name = t.substr(0, nameEnd);
    else if (m_start != npos)
        m_name = t.substr(m_last + 1, nameEnd - (m_last + 1));
}

const char* UT_Path::GetSegment(int index) const
{
    if (m_segments.empty() || index < 0 || index >= GetSegmentCount())
        return "";
    return m_segments[static_cast<size_t>(index)].c_str();
}

int UT_Path::FindSegment(const char* segment) const
{
    // A null segment is searched as "", which matches only an empty segment.
    const std::string wanted = segment ? segment : "";
    for (size_t i = 0; i < m_segments.size(); ++i)
        if (m_segments[i] == wanted)
            return static_cast<int>(i);
    return -1;
}

std::string UT_Path::AbsoluteFolder() const
{
    // Unlike m_directory, this is "/" for a single-slash path such as "/x.wav".
    if (m_start == npos || m_last == npos)
        return {};
    return m_text.substr(m_start, m_last - m_start + 1);
}

std::string UT_Path::MakeRelativePath(const UT_Path& target) const
{
    std::string result;
    // Only a shared root makes the paths relatives: a segment that merely
    // recurs deeper in this path (/x/a/b against /a/b) must not match.
    if (!m_segments.empty() && !target.m_segments.empty() && m_segments[0] == target.m_segments[0]) {
        // This "/a/b/c/" against "/a/b/d/x.wav" stops at 2, adds one "../", then "d/", giving
        // "../d/x.wav".
        size_t common = 1;
        while (common < m_segments.size() && common < target.m_segments.size() &&
               m_segments[common] == target.m_segments[common])
            ++common;
        for (size_t i = common; i < m_segments.size(); ++i)
            result += "../";
        // No step up: the leading "/" marks a place below this folder, as in "/sub/x.wav".
        if (result.empty())
            result.push_back('/');
        for (size_t i = common; i < target.m_segments.size(); ++i)
            result.append(target.m_segments[i]).append(1, '/');
    } else {
        result = target.AbsoluteFolder();
    }
    result += target.m_name;
    if (!target.m_extension.empty()) {
        result += '.';
        result += target.m_extension;
    }
    return result;
}

bool UT_Path::MakeRelativePath(const UT_Path& target, char* out, std::size_t outSize) const
{
    if (out == nullptr || outSize == 0)
        return false;
    const std::string result = MakeRelativePath(target);
    // With outSize 5, "../d" is kept and the result is false.
    const size_t n = std::min(result.size(), outSize - 1);
    std::memcpy(out, result.data(), n);
    out[n] = '\0';
    return n == result.size();
}
