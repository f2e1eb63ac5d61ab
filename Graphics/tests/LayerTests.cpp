// Layers and drawings: index rules, stroke and joint bookkeeping, the ring
// order at joints, bounds and their caching.

#include "support/VectorTestSupport.h"

#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_Joint.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Each layer is inserted at position 1000, beyond the count of any drawing here, so it is appended
// and the returned vector lists the layers in drawing order.
std::vector<GR_Layer*> MakeDrawing(GR_VectorDrawingObj& drawing, int count)
{
    std::vector<GR_Layer*> layers;
    for (int i = 0; i < count; ++i) {
        layers.push_back(new GR_Layer);
        drawing.InsertLayer(layers.back(), 1000);
    }
    return layers;
}

// Checks that each layer's index field equals its position in the drawing; used after inserts and
// removals to show that the drawing renumbers from the changed position onward.
void ExpectIndicesArePositions(const GR_VectorDrawingObj& drawing)
{
    for (uint32_t i = 0; i < drawing.GetLayerCount(); ++i)
        EXPECT_EQ(drawing.GetLayer(i)->index, i);
}

} // namespace

TEST(Drawing, InsertAppendsBeyondCountAndRenumbersFromPosition)
{
    GR_VectorDrawingObj drawing;
    auto layers = MakeDrawing(drawing, 3);
    ExpectIndicesArePositions(drawing);
    auto* front = new GR_Layer;
    drawing.InsertLayer(front, 0);
    EXPECT_EQ(drawing.GetLayer(0), front);
    EXPECT_EQ(drawing.GetLayer(1), layers[0]);
    ExpectIndicesArePositions(drawing);
    EXPECT_EQ(drawing.IsModified(), 1u);
    EXPECT_EQ(drawing.GetChangeCounter(), 4u);
}

TEST(Drawing, RemoveAndReplaceFindLayersByIndex)
{
    GR_VectorDrawingObj drawing;
    auto layers = MakeDrawing(drawing, 4);
    // The removed layer is handed to a unique_ptr so the test deletes it; a second removal of the
    // same layer returns 0.
    EXPECT_EQ(drawing.RemoveLayer(layers[1]), 1);
    std::unique_ptr<GR_Layer> removed(layers[1]);
    EXPECT_EQ(drawing.GetLayerCount(), 3u);
    ExpectIndicesArePositions(drawing);
    EXPECT_EQ(drawing.RemoveLayer(layers[1]), 0) << "no longer in the drawing";

    // A layer whose index does not match its position is not found.
    const uint32_t counter = drawing.GetChangeCounter();
    layers[3]->index = 0;
    EXPECT_EQ(drawing.RemoveLayer(layers[3]), 0);
    EXPECT_EQ(drawing.GetChangeCounter(), counter);
    layers[3]->index = 2;

    // The replacement takes position 1 but keeps its own index 77, while the layer it replaced
    // still carries index 1 and is deleted by the test through unique_ptr.
    auto* replacement = new GR_Layer;
    replacement->index = 77;
    EXPECT_EQ(drawing.ReplaceLayer(layers[2], replacement), 1);
    std::unique_ptr<GR_Layer> old(layers[2]);
    EXPECT_EQ(drawing.GetLayer(1), replacement);
    EXPECT_EQ(replacement->index, 77u) << "the replacement keeps its own index";
    EXPECT_EQ(old->index, 1u);
}

TEST(Drawing, BoundsOfEmptyDrawingAndEmptyLayers)
{
    GR_VectorDrawingObj drawing;
    // An empty drawing and a drawing of empty layers both report a default UT_Rect; one square
    // from (1, 2) to (5, 7) then sets the bounds to exactly its corners.
    EXPECT_TRUE(drawing.GetBounds() == UT_Rect());
    auto layers = MakeDrawing(drawing, 2);
    EXPECT_TRUE(drawing.GetBounds() == UT_Rect());
    AddSquare(*layers[1], 1, 2, 5, 7);
    EXPECT_TRUE(drawing.GetBounds() == UT_Rect(1, 2, 5, 7));
}

