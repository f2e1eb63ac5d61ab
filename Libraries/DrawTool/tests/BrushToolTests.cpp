// The brush, the eraser and the repaint brush through the drawing tool
// manager on a real project: synthetic mouse events with pressures, a
// recording canvas for the live feedback, the document's undo history. The
// filled result is checked against the disc sweep the pressures describe.

#include "support/DrawToolTestSupport.h"
#include "support/DrawToolTestView.h"
#include "support/RecordingCanvas.h"

#include "Cursor/DT_BrushCursor.h"
#include "Manager/DT_DrawingToolManager.h"
#include "Tools/DT_BrushSelectionTool.h"
#include "Tools/DT_BrushTool.h"
#include "Tools/CFreehandTool.h"
#include "Tools/DT_StandardToolFactory.h"

#include "Brush/GR_BrushPath.h"
#include "Color/CColorList.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Cursors/CursorRegistry.h"
#include "Geometry/UT_Matrix4.h"
#include "Pen/GR_PenStyleObservable.h"
#include "Preferences/PR_Color.h"
#include "Vector/GR_Contour.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The colour id the pen paints with; it is nonzero, so the 0 that BrushToolTestsFillAt returns for
// an unfilled point never matches it.
constexpr uint64_t kBrushToolTestsInk = 42;
// The pen's size range in drawing units. The tests expect a radius of min + pressure × (max −
// min): pressure 0.5 gives 3 + 0.5 × 9 = 7.5 units.
constexpr int32_t kBrushToolTestsMin = 3;
constexpr int32_t kBrushToolTestsMax = 12;

// The colour filling the point as the view shows it: the highest layer
// whose region there is filled; 0 when none is.
uint64_t BrushToolTestsFillAt(GR_VectorDrawingObj& drawing, const GR_Point2d& p)
{
    // `i-- > 0` walks from the top layer (count − 1) down to 0, and does nothing on an empty
    // drawing. The first filled contour found wins, so a higher layer's fill hides the ones below
    // it.
    for (size_t i = drawing.GetLayerCount(); i-- > 0;) {
        GR_Contour* contour = drawing.GetLayer(uint32_t(i))->FindContourAt(p);
        // A contour that is found but has no fill does not end the search; the next layer down is
        // tried.
        const GR_ColorRef fill = contour ? contour->GetFillColor() : GR_ColorRef();
        if (fill)
            return fill->GetColorId();
    }
    return 0;
}

// A counter-clockwise rectangle filled inside.
GR_StrokeData BrushToolTestsRect(double x0, double y0, double x1, double y1, uint64_t colour)
{
    GR_StrokeData data = DT_TestPolyline({GR_Point2d(x0, y0), GR_Point2d(x1, y0), GR_Point2d(x1, y1),
                                          GR_Point2d(x0, y1), GR_Point2d(x0, y0)});
    // The id passed here is the one BrushToolTestsFillAt reports for points inside the rectangle.
    data.leftColor = GR_ColorRef(new GR_Color(colour));
    return data;
}

// Logs the drawing brackets and can refuse them, as a view that cannot draw
// now would.
class BrushToolTestsCanvas : public RecordingCanvas {
public:
    bool BeginDrawing(const RECT* rect, int32_t clear) override
    {
        // The log entry is written before the refusal is decided, so refused attempts are logged
        // too. It records the canvas's blending at the moment of the call, which is how the drag
        // test sees blending switched off while drawing.
        log.push_back(std::string("BeginDrawing ") + (rect ? "rect" : "none") + " " + std::to_string(clear) +
                      " blending " + std::to_string(GetBlending()));
        // When beginSucceeds is false, the short circuit skips the base class, so nothing is begun
        // on the recording canvas.
        return beginSucceeds && RecordingCanvas::BeginDrawing(rect, clear);
    }
    void EndDrawing(int32_t swap) override
    {
        log.push_back("EndDrawing " + std::to_string(swap));
        RecordingCanvas::EndDrawing(swap);
    }
    // Counts only log entries equal to the whole string, so callers must spell the entry exactly
    // as BeginDrawing and EndDrawing build it.
    int Count(const std::string& call) const { return int(std::count(log.begin(), log.end(), call)); }
    bool beginSucceeds = true;
};

