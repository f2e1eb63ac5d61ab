#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The shape the built-in mouth-shape models all have: five states (three
// emitting), four streams of widths 8, 8, 8 and 3, seven full-covariance
// mixtures each, no durations, kind MFCC_E_D_A.
constexpr int kLS_ShapeStates = 5;
constexpr int kLS_ShapeEmitting = 3;
constexpr int kLS_ShapeStreams = 4;
constexpr int kLS_ShapeMixtures = 7;
constexpr int kLS_ShapeWidths[kLS_ShapeStreams] = {8, 8, 8, 3};
constexpr uint32_t kLS_ShapeModelBytes = 15292;

struct LS_ShapeMixture {
    float weight = 0.0f;
    std::vector<float> mean;     // width values
    std::vector<float> inverse;  // upper triangle of the inverse covariance, row by row
    float gConst = 0.0f;
};

struct LS_ShapeModel {
    std::array<float, kLS_ShapeEmitting> selfLoop {}; // states 2, 3, 4
    LS_ShapeMixture mixtures[kLS_ShapeEmitting][kLS_ShapeStreams][kLS_ShapeMixtures];
};

// The float-coded, big-endian form the model store holds.
std::vector<uint8_t> LS_WriteShapeModel(const LS_ShapeModel& model);
// Appends one value in that form.
void LS_PutCodedFloat(std::vector<uint8_t>& out, float value);
