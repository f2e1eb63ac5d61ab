#pragma once

#include "LipSyncSpeech.h"

#include <string>
#include <vector>

// Speech festival synthesises, with the time of every phone as festival's
// utterance keeps it (its segment relation), at 8,000 Hz through the sound
// engine's conversion.

// Whether festival's batch program is installed.
bool LipSyncFestival_available();
// One utterance per text in `voice` (festival's name without "voice_", as
// "kal_diphone"), its phones' durations multiplied by `stretch`; false when
// festival fails or leaves a text unsaid.
bool LipSyncFestival_say(const std::string& voice, const std::vector<std::string>& texts,
                         std::vector<LipSyncUtterance>& out, double stretch = 1.0);
// The mouth shape ('A' to 'G', 'X') one of festival's phones (the radio
// phone set of its English voices) shows; the same choices as espeak-ng's.
char LipSyncFestival_shapeOf(const std::string& phone);
// Festival's saved segments ("end-time 100 name" lines after a "#" line) as
// phones with their start times; false when a line does not read so.
bool LipSyncFestival_readSegments(const std::string& text, std::vector<LipSyncPhone>& phones);
