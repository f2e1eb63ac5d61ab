/*
 * Builds a project for movie export tests, with the click sounds it plays. The constructor points
 * the global and current animation set at `set` and hides the set's first scene. It adds a palette
 * with one black colour and writes the click files. It then adds one scene per entry of `frames`:
 * a camera, a vector level that is black except on click frames, and one sound level per click.
 * Last, it installs shell hooks that read members on each call, so SetMode, SetDocumentOpen and
 * SetRange need no reinstall. The destructor puts the previous hooks and global set back.
 */
#include "support/MovieExportProject.h"

#include "support/WaveTestSupport.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Cells/AS_CellIterator.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "FileUtils/UT_FileUtils.h"
#include "Geometry/GR_BezierPath2d.h"
#include "Levels/AS_SoundLevel.h"
#include "Project/AS_Settings.h"
#include "Scene/CDopeSheetObj.h"
#include "Settings/SPO_SettingsMgr.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Vector/GR_VectorStroke.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>

std::string MovieExportRun(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 65536> chunk{};
    size_t n = 0;
    while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
        out.append(chunk.data(), n);
    // A non-zero exit status throws away whatever was read, so a non-empty result means the
    // command succeeded.
    if (pclose(pipe) != 0)
        out.clear();
    return out;
}

std::vector<int16_t> MovieExportClickSamples(int32_t rate, int32_t channels)
{
    std::vector<int16_t> samples;
    // Shorter than a frame up to 33 fps: a click never lengthens a scene.
    const int32_t count = rate * 3 / 100;
    // At 48000 Hz this gives count = 1440 frames (30 ms) and loud = 480 (10 ms); at 22050 Hz it
    // gives 661 and 220.
    const int32_t loud = rate / 100;
    for (int32_t i = 0; i < count; ++i) {
        // The sign flips every 8 frames (i / 8 odd gives -12000), a period of 16 frames, and every
        // frame after `loud` is 0. The level is pushed once per channel, so the samples come out
        // interleaved: 1440 stereo frames make 2880 samples.
        const int16_t level = i < loud ? int16_t((i / 8) % 2 ? -12000 : 12000) : 0;
        for (int32_t c = 0; c < channels; ++c)
            samples.push_back(level);
    }
    return samples;
}

MovieExportProject::MovieExportProject(const std::vector<int32_t>& frames, const std::vector<MovieExportClick>& clicks,
                                       int32_t fps, int32_t width, int32_t height)
{
    m_previousSet = gCurrentAnimationSet;
    CAnimationSetObj::SetCurrent(&set);
    gCurrentAnimationSet = &set;
    // A new project's settings come with a first scene, kept hidden: it
    // takes no frames of the movie.
    set.InitNewSet();
    set.GetSceneAt(0)->SetVisible(0);
    set.GetSettings()->m_frameRate = fps;
    set.GetSettings()->m_cameraWidth = width;
    set.GetSettings()->m_cameraHeight = height;
    m_palette = set.GetPaletteList()->AddPalette("Test", "Test");
    auto* black = new CM_Color("black", CM_Color::kSolid, -1, 0);
    black->AddMarker(CM_GradientData(0.0, CM_RGBA(0, 0, 0, 255)));
    m_palette->AddColor(black);
    // m_black keeps the black colour's id, which AddScene's strokes are drawn with.
    m_black = uint64_t(black->GetId());

    // The wave file is written for every project and serves each click that does not ask for MP3.
    // MP3 clicks also get it when no MP3 could be made (see the choice of `file` below).
    m_wave = FxWriteWave(MovieExportClickSamples(48000, 2), 48000, 2);
    bool wantMp3 = false;
    for (const MovieExportClick& click : clicks)
        wantMp3 = wantMp3 || click.mp3;
    if (wantMp3) {
        const UT_String mono = FxWriteWave(MovieExportClickSamples(22050, 1), 22050, 1);
        const UT_String mp3 = mono.GetParentPath() + "/click.mp3";
        // `&& echo ok` writes to stdout only when ffmpeg exits with 0, so the run returns
        // non-empty just when the MP3 was written. Otherwise m_mp3 stays empty and HasMp3 is
        // false. The MP3 goes in the mono wave's folder.
        const std::string command = "ffmpeg -nostdin -v error -y -i '" + mono.str() +
                                    "' -c:a libmp3lame -b:a 64k '" + mp3.str() + "' && echo ok";
        if (!MovieExportRun(command).empty())
            m_mp3 = mp3;
    }

    // Clicks are matched to scenes by index, so a click whose scene index is not below
    // frames.size() is never used.
    for (size_t s = 0; s < frames.size(); ++s) {
        std::vector<int32_t> white;
        for (const MovieExportClick& click : clicks)
            if (click.scene == int32_t(s))
                white.push_back(click.frame);
        CDopeSheetObj* scene = AddScene(frames[s], white, width, height);
        scenes.push_back(scene);
        for (const MovieExportClick& click : clicks) {
            if (click.scene != int32_t(s))
                continue;
            const UT_String& file = click.mp3 && HasMp3() ? m_mp3 : m_wave;
            // Each click gets its own sound level, starting at the click's frame.
            AS_SoundLevel* sound = AS_CreateSoundLevel(UT_String("Click"), scene->NewLevelId(), fps);
            sound->ImportSound(file, click.frame);
            scene->AddLevel(sound);
        }
    }
    set.SetCurrentScene(scenes.front());

    UT_ShellHooks hooks;
    // The lambdas capture `this` and read m_mode, m_documentOpen and m_range on each call. The
    // destructor reinstalls the previous hooks before these members go away.
    hooks.currentMode = [this] { return m_mode; };
    hooks.currentDocument = [this] {
        // An open document reads as a non-null pointer, the address of m_documentToken; after
        // SetDocumentOpen(false) it reads as null.
        return m_documentOpen ? reinterpret_cast<CCorvaneDoc*>(&m_documentToken) : nullptr;
    };
    // This is null until SetRange is given a non-negative first frame.
    hooks.currentSettingsMgr = [this] { return m_range.get(); };
    m_previousHooks = UT_InstallShellHooks(hooks);
}

