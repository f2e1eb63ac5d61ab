#include "EndToEndSession.h"
#include "TestPaths.h"
#include "PlaybackSyncProject.h"
#include "SeededExportProject.h"
#include "SavedProjectStrokes.h"

#include "EndToEndImage.h"
#include "SavedProjectSheet.h"

#include "Defaults/NSUserDefaultsRef.h"
#include "Movie/flaFrame.h"
#include "Movie/flaMovie.h"
#include "Records/flaDump.h"
#include "Records/flaPath.h"
#include "Records/flaPathStyle.h"
#include "Records/flaPlacement.h"
#include "Records/flaReader.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <sys/wait.h>
#include <cstdio>
#include <fstream>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

// Undo and redo pressed as real keys on a pencil stroke, and Edit > Delete
// chosen with the mouse from the open menu, in the built program under a
// virtual X display with a window manager (EndToEndUndoAndMenus.sh). What
// each step did is read back from the project saved after it.

namespace {

// A movie of 12 frames at 400 x 300: a still green square and a red one
// that moves across, written as our export writes movies.
bool EndToEndWriteWalkMovie(const std::string& path)
{
    flaReader reader;
    flaDump dump;
    flaMovie movie(&reader, &dump, nullptr);
    movie.SetSize(400, 300);
    movie.SetAspect(400.0 / 300.0);
    movie.AddFrames(12);
    std::vector<std::unique_ptr<flaPlacement>> placements;
    const auto square = [&](uint8_t r, uint8_t g, float size) {
        auto* shape = new flaShape;
        auto* fill = new flaStyle;
        fill->SetKind(flaStyle::kSolid);
        fill->SetColor(r, g, 0, 255);
        auto* path = new flaPath;
        for (const auto& [x, y] : std::vector<std::pair<float, float>>{
                 {0, 0}, {size, 0}, {size, size}, {0, size}, {0, 0}})
            path->AddPoint(x, y);
        auto* style = new flaPathStyle;
        style->SetKind(flaPathStyle::kPolyline);
        style->SetFill1(fill);
        shape->AddPath(path, style);
        movie.AddShape(shape);
        return shape;
    };
    flaShape* still = square(0, 160, 0.5f);
    flaShape* moving = square(220, 0, 0.15f);
    for (int f = 0; f < 12; ++f) {
        placements.push_back(std::make_unique<flaPlacement>());
        placements.back()->SetDepth(1);
        movie.PlaceShapeAt(still, placements.back().get(), f);
        placements.push_back(std::make_unique<flaPlacement>());
        placements.back()->SetDepth(2);
        placements.back()->SetX(0.05f + 0.06f * float(f));
        placements.back()->SetY(0.3f);
        movie.PlaceShapeAt(moving, placements.back().get(), f);
    }
    return movie.Write(path.c_str());
}

// File > Import Flash Movie… in the built program (EndToEndFlashImport.sh):
// the movie's two squares come in as levels of the scene, Undo takes them
// out and Redo brings them back; a text file chosen instead gives one alert
// and leaves the history as it was.
TEST(EndToEndUndoAndMenus, FlashMovieImportedFromTheFileMenuIsOneUndoStep)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;
    ASSERT_TRUE(EndToEndWriteWalkMovie(home / "walk.swf"));
    std::ofstream(home / "notes.swf") << "These are notes, not a movie.\n";

    ASSERT_EQ(home.RunTestScript("EndToEndFlashImport.sh"), 0);
    const auto elements = [&](const std::string& step) {
        const std::string order = SavedProjectSheet(home / (step + ".zvpd"))["order"];
        size_t count = 0;
        for (size_t at = order.find("walk.swf"); at != std::string::npos; at = order.find("walk.swf", at + 1))
            ++count;
        return count;
    };
    // Two drawing levels, each with its peg.
    EXPECT_GE(elements("imported"), 2u);
    EXPECT_EQ(elements("undone"), 0u) << "Undo took the import out";
    EXPECT_EQ(elements("redone"), elements("imported")) << "Redo brought it back";
    EXPECT_EQ(elements("afterrefusal"), 0u) << "the refusal left the import the step to undo";
    EXPECT_EQ(home.Records()["alert"], "Flash Import");
}

TEST(EndToEndUndoAndMenus, KeysUndoAndRedoAStrokeAndAMenuItemChosenWithTheMouseActs)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;

    ASSERT_EQ(home.RunTestScript("EndToEndUndoAndMenus.sh"), 0);
    EXPECT_EQ(SavedProjectStrokes(home / "drawn.zvpd"), 1);
    EXPECT_EQ(SavedProjectStrokes(home / "undone.zvpd"), 0) << "Ctrl+Z undid the stroke";
    EXPECT_EQ(SavedProjectStrokes(home / "redone.zvpd"), 1) << "Ctrl+Shift+Z redid it";
    EXPECT_EQ(SavedProjectStrokes(home / "deleted.zvpd"), 0) << "Edit > Delete removed the selected stroke";
    EXPECT_EQ(SavedProjectStrokes(home / "restored.zvpd"), 1) << "the deletion was the step undone";
}

