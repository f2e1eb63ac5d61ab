// An exported project as a Flash player shows it: Ruffle in headless
// chromium against our own renderer drawing the same scene frames through
// the scene's camera at the movie's size, antialiasing off on both sides.

#include "support/FlashExportTestProject.h"
#include "support/FlashOutsideTools.h"
#include "support/FlashSceneFrame.h"

#include "Bitmap/BM_PixelMap.h"
#include "Drawing/GR_BitmapDrawingObj.h"
#include "Drawings/AS_BitmapLevelObj.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Export/FL_FlashExport.h"
#include "Files/DD_DragFile.h"
#include "Interface/MessagePanel.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Media/AS_MediaObj.h"
#include "Persistent/BM_ZVXBitmap.h"
#include "Scene/CDopeSheetObj.h"
#include "Graphics_RegisterPersistentTypes.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Passed both to the project and to the screenshot tool, so our drawing and the player's capture
// have the same size.
constexpr int kPlayerWidth = 640;
constexpr int kPlayerHeight = 480;

// The movie as it stands at frame k, in one frame: the control tags of the
// frames before are kept and their ShowFrames dropped, so that the player
// shows frame k at once and stops there, however fast it plays.
std::vector<uint8_t> CollapseToFrame(const std::vector<uint8_t>& file, int k)
{
    // Header size as in ReadSwf: 8 bytes of signature, version and length, then the RECT, then 2
    // bytes of frame rate and 2 of frame count.
    const size_t rect = (5 + 4 * (file[8] >> 3) + 7) / 8;
    size_t pos = 8 + rect + 4;
    std::vector<uint8_t> out(file.begin(), file.begin() + long(pos));
    int shown = 0;
    while (pos + 2 <= file.size()) {
        const int word = file[pos] | file[pos + 1] << 8;
        size_t length = word & 63;
        size_t header = 2;
        if (length == 63) {
            // Long form: the 4-byte little-endian length follows the 2-byte header, so the header
            // is 6 bytes.
            length = file[pos + 2] | file[pos + 3] << 8 | file[pos + 4] << 16 | size_t(file[pos + 5]) << 24;
            header = 6;
        }
        // Stops at End, or at ShowFrame number k counted from 0. For k=0 the first ShowFrame stops
        // the walk, so only frame 0's tags are kept.
        if (word >> 6 == 0 || (word >> 6 == 1 && shown++ == k))
            break;
        // ShowFrames are dropped and every other tag is copied, so definitions, placements and
        // removals of the earlier frames pile up into the one frame.
        if (word >> 6 != 1)
            out.insert(out.end(), file.begin() + long(pos), file.begin() + long(pos + header + length));
        pos += header + length;
    }
    // DoAction { Stop }, ShowFrame, End.
    out.insert(out.end(), {0x02, 0x03, 0x07, 0x00, 0x40, 0x00, 0x00, 0x00});
    // The frame count, 16-bit little-endian, becomes 1.
    out[8 + rect + 2] = 1;
    out[8 + rect + 3] = 0;
    // Rewrites the header's length field to the new file size.
    for (int i = 0; i < 4; ++i)
        out[4 + size_t(i)] = uint8_t(out.size() >> (8 * i));
    return out;
}

} // namespace

class FlashExportPlayer : public ::testing::TestWithParam<bool> {};

