// The select tool through the drawing tool manager on a real project:
// synthetic mouse and key events, the document's undo history and the
// layers' stored bytes. Clicks and outlines choose strokes; drags move,
// copy, scale and rotate them as one named undo step; copies land directly
// above their own source layers; the arrows nudge along the screen.

#include "support/DrawToolTestSupport.h"
#include "support/DrawToolTestView.h"
#include "support/RecordingCanvas.h"

#include "Manager/DT_DrawingToolManager.h"
#include "Pen/GR_PenStyleObservable.h"
#include "Recorders/DT_BezierPathRecorder.h"
#include "Selection/DT_DrawingSelection.h"
#include "Tools/CSelectTool.h"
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
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

class SelectToolTestsCursor : public NSCursor {};

struct SelectToolTestsRegistry {
    std::vector<std::pair<NSCursorRef, uint32_t>> entries;
    size_t next = 0;
};

int SelectToolTestsNextCursor(NSCursorRef* cursor, uint32_t* id, void* context)
{
    auto* list = static_cast<SelectToolTestsRegistry*>(context);
    if (list->next == list->entries.size())
        return 0;
    *cursor = list->entries[list->next].first;
    *id = list->entries[list->next].second;
    ++list->next;
    return 1;
}

void SelectToolTestsDropCursor(NSCursorRef cursor, uint32_t, void*) { cursor->release(); }

// Draws nothing: the highlighted selection and the drag preview only need
// a stroke drawer to talk to.
class SelectToolTestsDrawer : public GR_LayerRenderer {
public:
    void DrawLayer(GR_Layer*) override {}
    int32_t DrawStroke(const GR_BezierPath2d&, const GR_LineStyle&, double) override { return 1; }
    int32_t DrawStrokeWithColor(const GR_BezierPath2d&, CM_RGBA, int32_t, double, double) override { return 1; }
    void DrawContour(const GR_Contour&, int32_t) override { ++contours; }
    void DrawStrokePath(const GR_VectorStroke&, int32_t) override { ++paths; }
    void FillContour(CGraphicOps&, const GR_Contour&) override {}
    int contours = 0;
    int paths = 0;
};

// Counts the overlays the tool opens and closes.
class SelectToolTestsCanvas : public RecordingCanvas {
public:
    SelectToolTestsCanvas() : drawer(new SelectToolTestsDrawer) { InstallLayerRenderer(drawer); }
    SelectToolTestsDrawer* drawer;
    void SaveBackground() override { ++saves; }
    void DiscardBackground() override { ++discards; }
    int saves = 0;
    int discards = 0;
};

class SelectToolTests : public DT_DocumentFixture {
protected:
    void SetUp() override
    {
        DT_DocumentFixture::SetUp();
        // A selection hands its line width to the pen: the next test gets
        // the pen it had.
        savedPen = GR_PenStyleObservable::Instance().currentPen;
        NSEventRef_clearCurrentEvent();
        for (uint32_t id = 7000; id < 7100; ++id)
            registry.entries.emplace_back(new SelectToolTestsCursor, id);
        for (uint32_t id = 32642; id <= 32645; ++id)
            registry.entries.emplace_back(new SelectToolTestsCursor, id);
        CursorRegistry_Load(SelectToolTestsNextCursor, &registry);
        view.list.SetTarget(nullptr, &canvas);
        view.ops.SetViewRect(RECT{-100, -100, 100, 100});
        view.ops.UpdateViewMatrices();
        DT_SetToolFactory(&factory);
        manager = DT_DrawingToolManager::Acquire();
        manager->SetView(&view);
        manager->ActivateTool(kDT_ToolSelect);
        drawing = DrawingOf(ink, 0);
    }

    void TearDown() override
    {
        DT_DrawingToolManager::Release();
        DT_SetToolFactory(nullptr);
        CursorRegistry_Unload(SelectToolTestsDropCursor, nullptr);
        NSEventRef_clearCurrentEvent();
        GR_PenStyleObservable::Instance().currentPen = savedPen;
        DT_DocumentFixture::TearDown();
    }