// Play Scene by its key on a new project (EndToEndPlayScene.sh): the
// playback window opens over the frame cache it was rendered into, and when
// the window manager has closed it, the cache file is gone too.
TEST(EndToEndUndoAndMenus, PlaySceneOpensThePlaybackWindowAndClosingItDeletesItsFrameCache)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;

    ASSERT_EQ(home.RunTestScript("EndToEndPlayScene.sh"), 0);
    const std::map<std::string, std::string> records = home.Records();
    ASSERT_TRUE(records.contains("caches"));
    EXPECT_EQ(records.at("caches"), "1") << "one frame cache while the window is open";
    EXPECT_EQ(records.at("cachesafter"), "0") << "the cache went with the window";
}

// Play Scene on a project with a click sound at every 24th frame, played in
// real time into SDL's disk driver (EndToEndPlaySceneSync.sh): every click
// of what the output played lies at the sample of its frame, and the frames
// the window drew came up while the output played them.
TEST(EndToEndUndoAndMenus, PlaySceneKeepsPictureAndSoundInStep)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    if (std::system("command -v ffmpeg >/dev/null") != 0)
        GTEST_SKIP() << "the ffmpeg program makes the click sound";
    EndToEndSession home;
    constexpr int kFrames = 240;
    std::string why;
    ASSERT_TRUE(PlaybackSync::WriteClickProject(home / "Sync.zvpd", home / "clicks.wav", kFrames, why)) << why;

    const std::string capture = home / "capture.raw";
    const std::string trace = home / "frames.trace";
    ASSERT_EQ(home.RunTestScript("EndToEndPlaySceneSync.sh", "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + capture +
                                                                "' QUENLO_PLAYBACK_TRACE='" + trace + "' TRACE='" +
                                                                trace + "' FRAMES=" + std::to_string(kFrames)),
              0);
    EXPECT_EQ(home.Records()["played"], "yes") << "the last frame was drawn";

    const PlaybackSync::Figures figures = PlaybackSync::Measure(capture, trace);
    std::printf("clicks %d, worst click %.3f ms; frames shown %d, worst offset %.3f frame (%d beyond one), drift "
                "%.4f frame/min\n",
                figures.clicks, figures.worstClickMs, figures.framesShown, figures.worstOffset,
                figures.framesOffBeyondOne, figures.driftPerMinute);
    EXPECT_EQ(figures.clicks, kFrames / PlaybackSync::kFps) << "a click every 24 frames";
    EXPECT_LE(figures.worstClickMs, 1.0) << "each click at its frame's sample";
    EXPECT_GE(figures.framesShown, kFrames / 2) << "most frames drawn";
    EXPECT_EQ(figures.lastFrameShown, kFrames - 1);
    // The output's position moves in blocks of its buffer (1,024 samples,
    // over half a frame), so a frame drawn one block late on a loaded
    // machine lies just past the bound: a clock of its own or a lag of the
    // program shows as most frames off, a few late draws as a few (three of
    // 236 seen beside a busy build). The 100 s bench reports every frame
    // against the bound.
    EXPECT_LE(figures.framesOffBeyondOne * 20, figures.framesShown)
        << "frames drawn within one frame of their sound (worst " << figures.worstOffset << ")";
    EXPECT_LE(figures.worstOffset, 3.0) << "no frame drawn far from its sound";
}

// The export dialog's options as the program stored them in the user
// defaults file `file`.
PlistValue::Dictionary EndToEndExportOptions(const std::string& file)
{
    NSUserDefaultsRef defaults(file);
    return defaults.dictionaryForKey("QTExportSettings").value_or(PlistValue::Dictionary{});
}

std::optional<bool> EndToEndExportFlag(const PlistValue::Dictionary& options, const char* key)
{
    const auto it = options.find(key);
    if (it == options.end())
        return std::nullopt;
    if (const bool* flag = it->second.AsBoolean())
        return *flag;
    if (const int64_t* number = it->second.AsInteger())
        return *number != 0;
    return std::nullopt;
}

// The files of that name anywhere in the session's home.
int EndToEndFilesNamed(const std::string& home, const std::string& name, std::uintmax_t* size = nullptr)
{
    int found = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home, error)) {
        if (entry.path().filename() == name) {
            ++found;
            if (size)
                *size = entry.file_size(error);
        }
    }
    return found;
}

