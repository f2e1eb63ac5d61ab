// The plain functions of the curve editors, checked on real curves, with the
// paths read back from Cairo.

#include "support/CurveTestSupport.h"

#include "Curves/C3DFunctionAdapter.h"
#include "Curves/C3DInterpolation.h"
#include "Curves/CSpline.h"
#include "Curves/SplineEditor.h"
#include "Curves/SplineRuler.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>

namespace {

// Owns a 4x4 ARGB image surface and a cairo context that draws on it, and releases both in the
// destructor, context first. Only the recorded path is read back, never pixels, so a tiny surface
// is enough.
struct CairoContext {
    CairoContext() : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4)), cr(cairo_create(surface)) {}
    ~CairoContext()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // The element kinds of the current path, in order.
    std::vector<cairo_path_data_type_t> Kinds() const
    {
        std::vector<cairo_path_data_type_t> kinds;
        cairo_path_t* path = cairo_copy_path(cr);
        // Each path element is a header followed by its points, and header.length counts the
        // header plus the points. Stepping by it lands on the next header: a move_to has length 2
        // and a curve_to has length 4.
        for (int i = 0; i < path->num_data; i += path->data[i].header.length)
            kinds.push_back(path->data[i].header.type);
        // cairo_copy_path hands back a copy that the caller owns, so it is freed here after
        // reading.
        cairo_path_destroy(path);
        return kinds;
    }
    // Point `n` (0-based, counting every point of every element).
    std::pair<double, double> PointAt(int n) const
    {
        cairo_path_t* path = cairo_copy_path(cr);
        std::pair<double, double> found{0.0, 0.0};
        int seen = 0;
        // The inner loop starts at j = 1 to skip each header, and seen counts only points. After a
        // move_to and a curve_to, point 0 is the move_to's point and points 1 to 3 are the curve's
        // two controls and its end. If n is out of range, the result stays (0, 0).
        for (int i = 0; i < path->num_data; i += path->data[i].header.length)
            for (int j = 1; j < path->data[i].header.length; ++j, ++seen)
                if (seen == n)
                    found = {path->data[i + j].point.x, path->data[i + j].point.y};
        cairo_path_destroy(path);
        return found;
    }
    cairo_surface_t* surface;
    cairo_t* cr;
};

TEST(CurveEditorServiceTests, AddKeyKeepsTheShapeAndAnswersTheValue)
{
    // Two keys: frame 0 at value 0 and frame 9 at value 100, as the path drawn in
    // ATwoKeySplineDrawsAsOneMoveAndOneCubic bears out.
    CSpline spline(0, 0.0, 9, 100.0);
    const float before = SplineEditor_evaluate(&spline, 4.0f);
    float frame = 4.0f;
    // The frame is passed by pointer, and the return value is the curve's value at the new key.
    // Matching the value read before insertion shows that splitting leaves the curve unchanged at
    // frame 4.
    const float answered = SplineEditor_addKey(&spline, &frame);
    EXPECT_EQ(SplineEditor_getKeyCount(&spline), 3);
    EXPECT_NEAR(answered, before, 1e-4);
    // A fresh, untouched spline is the reference. The 0.02 tolerance allows for the small drift
    // the added key may cause away from itself.
    EXPECT_NEAR(SplineEditor_evaluate(&spline, 6.5f), CSpline(0, 0.0, 9, 100.0).Evaluate(6.5f), 0.02);
}

