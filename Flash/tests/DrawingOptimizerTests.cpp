// The export's drawing optimiser: which layers merge, how quadratics are
// simplified at the movie's resolution and how straight runs are thinned.

#include "support/FlashExportTestDrawing.h"

#include "Export/FL_DrawingOptimizer.h"
#include "Geometry/GR_BezierPath2d.h"
#include "Vector/GR_VectorStroke.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The four kinds of layer the merge cases are built from: two fills that differ only in palette
// entry, and two outlines that differ in both style arguments.
enum Kind { kFill, kGlass, kLinesA, kLinesB };

// One layer of a case: its kind and the two corners of its rectangle.
struct LayerSpec {
    Kind kind;
    double x0, y0, x1, y1;
};

// Maps a kind onto AddRectangle. The fill kinds pass 0 and 5 as the style arguments and a palette
// colour last. The line kinds pass 0 as the colour, and kLinesA (3, 5) and kLinesB (4, 6) differ
// in both style arguments, which the merge cases treat as lines of different colours.
void AddLayer(FlashExportTestDrawing& d, const FlashExportTestPalettes& palettes, const LayerSpec& s)
{
    switch (s.kind) {
    case kFill:
        d.AddRectangle(s.x0, s.y0, s.x1, s.y1, 0, 5, palettes.opaque);
        break;
    case kGlass:
        d.AddRectangle(s.x0, s.y0, s.x1, s.y1, 0, 5, palettes.translucent);
        break;
    case kLinesA:
        d.AddRectangle(s.x0, s.y0, s.x1, s.y1, 3, 5, 0);
        break;
    case kLinesB:
        d.AddRectangle(s.x0, s.y0, s.x1, s.y1, 4, 6, 0);
        break;
    }
}

// The groups of the merge as layer indices, "|" between levels.
std::string Groups(const FL_DrawingOptimizer& optimizer, const GR_VectorDrawingObj& drawing)
{
    std::string out;
    for (const auto& group : optimizer.GetGroups()) {
        if (!out.empty())
            out += '|';
        // Each index becomes one digit from '0', so the string reads only for layer indices 0 to
        // 9; every case here has at most three layers.
        for (const GR_Layer* layer : group)
            out += char('0' + drawing.GetLayerIndex(layer));
    }
    return out;
}

} // namespace

