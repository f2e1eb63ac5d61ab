#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A project whose first scene holds one peg, kPegName, with a motion path of
// five keys (the middle one and the one before the last not locked in time)
// and a rotation curve with a key at kRotationKeyFrame, for the curve
// editors; and the peg's curves read back from a saved project.
namespace CurvePeg {

constexpr const char* kPegName = "Walk";
constexpr int32_t kPegLength = 20;
constexpr double kRotationKeyFrame = 10, kRotationKeyValue = 90;

// The project folder `folder` (a .zvpd path); false with the reason in `why`.
bool WriteProject(const std::string& folder, std::string& why);

struct Curves {
    bool loaded = false;
    // The stored bytes of the motion path and of the rotation curve.
    std::vector<uint8_t> path, rotation;
    // The path keys' positions (x, y, z each) and times; the rotation keys'
    // frames and values.
    std::vector<double> pathPositions, pathTimes, rotationFrames, rotationValues;
};

// The peg's curves in the project saved at `folder`; not loaded when the
// project or the peg is not there.
Curves SavedCurves(const std::string& folder);

} // namespace CurvePeg
