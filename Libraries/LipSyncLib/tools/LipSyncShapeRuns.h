#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The shapes a run of values or phones shows with rests left out and
// repeats collapsed: what a viewer sees the mouth do, without its timing.
// Speech with a transcript only (no phone times) can be measured by it.
std::string LipSync_ShapeRuns(const std::string& shapes);
// The letters ('A' to 'G', 'X') of stored values (1 to 7, 8).
std::string LipSync_ShapesOfValues(const std::vector<uint32_t>& values);
// The edit distance between two shape runs: insertions, deletions and
// substitutions of one shape each.
std::size_t LipSync_RunDistance(const std::string& expected, const std::string& got);