    CSelectTool* Tool() const { return dynamic_cast<CSelectTool*>(manager->GetCurrentTool()); }
    DT_DrawingSelection& Selection() { return manager->GetSelection().GetDrawingSelection(); }

    // One new top layer per line.
    void AddLayers(const std::vector<GR_StrokeData>& lines)
    {
        DT_CurrentDrawingAccess setup;
        setup.SetDrawing(drawing);
        for (const GR_StrokeData& line : lines) {
            std::vector<GR_StrokeData*> one{new GR_StrokeData(line)};
            ASSERT_NE(setup.AddStrokesAsNewLayer(one, nullptr), nullptr);
        }
    }

    POINT At(double x, double y) const { return view.ops.WorldToDeviceRounded(x, y); }
    static POINT Offset(POINT p, int32_t dx, int32_t dy) { return POINT{p.x + dx, p.y + dy}; }

    void Hold(uint32_t hostModifiers) { NSEventRef_setCurrentEventModifiers(hostModifiers); }
    void Down(POINT p, uint32_t flags = kDT_MouseLeft)
    {
        const float pressure = 1.0f;
        manager->OnMouseEvent(kDT_MouseDown, flags, &p, &pressure, 1, nullptr);
    }
    void Drag(POINT p, uint32_t flags = kDT_MouseLeft)
    {
        const float pressure = 1.0f;
        manager->OnMouseEvent(kDT_MouseDrag, flags, &p, &pressure, 1, nullptr);
    }
    void Up(POINT p, uint32_t flags = kDT_MouseLeft)
    {
        manager->OnMouseEvent(kDT_MouseUp, flags, &p, nullptr, 1, nullptr);
    }
    void Click(POINT p, uint32_t hostModifiers = 0)
    {
        Hold(hostModifiers);
        Down(p);
        Up(p);
        Hold(0);
    }
    void DragFromTo(POINT from, POINT to, uint32_t flags = kDT_MouseLeft)
    {
        Down(from, flags);
        Drag(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}, flags);
        Drag(to, flags);
        Up(to, flags);
    }

    // The first points of the selected strokes, rounded to whole units.
    std::set<std::pair<int, int>> SelectedStarts()
    {
        manager->SyncSelection();
        std::set<std::pair<int, int>> starts;
        for (const auto& e : Selection().GetStrokes()) {
            const UT_Point2f& p = e.stroke->GetPath().points.front();
            starts.emplace(int(std::lround(p.x)), int(std::lround(p.y)));
        }
        return starts;
    }

    // The index of the layer holding a stroke from (x0, y0) to (x1, y1)
    // within 1/512 unit, or -1.
    int LayerWith(double x0, double y0, double x1, double y1) const
    {
        for (size_t i = 0; i < drawing->GetLayerCount(); ++i) {
            for (GR_VectorStroke* s : drawing->GetLayer(uint32_t(i))->Strokes()) {
                const GR_Point2d a = s->GetStartPoint(), b = s->GetEndPoint();
                if (std::abs(a.x - x0) < 2e-3 && std::abs(a.y - y0) < 2e-3 && std::abs(b.x - x1) < 2e-3 &&
                    std::abs(b.y - y1) < 2e-3)
                    return int(i);
            }
        }
        return -1;
    }

    // The world offset of a pointer moved by (dx, dy) pixels from p.
    GR_Point2d WorldShift(POINT p, int32_t dx, int32_t dy) const
    {
        const UT_Point a = view.ops.DeviceToWorld(p), b = view.ops.DeviceToWorld(Offset(p, dx, dy));
        return GR_Point2d(b.x - a.x, b.y - a.y);
    }

    SelectToolTestsRegistry registry;
    SelectToolTestsCanvas canvas;
    DT_TestDrawingView view;
    DT_StandardToolFactory factory;
    DT_DrawingToolManager* manager = nullptr;
    GR_VectorDrawingObj* drawing = nullptr;
    CPenStyle savedPen;
};

} // namespace

