/*
 * Keeps one process-wide LS_Recogniser in a function-local static. LipSync_Recognise creates it on
 * its first call, loading from the store set through LipSync_SetModelStore, or from a
 * default-built store when none is set. Because Create returns early once an instance exists, a
 * store set afterwards takes effect only after Destroy. Each recognition parameterises the chunk,
 * normalises the channel when that is switched on, then decodes into the caller's segments.
 */
#include "LipSyncRecogniser.h"

#include "Engine/LS_ChannelNormalisation.h"
#include "Engine/LS_Decoder.h"
#include "Engine/LS_Parameterise.h"
#include "LipSyncModelStore.h"

namespace {

std::unique_ptr<LS_Recogniser>& Instance()
{
    static std::unique_ptr<LS_Recogniser> instance;
    return instance;
}

const LipSyncModelStore*& StoreInUse()
{
    static const LipSyncModelStore* store = nullptr;
    return store;
}

} // namespace

const LipSyncModelStore* LipSync_SetModelStore(const LipSyncModelStore* store)
{
    const LipSyncModelStore* previous = StoreInUse();
    // This only swaps the pointer; the store it names must outlive any Create that reads it.
    StoreInUse() = store;
    return previous;
}

void LipSyncRecogniser::Create(const LipSyncModelStore& store)
{
    // An existing instance is kept, so the store argument is then ignored.
    if (Instance())
        return;
    static const char* const kArgs[] = {"nul"};
    SetEngineArgs(1, kArgs);
    // Built whole before it is kept: a failure leaves no instance behind.
    Instance() = Initialise("reclist", "network", "bigram", store);
}

void LipSyncRecogniser::Destroy()
{
    // The name table is cleared only while an instance exists, before that instance is released.
    if (Instance())
        SetCurrentNameTable(nullptr);
    Instance().reset();
}

LS_Recogniser* LipSyncRecogniser::Get() { return Instance().get(); }

int32_t LipSync_Recognise(const int16_t* samples, int32_t byteCount, std::vector<LipSyncSegment>& segments,
                          CLipSyncProgressCallBack* progress)
{
    // A default store local to this call, used only when no store has been set.
    const LipSyncModelStore builtIn;
    LipSyncRecogniser::Create(StoreInUse() ? *StoreInUse() : builtIn);
    LS_Recogniser& recogniser = *LipSyncRecogniser::Get();
    LS_ParameterBuffer buffer;
    ParameteriseChunk(samples, byteCount, buffer);
    if (LS_ChannelNormalisationOn())
        LS_NormaliseChannel(buffer);
    // Cleared only after parameterising, just before decoding fills it.
    segments.clear();
    return DecodeParameters(recogniser, buffer, segments, progress);
}