MovieExportProject::~MovieExportProject()
{
    UT_InstallShellHooks(m_previousHooks);
    gCurrentAnimationSet = m_previousSet;
    CAnimationSetObj::SetCurrent(nullptr);
}

void MovieExportProject::SetRange(int32_t first, int32_t last)
{
    // Any negative first frame drops the range, `last` included, and the settings-manager hook
    // then returns null.
    if (first < 0) {
        m_range.reset();
        return;
    }
    m_range = std::make_unique<SPO_SettingsMgr>();
    m_range->SetStartFrame(first);
    m_range->SetEndFrame(last);
}

CDopeSheetObj* MovieExportProject::AddScene(int32_t frames, const std::vector<int32_t>& whiteFrames, int32_t width,
                                            int32_t height)
{
    auto owned = std::make_unique<CDopeSheetObj>();
    owned->Init(set.NewSceneId(), "Scene", set.GetPaletteList());
    CDopeSheetObj* scene = owned.get();
    // `owned` deletes the scene if Init throws; release hands the pointer to the set, and `scene`
    // keeps using it.
    set.AddScene(owned.release(), -1);
    // `frames` is a count, and the code works with the last index. For example, frames = 24 gives
    // length 23 and drawings d0 to d23 in cells 0 to 23.
    const int32_t length = frames - 1;
    AS_CameraLevelObj* camera = AS_CameraLevelObj::Create("Camera", scene->NewLevelId(), length, width, height);
    camera->positionFB = 1500.0;
    scene->AddLevel(camera);
    scene->SetCameraLevel(camera);

    AS_VectorGraphicLevelObj* level = AS_CreateVectorLevel("Flash", scene->NewLevelId());
    scene->AddLevel(level);
    for (int32_t frame = 0; frame <= length; ++frame) {
        // A frame listed in whiteFrames gets a drawing whose layer holds no stroke.
        const bool white = std::find(whiteFrames.begin(), whiteFrames.end(), frame) != whiteFrames.end();
        const std::string name = "d" + std::to_string(frame);
        level->SetCellDrawing(name.c_str(), frame);
        auto* drawing = new GR_VectorDrawingObj();
        drawing->InsertLayer(new GR_Layer, 0);
        if (!white) {
            // One stroke far wider than the camera sees blackens the frame.
            GR_BezierPath2d path;
            path.AddLine(GR_Point2d(-5000.0, 0.0), GR_Point2d(5000.0, 0.0));
            auto* stroke = new GR_VectorStroke(path);
            stroke->data.lineStyle = GR_LineStyle(GR_LineStyle::kColorAndWidth, m_black, 8000.0);
            drawing->GetLayer(0)->AddStroke(stroke);
        }
        drawing->SetModified();
        level->GetDrawingAt(frame)->SetDrawing(drawing);
    }
    return scene;
}

void MovieExportProject::AddBands(int32_t levels, int32_t strokes)
{
    for (CDopeSheetObj* scene : scenes) {
        AS_CellIterator cells(scene, scene->GetSPCompositionOrder());
        // The length comes from the cell iterator over the composition order. Frames 0 to that
        // value, inclusive, each get a drawing named b<frame>.
        const int32_t length = cells.GetSceneLength();
        for (int32_t l = 0; l < levels; ++l) {
            auto* color = new CM_Color("band", CM_Color::kSolid, -1, 0);
            // Each level has its own colour: level 0 is (0, 200, 90) and level 1 is (30, 180, 90).
            color->AddMarker(CM_GradientData(0.0, CM_RGBA(uint8_t(30 * l), uint8_t(200 - 20 * l), 90, 255)));
            m_palette->AddColor(color);
            AS_VectorGraphicLevelObj* level = AS_CreateVectorLevel("Band", scene->NewLevelId());
            scene->AddLevel(level);
            for (int32_t frame = 0; frame <= length; ++frame) {
                const std::string name = "b" + std::to_string(frame);
                level->SetCellDrawing(name.c_str(), frame);
                auto* drawing = new GR_VectorDrawingObj();
                drawing->InsertLayer(new GR_Layer, 0);
                for (int32_t s = 0; s < strokes; ++s) {
                    // Take frame 10, level 1, stroke 2: y = -180 + 20 + 40 + 1.4 = -118.6, and (2
                    // * 7919) % 37 = 2, so x0 = -280 + 30 + 26 = -224. The line ends at (-18,
                    // -117.6) and is 4 wide. Each frame moves a stroke 3 in x and 2 in y, and
                    // levels sit 40 apart in y.
                    const double y = -180.0 + 2.0 * frame + 40.0 * l + 0.7 * s;
                    const double x0 = -280.0 + 3.0 * frame + 13.0 * ((s * 7919) % 37);
                    GR_BezierPath2d path;
                    path.AddLine(GR_Point2d(x0, y), GR_Point2d(x0 + 200.0 + 3.0 * (s % 7), y + 0.5 * (s % 5)));
                    auto* stroke = new GR_VectorStroke(path);
                    stroke->data.lineStyle =
                        GR_LineStyle(GR_LineStyle::kColorAndWidth, uint64_t(color->GetId()), 2.0 + (s % 5));
                    drawing->GetLayer(0)->AddStroke(stroke);
                }
                drawing->SetModified();
                level->GetDrawingAt(frame)->SetDrawing(drawing);
            }
        }
    }
}