// File > Export QuickTime Movie… chosen from the menu with keys, the real
// panel confirmed with a typed name and the movie settings cancelled with
// Escape (EndToEndQuickTimeExport.sh): the stored launch-player option shows
// in the panel (5 on, -3 off: it is stored back as shown), drawing mode
// exports the current scene whatever was stored, and nothing is written.
// Then an export confirmed throughout opens the written movie in the player.
TEST(EndToEndUndoAndMenus, QuickTimeExportKeepsItsOptionsAndOpensTheWrittenMovie)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    const struct {
        int64_t stored;
        bool shown;
        bool exportToo;
    } sessions[] = {{-3, false, false}, {5, true, true}};
    for (const auto& session : sessions) {
        SCOPED_TRACE(session.stored);
        EndToEndSession home;
        const std::string defaultsFile = home / "config/Quenlo/Quenlo.plist";
        {
            std::filesystem::create_directories(std::filesystem::path(defaultsFile).parent_path());
            NSUserDefaultsRef defaults(defaultsFile);
            const PlistValue::Dictionary options = {{"LaunchPlayerAfterQTExport", PlistValue(session.stored)},
                                                    {"QTExportFullMovie", PlistValue(true)}};
            defaults.setObject(PlistValue(options), "QTExportSettings");
            ASSERT_TRUE(defaults.synchronize());
        }

        ASSERT_EQ(home.RunTestScript("EndToEndQuickTimeExport.sh", session.exportToo ? "EXPORT=yes" : "EXPORT=no"), 0);
        std::map<std::string, std::string> records = home.Records();
        EXPECT_EQ(records["cancelled"], "no");
        EXPECT_FALSE(records["settings"].empty()) << "the movie settings came after the panel";
        EXPECT_EQ(EndToEndFilesNamed(home.Home(), "Cancelled.mov"), 0) << "a cancelled export writes nothing";
        const PlistValue::Dictionary cancelled = EndToEndExportOptions(home / "cancelled.plist");
        EXPECT_EQ(EndToEndExportFlag(cancelled, "LaunchPlayerAfterQTExport"), session.shown);
        EXPECT_EQ(EndToEndExportFlag(cancelled, "QTExportFullMovie"), false) << "drawing mode: the current scene";
        EXPECT_FALSE(cancelled.contains("Component Settings MooV")) << "cancelled settings are not stored";
        if (!session.exportToo)
            continue;
        std::uintmax_t size = 0;
        EXPECT_EQ(EndToEndFilesNamed(home.Home(), "Written.mov", &size), 1);
        EXPECT_GT(size, 0u);
        EXPECT_FALSE(records["player"].empty()) << "the written movie opened in the player";
        EXPECT_TRUE(EndToEndExportOptions(home / "written.plist").contains("Component Settings MooV"));
    }
}

// The path of the first file of that name in the session's home; empty when
// none.
std::string EndToEndPathOf(const std::string& home, const std::string& name)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home, error))
        if (entry.path().filename() == name)
            return entry.path().string();
    return {};
}

// File > Export… from the menu with keys, the QuickTime movie picked in the
// panel's format pop-up, a typed name and Return (EndToEndExport.sh): the
// movie is H.264 of the project's camera size, and the choice is stored for
// the next export.
TEST(EndToEndUndoAndMenus, ExportDialogWritesTheChosenMovie)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;
    ASSERT_EQ(home.RunTestScript("EndToEndExport.sh"), 0);
    std::map<std::string, std::string> records = home.Records();
    EXPECT_EQ(records["panel"], "Export");
    const std::string movie = EndToEndPathOf(home.Home(), "Walk.mov");
    ASSERT_FALSE(movie.empty()) << "the movie was written where the panel was";
    FILE* probe = popen(("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                         "stream=codec_name,width,height,nb_read_frames -of csv=p=0 '" + movie + "'").c_str(), "r");
    ASSERT_NE(probe, nullptr);
    char line[256] = {};
    const bool read = fgets(line, sizeof line, probe) != nullptr;
    pclose(probe);
    ASSERT_TRUE(read);
    // A new project's camera is 500 x 375; H.264 takes even sizes.
    EXPECT_EQ(std::string(line).substr(0, std::string("h264,500,374,").size()), "h264,500,374,");
    NSUserDefaultsRef defaults(home / "exported.plist");
    const auto stored = defaults.dictionaryForKey("ExportDefaults");
    ASSERT_TRUE(stored);
    const auto format = stored->find("format");
    ASSERT_NE(format, stored->end());
    ASSERT_NE(format->second.AsString(), nullptr);
    EXPECT_EQ(*format->second.AsString(), "QuickTime Movie");
}

// The lines Debian's yaswfp prints for the SWF file at `path` (a reader
// apart from ours); `status` is its exit status, 77 when it is not installed.
std::vector<std::string> EndToEndYaswfpDump(const std::string& path, int* status)
{
    std::vector<std::string> lines;
    FILE* dump = popen(("/usr/bin/python3 '" + TestSourceDir() + "/Flash/tests/tools/swf_yaswfp_dump.py' '" + path +
                        "' 2>&1").c_str(), "r");
    if (!dump) {
        *status = -1;
        return lines;
    }
    char line[512];
    while (fgets(line, sizeof line, dump)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        lines.push_back(text);
    }
    const int raw = pclose(dump);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return lines;
}

// The number of cells in the longest element of the saved project's first
// scene: the scene's frames.
size_t EndToEndSceneFrames(const std::string& project)
{
    std::map<std::string, std::string> sheet = SavedProjectSheet(project);
    size_t frames = 0;
    std::istringstream order(sheet["order"]);
    for (std::string element; order >> element;) {
        std::istringstream cells(sheet[element]);
        size_t count = 0;
        for (std::string cell; cells >> cell;)
            ++count;
        frames = std::max(frames, count);
    }
    return frames;
}

// File > Export Flash Movie… from the menu with keys, the quality typed in
// the options dialog the panel's Options… button opens, a typed name and
// Return (EndToEndFlashExport.sh): yaswfp reads the movie with the scene's
// frames and the pencil stroke as a shape of one level line, and the
// quality is stored for the next run.
TEST(EndToEndUndoAndMenus, FlashExportWritesAMovieOfTheScene)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;
    ASSERT_EQ(home.RunTestScript("EndToEndFlashExport.sh"), 0);
    std::map<std::string, std::string> records = home.Records();
    EXPECT_EQ(records["options"], "Flash Export Options");
    NSUserDefaultsRef defaults(home / "exported.plist");
    const auto stored = defaults.dictionaryForKey("FlashExportSettings");
    ASSERT_TRUE(stored);
    ASSERT_TRUE(stored->contains("JPEGQuality"));
    ASSERT_NE(stored->at("JPEGQuality").AsInteger(), nullptr);
    EXPECT_EQ(*stored->at("JPEGQuality").AsInteger(), 90);

    const std::string movie = EndToEndPathOf(home.Home(), "Flip.swf");
    ASSERT_FALSE(movie.empty()) << "the movie was written where the panel was";
    const size_t frames = EndToEndSceneFrames(EndToEndPathOf(home.Home(), "Export.zvpd"));
    ASSERT_GE(frames, 1u);
    int status = 0;
    const std::vector<std::string> dump = EndToEndYaswfpDump(movie, &status);
    if (status == 77)
        GTEST_SKIP() << "python3-yaswfp comes with scripts/setup";
    ASSERT_EQ(status, 0) << (dump.empty() ? "" : dump.front());
    ASSERT_FALSE(dump.empty());
    EXPECT_EQ(dump.front().rfind("header FWS ", 0), 0u) << dump.front();
    EXPECT_NE(dump.front().find(" frames=" + std::to_string(frames) + " "), std::string::npos) << dump.front();
    int shapes = 0, showFrames = 0;
    std::vector<int> ys;
    for (const std::string& line : dump) {
        shapes += line.rfind("DefineShape", 0) == 0;
        showFrames += line == "ShowFrame";
        int x = 0, y = 0;
        if (std::sscanf(line.c_str(), "  straight %d,%d", &x, &y) == 2 ||
            std::sscanf(line.c_str(), "  style move %d,%d", &x, &y) == 2)
            ys.push_back(y);
    }
    EXPECT_GE(shapes, 1);
    EXPECT_EQ(showFrames, int(frames));
    // The stroke was drawn level: its edges keep within a pixel (20 twips)
    // or two of one height.
    ASSERT_GE(ys.size(), 2u);
    const auto [low, high] = std::minmax_element(ys.begin(), ys.end());
    EXPECT_LE(*high - *low, 40);
}

