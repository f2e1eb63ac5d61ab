// The pencil through the drawing tool manager on a real project: synthetic
// mouse events, a recording canvas for the live drawing, the document's undo
// history; and drawing creation on demand, also where it must refuse.

#include "support/DrawToolTestSupport.h"
#include "support/DrawToolTestView.h"
#include "support/RecordingCanvas.h"

#include "Manager/DT_DrawingToolManager.h"
#include "Tools/DT_PenTool.h"
#include "Tools/DT_StandardToolFactory.h"

#include "Archive/DB_Exception.h"
#include "Color/GR_Color.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Files/CMemFile.h"
#include "Pen/GR_PenStyleObservable.h"
#include "Renderers/GR_LayerRenderer.h"
#include "Shared/AS_DrawingObjCreator.h"
#include "Storage/DB_AlertPanel.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Logs every stroke the canvas's stroke drawer is asked for.
class PencilToolTestsDrawer : public GR_LayerRenderer {
public:
    // Writes into a log it does not own; the canvas passes its own log, so stroke draws appear in
    // the same sequence as that canvas's begin and end entries.
    explicit PencilToolTestsDrawer(std::vector<std::string>* log) : m_log(log) {}
    void DrawLayer(GR_Layer*) override { m_log->push_back("DrawLayer"); }
    int32_t DrawStroke(const GR_BezierPath2d& path, const GR_LineStyle& style, double scale) override
    {
        // std::to_string of a double gives six decimals, so a three-point piece at unit scale with
        // line type 4 logs "DrawStroke 3 type 4 scale 1.000000", the exact string the drag test
        // expects.
        m_log->push_back("DrawStroke " + std::to_string(path.PointCount()) + " type " +
                         std::to_string(style.GetType()) + " scale " + std::to_string(scale));
        return 1;
    }
    int32_t DrawStrokeWithColor(const GR_BezierPath2d&, CM_RGBA, int32_t, double, double) override
    {
        m_log->push_back("DrawStrokeWithColor");
        return 1;
    }
    void DrawContour(const GR_Contour&, int32_t) override { m_log->push_back("DrawContour"); }
    void DrawStrokePath(const GR_VectorStroke&, int32_t) override { m_log->push_back("DrawStrokePath"); }
    void FillContour(CGraphicOps&, const GR_Contour&) override { m_log->push_back("FillContour"); }

private:
    std::vector<std::string>* m_log;
};

class PencilToolTestsCanvas : public RecordingCanvas {
public:
    // The drawer shares this canvas's log, so a live piece shows up between its BeginDrawing and
    // EndDrawing entries.
    PencilToolTestsCanvas() { InstallLayerRenderer(new PencilToolTestsDrawer(&log)); }
    bool BeginDrawing(const RECT* rect, int32_t clear) override
    {
        // Logged before the outcome is known, so a refused begin still leaves its entry in the
        // log.
        log.push_back(std::string("BeginDrawing ") + (rect ? "rect" : "none") + " " + std::to_string(clear));
        // When beginSucceeds is false the base BeginDrawing is never called (short-circuit) and
        // false goes back to the tool, which lets a test check what the tool does when the canvas
        // refuses.
        return beginSucceeds && RecordingCanvas::BeginDrawing(rect, clear);
    }
    void EndDrawing(int32_t swap) override
    {
        log.push_back("EndDrawing " + std::to_string(swap));
        RecordingCanvas::EndDrawing(swap);
    }
    // What the tool asked of the canvas: the manager's binding of the view
    // transformation to the canvas around each event left out.
    std::vector<std::string> ToolCalls() const
    {
        std::vector<std::string> calls;
        for (const std::string& call : log) {
            if (call != "SetProjectionMatrixNow" && call != "SetModelViewMatrixNow")
                calls.push_back(call);
        }
        return calls;
    }
    // Set to false by a test to make every later BeginDrawing fail until it is set back.
    bool beginSucceeds = true;
};


