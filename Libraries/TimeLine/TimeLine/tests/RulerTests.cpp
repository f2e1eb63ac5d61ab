// The frame ruler: presses in its current-frame and handle modes as tables,
// and its drawing pixel for pixel against the reference images in
// tests/data (TL_ruler_*.png; QUENLO_WRITE_REFERENCES=1 writes them anew, to
// be looked at before committing). The labels' glyphs depend on the fonts
// installed, so the references keep them out of view and a rule test finds
// them where they belong.

#include "support/FakeLayerList.h"

#include "Tracks/TL_TracksViewImpl.h"
#include "TestPaths.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Every drawn surface has this height, and both the label box and the reference-size checks depend
// on it.
constexpr int kRulerHeight = 24;

// frameWidth is the number of pixels in each column, and framesPerColumn is how many frames share
// one column.
struct RulerSetup {
    int frameWidth = 10;
    int framesPerColumn = 1;
    // -1: the range follows the scene.
    int rangeStart = -1;
    int rangeEnd = -1;
    int currentFrame = 0;
};

class Ruler {
public:
    // SetRangeFollowsScene(false) before SetRange is what gives the range its handles. A range set
    // while it follows the scene has none, as AFittedRangeHasNoHandles shows.
    explicit Ruler(const RulerSetup& setup) : tracks(setup.frameWidth)
    {
        tracks.SetLayerList(&list);
        tracks.SetFramesPerColumn(setup.framesPerColumn);
        tracks.SetRangeFollowsScene(setup.rangeStart < 0);
        if (setup.rangeStart >= 0)
            tracks.SetRange(setup.rangeStart, setup.rangeEnd);
        tracks.SetCurrentFrame(setup.currentFrame, 0);
    }
    FakeLayerList list;
    TL_TracksViewImpl tracks;
};

// Reads the four bytes at row y and column x of an RGB24 surface and masks them to the low 24
// bits, because that format leaves the top byte unused.
uint32_t RulerPixel(cairo_surface_t* surface, int x, int y)
{
    const unsigned char* data = cairo_image_surface_get_data(surface);
    uint32_t pixel = 0;
    std::memcpy(&pixel, data + y * cairo_image_surface_get_stride(surface) + x * 4, 4);
    return pixel & 0xFFFFFF;
}

// Paints the surface white, then draws the background, the ticks and the current-frame marker, in
// that order, each only if asked. The surface is flushed before it is returned so that pixel reads
// see the drawing.
SurfacePtr DrawRuler(Ruler& ruler, int width, int offset, bool background, bool ticks, bool current)
{
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, kRulerHeight), cairo_surface_destroy);
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const NSRect bounds{0, 0, static_cast<float>(width), kRulerHeight};
    const NSRect dirty{static_cast<float>(-offset), 0, static_cast<float>(width), kRulerHeight};
    if (background)
        ruler.tracks.DrawRulerBackground(cr, bounds, dirty, offset);
    if (ticks)
        ruler.tracks.DrawRulerTicks(cr, bounds, dirty, offset);
    if (current)
        ruler.tracks.DrawRulerCurrentFrame(cr, bounds, dirty, offset);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

TEST(RulerPressTest, CurrentFrameFollowsThePressUpToTheLastFrame)
{
    // The expected frame is ((x - offset) / frameWidth) * framesPerColumn, clamped below to 0 and
    // above to the first frame of the last column. For example, x 85 at width 10 and fpc 2 is
    // column 8, frame 16, and x 55 with offset 20 is frame 3. A far press gives 15999 at fpc 1 and
    // 15998 at fpc 2. changed is false only when the press lands on the current frame.
    const struct Case {
        int frameWidth, framesPerColumn, current, x, offset;
        int frame;
        bool changed;
    } cases[] = {
        {10, 2, 0, 85, 0, 16, true},
        {10, 2, 17, 85, 0, 16, true},
        {10, 2, 16, 85, 0, 16, false},
        {10, 1, 0, 55, 20, 3, true},      // the ruler scrolled with the tracks
        {10, 1, 4, -30, 0, 0, true},      // left of the first column
        {10, 1, 0, 1000000, 0, 15999, true},
        {10, 2, 0, 1000000, 0, 15998, true},
        {10, 1, 0, 160000, 0, 15999, true}, // the column of frame 16000 itself
        {6, 1, 0, 95999, 0, 15999, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " width " << c.frameWidth << " fpc " << c.framesPerColumn);
        Ruler ruler({c.frameWidth, c.framesPerColumn, -1, -1, c.current});
        // The press and the drag each run on a fresh ruler, so both start from the same current
        // frame.
        ruler.tracks.RulerMouseDown(c.x, 5, 0, c.offset, 0);
        EXPECT_EQ(ruler.tracks.GetCurrentFrame(), c.frame);
        Ruler dragged({c.frameWidth, c.framesPerColumn, -1, -1, c.current});
        EXPECT_EQ(dragged.tracks.RulerMouseDragged(c.x, 5, 0, c.offset, 0), c.changed);
        EXPECT_EQ(dragged.tracks.GetCurrentFrame(), c.frame);
    }
}

