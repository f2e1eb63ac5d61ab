/*
 * Plain entry points for the playback window. Each turns the opaque handle back into the
 * MMX_PlaybackCtrl it stands for and forwards the call, answering 0, false or null for a null
 * handle instead of calling. Only getMovieSize leaves the object alone; it reads the playback
 * preferences directly.
 */
#include "Playback/MMX_PlaybackCtrlEntryPoints.h"

#include "Playback/MMX_PlaybackCtrl.h"

#include "Preferences/PR_PlaybackPref.h"
#include "Preferences/PR_Preferences.h"

namespace {

// The handle is the object's own address under the opaque type (see GetHandle); this casts it
// back.
MMX_PlaybackCtrl* MMX_Control(MMX_PlaybackCtrlRef control)
{
    return MMX_PlaybackCtrl::FromHandle(control);
}

} // namespace

int32_t MMX_PlaybackCtrl_getFirstFrame(MMX_PlaybackCtrlRef control)
{
    return control ? MMX_Control(control)->GetFirstFrame() : 0;
}

int32_t MMX_PlaybackCtrl_getLastFrame(MMX_PlaybackCtrlRef control)
{
    return control ? MMX_Control(control)->GetLastFrame() : 0;
}

int32_t MMX_PlaybackCtrl_getFrameCount(MMX_PlaybackCtrlRef control)
{
    return control ? MMX_Control(control)->GetFrameCount() : 0;
}

uint16_t MMX_PlaybackCtrl_getFrameRate(MMX_PlaybackCtrlRef control)
{
    return control ? MMX_Control(control)->GetFrameRate() : 0;
}

bool MMX_PlaybackCtrl_isPlaying(MMX_PlaybackCtrlRef control)
{
    // The && keeps a null handle from reaching IsPlaying and answers false.
    return control && MMX_Control(control)->IsPlaying();
}

void MMX_PlaybackCtrl_stop(MMX_PlaybackCtrlRef control)
{
    if (control)
        MMX_Control(control)->Stop();
}

int32_t MMX_PlaybackCtrl_play(MMX_PlaybackCtrlRef control, int32_t frame, uint16_t fps)
{
    return control ? MMX_Control(control)->Play(frame, fps) : 0;
}

void MMX_PlaybackCtrl_onFrame(MMX_PlaybackCtrlRef control)
{
    if (control)
        MMX_Control(control)->OnFrame();
}

void MMX_PlaybackCtrl_onFinish(MMX_PlaybackCtrlRef control)
{
    if (control)
        MMX_Control(control)->OnFinish();
}

MMX_FrameImage* MMX_PlaybackCtrl_getFrameImage(MMX_PlaybackCtrlRef control, int32_t frame)
{
    return control ? MMX_Control(control)->GetFrameImage(frame) : nullptr;
}

void MMX_PlaybackCtrl_setVolume(MMX_PlaybackCtrlRef control, double volume)
{
    if (control)
        MMX_Control(control)->SetVolume(volume);
}

void MMX_PlaybackCtrl_getMovieSize(MMX_PlaybackCtrlRef, float* width, float* height, int32_t* depth)
{
    PR_PlaybackSettings settings;
    // Without a registered playback preference, the default-constructed settings are reported.
    if (auto* pref = dynamic_cast<PR_PlaybackPref*>(PR_Preferences::Instance().Find("PR_PlaybackPref")))
        pref->GetSettings(&settings);
    // Each output is written only when its pointer is given, so a caller may ask for the size
    // alone.
    if (width)
        *width = float(settings.width);
    if (height)
        *height = float(settings.height);
    if (depth)
        *depth = settings.colourDepth;
}