class PencilToolTestsAlerts : public DB_AlertPanel {
public:
    // Installs itself as the alert panel for as long as it lives and keeps the panel it replaced;
    // the destructor puts that one back, so alerts are caught only within the test's scope.
    PencilToolTestsAlerts() : m_previous(DB_SetAlertPanel(this)) {}
    ~PencilToolTestsAlerts() override { DB_SetAlertPanel(m_previous); }
    void RunCriticalAlert(const UT_String&, const UT_String& message, const UT_String&) override
    {
        // Only the message text is kept; tests count the entries to check that one refusal gives
        // exactly one alert.
        messages.push_back(message.str());
    }
    std::vector<std::string> messages;

private:
    DB_AlertPanel* m_previous;
};

// A drawing file that is there but cannot be read.
class PencilToolTestsUnreadable : public AS_DrawingObjCreator {
public:
    // Each new drawing is an empty vector drawing; only loading fails.
    GR_DrawingObj* CreateDrawingObject() override { return new GR_VectorDrawingObj(); }
    bool DrawingFileExists(const UT_String&) override { return true; }
    // Because the file always exists but loading always throws, a cell using this creator has a
    // file it can never load.
    void LoadDrawing(GR_DrawingObj&, const UT_String&) override { throw DB_Exception(); }
    void SaveDrawing(const GR_DrawingObj&, const UT_String&) override { ++saves; }
    UT_String GetFilePrefix() override { return "Ink"; }
    bool RemoveDrawingFile(const UT_String&) override { return true; }
    // Counts SaveDrawing calls.
    int saves = 0;
};

class PencilToolTests : public DT_DocumentFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the document with its ink and chalk columns exists before
        // the view and manager are bound to it.
        DT_DocumentFixture::SetUp();
        view.list.SetTarget(nullptr, &canvas);
        // A 200 by 200 device rectangle centred on the origin; the matrices are rebuilt right
        // after, so DeviceToWorld and the fitting tolerance follow it.
        view.ops.SetViewRect(RECT{-100, -100, 100, 100});
        view.ops.UpdateViewMatrices();
        // The pen is process-wide, so it is copied before any change and restored in TearDown;
        // otherwise later tests would inherit these values.
        savedPen = GR_PenStyleObservable::Instance().currentPen;
        CPenStyle& pen = GR_PenStyleObservable::Instance().currentPen;
        // These values come back in the tests: maxSize 12 and colorId 42 give the stroke style
        // GR_LineStyle(4, 42, 12.0), and smooth 2 matches the 2.0 passed to FittingTolerance.
        pen.maxSize = 12;
        pen.colorId = 42;
        pen.smooth = 2;
        // The factory is installed before the manager is acquired and the pencil activated, and
        // TearDown undoes these steps in reverse order.
        DT_SetToolFactory(&factory);
        manager = DT_DrawingToolManager::Acquire();
        manager->SetView(&view);
        manager->ActivateTool(kDT_ToolPencil);
    }

    void TearDown() override
    {
        DT_DrawingToolManager::Release();
        DT_SetToolFactory(nullptr);
        GR_PenStyleObservable::Instance().currentPen = savedPen;
        DT_DocumentFixture::TearDown();
    }

    void GoTo(int32_t frame, int32_t column)
    {
        // SetCell alone only moves the current cell; the Broadcast then notifies the cell's
        // observers of the move.
        AS_GetCurrentCell().SetCell(frame, column);
        AS_GetCurrentCell().Broadcast(AS_CellIteratorObserverData{3, -1}, nullptr);
    }

    void Down(POINT p)
    {
        const float pressure = 1.0f;
        manager->OnMouseEvent(kDT_MouseDown, kDT_MouseLeft, &p, &pressure, 1, nullptr);
    }
    void Drag(const std::vector<POINT>& points)
    {
        // One pressure per point, all full, so the pointer and pressure arrays have the same
        // length.
        const std::vector<float> pressures(points.size(), 1.0f);
        manager->OnMouseEvent(kDT_MouseDrag, kDT_MouseLeft, points.data(), pressures.data(),
                              int32_t(points.size()), nullptr);
    }
    // A release passes no pressure array.
    void Up(POINT p) { manager->OnMouseEvent(kDT_MouseUp, kDT_MouseLeft, &p, nullptr, 1, nullptr); }

    // A wavy gesture: the press point, then one drag event per point.
    std::vector<POINT> Gesture(int count = 60)
    {
        std::vector<POINT> points;
        // Example: i = 0 gives (-90, 0), and i = 10 gives (-60, lround(30 sin 1.5)) = (-60, 30);
        // with 60 points x ends at 87, still inside the view rectangle.
        for (int i = 0; i < count; ++i)
            points.push_back(POINT{-90 + 3 * i, int32_t(std::lround(30.0 * std::sin(i * 0.15)))});
        Down(points.front());
        for (size_t i = 1; i < points.size(); ++i)
            Drag({points[i]});
        Up(points.back());
        return points;
    }

    // Null when the current tool is not a DT_PenTool, which is why tests assert on it before using
    // it.
    DT_PenTool* Pencil() const { return dynamic_cast<DT_PenTool*>(manager->GetCurrentTool()); }

    PencilToolTestsCanvas canvas;
    DT_TestDrawingView view;
    DT_StandardToolFactory factory;
    DT_DrawingToolManager* manager = nullptr;
    CPenStyle savedPen;
};

