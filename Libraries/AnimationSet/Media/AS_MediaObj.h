#pragma once

#include "Memory/UT_ShareBase.h"

#include <cstdint>
#include <string>

// A file of the template library linked into the project, held through
// UT_SharePtr by the project's media manager and by the media-link levels.
// Only what the media manager asks of it stands here so far: the identifying
// key and the marker word. Its location, the loading of its file as a scene
// and its stored form (which embeds a dragged-file descriptor) come with the
// media-link levels and drag and drop.
class AS_MediaObj : public UT_ShareBase {
public:
    AS_MediaObj() = default;

    // Until the stored form exists a media object can be neither written nor
    // read; both fail rather than leave a hole in the archive.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    // Two media objects are the same medium when their keys are equal byte
    // for byte. Computed from the stored location on first use and kept.
    const std::string& GetKey() const;

    int32_t GetMarker() const { return m_marker; }
    void SetMarker(int32_t marker) { m_marker = marker; }

protected:
    // The file's place below one of the two template roots (0 global, 1 local).
    int32_t m_root = 0;
    std::string m_relativePath;

private:
    mutable std::string m_key;
    mutable bool m_hasKey = false;
    int32_t m_marker = 0;
};
