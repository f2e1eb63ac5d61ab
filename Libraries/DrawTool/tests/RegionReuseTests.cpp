// Edits that leave the stroke graph as it was keep the layer's regions
// instead of deriving them again. Two copies of one seeded drawing take the
// same random edits, one deriving every touched layer from scratch after
// each, and must store the same bytes after every step.

#include "support/DrawToolTestSupport.h"

#include "Color/GR_Color.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_VectorStroke.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

namespace {

// The path runs (x0,y0), (x0+side,y0), (x0+side,y0+side), (x0,y0+side) and back to the start, so
// the `inside` colour is set on its left side; x0=10, y0=20, side=5 gives corners (10,20),
// (15,20), (15,25), (10,25).
GR_StrokeData RegionReuseSquare(double x0, double y0, double side, const GR_ColorRef& inside)
{
    GR_StrokeData data = DT_TestPolyline({GR_Point2d(x0, y0), GR_Point2d(x0 + side, y0),
                                          GR_Point2d(x0 + side, y0 + side), GR_Point2d(x0, y0 + side),
                                          GR_Point2d(x0, y0)});
    data.leftColor = inside;
    return data;
}

// One drawing and the access that edits it.
struct RegionReuseCopy {
    GR_VectorDrawingObj drawing;
    DT_CurrentDrawingAccess access;

    // `rederive` true makes this copy derive every touched layer from scratch after each edit;
    // false lets it keep regions when the graph is unchanged.
    explicit RegionReuseCopy(bool rederive)
    {
        access.SetDrawing(&drawing);
        access.SetRederiveTouchedLayers(rederive);
    }
    // The index wraps modulo the layer count, so the walk's large random indices always land on an
    // existing layer; it needs at least one layer, which the walk checks before each step.
    GR_Layer* Layer(size_t i) { return drawing.GetLayer(uint32_t(i % drawing.GetLayerCount())); }
};

// Random strokes; the same engine state gives the same strokes.
GR_StrokeData RegionReuseStroke(std::mt19937& random, const GR_ColorRef* pool)
{
    std::uniform_real_distribution<double> coordinate(0.0, 100.0);
    std::uniform_int_distribution<int> pick(0, 3);
    // `pick` draws 0 to 3: values 1 to 3 (three in four) make a square, 0 makes a line with a
    // random colour on each side.
    if (pick(random) != 0) {
        const double x = coordinate(random), y = coordinate(random);
        // `coordinate / 4` spans 0 to 25, so a side lies between 5 and 30.
        return RegionReuseSquare(x, y, 5.0 + coordinate(random) / 4, pool[pick(random)]);
    }
    GR_StrokeData data = DT_TestLine(coordinate(random), coordinate(random), coordinate(random), coordinate(random));
    data.leftColor = pool[pick(random)];
    data.rightColor = pool[pick(random)];
    return data;
}

} // namespace

TEST(RegionReuseTests, KeptRegionsStoreTheSameBytesAsRegionsDerivedAgain)
{
    // The first entry is an empty colour reference, so strokes and paint clicks can also clear a
    // fill.
    const GR_ColorRef pool[] = {GR_ColorRef(), GR_ColorRef(new GR_Color(7)), GR_ColorRef(new GR_Color(8)),
                                GR_ColorRef(new GR_Color(1))};
    int painted = 0;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        // Both copies start from the same seed's strokes and differ only in whether touched layers
        // are derived again.
        RegionReuseCopy kept(false), derived(true);
        std::mt19937 random(seed);
        // Each stroke is drawn once and copied into two heap objects, so each drawing gets its own
        // strokes with identical data.
        for (int layer = 0; layer < 2; ++layer) {
            std::vector<GR_StrokeData*> strokesA, strokesB;
            for (int i = 0; i < 25; ++i) {
                const GR_StrokeData data = RegionReuseStroke(random, pool);
                strokesA.push_back(new GR_StrokeData(data));
                strokesB.push_back(new GR_StrokeData(data));
            }
            kept.access.AddStrokesAsNewLayer(strokesA, nullptr);
            derived.access.AddStrokesAsNewLayer(strokesB, nullptr);
        }
        // The two copies must already match before any edit.
        ASSERT_EQ(DT_TestDrawingBytes(kept.drawing), DT_TestDrawingBytes(derived.drawing));
        std::uniform_int_distribution<int> kind(0, 9);
        std::uniform_real_distribution<double> coordinate(0.0, 100.0);
        std::uniform_int_distribution<size_t> any(0, 1000000);
        for (int step = 0; step < 60 && kept.drawing.GetLayerCount() > 0; ++step) {
            SCOPED_TRACE(step);
            ASSERT_EQ(kept.drawing.GetLayerCount(), derived.drawing.GetLayerCount());
            // Every random value for the step is drawn here, once, before either copy is edited;
            // drawing inside the copy loop would give the two copies different edits.
            const int k = kind(random);
            const size_t layerIndex = any(random), strokeIndex = any(random);
            const int mode = any(random) % 2 ? 3 : 1;
            const GR_ColorRef color = pool[any(random) % 4];
            const GR_Point2d at(coordinate(random), coordinate(random));
            const GR_StrokeData added = RegionReuseStroke(random, pool);
            for (RegionReuseCopy* copy : {&kept, &derived}) {
                GR_Layer* layer = copy->Layer(layerIndex);
                DT_CurrentDrawingAccess& access = copy->access;
                // The stroke is chosen modulo the layer's stroke count and is null on an empty
                // layer.
                GR_VectorStroke* stroke = layer->GetStrokeCount() == 0
                                              ? nullptr
                                              : *std::next(layer->StrokesBegin(),
                                                           std::ptrdiff_t(strokeIndex % layer->GetStrokeCount()));
                access.BeginEdit(mode);
                // Kinds 0 to 4 paint: odd kinds 1 and 3 fill with the islands, kinds 0, 2 and 4
                // fill the contour alone.
                if (k < 5) {
                    // A paint click, with or without the islands.
                    GR_Contour* contour = layer->FindContourAt(at);
                    if (contour && k % 2)
                        access.SetContourFillWithNested(contour, color);
                    else if (contour)
                        access.SetContourFill(contour, color);
                    // Only the kept copy is counted, so each click that hits a contour counts
                    // once.
                    painted += contour && copy == &kept ? 1 : 0;
                } else if (k == 5 && stroke) {
                    access.SetStrokeLineStyle(stroke, GR_LineStyle());
                } else if (k == 6 && stroke) {
                    access.SetStrokeColor(stroke, color, int(strokeIndex % 2));
                } else if (k == 7 && stroke) {
                    access.RemoveStroke(stroke);
                } else {
                    access.AddStroke(added, layer);
                }
                access.EndEdit();
            }
            ASSERT_EQ(DT_TestDrawingBytes(kept.drawing), DT_TestDrawingBytes(derived.drawing));
            // Beyond matching bytes, each layer must also hold the same number of contours in both
            // copies.
            for (size_t i = 0; i < kept.drawing.GetLayerCount(); ++i)
                ASSERT_EQ(kept.Layer(i)->GetContourCount(), derived.Layer(i)->GetContourCount());
        }
    }
    // The walk has to have painted real regions to prove anything.
    EXPECT_GT(painted, 50);
}