class BrushToolTests : public DT_DocumentFixture {
protected:
    void SetUp() override
    {
        // The view is a 200 × 200 pixel window centred on the device origin. The current pen is a
        // shared singleton, so it is saved before being changed and restored in TearDown. The
        // factory is installed before Acquire, and the view is set before the brush is activated.
        DT_DocumentFixture::SetUp();
        view.list.SetTarget(nullptr, &canvas);
        view.ops.SetViewRect(RECT{-100, -100, 100, 100});
        view.ops.UpdateViewMatrices();
        savedPen = GR_PenStyleObservable::Instance().currentPen;
        CPenStyle& pen = GR_PenStyleObservable::Instance().currentPen;
        pen.minSize = kBrushToolTestsMin;
        pen.maxSize = kBrushToolTestsMax;
        pen.colorId = kBrushToolTestsInk;
        pen.smooth = 2;
        DT_SetToolFactory(&factory);
        manager = DT_DrawingToolManager::Acquire();
        manager->SetView(&view);
        manager->ActivateTool(kDT_ToolBrush);
    }

    void TearDown() override
    {
        // Runs in reverse order: the manager is released while its factory is still installed,
        // then the pen is restored before the document fixture goes.
        DT_DrawingToolManager::Release();
        DT_SetToolFactory(nullptr);
        GR_PenStyleObservable::Instance().currentPen = savedPen;
        DT_DocumentFixture::TearDown();
    }

    void Down(POINT p, float pressure)
    {
        // One point per event, with its pressure passed through a pointer alongside the point.
        manager->OnMouseEvent(kDT_MouseDown, kDT_MouseLeft, &p, &pressure, 1, nullptr);
    }
    void Drag(POINT p, float pressure)
    {
        manager->OnMouseEvent(kDT_MouseDrag, kDT_MouseLeft, &p, &pressure, 1, nullptr);
    }
    // A release carries no pressure, so nullptr is passed in its place.
    void Up(POINT p) { manager->OnMouseEvent(kDT_MouseUp, kDT_MouseLeft, &p, nullptr, 1, nullptr); }

    // Rounds to the nearest pixel. A round trip through World can therefore move a point by up to
    // half a pixel, which is one reason the tests allow a tolerance of 1.5 pixels.
    POINT Device(double x, double y) const { return view.ops.WorldToDeviceRounded(x, y); }
    GR_Point2d World(POINT p) const
    {
        const UT_Point w = view.ops.DeviceToWorld(p);
        return GR_Point2d(w.x, w.y);
    }
    // Drawing units per device pixel.
    double Pixel() { return 1.0 / view.ops.GetPixelSize(1.0); }

    // A straight gesture along device x from x0 to x1 at device row y, one
    // drag event every `step` pixels, with the pressure as a function of
    // the share of the way done.
    void Sweep(int32_t x0, int32_t x1, int32_t y, const std::function<float(double)>& pressure, int32_t step = 4)
    {
        // Integer division drops the remainder, so the last drag and the release can fall short of
        // x1: from 0 to 10 in steps of 4 gives n = 2 and ends at 8. When n is 0, no drag is sent
        // and i / n is never computed.
        const int32_t n = std::abs(x1 - x0) / step;
        const int32_t dir = x1 > x0 ? 1 : -1;
        Down(POINT{x0, y}, pressure(0.0));
        for (int32_t i = 1; i <= n; ++i)
            Drag(POINT{x0 + dir * i * step, y}, pressure(double(i) / n));
        Up(POINT{x0 + dir * n * step, y});
    }

    DT_BrushTool* Brush() const { return dynamic_cast<DT_BrushTool*>(manager->GetCurrentTool()); }

    BrushToolTestsCanvas canvas;
    DT_TestDrawingView view;
    DT_StandardToolFactory factory;
    DT_DrawingToolManager* manager = nullptr;
    CPenStyle savedPen;
};

TEST_F(BrushToolTests, TheThreeBrushesAreRegisteredForVectorLevels)
{
    // Each tool is reached through the manager after ActivateTool and told apart by a dynamic
    // cast. The eraser and the repaint brush share one class and differ only in GetMode.
    ASSERT_NE(dynamic_cast<CFreehandTool*>(manager->GetCurrentTool()), nullptr);
    EXPECT_TRUE(Brush()->IsBrushTool());
    manager->ActivateTool(kDT_ToolEraser);
    auto* eraser = dynamic_cast<DT_BrushSelectionTool*>(manager->GetCurrentTool());
    ASSERT_NE(eraser, nullptr);
    EXPECT_EQ(eraser->GetMode(), DT_BrushSelectionTool::kEraser);
    manager->ActivateTool(kDT_ToolRepaint);
    auto* repaint = dynamic_cast<DT_BrushSelectionTool*>(manager->GetCurrentTool());
    ASSERT_NE(repaint, nullptr);
    EXPECT_EQ(repaint->GetMode(), DT_BrushSelectionTool::kRepaint);
}

