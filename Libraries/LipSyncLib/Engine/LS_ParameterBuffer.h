#pragma once

#include "Engine/LS_Matrix.h"

#include <cstdint>
#include <string>
#include <vector>

// Parameter kinds: the low 6 bits the base kind, higher bits qualifiers.
enum : int16_t {
    kLS_Waveform = 0,
    kLS_Lpc = 1,
    kLS_LpRefC = 2,
    kLS_LpCepstra = 3,
    kLS_LpDelCep = 4,
    kLS_IRefC = 5,
    kLS_Mfcc = 6,
    kLS_FBank = 7,
    kLS_MelSpec = 8,
    kLS_Anon = 9,
    kLS_BaseMask = 077,
    kLS_HasEnergy = 0100,
    kLS_HasNulle = 0200,
    kLS_HasDelta = 0400,
    kLS_HasAccs = 01000,
};
constexpr int16_t kLS_MfccE = kLS_Mfcc | kLS_HasEnergy;
constexpr int16_t kLS_MfccEDA = kLS_MfccE | kLS_HasDelta | kLS_HasAccs;

// The frames of one chunk in memory.
struct LS_ParameterBuffer {
    int32_t frameCount = 0;
    int32_t framePeriod = 0; // 100 ns units
    int32_t bytesPerFrame = 0;
    int32_t headerSize = 12;
    int16_t fileFormat = 2;
    int16_t kind = 0;
    std::vector<float> data;

    int32_t VectorSize() const { return bytesPerFrame / 4; }
    const float* Frame(int32_t t) const { return data.data() + static_cast<std::size_t>(t) * VectorSize(); }
};

void SpCreate(int32_t framePeriod, int32_t bytesPerFrame, int16_t kind, LS_ParameterBuffer& buffer);
void PutSample(LS_ParameterBuffer& buffer, int32_t index, const float* values);
// Prepares the frames for recognition: MFCC_E_D_A, with difference blocks.
void SpOpen(LS_ParameterBuffer& buffer);

int16_t Str2SampKind(const std::string& name);
std::string SampKind2Str(int16_t kind);

// What the decoder scores: up to four stream vectors.
struct LS_Observation {
    int16_t numStreams = 0;
    int16_t widths[5] = {};
    LS_Vector streams[5];
};

LS_Observation MakeStreams(int32_t numStreams, const int16_t* widths);
void Vec2Streams(const float* vector, int32_t vectorSize, int16_t kind, LS_Observation& observation);
