#pragma once

#include "LipSyncSpeech.h"

#include <string>

// Speech flite synthesises, with the end time of every phone as flite
// prints it, at 8,000 Hz through the sound engine's conversion. Its
// clustergen voices (awb, rms) are built from other speakers' recordings
// than festival's voices; the phones are festival's (radio) set.

// Whether flite is installed.
bool LipSyncFlite_available();
// `text` in `voice` (as "rms"), its durations multiplied by `stretch` and
// its pitch centred on `pitchHz` (0: the voice's own); false on a failure.
bool LipSyncFlite_say(const std::string& voice, double stretch, double pitchHz, const std::string& text,
                      LipSyncUtterance& out);
// flite's "name:end-seconds" list as phones with their start times; false
// when an item does not read so.
bool LipSyncFlite_readSegments(const std::string& text, std::vector<LipSyncPhone>& phones);
