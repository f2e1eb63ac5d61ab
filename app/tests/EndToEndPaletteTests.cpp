#include "EndToEndImage.h"
#include "EndToEndSession.h"
#include "SavedProjectColors.h"
#include "SavedProjectStrokes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <cstdint>
#include <sstream>
#include <string>

// The tool palettes with the built program, under a virtual X display with a
// window manager, by mouse only (EndToEndPalette.sh): the rectangle and then
// the ellipse chosen on the drawing palette each draw their shape, the
// palette shows the chosen tool, the canvas keeps the keyboard, and the
// palettes open where they were left in the next session.

namespace {

// A stroke's colour: neither the paper nor the grey guides. A new project
// draws with its palette's first colour, black, which the colour inspector
// makes the pen's colour as the project opens.
bool PaletteSession_isInk(const EndToEndImage& image, int x, int y)
{
    const uint8_t* p = image.At(x, y);
    const int high = std::max({p[0], p[1], p[2]});
    return high - std::min({p[0], p[1], p[2]}) > 100 || high < 100;
}

// The key of the chosen tool.
bool PaletteSession_isChosen(const EndToEndImage& image, int x, int y)
{
    const uint8_t* p = image.At(x, y);
    return p[2] > 150 && p[0] < 110 && p[2] - p[0] > 80;
}

// Pixels that pass `test` within `radius` of (x, y).
template <class Test>
int PaletteSession_count(const EndToEndImage& image, int x, int y, int radius, Test test)
{
    int count = 0;
    for (int j = std::max(y - radius, 0); j <= std::min(y + radius, image.height - 1); ++j)
        for (int i = std::max(x - radius, 0); i <= std::min(x + radius, image.width - 1); ++i)
            count += test(image, i, j) ? 1 : 0;
    return count;
}

int PaletteSession_ink(const EndToEndImage& image, int x, int y, int radius = 5)
{
    return PaletteSession_count(image, x, y, radius,
                                PaletteSession_isInk);
}

int PaletteSession_chosen(const EndToEndImage& image, int y)
{
    return PaletteSession_count(image, image.width / 2, y, 8,
                                PaletteSession_isChosen);
}

// The middle of a palette button from the top: the script's layout.
int PaletteSession_buttonY(int index, int gaps)
{
    return 13 + 26 * index + 8 * gaps;
}

TEST(EndToEndPalette, ToolsChosenOnThePaletteDrawTheirShapes)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;

    ASSERT_EQ(home.RunTestScript("EndToEndPalette.sh", "RUN=1"), 0);
    ASSERT_EQ(home.RunTestScript("EndToEndPalette.sh", "RUN=2"), 0) << "the second start";
    auto records = home.Records();

    // Each palette comes back where the user moved it, at its own size.
    EXPECT_FALSE(records["drawing-palette-moved"].empty());
    EXPECT_NE(records["drawing-palette-moved"], records["drawing-palette"]);
    EXPECT_EQ(records["drawing-palette-again"], records["drawing-palette-moved"]);
    EXPECT_FALSE(records["scene-palette-moved"].empty());
    EXPECT_NE(records["scene-palette-moved"], records["scene-palette"]);
    EXPECT_EQ(records["scene-palette-again"], records["scene-palette-moved"]);

    // A click on the palette leaves the keyboard with the drawing window.
    std::istringstream focus(records["focus-after-click"]);
    std::string focused, drawingWindow;
    focus >> focused >> drawingWindow;
    EXPECT_FALSE(focused.empty());
    EXPECT_EQ(focused, drawingWindow);

    // Both shapes were drawn and saved.
    EXPECT_EQ(SavedProjectStrokes(home / "Palettes.zvpd"), 2);

    int canvasWidth = 0, canvasTop = 0, canvasHeight = 0;
    std::istringstream(records["canvas"]) >> canvasWidth >> canvasTop >> canvasHeight;
    ASSERT_GT(canvasWidth, 0);
    const EndToEndImage shapes = EndToEndImage::Read(home / "shapes.ppm");
    ASSERT_GT(shapes.width, 0);
    const int cx = canvasWidth / 2;
    const int cy = canvasTop + canvasHeight / 2;
    // The rectangle dragged from (-150, -200) to (150, -40): its four sides,
    // and nothing along the drag's diagonal (a pencil would draw it).
    EXPECT_GT(PaletteSession_ink(shapes, cx, cy - 200), 4) << "the rectangle's top";
    EXPECT_GT(PaletteSession_ink(shapes, cx, cy - 40), 4) << "the rectangle's bottom";
    EXPECT_GT(PaletteSession_ink(shapes, cx - 150, cy - 120), 4) << "the rectangle's left side";
    EXPECT_GT(PaletteSession_ink(shapes, cx + 150, cy - 120), 4) << "the rectangle's right side";
    EXPECT_EQ(PaletteSession_ink(shapes, cx - 75, cy - 160, 8), 0) << "a line along the drag";
    // The ellipse dragged from (-150, 40) to (150, 200): its four extremes,
    // and not the corners of its box.
    EXPECT_GT(PaletteSession_ink(shapes, cx, cy + 40), 4) << "the ellipse's top";
    EXPECT_GT(PaletteSession_ink(shapes, cx, cy + 200), 4) << "the ellipse's bottom";
    EXPECT_GT(PaletteSession_ink(shapes, cx - 150, cy + 120), 4) << "the ellipse's left";
    EXPECT_GT(PaletteSession_ink(shapes, cx + 150, cy + 120), 4) << "the ellipse's right";
    EXPECT_EQ(PaletteSession_ink(shapes, cx - 145, cy + 45, 6), 0) << "a corner of the ellipse's box";
    EXPECT_EQ(PaletteSession_ink(shapes, cx + 145, cy + 195, 6), 0) << "a corner of the ellipse's box";

