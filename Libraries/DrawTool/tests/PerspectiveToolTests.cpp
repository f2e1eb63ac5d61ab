// The perspective tool through the drawing tool manager on a real project:
// synthetic mouse events, the document's history and the layers' bytes.
// A dragged lattice corner deforms the selection by the bilinear map from
// the lattice as first laid out; later drags start again from the shapes
// as first selected.

#include "support/DrawToolTestSupport.h"
#include "support/DrawToolTestView.h"
#include "support/RecordingCanvas.h"

#include "Manager/DT_DrawingToolManager.h"
#include "Tools/DT_LatticeTool.h"
#include "Tools/DT_StandardToolFactory.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Cursors/CursorRegistry.h"
#include "Events/NSEventModifiers.h"
#include "Interface/MessagePanel.h"
#include "Renderers/GR_LayerRenderer.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

class PerspectiveToolTestsCursor : public NSCursor {};

struct PerspectiveToolTestsRegistry {
    std::vector<std::pair<NSCursorRef, uint32_t>> entries;
    size_t next = 0;
};

int PerspectiveToolTestsNextCursor(NSCursorRef* cursor, uint32_t* id, void* context)
{
    auto* list = static_cast<PerspectiveToolTestsRegistry*>(context);
    if (list->next == list->entries.size())
        return 0;
    *cursor = list->entries[list->next].first;
    *id = list->entries[list->next].second;
    ++list->next;
    return 1;
}

void PerspectiveToolTestsDropCursor(NSCursorRef cursor, uint32_t, void*) { cursor->release(); }

// Keeps the paths drawn in one colour: the deformed preview.
class PerspectiveToolTestsDrawer : public GR_LayerRenderer {
public:
    void DrawLayer(GR_Layer*) override {}
    int32_t DrawStroke(const GR_BezierPath2d&, const GR_LineStyle&, double) override { return 1; }
    int32_t DrawStrokeWithColor(const GR_BezierPath2d& path, CM_RGBA color, int32_t, double, double) override
    {
        paths.push_back(path);
        colors.push_back(color);
        return 1;
    }
    void DrawContour(const GR_Contour&, int32_t) override {}
    void DrawStrokePath(const GR_VectorStroke&, int32_t) override {}
    void FillContour(CGraphicOps&, const GR_Contour&) override {}
    std::vector<GR_BezierPath2d> paths;
    std::vector<CM_RGBA> colors;
};

class PerspectiveToolTestsCanvas : public RecordingCanvas {
public:
    PerspectiveToolTestsCanvas() : drawer(new PerspectiveToolTestsDrawer) { InstallLayerRenderer(drawer); }
    PerspectiveToolTestsDrawer* drawer;
};

using PerspectiveToolTestsPoints = std::vector<GR_Point2d>;

class PerspectiveToolTests : public DT_DocumentFixture {
protected:
    void SetUp() override
    {
        DT_DocumentFixture::SetUp();
        NSEventRef_clearCurrentEvent();
        for (uint32_t id = 7000; id < 7100; ++id)
            registry.entries.emplace_back(new PerspectiveToolTestsCursor, id);
        CursorRegistry_Load(PerspectiveToolTestsNextCursor, &registry);
        view.list.SetTarget(nullptr, &canvas);
        view.ops.SetViewRect(RECT{-100, -100, 100, 100});
        view.ops.UpdateViewMatrices();
        DT_SetToolFactory(&factory);
        manager = DT_DrawingToolManager::Acquire();
        manager->SetView(&view);
        manager->ActivateTool(kDT_ToolPerspective);
        drawing = DrawingOf(ink, 0);
    }

    void TearDown() override
    {
        DT_DrawingToolManager::Release();
        DT_SetToolFactory(nullptr);
        CursorRegistry_Unload(PerspectiveToolTestsDropCursor, nullptr);
        NSEventRef_clearCurrentEvent();
        DT_DocumentFixture::TearDown();
    }

    DT_LatticeTool* Tool() const { return dynamic_cast<DT_LatticeTool*>(manager->GetCurrentTool()); }

    // One new top layer per group of strokes.
    void AddLayers(const std::vector<std::vector<GR_StrokeData>>& layers)
    {
        DT_CurrentDrawingAccess setup;
        setup.SetDrawing(drawing);
        for (const std::vector<GR_StrokeData>& strokes : layers) {
            std::vector<GR_StrokeData*> data;
            for (const GR_StrokeData& s : strokes)
                data.push_back(new GR_StrokeData(s));
            ASSERT_NE(setup.AddStrokesAsNewLayer(data, nullptr), nullptr);
            for (GR_StrokeData* s : data)
                delete s;
        }
    }

    POINT At(const GR_Point2d& w) const { return view.ops.WorldToDeviceRounded(w.x, w.y); }
    static POINT Offset(POINT p, int32_t dx, int32_t dy) { return POINT{p.x + dx, p.y + dy}; }

