// The paint, unpaint and colour pick tools through the drawing tool manager
// on a real project: synthetic clicks and drags, the document's history,
// gradient palette colours, shift over the frames of a level.

#include "support/DrawToolTestSupport.h"
#include "support/DrawToolTestView.h"
#include "support/RecordingCanvas.h"

#include "Manager/DT_DrawingToolManager.h"
#include "Tools/DT_BasePaintTool.h"
#include "Tools/DT_PenTool.h"
#include "Tools/DT_StandardToolFactory.h"

#include "Color/CM_Color.h"
#include "Color/CM_ColorRegistry.h"
#include "Color/CM_PaletteList.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Events/NSEventModifiers.h"
#include "Pen/GR_PenStyleObservable.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kPaintToolPen = 42;
constexpr uint64_t kPaintToolLine = 5;

class PaintToolTests : public DT_DocumentFixture {
protected:
    void SetUp() override
    {
        DT_DocumentFixture::SetUp();
        view.list.SetTarget(nullptr, &canvas);
        view.ops.SetViewRect(RECT{-100, -100, 100, 100});
        view.ops.UpdateViewMatrices();
        linear.AddMarker(CM_GradientData(0.0, CM_RGBA(255, 0, 0, 255)));
        linear.AddMarker(CM_GradientData(1.0, CM_RGBA(0, 0, 255, 255)));
        radial.AddMarker(CM_GradientData(0.0, CM_RGBA(0, 255, 0, 255)));
        radial.AddMarker(CM_GradientData(1.0, CM_RGBA(0, 0, 0, 255)));
        CM_RegisterColor(palette.GetRegistry(), &linear);
        CM_RegisterColor(palette.GetRegistry(), &radial);
        view.ops.SetPaletteList(&palette);
        savedPen = GR_PenStyleObservable::Instance().currentPen;
        GR_PenStyleObservable::Instance().currentPen.colorId = kPaintToolPen;
        DT_SetToolFactory(&factory);
        manager = DT_DrawingToolManager::Acquire();
        manager->SetView(&view);
        manager->ActivateTool(kDT_ToolPaint);
    }

    void TearDown() override
    {
        NSEventRef_setCurrentEventModifiers(0);
        DT_DrawingToolManager::Release();
        DT_SetToolFactory(nullptr);
        GR_PenStyleObservable::Instance().currentPen = savedPen;
        view.ops.SetPaletteList(nullptr);
        CM_UnregisterColor(palette.GetRegistry(), &linear);
        CM_UnregisterColor(palette.GetRegistry(), &radial);
        DT_DocumentFixture::TearDown();
    }

    void SetPen(uint64_t colorId)
    {
        GR_PenStyleObservable& pen = GR_PenStyleObservable::Instance();
        pen.currentPen.colorId = colorId;
        OB_PenStyleUpdateData data;
        data.kind = 2;
        pen.Notify(data);
    }

    GR_Point2d W(POINT p) const
    {
        const UT_Point w = view.ops.DeviceToWorld(p);
        return GR_Point2d(w.x, w.y);
    }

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
    void Click(POINT p)
    {
        Down(p);
        Up(p);
    }

    // Adds one layer of polylines given in device points.
    GR_Layer* AddLayer(GR_VectorDrawingObj* drawing, const std::vector<std::vector<POINT>>& lines,
                       uint64_t colorId = kPaintToolLine)
    {
        std::vector<GR_StrokeData*> data;
        for (const std::vector<POINT>& line : lines) {
            std::vector<GR_Point2d> points;
            for (const POINT& p : line)
                points.push_back(W(p));
            auto* stroke = new GR_StrokeData(DT_TestPolyline(points));
            stroke->lineStyle.SetColorId(colorId);
            data.push_back(stroke);
        }
        DT_CurrentDrawingAccess access;
        access.SetDrawing(drawing);
        return access.AddStrokesAsNewLayer(data, nullptr);
    }

