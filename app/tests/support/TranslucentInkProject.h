#pragma once

#include <cstdint>
#include <string>

// A project whose one drawing holds a wide band in a half-transparent red
// (kInk), for picking that colour up with the dropper and drawing with it.
namespace TranslucentInk {

// The ink: red at half opacity, and what it gives over white paper when it
// is blended once (128 over 255 rounds to 127 or 128) and when twice.
constexpr uint8_t kRed = 255, kGreen = 0, kBlue = 0, kAlpha = 128;
constexpr int kOnceGreen = 127;
constexpr int kTwiceGreen = 63;

// The band: from (-kBandHalfLength, kBandY) to (kBandHalfLength, kBandY) in
// drawing units, kBandWidth wide.
constexpr double kBandHalfLength = 600, kBandY = 200, kBandWidth = 100;

// The project folder `folder` (a .zvpd path); false with the reason in `why`.
bool WriteProject(const std::string& folder, std::string& why);

} // namespace TranslucentInk
