// Seeded random drawings, exported as a shape, written, read back by the
// record reader and painted with Cairo, look like the drawing itself painted
// with Cairo: regions from the side colours of their boundary strokes, lines
// over them, layer by layer.

#include "support/FlashExportTestDrawing.h"
#include "support/FlashTestStream.h"

#include "Export/FL_DrawingExporter.h"
#include "Export/FL_SizeReporter.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Movie/flaMovie.h"
#include "Records/flaDump.h"
#include "Records/flaPath.h"
#include "Records/flaPathStyle.h"
#include "Records/flaReader.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"
#include "Vector/GR_VectorStroke.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

// Builds random layered drawings of rectangles with one bulging side and paints each one directly
// with Cairo. The same drawing is exported through the drawing exporter, written to bytes, read
// back, painted the same way and compared pixel by pixel with the first picture. Both painters
// fill each colour from trapezoids of its boundary edges and then stroke lines on top, without
// antialiasing, and both flatten curves to 16 samples per segment so the pictures can be compared.
// A separate side check sums the signed areas of each fill's edges, which paint alone cannot show.
// kSide is the picture side in pixels, and the exporter's transform maps it to one movie unit.
constexpr int kSide = 256;
// Left of every point painted: regions are filled as sums of trapezoids
// between each boundary edge and this line, so edges need not be chained.
constexpr double kFarLeft = -1000.0;

// Channels run from 0 to 1, as Cairo takes source colours.
struct RGBA {
    double r, g, b, a;
};

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

Surface NewSurface()
{
    // The background is opaque white, which Compare counts as unpainted. The context is released
    // on return while the surface goes to the caller.
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide), &cairo_surface_destroy);
    Context cr(cairo_create(s.get()), &cairo_destroy);
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    return s;
}

Context NewContext(cairo_surface_t* s)
{
    Context cr(cairo_create(s), &cairo_destroy);
    // Hard pixel edges keep both pictures free of blended border pixels, so pixels either match
    // closely or differ clearly.
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
    // With the winding rule, the trapezoids of a closed boundary add up to winding ±1 inside it
    // and cancel to 0 outside, whichever way the boundary runs.
    cairo_set_fill_rule(cr.get(), CAIRO_FILL_RULE_WINDING);
    cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
    return cr;
}

// Each segment p→q becomes the closed quadrilateral p, q, (kFarLeft, q.y), (kFarLeft, p.y). With
// forward false the points are walked last to first, which flips every edge and so the winding
// sign. The quadrilaterals pile up on the context until the caller's fill consumes them.
void AddEdgeTrapezoids(cairo_t* cr, const std::vector<GR_Point2d>& points, bool forward)
{
    for (size_t i = 1; i < points.size(); ++i) {
        const GR_Point2d p = forward ? points[i - 1] : points[points.size() - i];
        const GR_Point2d q = forward ? points[i] : points[points.size() - 1 - i];
        cairo_move_to(cr, p.x, p.y);
        cairo_line_to(cr, q.x, q.y);
        cairo_line_to(cr, kFarLeft, q.y);
        cairo_line_to(cr, kFarLeft, p.y);
        cairo_close_path(cr);
    }
}

void StrokePolyline(cairo_t* cr, const std::vector<GR_Point2d>& points, double width, const RGBA& c)
{
    if (points.size() < 2)
        return;
    cairo_move_to(cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].x, points[i].y);
    // Widths under one pixel are raised to one, so thin lines still show in both pictures.
    cairo_set_line_width(cr, std::max(width, 1.0));
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    // Stroking consumes the path, so it cannot leak into the next fill.
    cairo_stroke(cr);
}

GR_Point2d Quadratic(const GR_Point2d& a, const GR_Point2d& c, const GR_Point2d& b, double t)
{
    const double u = 1 - t;
    // Quadratic Bézier in Bernstein form: (1−t)²a + 2(1−t)t·c + t²b.
    return GR_Point2d(u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y);
}