TEST(Layer, RefusesDegenerateStrokesAndAcceptsRepeats)
{
    GR_Layer layer;
    // A stroke with no path and a line from (1, 1) to itself are both refused with 0 and leave no
    // strokes or joints behind.
    GR_VectorStroke empty;
    EXPECT_EQ(layer.AddStroke(&empty), 0);
    GR_BezierPath2d point;
    point.AddLine(GR_Point2d(1, 1), GR_Point2d(1, 1));
    GR_VectorStroke dot(point);
    EXPECT_EQ(layer.AddStroke(&dot), 0);
    EXPECT_EQ(layer.GetStrokeCount(), 0u);
    EXPECT_EQ(layer.GetJointCount(), 0u);

    GR_VectorStroke* s = MakeLine(0, 0, 3, 0);
    // Adding the same stroke twice returns 1 both times, yet the layer counts it once and the
    // joint at (0, 0) links only one end.
    EXPECT_EQ(layer.AddStroke(s), 1);
    EXPECT_EQ(layer.AddStroke(s), 1);
    EXPECT_EQ(layer.GetStrokeCount(), 1u);
    EXPECT_EQ(layer.FindJoint(GR_Point2d(0, 0))->GetHead().CountLinked(), 1) << "ends registered once";
}

TEST(Layer, JointsAreSharedAndRemovedWithTheirLastEnd)
{
    GR_Layer layer;
    GR_VectorStroke* a = MakeLine(0, 0, 5, 0);
    GR_VectorStroke* b = MakeLine(5, 0, 5, 5);
    // The lines meet at (5, 0), so three joints result: (0, 0), (5, 0) and (5, 5), with two ends
    // linked at the shared one.
    layer.AddStroke(a);
    layer.AddStroke(b);
    EXPECT_EQ(layer.GetJointCount(), 3u);
    EXPECT_EQ(layer.FindJoint(GR_Point2d(5, 0))->GetHead().CountLinked(), 2);

    // Removing a drops the joint at (0, 0), whose last end it held, keeps (5, 0) with b's start
    // (end 0) as its head, and clears both of a's end links, so a second removal finds nothing and
    // returns 0.
    ASSERT_EQ(layer.RemoveStroke(a), 1);
    std::unique_ptr<GR_VectorStroke> owned(a);
    EXPECT_EQ(layer.GetJointCount(), 2u);
    EXPECT_EQ(layer.FindJoint(GR_Point2d(0, 0)), nullptr);
    ASSERT_NE(layer.FindJoint(GR_Point2d(5, 0)), nullptr);
    EXPECT_EQ(layer.FindJoint(GR_Point2d(5, 0))->GetHead(), GR_StrokeAccess(b, 0));
    EXPECT_TRUE(a->endLinks[0].IsNull());
    EXPECT_TRUE(a->endLinks[1].IsNull());
    EXPECT_EQ(layer.RemoveStroke(a), 0);
}

TEST(Joint, RingIsSortedByAngleFromTheHead)
{
    GR_Layer layer;
    // Strokes leaving (0, 0) east, north, west and south. Start tangents
    // point back against the leaving direction and the ring ascends by
    // their angle from -pi, so the north-leaving stroke (tangent pointing
    // south, -pi/2) heads it.
    GR_VectorStroke* east = MakeLine(0, 0, 1, 0);
    GR_VectorStroke* north = MakeLine(0, 0, 0, 1);
    GR_VectorStroke* west = MakeLine(0, 0, -1, 0);
    GR_VectorStroke* south = MakeLine(0, 0, 0, -1);
    // Added in an order unlike the expected ring order, so the result shows the ring is sorted
    // rather than kept in insertion order.
    for (GR_VectorStroke* s : {west, south, east, north})
        layer.AddStroke(s);
    const GR_StrokeAccess head = layer.FindJoint(GR_Point2d(0, 0))->GetHead();
    EXPECT_EQ(head, GR_StrokeAccess(north, 0));
    std::vector<GR_VectorStroke*> order;
    GR_StrokeAccess cur = head;
    do {
        order.push_back(cur.stroke);
        cur = cur.Next();
    } while (cur != head);
    // Counter-clockwise in leaving direction: north, west, south, east.
    EXPECT_EQ(order, (std::vector<GR_VectorStroke*>{north, west, south, east}));
    // The ring closes: the stroke before the head is the last one walked, east.
    EXPECT_EQ(head.Previous(), GR_StrokeAccess(east, 0));
}