TEST_F(PencilToolTests, AGestureBecomesOneFittedStrokeInANewTopLayerAndOneUndoStep)
{
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    std::vector<GR_StrokeData*> existing{new GR_StrokeData(DT_TestLine(-50, -50, 50, -50))};
    DT_CurrentDrawingAccess setup;
    setup.SetDrawing(drawing);
    // The drawing then has one layer, so the gesture's stroke is expected as a second layer at
    // index 1.
    setup.AddStrokesAsNewLayer(existing, nullptr);
    // Snapshot taken before the gesture, to compare against after Undo.
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);
    ASSERT_NE(Pencil(), nullptr);

    const std::vector<POINT> points = Gesture();
    ASSERT_EQ(drawing->GetLayerCount(), 2u);
    GR_Layer& top = *drawing->GetLayer(1);
    ASSERT_EQ(top.GetStrokeCount(), 1u);
    const GR_VectorStroke& stroke = **top.StrokesBegin();
    // The style follows the pen set in SetUp: maxSize 12 and colorId 42.
    EXPECT_TRUE(stroke.data.lineStyle == GR_LineStyle(4, 42, 12.0));
    // Every recorded position lies within the fitting tolerance of the
    // stroke (plus the grid the stroke is snapped to).
    const double tolerance = DT_PenTool::FittingTolerance(2.0, view.ops.GetPixelSizeLimited());
    // best starts far above any real distance and receives what FindNearest finds; its square root
    // is taken as the distance, and 1/512 of slack is allowed on top of the tolerance.
    for (const POINT& p : points) {
        const UT_Point world = view.ops.DeviceToWorld(p);
        double best = 1e300;
        double t = 0.0;
        ASSERT_TRUE(stroke.FindNearest(GR_Point2d(world.x, world.y), best, t));
        EXPECT_LE(std::sqrt(best), tolerance + 1.0 / 512.0) << p.x << "," << p.y;
    }
    // Fitting must compress: for 60 recorded positions the stroke keeps fewer than 30 anchors.
    EXPECT_LT(stroke.GetPath().AnchorCount(), int(points.size()) / 2);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Pencil Tool");
    // The recorded path is cleared once the stroke has been committed.
    EXPECT_TRUE(Pencil()->GetRecordedPath().points.empty());

    const std::vector<std::string> after = DT_TestDrawingBytes(*drawing);
    ASSERT_TRUE(History().Undo());
    // The drawing is looked up again after Undo and Redo rather than reusing drawing, so the byte
    // comparison uses whatever drawing the cell holds at that point.
    EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(ink, 0)), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(ink, 0)), after);
}

