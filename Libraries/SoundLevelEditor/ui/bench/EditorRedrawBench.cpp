#include <benchmark/benchmark.h>

#include "SE_SingleWaveView.h"
#include "SE_SoundLevelEditorController.h"
#include "SE_SoundLevelView.h"

#include "Data/SE_SoundLevelDlgData.h"
#include "FileUtils/UT_FileUtils.h"
#include "Levels/AS_SoundElement.h"
#include "MMX_SoundEngine.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Full redraws of the sound-level editor's two panes, as the window shows
// them (1,060 pixels of each, scrolled to the middle of the sound), for a
// ten-minute stereo sound at the zooms 0, 0.33 and 1 (the sliders at 0, 33
// and 100). Painting goes to the off-screen platform's backing store. The
// "of_frame" counter is the share of a 16.7 ms display frame one redraw
// takes.
namespace {

constexpr double kDisplayFrame = 0.0167;

QApplication& EditorBenchApp()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    static int argc = 1;
    static char name[] = "EditorRedrawBench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Ten minutes of two tones, made once by FFmpeg's program.
const std::string& EditorBenchSound()
{
    static const std::string path = [] {
        const std::string folder = UT_AddTrailingSlash(UT_MakeTempFolder()).str();
        const std::string file = folder + "ten-minutes.wav";
        const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
                                    "'aevalsrc=0.8*sin(2*PI*440*t)*sin(PI*t/7)|0.4*sin(2*PI*660*t):s=44100:d=600' "
                                    "-c:a pcm_s16le '" + file + "'";
        if (std::system(command.c_str()) != 0)
            std::abort();
        return file;
    }();
    return path;
}

struct EditorBenchWindow {
    std::vector<AS_SoundElement> elements;
    std::unique_ptr<SE_SoundLevelEditorController> editor;

    explicit EditorBenchWindow(int zoom)
    {
        EditorBenchApp();
        editor = std::make_unique<SE_SoundLevelEditorController>(elements, 100, 24, 0xFFCC9933u);
        editor->resize(1100, editor->height());
        editor->show();
        editor->data().importSoundFile(0, UT_String(EditorBenchSound().c_str()));
        editor->data().setSelection(0);
        editor->levelZoomSlider()->setValue(zoom);
        editor->waveZoomSlider()->setValue(zoom);
        QApplication::processEvents();
        for (QScrollArea* area : {editor->levelScroll(), editor->waveScroll()}) {
            QScrollBar* bar = area->horizontalScrollBar();
            bar->setValue((bar->minimum() + bar->maximum()) / 2);
        }
        // The overview is read once; the redraws time the drawing.
        editor->levelView()->repaint();
        editor->waveView()->repaint();
        QApplication::processEvents();
    }
    ~EditorBenchWindow()
    {
        editor.reset();
        for (const AS_SoundElement& element : elements)
            MMX_SoundEngine::GetInstance().RemoveSound(element.GetSoundId());
    }
};

void EditorBenchPerFrame(benchmark::State& state)
{
    state.counters["of_frame"] = benchmark::Counter(double(state.iterations()) * kDisplayFrame,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void WaveViewRedraw(benchmark::State& state)
{
    EditorBenchWindow window(int(state.range(0)));
    for (auto _ : state)
        window.editor->waveView()->repaint();
    EditorBenchPerFrame(state);
}

void LevelViewRedraw(benchmark::State& state)
{
    EditorBenchWindow window(int(state.range(0)));
    for (auto _ : state)
        window.editor->levelView()->repaint();
    EditorBenchPerFrame(state);
}

} // namespace

BENCHMARK(WaveViewRedraw)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(33)->Arg(100);
BENCHMARK(LevelViewRedraw)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(33)->Arg(100);
