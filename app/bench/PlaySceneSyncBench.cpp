// Play Scene in the built program, in real time, on a 100 s project at
// 24 fps whose click sound marks every 24th frame: opened under a window
// manager on a virtual X display, played into SDL's disk driver, with every
// frame the playback window drew traced (app/tests/EndToEndPlaySceneSync.sh).
// Counters, each as a ratio to the one-frame bound (41.7 ms): the worst
// offset of the output's play position from a drawn frame's moment, and the
// drift per minute (the offset's slope); below 1 is in step. The worst click
// of the capture off its frame's sample is in ms.
#include "EndToEndDesktop.h"
#include "PlaybackSyncProject.h"
#include "ScratchFolder.h"
#include "TestPaths.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

constexpr int kPlaySceneSyncFrames = 100 * PlaybackSync::kFps;

// The session script with the program, as the end-to-end tests run it.
int PlaySceneSyncRun(const ScratchFolder& home)
{
    const std::string capture = home / "capture.raw";
    const std::string trace = home / "frames.trace";
    const std::string command =
        "env -u QT_QPA_PLATFORM HOME='" + home.Path() + "' XDG_CONFIG_HOME='" + home.Path() +
        "/config' XDG_CACHE_HOME='" + home.Path() + "/cache' Q='" + TestProgramPath() + "' OUT='" + home.Path() +
        "' DRIVER='" + TestSourceDir() + "/app/tests/support/EndToEndDriver.sh' SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" +
        capture + "' QUENLO_PLAYBACK_TRACE='" + trace + "' TRACE='" + trace +
        "' FRAMES=" + std::to_string(kPlaySceneSyncFrames) + " RENDER_WAIT=600 " +
        EndToEndDesktop("-screen 0 1280x1024x24") + "sh '" + TestSourceDir() + "/app/tests/EndToEndPlaySceneSync.sh'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_PlaySceneInStepWithTheOutput(benchmark::State& state)
{
    PlaybackSync::Figures figures;
    for (auto _ : state) {
        ScratchFolder home;
        std::string why;
        if (!PlaybackSync::WriteClickProject(home / "Sync.zvpd", home / "clicks.wav", kPlaySceneSyncFrames, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        if (const int status = PlaySceneSyncRun(home); status != 0) {
            state.SkipWithError(("the session ended with " + std::to_string(status)).c_str());
            return;
        }
        figures = PlaybackSync::Measure(home / "capture.raw", home / "frames.trace");
        std::printf("frames shown %d (last %d), worst offset %.3f frame (%d beyond one), drift %.4f frame per minute\n",
                    figures.framesShown, figures.lastFrameShown, figures.worstOffset, figures.framesOffBeyondOne,
                    figures.driftPerMinute);
        std::printf("clicks in the capture %d, worst %.3f ms off its frame's sample\n", figures.clicks,
                    figures.worstClickMs);
    }
    state.counters["worst_offset_per_frame"] = figures.worstOffset;
    state.counters["drift_per_minute_per_frame"] = std::abs(figures.driftPerMinute);
    state.counters["worst_click_ms"] = figures.worstClickMs;
    state.counters["clicks"] = figures.clicks;
    state.counters["frames_beyond_one"] = figures.framesOffBeyondOne;
}

BENCHMARK(BM_PlaySceneInStepWithTheOutput)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
