#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Speech synthesised by espeak-ng with the time of every phoneme, at
// 8,000 Hz through the sound engine's conversion.
struct LipSyncPhone {
    std::string name;
    int32_t startMs = 0;
};

struct LipSyncUtterance {
    std::vector<int16_t> samples; // 8,000 Hz mono
    std::vector<LipSyncPhone> phones;
};

bool LipSyncSpeech_init();
// Mono samples at `rate` to 8,000 Hz through the sound engine's conversion.
bool LipSyncSpeech_to8kHz(const std::vector<int16_t>& in, int rate, std::vector<int16_t>& out);
bool LipSyncSpeech_say(const std::string& voice, int rate, int pitch, const std::string& text, LipSyncUtterance& out);
// The mouth shape ('A' to 'G', 'X') espeak-ng's English phoneme shows.
char LipSyncSpeech_shapeOf(const std::string& phone);
// One shape per 10 ms frame of a chunk of `samples`, by the phone at the
// frame's centre (shown as `shapeOf` says: festival names phones otherwise).
std::vector<char> LipSyncSpeech_frameShapes(const LipSyncUtterance& utterance, int32_t frames,
                                            char (*shapeOf)(const std::string&) = LipSyncSpeech_shapeOf);
