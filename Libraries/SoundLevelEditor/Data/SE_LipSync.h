#pragma once

class AS_SoundElement;

// Detects the mouth shapes of the element's sound with the detector the
// lip-sync library installed (AS_SoundLevel::SetLipSyncDetector): one value
// a frame from the element's first frame (0 none, 1 to 7 A to G, 8 X),
// padded with zeros to the element's length + 1, and marks them detected.
// Without a detector, or for an element without a sound, both lip-sync lists
// are emptied and the mark cleared.
void LipSync_ComputeForSoundLevel(AS_SoundElement& element, double frameRate);
