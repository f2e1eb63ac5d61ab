#pragma once

#include "LipSyncRecogniser.h"

#include <cstdint>
#include <string>
#include <vector>

class AS_SoundElement;

// Where a chunk of the sound comes from: the sound engine's 8,000 Hz mono
// reading, or a test's stand-in.
class LipSyncSampleReader {
public:
    enum Status { kMore, kEnd, kFailed };
    virtual ~LipSyncSampleReader() = default;
    // Up to `count` samples of [from, to) seconds; `count` becomes the
    // number delivered.
    virtual Status Read(double from, double to, int16_t* out, int32_t& count) = 0;
};

enum LipSyncOutcome { kLipSyncDone, kLipSyncCancelled, kLipSyncFailed, kLipSyncBusy, kLipSyncNoSound };

// One mouth shape per frame for the element at `frameRate`, behind a
// cancellable progress panel. The element's shapes, texts and flag change
// only when the whole sound was recognised; a failure is reported.
void LipSync_ComputeForSoundLevel(AS_SoundElement* element, double frameRate);
// The same over a given reader of the element's [start, end) seconds.
LipSyncOutcome LipSync_ComputeWithReader(AS_SoundElement& element, double frameRate, double start, double end,
                                         LipSyncSampleReader& reader);
// The sound level's detector (AS_SoundLevel::SetLipSyncDetector).
void LipSync_DetectForSoundLevel(AS_SoundElement& element, int32_t, int32_t, double frameRate);

// Moves a chunk's segment boundaries to where their frames are heard: a
// segment starts at the centre of its first frame's window, not at the
// window's start. The chunk's total duration stays.
void LipSync_PlaceAtWindowCentres(std::vector<LipSyncSegment>& segments);

// Per-frame values (1 to 7 for 'A' to 'G', 8 for 'X') of segments laid end
// to end from time 0, appended to `values`.
void LipSync_ConvertToFrames(const std::vector<LipSyncSegment>& segments, float frameRate,
                             std::vector<uint32_t>& values);
