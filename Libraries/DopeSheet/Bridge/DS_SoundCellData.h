#pragma once

#include <cstdint>

// What a sound cell draws: the stretch of the sound that falls in its frame.
struct SWaveInfo {
    int32_t soundId = 0;
    double startTime = 0.0;
    double endTime = 0.0;
    double clippedEndTime = 0.0;
};

// The mouth letter a lip-sync cell shows.
struct SLipSyncInfo {
    char mouth = 0;
};

// One sound cell's data as the window copies it into the cell.
struct _SoundCellData {
    char type = 0; // 0 wave cell, 1 lip-sync cell
    char showWave = 0;
    SWaveInfo wave;
    SLipSyncInfo lipSync;
};
