#pragma once

// A project for the movie export: scenes whose picture is black on every
// frame but those where a click sound starts, which are white, and the click
// sounds themselves (a 48 kHz stereo wave file, and a 22,050 Hz mono MP3
// when the ffmpeg tool can make one). Installs itself as the open document,
// in scene-planning mode, for its lifetime.

#include "Project/CAnimationSetObj.h"
#include "Shell/UT_ShellHooks.h"
#include "String/UT_String.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDopeSheetObj;
class CM_Palette;
class SPO_SettingsMgr;

struct MovieExportClick {
    int32_t scene = 0;   // index among the scenes given
    int32_t frame = 0;   // frame of that scene
    bool mp3 = false;    // the MP3 instead of the wave file
};

class MovieExportProject {
public:
    // `frames`: each scene's frame count.
    MovieExportProject(const std::vector<int32_t>& frames, const std::vector<MovieExportClick>& clicks,
                       int32_t fps, int32_t width, int32_t height);
    ~MovieExportProject();
    MovieExportProject(const MovieExportProject&) = delete;
    MovieExportProject& operator=(const MovieExportProject&) = delete;

    // The scene-planning range of the current scene; -1 none.
    void SetRange(int32_t first, int32_t last);
    void SetMode(int mode) { m_mode = mode; }
    void SetDocumentOpen(bool open) { m_documentOpen = open; }
    bool HasMp3() const { return !m_mp3.IsEmpty(); }
    // Adds to every scene `levels` vector levels whose drawings, one a
    // frame, hold `strokes` coloured strokes that move from frame to frame.
    void AddBands(int32_t levels, int32_t strokes);

    CAnimationSetObj set;
    std::vector<CDopeSheetObj*> scenes;

private:
    CDopeSheetObj* AddScene(int32_t frames, const std::vector<int32_t>& whiteFrames, int32_t width, int32_t height);
    uint64_t m_black = 0;
    CM_Palette* m_palette = nullptr;
    UT_String m_wave;
    UT_String m_mp3;
    int m_mode = kUT_ScenePlanningMode;
    bool m_documentOpen = true;
    int m_documentToken = 0;
    std::unique_ptr<SPO_SettingsMgr> m_range;
    UT_ShellHooks m_previousHooks;
    CAnimationSetObj* m_previousSet = nullptr;
};

// Output of a command (stdout), empty when it fails.
std::string MovieExportRun(const std::string& command);
// The click's samples: 10 ms of a loud square wave, then silence to 30 ms.
std::vector<int16_t> MovieExportClickSamples(int32_t rate, int32_t channels);