TEST_F(PencilToolTests, TheStrokeTakesThePensLineStyle)
{
    struct Case {
        int32_t maxSize;
        GR_LineStyle expected;
    };
    // With maxSize 0 the stroke gets type 3 and width 1.0; with maxSize 12 it gets type 4 and
    // width 12.0.
    const Case cases[] = {{0, GR_LineStyle(3, 42, 1.0)}, {12, GR_LineStyle(4, 42, 12.0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxSize);
        GR_PenStyleObservable::Instance().currentPen.maxSize = c.maxSize;
        // The pencil is activated again after each pen change, before the case's gesture.
        manager->ActivateTool(kDT_ToolPencil);
        GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
        // Both cases draw into the same drawing, so the new stroke is looked for in the layer just
        // above those already there.
        const size_t layers = drawing->GetLayerCount();
        Gesture(20);
        ASSERT_EQ(drawing->GetLayerCount(), layers + 1);
        const GR_VectorStroke& stroke = **drawing->GetLayer(uint32_t(layers))->StrokesBegin();
        EXPECT_TRUE(stroke.data.lineStyle == c.expected);
        EXPECT_EQ(stroke.data.lineStyle.GetWidth(), c.expected.GetWidth());
    }
}

TEST_F(PencilToolTests, AClickOrARestingPointerAddsNothing)
{
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    Down(POINT{10, 10});
    Up(POINT{10, 10});
    Down(POINT{10, 10});
    // Cleared after the second press, so only what the drag causes is checked.
    canvas.log.clear();
    Drag({POINT{10, 10}, POINT{10, 10}});
    // A drag that only repeats the press position draws nothing on the canvas.
    EXPECT_TRUE(canvas.ToolCalls().empty());
    Up(POINT{10, 10});
    EXPECT_EQ(drawing->GetLayerCount(), 0u);
    EXPECT_TRUE(History().IsUndoEmpty());
    EXPECT_TRUE(Pencil()->GetRecordedPath().points.empty());
}

TEST_F(PencilToolTests, EachDragDrawsOnlyItsNewPiecesStraightToTheCanvas)
{
    // Blending starts on, so the test can see the tool turn it off for the piece and turn it back
    // on afterwards.
    canvas.SetBlending(1);
    Down(POINT{0, 0});
    canvas.log.clear();
    // The repeated position is dropped: three points make the piece, the
    // last recorded one and two new ones.
    Drag({POINT{4, 0}, POINT{4, 0}, POINT{8, 2}});
    // The piece is drawn straight to the canvas: blending off, a begin with no rectangle and no
    // clear, one stroke through the stroke drawer, an end with swap 1, then blending restored.
    const std::vector<std::string> expected{"SetBlending(0)", "BeginDrawing none 0", "DrawStroke 3 type 4 scale 1.000000",
                                            "EndDrawing 1", "SetBlending(1)"};
    EXPECT_EQ(canvas.ToolCalls(), expected);
    // Nothing went through the canvas's recorded draw list; the piece reached the canvas only
    // through the stroke drawer.
    EXPECT_TRUE(canvas.draws.empty());
    // The press point plus (4, 0) and (8, 2); the repeated (4, 0) is not recorded.
    EXPECT_EQ(Pencil()->GetRecordedPath().points.size(), 3u);

    // With the begin refused, no stroke is drawn and EndDrawing is skipped, yet blending is still
    // restored and the point is still recorded (4 points).
    canvas.beginSucceeds = false;
    canvas.log.clear();
    Drag({POINT{12, 4}});
    const std::vector<std::string> refused{"SetBlending(0)", "BeginDrawing none 0", "SetBlending(1)"};
    EXPECT_EQ(canvas.ToolCalls(), refused);
    EXPECT_EQ(canvas.GetBlending(), 1);
    EXPECT_EQ(Pencil()->GetRecordedPath().points.size(), 4u);

    // A full redraw shows the whole recorded path.
    view.ops.SetCanvas(&canvas);
    canvas.log.clear();
    // DrawToolLayer draws through view.ops, which is pointed at the canvas only for this call and
    // detached again afterwards.
    manager->DrawToolLayer(view.ops);
    EXPECT_EQ(canvas.ToolCalls(), std::vector<std::string>{"DrawStroke 4 type 4 scale 1.000000"});
    view.ops.SetCanvas(nullptr);
    Up(POINT{12, 4});
}

TEST_F(PencilToolTests, AVeryLongGestureKeepsItsEndsPastTheSixteenBitAnchorRange)
{
    // 70,000 distinct positions along a flat zigzag.
    const int count = 70000;
    // The press position is the first recorded point.
    Down(POINT{-100, 0});
    std::vector<POINT> batch;
    POINT last{-100, 0};
    for (int i = 1; i < count; ++i) {
        // Integer halving gives each x twice while y alternates: i = 1 gives (-100, 1), i = 2
        // gives (-99, 0), and i = 69999 gives (34899, 1).
        last = POINT{-100 + i / 2, (i % 2) * 1};
        batch.push_back(last);
        // Sent in batches of 1000 points per drag event; 69999 points make 69 full batches and a
        // last batch of 999.
        if (batch.size() == 1000 || i == count - 1) {
            Drag(batch);
            batch.clear();
        }
    }
    const GR_BezierPath2d& recorded = Pencil()->GetRecordedPath();
    // However many positions arrive, the recorded path stays within kMaxRecordedPoints.
    ASSERT_LE(recorded.points.size(), DT_PenTool::kMaxRecordedPoints);
    // Anchor indices must rise strictly all along the path.
    for (size_t i = 1; i < recorded.anchors.size(); ++i)
        ASSERT_GT(recorded.anchors[i], recorded.anchors[i - 1]);
    const UT_Point end = view.ops.DeviceToWorld(last);
    // The last position is kept exactly, even though the path was capped.
    EXPECT_EQ(recorded.points.back().x, float(end.x));
    Up(last);

    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    ASSERT_EQ(drawing->GetLayerCount(), 1u);
    GR_Box2d box;
    for (GR_VectorStroke* s : drawing->GetLayer(0)->Strokes())
        box.AddBox(s->GetPointBounds());
    const UT_Point start = view.ops.DeviceToWorld(POINT{-100, 0});
    EXPECT_NEAR(box.minX, start.x, 1.0);
    // Together the committed strokes span from the press position to the last position, to within
    // one unit.
    EXPECT_NEAR(box.maxX, end.x, 1.0);
}

TEST_F(PencilToolTests, OnAnEmptyCellCreatingTheDrawingIsTheOnlyUndoStep)
{
    // Column 2 holds one drawing; its second frame is empty.
    GoTo(1, 2);
    // Precondition: the target cell holds no drawing yet.
    ASSERT_EQ(chalk->GetDrawingAt(1), nullptr);
    manager->ActivateTool(kDT_ToolPencil);
    Gesture(30);
    AS_DopeSheetDrawingObj* cell = chalk->GetDrawingAt(1);
    ASSERT_NE(cell, nullptr);
    GR_VectorDrawingObj* drawing = DrawingOf(chalk, 1);
    ASSERT_NE(drawing, nullptr);
    ASSERT_EQ(drawing->GetLayerCount(), 1u);
    EXPECT_EQ(drawing->GetLayer(0)->GetStrokeCount(), 1u);
    const std::vector<std::string> drawn = DT_TestDrawingBytes(*drawing);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    // A single undo step named after the creation covers both the new drawing and the first
    // stroke.
    EXPECT_EQ(History().GetUndoTitle().str(), "Create Drawing");

    ASSERT_TRUE(History().Undo());
    // Undo removes the created drawing from the cell altogether.
    EXPECT_EQ(chalk->GetDrawingAt(1), nullptr);
    ASSERT_TRUE(History().Redo());
    ASSERT_NE(DrawingOf(chalk, 1), nullptr);
    EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(chalk, 1)), drawn);

    // The next stroke on the same cell is a step of its own.
    Gesture(30);
    EXPECT_EQ(History().GetUndoTitle().str(), "Pencil Tool");
}

