#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A project for exporting as a user would: two scenes at 640 x 480 and 12
// frames a second whose drawings change on every frame (a red band that
// climbs and a blue bar that moves right in the first scene, a green cross
// that grows in the second), written through the engine document. And the
// pictures the engine's own frame renderer makes of it, to compare an
// exported movie's decoded frames with.
namespace SeededExport {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFps = 12;
constexpr int kFirstSceneFrames = 14;
constexpr int kSecondSceneFrames = 9;

// The project folder `folder` (a .zvpd path); false with the reason in
// `why`.
bool WriteProject(const std::string& folder, std::string& why);

// One picture: 8-bit RGB, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// Every frame the renderer draws of the saved project, as the movie builder
// sets it up for the open document: the first scene drawn flat (the drawing
// mode's export of the current scene) or, with `fullMovie`, every visible
// scene through its camera (scene planning's full movie). Empty, with the
// reason in `why`, when the project cannot be read.
std::vector<Picture> RenderFrames(const std::string& folder, bool fullMovie, std::string& why);

// Every frame of a movie or picture file as ffmpeg decodes it, at the
// given size.
std::vector<Picture> DecodeFrames(const std::string& file, int width, int height);

// Peak signal-to-noise ratio in dB over the three channels; 99 when equal,
// 0 when the sizes differ.
double Psnr(const Picture& a, const Picture& b);

// Writes the picture as a binary PPM, to be looked at.
void SavePpm(const Picture& picture, const std::string& path);

} // namespace SeededExport
