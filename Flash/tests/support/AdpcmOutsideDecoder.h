#pragma once
// ffmpeg's Flash ADPCM decoder over coded sound data. ffmpeg reads the sound
// streams of a movie, not its event sounds: the data goes in as the one block
// of the stream of a scratch movie.

#include <cstdint>
#include <string>
#include <vector>

inline const std::string kAdpcmNoFfmpeg = "ffmpeg is missing";

// Empty on success, with the decoded samples (interleaved when stereo);
// otherwise what went wrong, kAdpcmNoFfmpeg when ffmpeg is missing.
std::string AdpcmDecodeWithFfmpeg(const std::vector<uint8_t>& data, int channels, int rateCode, uint32_t frames,
                                  std::vector<int16_t>& samples);