// --- the drawing ---------------------------------------------------------

std::vector<GR_Point2d> Flatten(const GR_BezierPath2d& path)
{
    // Each segment adds 16 samples at t = 1/16 … 1, and only the path's first point is added at t
    // = 0. A path of n segments therefore gives 16n + 1 points, and shared end points are not
    // repeated.
    std::vector<GR_Point2d> out;
    for (int k = 0; k < path.SegmentCount(); ++k) {
        const GR_Bezier2d seg = path.GetSegment(k);
        if (out.empty())
            out.push_back(seg.First());
        for (int i = 1; i <= 16; ++i) {
            const double t = i / 16.0;
            GR_Point2d p(0, 0);
            // De Casteljau over the segment's control points.
            GR_Point2d q[4];
            for (int j = 0; j <= seg.degree; ++j)
                q[j] = seg.points[j];
            // Handles degree up to 3, since q holds four points. Pass r blends each pair of
            // neighbours at t, leaving the point on the curve in q[0].
            for (int r = seg.degree; r > 0; --r)
                for (int j = 0; j < r; ++j)
                    q[j] = GR_Point2d(q[j].x + (q[j + 1].x - q[j].x) * t, q[j].y + (q[j + 1].y - q[j].y) * t);
            p = q[0];
            out.push_back(p);
        }
    }
    return out;
}

RGBA PaletteColor(const CM_PaletteList& list, uint64_t id)
{
    const CM_Color* c = list.FindColor(id);
    if (!c)
        return {0, 0, 0, 0};
    const CM_RGBA v = c->GetColor();
    return {v.r / 255.0, v.g / 255.0, v.b / 255.0, v.a / 255.0};
}

void PaintDrawing(cairo_surface_t* s, const GR_VectorDrawingObj& drawing, const CM_PaletteList& palettes)
{
    Context cr = NewContext(s);
    // Layers are painted in order on one context, so each later layer, fills and lines alike,
    // covers the earlier ones.
    for (size_t l = 0; l < drawing.GetLayerCount(); ++l) {
        const GR_Layer* layer = drawing.GetLayer(uint32_t(l));
        std::vector<uint64_t> colors;
        // Collects the layer's distinct side colour ids in first-seen order. Where regions
        // overlap, that order decides which fill lies on top.
        for (const GR_VectorStroke* st : layer->Strokes())
            for (const GR_ColorRef* side : {&st->data.leftColor, &st->data.rightColor})
                if (*side && std::find(colors.begin(), colors.end(), (*side)->GetColorId()) == colors.end())
                    colors.push_back((*side)->GetColorId());
        for (uint64_t id : colors) {
            for (const GR_VectorStroke* st : layer->Strokes()) {
                const std::vector<GR_Point2d> points = Flatten(st->data.path);
                const GR_ColorRef& left = st->data.leftColor;
                const GR_ColorRef& right = st->data.rightColor;
                // Edges with the colour on their left run forward and those with it on their right
                // run backward, so all edges of the region run the same way round.
                if (left && left->GetColorId() == id)
                    AddEdgeTrapezoids(cr.get(), points, true);
                if (right && right->GetColorId() == id)
                    AddEdgeTrapezoids(cr.get(), points, false);
            }
            const RGBA c = PaletteColor(palettes, id);
            cairo_set_source_rgba(cr.get(), c.r, c.g, c.b, c.a);
            // One fill per colour uses every trapezoid gathered for it and then clears the path.
            cairo_fill(cr.get());
        }
        for (const GR_VectorStroke* st : layer->Strokes()) {
            const GR_LineStyle& line = st->data.lineStyle;
            // Only line types 3 and 4 are stroked, and any other type paints no line. The width
            // used is twice GetWidth.
            if (line.GetType() != 3 && line.GetType() != 4)
                continue;
            StrokePolyline(cr.get(), Flatten(st->data.path), 2.0 * line.GetWidth(),
                           PaletteColor(palettes, line.GetColorId()));
        }
    }
}

