#pragma once

#include <cstdint>

// Where and how a sound object plays: the 112-byte description that the
// sound engine keeps for each sound and that documents store with it. Fields
// after the loop flag belong to the engine; documents copy them unchanged.
struct MMX_SoundDescription {
    struct Entry {
        uint32_t value = 0;
        uint16_t first = 0;
        uint16_t second = 0;
    };

    double startTime = 0;  // seconds into the file
    double endTime = 0;
    uint32_t firstFrame = 0;
    uint32_t endFrame = 0; // exclusive
    uint32_t repeatCount = 1;
    int8_t loop = 0;
    uint8_t reserved[2] = {0, 0};
    uint8_t extra = 0;     // fade segments in use: entries[0] to entries[extra]
    Entry entries[8];      // fade points: {file sample, left level, right level}, levels 0 or 1
    uint32_t tail[4] = {0, 0, 0, 0}; // tail[0]: frames per second

    // Every field 0, the repeat count too: the "no description" of callers
    // that pass one or none.
    static MMX_SoundDescription Zeroed()
    {
        MMX_SoundDescription description;
        description.repeatCount = 0;
        return description;
    }
    bool IsZeroed() const;

    uint32_t GetFrameRate() const { return tail[0]; }
    void SetFrameRate(uint32_t rate) { tail[0] = rate; }
    // A repeating looped sound: the engine plays it as one piece, so it is
    // not cut or copied cell by cell.
    bool IsMarked() const { return loop != 0 && repeatCount > 1; }
};

static_assert(sizeof(MMX_SoundDescription) == 112);

bool operator==(const MMX_SoundDescription& a, const MMX_SoundDescription& b);
inline bool operator!=(const MMX_SoundDescription& a, const MMX_SoundDescription& b) { return !(a == b); }
