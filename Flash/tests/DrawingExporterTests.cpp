// Drawing cells into movie shapes: one shape per cell, groups per merged
// layer, paths per run of equal styles, and the styles made from palette
// colours.

#include "support/FlashExportTestDrawing.h"

#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Export/FL_DrawingExporter.h"
#include "Export/FL_SizeReporter.h"
#include "Movie/flaFrame.h"
#include "Movie/flaMovie.h"
#include "Records/flaPath.h"
#include "Records/flaPathStyle.h"
#include "Records/flaPlacement.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"
#include "Graphics_RegisterPersistentTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Checks what FL_DrawingExporter makes of small drawings and cells built with the test drawing
// helpers. It covers shapes reused across frames and recorded once in the size report, cells that
// yield nothing, layers split into a top group and a nested one, and line styles and paths shared
// between strokes. It also covers cubics turned into polylines and fill and line styles built from
// a gradient colour. The fixture's exporter works on a 500-by-500 movie whose transform divides
// drawing units by 500, so expected coordinates and widths are pixel values over 500.
constexpr int kMovieSide = 500;

// A drawing unit is one pixel of a 500 by 500 movie.
UT_Matrix4 PixelTransform()
{
    // Example: a drawing x of 100 becomes 100 / 500 = 0.2 in the movie.
    UT_Matrix4 m = UT_Matrix4::Identity();
    m.Scale(1.0 / kMovieSide);
    return m;
}

class DrawingExporterTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        Graphics_RegisterPersistentTypes();
        movie.SetSize(kMovieSide, kMovieSide);
        // Adds a linear colour with markers red at 0, green at 0.5 and blue at 1; the gradient
        // test uses its id.
        CM_Palette* palette = palettes.list.AddPalette("G", "A");
        auto* gradient = new CM_Color("ramp", CM_Color::kLinear, -1, 0);
        gradient->AddMarker(CM_GradientData(0.0, CM_RGBA(255, 0, 0, 255)));
        gradient->AddMarker(CM_GradientData(0.5, CM_RGBA(0, 255, 0, 255)));
        gradient->AddMarker(CM_GradientData(1.0, CM_RGBA(0, 0, 255, 255)));
        palette->AddColor(gradient);
        linear = uint64_t(gradient->GetId());
    }

    FlashExportTestPalettes palettes;
    uint64_t linear = 0;
    flaMovie movie{nullptr, nullptr, nullptr};
    FL_SizeReporter report;
    // Declared last, so the movie, palette list and report it points to are built before it. SetUp
    // adds the gradient colour after the exporter exists.
    FL_DrawingExporter exporter{&movie, &palettes.list, PixelTransform(), &report};
};

GR_StrokeData Quadratics(const std::vector<GR_Point2d>& points, uint64_t colorId)
{
    GR_StrokeData data;
    // Consecutive curves share end points: points 0–2 make the first curve and 2–4 the next. Five
    // points give two curves and three give one, and points past the last full curve are dropped.
    for (size_t i = 0; i + 2 < points.size(); i += 2) {
        GR_Bezier2d curve;
        curve.degree = 2;
        curve.points[0] = points[i];
        curve.points[1] = points[i + 1];
        curve.points[2] = points[i + 2];
        data.path.AddSegment(curve);
    }
    // Line type 4 at width 2 in the given colour.
    data.lineStyle = GR_LineStyle(4, colorId, 2.0);
    return data;
}

} // namespace

TEST_F(DrawingExporterTests, ACellShownInTenFramesIsOneShapePlacedTenTimes)
{
    movie.AddFrames(10);
    FlashExportTestDrawing d;
    d.AddRectangle(0, 0, 100, 50, 3, palettes.opaque, palettes.opaque);
    AS_DopeSheetDrawingObj cell;
    auto* drawing = new GR_VectorDrawingObj();
    cell.SetDrawing(drawing);
    FlashExportTestDrawing copy;
    copy.access.SetDrawing(drawing);
    // The cell's own drawing gets its rectangle through a second helper pointed at it.
    copy.AddRectangle(0, 0, 100, 50, 3, palettes.opaque, palettes.opaque);

    const int level = report.AddItem("Level A", 0);
    flaShape* first = nullptr;
    for (int f = 0; f < 10; ++f) {
        flaPlacement placement;
        placement.SetDepth(1);
        // Every frame's call returns the same shape pointer and places it once in that frame.
        flaShape* shape = exporter.ExportDrawing(movie.GetFrame(f), "A-1", &cell, &placement, level);
        ASSERT_NE(shape, nullptr);
        if (!first)
            first = shape;
        EXPECT_EQ(shape, first);
        EXPECT_EQ(movie.GetFrame(f)->GetShapeCount(), 1);
    }
    // The movie holds the shape and finds it by its id.
    EXPECT_EQ(movie.FindShape(first->GetId()), first);
    EXPECT_STREQ(first->GetName(), "A-1");
    // Report rows are index 0 "Other", the level row added above, and the shape row as a child of
    // the level.
    ASSERT_EQ(report.GetItemCount(), 3u) << "Other, the level and the one shape";
    EXPECT_EQ(first->GetReportEntry(), 2);
    EXPECT_EQ(report.GetItem(2).parent, level);
    EXPECT_EQ(drawing->GetLayerCount(), 1u) << "the cell's own drawing is left as it was";
}