// What ffprobe says of the first video stream of `path`: the entries asked
// for, comma separated ("png,500,375"); empty when it reads nothing.
std::string EndToEndProbe(const std::string& path, const std::string& entries)
{
    FILE* probe = popen(("ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=" + entries +
                         " -of csv=p=0 '" + path + "'").c_str(), "r");
    if (!probe)
        return {};
    char line[256] = {};
    const bool read = fgets(line, sizeof line, probe) != nullptr;
    pclose(probe);
    std::string text = read ? line : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ',' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// The first frame of `path` as ffmpeg decodes it, one grey byte a pixel,
// row by row at width x height; empty when it decodes nothing.
std::vector<unsigned char> EndToEndDecodeGrey(const std::string& path, int width, int height)
{
    std::vector<unsigned char> pixels(size_t(width) * size_t(height));
    FILE* decode = popen(("ffmpeg -v error -i '" + path + "' -frames:v 1 -f rawvideo -pix_fmt gray -").c_str(), "r");
    if (!decode)
        return {};
    const size_t read = fread(pixels.data(), 1, pixels.size(), decode);
    pclose(decode);
    if (read != pixels.size())
        return {};
    return pixels;
}

// The dark pixels (the pencil's black) of a grey picture within the part
// [x0, x1) x [y0, y1), given as fractions of its size.
int EndToEndDarkPixels(const std::vector<unsigned char>& grey, int width, int height, double x0, double y0,
                       double x1, double y1)
{
    int dark = 0;
    for (int y = int(y0 * height); y < int(y1 * height); ++y)
        for (int x = int(x0 * width); x < int(x1 * width); ++x)
            dark += grey[size_t(y) * size_t(width) + size_t(x)] < 100;
    return dark;
}

// File > Export… from the menu with keys, the image sequence picked in the
// panel's format pop-up, a typed name and Return
// (EndToEndImageSequenceExport.sh): one picture a frame of the scene, each
// decoding as a PNG of the camera's size, and the first shows the level
// stroke drawn across the middle of the canvas there, on a white ground.
TEST(EndToEndUndoAndMenus, ExportDialogWritesTheImageSequence)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;
    ASSERT_EQ(home.RunTestScript("EndToEndImageSequenceExport.sh"), 0);
    EXPECT_EQ(home.Records()["panel"], "Export");
    std::vector<std::string> pictures;
    std::string listing;
    for (const auto& entry : std::filesystem::directory_iterator(home.Home())) {
        const std::string name = entry.path().filename().string();
        listing += name + " ";
        if (name.starts_with("Frames") && entry.path().extension() == ".png")
            pictures.push_back(entry.path().string());
    }
    std::sort(pictures.begin(), pictures.end());
    const size_t frames = EndToEndSceneFrames(home / "Export.zvpd");
    ASSERT_GE(frames, 1u);
    ASSERT_EQ(pictures.size(), frames) << listing;
    // A new project's camera is 500 x 375.
    for (const std::string& picture : pictures)
        EXPECT_EQ(EndToEndProbe(picture, "codec_name,width,height"), "png,500,375") << picture;
    const int width = 500, height = 375;
    const std::vector<unsigned char> grey = EndToEndDecodeGrey(pictures.front(), width, height);
    ASSERT_EQ(grey.size(), size_t(width * height)) << "ffmpeg decodes the first picture";
    // The stroke: dark pixels in a band around the middle row, on both
    // sides of the middle column; none in the top and bottom thirds.
    EXPECT_GT(EndToEndDarkPixels(grey, width, height, 0.40, 0.42, 0.50, 0.58), 20);
    EXPECT_GT(EndToEndDarkPixels(grey, width, height, 0.50, 0.42, 0.60, 0.58), 20);
    EXPECT_EQ(EndToEndDarkPixels(grey, width, height, 0.0, 0.0, 1.0, 0.33), 0);
    EXPECT_EQ(EndToEndDarkPixels(grey, width, height, 0.0, 0.67, 1.0, 1.0), 0);
}