TEST_F(SelectToolTests, ClicksChooseStrokesAndShiftTogglesThem)
{
    AddLayers({DT_TestLine(-40, 0, -10, 0), DT_TestLine(10, 20, 40, 20), DT_TestLine(10, -30, 40, -30)});
    ASSERT_NE(Tool(), nullptr);
    using Set = std::set<std::pair<int, int>>;
    struct Step {
        GR_Point2d at;
        uint32_t modifiers;
        Set expected;
    };
    const Step steps[] = {
        {{-25, 0}, 0, {{-40, 0}}},
        {{25, 20}, 0, {{10, 20}}},                          // another click replaces
        {{-25, 0}, kNSHostShift, {{10, 20}, {-40, 0}}},     // shift adds
        {{25, 20}, kNSHostShift, {{-40, 0}}},               // shift on a selected one removes it
        {{-25, 0}, 0, {{-40, 0}}},                          // a plain click on a selected one keeps it
        {{25, -30}, kNSHostShift, {{-40, 0}, {10, -30}}},
        {{0, 45}, 0, {}},                                   // empty space: nothing selected
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.at.x << "," << s.at.y << " mods " << s.modifiers);
        Click(At(s.at.x, s.at.y), s.modifiers);
        EXPECT_EQ(SelectedStarts(), s.expected);
        EXPECT_EQ(Tool()->GetState(), 0u);
    }
    // Picking reaches a few pixels from the line, not more.
    Click(Offset(At(-25, 0), 0, 4));
    EXPECT_EQ(SelectedStarts(), Set({{-40, 0}}));
    Click(Offset(At(-25, 0), 0, 12));
    EXPECT_TRUE(SelectedStarts().empty());
    EXPECT_TRUE(History().IsUndoEmpty()) << "selecting is no edit";
}

TEST_F(SelectToolTests, RectangleAndLassoSelectStrokesTheyReach)
{
    AddLayers({DT_TestLine(-40, 0, -10, 0), DT_TestLine(10, 20, 40, 20), DT_TestLine(10, -30, 40, -30)});
    // A rectangle round one end of the first line only.
    DragFromTo(At(-50, 10), At(-30, -10));
    EXPECT_EQ(SelectedStarts(), (std::set<std::pair<int, int>>{{-40, 0}}));
    EXPECT_EQ(canvas.saves, 1);
    EXPECT_EQ(canvas.discards, 1) << "the rubber band's overlay ends with the gesture";
    EXPECT_EQ(Tool()->GetRecorder(), nullptr);

    // Shift keeps what was selected; the rectangle catches the other two.
    Hold(kNSHostShift);
    DragFromTo(At(0, 45), At(45, -45));
    Hold(0);
    EXPECT_EQ(SelectedStarts(), (std::set<std::pair<int, int>>{{-40, 0}, {10, 20}, {10, -30}}));

    // Option: a lasso round the upper right line only.
    Hold(kNSHostAlt);
    Down(At(5, 30));
    for (const GR_Point2d& p : {GR_Point2d(45, 30), GR_Point2d(45, 10), GR_Point2d(5, 10)})
        Drag(At(p.x, p.y));
    Up(At(5, 12));
    Hold(0);
    EXPECT_EQ(SelectedStarts(), (std::set<std::pair<int, int>>{{10, 20}}));
    EXPECT_TRUE(History().IsUndoEmpty());
}

TEST_F(SelectToolTests, AMoveIsOneUndoStepAndItsUndoRestoresTheLayers)
{
    AddLayers({DT_TestLine(-40, 0, -10, 0), DT_TestLine(10, 20, 40, 20)});
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);
    const POINT grab = At(-25, 0);
    Click(grab);

    // Two pixels is still a click.
    DragFromTo(grab, Offset(grab, 2, -2));
    EXPECT_TRUE(History().IsUndoEmpty());
    EXPECT_EQ(DT_TestDrawingBytes(*drawing), before);

    const GR_Point2d shift = WorldShift(grab, 3, 0);
    DragFromTo(grab, Offset(grab, 3, 0));
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Move Object");
    EXPECT_EQ(LayerWith(-40, 0, -10, 0), -1) << "the source is gone";
    EXPECT_EQ(LayerWith(-40 + shift.x, shift.y, -10 + shift.x, shift.y), 0);
    EXPECT_EQ(LayerWith(10, 20, 40, 20), 1);
    // The moved stroke is the selection now.
    EXPECT_EQ(SelectedStarts().size(), 1u);
    EXPECT_EQ(canvas.saves, canvas.discards) << "every overlay ended";

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DT_TestDrawingBytes(*drawing), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(LayerWith(-40 + shift.x, shift.y, -10 + shift.x, shift.y), 0);
}