    // The square from (-50, -50) to (50, 50): two sides on one layer, two on
    // the next, or all four on one.
    void AddSquare(GR_VectorDrawingObj* drawing, bool split)
    {
        const std::vector<POINT> low{{-50, 50}, {-50, -50}, {50, -50}};
        const std::vector<POINT> high{{50, -50}, {50, 50}, {-50, 50}};
        if (split) {
            AddLayer(drawing, {low});
            AddLayer(drawing, {high});
        } else {
            AddLayer(drawing, {low, high});
        }
    }

    // The colour id showing at the device point: the topmost filled region
    // there (0 when none).
    static uint64_t FillAt(GR_VectorDrawingObj* drawing, const GR_Point2d& w)
    {
        for (size_t i = drawing->GetLayerCount(); i-- > 0;) {
            GR_Contour* c = drawing->GetLayer(uint32_t(i))->FindContourAt(w);
            if (c && c->GetFillColor())
                return c->GetFillColor()->GetColorId();
        }
        return 0;
    }
    const GR_Color* FillColorAt(GR_VectorDrawingObj* drawing, POINT p) const
    {
        for (size_t i = drawing->GetLayerCount(); i-- > 0;) {
            GR_Contour* c = drawing->GetLayer(uint32_t(i))->FindContourAt(W(p));
            if (c && c->GetFillColor())
                return c->GetFillColor().Get();
        }
        return nullptr;
    }
    uint64_t FillAt(GR_VectorDrawingObj* drawing, POINT p) const { return FillAt(drawing, W(p)); }

    RecordingCanvas canvas;
    DT_TestDrawingView view;
    DT_StandardToolFactory factory;
    DT_DrawingToolManager* manager = nullptr;
    CPenStyle savedPen;
    CM_PaletteList palette;
    CM_Color linear{"Sunset", CM_Color::kLinear, 500, 1};
    CM_Color radial{"Glow", CM_Color::kRadial, 501, 1};
};

struct PaintToolSquareCase {
    const char* name;
    bool split;
};

class PaintToolSquareTests : public PaintToolTests, public ::testing::WithParamInterface<PaintToolSquareCase> {};

TEST_P(PaintToolSquareTests, AClickFillsTheClosedAreaInOneUndoStep)
{
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    AddSquare(drawing, GetParam().split);
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);
    Down(POINT{10, 10});
    EXPECT_EQ(FillAt(drawing, POINT{10, 10}), kPaintToolPen) << "the button down paints";
    const std::vector<std::string> painted = DT_TestDrawingBytes(*drawing);
    Up(POINT{10, 10});
    EXPECT_EQ(DT_TestDrawingBytes(*drawing), painted) << "the button up changes nothing more";
    EXPECT_EQ(FillAt(drawing, POINT{-40, 40}), kPaintToolPen);
    EXPECT_EQ(FillAt(drawing, POINT{80, 0}), 0u);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), std::string("Paint Tool"));

    // The same solid colour again records nothing.
    Click(POINT{-20, 30});
    EXPECT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(DT_TestDrawingBytes(*drawing), painted);

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(ink, 0)), before);
}

INSTANTIATE_TEST_SUITE_P(Squares, PaintToolSquareTests,
                         ::testing::Values(PaintToolSquareCase{"OverTwoLayers", true},
                                           PaintToolSquareCase{"OnOneLayer", false}),
                         [](const ::testing::TestParamInfo<PaintToolSquareCase>& info) {
                             return std::string(info.param.name);
                         });

