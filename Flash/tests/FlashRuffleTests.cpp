// Written shapes as a Flash player shows them: Ruffle in headless chromium
// against Cairo drawing the same paths, antialiasing off on both sides.

#include "Movie/flaActionList.h"
#include "Movie/flaActionRecord.h"
#include "Movie/flaFrame.h"
#include "Movie/flaMovie.h"
#include "Records/flaDump.h"
#include "Records/flaPath.h"
#include "Records/flaPathStyle.h"
#include "Records/flaPlacement.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"
#include "support/FlashOutsideTools.h"
#include "support/FlashTestStream.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes a two-frame movie of solid, gradient, outlined and nested shapes, cuts the written file
// so that it ends on each frame in turn, has a screenshot script render that file, and compares
// the screenshot pixel by pixel with Cairo drawing the same frame data. Positions and widths are
// stored as fractions of kRuffleWidth on both axes, so one unit is 640 pixels across and down; the
// pixel point (200, 160) is stored as (0.3125, 0.25). RuffleCutAfter relies on the written bytes
// following the SWF header and tag layout. The comparison only holds while RuffleDrawGroup paints
// in the same order as the player.
constexpr int kRuffleWidth = 640;
constexpr int kRuffleHeight = 480;

// A fully opaque solid colour allocated on the heap; callers pass it on to AddStyle,
// AddGradientEntry or another style.
flaStyle* RuffleSolid(uint8_t r, uint8_t g, uint8_t b)
{
    auto* style = new flaStyle;
    style->SetColor(r, g, b, 255);
    return style;
}

// The width is given in pixels and stored as a fraction of the movie width, so 8 pixels becomes 8
// / 640 = 0.0125. A width of 0 is drawn by RuffleDrawGroup as a one-pixel hairline when the style
// reports zero width.
flaStyle* RuffleLine(float pixels, uint8_t r, uint8_t g, uint8_t b)
{
    flaStyle* style = RuffleSolid(r, g, b);
    style->SetKind(flaStyle::kLine);
    style->SetWidth(pixels / kRuffleWidth);
    return style;
}

// A gradient over the square of 1638.4 pixels a side that SWF gradients
// span, scaled by s and centred on (x, y) pixels.
flaStyle* RuffleGradient(bool linear, float s, float x, float y)
{
    // Two stops, yellow at ratio 0 and dark blue at ratio 255, which RuffleSource turns into Cairo
    // offsets 0 and 1.
    auto* style = new flaStyle;
    style->SetKind(flaStyle::kGradient);
    style->SetLinear(linear ? 1 : 0);
    flaPlacement matrix;
    // With s = 0.1 the 1638.4-pixel square shrinks to about 163.8 pixels, close to the 160-pixel
    // width of the rectangle centred on x = 320 that uses it.
    matrix.SetScaleX(s);
    matrix.SetScaleY(s);
    // Both offsets are divided by the width, not the height, to keep one unit equal to 640 pixels
    // on both axes.
    matrix.SetX(x / kRuffleWidth);
    matrix.SetY(y / kRuffleWidth);
    style->SetPlacement(matrix);
    style->AddGradientEntry(RuffleSolid(255, 255, 0), 0);
    style->AddGradientEntry(RuffleSolid(0, 0, 160), 255);
    return style;
}

// Points in pixels of the movie.
void RuffleAddPath(flaShapeGroup& group, const std::vector<std::pair<float, float>>& points, int kind,
                   flaStyle* fill, flaStyle* line)
{
    // Each pixel pair is divided by 640 on both axes; for kQuadratic the list is later read by
    // RuffleTrace as start, control and end triples.
    auto* path = new flaPath;
    for (const auto& p : points)
        path->AddPoint(p.first / kRuffleWidth, p.second / kRuffleWidth);
    auto* style = new flaPathStyle;
    style->SetKind(kind);
    style->SetFill1(fill);
    style->SetLine(line);
    // The fill and line are registered with the group as well as named by the path style;
    // RuffleDrawGroup walks the group's fill styles and picks paths by pointer equality with
    // GetFill1 or GetFill0.
    if (fill)
        group.AddStyle(fill);
    if (line)
        group.AddStyle(line);
    group.AddPath(path, style);
}