TEST_F(SelectToolTests, CommandAtReleaseCopiesUnlessCommandMadeTheToolCurrent)
{
    AddLayers({DT_TestLine(-40, 0, -10, 0)});
    const POINT grab = At(-25, 0);
    Click(grab);
    const GR_Point2d shift = WorldShift(grab, 0, -20);
    Hold(kNSHostCtrl);
    DragFromTo(grab, Offset(grab, 0, -20), kDT_MouseLeft | kDT_MouseCommand);
    Hold(0);
    EXPECT_EQ(History().GetUndoTitle().str(), "Copy Object");
    EXPECT_EQ(LayerWith(-40, 0, -10, 0), 0) << "the source stays";
    EXPECT_EQ(LayerWith(-40 + shift.x, shift.y, -10 + shift.x, shift.y), 1);

    // With the pencil chosen, the held command key makes the select tool
    // current for a while: its drag moves.
    manager->ActivateTool(kDT_ToolPencil);
    Hold(kNSHostCtrl);
    manager->OnKeyDown(55, 0, 0);
    ASSERT_NE(Tool(), nullptr);
    ASSERT_TRUE(manager->IsTemporaryToolActive());
    const POINT copyAt = At(-25 + shift.x, shift.y);
    Click(copyAt, kNSHostCtrl);
    Hold(kNSHostCtrl);
    DragFromTo(copyAt, Offset(copyAt, 20, 0), kDT_MouseLeft | kDT_MouseCommand);
    Hold(0);
    EXPECT_EQ(History().GetUndoTitle().str(), "Move Object");
    EXPECT_EQ(History().GetUndoCount(), 2u);
}

// Two selected strokes in layers 0 and 2 of three: each copy must lie
// directly above its own source. Inserting above layer 0 first moves every
// layer above it up by one, so a copy placed "above layer 2" by index would
// land below its source.
TEST_F(SelectToolTests, CopiesOfSeveralLayersLieDirectlyAboveTheirSources)
{
    AddLayers({DT_TestLine(-40, 0, -10, 0), DT_TestLine(-40, 40, -10, 40), DT_TestLine(10, -30, 40, -30)});
    Click(At(-25, 0));
    Click(At(25, -30), kNSHostShift);
    ASSERT_EQ(SelectedStarts().size(), 2u);
    const POINT grab = At(-25, 0);
    const GR_Point2d d = WorldShift(grab, 10, 10);
    Hold(kNSHostCtrl);
    DragFromTo(grab, Offset(grab, 10, 10), kDT_MouseLeft | kDT_MouseCommand);
    Hold(0);
    ASSERT_EQ(History().GetUndoTitle().str(), "Copy Object");
    ASSERT_EQ(drawing->GetLayerCount(), 5u);
    EXPECT_EQ(LayerWith(-40, 0, -10, 0), 0);
    EXPECT_EQ(LayerWith(-40 + d.x, d.y, -10 + d.x, d.y), 1);
    EXPECT_EQ(LayerWith(-40, 40, -10, 40), 2);
    EXPECT_EQ(LayerWith(10, -30, 40, -30), 3);
    EXPECT_EQ(LayerWith(10 + d.x, -30 + d.y, 40 + d.x, -30 + d.y), 4);
}

