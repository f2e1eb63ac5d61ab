#pragma once

#include <string>

// A project for measuring picture against sound in the running program, and
// the measure: a scene at 24 fps of `frames` frames (one drawing, held) with
// a sound element from frame 0 whose 10 ms clicks start every 24 frames, that
// is every second. The project is written through the engine document, the
// click sound by the ffmpeg program.
namespace PlaybackSync {

constexpr int kFps = 24;
// The one-frame bound, in output samples (the output plays 44,100 stereo
// frames a second).
constexpr int kRate = 44100;
constexpr double kFramePeriod = double(kRate) / kFps;

// The project folder `folder` (a .zvpd path) with the click sound beside it
// in `wave`; false with the reason in `why` when either could not be made.
bool WriteClickProject(const std::string& folder, const std::string& wave, int frames, std::string& why);

// A project whose sound plays on past its pictures: kPastPicturesFrames
// frames of one held drawing at kPastPicturesFps, and a tone of
// kPastPicturesSeconds from frame 0 in `wave` (made by the ffmpeg program).
constexpr int kPastPicturesFrames = 4;
constexpr int kPastPicturesFps = 12;
constexpr double kPastPicturesSeconds = 3.6;
bool WriteSoundPastPicturesProject(const std::string& folder, const std::string& wave, std::string& why);

struct Figures {
    int clicks = 0;          // clicks in the capture
    double worstClickMs = 0; // the worst distance of a click from its frame's sample
    int framesShown = 0;     // frames drawn while playing
    int lastFrameShown = -1;
    double worstOffset = 0;    // the worst |play position - frame's sample|, in frames
    int framesOffBeyondOne = 0; // frames shown more than a frame off
    double driftPerMinute = 0; // the offset's slope, frames per minute of playback
};

// Reads the output's capture (16-bit stereo at kRate, as SDL's disk driver
// writes it) and the program's draw trace ("<frame> <played sample> ..."
// lines). Frame f's sample is the first click's plus f periods: the first
// click sounds at frame 0.
Figures Measure(const std::string& capture, const std::string& trace);

} // namespace PlaybackSync
