// The select and paint tools find what lies under the pointer from the
// geometry; the picking pass draws the drawing off screen on the Cairo
// picking canvas, every object in its own colour, with the handles over it,
// and reads the pixels back (the select tool within 5 pixels on square
// rings, the paint tool only the pixel itself). One table puts both to the
// same pointer in the same view, zoomed and turned too, and asks that they
// agree with each other and with what the picture shows: invisible boundary
// lines drawn as hairlines, the ring round a region, the top of overlapping
// lines and regions, and the handles.

#include "support/DrawingSelectionTestSupport.h"

#include "Manipulators/DT_SelectableObjectManipulator.h"
#include "Tools/DT_PaintPick.h"

#include "Picking/GR_PickingCanvas.h"
#include "Quartz/VS_CoreCanvas.h"
#include "Renderers/VS_RenderingServices.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using PickingPassHandle = GR_AnchorData<DT_SelectableObjectManipulator::HandlePoints>;

constexpr int32_t kPickingPassSize = 400;

struct PickingPassView {
    const char* name;
    double zoom;
    double rotation;
    int32_t showStrokes = 0;
};

// A line or region of the picture, given in device pixels of the view.
struct PickingPassShape {
    enum Kind { kLine, kSquare } kind;
    double x0, y0, x1, y1;
    uint8_t penType;
    // The line's colour id, or the square's fill (its sides are drawn with
    // the empty pen unless penType says otherwise).
    uint64_t color;
    // Shapes with the same layer number share a layer; layers are made in
    // the order of their numbers.
    int layer;
    // A line of type 4: how wide the view shows it, in pixels.
    double widthPixels = 0.0;
};

struct PickingPassCase {
    const char* what;
    std::vector<PickingPassShape> shapes;
    // Select the region of this fill colour (0: no selection).
    uint64_t selectedFill;
    POINT pointer;
    // "line <id>", "region <id>", "handle <n>" or "nothing".
    std::string select;
    std::string paint;
};

class PickingPassTests : public DT_SelectionFixture {
protected:
    void SetUp() override
    {
        DT_SelectionFixture::SetUp();
        VS_RenderingServices::Install();
        viewCanvas.SetViewport(0, 0, kPickingPassSize, kPickingPassSize);
    }

    void SetView(const PickingPassView& view)
    {
        ops = CGraphicOps();
        ops.SetViewRect(RECT{0, 0, kPickingPassSize, kPickingPassSize});
        ops.SetZoom(view.zoom);
        ops.SetRotation(view.rotation);
        ops.SetShowStrokePaths(view.showStrokes);
        ops.SetCenter(7.0, -3.0);
        ops.UpdateViewMatrices();
        context.SetOwner(&ops);
    }

    GR_Point2d World(double x, double y) const { return ops.DeviceToWorld(GR_Point2d(x, y)); }

    GR_StrokeData Line(double x0, double y0, double x1, double y1, uint8_t type, uint64_t color) const
    {
        const GR_Point2d a = World(x0, y0), b = World(x1, y1);
        GR_StrokeData data = DT_TestLine(a.x, a.y, b.x, b.y, type);
        data.lineStyle = GR_LineStyle(type, color, 1.0);
        return data;
    }

    void Build(const std::vector<PickingPassShape>& shapes)
    {
        drawing->Clear();
        int lastLayer = -1;
        std::vector<GR_StrokeData> strokes;
        const auto flush = [&] {
            if (!strokes.empty())
                ASSERT_NE(AddLayer(strokes), nullptr);
            strokes.clear();
        };
        for (const PickingPassShape& s : shapes) {
            if (s.layer != lastLayer)
                flush();
            lastLayer = s.layer;
            if (s.kind == PickingPassShape::kLine) {
                strokes.push_back(Line(s.x0, s.y0, s.x1, s.y1, s.penType, s.color));
                // A pen's width lies on either side of its path.
                if (s.penType == GR_LineStyle::kColorAndWidth)
                    strokes.back().lineStyle.SetWidth(float(s.widthPixels / 2.0 / ops.GetPixelSize(1.0)));
                continue;
            }
            const GR_Point2d c[5] = {World(s.x0, s.y0), World(s.x1, s.y0), World(s.x1, s.y1), World(s.x0, s.y1),
                                     World(s.x0, s.y0)};
            // The fill goes on the inner side, whichever way the view turns
            // the square.
            double area = 0.0;
            for (int i = 0; i < 4; ++i)
                area += c[i].x * c[i + 1].y - c[i + 1].x * c[i].y;
            const GR_ColorRef fill(new GR_Color(s.color));
            for (int i = 0; i < 4; ++i) {
                GR_StrokeData side = DT_TestLine(c[i].x, c[i].y, c[i + 1].x, c[i + 1].y, s.penType);
                side.lineStyle = GR_LineStyle(s.penType, 3, 1.0);
                (area > 0.0 ? side.leftColor : side.rightColor) = fill;
                strokes.push_back(side);
            }
        }
        flush();
    }

