#include "EndToEndImage.h"
#include "EndToEndSession.h"
#include "SavedProjectStrokes.h"
#include "TranslucentInkProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// The drawing window of the built program under a virtual X display: a new
// project shows it, a pencil gesture becomes a stroke of the current
// drawing, and the saved project holds it.

namespace {

// Runs `actions` once the start window is up ($W its id, $P the program),
// with the shared session helpers (support/EndToEndDriver.sh); the exit
// status is the answer (90 no start window, 91 still running at the end, 92
// a window waited for never came, 95 an edit or a save never showed).
int EndToEndDrawing_run(const EndToEndSession& home, const std::string& actions)
{
    const std::string script = home / "session.sh";
    std::ofstream(script) << ". \"$DRIVER\"\nstart\n" << actions << "\nquit\nwait $P\n";
    return home.Run(script, "", "-ac -screen 0 1280x800x24");
}

TEST(EndToEndDrawing, NewProjectPencilStrokeSurvivesSaveAndReopen)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;
    const std::string project = home / "Sketch.zvpd";
    // Where the screenshot goes: QUENLO_SCREENSHOT names a file to keep.
    const char* shot = std::getenv("QUENLO_SCREENSHOT");
    const std::string screenshot = shot && *shot ? shot : std::string(home / "shot.png");

    // "2" cycles the brush group from the brush to the pencil; a drag across
    // the drawing window draws; Save; Quit.
    ASSERT_EQ(EndToEndDrawing_run(home,
                  "xdotool key --window $W ctrl+n; window \"New Project\" >/dev/null || fail 92\n"
                  "xdotool key ctrl+a; xdotool type Sketch; xdotool key Return\n"
                  "D=$(window \"Drawing - Sketch.zvpd\") || fail 92\n"
                  // Without a window manager the project window may lie on top.
                  "xdotool windowraise $D; xdotool windowmove $D 120 60; settle $D\n"
                  "xdotool mousemove --window $D 300 300; pencil\n"
                  "xdotool mousedown 1; for i in $(seq 1 30); do xdotool mousemove_relative -- 8 $(( (i % 6) - 2 )); "
                  "sleep 0.02; done; xdotool mouseup 1\n"
                  "titled \"Drawing - Sketch.zvpd\" '\\*' || fail 95\n"
                  "import -window root '" + screenshot + "' 2>/dev/null\n"
                  "saved \"Drawing - Sketch.zvpd\"\n"),
        0);
    EXPECT_EQ(SavedProjectStrokes(project), 1);
}

// The repaint brush, chosen from the Tools menu, shows its stroke while the
// button is down and leaves the drawing as it was: a saved project stays
// saved, with its one pencil stroke.
TEST(EndToEndDrawing, TheRepaintBrushShowsItsStrokeAndChangesNothing)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;
    ASSERT_EQ(EndToEndDrawing_run(home,
                  "xdotool key --window $W ctrl+n; window \"New Project\" >/dev/null || fail 92\n"
                  "xdotool key ctrl+a; xdotool type Still; xdotool key Return\n"
                  "D=$(window \"Drawing - Still.zvpd\") || fail 92\n"
                  "xdotool windowraise $D; xdotool windowmove $D 120 60; settle $D\n"
                  "xdotool mousemove --window $D 300 300; pencil\n"
                  "xdotool mousedown 1; for i in $(seq 1 30); do xdotool mousemove_relative -- 8 0; sleep 0.02; "
                  "done; xdotool mouseup 1\n"
                  "saved \"Drawing - Still.zvpd\"\n"
                  // Tools is the menu bar's fourth title; Repaint Brush its twelfth item.
                  "xdotool mousemove --window $D 140 10 click 1; popup >/dev/null || fail 92; sleep 0.3\n"
                  "for i in $(seq 12); do xdotool key Down; done; sleep 0.3\n"
                  "capture $D \"$OUT/repaintmenu.ppm\" screen; xdotool key Return; sleep 0.5\n"
                  "xdotool mousemove --window $D 400 230 mousedown 1\n"
                  "for i in $(seq 1 30); do xdotool mousemove_relative -- 0 5; sleep 0.02; done\n"
                  "capture $D \"$OUT/repaintdrag.ppm\"\n"
                  "xdotool mouseup 1; sleep 1\n"
                  "shot $D repaintafter\n"
                  "record title \"$(xdotool getwindowname $D)\"\n"),
        0);
    EXPECT_EQ(home.Records()["title"], "Drawing - Still.zvpd") << "nothing to save after the repaint brush";
    EXPECT_EQ(SavedProjectStrokes(home / "Still.zvpd"), 1);
    const EndToEndImage during = EndToEndImage::Read(home / "repaintdrag.ppm");
    const EndToEndImage after = EndToEndImage::Read(home / "repaintafter.ppm");
    ASSERT_GT(during.width, 0);
    ASSERT_GT(after.width, 0);
    // Dark pixels of the brush's stroke down the column at x 400 while the
    // button is down; none once it is up, but those of the pencil line.
    const auto dark = [](const EndToEndImage& image) {
        int count = 0;
        for (int y = 240; y < std::min(image.height, 370); ++y)
            for (int x = 395; x < std::min(image.width, 406); ++x)
                count += std::max({image.At(x, y)[0], image.At(x, y)[1], image.At(x, y)[2]}) < 60;
        return count;
    };
    EXPECT_GT(dark(during), 4 * std::max(dark(after), 1));
}