TEST(CurveEditorServiceTests, KeyValuesAndHandleOffsets)
{
    CSpline spline(0, 0.0, 9, 100.0);
    float value = 80.0f;
    // The return value is key 1's frame, 9, and the value passed in is left as 80.
    EXPECT_EQ(SplineEditor_setKeyValue(&spline, 1, &value), 9.0f);
    EXPECT_EQ(value, 80.0f);
    float df = 0.0f, dv = 0.0f;
    // Key 1's incoming handle sits a third of the 9-frame span before it, level with the key. Key
    // 0's outgoing handle sits the same 3 frames after it.
    SplineEditor_getIncomingHandleOffset(&spline, 1, &df, &dv);
    EXPECT_EQ(df, -3.0f);
    EXPECT_EQ(dv, 0.0f);
    SplineEditor_getOutgoingHandleOffset(&spline, 0, &df, &dv);
    EXPECT_EQ(df, 3.0f);
    float frame = 4.0f;
    // Adding a key and then removing it by index brings the count back to the original two.
    SplineEditor_addKey(&spline, &frame);
    SplineEditor_removeKey(&spline, 1);
    EXPECT_EQ(SplineEditor_getKeyCount(&spline), 2);
}

TEST(CurveEditorServiceTests, MoveHandleUnderAConstraintKeepsTheKeysMode)
{
    CSpline spline(0, 0.0, 9, 100.0);
    float frame = 4.5f;
    SplineEditor_addKey(&spline, &frame);
    CFunctionPoint* key = KeyOf(spline, 1);
    ASSERT_EQ(key->GetMode(), kCurveModeG0);
    // Key 1, handle 0, is moved to frame 5.5 and value 80, with constraint 1. The constraint
    // shapes this one move only; the key's stored mode stays G0.
    SplineEditor_moveHandle(&spline, 1, 0, 5.5f, 80.0f, 1);
    EXPECT_EQ(key->GetMode(), kCurveModeG0);
    const CUIControlPoint* in = key->GetInHandle();
    const CUIControlPoint* out = key->GetOutHandle();
    // Moved as "C1": in line through the key, at equal distances.
    EXPECT_NEAR(in->GetX() + out->GetX(), 2 * key->GetX(), 1e-4);
    EXPECT_NEAR(in->GetY() + out->GetY(), 2 * key->GetY(), 1e-4);
}

TEST(CurveEditorServiceTests, HandleLimitsLeaveTheCurveAsItWas)
{
    CSpline spline(0, 0.0, 9, 100.0);
    float frame = 4.5f;
    SplineEditor_addKey(&spline, &frame);
    KeyOf(spline, 1)->SetMode(kCurveModeC1);
    // The serialized form is taken before the query, so that any change the query makes would show
    // as different bytes.
    const auto bytes = SavedBytes(spline);
    float f1 = 100.0f, v1 = 70.0f, f2 = 5.0f, v2 = 55.0f;
    // The first pair asks for frame 100, past the span, and comes back at key 2's incoming handle
    // frame. The second pair, at frame 5, already lies inside the limits and returns unchanged
    // within rounding.
    SplineEditor_getHandleLimits(&spline, 1, 0, &f1, &v1, &f2, &v2);
    EXPECT_EQ(SavedBytes(spline), bytes);
    EXPECT_EQ(f1, static_cast<float>(KeyOf(spline, 2)->GetInHandle()->GetX()));
    EXPECT_EQ(f2, 5.0f);
    EXPECT_NEAR(v2, 55.0f, 1e-3);
}