TEST_F(PencilToolTests, ACellWithoutContentGetsAnEmptyDrawingAndTheStrokeIsItsOwnStep)
{
    AS_DopeSheetDrawingObj* cell = ink->GetDrawingAt(2);
    // The cell object stays in the column but its drawing is unloaded, which the next assertion
    // confirms.
    cell->ClearDrawing();
    ASSERT_FALSE(cell->IsLoaded());
    GoTo(2, 0);
    manager->ActivateTool(kDT_ToolPencil);
    Gesture(20);
    ASSERT_TRUE(cell->IsLoaded());
    ASSERT_EQ(DrawingOf(ink, 2)->GetLayerCount(), 1u);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Pencil Tool");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(ink->GetDrawingAt(2), cell);
    // After Undo the cell is the same object and its drawing is empty, so loading the empty
    // drawing is kept and only the stroke is undone.
    EXPECT_EQ(DrawingOf(ink, 2)->GetLayerCount(), 0u);
}

TEST_F(PencilToolTests, ADrawingWhoseFileCannotBeReadIsNeitherReplacedNorEdited)
{
    AS_DopeSheetDrawingObj* cell = chalk->GetDrawingAt(0);
    PencilToolTestsUnreadable unreadable;
    cell->SetCreator(&unreadable);
    // Saved into a project, read back: the content stays in its file.
    auto* file = new CMemFile();
    {
        // The cell is saved through the unreadable creator, then read back from the bytes, so that
        // it has a file but no loaded content.
        DB_Archive out(file, DB_Archive::kModeFile);
        cell->Save(out);
        out.DetachFile();
    }
    std::vector<uint8_t> bytes(file->GetLength());
    file->SeekToBegin();
    file->Read(bytes.data(), uint32_t(bytes.size()));
    delete file;
    // The saved bytes are copied into a new read-only memory file that the archive reads from.
    auto* in = new CMemFile(std::make_shared<std::vector<uint8_t>>(bytes), 0);
    in->Open(O_RDONLY);
    {
        DB_Archive archive(in, DB_Archive::kModeFile);
        cell->Load(archive);
    }
    ASSERT_TRUE(cell->HasFile());
    // Precondition: the cell names a file but holds no loaded drawing, so the pencil has to try
    // loading it.
    ASSERT_FALSE(cell->IsLoaded());

    // Installed only now, so any alerts raised by the save and load above are not counted.
    PencilToolTestsAlerts alerts;
    GoTo(0, 2);
    manager->ActivateTool(kDT_ToolPencil);
    Gesture(20);
    EXPECT_FALSE(cell->IsLoaded());
    EXPECT_TRUE(cell->HasFile());
    EXPECT_TRUE(History().IsUndoEmpty());
    // The failed load is reported once; the drawing is neither replaced by a new one nor edited,
    // and no undo step is left.
    EXPECT_EQ(alerts.messages.size(), 1u);
    bool existed = false;
    // Returns false and sets existed to true: a drawing is present for the cell, but it cannot be
    // made available.
    EXPECT_FALSE(manager->CreateDrawingIfNeeded(&existed));
    EXPECT_TRUE(existed);
    EXPECT_FALSE(cell->IsLoaded());
}