TEST_F(BrushToolTests, AClickBecomesOneFilledDiscOfThePressuresRadius)
{
    // The pressures give expected radii of 3, 7.5 and 12 units. A press and release at the same
    // point, with no drag, must still leave one disc.
    for (float pressure : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(pressure);
        GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
        const size_t layers = drawing->GetLayerCount();
        const POINT at{7, -5};
        Down(at, pressure);
        Up(at);
        // Each click adds exactly one new layer on top of the drawing.
        ASSERT_EQ(drawing->GetLayerCount(), layers + 1);
        const GR_Point2d c = World(at);
        const double r = kBrushToolTestsMin + pressure * (kBrushToolTestsMax - kBrushToolTestsMin);
        // The raster's pixels and the outline fit's tolerance, in drawing
        // units, at most.
        const double tolerance = 1.5 * Pixel();
        EXPECT_EQ(BrushToolTestsFillAt(*drawing, c), kBrushToolTestsInk);
        // Probes 24 directions, 15 degrees apart. Each must be filled just inside the radius and
        // empty just outside it; points within the tolerance band of the edge are never checked.
        for (int k = 0; k < 24; ++k) {
            const double a = 2.0 * M_PI * k / 24;
            const GR_Point2d u(std::cos(a), std::sin(a));
            const GR_Point2d in(c.x + (r - tolerance) * u.x, c.y + (r - tolerance) * u.y);
            const GR_Point2d out(c.x + (r + tolerance) * u.x, c.y + (r + tolerance) * u.y);
            EXPECT_EQ(BrushToolTestsFillAt(*drawing, in), kBrushToolTestsInk) << k;
            EXPECT_EQ(BrushToolTestsFillAt(*drawing, out), 0u) << k;
        }
        // Undo the disc so that the next one is measured alone.
        ASSERT_TRUE(History().Undo());
    }
}

