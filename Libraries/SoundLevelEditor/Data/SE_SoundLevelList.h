#pragma once

#include "Levels/AS_SoundElement.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The sound-level editor's edits of a working list of sound elements, each
// on the element at an index. Every function checks the index (one outside
// the list changes nothing), clamps what it is given so that the list stays
// valid, and answers whether anything changed:
// - elements are in order of start frame, none overlapping, each covering
//   at least one frame, no frame negative;
// - 0 <= start time < stop time <= the sound's play time, the played region
//   at least one output sample long;
// - a fade-in ends after the start time and a fade-out starts at or after
//   it, both within the looped play, the fade-in no later than the fade-out.
// Fades are absolute seconds in the sound file, -1 when absent; fade
// arguments are seconds after the start time.
using SE_SoundElementList = std::vector<AS_SoundElement>;

// The shortest played region: one sample at the mixer's rate.
double SE_MinimumRegionSeconds();
// The longest looped play plus the sound, in seconds.
constexpr double kSE_MaxLoopedSeconds = 24000.0;

bool SE_MoveStartFrame(SE_SoundElementList& list, std::size_t index, int32_t delta);
// `frameCount` grows when the last element's stop frame passes it.
bool SE_MoveStopFrame(SE_SoundElementList& list, std::size_t index, int32_t delta, int32_t& frameCount);
bool SE_MoveStartFrameStopFrame(SE_SoundElementList& list, std::size_t index, int32_t delta, int32_t& frameCount);

bool SE_SetStartTime(SE_SoundElementList& list, std::size_t index, double startTime);
bool SE_SetStopTime(SE_SoundElementList& list, std::size_t index, double stopTime);
bool SE_SetStartTimeStopTime(SE_SoundElementList& list, std::size_t index, double startTime, double stopTime);
bool SE_SetFadeInTime(SE_SoundElementList& list, std::size_t index, double fadeInTime);
bool SE_SetFadeOutTime(SE_SoundElementList& list, std::size_t index, double fadeOutTime);
// The stop frame follows a longer looped play (up to the next element);
// `frameCount` grows to cover it.
bool SE_SetLooping(SE_SoundElementList& list, std::size_t index, int32_t loop, int32_t fps, int32_t& frameCount);

// Removes the element and its sound from the engine.
bool SE_EraseElement(SE_SoundElementList& list, std::size_t index);
// Whether a new sound may start on the frame: no element covers it.
bool SE_InsertIsOK(const SE_SoundElementList& list, int32_t frame);
// Places a new sound of the file at `path` on `frame`, cut at the next
// element; the index it took, or -1 when nothing was placed. `frameCount`
// grows to cover it.
int32_t SE_ImportSound(SE_SoundElementList& list, int32_t frame, const UT_String& path, int32_t fps,
                       int32_t& frameCount);

// The element covering the frame, or null.
AS_SoundElement* SE_ElementAtFrame(SE_SoundElementList& list, int32_t frame);
// The fade-in end and fade-out start relative to the start time, raised to
// 0; -1 for an absent fade.
bool SE_GetRelativeFades(const SE_SoundElementList& list, std::size_t index, double& fadeIn, double& fadeOut);
