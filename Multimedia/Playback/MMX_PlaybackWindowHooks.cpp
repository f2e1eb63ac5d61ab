/*
 * Keeps one process-wide set of playback window hooks in a function-local static, replaced as a
 * whole and read by reference.
 */
#include "Playback/MMX_PlaybackWindowHooks.h"

#include <utility>

namespace {
MMX_PlaybackWindowHooks& Installed()
{
    static MMX_PlaybackWindowHooks hooks;
    return hooks;
}
} // namespace

void MMX_SetPlaybackWindowHooks(MMX_PlaybackWindowHooks hooks)
{
    Installed() = std::move(hooks);
}

const MMX_PlaybackWindowHooks& MMX_GetPlaybackWindowHooks()
{
    return Installed();
}