    void Hold(uint32_t hostModifiers) { NSEventRef_setCurrentEventModifiers(hostModifiers); }
    void Down(POINT p)
    {
        const float pressure = 1.0f;
        manager->OnMouseEvent(kDT_MouseDown, kDT_MouseLeft, &p, &pressure, 1, nullptr);
    }
    void Drag(POINT p)
    {
        const float pressure = 1.0f;
        manager->OnMouseEvent(kDT_MouseDrag, kDT_MouseLeft, &p, &pressure, 1, nullptr);
    }
    void Up(POINT p) { manager->OnMouseEvent(kDT_MouseUp, kDT_MouseLeft, &p, nullptr, 1, nullptr); }
    void Click(POINT p, uint32_t hostModifiers = 0)
    {
        Hold(hostModifiers);
        Down(p);
        Up(p);
        Hold(0);
    }
    void DragFromTo(POINT from, POINT to)
    {
        Down(from);
        Drag(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
        Drag(to);
        Up(to);
    }
    // Drags lattice corner `corner` by (dx, dy) pixels.
    void DragCorner(int corner, int32_t dx, int32_t dy)
    {
        const POINT from = At(Tool()->GetLattice().Corners().at(size_t(corner)));
        DragFromTo(from, Offset(from, dx, dy));
    }

    // The bilinear map, worked out here on its own, of a point of the
    // axis-aligned rectangle `reference` onto the quadrilateral whose
    // corners lie where the rectangle's corners were moved to: the corner
    // of the rectangle at (x, y) went to moved(x, y).
    static GR_Point2d Bilinear(const PerspectiveToolTestsPoints& reference, const PerspectiveToolTestsPoints& moved,
                               const GR_Point2d& p)
    {
        double minX = reference[0].x, maxX = minX, minY = reference[0].y, maxY = minY;
        for (const GR_Point2d& r : reference) {
            minX = std::min(minX, r.x), maxX = std::max(maxX, r.x);
            minY = std::min(minY, r.y), maxY = std::max(maxY, r.y);
        }
        const auto at = [&](double x, double y) {
            for (size_t i = 0; i < reference.size(); ++i)
                if (reference[i].x == x && reference[i].y == y)
                    return moved[i];
            ADD_FAILURE() << "the reference lattice is no rectangle";
            return GR_Point2d(0, 0);
        };
        const double s = (p.x - minX) / (maxX - minX), t = (p.y - minY) / (maxY - minY);
        const GR_Point2d low = (1 - s) * at(minX, minY) + s * at(maxX, minY);
        const GR_Point2d high = (1 - s) * at(minX, maxY) + s * at(maxX, maxY);
        return (1 - t) * low + t * high;
    }

    static PerspectiveToolTestsPoints PointsOf(const GR_BezierPath2d& path)
    {
        PerspectiveToolTestsPoints points;
        for (const UT_Point2f& p : path.points)
            points.emplace_back(p.x, p.y);
        return points;
    }

    // Every stroke of the drawing, by layer.
    std::vector<std::pair<int, PerspectiveToolTestsPoints>> Strokes() const
    {
        std::vector<std::pair<int, PerspectiveToolTestsPoints>> all;
        for (size_t i = 0; i < drawing->GetLayerCount(); ++i)
            for (GR_VectorStroke* s : drawing->GetLayer(uint32_t(i))->Strokes())
                all.emplace_back(int(i), PointsOf(s->GetPath()));
        return all;
    }

    // The layer holding a stroke through exactly these points (within the
    // 1/1024 grid and float storage), or -1.
    int LayerWith(const PerspectiveToolTestsPoints& expected) const
    {
        for (const auto& [layer, points] : Strokes()) {
            if (points.size() != expected.size())
                continue;
            bool same = true;
            for (size_t i = 0; i < points.size() && same; ++i)
                same = std::abs(points[i].x - expected[i].x) < 2e-3 && std::abs(points[i].y - expected[i].y) < 2e-3;
            if (same)
                return layer;
        }
        return -1;
    }

    PerspectiveToolTestsPoints Mapped(const PerspectiveToolTestsPoints& original) const
    {
        const DT_SelectableLatticeManipulator& lattice = Tool()->GetLattice();
        PerspectiveToolTestsPoints out;
        for (const GR_Point2d& p : original)
            out.push_back(Bilinear(lattice.ReferenceCorners(), lattice.Corners(), p));
        return out;
    }

    PerspectiveToolTestsRegistry registry;
    PerspectiveToolTestsCanvas canvas;
    DT_TestDrawingView view;
    DT_StandardToolFactory factory;
    DT_DrawingToolManager* manager = nullptr;
    GR_VectorDrawingObj* drawing = nullptr;
};

const PerspectiveToolTestsPoints kPerspectiveToolZigzag{{-30, -20}, {0, 25}, {30, -10}};

} // namespace

