// The drawing access on a free-standing drawing: stroke states, layer
// announcements and the one-shot edits.

#include "support/DrawToolTestSupport.h"

#include "Vector/GR_VectorStroke.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two layers far apart: L1 holds s and u, L2 holds t.
class DrawingAccessTests : public ::testing::Test {
protected:
    // L1 ends up at index 0: later tests find it there after L2 goes and at index 1 after a layer
    // is added below it.
    void SetUp() override
    {
        access.SetDrawing(&drawing);
        access.BeginEdit(1);
        l1 = access.InsertLayer(nullptr);
        l2 = access.InsertLayer(l1);
        s = access.AddStroke(DT_TestLine(0, 0, 10, 0), l1);
        u = access.AddStroke(DT_TestLine(0, -50, 10, -50), l1);
        t = access.AddStroke(DT_TestLine(0, 100, 10, 100), l2);
        access.EndEdit();
        // The listener is added after the setup edit, so the setup's own announcements are not
        // recorded.
        access.AddListener(&recorder);
    }

    GR_VectorDrawingObj drawing;
    DT_CurrentDrawingAccess access;
    DT_TestRecordingListener recorder;
    GR_Layer* l1 = nullptr;
    GR_Layer* l2 = nullptr;
    GR_VectorStroke* s = nullptr;
    GR_VectorStroke* u = nullptr;
    GR_VectorStroke* t = nullptr;
};

TEST_F(DrawingAccessTests, StrokeStatesOfEveryOperationAndWhereTheStrokeEndsUp)
{
    struct Case {
        const char* ops; // on the existing stroke s, or on a new stroke n when it starts with "add"
        int state;
        size_t l1Count; // strokes of L1 and L2 after EndEdit
        size_t l2Count;
    };
    // An added stroke reports 1 even after a move or a path change, and 4 once removed. An
    // existing stroke reports 2 when moved or re-pathed, and 3 once removed, whatever follows.
    const Case cases[] = {
        {"", 0, 2, 1},
        {"add", 1, 3, 1},
        {"add remove", 4, 2, 1},
        {"add move", 1, 2, 2},
        {"add path", 1, 3, 1},
        {"add remove move", 4, 2, 1},
        {"copy", 1, 2, 2}, // the copy of s into L2; s stays untouched
        {"move", 2, 1, 2},
        {"move remove", 3, 1, 1},
        {"remove", 3, 1, 1},
        {"remove move", 3, 1, 1},
        {"remove path", 3, 1, 1},
        {"path", 2, 2, 1},
        {"path move", 2, 1, 2},
    };
    GR_BezierPath2d moved;
    moved.AddLine(GR_Point2d(0, 20), GR_Point2d(10, 20.0002));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ops);
        // Running SetUp again adds fresh layers and strokes and rebinds l1, l2, s, u and t, so
        // every case starts from the same three strokes.
        SetUp();
        access.BeginEdit(1);
        GR_VectorStroke* target = s;
        std::string ops = c.ops;
        size_t at = 0;
        // Splits the ops on single spaces and applies them in order.
        while (at < ops.size()) {
            size_t end = ops.find(' ', at);
            if (end == std::string::npos)
                end = ops.size();
            const std::string op = ops.substr(at, end - at);
            at = end + 1;
            if (op == "add")
                target = access.AddStroke(DT_TestLine(0, 30, 10, 30), l1);
            else if (op == "copy")
                target = access.CopyStroke(s, l2);
            else if (op == "move")
                access.MoveStroke(target, l2);
            else if (op == "remove")
                access.RemoveStroke(target);
            else if (op == "path")
                access.SetStrokePath(target, moved);
        }
        // The state is read before EndEdit, while the edit still tracks the stroke.
        EXPECT_EQ(access.GetStrokeState(target), c.state);
        access.EndEdit();
        EXPECT_EQ(l1->GetStrokeCount(), c.l1Count);
        EXPECT_EQ(l2->GetStrokeCount(), c.l2Count);
        // After EndEdit, layer and homeLayer agree for every stroke, and no geometryChanged flag
        // is left set.
        for (GR_Layer* layer : {l1, l2}) {
            for (GR_VectorStroke* stroke : layer->Strokes()) {
                EXPECT_EQ(stroke->layer, layer);
                EXPECT_EQ(stroke->homeLayer, layer);
                EXPECT_EQ(stroke->geometryChanged, 0u);
            }
        }
        // The next SetUp adds the listener again, so it is removed here and its records are
        // cleared.
        access.RemoveListener(&recorder);
        recorder = DT_TestRecordingListener();
    }
}

TEST_F(DrawingAccessTests, MovingBackAfterARemoveKeepsTheStrokeInItsFirstLayer)
{
    access.BeginEdit(1);
    access.MoveStroke(s, l2);
    access.RemoveStroke(s);
    EXPECT_EQ(s->layer, l1); // the pending move is dropped
    access.EndEdit();
    // s ends up removed from L1, and L2 keeps only t.
    EXPECT_EQ(l1->GetStrokeCount(), 1u);
    EXPECT_EQ(l2->GetStrokeCount(), 1u);
}