TEST_F(SelectToolTests, AMoveOfLayersOneAndThreeOfFiveKeepsEachInItsPlace)
{
    AddLayers({DT_TestLine(-40, -40, -10, -40), DT_TestLine(-40, -20, -10, -20), DT_TestLine(-40, 0, -10, 0),
               DT_TestLine(-40, 20, -10, 20), DT_TestLine(-40, 40, -10, 40)});
    Click(At(-15, -20));
    Click(At(-15, 20), kNSHostShift);
    // Off the middle of the box's edge, where the scale handle is.
    const POINT grab = At(-15, -20);
    const GR_Point2d d = WorldShift(grab, 40, 0);
    DragFromTo(grab, Offset(grab, 40, 0));
    ASSERT_EQ(History().GetUndoTitle().str(), "Move Object");
    const int below = LayerWith(-40, -40, -10, -40), middle = LayerWith(-40, 0, -10, 0),
              top = LayerWith(-40, 40, -10, 40);
    const int first = LayerWith(-40 + d.x, -20 + d.y, -10 + d.x, -20 + d.y);
    const int third = LayerWith(-40 + d.x, 20 + d.y, -10 + d.x, 20 + d.y);
    EXPECT_EQ(LayerWith(-40, -20, -10, -20), -1);
    EXPECT_EQ(LayerWith(-40, 20, -10, 20), -1);
    EXPECT_LT(below, first);
    EXPECT_LT(first, middle);
    EXPECT_LT(middle, third);
    EXPECT_LT(third, top);
}

TEST_F(SelectToolTests, ArrowsNudgeAlongTheScreenByFiftyUnitsOverTheZoom)
{
    struct Case {
        uint16_t key;
        int32_t repeat;
        uint32_t modifiers;
        double dx, dy;
    };
    // Zoom 2: 25 units a press, 50 a repeat; a tenth with shift.
    const Case cases[] = {
        {124, 1, 0, 25, 0},   {124, 2, 0, 50, 0},  {123, 1, 0, -25, 0},  {126, 1, 0, 0, 25},
        {125, 2, 0, 0, -50},  {124, 1, kNSHostShift, 2.5, 0}, {126, 2, kNSHostShift, 0, 5},
    };
    view.ops.SetZoom(2.0);
    view.ops.UpdateViewMatrices();
    AddLayers({DT_TestLine(-10, 0, 10, 0)});
    double x = 0.0, y = 0.0;
    Click(At(0, 0));
    size_t steps = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " x" << c.repeat << " mods " << c.modifiers);
        Hold(c.modifiers);
        EXPECT_TRUE(manager->OnKeyDown(c.key, c.repeat, 0));
        Hold(0);
        x += c.dx, y += c.dy;
        EXPECT_EQ(LayerWith(-10 + x, y, 10 + x, y), 0);
        EXPECT_EQ(History().GetUndoCount(), ++steps);
        EXPECT_EQ(SelectedStarts().size(), 1u) << "the nudged stroke stays selected";
    }
    // A modifier key arrives with repeat count 0, whatever its code: no nudge.
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);
    for (uint16_t code : {123, 124, 125})
        manager->OnKeyDown(code, 0, 0);
    EXPECT_EQ(DT_TestDrawingBytes(*drawing), before);
    EXPECT_EQ(History().GetUndoCount(), steps);

    // Nothing selected: the tool leaves the arrows to the manager.
    Click(At(0, 60));
    ASSERT_TRUE(SelectedStarts().empty());
    EXPECT_FALSE(Tool()->OnKeyDown(*manager->GetCurrentContext(), 124, 1, 0));
}

TEST_F(SelectToolTests, InATurnedViewTheRightArrowMovesRightOnScreen)
{
    view.ops.SetRotation(30.0);
    view.ops.UpdateViewMatrices();
    AddLayers({DT_TestLine(-10, 0, 10, 0)});
    Click(At(0, 0));
    const UT_Point before = view.ops.WorldToDevice(UT_Point(-10, 0));
    ASSERT_TRUE(manager->OnKeyDown(124, 1, 0));
    manager->SyncSelection();
    ASSERT_EQ(Selection().GetStrokes().size(), 1u);
    const GR_Point2d start = Selection().GetStrokes().begin()->stroke->GetStartPoint();
    const UT_Point after = view.ops.WorldToDevice(UT_Point(start.x, start.y));
    EXPECT_GT(after.x - before.x, 1.0);
    EXPECT_NEAR(after.y, before.y, 0.01);
}