TEST_F(DrawingExporterTests, ADrawingOfOnlyCutterStrokesPlacesNothingAndIsRememberedSo)
{
    movie.AddFrames(2);
    AS_DopeSheetDrawingObj cell;
    auto* drawing = new GR_VectorDrawingObj();
    cell.SetDrawing(drawing);
    // Put in as they are: the drawing tools' merge itself takes cutters away.
    auto* layer = new GR_Layer();
    drawing->InsertLayer(layer, 0);
    FlashExportAddRawStrokes(*layer, {FlashExportTestLine(0, 0, 10, 10, 1), FlashExportTestLine(0, 5, 10, 5, 2)});
    ASSERT_EQ(layer->GetStrokeCount(), 2u);
    for (int f = 0; f < 2; ++f) {
        flaPlacement placement;
        placement.SetDepth(1);
        EXPECT_EQ(exporter.ExportDrawing(movie.GetFrame(f), "B-1", &cell, &placement, 0), nullptr);
        EXPECT_EQ(movie.GetFrame(f)->GetShapeCount(), 0);
    }
    // Two rows are "Other" plus one row for the cell, so the second frame's call adds none.
    EXPECT_EQ(report.GetItemCount(), 2u) << "the cell was tried once";
}

TEST_F(DrawingExporterTests, LayersThatStayApartBecomeTheTopGroupAndANestedOne)
{
    FlashExportTestDrawing d;
    // Two overlapping rectangles with line type 0 and different fills: opaque below, translucent
    // above.
    d.AddRectangle(0, 0, 100, 100, 0, 5, palettes.opaque);
    d.AddRectangle(50, 50, 150, 150, 0, 5, palettes.translucent);
    std::unique_ptr<flaShape> shape(exporter.MakeShape(d.drawing, "C-1", 0));
    ASSERT_NE(shape, nullptr);
    EXPECT_FALSE(shape->GetPaths().empty());
    // The lower layer stays in the shape itself, and the upper one becomes its single nested
    // group.
    ASSERT_EQ(shape->GetGroups().size(), 1u);
    const flaShapeGroup& upper = *shape->GetGroups()[0];
    EXPECT_FALSE(upper.GetPaths().empty());
    ASSERT_EQ(upper.GetFillStyles().size(), 1u);
    EXPECT_EQ(upper.GetFillStyles()[0]->GetA(), 128) << "the half-transparent fill is the upper group's";
    ASSERT_EQ(shape->GetFillStyles().size(), 1u);
    EXPECT_EQ(shape->GetFillStyles()[0]->GetA(), 255);
    EXPECT_TRUE(shape->GetLineStyles().empty()) << "outlines that draw no line have no line style";
    EXPECT_EQ(d.drawing.GetLayerCount(), 2u) << "only the copy was optimised";
}

TEST_F(DrawingExporterTests, LinesOfOneColourAndWidthShareAStyleAndQuadraticsShareAPath)
{
    FlashExportTestDrawing d;
    d.AddLayer({Quadratics({{0, 0}, {10, 10}, {20, 0}, {30, -10}, {40, 0}}, palettes.opaque),
                Quadratics({{0, 100}, {10, 110}, {20, 100}}, palettes.opaque),
                Quadratics({{0, 200}, {10, 210}, {20, 200}}, palettes.opaque)});
    std::unique_ptr<flaShape> shape(exporter.MakeShape(d.drawing, "D-1", 0));
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->GetLineStyles().size(), 1u);
    // A stroke width of 2 becomes 2 × 2 / 500 = 0.008 movie units, twice the stroke width scaled
    // to the movie.
    EXPECT_FLOAT_EQ(shape->GetLineStyles()[0]->GetWidth(), 2.0f * 2.0f / kMovieSide);
    ASSERT_EQ(shape->GetPaths().size(), 3u);
    std::vector<int> counts;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shape->GetPathStyles()[i]->GetKind(), flaPathStyle::kQuadratic);
        counts.push_back(shape->GetPaths()[i]->GetPointCount());
    }
    // Sorted so that path order does not matter. Each quadratic keeps three points, so the stroke
    // with two curves has six.
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<int>{3, 3, 6})) << "two curves of one stroke in one path";
}