TEST_F(BrushToolTests, TheStrokesWidthFollowsThePressureAlongTheWay)
{
    struct Case {
        const char* what;
        std::function<float(double)> pressure;
    };
    // The pressure functions map the share of the way done to a pressure. Sweep and the checks
    // below call the same function, so the expected radius at each point follows it.
    const Case cases[] = {
        {"constant", [](double) { return 0.5f; }},
        {"rising", [](double t) { return float(t); }},
        {"falling", [](double t) { return float(1.0 - t); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
        const int32_t x0 = -80, x1 = 80, y = 3;
        // Sweeps from −80 to 80 pixels in steps of 4: 40 drags along device row 3.
        Sweep(x0, x1, y, c.pressure);
        const GR_Point2d a = World(POINT{x0, y});
        const GR_Point2d b = World(POINT{x1, y});
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const double tolerance = 1.5 * Pixel();
        // Away from the ends, where smoothing the pressure bends the ramp.
        for (double t : {0.15, 0.3, 0.5, 0.7, 0.85}) {
            // Rising at t = 0.3 expects 3 + 0.3 × 9 = 5.7 units.
            const double r = kBrushToolTestsMin + c.pressure(t) * (kBrushToolTestsMax - kBrushToolTestsMin);
            const GR_Point2d m(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
            // The stroke runs along x: its width is measured across in y.
            const GR_Point2d n(-(b.y - a.y) / length, (b.x - a.x) / length);
            // Checks both sides of the centre line at the same distance.
            for (int side : {-1, 1}) {
                const GR_Point2d in(m.x + side * (r - tolerance) * n.x, m.y + side * (r - tolerance) * n.y);
                const GR_Point2d out(m.x + side * (r + tolerance) * n.x, m.y + side * (r + tolerance) * n.y);
                EXPECT_EQ(BrushToolTestsFillAt(*drawing, in), kBrushToolTestsInk) << t << " " << side;
                EXPECT_EQ(BrushToolTestsFillAt(*drawing, out), 0u) << t << " " << side;
            }
        }
        // Undoing restores the drawing, so each case starts from the same drawing.
        ASSERT_TRUE(History().Undo());
    }
}

TEST_F(BrushToolTests, TheOutlinesCoverTheAreaOfTheSweptDiscs)
{
    // A constant-pressure stroke sweeps a stadium: 2rL + pi r^2.
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    const int32_t x0 = -60, x1 = 60, y = 0;
    Sweep(x0, x1, y, [](double) { return 1.0f; });
    const GR_Point2d a = World(POINT{x0, y});
    const GR_Point2d b = World(POINT{x1, y});
    const double r = kBrushToolTestsMax;
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double expected = 2.0 * r * length + M_PI * r * r;
    // Pads the sampled box by r + 2 units on every side, so the whole stadium, caps included, lies
    // inside it.
    const double lo = std::min(a.x, b.x) - r - 2.0, hi = std::max(a.x, b.x) + r + 2.0;
    const double step = 0.25;
    int filled = 0;
    // Counts quarter-unit cells whose centres carry the ink; each cell adds 0.0625 square units.
    // Sampling the cell centres keeps the estimate unbiased at the outline.
    for (double x = lo; x < hi; x += step)
        for (double yy = a.y - r - 2.0; yy < a.y + r + 2.0; yy += step)
            filled += BrushToolTestsFillAt(*drawing, GR_Point2d(x + step / 2, yy + step / 2)) == kBrushToolTestsInk;
    const double area = filled * step * step;
    // Allows 2% for the pixel raster and the outline fit. For the caps alone, r = 12 gives π × 144
    // ≈ 452 square units.
    EXPECT_NEAR(area, expected, 0.02 * expected);
}

TEST_F(BrushToolTests, TheSizeRangeIsNeverBelowOneDevicePixel)
{
    struct Case {
        double pixel; // drawing units per device pixel
        int32_t minimum, maximum;
    };
    const double zoom = view.ops.GetZoom();
    const double basePixel = Pixel();
    // The expected bounds match the pen's range raised to the whole part of one pixel. At 5.7
    // units per pixel the minimum 3 becomes 5; at 13.5 both 3 and 12 become 13; at 0.2 nothing
    // changes.
    for (const Case& c : {Case{0.2, 3, 12}, Case{5.7, 5, 12}, Case{13.5, 13, 13}}) {
        SCOPED_TRACE(c.pixel);
        // Dividing by the wanted pixel size scales the zoom so that Pixel() becomes c.pixel; the
        // ASSERT checks that it did.
        view.ops.SetZoom(zoom * basePixel / c.pixel);
        view.ops.UpdateViewMatrices();
        ASSERT_NEAR(Pixel(), c.pixel, 1e-6);
        manager->ActivateTool(kDT_ToolRepaint);
        Down(POINT{0, 0}, 0.5f);
        // The radii are fixed at the press, before any drag. The repaint brush is used because it
        // leaves the drawing unchanged between cases.
        ASSERT_NE(Brush()->GetStroke(), nullptr);
        EXPECT_EQ(Brush()->GetStroke()->minRadius, c.minimum);
        EXPECT_EQ(Brush()->GetStroke()->maxRadius, c.maximum);
        Up(POINT{0, 0});
    }
}

TEST_F(BrushToolTests, ARestingPointerAddsOnePointAndKeepsTheHigherPressure)
{
    manager->ActivateTool(kDT_ToolRepaint);
    Down(POINT{10, 10}, 0.3f);
    // Drags without moving: the path keeps its single point, the stored value rises to the higher
    // 0.6, and GetPressure still reports the last event's 0.4.
    Drag(POINT{10, 10}, 0.6f);
    Drag(POINT{10, 10}, 0.4f);
    const GR_BrushPath* stroke = Brush()->GetStroke();
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(stroke->path.PointCount(), 1);
    ASSERT_EQ(stroke->Points().size(), 1u);
    EXPECT_FLOAT_EQ(stroke->Points()[0].value, 0.6f);
    EXPECT_FLOAT_EQ(float(Brush()->GetPressure()), 0.4f);
    Up(POINT{10, 10});
}

TEST_F(BrushToolTests, TheRasterIsSizedToTheStrokeAndAlwaysHoldsAllOfIt)
{
    struct Case {
        int32_t width;
        double scale;
    };
    // A box of 5000 pixels is reduced by three: by two its last 904 pixels
    // would fall beyond the raster.
    const Case cases[] = {{100, 3.0}, {500, 3.0}, {700, 2.0}, {1024, 2.0}, {1025, 1.0},
                          {2048, 1.0}, {2049, 0.5}, {4096, 0.5}, {4097, 1.0 / 3}, {5000, 1.0 / 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The box starts away from the origin at (−300, 40), so the matrices must translate as
        // well as scale.
        RECT rect{-300, 40, -300 + c.width, 40 + 64};
        const RECT box = rect;
        UT_Matrix4 toRaster, fromRaster;
        // Rewrites rect to the raster's own extent, starting at 0. Its height stays 64 × 3 in
        // every case, whatever scale the width takes.
        DT_BrushTool::ComputeRasterMatrices(rect, toRaster, fromRaster);
        const UT_Vector3 lo = toRaster.TransformPoint(UT_Vector3(box.left, box.top, 0.0));
        const UT_Vector3 hi = toRaster.TransformPoint(UT_Vector3(box.right, box.bottom, 0.0));
        EXPECT_NEAR(lo.x, 0.0, 1e-3);
        EXPECT_NEAR(lo.y, 0.0, 1e-3);
        EXPECT_NEAR(hi.x, c.width * c.scale, 1e-2);
        EXPECT_LE(hi.x, DT_BrushTool::kRasterSize + 1e-3);
        EXPECT_EQ(rect.right, int32_t(c.width * c.scale));
        EXPECT_EQ(rect.bottom, 64 * 3);
        // fromRaster must undo toRaster: the far corner maps back to the box's own corner.
        const UT_Vector3 back = fromRaster.TransformPoint(hi);
        EXPECT_NEAR(back.x, box.right, 1e-2);
        EXPECT_NEAR(back.y, box.bottom, 1e-2);
    }
}

TEST_F(BrushToolTests, AStrokeWiderThanTheRasterIsConvertedWhole)
{
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    // 5000 device pixels from end to end.
    const int32_t x0 = -2500, x1 = 2500, y = 0;
    // Fifty-pixel steps give 100 drags. The probes stop 50 pixels from each end, so they stay
    // inside the stroke's caps.
    Sweep(x0, x1, y, [](double) { return 1.0f; }, 50);
    for (int32_t x : {-2450, -1000, 0, 1000, 2000, 2450}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(BrushToolTestsFillAt(*drawing, World(POINT{x, y})), kBrushToolTestsInk);
    }
}

TEST_F(BrushToolTests, EachBrushStrokeIsOneUndoStepThatRestoresTheLayers)
{
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    // The existing filled square occupies layer 0, so the brush's layer must appear at index 1.
    std::vector<GR_StrokeData*> existing{new GR_StrokeData(BrushToolTestsRect(-30, -30, 30, 30, 5))};
    DT_CurrentDrawingAccess setup;
    setup.SetDrawing(drawing);
    setup.AddStrokesAsNewLayer(existing, nullptr);
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);

    Sweep(-50, 50, 0, [](double t) { return float(0.2 + 0.6 * t); });
    ASSERT_EQ(drawing->GetLayerCount(), 2u);
    EXPECT_GT(drawing->GetLayer(1)->GetStrokeCount(), 0u);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Brush Tool");
    // Once released, the brush keeps no stroke; the repaint brush, tested further down, keeps one.
    EXPECT_EQ(Brush()->GetStroke(), nullptr);
    const std::vector<std::string> after = DT_TestDrawingBytes(*drawing);
    ASSERT_TRUE(History().Undo());
    // The undo must restore the drawing's serialised bytes exactly, and the redo must bring back
    // exactly the bytes recorded after the stroke.
    EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(ink, 0)), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(ink, 0)), after);
}