flaShape* RuffleShapeOne()
{
    // Four outer paths (a plain rectangle, a linear-gradient rectangle with an 8-pixel line, a
    // radial-gradient curved outline, and a long unstroked triangle) plus a nested group.
    auto* shape = new flaShape;
    RuffleAddPath(*shape, {{40, 40}, {200, 40}, {200, 160}, {40, 160}, {40, 40}}, flaPathStyle::kPolyline,
                  RuffleSolid(200, 30, 30), RuffleLine(0, 0, 0, 0));
    RuffleAddPath(*shape, {{240, 40}, {400, 40}, {400, 160}, {240, 160}, {240, 40}}, flaPathStyle::kPolyline,
                  RuffleGradient(true, 0.1f, 320, 100), RuffleLine(8, 0, 90, 0));
    // A curved outline, three points a segment.
    RuffleAddPath(*shape,
                  {{440, 100}, {440, 40}, {520, 40}, {520, 40}, {600, 40}, {600, 100}, {600, 100}, {600, 160},
                   {520, 160}, {520, 160}, {440, 160}, {440, 100}},
                  flaPathStyle::kQuadratic, RuffleGradient(false, 0.06f, 520, 100), RuffleLine(0, 0, 0, 120));
    // An edge of 5,000 pixels (100,000 twips), longer than one edge record holds.
    RuffleAddPath(*shape, {{-2000, 200}, {3000, 200}, {320, 300}, {-2000, 200}}, flaPathStyle::kPolyline,
                  RuffleSolid(30, 120, 220), nullptr);
    // The nested group is drawn after every fill and line of the outer shape, so its outlined
    // square at 280..360 by 220..280 lies over the blue triangle that encloses it.
    flaShapeGroup* group = shape->AddGroup();
    RuffleAddPath(*group, {{280, 220}, {360, 220}, {360, 280}, {280, 280}, {280, 220}}, flaPathStyle::kPolyline,
                  RuffleSolid(250, 250, 250), RuffleLine(8, 120, 0, 120));
    return shape;
}

flaShape* RuffleArrow()
{
    // The tail edge runs from (0, -20) to (0, 20) and the tip is at (130, 0), so placements turn
    // and mirror the arrow about the middle of its tail.
    auto* shape = new flaShape;
    RuffleAddPath(*shape, {{0, -20}, {80, -20}, {80, -40}, {130, 0}, {80, 40}, {80, 20}, {0, 20}, {0, -20}},
                  flaPathStyle::kPolyline, RuffleSolid(240, 160, 0), RuffleLine(0, 0, 0, 0));
    return shape;
}

// Turns a stored point back into pixels, multiplying both coordinates by the width.
void RuffleMove(cairo_t* cr, const flaPoint& p) { cairo_move_to(cr, p.x * kRuffleWidth, p.y * kRuffleWidth); }

void RuffleTrace(cairo_t* cr, const flaPath& path, int kind)
{
    const auto& points = path.GetPoints();
    if (points.empty())
        return;
    RuffleMove(cr, points[0]);
    if (kind == flaPathStyle::kPolyline) {
        for (size_t k = 1; k < points.size(); ++k)
            cairo_line_to(cr, points[k].x * kRuffleWidth, points[k].y * kRuffleWidth);
        return;
    }
    // Quadratic points come as start, control, end triples whose start repeats the previous end;
    // only the first start is read, and x0, y0 carry the current point. Each quadratic becomes the
    // cubic with controls two thirds of the way from each end toward the control: (440, 100)
    // control (440, 40) end (520, 40) gives cubic controls (440, 60) and (466.7, 40).
    double x0 = points[0].x * kRuffleWidth;
    double y0 = points[0].y * kRuffleWidth;
    // A final group of fewer than three points is ignored.
    for (size_t k = 0; k + 2 < points.size(); k += 3) {
        const double cx = points[k + 1].x * kRuffleWidth;
        const double cy = points[k + 1].y * kRuffleWidth;
        const double x = points[k + 2].x * kRuffleWidth;
        const double y = points[k + 2].y * kRuffleWidth;
        cairo_curve_to(cr, x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0), x + 2.0 / 3 * (cx - x),
                       y + 2.0 / 3 * (cy - y), x, y);
        x0 = x;
        y0 = y;
    }
}