TEST(RulerPressTest, HandlesReactWithinTheirReachAndStayInOrder)
{
    // The press picks the mode; the drag to dragX then moves what it picked.
    const struct Case {
        // A press within reach of a handle drags that edge of the range and leaves the current
        // frame at 0. A press out of reach drags the current frame instead, to dragX / frameWidth.
        // For range 5..20 at width 10, the start edge is pixel 50, which 54 and 46 reach and 55
        // does not. The end edge is 210, which 206 reaches. A dragged start takes the column under
        // dragX (30 gives 3), and a dragged end takes the column before it (300 gives 29).
        const char* name;
        int frameWidth, start, end, pressX, dragX;
        int newStart, newEnd, current;
    } cases[] = {
        {"start handle at 4 pixels, width 10", 10, 5, 20, 54, 30, 3, 20, 0},
        {"start handle out of reach at 5", 10, 5, 20, 55, 30, 5, 20, 3},
        {"start handle from the left", 10, 5, 20, 46, 30, 3, 20, 0},
        {"end handle at 4 pixels", 10, 5, 20, 206, 300, 5, 29, 0},
        {"end handle out of reach", 10, 5, 20, 215, 300, 5, 20, 30},
        {"start handle at 3 pixels, width 6", 6, 5, 20, 33, 6, 1, 20, 0},
        {"start handle out of reach at 4, width 6", 6, 5, 20, 34, 6, 5, 20, 1},
        {"one column: the start handle wins", 6, 5, 5, 33, 12, 2, 5, 0},
        {"the start never passes the end", 10, 5, 20, 50, 900, 20, 20, 0},
        {"the end never precedes the start", 10, 5, 20, 210, 0, 5, 5, 0},
        {"the end stops at the last frame", 10, 5, 20, 210, 1000000, 5, 15999, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ruler ruler({c.frameWidth, 1, c.start, c.end, 0});
        ruler.tracks.RulerMouseDown(c.pressX, 5, 0, 0, 0);
        ruler.tracks.RulerMouseDragged(c.dragX, 5, 0, 0, 0);
        ruler.tracks.RulerMouseUp(c.dragX, 5, 0, 0, 0);
        EXPECT_EQ(ruler.tracks.GetRangeStart(), c.newStart);
        EXPECT_EQ(ruler.tracks.GetRangeEnd(), c.newEnd);
        EXPECT_EQ(ruler.tracks.GetCurrentFrame(), c.current);
    }
}

TEST(RulerPressTest, AFittedRangeHasNoHandles)
{
    // The range is set while it still follows the scene, so a press at frame 5's edge moves the
    // current frame and the drag leaves the start alone.
    Ruler ruler({10, 1, -1, -1, 0});
    ruler.tracks.SetRange(5, 20);
    ruler.tracks.RulerMouseDown(50, 5, 0, 0, 0);
    EXPECT_EQ(ruler.tracks.GetCurrentFrame(), 5);
    EXPECT_TRUE(ruler.tracks.RulerMouseDragged(30, 5, 0, 0, 0));
    EXPECT_EQ(ruler.tracks.GetRangeStart(), 5);
    EXPECT_EQ(ruler.tracks.GetCurrentFrame(), 3);
}

TEST(RulerDrawingTest, CurrentFrameMarkerWidths)
{
    const struct Case {
        // The frame's column edge is 3 × frameWidth. left is how far right of that edge the first
        // non-white pixel on row 3 falls, and width is how many pixels on that row are marked.
        int frameWidth, left, width;
    } cases[] = {
        {6, 1, 5},   // one pixel right of the column's edge, frame width less one
        {10, 2, 7},
        {20, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameWidth);
        Ruler ruler({c.frameWidth, 1, -1, -1, 3});
        SurfacePtr drawn = DrawRuler(ruler, 120, 0, false, false, true);
        const int edge = 3 * c.frameWidth;
        int first = -1;
        int count = 0;
        for (int x = 0; x < 120; ++x) {
            if (RulerPixel(drawn.get(), x, 3) != 0xFFFFFF) {
                first = first == -1 ? x : first;
                ++count;
            }
        }
        EXPECT_EQ(first - edge, c.left);
        EXPECT_EQ(count, c.width);
        EXPECT_EQ(RulerPixel(drawn.get(), first, 0), 0xFFC4C4u) << "light top edge";
        EXPECT_EQ(RulerPixel(drawn.get(), first + c.width - 1, 3), 0x800000u) << "dark right edge";
        // The inside colour is checked only when the marker has a pixel between its two edges.
        if (c.width > 2) {
            EXPECT_EQ(RulerPixel(drawn.get(), first + 1, 3), 0xFF0000u) << "red inside";
        }
    }
}

TEST(RulerDrawingTest, LabelsStandEveryTenthColumn)
{
    Ruler ruler({10, 1, -1, -1, 0});
    ruler.list.firstShown = 25;
    ruler.list.lastShown = 1;
    ruler.list.frameCount = 400;
    SurfacePtr drawn = DrawRuler(ruler, 300, 0, true, true, false);
    const uint32_t body = RulerPixel(drawn.get(), 5, 10);
    // Counts the pixels that differ from the body colour at (5, 10) in a box 10 wide and 12 high
    // over the label area of the column starting at pixel left.
    auto inked = [&](int left) {
        int pixels = 0;
        for (int y = kRulerHeight - 19; y < kRulerHeight - 7; ++y)
            for (int x = left; x < left + 10; ++x)
                pixels += RulerPixel(drawn.get(), x, y) != body;
        return pixels;
    };
    for (int column : {9, 19, 29})
        EXPECT_GT(inked(column * 10), 0) << "label of column " << column;
    for (int column : {0, 4, 12, 22})
        EXPECT_EQ(inked(column * 10), 0) << "no label at column " << column;
}

// One reference picture: the ruler setup, the surface width and scroll offset, and the fake list's
// shown range and frame count.
struct RulerPicture {
    const char* name;
    RulerSetup setup;
    int width;
    int offset;
    int firstShown, lastShown, frameCount;
};

// Widths and offsets keep every label out of view (see the top).
const RulerPicture kRulerPictures[] = {
    {"fitted", {10, 1, -1, -1, 2}, 85, 0, 1, 4, 6},
    {"custom_scrolled", {10, 1, 2, 5, 7}, 75, -10, 0, 0, 8},
    {"custom_2fpc", {6, 2, 0, 9, 4}, 50, 0, 0, 0, 13},
    {"empty_scene", {10, 1, -1, -1, 0}, 85, 0, 0, 0, 0},
};

// Parameterised by an index into kRulerPictures, and the instantiation names each case after its
// picture.
class RulerPictureTest : public ::testing::TestWithParam<int> {};

TEST_P(RulerPictureTest, MatchesItsReferenceImage)
{
    const RulerPicture& p = kRulerPictures[GetParam()];
    Ruler ruler(p.setup);
    ruler.list.firstShown = p.firstShown;
    ruler.list.lastShown = p.lastShown;
    ruler.list.frameCount = p.frameCount;
    SurfacePtr drawn = DrawRuler(ruler, p.width, p.offset, true, true, true);
    const std::string path = TestDataDir() + "/TL_ruler_" + p.name + ".png";
    // With the variable set, the drawing first replaces the reference, so the comparison that
    // follows passes. Otherwise the stored PNG is read as it is.
    if (std::getenv("QUENLO_WRITE_REFERENCES")) {
        ASSERT_EQ(cairo_surface_write_to_png(drawn.get(), path.c_str()), CAIRO_STATUS_SUCCESS);
    }
    SurfacePtr reference(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
    ASSERT_EQ(cairo_surface_status(reference.get()), CAIRO_STATUS_SUCCESS) << path;
    ASSERT_EQ(cairo_image_surface_get_width(reference.get()), p.width);
    ASSERT_EQ(cairo_image_surface_get_height(reference.get()), kRulerHeight);
    // Every differing pixel is counted but only the first is reported, so a failure names the spot
    // without flooding the log.
    int differing = 0;
    for (int y = 0; y < kRulerHeight; ++y)
        for (int x = 0; x < p.width; ++x)
            if (RulerPixel(drawn.get(), x, y) != RulerPixel(reference.get(), x, y) && differing++ == 0) {
                ADD_FAILURE() << path << ": first difference at " << x << ", " << y;
            }
    EXPECT_EQ(differing, 0) << path;
}

INSTANTIATE_TEST_SUITE_P(Rulers, RulerPictureTest, ::testing::Range(0, int(std::size(kRulerPictures))),
                         [](const auto& info) { return std::string(kRulerPictures[info.param].name); });

} // namespace
