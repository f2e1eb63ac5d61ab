/*
 * Appends one line per draw of the playback picture to the file named by the environment variable:
 * install opens that file and gives the bitmap renderer a draw observer, and the observer writes
 * the current frame, the mixer's played-frame count and the output sample of that frame, but only
 * while the current playback controller is playing.
 */
#include "Multimedia/PlaybackDrawTrace.h"

#include "Multimedia/BitmapRenderer.h"
#include "Multimedia/MMX_PlaybackController.h"

#include "MMX_Mixer.h"
#include "Playback/MMX_PlaybackCtrl.h"
#include "Playback/MMX_PlaybackCtrlEntryPoints.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace {

void PlaybackDrawTraceWrite(std::FILE* file)
{
    auto* controller = dynamic_cast<MMX_PlaybackController*>(PlaybackController::currentPlaybackController());
    // Draws are skipped when the current controller is of any other kind, because the cast then
    // gives null.
    if (!controller || !MMX_PlaybackCtrl_isPlaying(controller->control()))
        return;
    // The position first: it is what was heard as the frame came up.
    const int64_t played = MMX_Mixer::GetInstance().GetPlayedFrames();
    const int frame = controller->currentFrame();
    const MMX_PlaybackCtrl* ctrl = MMX_PlaybackCtrl::FromHandle(controller->control());
    std::fprintf(file, "%d %" PRId64 " %" PRId64 "\n", frame, played,
                 ctrl ? ctrl->GetOutputSampleOfFrame(uint32_t(frame)) : int64_t(-1));
    // Flushed at once: the program may be ended at any moment.
    std::fflush(file);
}

} // namespace

void PlaybackDrawTrace_install()
{
    const char* path = std::getenv("QUENLO_PLAYBACK_TRACE");
    if (!path || !*path)
        return;
    // Being static, the file is opened at most once per run, and "a" keeps the lines of earlier
    // runs; later installs reuse this first file.
    static std::FILE* file = std::fopen(path, "a");
    if (!file)
        return;
    BitmapRenderer::setDrawObserver([](const BitmapRenderer&) { PlaybackDrawTraceWrite(file); });
}
