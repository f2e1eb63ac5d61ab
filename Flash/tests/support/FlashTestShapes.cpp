/*
 * Builds the three shapes that the movie and picture tests draw. FlashShapePen is the only way
 * paths are made: Start allocates a fresh path and path style and sets their kind, fills and line,
 * Point and Rect append points converted from pixels to frame widths, and Into hands the current
 * pair to a group. Each shape therefore follows Start, points, Into for every path. The styles
 * come from MakeFlashTestSolid, MakeFlashTestLine and FlashTestGradient, which allocate a new
 * flaStyle per call. Nested groups come from flaShape::AddGroup, and a path can also go straight
 * into the shape itself.
 */
#include "support/FlashTestShapes.h"

#include "Records/flaPath.h"
#include "Records/flaPathStyle.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"

#include <cmath>

namespace {

struct FlashShapePen {
    // Pixels to frame widths, 1 / movieWidth: in an 800-pixel movie a point at x 400 is stored as
    // 0.5.
    float unit;
    flaPath* path = nullptr;
    flaPathStyle* style = nullptr;

    // Start only overwrites the pointers, so Into must come before the next Start or the previous
    // pair is never given to a group.
    void Start(int kind, flaStyle* fill0, flaStyle* fill1, flaStyle* line)
    {
        path = new flaPath;
        style = new flaPathStyle;
        style->SetKind(kind);
        style->SetFill0(fill0);
        style->SetFill1(fill1);
        style->SetLine(line);
    }
    // Pixels in, frame widths stored.
    void Point(float x, float y) { path->AddPoint(x * unit, y * unit); }
    // Five points, the last repeating the first, so the outline is closed as a polyline.
    void Rect(float x0, float y0, float x1, float y1)
    {
        Point(x0, y0);
        Point(x1, y0);
        Point(x1, y1);
        Point(x0, y1);
        Point(x0, y0);
    }
    void Into(flaShapeGroup& group) { group.AddPath(path, style); }
};

// Each stop row is {position, r, g, b, a}, and the position goes in as the entry's ratio. The
// placement scales the 1638.4-pixel gradient square and moves it in frame widths: a scale of 100 /
// 1638.4 makes it 100 pixels wide, and x 250 * unit centres it on a square spanning 200 to 300.
flaStyle* FlashTestGradient(bool linear, int count, const int (*stops)[5], float scale, float x, float y)
{
    auto* style = new flaStyle;
    style->SetKind(flaStyle::kGradient);
    style->SetLinear(linear ? 1 : 0);
    for (int i = 0; i < count; ++i)
        style->AddGradientEntry(MakeFlashTestSolid(stops[i][1], stops[i][2], stops[i][3], stops[i][4]), stops[i][0]);
    flaPlacement matrix;
    matrix.SetScaleX(scale);
    matrix.SetScaleY(scale);
    matrix.SetX(x);
    matrix.SetY(y);
    style->SetPlacement(matrix);
    return style;
}

} // namespace

flaStyle* MakeFlashTestSolid(int r, int g, int b, int a)
{
    auto* style = new flaStyle;
    style->SetKind(flaStyle::kSolid);
    style->SetColor(uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a));
    return style;
}

flaStyle* MakeFlashTestLine(int r, int g, int b, float pixels, int movieWidth)
{
    auto* style = new flaStyle;
    style->SetKind(flaStyle::kLine);
    style->SetColor(uint8_t(r), uint8_t(g), uint8_t(b), 255);
    // The width is stored as a fraction of the movie width: 8 pixels in an 800-pixel movie give
    // 0.01, and 0 pixels give 0.
    style->SetWidth(pixels / float(movieWidth));
    return style;
}