// Bars crossing in two layers: the middle square is built in the lower
// layer at the first click; painting it again finds the built region, and
// the areas beside it stay unpainted.
TEST_F(PaintToolTests, ARegionBuiltAcrossLayersCanBeRepainted)
{
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    AddLayer(drawing, {{{-80, -30}, {80, -30}}, {{-80, 30}, {80, 30}}});
    AddLayer(drawing, {{{-30, -80}, {-30, 80}}, {{30, -80}, {30, 80}}});
    Click(POINT{0, 0});
    EXPECT_EQ(FillAt(drawing, POINT{0, 0}), kPaintToolPen);
    SetPen(43);
    Click(POINT{10, -10});
    EXPECT_EQ(FillAt(drawing, POINT{-20, 20}), 43u);
    for (POINT outside : {POINT{-50, 0}, POINT{0, 50}, POINT{50, 50}})
        EXPECT_EQ(FillAt(drawing, outside), 0u) << outside.x << "," << outside.y;
    EXPECT_EQ(History().GetUndoCount(), 2u);
}

// Clicks that enclose nothing: empty paper, and the inside of an open
// corner whose sides lie in two layers. The drawing keeps its bytes and the
// history its steps.
TEST_F(PaintToolTests, AClickEnclosingNothingChangesNothingAndRecordsNothing)
{
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    AddLayer(drawing, {{{-50, -50}, {50, -50}}});
    AddLayer(drawing, {{{50, -50}, {50, 50}}});
    AddSquare(DrawingOf(ink, 2), true);
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);
    for (POINT p : {POINT{10, 10}, POINT{80, 80}, POINT{-90, 0}}) {
        Click(p);
        EXPECT_EQ(DT_TestDrawingBytes(*drawing), before) << p.x << "," << p.y;
        EXPECT_EQ(History().GetUndoCount(), 0u) << p.x << "," << p.y;
    }
    manager->ActivateTool(kDT_ToolUnpaint);
    Click(POINT{10, 10});
    EXPECT_EQ(History().GetUndoCount(), 0u);
}

struct PaintToolGradientCase {
    const char* name;
    bool radial;
    POINT press;
    POINT release;
};

class PaintToolGradientTests : public PaintToolTests, public ::testing::WithParamInterface<PaintToolGradientCase> {};

TEST_P(PaintToolGradientTests, TheAxisFollowsTheGesture)
{
    const PaintToolGradientCase& c = GetParam();
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    AddSquare(drawing, true);
    const uint64_t id = uint64_t(c.radial ? radial.GetId() : linear.GetId());
    SetPen(id);
    Down(c.press);
    EXPECT_EQ(FillAt(drawing, c.press), 0u) << "nothing is painted before the release";
    Drag(POINT{(c.press.x + c.release.x) / 2, (c.press.y + c.release.y) / 2});
    Drag(c.release);
    Up(c.release);
    const GR_Color* fill = FillColorAt(drawing, POINT{0, 0});
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->GetColorId(), id);
    const GR_GradientGeometry& g = fill->GetGradientGeometry();
    const GR_Point2d wp = W(c.press);
    const GR_Point2d wr = W(c.release);
    // The region's box, in world units.
    const GR_Point2d a = W(POINT{-50, -50});
    const GR_Point2d b = W(POINT{50, 50});
    const double box[4] = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    GR_GradientGeometry expected;
    // Within two pixels the release counts as a click.
    const bool dragged = std::abs(c.press.x - c.release.x) > 2 || std::abs(c.press.y - c.release.y) > 2;
    if (dragged) {
        expected.x0 = wp.x;
        expected.y0 = wp.y;
        expected.x1 = wr.x;
        expected.y1 = wr.y;
    } else if (c.radial) {
        // A click at the left quarter: out to the right edge and to the
        // farther of the top and bottom edges.
        expected.x0 = wp.x;
        expected.y0 = wp.y;
        expected.x1 = box[2];
        expected.y1 = std::abs(wp.y - box[1]) > std::abs(box[3] - wp.y) ? box[1] : box[3];
    } else {
        GR_Color::SetGradientFromRect(expected, box, 1);
    }
    EXPECT_NEAR(g.x0, expected.x0, 1e-3);
    EXPECT_NEAR(g.y0, expected.y0, 1e-3);
    EXPECT_NEAR(g.x1, expected.x1, 1e-3);
    EXPECT_NEAR(g.y1, expected.y1, 1e-3);
    EXPECT_EQ(History().GetUndoCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, PaintToolGradientTests,
    ::testing::Values(PaintToolGradientCase{"LinearDrag", false, POINT{-30, -20}, POINT{40, 30}},
                      PaintToolGradientCase{"LinearClickWithinTwoPixels", false, POINT{-10, 0}, POINT{-8, 2}},
                      PaintToolGradientCase{"RadialDrag", true, POINT{0, 0}, POINT{30, 0}},
                      PaintToolGradientCase{"RadialClickAtTheLeftQuarter", true, POINT{-25, 20}, POINT{-25, 20}}),
    [](const ::testing::TestParamInfo<PaintToolGradientCase>& info) { return std::string(info.param.name); });