    // The palette shows the current tool: the brush of a new project, then
    // the ellipse; the scene palette its select tool.
    const EndToEndImage before = EndToEndImage::Read(home / "drawing-palette.ppm");
    const EndToEndImage after = EndToEndImage::Read(home / "drawing-palette-ellipse.ppm");
    const EndToEndImage scene = EndToEndImage::Read(home / "scene-palette.ppm");
    ASSERT_GT(before.width, 0);
    ASSERT_GT(after.width, 0);
    ASSERT_GT(scene.width, 0);
    const int brush = PaletteSession_buttonY(4, 1);
    const int ellipse = PaletteSession_buttonY(7, 1);
    EXPECT_GT(PaletteSession_chosen(before, brush), 100);
    EXPECT_EQ(PaletteSession_chosen(before, ellipse), 0);
    EXPECT_EQ(PaletteSession_chosen(after, brush), 0);
    EXPECT_GT(PaletteSession_chosen(after, ellipse), 100);
    EXPECT_GT(PaletteSession_chosen(scene, PaletteSession_buttonY(0, 0)), 100);
}

} // namespace

// The colour inspector of the built program (EndToEndInspector.sh): a swatch
// chosen on its palette page with the mouse is the colour the pencil draws
// with afterwards.
TEST(EndToEndInspector, ASwatchChosenWithTheMouseIsThePencilsColour)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;
    ASSERT_EQ(home.RunTestScript("EndToEndInspector.sh"), 0);
    auto records = home.Records();

    const EndToEndImage pen = EndToEndImage::Read(home / "pen-page.ppm");
    const EndToEndImage palette = EndToEndImage::Read(home / "palette-page.ppm");
    const EndToEndImage stroke = EndToEndImage::Read(home / "stroke.ppm");
    ASSERT_GT(pen.width, 0);
    ASSERT_GT(palette.width, 0);
    ASSERT_GT(stroke.width, 0);
    std::cout << "inspector screenshots: " << (home / "pen-page.ppm") << " " << (home / "palette-page.ppm")
              << std::endl;

    int sx = 0, sy = 0, cx = 0, cy = 0;
    std::istringstream(records["swatch"]) >> sx >> sy;
    std::istringstream(records["stroke"]) >> cx >> cy;
    ASSERT_TRUE(sx > 0 && sy > 0 && sx < palette.width && sy < palette.height) << records["swatch"];
    ASSERT_TRUE(cx > 0 && cy > 0 && cx < stroke.width && cy < stroke.height) << records["stroke"];
    const uint8_t* swatch = palette.At(sx, sy);
    // A colour of its own: not the black a new pen draws with, not grey.
    EXPECT_GT(std::max({swatch[0], swatch[1], swatch[2]}) - std::min({swatch[0], swatch[1], swatch[2]}), 60);

    // Pixels of the stroke around its middle in the swatch's colour.
    int matching = 0;
    for (int y = cy - 8; y <= cy + 8; ++y)
        for (int x = cx - 20; x <= cx + 20; ++x) {
            const uint8_t* p = stroke.At(x, y);
            if (std::abs(p[0] - swatch[0]) + std::abs(p[1] - swatch[1]) + std::abs(p[2] - swatch[2]) < 30)
                ++matching;
        }
    EXPECT_GE(matching, 20) << "swatch " << int(swatch[0]) << "," << int(swatch[1]) << "," << int(swatch[2]);

    // Then, from the palette page's menu, the palette renamed in its dialog
    // and its style offset by +255 red (clamped at 255); on the pen page a
    // maximum size typed and left when the user clicked the drawing window.
    // The saved project holds all three.
    std::cout << "dialogs: " << (home / "rename-dialog.ppm") << " " << (home / "tint-dialog.ppm") << " "
              << (home / "pen-committed.ppm") << std::endl;
    const SavedProjectColors saved = SavedProjectColors_read(home / "Inspector.zvpd");
    ASSERT_TRUE(saved.loaded);
    ASSERT_EQ(saved.palettes.size(), 1u);
    EXPECT_EQ(saved.palettes[0].name, "Renamed Inks");
    ASSERT_FALSE(saved.palettes[0].colors.empty());
    for (unsigned rgba : saved.palettes[0].colors)
        EXPECT_EQ(rgba >> 24, 255u) << std::hex << rgba;
    // Black, the first colour, keeps its green, blue and alpha.
    EXPECT_EQ(saved.palettes[0].colors[0], 0xff0000ffu) << std::hex << saved.palettes[0].colors[0];
    // The first preset, chosen as the project opens, had sizes 5 to 20.
    ASSERT_FALSE(saved.pens.empty());
    EXPECT_EQ(saved.pens[0].maxSize, 77) << "the maximum typed in the pen page's field";
    EXPECT_EQ(saved.pens[0].minSize, 5);
}