TEST(DrawingOptimizer, LayersStayApartOnlyWhereMergingWouldChangeThePicture)
{
    struct Case {
        const char* what;
        std::vector<LayerSpec> layers; // bottom first
        const char* groups;
    };
    // "|" means the layers had to stay on separate levels and digits run together merged. In "the
    // top over the bottom only", the fill at 5..8 lies over the lines of layer 0 and so needs a
    // level above them. Layer 1 at 50..60 touches neither, so it joins layer 0: "01|2". In "a
    // chain of three", the glass at 12..20 misses layer 0's 0..10 but still lands above layer 1,
    // giving three levels.
    const Case cases[] = {
        {"half-transparent fill over a fill", {{kFill, 0, 0, 10, 10}, {kGlass, 5, 5, 15, 15}}, "0|1"},
        {"fill over lines", {{kLinesA, 0, 0, 10, 10}, {kFill, 5, 5, 15, 15}}, "0|1"},
        {"lines over lines of another colour", {{kLinesA, 0, 0, 10, 10}, {kLinesB, 5, 5, 15, 15}}, "0|1"},
        {"lines over lines of the same colour", {{kLinesA, 0, 0, 10, 10}, {kLinesA, 5, 5, 15, 15}}, "01"},
        {"lines over a fill", {{kFill, 0, 0, 10, 10}, {kLinesA, 5, 5, 15, 15}}, "01"},
        {"opaque fill over a fill", {{kFill, 0, 0, 10, 10}, {kFill, 5, 5, 15, 15}}, "01"},
        {"disjoint layers", {{kFill, 0, 0, 10, 10}, {kGlass, 30, 30, 40, 40}}, "01"},
        {"a fill touching lines along a closed edge", {{kLinesA, 0, 0, 10, 10}, {kFill, 10, 0, 20, 10}}, "0|1"},
        {"a chain of three", {{kLinesA, 0, 0, 10, 10}, {kFill, 5, 5, 15, 15}, {kGlass, 12, 12, 20, 20}}, "0|1|2"},
        {"the top over the bottom only",
         {{kLinesA, 0, 0, 10, 10}, {kLinesA, 50, 50, 60, 60}, {kFill, 5, 5, 8, 8}},
         "01|2"},
        {"one layer", {{kGlass, 0, 0, 10, 10}}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlashExportTestPalettes palettes;
        FlashExportTestDrawing d;
        for (const LayerSpec& s : c.layers)
            AddLayer(d, palettes, s);
        // The groups are read only after the layers are collected, connected and given levels, in
        // this order.
        FL_DrawingOptimizer optimizer(&palettes.list);
        optimizer.SetDrawing(&d.drawing);
        optimizer.CollectLayers();
        optimizer.ConnectLayers();
        optimizer.AssignLevels();
        EXPECT_EQ(Groups(optimizer, d.drawing), c.groups);

        // The merge itself leaves one layer per level, every stroke kept.
        size_t strokes = 0;
        // Strokes counted before the merge, to check afterwards that none went missing.
        for (size_t i = 0; i < d.drawing.GetLayerCount(); ++i)
            strokes += d.drawing.GetLayer(uint32_t(i))->GetStrokeCount();
        // The level count is taken before ConvertStrokes and MergeLayers change the drawing's
        // layers.
        const size_t levels = optimizer.GetGroups().size();
        optimizer.ConvertStrokes();
        optimizer.MergeLayers();
        // After MergeLayers the drawing holds exactly one layer for each group that AssignLevels
        // produced.
        ASSERT_EQ(d.drawing.GetLayerCount(), levels);
        size_t after = 0;
        for (size_t i = 0; i < d.drawing.GetLayerCount(); ++i)
            after += d.drawing.GetLayer(uint32_t(i))->GetStrokeCount();
        EXPECT_GE(after, strokes) << "strokes are cut where they cross, never lost";
    }
}

TEST(DrawingOptimizer, MergedLayersKeepTheirFillsAndTheUpperLayerStaysOnTop)
{
    FlashExportTestPalettes palettes;
    FlashExportTestDrawing d;
    // An opaque fill under a half-transparent one gives two levels. The outline at 40..50 overlaps
    // neither, so it may join a level.
    d.AddRectangle(0, 0, 10, 10, 0, 5, palettes.opaque);
    d.AddRectangle(5, 5, 15, 15, 0, 5, palettes.translucent);
    d.AddRectangle(40, 40, 50, 50, 3, 5, 0);
    FL_DrawingOptimizer optimizer(&palettes.list);
    optimizer.SetDrawing(&d.drawing);
    // The whole chain of passes, in the order the export runs them, ending with the merge.
    optimizer.RemoveAuxiliaryStrokes();
    optimizer.ConvertStrokes();
    optimizer.SimplifyQuadratics();
    optimizer.MergeStraightRuns();
    optimizer.MergeLayers();
    ASSERT_EQ(d.drawing.GetLayerCount(), 2u);
    GR_Layer* bottom = d.drawing.GetLayer(0);
    GR_Layer* top = d.drawing.GetLayer(1);
    // (2,2) lies inside only the opaque rectangle and (12,12) inside only the translucent one, so
    // each lookup can only find the fill of its own layer.
    GR_Contour* opaque = bottom->FindContourAt(GR_Point2d(2, 2));
    ASSERT_NE(opaque, nullptr);
    ASSERT_TRUE(opaque->GetFillColor());
    EXPECT_EQ(opaque->GetFillColor()->GetColorId(), palettes.opaque);
    GR_Contour* glass = top->FindContourAt(GR_Point2d(12, 12));
    ASSERT_NE(glass, nullptr);
    ASSERT_TRUE(glass->GetFillColor());
    EXPECT_EQ(glass->GetFillColor()->GetColorId(), palettes.translucent);
    // Both the opaque rectangle and the far outline pass 5 as their second style argument, so a
    // single pen colour on the bottom layer shows that the outline was merged into it.
    EXPECT_EQ(bottom->GetSinglePenColor(), 5u) << "the far outline joined the bottom level";
}

TEST(DrawingOptimizer, CutterAndBoundaryStrokesAreRemoved)
{
    FlashExportTestDrawing d;
    // Three strokes of types 1, 2 and 3 in one layer, a rectangle of type-0 strokes, and a layer
    // holding only one type-1 stroke.
    GR_Layer* layer = d.AddLayer({FlashExportTestLine(0, 0, 10, 0, 1), FlashExportTestLine(0, 5, 10, 5, 2),
                                  FlashExportTestLine(0, 10, 10, 10, 3)});
    d.AddRectangle(20, 20, 30, 30, 0, 5, 7);
    GR_Layer* cutters = d.AddLayer({FlashExportTestLine(50, 0, 60, 0, 1)});
    FL_DrawingOptimizer optimizer;
    optimizer.SetDrawing(&d.drawing);
    optimizer.RemoveAuxiliaryStrokes();
    // The expected types below show that the type-1 and type-2 strokes were removed. The layer
    // that held only a type-1 stroke is then empty and is dropped, leaving two layers.
    ASSERT_EQ(d.drawing.GetLayerCount(), 2u) << "a layer left without strokes goes";
    std::vector<int> types;
    for (size_t i = 0; i < 2; ++i)
        for (GR_VectorStroke* s : d.drawing.GetLayer(uint32_t(i))->Strokes())
            types.push_back(s->data.lineStyle.GetType());
    // The type-3 line survives in the first layer, followed by the rectangle's four type-0
    // strokes.
    EXPECT_EQ(types, (std::vector<int>{3, 0, 0, 0, 0}));
}

TEST(DrawingOptimizer, QuadraticsAtMovieResolution)
{
    enum Result { kLine, kCurve, kPolyline };
    struct Case {
        const char* what;
        GR_Point2d p0, c, p2;
        Result result;
    };
    // Pixel distances and squared leg lengths decide each case. (5,0.2) is 0.2 px off the chord,
    // so the curve becomes a line, while (5,1) stays a curve. The leg (0.5,0.6) squares to 0.61,
    // under 1. Legs (9,3) and (-3,-2) square to 90 and 13, a ratio of about 6.92, which stays a
    // curve. Legs (6,0) and (-2,-1) give 36/5 = 7.2, which is sampled into a polyline, as is any
    // control point past the chord's end, such as x 14 on a chord ending at 10.
    const Case cases[] = {
        {"control point within 0.3 px of the chord", {0, 0}, {5, 0.2}, {10, 0}, kLine},
        {"control point rounding onto the chord", {0, 0}, {5.4, 0.45}, {10, 0}, kLine},
        {"a plain bulge", {0, 0}, {5, 1}, {10, 0}, kCurve},
        {"a squared leg below 1", {0, 0}, {0.5, 0.6}, {10, 0}, kLine},
        {"squared legs 1 and 10", {1, 0}, {0, 0}, {-1, -3}, kPolyline},
        {"squared legs 10 and 1", {-1, -3}, {0, 0}, {1, 0}, kPolyline},
        {"leg ratio 90 / 13, inside 7", {9, 3}, {0, 0}, {-3, -2}, kCurve},
        {"leg ratio 13 / 90, inside 1/7", {-3, -2}, {0, 0}, {9, 3}, kCurve},
        {"leg ratio 36 / 5, beyond 7", {6, 0}, {0, 0}, {-2, -1}, kPolyline},
        {"leg ratio 5 / 36, below 1/7", {-2, -1}, {0, 0}, {6, 0}, kPolyline},
        {"control point beyond the chord's end", {0, 0}, {14, 1}, {10, 0}, kPolyline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlashExportTestDrawing d;
        GR_StrokeData data;
        GR_Bezier2d curve;
        curve.degree = 2;
        curve.points[0] = c.p0;
        curve.points[1] = c.c;
        curve.points[2] = c.p2;
        data.path.AddSegment(curve);
        // The same line style arguments as the kLinesA rectangles, with a width of 1.0.
        data.lineStyle = GR_LineStyle(3, 5, 1.0);
        GR_Layer* layer = d.AddLayer({data});
        ASSERT_EQ(layer->GetStrokeCount(), 1u);
        GR_VectorStroke* stroke = *layer->StrokesBegin();
        // A single quadratic segment has only its two ends as anchors; the control point is not
        // one.
        ASSERT_EQ(stroke->GetPath().AnchorCount(), 2);

        FL_DrawingOptimizer optimizer;
        optimizer.SetDrawing(&d.drawing);
        optimizer.ConvertStrokes();
        // Set before SimplifyQuadratics, so the thresholds in the case names are measured in
        // pixels.
        FlashExportUsePixelUnits(optimizer);
        optimizer.SimplifyQuadratics();
        // The result is read from the optimizer's converted data. The stroke's own path is used
        // below as the reference for the endpoints.
        const GR_BezierPath2d& path = optimizer.GetConvertedData(stroke)->path;
        ASSERT_GE(path.AnchorCount(), 2);
        // Whatever the simplification, the path still starts and ends at the quadratic's own
        // endpoints.
        EXPECT_EQ(path.GetAnchorPoint(0), stroke->GetPath().GetAnchorPoint(0));
        EXPECT_EQ(path.GetAnchorPoint(path.AnchorCount() - 1), stroke->GetPath().GetAnchorPoint(1));
        switch (c.result) {
        case kLine:
            EXPECT_EQ(path.PointCount(), 2);
            EXPECT_EQ(path.AnchorCount(), 2);
            break;
        case kCurve:
            EXPECT_EQ(path.PointCount(), 3);
            // Three points with anchors 0 and 2: the middle point stays a control point.
            EXPECT_EQ(path.anchors, (std::vector<uint16_t>{0, 2}));
            break;
        case kPolyline:
            EXPECT_GT(path.AnchorCount(), 2);
            EXPECT_EQ(path.AnchorCount(), path.PointCount()) << "every sampled point is an anchor";
            break;
        }
    }
}

TEST(DrawingOptimizer, CollinearThinningDropsOnlyPointsThatBarelyMove)
{
    struct Case {
        const char* what;
        std::vector<GR_Point2d> in;
        std::vector<GR_Point2d> out;
    };
    // A point is dropped only when the next one barely moves from it. A 0.05 px step, along the
    // line or aside from it, removes (10,0). A 0.2 px turn, a 5 px way back and 1 px spacing all
    // keep every point.
    const Case cases[] = {
        {"two points", {{0, 0}, {3, 0}}, {{0, 0}, {3, 0}}},
        {"points along one line 1 px apart", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"a step of 0.05 px on", {{0, 0}, {10, 0}, {10.05, 0}, {20, 0}}, {{0, 0}, {10.05, 0}, {20, 0}}},
        {"a step of 0.05 px aside", {{0, 0}, {10, 0}, {10, 0.05}, {20, 0}}, {{0, 0}, {10, 0.05}, {20, 0}}},
        {"a turn of 0.2 px", {{0, 0}, {10, 0}, {10, 0.2}, {20, 0}}, {{0, 0}, {10, 0}, {10, 0.2}, {20, 0}}},
        {"a way back", {{0, 0}, {10, 0}, {5, 0}, {0, 0}}, {{0, 0}, {10, 0}, {5, 0}, {0, 0}}},
        {"a short way back at the end", {{0, 0}, {10, 0}, {9.95, 0}, {0, 0}}, {{0, 0}, {9.95, 0}, {0, 0}}},
    };
    // One optimizer serves every case; MergeCollinearPoints is called directly, with no drawing
    // set.
    FL_DrawingOptimizer optimizer;
    FlashExportUsePixelUnits(optimizer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GR_BezierPath2d out;
        optimizer.MergeCollinearPoints(c.in, out);
        ASSERT_EQ(out.PointCount(), int(c.out.size()));
        // Every point of a thinned run is an anchor, so the result is a plain polyline.
        EXPECT_EQ(out.AnchorCount(), out.PointCount());
        for (size_t i = 0; i < c.out.size(); ++i) {
            // Compared as floats, so that values such as 10.05 match despite double rounding.
            EXPECT_FLOAT_EQ(float(out.GetPoint(int(i)).x), float(c.out[i].x)) << i;
            EXPECT_FLOAT_EQ(float(out.GetPoint(int(i)).y), float(c.out[i].y)) << i;
        }
    }
}

TEST(DrawingOptimizer, StraightRunsAreThinnedAndCurvesBetweenThemKept)
{
    FlashExportTestDrawing d;
    GR_StrokeData data;
    data.path.AddLine(GR_Point2d(0, 0), GR_Point2d(10, 0));
    // A step of 0.0498 px, under the 0.05 px that the thinning cases drop, so the point at (10,0)
    // goes and (10.0498,0) stays.
    data.path.AddLine(GR_Point2d(10, 0), GR_Point2d(10.0498, 0));
    data.path.AddLine(GR_Point2d(10.0498, 0), GR_Point2d(20, 0));
    GR_Bezier2d curve;
    curve.degree = 2;
    curve.points[0] = GR_Point2d(20, 0);
    curve.points[1] = GR_Point2d(25, 5);
    curve.points[2] = GR_Point2d(30, 0);
    data.path.AddSegment(curve);
    data.path.AddLine(GR_Point2d(30, 0), GR_Point2d(40, 0));
    data.lineStyle = GR_LineStyle(3, 5, 1.0);
    GR_Layer* layer = d.AddLayer({data});
    ASSERT_EQ(layer->GetStrokeCount(), 1u);
    GR_VectorStroke* stroke = *layer->StrokesBegin();

    FL_DrawingOptimizer optimizer;
    optimizer.SetDrawing(&d.drawing);
    optimizer.ConvertStrokes();
    FlashExportUsePixelUnits(optimizer);
    // SimplifyQuadratics runs first. The control point (25,5) lies 5 px off its chord, so the
    // segment stays a curve for MergeStraightRuns to keep.
    optimizer.SimplifyQuadratics();
    optimizer.MergeStraightRuns();
    const GR_BezierPath2d& path = optimizer.GetConvertedData(stroke)->path;
    // (0,0) (10.05,0) (20,0), the curve to (30,0), the last line to (40,0).
    EXPECT_EQ(path.anchors, (std::vector<uint16_t>{0, 1, 2, 4, 5}));
    // Six points: the three left of the first run, the curve's control point (25,5), and the ends
    // (30,0) and (40,0).
    ASSERT_EQ(path.PointCount(), 6);
    EXPECT_NEAR(path.GetPoint(1).x, 10.05, 0.001);
    EXPECT_EQ(path.GetPoint(3), GR_Point2d(25, 5));
    EXPECT_EQ(path.GetPoint(5), GR_Point2d(40, 0));
}
