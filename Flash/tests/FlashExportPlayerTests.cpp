// An exported project as a Flash player shows it: Ruffle in headless
// chromium against our own renderer drawing the same scene frames through
// the scene's camera at the movie's size, antialiasing off on both sides.

#include "support/FlashExportTestProject.h"
#include "support/FlashOutsideTools.h"
#include "support/FlashSceneFrame.h"

#include "Export/FL_FlashExport.h"
#include "Scene/CDopeSheetObj.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kPlayerWidth = 640;
constexpr int kPlayerHeight = 480;

// The movie as it stands at frame k, in one frame: the control tags of the
// frames before are kept and their ShowFrames dropped, so that the player
// shows frame k at once and stops there, however fast it plays.
std::vector<uint8_t> CollapseToFrame(const std::vector<uint8_t>& file, int k)
{
    const size_t rect = (5 + 4 * (file[8] >> 3) + 7) / 8;
    size_t pos = 8 + rect + 4;
    std::vector<uint8_t> out(file.begin(), file.begin() + long(pos));
    int shown = 0;
    while (pos + 2 <= file.size()) {
        const int word = file[pos] | file[pos + 1] << 8;
        size_t length = word & 63;
        size_t header = 2;
        if (length == 63) {
            length = file[pos + 2] | file[pos + 3] << 8 | file[pos + 4] << 16 | size_t(file[pos + 5]) << 24;
            header = 6;
        }
        if (word >> 6 == 0 || (word >> 6 == 1 && shown++ == k))
            break;
        if (word >> 6 != 1)
            out.insert(out.end(), file.begin() + long(pos), file.begin() + long(pos + header + length));
        pos += header + length;
    }
    // DoAction { Stop }, ShowFrame, End.
    out.insert(out.end(), {0x02, 0x03, 0x07, 0x00, 0x40, 0x00, 0x00, 0x00});
    out[8 + rect + 2] = 1;
    out[8 + rect + 3] = 0;
    for (int i = 0; i < 4; ++i)
        out[4 + size_t(i)] = uint8_t(out.size() >> (8 * i));
    return out;
}

} // namespace

class FlashExportPlayer : public ::testing::TestWithParam<bool> {};

TEST_P(FlashExportPlayer, SceneFramesShowAsOurRendererDrawsThem)
{
    const bool cameraMove = GetParam();
    FlashExportTestProject project(kPlayerWidth, kPlayerHeight);
    if (cameraMove)
        project.AddCameraMove();
    const std::string folder = FlashTestFolder(cameraMove ? "export-player-camera-move" : "export-player", false);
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
        if (shot.status == 77)
            GTEST_SKIP() << shot.output;
        ASSERT_EQ(shot.status, 0) << shot.output;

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
        EXPECT_LE(differing, kPlayerWidth * kPlayerHeight / 200)
            << "pictures in " << folder << ": " << differing << " pixels differ";
    }
}

INSTANTIATE_TEST_SUITE_P(StillAndMovingCamera, FlashExportPlayer, ::testing::Values(false, true));

namespace {

// Peak signal to noise over the pixels of the box, in dB.
double PlayerPsnr(cairo_surface_t* a, cairo_surface_t* b, int x0, int y0, int x1, int y1)
{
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
    const double mse = squared / std::max(count, 1L);
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace

// A half-transparent 32-bit picture over an opaque one: the player blends
// our JPEG colour and alpha plane as our renderer blends the pictures.
TEST(FlashExportPlayerPictures, HalfTransparentPictureShowsAsOurRendererDrawsIt)
{
    FlashExportTestProject project(kPlayerWidth, kPlayerHeight);
    for (CDopeSheetObj* scene : project.scenes)
        scene->SetVisible(0);
    CDopeSheetObj* pictures = project.AddPictureScene();
    const std::string folder = FlashTestFolder("export-player-pictures", false);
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
    const double psnr = PlayerPsnr(expected, shown, 0, 0, kPlayerWidth, kPlayerHeight);
    std::printf("pictures: %d pixels differ by more than 32 levels, %.1f dB\n", differing, psnr);
    EXPECT_GE(psnr, 30.0) << "pictures in " << folder;
    cairo_surface_destroy(shown);
    cairo_surface_destroy(expected);
}