// A line of two strokes of one pen, joined, and a third stroke of another
// pen joined at the end: painting the line recolours its chain only, and
// unpainting hides it.
TEST_F(PaintToolTests, ALineIsRecolouredOrHiddenAlongItsChain)
{
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    {
        std::vector<GR_StrokeData*> data;
        for (const auto& [a, b] : {std::pair{POINT{-60, 0}, POINT{0, 0}}, std::pair{POINT{0, 0}, POINT{30, 0}},
                                   std::pair{POINT{30, 0}, POINT{60, 0}}}) {
            data.push_back(new GR_StrokeData(DT_TestLine(W(a).x, W(a).y, W(b).x, W(b).y)));
            data.back()->lineStyle.SetColorId(kPaintToolLine);
        }
        data.back()->lineStyle = GR_LineStyle(4, 9, 1.0);
        DT_CurrentDrawingAccess access;
        access.SetDrawing(drawing);
        access.AddStrokesAsNewLayer(data, nullptr);
    }
    auto styles = [drawing]() {
        std::vector<std::pair<int, uint64_t>> out;
        for (size_t i = 0; i < drawing->GetLayerCount(); ++i) {
            GR_Layer* l = drawing->GetLayer(uint32_t(i));
            for (auto it = l->StrokesBegin(); it != l->StrokesEnd(); ++it)
                out.emplace_back((*it)->data.lineStyle.GetType(), (*it)->data.lineStyle.GetColorId());
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto before = styles();
    const std::vector<std::string> bytes = DT_TestDrawingBytes(*drawing);
    Click(POINT{-30, 0});
    EXPECT_EQ(styles(), (std::vector<std::pair<int, uint64_t>>{{3, kPaintToolPen}, {3, kPaintToolPen}, {4, 9}}));
    manager->ActivateTool(kDT_ToolUnpaint);
    Click(POINT{10, 0});
    // A line that is not drawn and bounds no fill is no part of the picture:
    // the hidden chain leaves the drawing, the other pen's stroke stays.
    EXPECT_EQ(styles(), (std::vector<std::pair<int, uint64_t>>{{4, 9}}));
    ASSERT_EQ(History().GetUndoCount(), 2u);
    EXPECT_EQ(History().GetUndoTitle().str(), std::string("Unpaint Tool"));
    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(styles(), before);
    EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(ink, 0)), bytes);
}

TEST_F(PaintToolTests, UnpaintRemovesTheFillOfTheRegionAndOfItsIslands)
{
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    AddSquare(drawing, false);
    AddLayer(drawing, {{{-10, -10}, {10, -10}, {10, 10}, {-10, 10}, {-10, -10}}});
    Click(POINT{-30, 30});
    ASSERT_EQ(FillAt(drawing, POINT{-30, 30}), kPaintToolPen);
    EXPECT_EQ(FillAt(drawing, POINT{0, 0}), 0u) << "the island is a hole";
    const std::vector<std::string> painted = DT_TestDrawingBytes(*drawing);
    manager->ActivateTool(kDT_ToolUnpaint);
    Click(POINT{30, -30});
    EXPECT_EQ(FillAt(drawing, POINT{-30, 30}), 0u);
    EXPECT_EQ(FillAt(drawing, POINT{30, 30}), 0u);
    ASSERT_EQ(History().GetUndoCount(), 2u);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(ink, 0)), painted);
}