// --- the shape -------------------------------------------------------------

std::vector<GR_Point2d> PathPoints(const flaPath& path, const flaPathStyle& style)
{
    const auto& p = path.GetPoints();
    // Movie coordinates are multiplied by kSide to get pixels, undoing the exporter's 1/kSide
    // transform.
    const auto px = [](const flaPoint& f) { return GR_Point2d(double(f.x) * kSide, double(f.y) * kSide); };
    std::vector<GR_Point2d> out;
    if (style.GetKind() == flaPathStyle::kPolyline) {
        for (const flaPoint& f : p)
            out.push_back(px(f));
        return out;
    }
    // Curves are stored as start, control, end triples. Each is sampled at 16 steps, with only the
    // first start point added, and one or two leftover points at the end are ignored.
    for (size_t i = 0; i + 2 < p.size(); i += 3) {
        if (out.empty())
            out.push_back(px(p[i]));
        for (int k = 1; k <= 16; ++k)
            out.push_back(Quadratic(px(p[i]), px(p[i + 1]), px(p[i + 2]), k / 16.0));
    }
    return out;
}

RGBA StyleColor(const flaStyle& s) { return {s.GetR() / 255.0, s.GetG() / 255.0, s.GetB() / 255.0, s.GetA() / 255.0}; }

void PaintGroup(cairo_t* cr, const flaShapeGroup& group)
{
    // Mirrors PaintDrawing: for each fill style (matched by pointer), paths with it as fill 1 add
    // forward edges and those with it as fill 0 add reversed ones. One fill in the style's colour
    // follows.
    for (const flaStyle* fill : group.GetFillStyles()) {
        for (size_t i = 0; i < group.GetPaths().size(); ++i) {
            const flaPathStyle& style = *group.GetPathStyles()[i];
            const std::vector<GR_Point2d> points = PathPoints(*group.GetPaths()[i], style);
            if (style.GetFill1() == fill)
                AddEdgeTrapezoids(cr, points, true);
            if (style.GetFill0() == fill)
                AddEdgeTrapezoids(cr, points, false);
        }
        const RGBA c = StyleColor(*fill);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_fill(cr);
    }
    // Lines come after all of the group's fills. Their width in movie units is multiplied by kSide
    // to get pixels.
    for (size_t i = 0; i < group.GetPaths().size(); ++i) {
        const flaPathStyle& style = *group.GetPathStyles()[i];
        if (const flaStyle* line = style.GetLine())
            StrokePolyline(cr, PathPoints(*group.GetPaths()[i], style), double(line->GetWidth()) * kSide,
                           StyleColor(*line));
    }
}

double SignedArea(const std::vector<GR_Point2d>& points)
{
    // Shoelace sum over consecutive points with no closing term, so only paths that together form
    // closed loops give a meaningful area. Example: (0,0),(1,0),(1,1),(0,1),(0,0) gives (0 + 1 + 1
    // + 0) / 2 = 1.
    double sum = 0.0;
    for (size_t i = 1; i < points.size(); ++i)
        sum += points[i - 1].x * points[i].y - points[i].x * points[i - 1].y;
    return sum / 2;
}

// The paint alone cannot tell a region's boundary from one running the other
// way round (both wind once); the sides can: fill 0 lies left of a path as
// written, fill 1 right of it, so each fill's edges enclose it
// counter-clockwise and their signed areas add up to its area.
void ExpectFillsOnTheirSides(const flaShapeGroup& group)
{
    for (const flaStyle* fill : group.GetFillStyles()) {
        double area = 0.0;
        for (size_t i = 0; i < group.GetPaths().size(); ++i) {
            const flaPathStyle& style = *group.GetPathStyles()[i];
            std::vector<GR_Point2d> points = PathPoints(*group.GetPaths()[i], style);
            if (style.GetFill0() == fill)
                area += SignedArea(points);
            if (style.GetFill1() == fill) {
                std::reverse(points.begin(), points.end());
                area += SignedArea(points);
            }
        }
        // The total must exceed one square pixel: a fill on the wrong side gives a negative total,
        // and a fill no path uses gives zero.
        EXPECT_GT(area, 1.0) << "fill " << fill->GetIndex();
    }
}