TEST_F(PerspectiveToolTests, ADraggedCornerMapsTheSelectionBilinearlyInOneUndoStep)
{
    AddLayers({{DT_TestPolyline(kPerspectiveToolZigzag)}, {DT_TestLine(-40, 60, 40, 60)}});
    ASSERT_NE(Tool(), nullptr);
    const PerspectiveToolTestsPoints original = PointsOf(DT_TestPolyline(kPerspectiveToolZigzag).path);
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);
    Click(At({-15, 2.5}));
    ASSERT_TRUE(Tool()->HasSelection());
    const PerspectiveToolTestsPoints reference = Tool()->GetLattice().Corners();
    ASSERT_EQ(reference.size(), 4u);

    // Two pixels is still a click: nothing moves, nothing is recorded.
    DragCorner(2, 2, -2);
    EXPECT_TRUE(History().IsUndoEmpty());
    EXPECT_EQ(DT_TestDrawingBytes(*drawing), before);

    DragCorner(2, 12, -7);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Perspective Tool");
    const PerspectiveToolTestsPoints moved = Tool()->GetLattice().Corners();
    ASSERT_EQ(Tool()->GetLattice().ReferenceCorners(), reference);
    // Only corner 2 moved, by the pointer's world displacement.
    const GR_Point2d shift = view.ops.DeviceToWorld(GR_Point2d(12, -7)) - view.ops.DeviceToWorld(GR_Point2d(0, 0));
    for (size_t i = 0; i < 4; ++i) {
        const GR_Point2d d = moved[i] - reference[i];
        EXPECT_NEAR(d.x, i == 2 ? shift.x : 0.0, 1e-9) << i;
        EXPECT_NEAR(d.y, i == 2 ? shift.y : 0.0, 1e-9) << i;
    }
    PerspectiveToolTestsPoints expected;
    for (const GR_Point2d& p : original)
        expected.push_back(Bilinear(reference, moved, p));
    EXPECT_GE(LayerWith(expected), 0) << "the deformed stroke is in the drawing";
    EXPECT_EQ(LayerWith(original), -1) << "the source is gone";
    EXPECT_EQ(Strokes().size(), 2u);
    EXPECT_EQ(LayerWith(PointsOf(DT_TestLine(-40, 60, 40, 60).path)), drawing->GetLayerCount() - 1);
    EXPECT_EQ(Tool()->GetDragState(), DT_LatticeTool::kCommitted);

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DT_TestDrawingBytes(*drawing), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_GE(LayerWith(expected), 0);
}