    GR_Contour* RegionOfFill(uint64_t fill) const
    {
        for (size_t i = 0; i < drawing->GetLayerCount(); ++i) {
            GR_Layer* layer = drawing->GetLayer(uint32_t(i));
            for (GR_Contour* c : layer->Contours())
                if (!c->IsOuter() && c->GetFillColor() && c->GetFillColor()->GetColorId() == fill)
                    return c;
        }
        return nullptr;
    }

    GR_Layer* LayerOfRegion(const GR_Contour* region) const
    {
        for (size_t i = 0; i < drawing->GetLayerCount(); ++i) {
            GR_Layer* layer = drawing->GetLayer(uint32_t(i));
            for (GR_Contour* c : layer->Contours())
                if (c == region)
                    return layer;
        }
        return nullptr;
    }

    std::string Describe(const GR_PickableObj* picked) const
    {
        if (!picked)
            return "nothing";
        if (const auto* line = dynamic_cast<const GR_StyledStrokeData*>(picked))
            return "line " + std::to_string(line->stroke->data.lineStyle.GetColorId());
        if (const auto* region = dynamic_cast<const GR_SolidContourData*>(picked))
            return "region " + std::to_string(region->contour->GetFillColor()->GetColorId());
        if (const auto* handle = dynamic_cast<const PickingPassHandle*>(picked)) {
            for (int i = 0; i < 9; ++i)
                if (handle->value.point.x == handles[i].point.x && handle->value.point.y == handles[i].point.y)
                    return "handle " + std::to_string(i);
            return "handle elsewhere";
        }
        return "something else";
    }

    // The picking pass of the view: the drawing, then the manipulator's
    // handles over it, read back at the pointer within `radius` pixels.
    std::string Pass(DT_SelectableObjectManipulator& manipulator, const DT_DrawingSelection* selection,
                     const POINT& pointer, int32_t radius)
    {
        CGraphicOps pass = ops;
        pass.SetRenderMode(2);
        GR_PickingCanvas picker;
        if (!picker.Begin(&viewCanvas, &pass, pointer.x, pointer.y))
            return "no pass";
        drawing->Draw(pass);
        if (selection)
            manipulator.Draw(pass, selection);
        picker.End();
        const std::string found = Describe(picker.PickAt(pointer.x, pointer.y, radius));
        picker.Reset();
        return found;
    }