TEST(CurveEditorServiceTests, ReshapePicksTheSegment)
{
    // With index -1 the frame picks the segment. Frame -5, before the start, gives segment 0.
    // Frames 50 (past the end) and 5 (after the key at 4) give segment 1. Index 2, the last key,
    // gives segment 1, and index 0 gives segment 0 whatever the frame.
    struct Case {
        int index;
        float frame;
        size_t segment;
    };
    for (const Case& c : {Case{-1, -5.0f, 0}, Case{-1, 50.0f, 1}, Case{-1, 5.0f, 1}, Case{2, 0.0f, 1}, Case{0, 8.0f, 0}}) {
        CSpline spline(0, 0.0, 9, 90.0);
        float frame = 4.0f;
        SplineEditor_addKey(&spline, &frame);
        // Code 1 is the straight shape 0: the chosen segment becomes linear.
        SplineEditor_reshape(&spline, c.index, c.frame, 1, 0);
        const CFunctionPoint* a = KeyOf(spline, c.segment);
        const CFunctionPoint* b = KeyOf(spline, c.segment + 1);
        // On a linear segment, the value at the middle frame is the mean of the two key values.
        const double mid = (a->GetX() + b->GetX()) / 2;
        EXPECT_NEAR(spline.Evaluate(mid), (a->GetY() + b->GetY()) / 2, 1e-3) << c.index << " " << c.frame;
    }
    CSpline whole(0, 0.0, 9, 90.0);
    // Index -1 with the last argument 1 reshapes the whole curve. The check is that frames 1 and 8
    // then give the same value.
    SplineEditor_reshape(&whole, -1, 3.0f, 0, 1);
    EXPECT_NEAR(whole.Evaluate(8.0), whole.Evaluate(1.0), 1e-4);
    CSpline hold(0, 0.0, 9, 90.0);
    SplineEditor_reshape(&hold, 0, 0.0f, 6, 0); // code 6: shape 4, hold to the end
    // Held at its start value of 0, frame 7 stays below 10, far from the 70 a straight line would
    // give.
    EXPECT_LT(hold.Evaluate(7.0), 10.0);
    const auto bytes = SavedBytes(hold);
    // Code 8 with these arguments leaves the saved bytes identical, so the call changes nothing.
    SplineEditor_reshape(&hold, 0, 0.0f, 8, 1);
    EXPECT_EQ(SavedBytes(hold), bytes);
}

TEST(CurveEditorServiceTests, ATwoKeySplineDrawsAsOneMoveAndOneCubic)
{
    CSpline spline(0, 0.0, 9, 100.0);
    CairoContext context;
    // A current point is set before building, yet the result is still exactly one move_to and one
    // curve_to.
    cairo_move_to(context.cr, 1, 1);
    SplineEditor_buildCurvePath(&spline, context.cr);
    EXPECT_EQ(context.Kinds(), (std::vector<cairo_path_data_type_t>{CAIRO_PATH_MOVE_TO, CAIRO_PATH_CURVE_TO}));
    // The control points lie at one third and two thirds of the 9-frame span, flat at the end
    // values, and the curve ends on key (9, 100).
    EXPECT_EQ(context.PointAt(1), (std::pair<double, double>{3.0, 0.0}));
    EXPECT_EQ(context.PointAt(2), (std::pair<double, double>{6.0, 100.0}));
    EXPECT_EQ(context.PointAt(3), (std::pair<double, double>{9.0, 100.0}));
}

TEST(CurveEditorServiceTests, APathWithoutHandlesIsDrawnFromItsSamples)
{
    // The path runs from the origin at frame 0 back to the origin at frame 10. AddPoint inserts
    // (0, 10, 0) at frame 5 and reports its position through index.
    C3DInterpolation path(0, C3DPoint(0, 0, 0), 10, C3DPoint(0, 0, 0), nullptr);
    int16_t index = -1;
    path.AddPoint(C3DPoint(0, 10, 0), 5.0, index, false);
    // With component 1, the drawn values follow the path's second coordinate, as the points (5,
    // 10) and (10, 0) below show.
    C3DFunctionAdapter adapter(1, &path);
    CairoContext context;
    SplineEditor_buildCurvePath(&adapter, context.cr);
    // A mark at each key, then the samples from last to first. Cairo folds
    // zero-length lines into their neighbours, so only the order is checked.
    const auto M = CAIRO_PATH_MOVE_TO, L = CAIRO_PATH_LINE_TO;
    const auto kinds = context.Kinds();
    // Five key elements plus at least two samples.
    ASSERT_GE(kinds.size(), 7u);
    EXPECT_EQ(std::vector<cairo_path_data_type_t>(kinds.begin(), kinds.begin() + 5),
              (std::vector<cairo_path_data_type_t>{M, L, M, L, M}));
    // Points 2 and 4 are the second and third move_to, the marks at the frame-5 and frame-10 keys.
    EXPECT_EQ(context.PointAt(2), (std::pair<double, double>{5.0, 10.0}));
    EXPECT_EQ(context.PointAt(4), (std::pair<double, double>{10.0, 0.0}));
    const int last = static_cast<int>(kinds.size()) - 1;
    EXPECT_EQ(context.PointAt(last - 1), (std::pair<double, double>{5.0, 10.0}));
    EXPECT_EQ(context.PointAt(last), (std::pair<double, double>{0.0, 0.0}));
    // The build is called with a null context and must return without drawing.
    SplineEditor_buildCurvePath(&adapter, nullptr);
}