TEST_F(BrushToolTests, OnAnEmptyCellTheBrushCreatesTheDrawingAsTheOnlyUndoStep)
{
    AS_GetCurrentCell().SetCell(1, 2);
    AS_GetCurrentCell().Broadcast(AS_CellIteratorObserverData{3, -1}, nullptr);
    // Cell 1 of chalk starts with no drawing; the brush itself must create one.
    ASSERT_EQ(chalk->GetDrawingAt(1), nullptr);
    Sweep(-20, 20, 0, [](double) { return 0.5f; });
    ASSERT_NE(chalk->GetDrawingAt(1), nullptr);
    GR_VectorDrawingObj* drawing = DrawingOf(chalk, 1);
    ASSERT_NE(drawing, nullptr);
    ASSERT_EQ(drawing->GetLayerCount(), 1u);
    EXPECT_EQ(BrushToolTestsFillAt(*drawing, World(POINT{0, 0})), kBrushToolTestsInk);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    // Creating the drawing and adding the stroke together make one undo step, titled "Create
    // Drawing".
    EXPECT_EQ(History().GetUndoTitle().str(), "Create Drawing");
}

class BrushToolTestsOverFills : public BrushToolTests {
protected:
    void SetUp() override
    {
        BrushToolTests::SetUp();
        drawing = DrawingOf(ink, 0);
        // Two layers: a wide red band below, a tall blue one above, crossing.
        DT_CurrentDrawingAccess setup;
        setup.SetDrawing(drawing);
        // The red band, colour 5, spans 120 × 40 units; the blue band, colour 6, spans 30 × 100
        // units and lies in the layer above. Where they cross, BrushToolTestsFillAt reports blue.
        std::vector<GR_StrokeData*> below{new GR_StrokeData(BrushToolTestsRect(-60, -20, 60, 20, 5))};
        setup.AddStrokesAsNewLayer(below, nullptr);
        std::vector<GR_StrokeData*> above{new GR_StrokeData(BrushToolTestsRect(-15, -50, 15, 50, 6))};
        setup.AddStrokesAsNewLayer(above, nullptr);
        before = DT_TestDrawingBytes(*drawing);
    }