// The second drag deforms the shapes as first selected through the final
// lattice, not the first result: a bilinear map of a bilinear map is not
// the bilinear map of the end lattice, so the difference is whole units.
TEST_F(PerspectiveToolTests, TwoDragsEqualOneDragToTheFinalLattice)
{
    AddLayers({{DT_TestPolyline(kPerspectiveToolZigzag), DT_TestLine(-40, 60, 40, 60)}});
    const PerspectiveToolTestsPoints original = PointsOf(DT_TestPolyline(kPerspectiveToolZigzag).path);
    Click(At({-15, 2.5}));
    DragCorner(2, 15, -10);
    const PerspectiveToolTestsPoints first = Mapped(original);
    ASSERT_GE(LayerWith(first), 0);
    DragCorner(0, -12, 9);
    DragCorner(3, 6, 14);
    ASSERT_EQ(History().GetUndoCount(), 3u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Perspective Tool");
    EXPECT_GE(LayerWith(Mapped(original)), 0);
    EXPECT_EQ(LayerWith(first), -1) << "the first result was replaced";
    EXPECT_EQ(Strokes().size(), 2u) << "one deformed copy and the untouched line";
    EXPECT_GE(LayerWith(PointsOf(DT_TestLine(-40, 60, 40, 60).path)), 0);

    // Undo of the last step brings back the lattice from before that drag.
    const PerspectiveToolTestsPoints beforeLast = Tool()->GetLattice().PreviousCorners();
    ASSERT_TRUE(History().Undo());
    ASSERT_NE(Tool(), nullptr);
    EXPECT_EQ(Tool()->GetLattice().Corners(), beforeLast);
}

// Strokes in layers 0 and 2 of three, each layer keeping another stroke:
// the copies go in from the top down (above 2, then above 0), so the new
// layers are 1 and 4 and the kept copies are keyed by their sources' new
// places, 0 and 3.
TEST_F(PerspectiveToolTests, SelectionsInSeveralLayersKeepTheirSourcesKeys)
{
    AddLayers({{DT_TestLine(-40, 0, -10, 0), DT_TestLine(-40, -60, -10, -60)},
               {DT_TestLine(-40, 40, -10, 40)},
               {DT_TestLine(10, -30, 40, -30), DT_TestLine(10, 60, 40, 60)}});
    Click(At({-25, 0}));
    Click(At({25, -30}), kNSHostShift);
    DragCorner(1, -10, -10);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    ASSERT_EQ(drawing->GetLayerCount(), 5u);
    std::set<uint32_t> keys;
    for (const auto& [key, strokes] : Tool()->GetCopies())
        keys.insert(key);
    EXPECT_EQ(keys, (std::set<uint32_t>{0, 3}));
    std::set<int> selected;
    for (const auto& e : Tool()->GetSelection().GetStrokes())
        selected.insert(int(drawing->GetLayerIndex(e.layer)));
    EXPECT_EQ(selected, (std::set<int>{1, 4}));
    EXPECT_EQ(LayerWith(PointsOf(DT_TestLine(-40, 40, -10, 40).path)), 2);

    // Escape forgets everything.
    EXPECT_TRUE(manager->OnKeyDown(53, 1, 0));
    EXPECT_FALSE(Tool()->HasSelection());
    EXPECT_TRUE(Tool()->GetCopies().empty());
    EXPECT_TRUE(Tool()->GetLattice().Corners().empty());
    EXPECT_EQ(Tool()->GetDragState(), DT_LatticeTool::kNoDrag);
}

// While a corner is held the view shows the selection deformed through the
// lattice, in the lattice's blue, and the lattice's four edges.
TEST_F(PerspectiveToolTests, ThePreviewIsTheSelectionThroughTheDraggedLattice)
{
    AddLayers({{DT_TestPolyline(kPerspectiveToolZigzag)}});
    const PerspectiveToolTestsPoints original = PointsOf(DT_TestPolyline(kPerspectiveToolZigzag).path);
    Click(At({-15, 2.5}));
    const POINT from = At(Tool()->GetLattice().Corners().at(3));
    Down(from);
    Drag(Offset(from, 20, 8));
    canvas.drawer->paths.clear();
    canvas.draws.clear();
    CGraphicOps ops = view.ops;
    ops.SetCanvas(&canvas);
    Tool()->DrawFeedback(ops);
    ASSERT_EQ(canvas.drawer->paths.size(), 1u);
    EXPECT_EQ(canvas.drawer->colors[0], CM_RGBA(0x40, 0x80, 0xFF, 0xFF));
    const PerspectiveToolTestsPoints shown = PointsOf(canvas.drawer->paths[0]);
    const PerspectiveToolTestsPoints expected = Mapped(original);
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_NEAR(shown[i].x, expected[i].x, 2e-3) << i;
        EXPECT_NEAR(shown[i].y, expected[i].y, 2e-3) << i;
    }
    size_t edges = 0;
    for (const RecordedDraw& d : canvas.draws)
        edges += d.op == "DrawLineStrip" && d.vertices.size() == 2 ? 1 : 0;
    EXPECT_EQ(edges, 4u);
    Up(Offset(from, 20, 8));
    EXPECT_GE(LayerWith(expected), 0) << "the commit equals the preview";
}

// A corner dragged so far that the deformed selection would reach beyond
// the drawing range: refused with one message, the drawing, its file and
// the history unchanged, and the lattice back where it was.
TEST_F(PerspectiveToolTests, ADragBeyondTheDrawingRangeIsRefusedAndChangesNothing)
{
    std::vector<std::string> alerts;
    const MessagePanelPresenter previous = MessagePanel_SetPresenter([&alerts](const MessagePanelRequest& request) {
        alerts.push_back(request.message);
        return 1;
    });
    view.ops.SetZoom(1.0e-6);
    view.ops.UpdateViewMatrices();
    PerspectiveToolTestsPoints zigzag;
    for (const GR_Point2d& p : kPerspectiveToolZigzag)
        zigzag.push_back(5.0e5 * p);
    AddLayers({{DT_TestPolyline(zigzag)}});
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);
    Click(At(0.5 * (zigzag[0] + zigzag[1])));
    ASSERT_TRUE(Tool()->HasSelection());
    const PerspectiveToolTestsPoints reference = Tool()->GetLattice().Corners();
    ASSERT_EQ(reference.size(), 4u);

    DragCorner(2, 12, -7);
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(DT_TestDrawingBytes(*drawing) == before);
    GR_LoadReport report;
    EXPECT_TRUE(DT_TestReopenedDrawingBytes(*drawing, report) == before);
    EXPECT_TRUE(History().IsUndoEmpty());
    EXPECT_EQ(Tool()->GetLattice().Corners(), reference);
    EXPECT_TRUE(Tool()->HasSelection());
    MessagePanel_SetPresenter(previous);
}
