#pragma once

#include "Paths/UT_URLParts.h"

#include <cstddef>
#include <string>
#include <vector>

// A location text split into host or drive, directory, directory
// segments, name and extension. Splitting only: "." and ".." stay.
class UT_Path : public UT_URLSpecificPart {
public:
    // With `directoryFlag` 1 a missing trailing "/" is added; other values
    // keep the text as it is.
    UT_Path(const char* text, int directoryFlag);

    const char* GetCString() const { return m_text.c_str(); }
    const char* GetHost() const { return m_host.c_str(); }
    const char* GetDrive() const { return m_drive.c_str(); }
    const char* GetDirectory() const { return m_directory.c_str(); }
    const char* GetName() const { return m_name.c_str(); }
    const char* GetExtension() const { return m_extension.c_str(); }
    int GetSegmentCount() const { return static_cast<int>(m_segments.size()); }
    // "" when the path has no segments.
    const char* GetSegment(int index) const;
    // Index of the first segment with exactly these bytes, -1 when none.
    int FindSegment(const char* segment) const;

    // The target's location relative to this path's folder, as media links
    // store it: "/sub/x.wav" below the folder, "../d/x.wav" beside it, the
    // target's absolute folder when the two share no root segment. Segments
    // are matched from the root, position by position. False (and a
    // truncated text) only when `out` is too small.
    bool MakeRelativePath(const UT_Path& target, char* out, std::size_t outSize) const;
    template <std::size_t N> bool MakeRelativePath(const UT_Path& target, char (&out)[N]) const
    {
        return MakeRelativePath(target, out, N);
    }
    std::string MakeRelativePath(const UT_Path& target) const;

private:
    // The target's folder text from its first to its last "/".
    std::string AbsoluteFolder() const;

    std::string m_extension;
    std::string m_name;
    std::string m_host;
    std::string m_drive;
    std::string m_directory;
    std::vector<std::string> m_segments;
    std::size_t m_start = std::string::npos; // first "/" of the path proper
    std::size_t m_last = std::string::npos;  // last "/" of the text
};