void PaintShape(cairo_surface_t* s, const flaShape& shape)
{
    Context cr = NewContext(s);
    // The shape's own top-level group is painted first, then the nested groups in order, all on
    // one context so later groups cover earlier ones.
    PaintGroup(cr.get(), shape);
    for (const flaShapeGroup* group : shape.GetGroups())
        PaintGroup(cr.get(), *group);
}

std::unique_ptr<flaShape> WriteAndReadBack(flaShape& shape)
{
    std::vector<uint8_t> bytes;
    flaDump dump;
    dump.Attach(OpenTestStream(&bytes));
    dump.SetWidth(kSide);
    shape.Write(dump);
    dump.Align();
    EXPECT_TRUE(dump.Close());
    flaReader reader;
    reader.SetBuffer(bytes.data(), uint32_t(bytes.size()));
    reader.SetWidth(kSide);
    // The bytes must start with a tag header whose code is 32. The next 16-bit value is read and
    // dropped, leaving the reader at the shape body.
    EXPECT_EQ(reader.ReadTagHeader(), 32);
    reader.ReadU16();
    auto read = std::make_unique<flaShape>();
    EXPECT_TRUE(read->Read(reader, true));
    return read;
}

// Pixels whose colours differ clearly, and pixels painted at all.
void Compare(cairo_surface_t* a, cairo_surface_t* b, int& differing, int& painted)
{
    // Flushing before reading the raw data makes sure all of Cairo's drawing is in the buffers.
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    // Both surfaces come from NewSurface with the same format and size, so one stride serves both.
    const int stride = cairo_image_surface_get_stride(a);
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    differing = 0;
    painted = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // ARGB32 stores four bytes per pixel.
            const unsigned char* ca = pa + y * stride + 4 * x;
            const unsigned char* cb = pb + y * stride + 4 * x;
            int worst = 0;
            bool white = true;
            for (int c = 0; c < 4; ++c) {
                worst = std::max(worst, std::abs(int(ca[c]) - int(cb[c])));
                white = white && ca[c] == 255;
            }
            // A pixel differs when any channel is more than 24 apart. Painted pixels are counted
            // from the expected picture a alone.
            differing += worst > 24;
            painted += !white;
        }
}

} // namespace