// Shift paints the same place in the drawing of every frame of the level,
// in one step, and leaves a locked drawing alone.
TEST_F(PaintToolTests, ShiftPaintsEveryFrameButTheLockedOne)
{
    AS_VectorGraphicLevelObj* level = AddVectorLevel("A B C D E", "Frames");
    const int32_t column = scene->GetLevelCount() - 1;
    std::vector<std::vector<std::string>> before;
    for (int32_t frame = 0; frame < 5; ++frame) {
        AddSquare(DrawingOf(level, frame), frame % 2 == 0);
        before.push_back(DT_TestDrawingBytes(*DrawingOf(level, frame)));
    }
    level->GetDrawingAt(2)->SetLocked(true);
    // The whole scene again, now five frames long.
    AS_GetCurrentCell().ClearRange();
    AS_GetCurrentCell().SetCell(1, column);
    AS_GetCurrentCell().Broadcast(AS_CellIteratorObserverData{3, -1}, nullptr);
    NSEventRef_setCurrentEventModifiers(kNSHostShift);
    Click(POINT{5, 5});
    NSEventRef_setCurrentEventModifiers(0);
    for (int32_t frame = 0; frame < 5; ++frame) {
        if (frame == 2)
            EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(level, frame)), before[size_t(frame)]);
        else
            EXPECT_EQ(FillAt(DrawingOf(level, frame), POINT{5, 5}), kPaintToolPen) << frame;
    }
    ASSERT_EQ(History().GetUndoCount(), 1u);
    ASSERT_TRUE(History().Undo());
    for (int32_t frame = 0; frame < 5; ++frame)
        EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(level, frame)), before[size_t(frame)]) << frame;
}

// The picker takes a fill or a line colour into the pen, changes no
// drawing, records nothing, and the next pencil stroke uses the colour.
TEST_F(PaintToolTests, ThePickerTakesTheColourIntoThePen)
{
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    AddSquare(drawing, false);
    Click(POINT{0, 0});
    AddLayer(drawing, {{{70, -80}, {70, 80}}}, 77);
    const std::vector<std::string> bytes = DT_TestDrawingBytes(*drawing);
    const size_t steps = History().GetUndoCount();
    SetPen(3);
    manager->ActivateTool(kDT_ToolPickColor);
    struct Case {
        POINT at;
        uint64_t expected;
    };
    for (const Case& c : {Case{POINT{0, 0}, kPaintToolPen}, Case{POINT{70, 20}, 77}, Case{POINT{71, 20}, 3},
                          Case{POINT{90, 90}, 3}}) {
        SetPen(3);
        Click(c.at);
        EXPECT_EQ(GR_PenStyleObservable::Instance().currentPen.colorId, c.expected) << c.at.x << "," << c.at.y;
    }
    EXPECT_EQ(DT_TestDrawingBytes(*drawing), bytes);
    EXPECT_EQ(History().GetUndoCount(), steps);

    Click(POINT{70, -20});
    manager->ActivateTool(kDT_ToolPencil);
    Down(POINT{-90, -90});
    auto* pencil = dynamic_cast<DT_PenTool*>(manager->GetCurrentTool());
    ASSERT_NE(pencil, nullptr);
    EXPECT_EQ(pencil->GetLineStyle().GetColorId(), 77u) << "the stroke begun next takes the picked colour";
    Up(POINT{-90, -90});
}