TEST_F(SelectToolTests, AResetDuringARectangleEndsTheGestureAndItsOverlay)
{
    AddLayers({DT_TestLine(-10, 0, 10, 0)});
    Click(At(0, 0));
    Down(At(0, 60));
    Drag(At(30, 40));
    ASSERT_EQ(Tool()->GetState(), uint32_t(DT_SelectableObjectManipulator::kOutline));
    manager->EndTool();
    EXPECT_EQ(Tool()->GetState(), 0u);
    EXPECT_EQ(Tool()->GetRecorder(), nullptr);
    EXPECT_EQ(canvas.saves, canvas.discards);
    // The rest of the cut gesture does nothing, and the arrows work again.
    Drag(At(40, 30));
    Up(At(40, 30));
    Click(At(0, 0));
    EXPECT_TRUE(manager->OnKeyDown(124, 1, 0));
}

TEST_F(SelectToolTests, TheCursorShowsTheHandleZoneUnderThePointer)
{
    AddLayers({DT_TestLine(-30, -20, 30, 20)});
    Click(At(0, 0));
    CGraphicOps ops = view.ops;
    RECT b;
    ASSERT_TRUE(Tool()->GetManipulator().GetHandleBox(&Selection(), ops, b));
    const int32_t midX = (b.left + b.right) / 2, midY = (b.top + b.bottom) / 2;
    struct Case {
        POINT at;
        uint32_t cursor;
    };
    const Case cases[] = {
        {{b.left, b.top + 1}, 32642},     {{b.left + 3, midY + 1}, 32644}, {{b.left - 3, b.bottom + 1}, 32643},
        {{midX, b.top + 4}, 32645},       {{midX, b.bottom}, 32645},       {{b.right, b.top + 1}, 32643},
        {{b.right, midY + 1}, 32644},     {{b.right, b.bottom + 1}, 32642}, {{b.right + 20, midY}, 7005},
        {{b.right + 24, midY}, 7012},     {{b.left + 5, b.top + 1}, 7012}, {{midX, midY + 1}, 7012},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x - b.left << "," << c.at.y - b.top);
        EXPECT_EQ(manager->GetCursor(c.at), CursorRegistry_Find(c.cursor));
    }
    Hold(kNSHostAlt);
    EXPECT_EQ(manager->GetCursor(POINT{b.right + 60, midY}), CursorRegistry_Find(7048)) << "a lasso over empty space";
    Hold(0);
}

TEST_F(SelectToolTests, HandleDragsCommitAsScaleAndRotate)
{
    AddLayers({DT_TestLine(-30, -20, 30, 20)});
    Click(At(0, 0));
    // Each drag starts on a handle of the box as it is then.
    const char* names[] = {"Scale Object", "Rotate Object"};
    size_t steps = 0;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        RECT b;
        ASSERT_TRUE(Tool()->GetManipulator().GetHandleBox(&Selection(), view.ops, b));
        const int32_t midX = (b.left + b.right) / 2, midY = (b.top + b.bottom) / 2;
        if (steps == 0)
            DragFromTo(POINT{b.right, midY}, POINT{b.right + 30, midY + 10});
        else
            DragFromTo(POINT{b.right + 20, midY}, POINT{midX, b.top - 40});
        ASSERT_EQ(History().GetUndoCount(), ++steps);
        EXPECT_EQ(History().GetUndoTitle().str(), name);
        EXPECT_EQ(SelectedStarts().size(), 1u);
        EXPECT_EQ(drawing->GetLayerCount(), 1u) << "the source layer gave way to its copy";
    }
    // The right edge scaled x only: the stroke's height on screen is kept.
    ASSERT_TRUE(History().Undo());
    ASSERT_EQ(drawing->GetLayer(0)->GetStrokeCount(), 1u);
    GR_VectorStroke* s = *drawing->GetLayer(0)->StrokesBegin();
    const UT_Point a = view.ops.WorldToDevice(UT_Point(s->GetStartPoint().x, s->GetStartPoint().y));
    const UT_Point e = view.ops.WorldToDevice(UT_Point(s->GetEndPoint().x, s->GetEndPoint().y));
    const UT_Point a0 = view.ops.WorldToDevice(UT_Point(-30, -20)), e0 = view.ops.WorldToDevice(UT_Point(30, 20));
    EXPECT_NEAR(std::abs(e.y - a.y), std::abs(e0.y - a0.y), 0.01);
    EXPECT_GT(std::abs(e.x - a.x), std::abs(e0.x - a0.x) + 10.0);
}