TEST(Joint, TiesOfStrokesLeavingTheSameWay)
{
    // Three strokes leave (0, 0) eastward: two start there, one ends there.
    auto* a = MakeLine(0, 0, 4, 0);
    auto* b = MakeLine(0, 0, 4, 0);
    auto* c = MakeLine(4, 0, 0, 0);
    auto* d = MakeLine(4, 0, 0, 0);
    const GR_StrokeAccessAngleLess less;
    // rc and rd are the end 1 of strokes drawn from (4, 0) to (0, 0), so read backwards they leave
    // (0, 0) eastward like a and b.
    const GR_StrokeAccess fa(a, 0), fb(b, 0), rc(c, 1), rd(d, 1);
    // By creation, wherever the strokes lie in memory: the ring decides which
    // of overlapping strokes a joint keeps, and so the bytes saved.
    EXPECT_TRUE(less(fa, fb)) << "forward ones, the older first";
    EXPECT_FALSE(less(fb, fa));
    EXPECT_TRUE(less(rd, rc)) << "reversed ones, the younger first";
    EXPECT_FALSE(less(rc, rd));
    EXPECT_TRUE(less(fa, rc)) << "forward before reversed";
    EXPECT_FALSE(less(rc, fa));
    // Only the results asserted are checked here: a forward and a reversed access leaving the same
    // way compare less, an eastward one against a northward one does not.
    EXPECT_TRUE(GR_StrokeAccessCoincidentLess()(fa, rc));
    EXPECT_FALSE(GR_StrokeAccessCoincidentLess()(fa, GR_StrokeAccess(MakeLine(0, 0, 0, 4), 0)));
    // These strokes never joined a layer, so the test deletes them itself.
    for (auto* s : {a, b, c, d})
        delete s;
}

TEST(Joint, RemovingTheHeadOfARingOfThree)
{
    GR_Layer layer;
    GR_VectorStroke* north = MakeLine(0, 0, 0, 1);
    GR_VectorStroke* west = MakeLine(0, 0, -1, 0);
    GR_VectorStroke* east = MakeLine(0, 0, 1, 0);
    for (GR_VectorStroke* s : {east, west, north})
        layer.AddStroke(s);
    ASSERT_EQ(layer.FindJoint(GR_Point2d(0, 0))->GetHead(), GR_StrokeAccess(north, 0));
    layer.RemoveStroke(north);
    std::unique_ptr<GR_VectorStroke> owned(north);
    // The neighbours are east (before) and west (after); west comes first.
    const GR_StrokeAccess head = layer.FindJoint(GR_Point2d(0, 0))->GetHead();
    EXPECT_EQ(head, GR_StrokeAccess(west, 0));
    EXPECT_EQ(head.CountLinked(), 2);
    EXPECT_EQ(head.Next(), GR_StrokeAccess(east, 0));
}

TEST(Layer, LineBoundsFollowTheLineStyle)
{
    struct Case {
        uint8_t type;
        bool empty;
        double lo;
        double hi;
    } cases[] = {{4, false, -2, 12}, {3, false, 0, 10}, {0, true, 0, 0}, {1, true, 0, 0}};
    for (const Case& c : cases) {
        GR_Layer layer;
        GR_VectorStroke* s = MakeLine(0, 0, 10, 10);
        s->data.lineStyle = GR_LineStyle(c.type, 1, 2.0);
        layer.AddStroke(s);
        const GR_Box2d box = layer.GetLineBounds();
        EXPECT_EQ(box.empty != 0, c.empty) << int(c.type);
        if (!c.empty) {
            EXPECT_EQ(box.minX, c.lo);
            EXPECT_EQ(box.minY, c.lo);
            EXPECT_EQ(box.maxX, c.hi);
            EXPECT_EQ(box.maxY, c.hi);
        }
    }
}

TEST(Layer, FullBoundsGoStaleWithEveryEdit)
{
    GR_Layer layer;
    GR_VectorStroke* s = MakeLine(0, 0, 10, 0);
    s->data.lineStyle = GR_LineStyle(4, 1, 1.0);
    layer.AddStroke(s);
    // A type 4 style of width 1 widens the line ending at x = 10 to 11.
    EXPECT_EQ(layer.GetFullBounds().maxX, 11.0);
    GR_VectorStroke* far = MakeLine(100, 0, 200, 0);
    far->data.lineStyle = GR_LineStyle(3, 1, 1.0);
    // Adding a type 3 line reaching x = 200 must raise the cached full bounds to 200, and removing
    // it must bring them back to 11, so the cache is recomputed after each edit.
    layer.AddStroke(far);
    EXPECT_EQ(layer.GetFullBounds().maxX, 200.0) << "the pre-edit bounds must not survive";
    layer.RemoveStroke(far);
    std::unique_ptr<GR_VectorStroke> owned(far);
    EXPECT_EQ(layer.GetFullBounds().maxX, 11.0);
}