TEST_F(DrawingExporterTests, ACubicBecomesAPolylineWrittenFromTheEdgesEnd)
{
    GR_Layer layer;
    GR_StrokeData data;
    GR_Bezier2d curve;
    // A cubic from (0,0) to (100,0) with control points (0,100) and (100,100).
    curve.degree = 3;
    curve.points[0] = GR_Point2d(0, 0);
    curve.points[1] = GR_Point2d(0, 100);
    curve.points[2] = GR_Point2d(100, 100);
    curve.points[3] = GR_Point2d(100, 0);
    data.path.AddSegment(curve);
    data.lineStyle = GR_LineStyle(3, palettes.opaque, 1.0);
    FlashExportAddRawStrokes(layer, {data});
    GR_VectorStroke* stroke = *layer.StrokesBegin();
    flaShape shape;
    exporter.EmitEdges(&shape, {GR_StrokeAccess(stroke, 0)});
    ASSERT_EQ(shape.GetPaths().size(), 1u);
    EXPECT_EQ(shape.GetPathStyles()[0]->GetKind(), flaPathStyle::kPolyline);
    const auto& points = shape.GetPaths()[0]->GetPoints();
    // More than four points shows that the cubic is flattened rather than kept as its control
    // points.
    ASSERT_GT(points.size(), 4u);
    EXPECT_EQ(points.front(), flaPoint(100.0f / kMovieSide, 0.0f)) << "from the end of the forward edge";
    EXPECT_EQ(points.back(), flaPoint(0.0f, 0.0f));
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_FALSE(points[i] == points[i - 1]) << "no empty edge at " << i;
}

TEST_F(DrawingExporterTests, AGradientColourFillsWithAGradientAndDrawsLinesInItsFirstColour)
{
    GR_GradientGeometry axis;
    axis.x0 = 100;
    axis.y0 = 50;
    axis.x1 = 300;
    axis.y1 = 50;
    const GR_ColorRef color(new GR_Color(linear, axis));
    // In these calls, a width of 0 with a colour reference gives a fill style.
    std::unique_ptr<flaStyle> fill(exporter.MakeStyle(0.0f, linear, color.Get()));
    EXPECT_EQ(fill->GetKind(), flaStyle::kGradient);
    EXPECT_EQ(fill->GetLinear(), 1);
    const flaPlacement& at = fill->Placement();
    // The axis runs from (100,50) to (300,50), so its middle (200,50) is 0.4 and 0.1 in the movie;
    // being horizontal, it needs no rotation.
    EXPECT_FLOAT_EQ(at.GetX(), 200.0f / kMovieSide) << "the centre of a linear gradient is the axis' middle";
    EXPECT_FLOAT_EQ(at.GetY(), 50.0f / kMovieSide);
    // Half the 200-unit axis, 100, divided by 819.25.
    EXPECT_NEAR(at.GetScaleX(), 100.0 / 819.25, 1e-6);
    EXPECT_NEAR(at.GetRotation(), 0.0, 1e-6);
    ASSERT_EQ(fill->GetGradientCount(), 3);
    EXPECT_EQ(fill->GetGradientRatio(0), 0);
    // The 0.5 marker comes out as 127: 0.5 × 255 = 127.5.
    EXPECT_EQ(fill->GetGradientRatio(1), 127);
    EXPECT_EQ(fill->GetGradientRatio(2), 255);
    EXPECT_EQ(fill->GetGradientColor(2)->GetB(), 255);

    // A non-zero width without a colour reference gives a line in the first marker's colour, red,
    // with the width kept as passed.
    std::unique_ptr<flaStyle> line(exporter.MakeStyle(0.5f, linear, nullptr));
    EXPECT_EQ(line->GetKind(), flaStyle::kLine);
    EXPECT_EQ(line->GetR(), 255);
    EXPECT_EQ(line->GetG(), 0);
    EXPECT_FLOAT_EQ(line->GetWidth(), 0.5f);

    std::unique_ptr<flaStyle> unknown(exporter.MakeStyle(0.0f, 424242, color.Get()));
    EXPECT_EQ(unknown->GetKind(), flaStyle::kSolid) << "an unknown id falls back to the all-ones colour, else none";
}
