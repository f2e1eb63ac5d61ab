#pragma once

#include "Engine/LS_Network.h"
#include "LipSyncRecogniser.h"

// Viterbi token passing over the recogniser's network for one chunk of
// frames (of kind MFCC_E); appends the best path's segments. 0, or -1 when
// the progress asked to stop.
int32_t DecodeParameters(LS_Recogniser& recogniser, LS_ParameterBuffer& buffer,
                         std::vector<LipSyncSegment>& segments, CLipSyncProgressCallBack* progress);