TEST_P(FlashExportPlayer, SceneFramesShowAsOurRendererDrawsThem)
{
    // True adds a camera move, so the export goes through the camera instead of a still view.
    const bool cameraMove = GetParam();
    FlashExportTestProject project(kPlayerWidth, kPlayerHeight);
    if (cameraMove)
        project.AddCameraMove();
    // A folder per parameter. The pictures are left there so a failure can be looked at.
    const std::string folder = FlashTestFolder(cameraMove ? "export-player-camera-move" : "export-player");
    const std::string path = folder + "/movie.swf";
    FL_ExportSource source;
    source.animationSet = &project.set;
    source.scenePlanning = true;
    ASSERT_EQ(FL_FlashExport_ExportFlashmovie(source, UT_String(path.c_str()), 80, true, nullptr), 1);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // Frames 1, 13 and 48 of the movie, all of the first scene.
    for (int k : {0, 12, 47}) {
        SCOPED_TRACE("frame " + std::to_string(k));
        const std::string stem = folder + "/frame" + std::to_string(k);
        {
            const std::vector<uint8_t> cut = CollapseToFrame(file, k);
            std::ofstream out(stem + ".swf", std::ios::binary);
            out.write(reinterpret_cast<const char*>(cut.data()), long(cut.size()));
        }
        const FlashToolRun shot =
            FlashRunTool(FlashToolPath("ruffle_screenshot.py") + " '" + stem + ".swf' '" + stem + "-ruffle.png' " +
                         std::to_string(kPlayerWidth) + " " + std::to_string(kPlayerHeight));
        // Status 77 from the screenshot tool skips the test. Any other nonzero status fails it.
        if (shot.status == 77)
            GTEST_SKIP() << shot.output;
        ASSERT_EQ(shot.status, 0) << shot.output;

        // Our renderer draws the same frame k of the first scene at the player's size.
        cairo_surface_t* expected = DrawSceneFrame(project.set, project.scenes[0], k, kPlayerWidth, kPlayerHeight);
        cairo_surface_write_to_png(expected, (stem + "-ours.png").c_str());
        cairo_surface_t* shown = cairo_image_surface_create_from_png((stem + "-ruffle.png").c_str());
        ASSERT_EQ(cairo_surface_status(shown), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_width(shown), kPlayerWidth);
        ASSERT_EQ(cairo_image_surface_get_height(shown), kPlayerHeight);
        const int differing = CountDiffering(expected, shown, stem + "-difference.png", cameraMove);
        cairo_surface_destroy(shown);
        cairo_surface_destroy(expected);
        std::printf("frame %d: %d of %d pixels differ by more than 32 levels\n", k, differing,
                    kPlayerWidth * kPlayerHeight);
        // At most 1/200 of the 307200 pixels may differ, which is 1536 pixels.
        EXPECT_LE(differing, kPlayerWidth * kPlayerHeight / 200)
            << "pictures in " << folder << ": " << differing << " pixels differ";
    }
}

INSTANTIATE_TEST_SUITE_P(StillAndMovingCamera, FlashExportPlayer, ::testing::Values(false, true));

namespace {

// Peak signal to noise over the pixels of the box, in dB.
double PlayerPsnr(cairo_surface_t* a, cairo_surface_t* b, int x0, int y0, int x1, int y1)
{
    // Flushing is needed before reading a surface's pixel data directly.
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    double squared = 0;
    long count = 0;
    for (int y = y0; y < y1; ++y) {
        const auto* pa = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a) +
                                                           y * cairo_image_surface_get_stride(a));
        const auto* pb = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) +
                                                           y * cairo_image_surface_get_stride(b));
        for (int x = x0; x < x1; ++x)
            for (int shift = 0; shift < 24; shift += 8) {
                const double d = double((pa[x] >> shift) & 255) - double((pb[x] >> shift) & 255);
                squared += d * d;
                ++count;
            }
    }
    // count is at least 1, so an empty box divides safely. Identical boxes give the 99 dB cap, as
    // in the decode test.
    const double mse = squared / std::max(count, 1L);
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace

