#pragma once

// The plain entry points of the document's playback object, through which
// the playback window drives it. Each does nothing, or answers 0, false or
// null, for a null handle. The handle is the MMX_PlaybackCtrl itself.

#include <cstdint>

struct __MMX_PlaybackCtrlOpaqueType;
using MMX_PlaybackCtrlRef = __MMX_PlaybackCtrlOpaqueType*;
class MMX_FrameImage;

int32_t MMX_PlaybackCtrl_getFirstFrame(MMX_PlaybackCtrlRef control);
int32_t MMX_PlaybackCtrl_getLastFrame(MMX_PlaybackCtrlRef control);
int32_t MMX_PlaybackCtrl_getFrameCount(MMX_PlaybackCtrlRef control);
uint16_t MMX_PlaybackCtrl_getFrameRate(MMX_PlaybackCtrlRef control);
bool MMX_PlaybackCtrl_isPlaying(MMX_PlaybackCtrlRef control);
// Waits until the clock thread has left its frame loop.
void MMX_PlaybackCtrl_stop(MMX_PlaybackCtrlRef control);
// Non-zero, doing nothing, while the clock runs.
int32_t MMX_PlaybackCtrl_play(MMX_PlaybackCtrlRef control, int32_t frame, uint16_t fps);
void MMX_PlaybackCtrl_onFrame(MMX_PlaybackCtrlRef control);
void MMX_PlaybackCtrl_onFinish(MMX_PlaybackCtrlRef control);
// The one frame image of the frame cache, refilled for `frame`; null when
// the frame cannot be read.
MMX_FrameImage* MMX_PlaybackCtrl_getFrameImage(MMX_PlaybackCtrlRef control, int32_t frame);
// `volume` from 0 to 100 (50 is a sound's own level).
void MMX_PlaybackCtrl_setVolume(MMX_PlaybackCtrlRef control, double volume);
// The playback picture's size and depth from the playback settings; each
// output only when given. The handle is not used.
void MMX_PlaybackCtrl_getMovieSize(MMX_PlaybackCtrlRef control, float* width, float* height, int32_t* depth);