cairo_matrix_t RuffleMatrix(const flaPlacement& p, double unit)
{
    // Scale, then rotate by r radians, then translate: the x axis maps to (sx cos r, sx sin r),
    // the y axis to (-sy sin r, sy cos r), and the offset is multiplied by unit. With Cairo's y
    // pointing down, r = 0.6 turns a shape about 34 degrees clockwise on screen.
    const double r = p.GetRotation();
    cairo_matrix_t m;
    cairo_matrix_init(&m, p.GetScaleX() * std::cos(r), p.GetScaleX() * std::sin(r), -p.GetScaleY() * std::sin(r),
                      p.GetScaleY() * std::cos(r), p.GetX() * unit, p.GetY() * unit);
    return m;
}

void RuffleSource(cairo_t* cr, const flaStyle& style)
{
    if (style.GetKind() != flaStyle::kGradient) {
        cairo_set_source_rgba(cr, style.GetR() / 255.0, style.GetG() / 255.0, style.GetB() / 255.0,
                              style.GetA() / 255.0);
        return;
    }
    // Before the style's placement, a gradient spans -819.2..819.2 pixels, 16384 twips at 20 twips
    // a pixel; linear runs left to right across that span and radial uses it as the radius.
    const double half = 16384 / 20.0;
    cairo_pattern_t* pattern = style.GetLinear() == 1 ? cairo_pattern_create_linear(-half, 0, half, 0)
                                                      : cairo_pattern_create_radial(0, 0, 0, 0, 0, half);
    for (int i = 0; i < style.GetGradientCount(); ++i) {
        const flaStyle* c = style.GetGradientColor(i);
        cairo_pattern_add_color_stop_rgba(pattern, style.GetGradientRatio(i) / 255.0, c->GetR() / 255.0,
                                          c->GetG() / 255.0, c->GetB() / 255.0, c->GetA() / 255.0);
    }
    // The placement maps gradient space to pixels, while a Cairo pattern matrix maps user space to
    // pattern space, hence the inverse.
    cairo_matrix_t m = RuffleMatrix(style.Placement(), kRuffleWidth);
    cairo_matrix_invert(&m);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(cr, pattern);
    // cairo_set_source takes its own reference, so the pattern can be released here.
    cairo_pattern_destroy(pattern);
}

// A group as a player draws it: each fill over the paths that carry it,
// then the lines, then the nested groups on top.
void RuffleDrawGroup(cairo_t* cr, const flaShapeGroup& group)
{
    const auto& paths = group.GetPaths();
    const auto& styles = group.GetPathStyles();
    // One fill per fill style: every path that names it as fill0 or fill1 joins a single Cairo
    // path filled even-odd, so where two such paths overlap, the overlap is left unfilled.
    for (const flaStyle* fill : group.GetFillStyles()) {
        cairo_new_path(cr);
        for (size_t i = 0; i < paths.size(); ++i)
            if (styles[i]->GetFill1() == fill || styles[i]->GetFill0() == fill)
                RuffleTrace(cr, *paths[i], styles[i]->GetKind());
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        RuffleSource(cr, *fill);
        cairo_fill(cr);
    }
    for (size_t i = 0; i < paths.size(); ++i) {
        const flaStyle* line = styles[i]->GetLine();
        if (!line)
            continue;
        cairo_new_path(cr);
        RuffleTrace(cr, *paths[i], styles[i]->GetKind());
        // The stored fraction returns to pixels, so 0.0125 becomes 8; a zero-width line becomes a
        // one-pixel hairline.
        cairo_set_line_width(cr, line->IsZeroWidth() ? 1.0 : line->GetWidth() * kRuffleWidth);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        RuffleSource(cr, *line);
        cairo_stroke(cr);
    }
    // Nested groups recurse after this group's own fills and lines, so they land on top.
    for (const flaShapeGroup* nested : group.GetGroups())
        RuffleDrawGroup(cr, *nested);
}