// One pencil gesture around a shape, then a paint click inside it: where the
// gesture closes on itself, exactly at its first point or across its first
// side, the inside is a region and takes the pen's colour in one step; a
// gesture that stops short of its start leaves a gap, and the click paints
// nothing and records nothing.
struct PaintToolGestureCase {
    const char* name;
    std::vector<POINT> corners;
    POINT inside;
    POINT outside;
    bool closes;
};

void PrintTo(const PaintToolGestureCase& c, std::ostream* os) { *os << c.name; }

class PaintToolGestureTests : public PaintToolTests, public ::testing::WithParamInterface<PaintToolGestureCase> {
protected:
    // Down at the first corner, a drag event every few pixels along each
    // side, up at the last corner. The pencil is thin, so that the clicks
    // fall in the regions, clear of the line's own width.
    void DrawWithPencil(const std::vector<POINT>& corners)
    {
        GR_PenStyleObservable::Instance().currentPen.maxSize = 1;
        GR_PenStyleObservable::Instance().currentPen.minSize = 1;
        manager->ActivateTool(kDT_ToolPencil);
        Down(corners.front());
        for (size_t i = 1; i < corners.size(); ++i) {
            const POINT a = corners[i - 1], b = corners[i];
            for (int step = 1; step <= 10; ++step)
                Drag(POINT{a.x + (b.x - a.x) * step / 10, a.y + (b.y - a.y) * step / 10});
        }
        Up(corners.back());
    }
};

TEST_P(PaintToolGestureTests, AGestureClosingOnItselfPaintsItsInside)
{
    const PaintToolGestureCase& c = GetParam();
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    SetPen(kPaintToolLine);
    DrawWithPencil(c.corners);
    ASSERT_EQ(drawing->GetLayerCount(), 1u);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    const std::vector<std::string> drawn = DT_TestDrawingBytes(*drawing);

    SetPen(kPaintToolPen);
    manager->ActivateTool(kDT_ToolPaint);
    Click(c.inside);
    if (c.closes) {
        EXPECT_EQ(FillAt(drawing, c.inside), kPaintToolPen);
        EXPECT_EQ(History().GetUndoCount(), 2u);
        EXPECT_EQ(History().GetUndoTitle().str(), std::string("Paint Tool"));
    } else {
        EXPECT_EQ(FillAt(drawing, c.inside), 0u);
        EXPECT_EQ(DT_TestDrawingBytes(*drawing), drawn);
        EXPECT_EQ(History().GetUndoCount(), 1u);
    }
    EXPECT_EQ(FillAt(drawing, c.outside), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, PaintToolGestureTests,
    ::testing::Values(
        PaintToolGestureCase{"SquareEndingOnItsStartCorner",
                             {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}, {-50, -50}}, {10, 10}, {80, 0}, true},
        PaintToolGestureCase{"SquareTheOtherWayRound",
                             {{-50, -50}, {-50, 50}, {50, 50}, {50, -50}, {-50, -50}}, {-20, 30}, {0, 80}, true},
        // The end comes back head on into the start, halfway along a side;
        // the click lies level with that point.
        PaintToolGestureCase{"SquareEndingOnItsStartMidSide",
                             {{50, 0}, {50, 50}, {-50, 50}, {-50, -50}, {50, -50}, {50, 0}}, {10, 0}, {80, 0}, true},
        PaintToolGestureCase{"TriangleEndingOnItsStart", {{-50, 40}, {50, 40}, {0, -50}, {-50, 40}}, {0, 10}, {-40, -30},
                             true},
        PaintToolGestureCase{"SquareCrossingItsStart",
                             {{-60, -50}, {50, -50}, {50, 50}, {-50, 50}, {-50, -60}}, {10, 10}, {80, 0}, true},
        PaintToolGestureCase{"SquareStoppingShortOfItsStart",
                             {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}, {-50, -40}}, {10, 10}, {80, 0}, false}),
    [](const ::testing::TestParamInfo<PaintToolGestureCase>& info) { return std::string(info.param.name); });

} // namespace
