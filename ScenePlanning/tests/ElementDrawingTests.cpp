// The element's outline in the side and top views: only on the frames the
// element is exposed, only around a drawing that has an extent.
#include "support/RecordingCanvas.h"

#include "Drawing/SP_ElementDrawingObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

namespace {

// Exposed on frames 3 to 7, showing the given rectangle.
class ElementDrawingLevel : public AS_VectorGraphicLevelObj {
public:
    // The overrides fix the bounds and the exposure window the outline is drawn from, whatever the
    // drawing holds.
    explicit ElementDrawingLevel(RECT shown)
        : AS_VectorGraphicLevelObj(21, new AS_CommonVectorDrawingLevel("E")), rect(shown)
    {
    }
    // Every frame reports the same rectangle, so only exposure decides between frames.
    RECT GetBoundsAt(int32_t) override { return rect; }
    int32_t GetFirstExposedFrame() const override { return 3; }
    int32_t GetLastExposedFrame() const override { return 7; }
    RECT rect;
};

} // namespace

TEST(ElementDrawing, OutlineOnlyOnExposedFramesAroundANonEmptyDrawing)
{
    // Frames 2, 8 and -1 lie outside 3 to 7. The last three rectangles have zero width or height
    // (left equals right, or top equals bottom), so nothing is drawn even on exposed frame 5.
    struct Case {
        int32_t frame;
        RECT rect;
        bool drawn;
    } cases[] = {
        {2, {-10, -5, 30, 25}, false}, {3, {-10, -5, 30, 25}, true}, {7, {-10, -5, 30, 25}, true},
        {8, {-10, -5, 30, 25}, false}, {-1, {-10, -5, 30, 25}, false},
        {5, {0, 0, 0, 0}, false},      {5, {10, 0, 10, 20}, false},  {5, {0, 20, 10, 20}, false},
    };
    for (const Case& c : cases) {
        ElementDrawingLevel element(c.rect);
        RecordingCanvas canvas;
        CGraphicOps ops;
        ops.SetCanvas(&canvas);
        // A null view is passed and the outline is still drawn on exposed frames.
        element.GetDrawingObject()->DrawTopView(nullptr, ops, c.frame);
        ASSERT_EQ(canvas.draws.size(), c.drawn ? 1u : 0u) << "frame " << c.frame;
        if (!c.drawn)
            continue;
        // The closed loop runs left-top, left-bottom, right-bottom, right-top and back, at z 0.
        // For {-10, -5, 30, 25} that is (-10,-5), (-10,25), (30,25), (30,-5), (-10,-5).
        const VS_VertexArray& v = canvas.draws[0].vertices;
        ASSERT_EQ(v.size(), 5u);
        const RECT& r = c.rect;
        EXPECT_EQ(v[0], UT_Vector3(r.left, r.top, 0));
        EXPECT_EQ(v[1], UT_Vector3(r.left, r.bottom, 0));
        EXPECT_EQ(v[2], UT_Vector3(r.right, r.bottom, 0));
        EXPECT_EQ(v[3], UT_Vector3(r.right, r.top, 0));
        EXPECT_EQ(v[4], v[0]);
        // Checked after each drawn case, so a width left changed by the outline shows up.
        EXPECT_EQ(canvas.lineWidth, 1) << "the width is put back";
    }
}
