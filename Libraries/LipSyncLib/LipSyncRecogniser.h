#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class LipSyncModelStore;
struct LS_Recogniser;

// One recognised stretch of speech: the mouth shape's letter ('A' to 'G',
// 'X' for rest) and its length in units of 100 ns.
struct LipSyncSegment {
    uint32_t label = 'X';
    uint32_t duration = 0;
};

// How the recogniser reports its frames; Progress returning false stops it.
class CLipSyncProgressCallBack {
public:
    virtual ~CLipSyncProgressCallBack() = default;
    virtual void Start(int32_t frameCount) = 0;
    virtual bool Progress(int32_t frame) = 0;
};

// The process-wide recogniser: the models, network and bigram, loaded by
// the first recognition and kept. A start that fails leaves none, and the
// next recognition tries again.
class LipSyncRecogniser {
public:
    static void Create(const LipSyncModelStore& store);
    static void Destroy();
    static LS_Recogniser* Get();
};

// The store the recogniser loads from at its start; null: the built-in one.
// Returns the previous one.
const LipSyncModelStore* LipSync_SetModelStore(const LipSyncModelStore* store);

// Recognises one chunk of 8,000 Hz samples into `segments` (emptied first).
// 0 when the pass completed, -1 when the progress asked to stop. Engine
// failures raise LipSyncEngineError, with everything this call made freed.
int32_t LipSync_Recognise(const int16_t* samples, int32_t byteCount, std::vector<LipSyncSegment>& segments,
                          CLipSyncProgressCallBack* progress);