    // The colour at each point of a grid over both bands.
    std::vector<uint64_t> Fills()
    {
        std::vector<uint64_t> fills;
        // 45 rows by 53 columns, 2,385 points in all. Every band edge is a multiple of 2.5, so the
        // 0.1 offset keeps each sample off an edge.
        for (double y = -55; y <= 55; y += 2.5)
            for (double x = -65; x <= 65; x += 2.5)
                fills.push_back(BrushToolTestsFillAt(*drawing, GR_Point2d(x + 0.1, y + 0.1)));
        return fills;
    }

    GR_VectorDrawingObj* drawing = nullptr;
    std::vector<std::string> before;
};

TEST_F(BrushToolTestsOverFills, TheEraserCutsItsStrokeOutOfEveryLayerInOneUndoStep)
{
    const std::vector<uint64_t> fillsBefore = Fills();
    manager->ActivateTool(kDT_ToolEraser);
    // Along y = 0 across both bands, 2 x 12 units wide.
    const POINT a = Device(-45, 0), b = Device(45, 0);
    // Both device ends share row a.y, so the erased path is horizontal at from.y.
    Sweep(a.x, b.x, a.y, [](double) { return 1.0f; }, 3);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Eraser Tool");

    const double tolerance = 1.5 * Pixel();
    const GR_Point2d from = World(a), to = World(b);
    const std::vector<uint64_t> fillsAfter = Fills();
    size_t i = 0;
    int erased = 0;
    for (double y = -55; y <= 55; y += 2.5)
        for (double x = -65; x <= 65; x += 2.5, ++i) {
            const GR_Point2d p(x + 0.1, y + 0.1);
            // Distance to the eraser's path.
            const double cx = std::clamp(p.x, std::min(from.x, to.x), std::max(from.x, to.x));
            const double d = std::hypot(p.x - cx, p.y - from.y);
            // Points within the tolerance of the eraser's radius of 12 are left unchecked. Points
            // nearer must be bare; points farther must keep their colour.
            if (d < kBrushToolTestsMax - tolerance) {
                EXPECT_EQ(fillsAfter[i], 0u) << x << "," << y;
                // Counts only points that had ink before, so bare background inside the eraser's
                // path adds nothing.
                erased += fillsBefore[i] != 0;
            } else if (d > kBrushToolTestsMax + tolerance) {
                EXPECT_EQ(fillsAfter[i], fillsBefore[i]) << x << "," << y;
            }
        }
    // Both bands lost area: the red where it lay bare, the blue above it.
    EXPECT_GT(erased, 100);

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(ink, 0)), before);
}