// A half-transparent 32-bit picture over an opaque one: the player blends
// our JPEG colour and alpha plane as our renderer blends the pictures.
TEST(FlashExportPlayerPictures, HalfTransparentPictureShowsAsOurRendererDrawsIt)
{
    // The standard scenes are hidden, so only the picture scene is exported and its frame 0 is the
    // movie's first frame.
    FlashExportTestProject project(kPlayerWidth, kPlayerHeight);
    for (CDopeSheetObj* scene : project.scenes)
        scene->SetVisible(0);
    CDopeSheetObj* pictures = project.AddPictureScene();
    const std::string folder = FlashTestFolder("export-player-pictures");
    const std::string path = folder + "/movie.swf";
    FL_ExportSource source;
    source.animationSet = &project.set;
    source.scenePlanning = true;
    ASSERT_EQ(FL_FlashExport_ExportFlashmovie(source, UT_String(path.c_str()), 90, true, nullptr), 1);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string stem = folder + "/frame0";
    {
        const std::vector<uint8_t> cut = CollapseToFrame(file, 0);
        std::ofstream out(stem + ".swf", std::ios::binary);
        out.write(reinterpret_cast<const char*>(cut.data()), long(cut.size()));
    }
    const FlashToolRun shot = FlashRunTool(FlashToolPath("ruffle_screenshot.py") + " '" + stem + ".swf' '" + stem +
                                           "-ruffle.png' " + std::to_string(kPlayerWidth) + " " +
                                           std::to_string(kPlayerHeight));
    if (shot.status == 77)
        GTEST_SKIP() << shot.output;
    ASSERT_EQ(shot.status, 0) << shot.output;
    cairo_surface_t* expected = DrawSceneFrame(project.set, pictures, 0, kPlayerWidth, kPlayerHeight);
    cairo_surface_write_to_png(expected, (stem + "-ours.png").c_str());
    cairo_surface_t* shown = cairo_image_surface_create_from_png((stem + "-ruffle.png").c_str());
    ASSERT_EQ(cairo_surface_status(shown), CAIRO_STATUS_SUCCESS);
    const int differing = CountDiffering(expected, shown, stem + "-difference.png", false);
    // The whole frame's PSNR decides the test. The count of differing pixels is only printed.
    const double psnr = PlayerPsnr(expected, shown, 0, 0, kPlayerWidth, kPlayerHeight);
    std::printf("pictures: %d pixels differ by more than 32 levels, %.1f dB\n", differing, psnr);
    EXPECT_GE(psnr, 30.0) << "pictures in " << folder;
    cairo_surface_destroy(shown);
    cairo_surface_destroy(expected);
}

namespace {

// The sprites the movie sent to a frame by actions up to movie frame k, held
// where a player playing the whole movie shows them at k: the frame each was
// sent to, advanced by the movie frames since. Returns a DoAction tag that
// sends each there and stops it, for a movie collapsed to frame k.
std::vector<uint8_t> HoldSpritesAt(const std::vector<uint8_t>& file, int k)
{
    // For one target, the sprite frame a GotoFrame sent it to, and the movie frame that action ran
    // in.
    struct Sent {
        int spriteFrame;
        int movieFrame;
    };
    std::vector<std::pair<std::string, Sent>> sent;
    const size_t rect = (5 + 4 * (file[8] >> 3) + 7) / 8;
    size_t pos = 8 + rect + 4;
    int frame = 0;
    // Scans the tags up to the ShowFrame that ends frame k. frame counts the ShowFrames seen so
    // far, so an action in frame 3 is recorded with movieFrame 3.
    while (pos + 2 <= file.size() && frame <= k) {
        const int word = file[pos] | file[pos + 1] << 8;
        size_t length = word & 63;
        size_t header = 2;
        // A long length is read only when its 4 bytes are inside the file. Every read below is
        // also clamped to end.
        if (length == 63 && pos + 6 <= file.size()) {
            length = file[pos + 2] | file[pos + 3] << 8 | file[pos + 4] << 16 | size_t(file[pos + 5]) << 24;
            header = 6;
        }
        if (word >> 6 == 0)
            break;
        frame += word >> 6 == 1;
        const size_t end = std::min(file.size(), pos + header + length);
        std::string target;
        // Runs only for DoAction tags, code 12. Action codes of 0x80 and above carry a 2-byte
        // length, and a 0 byte ends the list.
        for (size_t at = pos + header; word >> 6 == 12 && at < end && file[at] != 0;) {
            const uint8_t code = file[at++];
            size_t size = 0;
            if (code >= 0x80 && at + 2 <= end) {
                size = file[at] | size_t(file[at + 1]) << 8;
                at += 2;
            }
            // SetTarget: the name is read up to its terminator, never past the action's length or
            // the tag's end.
            if (code == 0x8B)
                target.assign(reinterpret_cast<const char*>(&file[at]),
                              strnlen(reinterpret_cast<const char*>(&file[at]), std::min(size, end - at)));
            // GotoFrame carries a 2-byte frame. A later one for the same target replaces the
            // earlier one.
            if (code == 0x81 && size >= 2 && at + 2 <= end) {
                const Sent here{file[at] | file[at + 1] << 8, frame};
                auto known = std::find_if(sent.begin(), sent.end(), [&](const auto& s) { return s.first == target; });
                if (known == sent.end())
                    sent.emplace_back(target, here);
                else
                    known->second = here;
            }
            at += size;
        }
        pos += header + length;
    }
    std::vector<uint8_t> actions;
    auto setTarget = [&](const std::string& name) {
        // The 2-byte action length is the name plus its terminator, with the high byte fixed at 0,
        // so this only holds names under 255 bytes.
        actions.insert(actions.end(), {0x8B, uint8_t(name.size() + 1), 0x00});
        actions.insert(actions.end(), name.begin(), name.end());
        actions.push_back(0);
    };
    for (const auto& [target, where] : sent) {
        // The sprite has played on since it was sent. For example, a GotoFrame to 5 in movie frame
        // 5 gives held 6 at k=6.
        const int held = where.spriteFrame + (k - where.movieFrame);
        setTarget(target);
        // GotoFrame, then Stop.
        actions.insert(actions.end(), {0x81, 0x02, 0x00, uint8_t(held), uint8_t(held >> 8), 0x07});
        // An empty target sends the following actions back to the main timeline.
        setTarget("");
    }
    actions.push_back(0);
    // Long tag header: 0x3F in the low byte flags a 4-byte length, and 12>>2 = 3 is the high byte.
    // Together the two bytes make the word 0x033F, which is 12<<6 | 63.
    std::vector<uint8_t> tag = {uint8_t(0x3F | 12 << 6), uint8_t(12 >> 2)};
    for (int i = 0; i < 4; ++i)
        tag.push_back(uint8_t(actions.size() >> (8 * i)));
    tag.insert(tag.end(), actions.begin(), actions.end());
    return tag;
}

// A picture per frame of a linked animation: its own colour and a bar that
// moves along it, so that neighbouring frames differ over the whole picture.
BM_ZVXBitmap* MediaFramePicture(int f)
{
    // Each pixel is written blue, green, red in that order. The green byte alternates between 70
    // and 210 on odd and even f, so neighbouring frames always differ.
    auto* map = new BM_PixelMap<BM_PixelBgr24>(160, 100);
    for (uint32_t y = 0; y < 100; ++y)
        for (uint32_t x = 0; x < 160; ++x) {
            uint8_t* p = map->GetPixelAddress(x, y);
            // A 14-pixel-wide dark bar starting at 7*f. For f=6 it covers x 42 to 55, and for f=20
            // x 140 to 153, still inside the 160 columns.
            const bool bar = int(x) >= 7 * f && int(x) < 7 * f + 14;
            p[0] = bar ? 20 : uint8_t(30 + 11 * f);
            p[1] = bar ? 20 : uint8_t(f % 2 ? 70 : 210);
            p[2] = bar ? 20 : uint8_t(240 - 9 * f);
        }
    return new BM_ZVXBitmap(map);
}

} // namespace