TEST(Layer, DerivedDataIsBuiltOnceAndDroppedOnEdit)
{
    GR_Layer layer;
    AddSquare(layer, 0, 0, 4, 4);
    // Adding strokes leaves derived data unbuilt until a query; GetContourCount builds it, and the
    // square yields two contours.
    EXPECT_FALSE(layer.IsDerivedDataValid());
    EXPECT_EQ(layer.GetContourCount(), 2u);
    EXPECT_TRUE(layer.IsDerivedDataValid());
    const GR_Contour* first = layer.Contours().front();
    // RebuildDerivedData on a valid layer keeps the same contour objects, so the first contour's
    // address is unchanged; invalidating twice in a row leaves the layer invalid.
    layer.RebuildDerivedData();
    EXPECT_EQ(layer.Contours().front(), first) << "a valid layer does not rebuild";
    layer.InvalidateDerivedData();
    layer.InvalidateDerivedData();
    EXPECT_FALSE(layer.IsDerivedDataValid());
}

TEST(Layer, SinglePenColor)
{
    // All bits set is the value GetSinglePenColor returns when the layer has no single pen colour.
    constexpr uint64_t kNone = ~uint64_t(0);
    GR_Layer layer;
    EXPECT_EQ(layer.GetSinglePenColor(), kNone);
    GR_VectorStroke* a = MakeLine(0, 0, 1, 0);
    a->data.lineStyle = GR_LineStyle(0, 9, 1.0);
    layer.AddStroke(a);
    // A type 0 stroke is not counted, so colour 9 is ignored; the type 3 stroke then gives 5, and
    // a type 4 stroke in colour 6 makes two colours and so none.
    EXPECT_EQ(layer.GetSinglePenColor(), kNone) << "no line drawn";
    GR_VectorStroke* b = MakeLine(0, 1, 1, 1);
    b->data.lineStyle = GR_LineStyle(3, 5, 1.0);
    layer.AddStroke(b);
    EXPECT_EQ(layer.GetSinglePenColor(), 5u);
    GR_VectorStroke* c = MakeLine(0, 2, 1, 2);
    c->data.lineStyle = GR_LineStyle(4, 6, 1.0);
    layer.AddStroke(c);
    EXPECT_EQ(layer.GetSinglePenColor(), kNone);
}

TEST(Layer, SinglePenColorOfALineInTheFallbackColourStillDisagreesWithAnother)
{
    constexpr uint64_t kNone = ~uint64_t(0);
    GR_Layer layer;
    GR_VectorStroke* a = MakeLine(0, 0, 1, 0);
    a->data.lineStyle = GR_LineStyle(3, kNone, 1.0);
    layer.AddStroke(a);
    GR_VectorStroke* b = MakeLine(0, 1, 1, 1);
    b->data.lineStyle = GR_LineStyle(4, 7, 2.0);
    layer.AddStroke(b);
    // The first line's colour equals kNone itself, yet with a second line in colour 7 the result
    // is kNone because the colours differ, not because the first was read as unset.
    EXPECT_EQ(layer.GetSinglePenColor(), kNone) << "two colours, whatever the first one is";
}

namespace {

// The regions of a layer as text: every component and contour by its place
// in the layer's lists, each contour by the directed stroke it was traced
// from, with parents, nesting and the layer's bounds.
std::vector<std::string> LayerRegionText(GR_Layer& layer)
{
    const GR_Layer::ContourList& contours = layer.Contours();
    const GR_Layer::ComponentList& components = layer.Components();
    // Contours are named by position, and a null pointer, as the parent of a top-level component,
    // by -1.
    auto contourAt = [&](const GR_Contour* c) {
        const auto it = std::find(contours.begin(), contours.end(), c);
        return c ? long(it - contours.begin()) : -1L;
    };
    auto componentAt = [&](const GR_Component* k) {
        return long(std::find(components.begin(), components.end(), k) - components.begin());
    };
    std::vector<std::string> text;
    for (const GR_Contour* c : contours) {
        // Each contour is named by the serial and direction of the stroke it was traced from, so
        // two layers built alike compare without using addresses; a contour with no stroke shows
        // serial 0.
        std::string line = "contour " + std::to_string(c->first.stroke ? c->first.stroke->serial : 0) + "/" +
                           std::to_string(c->first.reversed) + " of " + std::to_string(componentAt(c->component)) +
                           " nests";
        for (const GR_Component* n : c->nested)
            line += " " + std::to_string(componentAt(n));
        text.push_back(line);
    }
    for (const GR_Component* k : components) {
        std::string line = "component outer " + std::to_string(contourAt(k->outer)) + " in " +
                           std::to_string(contourAt(k->parent)) + " inner";
        for (const GR_Contour* c : k->inner)
            line += " " + std::to_string(contourAt(c));
        text.push_back(line);
    }
    std::string roots = "roots";
    for (const GR_Component* k : layer.RootComponents())
        roots += " " + std::to_string(componentAt(k));
    text.push_back(roots);
    const GR_Box2d b = layer.GetBounds();
    text.push_back("bounds " + std::to_string(b.minX) + " " + std::to_string(b.minY) + " " + std::to_string(b.maxX) +
                   " " + std::to_string(b.maxY));
    return text;
}

} // namespace