TEST_F(BrushToolTestsOverFills, TheEraserWithoutADrawingAndTheRepaintBrushChangeNothing)
{
    manager->ActivateTool(kDT_ToolRepaint);
    Sweep(-60, 60, 0, [](double t) { return float(t); });
    // The repaint brush leaves both the bytes and the undo history untouched.
    EXPECT_EQ(DT_TestDrawingBytes(*drawing), before);
    EXPECT_TRUE(History().IsUndoEmpty());
    // The repaint brush keeps its stroke until the next press.
    ASSERT_NE(Brush()->GetStroke(), nullptr);

    AS_GetCurrentCell().SetCell(1, 2);
    AS_GetCurrentCell().Broadcast(AS_CellIteratorObserverData{3, -1}, nullptr);
    manager->ActivateTool(kDT_ToolEraser);
    Sweep(-60, 60, 0, [](double) { return 1.0f; });
    // On an empty cell, the eraser creates no drawing and records no undo step.
    EXPECT_EQ(chalk->GetDrawingAt(1), nullptr);
    EXPECT_TRUE(History().IsUndoEmpty());
}

TEST_F(BrushToolTestsOverFills, TheEraserKeepsItsStrokeWithTheSmoothedPressures)
{
    // Two samples a and b: two passes of a five-sample average with the
    // ends repeated give (13a + 12b) / 25 and (12a + 13b) / 25.
    manager->ActivateTool(kDT_ToolEraser);
    Down(POINT{0, 0}, 0.2f);
    Drag(POINT{30, 0}, 0.8f);
    Up(POINT{30, 0});
    const GR_BrushPath* stroke = Brush()->GetStroke();
    ASSERT_NE(stroke, nullptr);
    ASSERT_EQ(stroke->Points().size(), 2u);
    // With a = 0.2 and b = 0.8: (2.6 + 9.6) / 25 = 0.488, and (2.4 + 10.4) / 25 = 0.512.
    EXPECT_NEAR(stroke->Points()[0].value, (13 * 0.2 + 12 * 0.8) / 25, 1e-6);
    EXPECT_NEAR(stroke->Points()[1].value, (12 * 0.2 + 13 * 0.8) / 25, 1e-6);
}

TEST_F(BrushToolTests, TheCursorOutlinesThePensSizeAtTheLastPressureInDevicePixels)
{
    manager->ActivateTool(kDT_ToolEraser);
    const double zoom = view.ops.GetZoom();
    for (double factor : {1.0, 2.5}) {
        SCOPED_TRACE(factor);
        // Each pass scales the zoom saved before the loop, so the second pass is 2.5 times the
        // original rather than 2.5 times the first.
        view.ops.SetZoom(zoom * factor);
        view.ops.UpdateViewMatrices();
        Down(POINT{0, 0}, 0.2f);
        Drag(POINT{5, 0}, 0.75f);
        const POINT at{5, 0};
        DT_CursorPtr handle = Brush()->UpdateCursorObject(*manager->GetCurrentContext(), &at);
        auto* cursor = dynamic_cast<DT_BrushCursor*>(handle.Get());
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->visible, 1);
        // 3 + 0.75 × 9 = 9.75 drawing units, converted to device pixels by dividing by Pixel().
        const double size = kBrushToolTestsMin + 0.75 * (kBrushToolTestsMax - kBrushToolTestsMin);
        EXPECT_NEAR(cursor->radius, size / Pixel(), 1e-3);
        EXPECT_EQ(cursor->color, Brush()->GetFeedbackColor());
        Up(at);
        handle = Brush()->UpdateCursorObject(*manager->GetCurrentContext(), &at);
        // After the release, the same cursor object comes back, hidden and carrying the eraser's
        // registered cursor.
        EXPECT_EQ(handle.Get(), cursor);
        EXPECT_EQ(cursor->visible, 0);
        EXPECT_EQ(cursor->GetHandle(), CursorRegistry_Find(DT_BrushSelectionTool::kEraserCursorId));
    }
}

