#pragma once

#include "FileUtils/UT_FindData.h"
#include "String/UT_String.h"

#include <cstdint>
#include <optional>
#include <vector>

// The wave-overview file ("wff") kept for a sound: a blob store holding the
// sound file's find-data stamp (blob 9,000,002) and the overview bytes (blob
// 9,000,000), from which the views draw without decoding the sound.
//
// Overviews travel with projects and templates, so their bytes come from
// outside: every count, offset and size is checked against the file's
// length before anything is allocated or read, and a file failing any check
// counts as stale (it is made again).
class MMX_WaveOverviewFile {
public:
    static constexpr int32_t kOverviewBlob = 9000000;
    static constexpr int32_t kStampBlob = 9000002;
    static constexpr int32_t kEmptyOverviewBlob = 9000003;

    struct Contents {
        UT_FindDataRecord stamp;
        std::vector<int8_t> overview;
    };

    // The stamp and overview of a well-formed file; nothing when the file
    // cannot be read (`error` then holds the errno, or 0 when it was read
    // but is malformed).
    static std::optional<Contents> Read(const UT_String& path, int* error = nullptr);
    // Whether the file is well formed, was made from the sound as the stamp
    // describes it, and was written after the sound last changed: the stamp
    // counts whole seconds, so an edit that keeps the size within the second
    // shows only in the files' finer times.
    static bool IsCurrent(const UT_String& path, const UT_FindDataRecord& stamp, const UT_String& soundPath);
    // Writes the file whole under a new name in its folder and renames it
    // over the old one: a crash leaves the old file or the new, never a
    // fresh stamp over half-written bytes. 0, or the errno of the failure.
    static int Write(const UT_String& path, const UT_FindDataRecord& stamp, const std::vector<int8_t>& overview);

    // Where the overview of a sound whose own folder takes none is kept: the
    // user's cache, named after the sound's path and stamp, so that an edited
    // or another sound never finds it. Empty when there is no cache folder.
    static UT_String CachePath(const UT_String& soundPath, const UT_FindDataRecord& stamp);
};