    void Run(const std::vector<PickingPassCase>& cases, const std::vector<PickingPassView>& views)
    {
        for (const PickingPassView& view : views) {
            for (const PickingPassCase& c : cases) {
                SCOPED_TRACE(std::string(view.name) + ": " + c.what);
                SetView(view);
                Build(c.shapes);
                DT_DrawingSelection selection;
                const DT_DrawingSelection* selected = nullptr;
                if (c.selectedFill) {
                    GR_Contour* region = RegionOfFill(c.selectedFill);
                    ASSERT_NE(region, nullptr);
                    const GR_SolidContourData picked(region, LayerOfRegion(region)->GetId());
                    ASSERT_TRUE(selection.Add(&Access(), &picked));
                    selected = &selection;
                }
                DT_SelectableObjectManipulator manipulator;
                RECT box{0, 0, 0, 0};
                if (selected && manipulator.GetHandleBox(selected, ops, box))
                    DT_HandleBoxHandles(ops, box, handles);

                const std::string pass = Pass(manipulator, selected, c.pointer, 5);
                const std::string search = Describe(manipulator.PickAt(c.pointer, context, selected));
                manipulator.ReleasePickingCanvas();
                EXPECT_EQ(pass, c.select) << "the picture";
                EXPECT_EQ(search, pass) << "the select tool's search";

                const std::string paintPass = Pass(manipulator, nullptr, c.pointer, 0);
                const DT_PaintPick paint = DT_PickPaintedAt(*drawing, ops, c.pointer);
                std::string paintSearch = "nothing";
                if (paint.stroke)
                    paintSearch = "line " + std::to_string(paint.stroke->data.lineStyle.GetColorId());
                else if (paint.region)
                    paintSearch = "region " + std::to_string(paint.region->GetFillColor()->GetColorId());
                EXPECT_EQ(paintPass, c.paint) << "the picture";
                EXPECT_EQ(paintSearch, paintPass) << "the paint tool's search";
            }
        }
    }

    CGraphicOps ops;
    VS_CoreCanvas viewCanvas;
    DT_SelectableObjectManipulator::HandlePoints handles[9];
};

using S = PickingPassShape;

// A region painted 9 from (100.25, 100.25) to (180.25, 180.25), its sides
// drawn with the empty pen: only the fill shows.
S PickingPassRegion(int layer = 0)
{
    return S{S::kSquare, 100.25, 100.25, 180.25, 180.25, 0, 9, layer};
}
const S kPickingPassRegion = PickingPassRegion();

const std::vector<PickingPassView> kPickingPassViews = {
    {"plain", 1.0, 0.0},
    {"zoomed in", 4.0, 0.0},
    {"zoomed out", 0.3, 0.0},
    {"turned", 1.0, 30.0},
    {"stroke paths shown", 1.0, 0.0, 1}};

} // namespace

