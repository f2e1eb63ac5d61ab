#pragma once

// Walks the movie-export components of one type (and, when given, one
// subtype) that take video or sound, and describes the current one. The
// components are the movie builder's table; every one of them writes files.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QTComponentsEnumerator {
public:
    // Type 'spit' (movie export); subtype 0 means any.
    explicit QTComponentsEnumerator(uint32_t type = kMovieExportType, uint32_t subtype = 0);

    // Steps to the next matching component; false at the end, after which
    // the next step starts from the first again.
    bool next();
    uint32_t type() const { return m_type; }
    // The current component's own subtype; 0 with none.
    uint32_t subtype() const;
    std::optional<std::string> name() const;
    // The name after the media prefix of the "Export" table.
    std::optional<std::string> decoratedName() const;
    std::optional<std::string> fileExtension() const;
    std::optional<std::string> fileType() const;
    std::string fileCreator() const;
    bool canProcessVideo() const { return m_videoEnabled; }
    bool canProcessSound() const { return m_soundEnabled; }

    static constexpr uint32_t kMovieExportType = 0x73706974; // 'spit'

private:
    uint32_t m_type;
    uint32_t m_subtype;
    bool m_videoEnabled = false;
    bool m_soundEnabled = false;
    std::vector<uint32_t> m_found;
    // Index into m_found of the current component; -1 before the first.
    int m_index = -1;
};