TEST_F(PencilToolTests, AnAccessWithoutADrawingAddsAndRecordsNothing)
{
    // No drawing is ever set on this access, so every call below has nothing to act on.
    DT_CurrentDrawingAccess access;
    access.BeginCommand("Pencil Tool", nullptr, &History());
    std::vector<GR_StrokeData*> strokes{new GR_StrokeData(DT_TestLine(0, 0, 10, 10))};
    // Returns null and still empties the vector passed in.
    EXPECT_EQ(access.AddStrokesAsNewLayer(strokes, nullptr), nullptr);
    EXPECT_TRUE(strokes.empty());
    access.BeginEdit(1);
    EXPECT_EQ(access.InsertLayer(nullptr), nullptr);
    EXPECT_EQ(access.AddStroke(DT_TestLine(0, 0, 10, 10), nullptr), nullptr);
    access.EndEdit();
    access.EndCommand();
    // The command opened and closed without a drawing leaves no undo step.
    EXPECT_TRUE(History().IsUndoEmpty());
}

} // namespace

// A canvas made without a stroke drawer (an offscreen one) draws no live
// pieces and no feedback, but the stroke is still added.
TEST_F(PencilToolTests, ACanvasWithoutAStrokeDrawerStillTakesTheStroke)
{
    // A plain RecordingCanvas with no stroke drawer installed replaces the fixture canvas as the
    // target.
    RecordingCanvas bare;
    view.list.SetTarget(nullptr, &bare);
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    Down(POINT{0, 0});
    Drag({POINT{4, 0}, POINT{8, 2}, POINT{12, 6}});
    ASSERT_NE(Pencil(), nullptr);
    // A copy of the view's ops, so the bare canvas is attached only for the feedback call.
    CGraphicOps ops = view.ops;
    ops.SetCanvas(&bare);
    Pencil()->DrawFeedback(ops);
    Up(POINT{12, 6});
    EXPECT_EQ(drawing->GetLayerCount(), 1u);
    EXPECT_EQ(History().GetUndoCount(), 1u);
    // The fixture canvas is put back as the target.
    view.list.SetTarget(nullptr, &canvas);
}