TEST(DrawingExportPicture, SeededDrawingsLookTheSameAfterTheRoundTrip)
{
    Graphics_RegisterPersistentTypes();
    // Each seed gives its own fixed sequence. The order of the random draws below, including one
    // width draw per side, decides each drawing, so reordering them changes what every seed tests.
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> at(16.0, 240.0);
        std::uniform_real_distribution<double> size(20.0, 90.0);
        std::uniform_int_distribution<int> pick(0, 3);
        FlashExportTestPalettes palettes;
        CM_Palette* palette = palettes.list.AddPalette("More", "A");
        auto* green = new CM_Color("green", CM_Color::kSolid, -1, 0);
        green->AddMarker(CM_GradientData(0.0, CM_RGBA(20, 160, 40, 255)));
        palette->AddColor(green);
        // Index 0 means no fill: such rectangles get no side colour.
        const uint64_t fills[] = {0, palettes.opaque, palettes.translucent, uint64_t(green->GetId())};

        FlashExportTestDrawing d;
        for (int layer = 0; layer < 3; ++layer) {
            std::vector<GR_StrokeData> strokes;
            for (int shape = 0; shape < 2; ++shape) {
                // Corners fall between 11.2 and 168 pixels, and sizes between 20 and 90.
                const double x = at(random) * 0.7;
                const double y = at(random) * 0.7;
                const double w = size(random);
                const double h = size(random);
                const uint64_t fill = fills[size_t(pick(random))];
                const int lineKind = pick(random);
                // lineKind 0 with a fill gives type 0, which PaintDrawing does not stroke.
                // lineKind 0 without a fill, or 1, gives type 3, and 2 or 3 gives type 4, so an
                // unfilled rectangle always has a drawn line.
                const uint8_t type = lineKind == 0 && fill != 0 ? 0 : (lineKind < 2 ? 3 : 4);
                // Only lineKind 3 draws its line in green.
                const uint64_t lineColor = lineKind == 3 ? uint64_t(green->GetId()) : palettes.opaque;
                // A rectangle with one side bulging as a quadratic.
                const GR_Point2d corners[] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
                for (int side = 0; side < 4; ++side) {
                    const GR_Point2d a = corners[side];
                    const GR_Point2d b = corners[(side + 1) % 4];
                    GR_StrokeData s;
                    // Side 1 runs down the right edge. Its control point at (x + 1.5w, y + h/2)
                    // bulges that edge outward.
                    if (side == 1) {
                        GR_Bezier2d curve;
                        curve.degree = 2;
                        curve.points[0] = a;
                        curve.points[1] = GR_Point2d(a.x + w * 0.5, (a.y + b.y) * 0.5);
                        curve.points[2] = b;
                        s.path.AddSegment(curve);
                    } else {
                        s.path.AddLine(a, b);
                    }
                    // Width runs from 1 to 4 drawing units and is drawn afresh for every side.
                    s.lineStyle = GR_LineStyle(type, lineColor, 1.0 + pick(random));
                    if (fill)
                        s.leftColor = GR_ColorRef(new GR_Color(fill));
                    strokes.push_back(s);
                }
            }
            d.AddLayer(strokes);
        }

        Surface expected = NewSurface();
        PaintDrawing(expected.get(), d.drawing, palettes.list);

        flaMovie movie(nullptr, nullptr, nullptr);
        movie.SetSize(kSide, kSide);
        FL_SizeReporter report;
        UT_Matrix4 transform = UT_Matrix4::Identity();
        // Scaling by 1/kSide makes the 256-pixel picture one movie unit across.
        transform.Scale(1.0 / kSide);
        FL_DrawingExporter exporter(&movie, &palettes.list, transform, &report);
        std::unique_ptr<flaShape> shape(exporter.MakeShape(d.drawing, "picture", 0));
        ASSERT_NE(shape, nullptr);
        shape->SetId(1);
        std::unique_ptr<flaShape> read = WriteAndReadBack(*shape);
        Surface actual = NewSurface();
        PaintShape(actual.get(), *read);
        // Orientation is checked on the read shape and on each nested group, since the paint
        // comparison cannot show it.
        ExpectFillsOnTheirSides(*read);
        for (const flaShapeGroup* group : read->GetGroups())
            ExpectFillsOnTheirSides(*group);

        int differing = 0;
        int painted = 0;
        Compare(expected.get(), actual.get(), differing, painted);
        // At least kSide² / 10 = 6553 pixels must be painted, and fewer than 2% of them may
        // differ.
        EXPECT_GT(painted, kSide * kSide / 10) << "the drawing covers a good part of the picture";
        EXPECT_LT(differing, painted / 50) << differing << " of " << painted << " pixels differ";
        // HasFailure covers the whole test, so once one seed fails, every later seed also writes
        // its pictures.
        if (::testing::Test::HasFailure()) {
            const std::string stem = ::testing::TempDir() + "flash_export_" + std::to_string(seed);
            cairo_surface_write_to_png(expected.get(), (stem + "_expected.png").c_str());
            cairo_surface_write_to_png(actual.get(), (stem + "_actual.png").c_str());
        }
    }
}