TEST(CurveEditorServiceTests, LocksGoThroughThePathAdapter)
{
    C3DInterpolation path(0, C3DPoint(0, 0, 0), 10, C3DPoint(0, 10, 0), nullptr);
    C3DFunctionAdapter adapter(1, &path);
    EXPECT_TRUE(SplineEditor_isLockedInTime(&adapter, 1));
    float frame = 0.0f;
    // The straight-line path keeps every key locked.
    EXPECT_EQ(SplineEditor_setLockInTime(&adapter, 1, &frame, 0), 10.0f);
    EXPECT_EQ(frame, 10.0f);
    CSpline spline(0, 0.0, 9, 1.0);
    // A key of a plain value spline is not locked in time.
    EXPECT_FALSE(SplineEditor_isLockedInTime(&spline, 0));
    // deleteFunction is called with null, and deletePath is handed a heap spline to dispose of.
    SplineEditor_deleteFunction(nullptr);
    SplineEditor_deletePath(new CSpline(0, 0.0, 1, 1.0));
}

// Keeps the last rectangle and half-tick flag each axis callback receives, and counts the calls so
// the test can tell that each ruler called back once.
struct RecordingRulerClient : SplineRulerClient {
    void drawXAxis(const UT_Rect& visible, bool halfTick) override
    {
        x = visible;
        xHalf = halfTick;
        ++calls;
    }
    void drawYAxis(const UT_Rect& visible, bool halfTick) override
    {
        y = visible;
        yHalf = halfTick;
        ++calls;
    }
    UT_Rect x, y;
    bool xHalf = false, yHalf = false;
    int calls = 0;
};

TEST(CurveEditorServiceTests, RulersHandTheirBandOfTheVisibleRectangleToTheEditor)
{
    RecordingRulerClient client;
    SplineRuler horizontal(SplineRuler::kHorizontal, &client);
    horizontal.SetFrame(UT_Rect(0, 0, 300, 20));
    // The first rectangle has no effect on what reaches the client. The X band keeps the visible
    // rectangle's x and size but starts at y 20, the bottom of the ruler's 20-high frame.
    horizontal.drawHashMarksAndLabelsInRect(UT_Rect(1, 2, 3, 4), UT_Rect(10, 50, 210, 150));
    EXPECT_EQ(client.x.x0, 10.0);
    EXPECT_EQ(client.x.y0, 20.0);
    EXPECT_EQ(client.x.Width(), 200.0);
    EXPECT_EQ(client.x.Height(), 100.0);
    EXPECT_TRUE(client.xHalf);
    SplineRuler vertical(SplineRuler::kVertical, &client);
    vertical.SetFrame(UT_Rect(0, 20, 30, 220));
    // The vertical ruler's band starts at x 30, the right edge of its frame, and keeps the visible
    // y of 50.
    vertical.drawHashMarksAndLabelsInRect(UT_Rect(), UT_Rect(10, 50, 210, 150));
    EXPECT_EQ(client.y.x0, 30.0);
    EXPECT_EQ(client.y.y0, 50.0);
    EXPECT_EQ(client.y.Width(), 200.0);
    // Two calls in total: each ruler drew only its own axis, once.
    EXPECT_EQ(client.calls, 2);
}

} // namespace