std::vector<std::unique_ptr<flaShape>> MakeFlashTestShapes(int movieWidth)
{
    const float unit = 1.0f / float(movieWidth);
    std::vector<std::unique_ptr<flaShape>> shapes;

    auto solid = std::make_unique<flaShape>();
    solid->SetName("solid");
    {
        FlashShapePen pen{unit};
        // The border line has width 0.
        pen.Start(flaPathStyle::kPolyline, MakeFlashTestSolid(220, 30, 30), nullptr, MakeFlashTestLine(0, 0, 0, 0, movieWidth));
        pen.Rect(20, 20, 120, 100);
        pen.Into(*solid);
        pen.Start(flaPathStyle::kPolyline, nullptr, nullptr, MakeFlashTestLine(20, 40, 200, 8, movieWidth));
        pen.Point(30, 130);
        pen.Point(150, 130);
        pen.Point(150, 180);
        pen.Into(*solid);
    }
    shapes.push_back(std::move(solid));

    auto grouped = std::make_unique<flaShape>();
    grouped->SetName("grouped");
    {
        // Gradient squares span 32768 twips (1638.4 px) at scale 1.
        const int linearStops[2][5] = {{0, 255, 255, 0, 255}, {255, 0, 128, 255, 255}};
        const int radialStops[3][5] = {{0, 255, 255, 255, 255}, {128, 255, 128, 0, 255}, {255, 80, 0, 80, 255}};
        flaShapeGroup* first = grouped->AddGroup();
        FlashShapePen pen{unit};
        // The linear gradient goes in as fill1, with fill0 and the line left empty.
        pen.Start(flaPathStyle::kPolyline, nullptr,
                  FlashTestGradient(true, 2, linearStops, 100.0f / 1638.4f, 250 * unit, 60 * unit), nullptr);
        // The square centred on (250, 60) is where the linear gradient's placement puts it.
        pen.Rect(200, 10, 300, 110);
        pen.Into(*first);
        flaShapeGroup* second = grouped->AddGroup();
        // Quadratic points are read in triples: start, control, end.
        pen.Start(flaPathStyle::kQuadratic,
                  FlashTestGradient(false, 3, radialStops, 100.0f / 1638.4f, 250 * unit, 170 * unit), nullptr,
                  MakeFlashTestLine(0, 0, 0, 2, movieWidth));
        // A circle of radius 50 around (250, 170) in eight quadratic arcs.
        const double pi = std::acos(-1.0);
        for (int i = 0; i < 8; ++i) {
            const double a0 = i * pi / 4;
            const double a1 = (i + 1) * pi / 4;
            const double am = (a0 + a1) / 2;
            // For r = 50, a control at 50 / cos(22.5°) ≈ 54.1 on the mid angle is where the
            // tangents at both ends of the 45° arc meet, so the curve touches the circle at both
            // ends.
            const double rc = 50 / std::cos(pi / 8);
            // Each arc repeats its start, which equals the previous end, to keep the triples
            // whole.
            pen.Point(float(250 + 50 * std::cos(a0)), float(170 + 50 * std::sin(a0)));
            pen.Point(float(250 + rc * std::cos(am)), float(170 + rc * std::sin(am)));
            pen.Point(float(250 + 50 * std::cos(a1)), float(170 + 50 * std::sin(a1)));
        }
        pen.Into(*second);
        // A closed triangle with a solid fill and no line. It goes into the shape itself rather
        // than into either nested group.
        pen.Start(flaPathStyle::kPolyline, MakeFlashTestSolid(40, 160, 40), nullptr, nullptr);
        pen.Point(320, 20);
        pen.Point(380, 20);
        pen.Point(350, 80);
        pen.Point(320, 20);
        pen.Into(*grouped);
    }
    shapes.push_back(std::move(grouped));

    auto split = std::make_unique<flaShape>();
    split->SetName("split");
    {
        FlashShapePen pen{unit};
        pen.Start(flaPathStyle::kQuadratic, MakeFlashTestSolid(30, 150, 60), nullptr,
                  MakeFlashTestLine(0, 0, 0, 4, movieWidth));
        // 3500 px is 70,000 twips; the curve's control deltas are 10,000 px.
        pen.Point(50, 50);
        // The triples are a straight edge whose control sits on its start, the long curve from
        // (3550, 50) to (50, 200), and a straight edge back to (50, 50), again with its control on
        // its start.
        pen.Point(50, 50);
        pen.Point(3550, 50);
        pen.Point(3550, 50);
        pen.Point(3550 - 10000, 50 + 10000);
        pen.Point(50, 200);
        pen.Point(50, 200);
        pen.Point(50, 200);
        pen.Point(50, 50);
        pen.Into(*split);
    }
    shapes.push_back(std::move(split));
    return shapes;
}