TEST_F(PickingPassTests, TheSearchPicksWhatThePassPicks)
{
    const std::vector<PickingPassCase> cases = {
        // A region: inside, and 4 and 6 pixels off each edge and a corner.
        {"inside a region", {kPickingPassRegion}, 0, {140, 140}, "region 9", "region 9"},
        {"4 pixels left of a region", {kPickingPassRegion}, 0, {96, 140}, "region 9", "nothing"},
        {"6 pixels left of a region", {kPickingPassRegion}, 0, {94, 140}, "nothing", "nothing"},
        {"4 pixels right of a region", {kPickingPassRegion}, 0, {184, 140}, "region 9", "nothing"},
        {"6 pixels right of a region", {kPickingPassRegion}, 0, {186, 140}, "nothing", "nothing"},
        {"4 pixels above a region", {kPickingPassRegion}, 0, {140, 96}, "region 9", "nothing"},
        {"6 pixels above a region", {kPickingPassRegion}, 0, {140, 94}, "nothing", "nothing"},
        {"4 pixels below a region", {kPickingPassRegion}, 0, {140, 184}, "region 9", "nothing"},
        {"6 pixels below a region", {kPickingPassRegion}, 0, {140, 186}, "nothing", "nothing"},
        // Rings are square: 4 pixels both ways off the corner is ring 4.
        {"4 pixels off a corner both ways", {kPickingPassRegion}, 0, {96, 96}, "region 9", "nothing"},
        {"6 pixels off a corner both ways", {kPickingPassRegion}, 0, {94, 94}, "nothing", "nothing"},
        // Invisible boundary lines (type 2) are hairlines in the pass.
        {"on a boundary line", {{S::kLine, 50.25, 200.25, 350.25, 200.25, 2, 7, 0}}, 0, {150, 200}, "line 7", "line 7"},
        {"3 pixels off a boundary line", {{S::kLine, 50.25, 200.25, 350.25, 200.25, 2, 7, 0}}, 0, {150, 203},
         "line 7", "nothing"},
        {"6 pixels off a boundary line", {{S::kLine, 50.25, 200.25, 350.25, 200.25, 2, 7, 0}}, 0, {150, 206},
         "nothing", "nothing"},
        {"on a colour line", {{S::kLine, 50.25, 200.25, 350.25, 200.25, 3, 7, 0}}, 0, {150, 200}, "line 7", "line 7"},
        // Overlapping: the higher layer is drawn over the lower one.
        {"crossing lines of two layers",
         {{S::kLine, 200.25, 50.25, 200.25, 350.25, 3, 11, 0}, {S::kLine, 50.25, 150.25, 350.25, 150.25, 3, 12, 1}},
         0, {200, 150}, "line 12", "line 12"},
        {"crossing lines, the lower layer on top",
         {{S::kLine, 50.25, 150.25, 350.25, 150.25, 3, 12, 0}, {S::kLine, 200.25, 50.25, 200.25, 350.25, 3, 11, 1}},
         0, {200, 150}, "line 11", "line 11"},
        {"a line under a region of a higher layer",
         {{S::kLine, 140.25, 50.25, 140.25, 350.25, 3, 11, 0}, PickingPassRegion(1)}, 0, {140, 150}, "region 9",
         "region 9"},
        {"a line over a region of a lower layer",
         {{S::kSquare, 100.25, 100.25, 180.25, 180.25, 0, 9, 0}, {S::kLine, 140.25, 50.25, 140.25, 350.25, 3, 11, 1}},
         0, {140, 150}, "line 11", "line 11"},
        {"a region's own boundary line over its fill",
         {{S::kSquare, 100.25, 100.25, 180.25, 180.25, 3, 9, 0}}, 0, {100, 140}, "line 3", "line 3"},
        {"a line nearer than a region",
         {{S::kLine, 93.25, 50.25, 93.25, 350.25, 3, 11, 0}, kPickingPassRegion}, 0, {95, 140}, "line 11", "nothing"},
        {"a region nearer than a line",
         {{S::kLine, 93.25, 50.25, 93.25, 350.25, 3, 11, 0}, kPickingPassRegion}, 0, {98, 140}, "region 9",
         "nothing"},
        {"two lines meeting in one layer",
         {{S::kLine, 300.25, 300.25, 340.25, 300.25, 3, 13, 0}, {S::kLine, 300.25, 300.25, 300.25, 340.25, 3, 14, 0}},
         0, {300, 300}, "line 14", "line 14"},
        // The pass draws lines of one layer in its own order, not in the
        // order they were made.
        {"two lines meeting, made the other way round",
         {{S::kLine, 300.25, 300.25, 300.25, 340.25, 3, 14, 0}, {S::kLine, 300.25, 300.25, 340.25, 300.25, 3, 13, 0}},
         0, {300, 300}, "line 14", "line 14"},
        // A wide line covers the pixels its width reaches, over the region
        // of a lower layer.
        {"within a wide line's width over a region",
         {kPickingPassRegion, {S::kLine, 120.25, 50.25, 120.25, 350.25, 4, 11, 1, 12.0}}, 0, {116, 140}, "line 11",
         "line 11"},
        {"beyond a wide line's width inside a region",
         {kPickingPassRegion, {S::kLine, 120.25, 50.25, 120.25, 350.25, 4, 11, 1, 12.0}}, 0, {112, 140}, "region 9",
         "region 9"},
        // Handles of the selected region lie over the drawing.
        {"on the top left handle", {kPickingPassRegion}, 9, {102, 102}, "handle 0", "region 9"},
        {"2 pixels beyond the top left handle", {kPickingPassRegion}, 9, {100, 95}, "handle 0", "nothing"},
        {"the region under the pointer beside a handle", {kPickingPassRegion}, 9, {106, 104}, "region 9",
         "region 9"},
        {"on the bottom right handle", {kPickingPassRegion}, 9, {183, 183}, "handle 2", "nothing"},
        {"on the rotate handle", {kPickingPassRegion}, 9, {201, 140}, "handle 8", "nothing"},
        {"a line through the rotate handle",
         {kPickingPassRegion, {S::kLine, 201.25, 50.25, 201.25, 350.25, 3, 11, 1}}, 9, {201, 140}, "handle 8",
         "line 11"},
    };
    Run(cases, kPickingPassViews);
}
