#pragma once

#include "Engine/LS_EngineSupport.h"
#include "Engine/LS_Matrix.h"
#include "Engine/LS_ParameterBuffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LipSyncModelStore;

enum LS_CovKind : int16_t { kLS_DiagC = 0, kLS_FullC = 1, kLS_XformC = 2 };
enum LS_DurKind : int16_t { kLS_NullD = 0, kLS_PoissonD = 1, kLS_GammaD = 2, kLS_GenD = 3 };

struct LS_MixPDF {
    LS_Vector mean;
    LS_Vector variance;  // diagonal covariances
    LS_Matrix inverse;   // full: the inverse covariance
    LS_Matrix transform; // transformed: rows x width
    float gConst = static_cast<float>(kLS_LogZero);
    bool hasCovariance = false;
    // The inverse covariance as scored: the upper triangle without the
    // diagonal, row by row, then the diagonal (full covariances only).
    std::vector<float> packed;
};

struct LS_MixtureElem {
    float weight = 0.0f;
    float logWeight = static_cast<float>(kLS_LogZero);
    std::shared_ptr<LS_MixPDF> pdf;
};

struct LS_StreamElem {
    int16_t mixCount = 0;
    std::vector<LS_MixtureElem> mixes; // 1..mixCount
};

struct LS_StateInfo {
    LS_Vector streamWeights; // size 0 when absent
    std::vector<LS_StreamElem> streams; // 1..numStreams
    LS_Vector duration;
    bool hasDuration = false;
};

struct LS_HMMDef {
    int16_t numStates = 0;
    int16_t vecSize = 0;
    int16_t numStreams = 0;
    int16_t streamWidths[5] = {};
    int16_t parmKind = 0;
    int16_t covKind = kLS_DiagC;
    int16_t durKind = kLS_NullD;
    std::vector<std::unique_ptr<LS_StateInfo>> states; // 2..numStates-1
    LS_Matrix transP; // logs
    int32_t useCount = 0;
    // The decoder's per-frame cache of output probabilities.
    std::vector<float> bjot;
    bool computed = false;
};

struct LS_HMMEntry {
    LS_NameCell* logical = nullptr;
    LS_NameCell* physical = nullptr;
    LS_HMMDef* def = nullptr;
};

struct LS_HMMSet {
    std::vector<LS_HMMEntry> entries; // 1-based in the engine's sense: entries[0] is the first
    std::vector<LS_HMMDef*> physical;
    std::vector<std::unique_ptr<LS_HMMDef>> owned;
};

void CreateHMMList(LS_HMMSet& set, const char* listName, const LipSyncModelStore& store);
void LoadHMMDefs(LS_HMMSet& set, const LipSyncModelStore& store);
// Reads one definition from the store and checks it.
std::unique_ptr<LS_HMMDef> HOpen(const char* name, const LipSyncModelStore& store);

float MixLogProb(const LS_Vector& x, int16_t covKind, const LS_MixPDF& pdf);
float StateLogProb(const LS_Observation& observation, const LS_HMMDef& def, int32_t state);