// File > Append to iMovie Project… from the menu with keys, the folder of an
// existing project typed into the open panel and gone into (not taken as
// the project), then the project's row clicked (EndToEndAppendExport.sh): the
// project keeps what it held and gains one shelf entry for the scene, whose
// clip sits in the project's clip folder and decodes as PAL DV with the
// frames its entry states.
TEST(EndToEndUndoAndMenus, AppendAddsTheSceneToAnIMovieProject)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;
    const std::filesystem::path folder = std::filesystem::path(home.Home()) / "Holiday";
    std::filesystem::create_directories(folder);
    const std::string before = "iMovie 2 Project File\r\rEXTERNALVERSION:2.0\rVERSION:2.1\rVIDEOSTANDARD:PAL\r\r";
    std::ofstream(folder / "Holiday.iMovieProject", std::ios::binary) << before;
    std::ofstream(folder / "A note.txt") << "x";
    ASSERT_EQ(home.RunTestScript("EndToEndAppendExport.sh"), 0);
    EXPECT_EQ(home.Records()["panel"], "Append to iMovie Project");
    std::ifstream file(folder / "Holiday.iMovieProject", std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(after.substr(0, before.size()), before) << "what the project held stays as it was";
    // The new shelf entry, one "KEY:value" a line.
    std::map<std::string, std::string> shelf;
    int shelves = 0;
    std::istringstream added(after.substr(before.size()));
    for (std::string line; std::getline(added, line, '\r');) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        shelves += line.substr(0, colon) == "SHELF";
        shelf[line.substr(0, colon)] = line.substr(colon + 1);
    }
    ASSERT_EQ(shelves, 1) << after;
    // Without shelves before, the first clip takes file number 3: column 0
    // of row 1.
    EXPECT_EQ(shelf["POSITION"], "0 1");
    int total = 0, first = -1, last = -1;
    ASSERT_EQ(std::sscanf(shelf["FRAMES"].c_str(), "%d %d %d", &total, &first, &last), 3) << shelf["FRAMES"];
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, total);
    // DV runs at 25 frames a second: the scene's frames are repeated.
    EXPECT_GE(total, int(EndToEndSceneFrames(home / "Export.zvpd")));
    const std::filesystem::path clip = folder / "Media" / shelf["FILE"];
    ASSERT_TRUE(std::filesystem::is_regular_file(clip)) << clip;
    // The clip is as readable as the project the user made beside it.
    EXPECT_EQ(std::filesystem::status(clip).permissions(),
              std::filesystem::status(folder / "Holiday.iMovieProject").permissions());
    EXPECT_EQ(EndToEndProbe(clip.string(), "codec_name,width,height,r_frame_rate,nb_read_frames"),
              "dvvideo,720,576,25/1," + std::to_string(total));
}