cairo_surface_t* RuffleCairoFrame(const flaFrame& frame)
{
    // The caller owns the returned ARGB32 surface; antialiasing is off to match the player's
    // settings in this test.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kRuffleWidth, kRuffleHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const flaStyle& background = frame.BackgroundStyle();
    cairo_set_source_rgb(cr, background.GetR() / 255.0, background.GetG() / 255.0, background.GetB() / 255.0);
    cairo_paint(cr);
    // Shapes are drawn in increasing depth. std::sort is not stable, so two placements at one
    // depth may come in either order.
    std::vector<int> order(size_t(frame.GetShapeCount()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return frame.GetShapePlacement(a)->GetDepth() < frame.GetShapePlacement(b)->GetDepth();
    });
    for (int i : order) {
        // save and restore keep each placement's transform from reaching the next shape.
        cairo_save(cr);
        const cairo_matrix_t m = RuffleMatrix(*frame.GetShapePlacement(i), kRuffleWidth);
        cairo_transform(cr, &m);
        RuffleDrawGroup(cr, *frame.GetShape(i));
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

std::vector<uint8_t> RuffleStopAction()
{
    // Writes an action list of a single record as a DoAction tag through a test stream and returns
    // the tag's bytes.
    std::vector<uint8_t> bytes;
    flaDump dump;
    EXPECT_TRUE(dump.Attach(OpenTestStream(&bytes)));
    flaActionList actions;
    auto* stop = new flaActionRecord;
    stop->SetCode(0x07);
    actions.Append(stop);
    actions.WriteDoAction(dump);
    EXPECT_TRUE(dump.Close());
    return bytes;
}

// The movie cut after frame k: a Stop action before its ShowFrame, then End.
std::vector<uint8_t> RuffleCutAfter(const std::vector<uint8_t>& file, int k)
{
    // After the 8-byte SWF header (signature, version, 4-byte length) comes a RECT whose top five
    // bits give its field size n: it takes (5 + 4 × n + 7) / 8 bytes, so n = 15 gives 9. Frame
    // rate and frame count follow in 4 bytes, then the tags.
    const size_t rect = (5 + 4 * (file[8] >> 3) + 7) / 8;
    size_t pos = 8 + rect + 4;
    int shown = 0;
    while (pos + 2 <= file.size()) {
        // Each tag header is a little-endian word with the code in the top ten bits and the length
        // in the low six; a length of 63 means a 4-byte length follows the word.
        const int word = file[pos] | file[pos + 1] << 8;
        size_t length = word & 63;
        size_t header = 2;
        if (length == 63) {
            length = file[pos + 2] | file[pos + 3] << 8 | file[pos + 4] << 16 | size_t(file[pos + 5]) << 24;
            header = 6;
        }
        // Code 1 is ShowFrame. The post-increment compares before counting, so k = 0 stops at the
        // first ShowFrame and leaves pos on its header, keeping it out of the cut.
        if (word >> 6 == 1 && shown++ == k)
            break;
        pos += header + length;
    }
    std::vector<uint8_t> cut(file.begin(), file.begin() + long(pos));
    const std::vector<uint8_t> stop = RuffleStopAction();
    cut.insert(cut.end(), stop.begin(), stop.end());
    // The word 0x0040 decodes through the loop above to code 1 and length 0, a ShowFrame; the zero
    // word after it is the End tag.
    cut.insert(cut.end(), {0x40, 0x00, 0x00, 0x00});
    // The frame count becomes k + 1, and the 4-byte length at offset 4 is rewritten little-endian
    // to the new size.
    cut[8 + rect + 2] = uint8_t(k + 1);
    cut[8 + rect + 3] = uint8_t((k + 1) >> 8);
    for (int i = 0; i < 4; ++i)
        cut[4 + size_t(i)] = uint8_t(cut.size() >> (8 * i));
    return cut;
}

void RuffleSaveFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

TEST(FlashRuffle, ShapesShowAsCairoDrawsThem)
{
    // The vector keeps every placement alive for the whole test; positions are given in pixels and
    // stored as width fractions.
    std::vector<std::unique_ptr<flaPlacement>> placements;
    auto place = [&](int depth, float x, float y, float sx, float sy, float rotation) {
        placements.push_back(std::make_unique<flaPlacement>());
        flaPlacement& p = *placements.back();
        p.SetDepth(depth);
        p.SetX(x / kRuffleWidth);
        p.SetY(y / kRuffleWidth);
        p.SetScaleX(sx);
        p.SetScaleY(sy);
        p.SetRotation(rotation);
        return &p;
    };
    flaDump dump;
    flaMovie movie(nullptr, &dump, nullptr);
    movie.SetSize(kRuffleWidth, kRuffleHeight);
    flaShape* one = RuffleShapeOne();
    flaShape* arrow = RuffleArrow();
    flaStyle background;
    background.SetColor(160, 160, 160, 255);
    // Frame 0 has shape one at depth 1 and the arrow at depth 2. Frame 1 keeps shape one, turns
    // the arrow by 0.6 radians, and adds a copy at depth 3 with x scale -1.5, so it points left at
    // one and a half times its size.
    movie.PlaceShapeAt(one, place(1, 0, 0, 1, 1, 0), 0);
    movie.PlaceShapeAt(arrow, place(2, 100, 380, 1, 1, 0), 0);
    movie.PlaceShapeAt(one, place(1, 0, 0, 1, 1, 0), 1);
    movie.PlaceShapeAt(arrow, place(2, 150, 380, 1, 1, 0.6f), 1);
    movie.PlaceShapeAt(arrow, place(3, 500, 400, -1.5f, 1.5f, 0), 1);
    for (int k = 0; k < 2; ++k)
        movie.GetFrame(k)->AssignBackground(background);

    const std::string folder = FlashTestFolder("ruffle");
    const std::string path = folder + "/shapes.swf";
    ASSERT_TRUE(movie.Write(path.c_str()));
    std::ifstream in(path, std::ios::binary);
    // The written movie is read back whole so each frame's cut can be made from its bytes.
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        const std::string stem = folder + "/frame" + std::to_string(k);
        // Each frame gets its own file that stops on that frame, so the screenshot shows it and
        // not a later one.
        RuffleSaveFile(stem + ".swf", RuffleCutAfter(file, k));
        const FlashToolRun shot = FlashRunTool(FlashToolPath("ruffle_screenshot.py") + " '" + stem + ".swf' '" +
                                               stem + "-ruffle.png' " + std::to_string(kRuffleWidth) + " " +
                                               std::to_string(kRuffleHeight));
        // An exit status of 77 from the tool skips the test, with its output given as the reason.
        if (shot.status == 77)
            GTEST_SKIP() << shot.output;
        ASSERT_EQ(shot.status, 0) << shot.output;

        cairo_surface_t* expected = RuffleCairoFrame(*movie.GetFrame(k));
        cairo_surface_write_to_png(expected, (stem + "-cairo.png").c_str());
        cairo_surface_t* shown = cairo_image_surface_create_from_png((stem + "-ruffle.png").c_str());
        ASSERT_EQ(cairo_surface_status(shown), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_width(shown), kRuffleWidth);
        ASSERT_EQ(cairo_image_surface_get_height(shown), kRuffleHeight);
        cairo_surface_t* difference = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kRuffleWidth, kRuffleHeight);
        cairo_surface_flush(shown);
        int differing = 0;
        for (int y = 0; y < kRuffleHeight; ++y) {
            const auto* a = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(expected) +
                                                              y * cairo_image_surface_get_stride(expected));
            const auto* b = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(shown) +
                                                              y * cairo_image_surface_get_stride(shown));
            auto* d = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(difference) +
                                                  y * cairo_image_surface_get_stride(difference));
            for (int x = 0; x < kRuffleWidth; ++x) {
                int worst = 0;
                // Shifts 0, 8 and 16 read blue, green and red from each native-endian ARGB32 word,
                // so alpha is never compared; worst is the largest channel gap.
                for (int shift = 0; shift < 24; shift += 8)
                    worst = std::max(worst, std::abs(int((a[x] >> shift) & 255) - int((b[x] >> shift) & 255)));
                differing += worst > 32;
                // Pixels more than 32 levels apart show white in the difference picture, the rest
                // grey at four times their gap, up to 128.
                d[x] = worst > 32 ? 0xFFFFFF : uint32_t(worst * 4) * 0x010101;
            }
        }
        cairo_surface_mark_dirty(difference);
        cairo_surface_write_to_png(difference, (stem + "-difference.png").c_str());
        cairo_surface_destroy(difference);
        cairo_surface_destroy(shown);
        cairo_surface_destroy(expected);
        std::printf("frame %d: %d of %d pixels differ by more than 32 levels\n", k, differing,
                    kRuffleWidth * kRuffleHeight);
        // At most one pixel in 200 may differ: 307,200 / 200 = 1,536 pixels.
        EXPECT_LE(differing, kRuffleWidth * kRuffleHeight / 200)
            << "pictures in " << folder << ": " << differing << " pixels differ";
    }
}

}  // namespace
