#pragma once

#include "Engine/LS_ParameterBuffer.h"

// Removes the colour of the microphone, the room and the line from the
// front end's frames (MFCC_E, before the differences): a linear channel
// adds one constant to every frame's cepstra, so each chunk's cepstra have
// their mean over its speech subtracted. Speech is the frames within 30 dB
// of the chunk's loudest (all frames when it has none), so that the share
// of pauses and their noise moves the mean little. The energy and, since
// they are differences, the difference blocks are unchanged.
void LS_NormaliseChannel(LS_ParameterBuffer& buffer);

// Whether the recogniser normalises its chunks (on unless switched off, as
// the trainer does to measure models made before the normalisation).
bool LS_ChannelNormalisationOn();
// Returns the previous setting.
bool LS_SetChannelNormalisation(bool on);