// A closed outline from (x0, y0) to (x1, y1), drawn anticlockwise so that
// its fill is on the strokes' left; no fill when `fill` is 0.
std::vector<GR_StrokeData> PencilToolTestsBox(double x0, double y0, double x1, double y1, uint64_t fill,
                                              uint8_t type = 3)
{
    const GR_Point2d c[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    GR_ColorRef paint;
    // With fill 0 paint is left as constructed, which is how the unfilled case is expressed.
    if (fill)
        paint = GR_ColorRef(new GR_Color(fill));
    std::vector<GR_StrokeData> sides;
    for (int i = 0; i < 4; ++i) {
        sides.push_back(DT_TestLine(c[i].x, c[i].y, c[i + 1].x, c[i + 1].y, type));
        // Every side carries the same paint on its left.
        sides.back().leftColor = paint;
    }
    return sides;
}

// The merge keeps the layer below and moves only the new stroke into it:
// in every case the same drawing as merging both top layers into a new one
// (what every pen-up did before), in one undo step that undoes and redoes
// exactly.
TEST_F(PencilToolTests, MergeToTopLayerGivesTheDrawingOfMergingBothLayers)
{
    using Layers = std::vector<std::vector<GR_StrokeData>>;
    struct Case {
        const char* what;
        Layers layers; // bottom first
        std::vector<POINT> gesture;
    };
    // Thirteen points at x = -60, -50, ..., 60 along one row.
    auto across = [](int32_t y) {
        std::vector<POINT> points;
        for (int32_t x = -60; x <= 60; x += 10)
            points.push_back(POINT{x, y});
        return points;
    };
    auto concat = [](std::vector<GR_StrokeData> a, const std::vector<GR_StrokeData>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"two lines crossed", {{DT_TestLine(0, -80, 0, 80), DT_TestLine(30, -80, 30, 80)}}, across(5)},
        {"a filled box crossed", {PencilToolTestsBox(-30, -30, 30, 30, 42)}, across(5)},
        {"a filled box under a filled box, the top one crossed",
         {PencilToolTestsBox(-50, -50, 50, 50, 7), PencilToolTestsBox(-30, -30, 30, 30, 42)},
         across(5)},
        {"two filled boxes side by side, both crossed",
         {concat(PencilToolTestsBox(-50, -20, -10, 20, 7), PencilToolTestsBox(10, -20, 50, 20, 42))},
         across(0)},
        {"a box with a filled island, the island crossed",
         {concat(PencilToolTestsBox(-55, -55, 55, 55, 7), PencilToolTestsBox(-20, -20, 20, 20, 42))},
         {POINT{-15, -30}, POINT{-5, -10}, POINT{5, 10}, POINT{15, 30}}},
        {"a stroke inside a filled box, crossing nothing",
         {PencilToolTestsBox(-50, -50, 50, 50, 42)},
         {POINT{-20, 0}, POINT{-10, 4}, POINT{0, 0}, POINT{10, -4}, POINT{20, 0}}},
        {"auxiliary lines crossed", {{DT_TestLine(0, -80, 0, 80, 2), DT_TestLine(20, -80, 20, 80, 1)}}, across(5)},
        {"an invisible boundary of a fill crossed", {PencilToolTestsBox(-30, -30, 30, 30, 42, 0)}, across(5)},
        {"far from everything", {PencilToolTestsBox(-90, -90, -70, -70, 42)}, across(40)},
    };
    auto drawOnto = [this](const Case& c, bool merge, std::vector<std::string>& before) {
        // Made before the old one goes, so that the access cannot take it
        // for the drawing it indexed last.
        auto* fresh = new GR_VectorDrawingObj();
        ink->GetDrawingAt(0)->SetDrawing(fresh);
        DT_CurrentDrawingAccess setup;
        setup.SetDrawing(fresh);
        for (const std::vector<GR_StrokeData>& layer : c.layers) {
            std::vector<GR_StrokeData*> strokes;
            for (const GR_StrokeData& data : layer)
                strokes.push_back(new GR_StrokeData(data));
            // Layers are added bottom first, each group of strokes as one new top layer.
            setup.AddStrokesAsNewLayer(strokes, nullptr);
        }
        // The history is cleared after the setup, so only the gesture's own step is counted and
        // undone.
        History().ClearUndo();
        History().ClearRedo();
        before = DT_TestDrawingBytes(*fresh);
        // The option is reset right after the gesture, so the next run starts with merging off.
        manager->GetOptions().mergeToTopLayer = merge ? 1 : 0;
        Down(c.gesture.front());
        for (size_t i = 1; i < c.gesture.size(); ++i)
            Drag({c.gesture[i]});
        Up(c.gesture.back());
        manager->GetOptions().mergeToTopLayer = 0;
        return fresh;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> before;
        // The reference run: without merging, the gesture adds one new top layer, and the two top
        // layers are then merged explicitly.
        GR_VectorDrawingObj* expected = drawOnto(c, false, before);
        const size_t layers = expected->GetLayerCount();
        ASSERT_EQ(layers, c.layers.size() + 1);
        DT_CurrentDrawingAccess merger;
        merger.SetDrawing(expected);
        // Both the new top layer and the one directly below it.
        DT_CurrentDrawingAccess::LayerSet topTwo{expected->GetLayer(uint32_t(layers - 1)),
                                                 expected->GetLayer(uint32_t(layers - 2))};
        merger.MergeLayers(topTwo);
        // Merging the two layers brings the count back to the number of setup layers.
        ASSERT_EQ(expected->GetLayerCount(), c.layers.size());
        const std::vector<std::string> merged = DT_TestDrawingBytes(*expected);

        GR_VectorDrawingObj* drawing = drawOnto(c, true, before);
        EXPECT_TRUE(DT_TestDrawingBytes(*drawing) == merged);
        EXPECT_EQ(drawing->GetLayerCount(), c.layers.size());
        GR_LoadReport report;
        // The merged drawing must also come out the same after being written and read back.
        EXPECT_TRUE(DT_TestReopenedDrawingBytes(*drawing, report) == merged);
        ASSERT_EQ(History().GetUndoCount(), 1u);
        EXPECT_EQ(History().GetUndoTitle().str(), "Pencil Tool");
        ASSERT_TRUE(History().Undo());
        EXPECT_TRUE(DT_TestDrawingBytes(*DrawingOf(ink, 0)) == before);
        ASSERT_TRUE(History().Redo());
        EXPECT_TRUE(DT_TestDrawingBytes(*DrawingOf(ink, 0)) == merged);
    }
}