// After any run of stroke edits, the regions a layer brings up to date by
// rebuilding only what the edits reached are those a rebuild of the whole
// layer traces: the same contours from the same strokes, the same nesting,
// the same order. Squares of many sizes make islands inside islands; lines
// between grid points join and split them.
TEST(Layer, RegionsUpdatedAfterEditsAreThoseOfAFullRebuild)
{
    // A fixed seed makes every run draw the same edits; pick(n) returns 0 to n - 1.
    std::mt19937 random(20261215);
    auto pick = [&random](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    GR_Layer layer;
    std::vector<GR_VectorStroke*> strokes;
    // Only strokes the layer accepts are kept for later removal; a refused one, such as a line
    // whose two picked points coincide, is deleted at once.
    auto add = [&](GR_VectorStroke* s) {
        if (layer.AddStroke(s))
            strokes.push_back(s);
        else
            delete s;
    };
    // Squares sit on an 8-unit grid with sides from 8 to 160, drawn either as four lines sharing
    // corner joints or as one closed polyline.
    auto addSquare = [&] {
        const double sizes[] = {8, 16, 40, 80, 160};
        const double side = sizes[pick(5)];
        const double x = 8.0 * pick(40), y = 8.0 * pick(40);
        if (pick(2)) {
            for (GR_VectorStroke* s : {MakeLine(x, y, x + side, y), MakeLine(x + side, y, x + side, y + side),
                                       MakeLine(x + side, y + side, x, y + side), MakeLine(x, y + side, x, y)})
                add(s);
        } else {
            add(MakePolyline({GR_Point2d(x, y), GR_Point2d(x + side, y), GR_Point2d(x + side, y + side),
                              GR_Point2d(x, y + side), GR_Point2d(x, y)}));
        }
    };
    auto addLine = [&] { add(MakeLine(8.0 * pick(40), 8.0 * pick(40), 8.0 * pick(40), 8.0 * pick(40))); };
    for (int i = 0; i < 60; ++i)
        addSquare();
    for (int i = 0; i < 40; ++i)
        addLine();
    // Roughly half the squares give four strokes each, so with up to 40 lines the layer should
    // hold well over 150 strokes.
    ASSERT_GT(layer.GetStrokeCount(), 150u);
    size_t updates = 0;
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        const int edits = 1 + pick(4);
        for (int e = 0; e < edits; ++e) {
            // Values 0 to 2 remove a random stroke, 3 to 5 add a square, 6 to 9 add a line.
            const int what = pick(10);
            if (what < 3 && !strokes.empty()) {
                const size_t at = size_t(pick(int(strokes.size())));
                ASSERT_TRUE(layer.RemoveStroke(strokes[at]));
                delete strokes[at];
                strokes.erase(strokes.begin() + long(at));
            } else if (what < 6) {
                addSquare();
            } else {
                addLine();
            }
        }
        // Every step makes at least one edit after the layer was brought up to date, so its
        // derived data must now be stale.
        const bool wasValid = layer.IsDerivedDataValid();
        ASSERT_FALSE(wasValid);
        // Reading the regions first brings the layer up to date after the edits; invalidating then
        // forces the full rebuild it is compared with.
        const std::vector<std::string> updated = LayerRegionText(layer);
        updates += 1;
        layer.InvalidateDerivedData();
        const std::vector<std::string> rebuilt = LayerRegionText(layer);
        // Lines that differ are reported side by side with their position, "-" standing for a line
        // one list lacks, before the single assertion fails.
        if (updated != rebuilt) {
            for (size_t i = 0; i < std::max(updated.size(), rebuilt.size()); ++i) {
                const std::string a = i < updated.size() ? updated[i] : "-", b = i < rebuilt.size() ? rebuilt[i] : "-";
                if (a != b)
                    ADD_FAILURE() << i << ": " << a << " | " << b;
            }
        }
        ASSERT_TRUE(updated == rebuilt) << "after " << edits << " edits";
        // Keep the layer about the same size.
        while (strokes.size() > 260) {
            ASSERT_TRUE(layer.RemoveStroke(strokes.front()));
            delete strokes.front();
            strokes.erase(strokes.begin());
        }
        // Brings the derived data up to date after any trimming, so the next step's edits start
        // from a valid layer.
        layer.Contours();
    }
    // Each of the 400 steps reached one comparison.
    EXPECT_EQ(updates, 400u);
}