// Pixels of the half-transparent red ink over white paper within the box
// (paper: white in `paper`, or anywhere without one): red full, green and
// blue alike and below the paper's. `darker` counts those whose green lies
// nearer the ink blended twice than once.
struct InkPixels {
    int once = 0;
    int darker = 0;
};

InkPixels EndToEndDrawing_inkPixels(const EndToEndImage& image, const EndToEndImage* paper, int x0, int y0, int x1,
                                    int y1)
{
    InkPixels pixels;
    const int middle = (TranslucentInk::kOnceGreen + TranslucentInk::kTwiceGreen) / 2;
    for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x) {
            const uint8_t* p = image.At(x, y);
            if (p[0] < 200 || std::abs(int(p[1]) - int(p[2])) > 12 || p[1] > 200)
                continue;
            if (paper && x < paper->width && y < paper->height &&
                std::min({paper->At(x, y)[0], paper->At(x, y)[1], paper->At(x, y)[2]}) < 250)
                continue;
            if (std::abs(int(p[1]) - TranslucentInk::kOnceGreen) <= 12)
                ++pixels.once;
            if (p[1] < middle)
                ++pixels.darker;
        }
    return pixels;
}

// A wide stroke of half-transparent ink with sharp turns, drawn with the
// pencil in the real window, is blended once everywhere: its joints are no
// darker than its runs.
TEST(EndToEndDrawing, TranslucentPencilStrokeHasNoDarkerJoints)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;
    std::string why;
    ASSERT_TRUE(TranslucentInk::WriteProject(home / "Ink.zvpd", why)) << why;

    // The dropper's click: on the band, 30 pixels above the drawing's centre,
    // which lies 8 pixels above the canvas's.
    ASSERT_EQ(home.RunTestScript("EndToEndTranslucentInk.sh", "BAND_X=0 BAND_Y=-38"), 0);
    int canvasWidth = 0, canvasTop = 0, canvasHeight = 0;
    std::istringstream(home.Records()["canvas"]) >> canvasWidth >> canvasTop >> canvasHeight;
    ASSERT_GT(canvasWidth, 0);
    const EndToEndImage band = EndToEndImage::Read(home / "band.ppm");
    const EndToEndImage zoomed = EndToEndImage::Read(home / "zoomed.ppm");
    const EndToEndImage zigzag = EndToEndImage::Read(home / "zigzag.ppm");
    ASSERT_GT(band.width, 0);
    ASSERT_GT(zoomed.width, 0);
    ASSERT_GT(zigzag.width, 0);
    const int cx = canvasWidth / 2, cy = canvasTop + canvasHeight / 2;

    // The seeded band shows the ink blended once.
    const InkPixels seeded = EndToEndDrawing_inkPixels(band, nullptr, 0, canvasTop, band.width, cy);
    EXPECT_GT(seeded.once, 1000) << "the band of half-transparent ink";
    // The zigzag (from x - 200 to + 200, y + 20 to + 100, and its width)
    // where the paper was white before.
    const InkPixels drawn = EndToEndDrawing_inkPixels(zigzag, &zoomed, cx - 240, cy + 5, cx + 240, cy + 130);
    EXPECT_GT(drawn.once, 300) << "the zigzag in the picked-up ink";
    EXPECT_EQ(drawn.darker, 0) << "joints blended more than once";
}

} // namespace