// A linked animation of 20 frames, frames 5 to 9 of it shown in scene frames
// 5 to 9: in the second of them the player shows the sprite's frame 6 as our
// renderer draws media frame 6, and not frame 5.
TEST(FlashExportPlayerPictures, FrameInsideALinkedAnimationShowsAsOurRendererDrawsIt)
{
    // Types are registered here because this test has no fixture to do it.
    Graphics_RegisterPersistentTypes();
    std::vector<std::string> alerts;
    const MessagePanelPresenter previous = MessagePanel_SetPresenter([&](const MessagePanelRequest& r) {
        alerts.push_back(r.message);
        return 1;
    });
    // Opening the media runs this loader instead of reading the file. It builds a bitmap level
    // holding one picture per cell.
    AS_MediaObj::SetSceneLoader([](CDopeSheetObj& scene, DD_DragFile&, const CPersistentObjBase*) {
        AS_BitmapLevelObj* pictures = AS_CreateBitmapLevel(UT_String("Pictures"), scene.NewLevelId());
        scene.AddLevel(pictures);
        // Cells 0 to 20 make a media of 20 frames.
        for (int f = 0; f <= 20; ++f) {
            pictures->SetCellDrawing(("f" + std::to_string(f)).c_str(), f);
            auto* drawing = new GR_BitmapDrawingObj(MediaFramePicture(f));
            drawing->SetModified();
            pictures->GetDrawingAt(f)->SetDrawing(drawing);
        }
        return true;
    });
    // Its destructor runs on every way out of the test, ASSERT and GTEST_SKIP included, resetting
    // the loader and the presenter.
    struct Restore {
        MessagePanelPresenter presenter;
        ~Restore()
        {
            AS_MediaObj::SetSceneLoader({});
            MessagePanel_SetPresenter(presenter);
        }
    } restore{previous};

    FlashExportTestProject project(kPlayerWidth, kPlayerHeight);
    for (CDopeSheetObj* scene : project.scenes)
        scene->SetVisible(0);
    CDopeSheetObj* scene = project.AddScene("Linked", 12);
    const std::string folder = FlashTestFolder("export-player-media-link");
    // The media path must exist, but its contents do not matter: the loader above does not read
    // the file.
    std::ofstream(folder + "/walk.zvx") << "animation";
    AS_MediaLinkLevelObj* level = AS_CreateMediaLinkLevel(UT_String("Walk"), scene->NewLevelId());
    level->SetMediaManager(project.set.GetMediaManager());
    scene->AddLevel(level);
    level->LinkMediaObject(new AS_MediaObj(UT_String((folder + "/walk.zvx").c_str())), 0, -1);
    // Cells 0 to 4 and 10 onward are deleted, leaving one run that starts at offset 5 in the
    // media.
    level->DeleteCells(0, 5, true);
    level->DeleteCells(10, 10, true);
    ASSERT_EQ(level->GetRuns().size(), 1u);
    ASSERT_EQ(level->GetRuns()[0].offset, 5u);

    const std::string path = folder + "/movie.swf";
    FL_ExportSource source;
    source.animationSet = &project.set;
    source.scenePlanning = true;
    ASSERT_EQ(FL_FlashExport_ExportFlashmovie(source, UT_String(path.c_str()), 90, true, nullptr), 1);
    EXPECT_TRUE(alerts.empty()) << (alerts.empty() ? "" : alerts[0]);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    constexpr int k = 6;
    const std::string stem = folder + "/frame" + std::to_string(k);
    {
        std::vector<uint8_t> cut = CollapseToFrame(file, k);
        const std::vector<uint8_t> hold = HoldSpritesAt(file, k);
        // Before the closing Stop, ShowFrame and End.
        cut.insert(cut.end() - 8, hold.begin(), hold.end());
        // The inserted tag grew the file, so the header length is rewritten.
        for (int i = 0; i < 4; ++i)
            cut[4 + size_t(i)] = uint8_t(cut.size() >> (8 * i));
        std::ofstream out(stem + ".swf", std::ios::binary);
        out.write(reinterpret_cast<const char*>(cut.data()), long(cut.size()));
    }
    const FlashToolRun shot = FlashRunTool(FlashToolPath("ruffle_screenshot.py") + " '" + stem + ".swf' '" + stem +
                                           "-ruffle.png' " + std::to_string(kPlayerWidth) + " " +
                                           std::to_string(kPlayerHeight));
    if (shot.status == 77)
        GTEST_SKIP() << shot.output;
    ASSERT_EQ(shot.status, 0) << shot.output;
    cairo_surface_t* shown = cairo_image_surface_create_from_png((stem + "-ruffle.png").c_str());
    ASSERT_EQ(cairo_surface_status(shown), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(shown), kPlayerWidth);
    ASSERT_EQ(cairo_image_surface_get_height(shown), kPlayerHeight);
    // The player's picture must match scene frame k and must not match frame k-1. Otherwise a
    // sprite held one frame behind would pass as well.
    for (int f : {k, k - 1}) {
        cairo_surface_t* expected = DrawSceneFrame(project.set, scene, f, kPlayerWidth, kPlayerHeight);
        const std::string ours = folder + "/ours" + std::to_string(f);
        cairo_surface_write_to_png(expected, (ours + ".png").c_str());
        const int differing = CountDiffering(expected, shown, ours + "-difference.png", false);
        const double psnr = PlayerPsnr(expected, shown, 0, 0, kPlayerWidth, kPlayerHeight);
        cairo_surface_destroy(expected);
        std::printf("scene frame %d against the player: %d pixels differ by more than 32 levels, %.1f dB\n", f,
                    differing, psnr);
        if (f == k) {
            EXPECT_LE(differing, kPlayerWidth * kPlayerHeight / 200) << "pictures in " << folder;
            EXPECT_GE(psnr, 30.0) << "pictures in " << folder;
        } else {
            // Frame k-1 must exceed the same 1536-pixel limit that frame k must stay under.
            EXPECT_GT(differing, kPlayerWidth * kPlayerHeight / 200) << "the frame before passes too: " << folder;
        }
    }
    cairo_surface_destroy(shown);
}