// A move, nudge, scale or turn that would carry a point beyond the drawing
// range is refused whole with one message: the selection stays where it
// was, in the drawing, in its file and in the history.
TEST_F(SelectToolTests, ATransformBeyondTheDrawingRangeIsRefusedAndChangesNothing)
{
    std::vector<std::string> alerts;
    const MessagePanelPresenter previous = MessagePanel_SetPresenter([&alerts](const MessagePanelRequest& request) {
        alerts.push_back(request.message);
        return 1;
    });
    // A million units a pixel: a diagonal out to 1.6e7 either way is a
    // handle box of 32 pixels.
    view.ops.SetZoom(1.0e-6);
    view.ops.UpdateViewMatrices();
    AddLayers({DT_TestLine(-1.6e7, -1.6e7, 1.6e7, 1.6e7)});
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);
    GR_LoadReport report;
    ASSERT_TRUE(DT_TestReopenedDrawingBytes(*drawing, report) == before);

    struct Case {
        const char* what;
        std::function<void()> transform;
    };
    auto handles = [this] {
        RECT b{0, 0, 0, 0};
        EXPECT_TRUE(Tool()->GetManipulator().GetHandleBox(&Selection(), view.ops, b));
        return b;
    };
    const Case cases[] = {
        {"a move of 30 pixels", [&] { DragFromTo(At(0, 0), Offset(At(0, 0), 30, 0)); }},
        {"a nudge to the right", [&] { EXPECT_TRUE(manager->OnKeyDown(124, 1, 0)); }},
        {"a nudge upward, twice", [&] { EXPECT_TRUE(manager->OnKeyDown(126, 2, 0)); }},
        {"a scale to twice the width",
         [&] {
             const RECT b = handles();
             const int32_t midY = (b.top + b.bottom) / 2;
             DragFromTo(POINT{b.right, midY}, POINT{b.right + (b.right - b.left), midY});
         }},
        {"a turn by an eighth",
         [&] {
             const RECT b = handles();
             const int32_t midX = (b.left + b.right) / 2, midY = (b.top + b.bottom) / 2;
             DragFromTo(POINT{b.right + 20, midY}, POINT{midX + 60, midY - 60});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Click(At(0, 0));
        ASSERT_EQ(SelectedStarts().size(), 1u);
        alerts.clear();
        c.transform();
        EXPECT_EQ(alerts.size(), 1u);
        EXPECT_TRUE(DT_TestDrawingBytes(*drawing) == before);
        EXPECT_TRUE(DT_TestReopenedDrawingBytes(*drawing, report) == before);
        EXPECT_TRUE(report.notes.empty());
        EXPECT_TRUE(History().IsUndoEmpty());
        EXPECT_EQ(SelectedStarts().size(), 1u) << "the selection is still there to try again";
    }
    // Within the range the same stroke still moves (300,000 units at a
    // hundred thousand a pixel), and undo and redo give back each side
    // exactly.
    view.ops.SetZoom(1.0e-5);
    view.ops.UpdateViewMatrices();
    Click(At(0, 0));
    alerts.clear();
    DragFromTo(At(0, 0), Offset(At(0, 0), 0, -3));
    EXPECT_TRUE(alerts.empty());
    ASSERT_EQ(History().GetUndoCount(), 1u);
    const std::vector<std::string> moved = DT_TestDrawingBytes(*drawing);
    EXPECT_FALSE(moved == before);
    EXPECT_TRUE(DT_TestReopenedDrawingBytes(*drawing, report) == moved);
    ASSERT_TRUE(History().Undo());
    EXPECT_TRUE(DT_TestDrawingBytes(*drawing) == before);
    ASSERT_TRUE(History().Redo());
    EXPECT_TRUE(DT_TestDrawingBytes(*drawing) == moved);
    MessagePanel_SetPresenter(previous);
}