// The seeded two-scene project at 640 x 480 and 12 fps opened through the
// open panel and exported through the real menus and panels
// (EndToEndSeededExport.sh): the QuickTime movie and the image sequence of
// the current scene, the Flash movie at quality 90, and in scene planning
// the full movie. Each movie is read by ffprobe (codec, size, rate, frame
// count) and its first and last frames as ffmpeg decodes them are compared
// with the engine's own frame renderer's pictures of those frames.
TEST(EndToEndUndoAndMenus, TheSeededProjectExportsAsTheRendererDrawsIt)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    using namespace SeededExport;
    EndToEndSession home;
    const std::string project = home / "Seeded.zvpd";
    std::string why;
    ASSERT_TRUE(WriteProject(project, why)) << why;
    std::filesystem::create_directories(home / "Exports");
    {
        // The player stays shut after each export: the next one is chosen
        // from the project's own window.
        const std::string defaultsFile = home / "config/Quenlo/Quenlo.plist";
        std::filesystem::create_directories(std::filesystem::path(defaultsFile).parent_path());
        NSUserDefaultsRef defaults(defaultsFile);
        defaults.setObject(PlistValue(PlistValue::Dictionary{{"launches player", PlistValue(false)}}),
                           "ExportDefaults");
        ASSERT_TRUE(defaults.synchronize());
    }
    const std::vector<Picture> scene = RenderFrames(project, false, why);
    ASSERT_FALSE(scene.empty()) << why;
    const std::vector<Picture> whole = RenderFrames(project, true, why);
    ASSERT_FALSE(whole.empty()) << why;
    // The first scene's frames, then the second's.
    EXPECT_EQ(scene.size(), size_t(kFirstSceneFrames));
    EXPECT_EQ(whole.size(), size_t(kFirstSceneFrames + kSecondSceneFrames));

    ASSERT_EQ(home.RunTestScript("EndToEndSeededExport.sh", "SEQUENCE_FRAMES=" + std::to_string(scene.size())), 0);
    EXPECT_EQ(home.Records()["camera"], "Camera View - Seeded.zvpd");
    const std::string rate = std::to_string(kFps) + "/1";
    const std::string size = std::to_string(kWidth) + "," + std::to_string(kHeight);

    // H.264 keeps these flat colours above 40 dB; the frame at the other end
    // of the scene stays near 12 dB, so the threshold tells frames apart.
    constexpr double kMovieDb = 34.0;
    // PNG is lossless: only the rounding of the laying on white remains.
    constexpr double kPictureDb = 45.0;
    const auto compare = [&](const char* what, const Picture& decoded, const Picture& expected, const Picture& other,
                             double threshold) {
        SCOPED_TRACE(what);
        const double same = Psnr(decoded, expected);
        const double different = Psnr(decoded, other);
        EXPECT_GE(same, threshold);
        EXPECT_LT(different, threshold);
        std::printf("%s: %.1f dB against the renderer's frame, %.1f dB against the other end's\n", what, same,
                    different);
        // Kept with the screenshots, to be looked at.
        std::string name = what;
        std::replace(name.begin(), name.end(), ' ', '-');
        SavePpm(decoded, home / (name + "-decoded.ppm"));
        if (same < threshold)
            SavePpm(expected, home / (name + "-rendered.ppm"));
    };

    const std::string movie = home / "Exports/Walk.mov";
    EXPECT_EQ(EndToEndProbe(movie, "codec_name,width,height,r_frame_rate,nb_read_frames"),
              "h264," + size + "," + rate + "," + std::to_string(scene.size()));
    const std::vector<Picture> movieFrames = DecodeFrames(movie, kWidth, kHeight);
    ASSERT_EQ(movieFrames.size(), scene.size());
    compare("movie first", movieFrames.front(), scene.front(), scene.back(), kMovieDb);
    compare("movie last", movieFrames.back(), scene.back(), scene.front(), kMovieDb);

    std::vector<std::string> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(home / "Exports"))
        if (entry.path().filename().string().starts_with("Frames") && entry.path().extension() == ".png")
            pictures.push_back(entry.path().string());
    std::sort(pictures.begin(), pictures.end());
    ASSERT_EQ(pictures.size(), scene.size());
    for (const std::string& picture : pictures)
        EXPECT_EQ(EndToEndProbe(picture, "codec_name,width,height"), "png," + size) << picture;
    const std::vector<Picture> firstPicture = DecodeFrames(pictures.front(), kWidth, kHeight);
    const std::vector<Picture> lastPicture = DecodeFrames(pictures.back(), kWidth, kHeight);
    ASSERT_EQ(firstPicture.size(), 1u);
    ASSERT_EQ(lastPicture.size(), 1u);
    compare("sequence first", firstPicture.front(), scene.front(), scene.back(), kPictureDb);
    compare("sequence last", lastPicture.front(), scene.back(), scene.front(), kPictureDb);

    const std::string wholeMovie = home / "Exports/Whole.mov";
    EXPECT_EQ(EndToEndProbe(wholeMovie, "codec_name,width,height,r_frame_rate,nb_read_frames"),
              "h264," + size + "," + rate + "," + std::to_string(whole.size()));
    const std::vector<Picture> wholeFrames = DecodeFrames(wholeMovie, kWidth, kHeight);
    ASSERT_EQ(wholeFrames.size(), whole.size());
    compare("full movie first", wholeFrames.front(), whole.front(), whole.back(), kMovieDb);
    compare("full movie last", wholeFrames.back(), whole.back(), whole.front(), kMovieDb);

    // The Flash movie of the current scene at quality 90: its frames and
    // rate (8.8 fixed point) as yaswfp reads them.
    NSUserDefaultsRef defaults(home / "flash.plist");
    const auto stored = defaults.dictionaryForKey("FlashExportSettings");
    ASSERT_TRUE(stored);
    ASSERT_TRUE(stored->contains("JPEGQuality"));
    ASSERT_NE(stored->at("JPEGQuality").AsInteger(), nullptr);
    EXPECT_EQ(*stored->at("JPEGQuality").AsInteger(), 90);
    int status = 0;
    const std::vector<std::string> dump = EndToEndYaswfpDump(home / "Exports/Flip.swf", &status);
    if (status == 77)
        GTEST_SKIP() << "python3-yaswfp comes with scripts/setup";
    ASSERT_EQ(status, 0) << (dump.empty() ? "" : dump.front());
    ASSERT_FALSE(dump.empty());
    EXPECT_NE(dump.front().find(" frames=" + std::to_string(scene.size()) + " "), std::string::npos) << dump.front();
    EXPECT_NE(dump.front().find(" rate=" + std::to_string(kFps * 256)), std::string::npos) << dump.front();
    EXPECT_EQ(std::count(dump.begin(), dump.end(), std::string("ShowFrame")), std::ptrdiff_t(scene.size()));
}