TEST_F(BrushToolTests, EachDragEventPaintsItsNewSegmentsIntoTheViewWithBlendingOff)
{
    canvas.SetBlending(1);
    Down(POINT{0, 0}, 0.5f);
    canvas.log.clear();
    const POINT points[] = {POINT{10, 0}, POINT{20, 4}, POINT{30, 0}};
    const float pressures[] = {0.6f, 0.7f, 0.8f};
    // Sends three points in one event. The expected log shows one BeginDrawing and EndDrawing pair
    // around all three segments, with blending 0 during the drawing even though it was set to 1.
    manager->OnMouseEvent(kDT_MouseDrag, kDT_MouseLeft, points, pressures, 3, nullptr);
    EXPECT_EQ(canvas.Count("BeginDrawing none 0 blending 0"), 1);
    EXPECT_EQ(canvas.Count("EndDrawing 1"), 1);
    // One segment per point: a hull fan and its centre line.
    EXPECT_EQ(canvas.Count("DrawTriangleFan"), 3);
    // Blending must be back to what it was once the event is done.
    EXPECT_EQ(canvas.GetBlending(), 1);
    // Four points: the press plus the three dragged ones.
    EXPECT_EQ(Brush()->GetStroke()->path.PointCount(), 4);
    EXPECT_FLOAT_EQ(float(Brush()->GetPressure()), 0.8f);

    // A view that cannot draw now: the event's points are not recorded.
    canvas.beginSucceeds = false;
    Drag(POINT{40, 0}, 1.0f);
    // Refused drawing leaves the path at four points, and blending is still restored.
    EXPECT_EQ(Brush()->GetStroke()->path.PointCount(), 4);
    EXPECT_EQ(canvas.GetBlending(), 1);
    canvas.beginSucceeds = true;
    Up(POINT{40, 0});
}

TEST_F(BrushToolTests, TheLiveStrokeShowsInThePensColourTheBackgroundOrBlack)
{
    const uint32_t savedBackground = PR_Color::Instance().GetDrawingViewColor();
    // The expected eraser colour reads the value's bytes from the lowest: 0x11, 0x22, 0x33.
    PR_Color::Instance().SetDrawingViewColor(0x00332211u);
    // The view numbers its colours: the pen's shows as (1, 0, 0).
    CColorList numbered;
    GR_GraphicOpsColorTransform* savedTransform = view.ops.SetColorTransform(&numbered);
    struct Case {
        int32_t tool;
        CM_RGBA expected;
    };
    const Case cases[] = {
        {kDT_ToolBrush, CM_RGBA(1, 0, 0, 255)},
        {kDT_ToolEraser, CM_RGBA(0x11, 0x22, 0x33, 255)},
        {kDT_ToolRepaint, CM_RGBA(0, 0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        manager->ActivateTool(c.tool);
        Down(POINT{0, 0}, 0.5f);
        EXPECT_EQ(Brush()->GetFeedbackColor(), c.expected);
        Up(POINT{0, 0});
    }
    // The test uses EXPECT, not ASSERT, inside the loop, so these restores are always reached.
    PR_Color::Instance().SetDrawingViewColor(savedBackground);
    view.ops.SetColorTransform(savedTransform);
}

TEST(BrushCursor, DrawsACircleInTheInverseColourInsideTheRadius)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    cairo_t* cr = cairo_create(surface);
    DT_BrushCursor cursor(nullptr);
    cursor.color = CM_RGBA(255, 0, 255, 255);
    cursor.radius = 20.0f;
    cursor.Draw(cr, POINT{32, 32});
    EXPECT_FLOAT_EQ(cursor.lastRadius, 20.0f);
    // The surface is flushed before its memory is read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto pixel = [&](int x, int y) {
        uint32_t v;
        // Each ARGB32 pixel is read as one native 32-bit word: the mask 0x0000FF00 is green, and
        // 0x00FF00FF is red and blue.
        std::memcpy(&v, data + y * stride + x * 4, 4);
        return v;
    };
    // Green only (the inverse of magenta), on the circle of radius 18.5.
    const uint32_t onRing = pixel(32 + 18, 32) | pixel(32 + 19, 32);
    EXPECT_NE(onRing & 0x0000FF00u, 0u);
    EXPECT_EQ(onRing & 0x00FF00FFu, 0u);
    EXPECT_EQ(pixel(32, 32), 0u);
    EXPECT_EQ(pixel(32 + 22, 32), 0u);

    // Hidden, or of no size: nothing drawn, the radius still remembered.
    cursor.visible = 0;
    cursor.radius = 9.0f;
    // Clears the surface to transparent, then sets the operator back so the second Draw composites
    // as usual.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cursor.Draw(cr, POINT{32, 32});
    EXPECT_FLOAT_EQ(cursor.lastRadius, 9.0f);
    cairo_surface_flush(surface);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(pixel(x, y), 0u);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

} // namespace