TEST_F(DrawingAccessTests, EachLayerIsAnnouncedOncePerEditAndAnAddedLayerIsNotAlsoChanged)
{
    access.BeginEdit(1);
    GR_Layer* added = access.InsertLayer(nullptr);
    access.AddStroke(DT_TestLine(0, 200, 10, 200), added);
    access.AddStroke(DT_TestLine(0, 210, 10, 210), added);
    access.SetStrokeLineStyle(s, GR_LineStyle(4, 9, 2.0));
    access.SetStrokeColor(s, GR_ColorRef(), 0);
    access.SetStrokeLineStyle(u, GR_LineStyle(4, 9, 2.0));
    access.EndEdit();
    // The added layer is announced once, with kind 0, although strokes went into it. L1 is
    // announced once, with kind 2, although three changes touched s and u.
    EXPECT_EQ(recorder.layers, (std::vector<GR_Layer*>{added, l1}));
    EXPECT_EQ(recorder.kinds, (std::vector<int>{0, 2}));

    // A second edit announces L1 again.
    access.BeginEdit(1);
    access.SetStrokeLineStyle(s, GR_LineStyle(3, 9, 1.0));
    access.EndEdit();
    EXPECT_EQ(recorder.kinds.size(), 3u);
    EXPECT_EQ(recorder.layers.back(), l1);
}

TEST_F(DrawingAccessTests, RemovingEveryStrokeOfALayerAnnouncesItChangedThenRemoved)
{
    const size_t before = drawing.GetLayerCount();
    // Runs without BeginEdit, as a one-shot edit.
    access.RemoveLayerStrokes(l2);
    // The changed announcement comes first, then the removed one.
    EXPECT_EQ(recorder.kinds, (std::vector<int>{2, 1}));
    EXPECT_EQ(drawing.GetLayerCount(), before - 1);
    EXPECT_EQ(drawing.GetLayer(0), l1);
}

TEST_F(DrawingAccessTests, AnEmptyNewLayerLeavesNoLayerAndAnswersNull)
{
    const size_t before = drawing.GetLayerCount();
    std::vector<GR_StrokeData*> none;
    EXPECT_EQ(access.AddStrokesAsNewLayer(none, nullptr), nullptr);
    EXPECT_EQ(drawing.GetLayerCount(), before);
    // A stroke of one point is refused by its layer: again nothing is left.
    std::vector<GR_StrokeData*> degenerate{new GR_StrokeData(DT_TestLine(5, 5, 5, 5))};
    EXPECT_EQ(access.AddStrokesAsNewLayerBelow(degenerate, nullptr), nullptr);
    // The vector is emptied even though nothing is kept.
    EXPECT_TRUE(degenerate.empty());
    EXPECT_EQ(drawing.GetLayerCount(), before);

    std::vector<GR_StrokeData*> one{new GR_StrokeData(DT_TestLine(0, 300, 10, 300))};
    GR_Layer* below = access.AddStrokesAsNewLayerBelow(one, nullptr);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(drawing.GetLayer(0), below);
    // The new layer goes under L1, pushing L1's index to 1.
    EXPECT_EQ(l1->index, 1u);
}

TEST_F(DrawingAccessTests, StrokesAcrossLayersGoOnlyIntoTheLayersTheyOverlap)
{
    // Inside L1's box (0..10 x -50..0) without crossing its strokes; far
    // from L2.
    std::vector<GR_StrokeData*> strokes{new GR_StrokeData(DT_TestLine(2, -20, 8, -25))};
    // A new top layer is made, and L1 gets a copy because its box holds the stroke.
    access.AddStrokesAcrossLayers(strokes);
    ASSERT_EQ(drawing.GetLayerCount(), 3u);
    EXPECT_EQ(l1->GetStrokeCount(), 3u);
    EXPECT_EQ(l2->GetStrokeCount(), 1u);
    EXPECT_EQ(drawing.GetLayer(2)->GetStrokeCount(), 1u);

    // Outside every box: only the new top layer.
    std::vector<GR_StrokeData*> far{new GR_StrokeData(DT_TestLine(500, 500, 510, 505))};
    access.AddStrokesAcrossLayers(far);
    ASSERT_EQ(drawing.GetLayerCount(), 4u);
    EXPECT_EQ(l1->GetStrokeCount(), 3u);
    EXPECT_EQ(l2->GetStrokeCount(), 1u);
    EXPECT_EQ(drawing.GetLayer(3)->GetStrokeCount(), 1u);
}

TEST_F(DrawingAccessTests, SetStrokePathSnapsToTheGridAndReplaceFindsEveryIdenticalStroke)
{
    GR_BezierPath2d half;
    // 0.00048828125 is half of 0.0009765625, and the test expects it snapped to 0.0009765625.
    half.AddLine(GR_Point2d(0.00048828125, 40), GR_Point2d(10, 40));
    access.BeginEdit(1);
    access.SetStrokePath(s, half);
    access.EndEdit();
    EXPECT_EQ(s->GetPath().points.front().x, 0.0009765625f);

    GR_BezierPath2d copied = t->GetPath();
    access.BeginEdit(1);
    // The copy gives L1 a second stroke with the same path as t.
    access.CopyStroke(t, l1);
    access.EndEdit();
    GR_BezierPath2d lifted;
    lifted.AddLine(GR_Point2d(0, 120), GR_Point2d(10, 120));
    access.BeginEdit(1);
    // The path is matched by value, so both t and its copy move to y = 120.
    access.ReplaceStrokePath(copied, lifted);
    access.EndEdit();
    size_t lifted120 = 0;
    for (GR_Layer* layer : {l1, l2}) {
        for (GR_VectorStroke* stroke : layer->Strokes())
            lifted120 += stroke->GetPath().points.front().y == 120.0f ? 1 : 0;
    }
    EXPECT_EQ(lifted120, 2u);
}

TEST_F(DrawingAccessTests, MergingLayersMovesTheirStrokesIntoANewTopLayer)
{
    access.MergeAllLayers();
    ASSERT_EQ(drawing.GetLayerCount(), 1u);
    // All three strokes end up in the single layer, which sits at index 0.
    EXPECT_EQ(drawing.GetLayer(0)->GetStrokeCount(), 3u);
    EXPECT_EQ(drawing.GetLayer(0)->index, 0u);
}

} // namespace