// A scene of four drawn frames at 12 fps with a sound of 3.6 s from frame 0
// (EndToEndSoundPastPictures.sh): Play Scene draws frames 0 to 3 and stops,
// and the QuickTime movie, the image sequence and the Flash movie each hold
// four frames: the sound adds none of its own.
TEST(EndToEndUndoAndMenus, ASoundPastThePicturesAddsNoFramesToPlayOrExport)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    if (std::system("command -v ffmpeg >/dev/null") != 0)
        GTEST_SKIP() << "the ffmpeg program makes the sound";
    EndToEndSession home;
    std::string why;
    ASSERT_TRUE(PlaybackSync::WriteSoundPastPicturesProject(home / "Music.zvpd", home / "tone.wav", why)) << why;
    std::filesystem::create_directories(home / "Exports");
    {
        const std::string defaultsFile = home / "config/Quenlo/Quenlo.plist";
        std::filesystem::create_directories(std::filesystem::path(defaultsFile).parent_path());
        NSUserDefaultsRef defaults(defaultsFile);
        defaults.setObject(PlistValue(PlistValue::Dictionary{{"launches player", PlistValue(false)}}),
                           "ExportDefaults");
        ASSERT_TRUE(defaults.synchronize());
    }
    const std::string trace = home / "frames.trace";
    ASSERT_EQ(home.RunTestScript("EndToEndSoundPastPictures.sh", "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" +
                                                                     (home / "capture.raw") +
                                                                     "' QUENLO_PLAYBACK_TRACE='" + trace +
                                                                     "' TRACE='" + trace + "'"),
              0);
    constexpr int kFrames = PlaybackSync::kPastPicturesFrames;
    EXPECT_EQ(home.Records()["lastshown"], std::to_string(kFrames - 1)) << "play ends with the last picture";
    int highest = -1;
    std::ifstream drawn(trace);
    for (int frame = 0; drawn >> frame;) {
        highest = std::max(highest, frame);
        drawn.ignore(1 << 20, '\n');
    }
    EXPECT_EQ(highest, kFrames - 1) << "no frame past the pictures was drawn";

    EXPECT_EQ(EndToEndProbe(home / "Exports/Music.mov", "nb_read_frames"), std::to_string(kFrames));
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home / "Exports"))
        pictures += entry.path().extension() == ".png";
    EXPECT_EQ(pictures, kFrames);
    int status = 0;
    const std::vector<std::string> dump = EndToEndYaswfpDump(home / "Exports/Music.swf", &status);
    if (status == 77)
        GTEST_SKIP() << "python3-yaswfp comes with scripts/setup";
    ASSERT_EQ(status, 0) << (dump.empty() ? "" : dump.front());
    EXPECT_EQ(std::count(dump.begin(), dump.end(), std::string("ShowFrame")), std::ptrdiff_t(kFrames));
}

} // namespace

namespace {

// A window's frame on the screen as the session recorded it.
struct EndToEndWindowFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

// The windows of $OUT/<name>.windows ("<name>|<x> <y> <width> <height>").
std::vector<EndToEndWindowFrame> EndToEndWindowFrames(const std::string& file)
{
    std::vector<EndToEndWindowFrame> frames;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const size_t bar = line.rfind('|');
        if (bar == std::string::npos)
            continue;
        EndToEndWindowFrame frame;
        frame.name = line.substr(0, bar);
        std::istringstream(line.substr(bar + 1)) >> frame.x >> frame.y >> frame.width >> frame.height;
        frames.push_back(frame);
    }
    return frames;
}

// The drawing and scene views are the project's own windows, under the tool
// windows; every other window is a tool window.
bool EndToEndIsToolWindow(const std::string& name)
{
    for (const char* view : {"Drawing - ", "Camera View - ", "Side View - ", "Top View - "})
        if (name.rfind(view, 0) == 0)
            return false;
    return true;
}

// The loud samples (clicks) of a 16-bit stereo capture from byte `from` on,
// up to byte `to` when given.
int EndToEndLoudSamplesFrom(const std::string& capture, std::uintmax_t from, std::uintmax_t to = UINTMAX_MAX)
{
    std::ifstream in(capture, std::ios::binary);
    in.seekg(std::streamoff(from));
    int loud = 0;
    char sample[2];
    for (std::uintmax_t at = from; at + 2 <= to && in.read(sample, 2); at += 2) {
        const int16_t value = static_cast<int16_t>(uint8_t(sample[0]) | (uint8_t(sample[1]) << 8));
        loud += std::abs(int(value)) > 8000 ? 1 : 0;
    }
    return loud;
}

