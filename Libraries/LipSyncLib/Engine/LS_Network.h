#pragma once

#include "Engine/LS_EngineSupport.h"
#include "Engine/LS_Matrix.h"
#include "Engine/LS_ModelSet.h"
#include "Engine/LS_ParameterBuffer.h"

#include <cstdint>
#include <memory>
#include <vector>

class LipSyncModelStore;
struct LS_Instance;
struct LS_PathRecord;

struct LS_Node {
    LS_NameCell* label = nullptr; // none: a glue node
    LS_NameCell* outName = nullptr;
    std::vector<LS_Node*> succ;
    std::vector<LS_Node*> pred;
    LS_Instance* inst = nullptr;
};

struct LS_Token {
    double score = kLS_LogZero;
    LS_Instance* producer = nullptr;
    LS_PathRecord* path = nullptr;
};

enum LS_InstanceKind { kLS_WordInternal = 1, kLS_WordLevel = 2, kLS_WordBegin = 3, kLS_WordEnd = 4 };

struct LS_Instance {
    LS_HMMDef* def = nullptr;
    LS_Node* node = nullptr;
    bool active = false;
    int kind = 0;
    int16_t bigramIndex = 0;
    std::vector<LS_Token> tokens; // 1..number of states
    int32_t plrFrame = 0;
    LS_PathRecord* plr = nullptr;
};

struct LS_Network {
    LS_Node* entry = nullptr;
    LS_Node* exit = nullptr;
    std::vector<std::unique_ptr<LS_Node>> nodes;
};

// Everything the decoder searches, built once.
struct LS_Recogniser {
    LS_NameTable names;
    LS_HMMSet models;
    LS_Network network;
    std::vector<std::unique_ptr<LS_Instance>> instances;
    LS_Matrix bigram;
    LS_Observation observation;
    int16_t vecSize = 0;
    int16_t parmKind = 0;
    int32_t maxStates = 0;
};

void BuildGrammarNetwork(LS_Network& network, const char* networkName, const LipSyncModelStore& store);
void ReadBigram(LS_Recogniser& recogniser, const char* bigramName, const LipSyncModelStore& store);
// Builds a whole recogniser; the name table in use is the recogniser's own
// afterwards, and the previous one again when building fails.
std::unique_ptr<LS_Recogniser> Initialise(const char* listName, const char* networkName, const char* bigramName,
                                          const LipSyncModelStore& store);
