/*
 * Builds the test projects for playback-sync checks and scores a recorded run. Each writer first
 * makes a mono 16-bit wave with the ffmpeg program. It then builds a new engine document that
 * holds one drawing across every frame and a sound level importing that wave, and saves it,
 * leaving a reason in `why` on any failure. Measure finds the click onsets in the captured output.
 * It then compares the played sample of each traced frame with where that frame should sound,
 * counting from the first click.
 */
#include "PlaybackSyncProject.h"

#include "ProjectOnItsOwn.h"

#include "Document/CCorvaneDocImp.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace PlaybackSync {
namespace {

// A click of 441 samples (10 ms) at the start of every second, for as many
// seconds as the scene lasts.
bool WriteClickWave(const std::string& wave, int frames)
{
    // Rounds up, so 30 frames at 24 fps gives (30 + 23) / 24 = 2 seconds, and the last partial
    // second still gets its click.
    const int seconds = (frames + kFps - 1) / kFps;
    // aevalsrc outputs 0.6 for the first 441 samples of each kRate-sample second and silence
    // elsewhere; the backslashes keep the commas of the expression from splitting the filter.
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
                                "\"aevalsrc='if(lt(mod(n\\," +
                                std::to_string(kRate) + ")\\,441)\\,0.6\\,0)':s=" + std::to_string(kRate) +
                                ":d=" + std::to_string(seconds) + "\" -ac 1 -c:a pcm_s16le '" + wave + "'";
    return std::system(command.c_str()) == 0;
}

} // namespace

namespace {

// A new project at `fps` whose scene holds one drawing for `frames` frames
// and the sound `wave` from frame 0, saved as `folder`.
bool WriteHeldDrawingProject(const std::string& folder, const std::string& wave, int frames, int fps,
                             std::string& why)
{
    ProjectOnItsOwn project;
    if (!project.New(why))
        return false;
    CCorvaneDocImp& doc = project.doc;
    // The width and height are read only to pass them back unchanged, so the frame rate is the
    // only setting altered.
    int32_t width = 0, height = 0, rate = 0;
    doc.GetProjectSettings(&width, &height, &rate);
    doc.SetProjectSettings(width, height, fps);
    CDopeSheetObj* scene = doc.GetAnimationSet()->GetSceneAt(0);
    AS_DrawingLevelObj* drawings = FirstDrawingLevel(scene);
    if (!drawings) {
        why = "the new project has no drawing level";
        return false;
    }
    // One drawing held through the scene.
    for (int32_t frame = 0; frame < frames; ++frame)
        drawings->SetCellDrawing("1", frame);
    // Attaches a vector drawing with one empty layer to the level's first drawing, the one the
    // cells above name.
    auto* drawing = new GR_VectorDrawingObj();
    drawing->InsertLayer(new GR_Layer, 0);
    drawing->SetModified();
    drawings->GetDrawingAt(0)->SetDrawing(drawing);
    // The sound level takes the same fps that was just set on the document.
    AS_SoundLevel* sound = AS_CreateSoundLevel("Clicks", scene->NewLevelId(), fps);
    scene->AddLevel(sound);
    // ImportSound places the wave at frame 0; a result of zero or less is taken as a failed
    // import.
    if (sound->ImportSound(UT_String(wave), 0) <= 0) {
        why = "the sound was not imported";
        return false;
    }
    // The document is closed whether or not the save succeeded; the reason is set only after that.
    const bool saved = doc.Save(UT_String(folder), true);
    doc.Close();
    if (!saved)
        why = "the project was not saved";
    return saved;
}

} // namespace

bool WriteClickProject(const std::string& folder, const std::string& wave, int frames, std::string& why)
{
    if (!WriteClickWave(wave, frames)) {
        why = "the ffmpeg program made no click sound";
        return false;
    }
    // The click project always uses kFps, the rate the clicks are spaced for: one click every 24
    // frames.
    return WriteHeldDrawingProject(folder, wave, frames, kFps, why);
}

bool WriteSoundPastPicturesProject(const std::string& folder, const std::string& wave, std::string& why)
{
    // A 330 Hz tone lasting kPastPicturesSeconds (3.6 s), far longer than the 4 frames at 12 fps
    // (a third of a second) of pictures.
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
                                "sine=frequency=330:sample_rate=" +
                                std::to_string(kRate) + ":duration=" + std::to_string(kPastPicturesSeconds) +
                                " -ac 1 -c:a pcm_s16le '" + wave + "'";
    if (std::system(command.c_str()) != 0) {
        why = "the ffmpeg program made no sound";
        return false;
    }
    return WriteHeldDrawingProject(folder, wave, kPastPicturesFrames, kPastPicturesFps, why);
}

Figures Measure(const std::string& capture, const std::string& trace)
{
    Figures figures;
    std::vector<int64_t> clicks;
    if (std::FILE* file = std::fopen(capture.c_str(), "rb")) {
        int16_t frame[2];
        int16_t last = 0;
        // Reads interleaved stereo frames two samples at a time and looks only at the left
        // channel; a trailing odd sample ends the loop.
        for (int64_t index = 0; std::fread(frame, sizeof(int16_t), 2, file) == 2; ++index) {
            // An onset is a left sample reaching magnitude 4000 just after one below it, so each
            // click counts once however many of its 441 samples are loud.
            if (std::abs(int(frame[0])) >= 4000 && std::abs(int(last)) < 4000)
                clicks.push_back(index);
            last = frame[0];
        }
        std::fclose(file);
    }
    figures.clicks = int(clicks.size());
    // With no click, whether because the capture is missing or silent, there is no reference
    // sample, and the trace figures keep their defaults.
    if (clicks.empty())
        return figures;
    const int64_t first = clicks.front();
    for (const int64_t click : clicks) {
        // Clicks every 24 frames: every second's worth of samples.
        const int64_t since = click - first;
        // Rounds the distance from the first click to the nearest whole second of samples: since
        // 88000 gives (88000 + 22050) / 44100 = 2, so nearest is 88200, 200 samples off, about 4.5
        // ms.
        const int64_t nearest = (since + kRate / 2) / kRate * kRate;
        figures.worstClickMs = std::max(figures.worstClickMs, 1000.0 * double(std::llabs(since - nearest)) / kRate);
    }

    std::ifstream lines(trace);
    std::string line;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        int frame = 0;
        int64_t played = 0;
        // Lines that do not start with a frame and a played sample are skipped.
        if (!(fields >> frame >> played))
            continue;
        // The offset, in frames, of the played sample from first + f * kFramePeriod: with
        // kFramePeriod 1837.5, frame 24 played at first + 44800 gives (44800 - 44100) / 1837.5,
        // about 0.38.
        const double offset = (double(played - first) - frame * kFramePeriod) / kFramePeriod;
        const double seconds = double(frame) / kFps;
        figures.worstOffset = std::max(figures.worstOffset, std::abs(offset));
        figures.framesOffBeyondOne += std::abs(offset) > 1.0 ? 1 : 0;
        figures.lastFrameShown = std::max(figures.lastFrameShown, frame);
        ++figures.framesShown;
        // Running sums for a least-squares line of offset against frame time in seconds.
        sx += seconds, sy += offset, sxx += seconds * seconds, sxy += seconds * offset;
    }
    const double n = figures.framesShown;
    // This needs at least two frames at differing times; the slope in frames per second is
    // multiplied by 60 to give frames per minute.
    if (n > 1 && n * sxx - sx * sx > 0)
        figures.driftPerMinute = 60.0 * (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return figures;
}

} // namespace PlaybackSync