// A new user's first start, by keys and mouse under a window manager
// (EndToEndWindowsAndPlayer.sh): every window of the Window menu opens on
// the screen, no tool window over another, in drawing mode and in scene
// mode; a movie is exported and the player that plays it closes on Alt+F4
// within a second, its sound stopped with it; and the program says nothing
// on its error output through the whole run.
TEST(EndToEndUndoAndMenus, AFirstStartPlacesEveryWindowAndThePlayerClosesWhilePlaying)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    if (std::system("command -v ffmpeg >/dev/null && command -v openbox >/dev/null") != 0)
        GTEST_SKIP() << "the ffmpeg program makes the click sound; openbox frames the windows";
    EndToEndSession home;
    std::string why;
    // Fifteen seconds of movie: the player still plays when it is closed.
    ASSERT_TRUE(PlaybackSync::WriteClickProject(home / "Sync.zvpd", home / "clicks.wav", 360, why)) << why;
    // A desktop session's own folder (Qt asks for it).
    std::filesystem::create_directory(home / "runtime");
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
    {
        // The written movie opens in the player (the export panel's own
        // check box, stored as the user left it).
        const std::string defaultsFile = home / "config/Quenlo/Quenlo.plist";
        std::filesystem::create_directories(std::filesystem::path(defaultsFile).parent_path());
        NSUserDefaultsRef defaults(defaultsFile);
        defaults.setObject(PlistValue(PlistValue::Dictionary{{"LaunchPlayerAfterQTExport", PlistValue(int64_t(5))}}),
                           "QTExportSettings");
        ASSERT_TRUE(defaults.synchronize());
    }
    const std::string capture = home / "capture.raw";
    ASSERT_EQ(home.RunTestScript("EndToEndWindowsAndPlayer.sh",
                                 "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + capture + "' CAPTURE='" + capture +
                                     "' XDG_RUNTIME_DIR='" + (home / "runtime") + "'"),
              0);
    std::map<std::string, std::string> records = home.Records();

    int screenWidth = 0, screenHeight = 0;
    std::istringstream(records["screen"]) >> screenWidth >> screenHeight;
    ASSERT_GT(screenWidth, 0);
    for (const char* mode : {"drawing", "scene"}) {
        SCOPED_TRACE(mode);
        const std::vector<EndToEndWindowFrame> frames = EndToEndWindowFrames(home / (std::string(mode) + ".windows"));
        // The view(s), the palette and the five or seven tool windows.
        EXPECT_GE(frames.size(), std::string(mode) == "drawing" ? 6u : 10u);
        for (size_t i = 0; i < frames.size(); ++i) {
            const EndToEndWindowFrame& a = frames[i];
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= screenWidth && a.y + a.height <= screenHeight)
                << a.name << " at " << a.x << "," << a.y << " " << a.width << "x" << a.height << " is off the screen";
            for (size_t j = i + 1; j < frames.size(); ++j) {
                const EndToEndWindowFrame& b = frames[j];
                if (!EndToEndIsToolWindow(a.name) || !EndToEndIsToolWindow(b.name))
                    continue;
                const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y
                                   || b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << a.name << " and " << b.name << " cover each other";
            }
        }
    }

    EXPECT_EQ(records["player"], "Playback");
    std::uintmax_t closedAt = 0;
    int closeMs = -1;
    std::istringstream(records["closed"]) >> closedAt >> closeMs;
    EXPECT_GE(closeMs, 0);
    EXPECT_LE(closeMs, 1000) << "Alt+F4 took " << closeMs << " ms to close the playing player";
    // What the output had queued when the window went may still sound (a
    // quarter second at most); nothing after that.
    constexpr std::uintmax_t kQueued = 44100 / 4 * 4;
    constexpr std::uintmax_t kSecond = 44100 * 4;
    // A click a second: one in the second and a half before the close.
    const std::uintmax_t lastMoments = closedAt > kSecond * 3 / 2 ? closedAt - kSecond * 3 / 2 : 0;
    EXPECT_GT(EndToEndLoudSamplesFrom(capture, lastMoments, closedAt), 0)
        << "the movie no longer played when it was closed";
    EXPECT_EQ(EndToEndLoudSamplesFrom(capture, closedAt + kQueued), 0) << "the movie's sound went on after the close";

    // Qt's warnings about our use of it, and ours, reach the error output;
    // SDL says which output the test chose.
    std::ifstream log(home / "program.log");
    std::vector<std::string> said;
    for (std::string line; std::getline(log, line);)
        if (!line.empty() && line.find("SDL disk i/o audio driver") == std::string::npos
            && line.find("Writing to file [" + capture + "]") == std::string::npos)
            said.push_back(line);
    EXPECT_EQ(said, std::vector<std::string>{}) << "the program's output";
}

} // namespace
