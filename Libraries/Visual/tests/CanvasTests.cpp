// The canvas interface and the builder in immediate mode: initial state,
// saved states, depth clearing, line widths and the paint value.

#include "support/RecordingCanvas.h"

#include "Bitmap/BM_PixelMap.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

UT_Matrix4 Translation(double x, double y)
{
    // Builds a translation-only matrix. It serves both to set state and as the expected value
    // after a restore, where == compares the whole matrix.
    UT_Matrix4 m;
    m.SetTranslation(x, y, 0.0);
    return m;
}

} // namespace

TEST(Canvas, FreshCanvasState)
{
    RecordingCanvas canvas;
    // A fresh canvas starts with depth function 1, opaque black paint, no open list, no attached
    // view, and no background restore.
    EXPECT_EQ(canvas.GetDepthFunc(), 1);
    EXPECT_EQ(canvas.GetAntialiasing(), 0);
    EXPECT_EQ(canvas.GetBlending(), 0);
    EXPECT_EQ(canvas.CanSaveBackground(), 1);
    EXPECT_EQ(canvas.IsBackgroundSaved(), 0);
    EXPECT_EQ(canvas.HasCachedObjects(), 0);
    EXPECT_EQ(canvas.GetFrameCount(), 0u);
    EXPECT_EQ(canvas.SupportsBackgroundRestore(), 0);
    EXPECT_EQ(canvas.GetAttachedView(), nullptr);
    EXPECT_FALSE(canvas.IsRecording());
    EXPECT_EQ(VS_ColorWord(canvas.GetPaint()), VS_MakeColorWord(0, 0, 0, 255));
    EXPECT_EQ(canvas.GetPrimitiveKind(), 0);
}

TEST(Canvas, ViewportSize)
{
    RecordingCanvas canvas;
    // The viewport origin is not part of the reported size; only the width and height come back.
    canvas.SetViewport(0, 0, 640, 480);
    int32_t w = 0, h = 0;
    canvas.GetViewportSize(&w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

TEST(CanvasState, MatricesOnlyRestoresJustTheMatrices)
{
    RecordingCanvas canvas;
    canvas.modelView = Translation(1, 2);
    canvas.projection = Translation(3, 4);
    VS_CanvasState saved;
    // A second argument of 1 captures the matrices only. Apply then restores model-view and
    // projection and leaves the blending, depth and antialiasing changes made afterwards in place.
    saved.Capture(canvas, 1);

    canvas.modelView = Translation(9, 9);
    canvas.projection.SetIdentity();
    canvas.SetBlending(1);
    canvas.SetDepthTest(1, 1);
    canvas.SetDepthFunc(3);
    canvas.SetAntialiasing(1);
    saved.Apply(canvas);
    EXPECT_TRUE(canvas.modelView == Translation(1, 2));
    EXPECT_TRUE(canvas.projection == Translation(3, 4));
    EXPECT_EQ(canvas.GetBlending(), 1);
    EXPECT_EQ(canvas.depthTest, 1);
    EXPECT_EQ(canvas.GetDepthFunc(), 3);
    EXPECT_EQ(canvas.GetAntialiasing(), 1);
}

TEST(CanvasState, ApplyWhileRecordingRecordsAllButTheDepthTest)
{
    RecordingCanvas canvas;
    canvas.SetBlending(1);
    canvas.SetDepthTest(1, 0);
    canvas.SetDepthFunc(2);
    VS_CanvasState saved;
    // A second argument of 0 captures the full state, including the depth test, its compare flag
    // and the depth function.
    saved.Capture(canvas, 0);
    EXPECT_EQ(saved.blending, 1);
    EXPECT_EQ(saved.depthTest, 1);
    EXPECT_EQ(saved.depthCompare, 0);
    EXPECT_EQ(saved.depthFunc, 2);

    canvas.log.clear();
    canvas.BeginCanvasObj();
    // While a list is open, Apply sends the depth test straight to the canvas, which is the single
    // log entry. Everything else goes into the list as records.
    saved.Apply(canvas);
    std::unique_ptr<VS_CanvasObj> list(canvas.DetachCanvasObj());
    EXPECT_EQ(canvas.log, (std::vector<std::string>{"SetDepthTest(1,0)"}));
    std::vector<uint16_t> ops;
    // Each record starts with a uint16 opcode at offset 0 and its full length at offset 2, so
    // stepping by the length visits every record.
    for (uint32_t at = 0; at < list->Buffer().Size(); at += list->Buffer().Read<uint16_t>(at + 2))
        ops.push_back(list->Buffer().Read<uint16_t>(at));
    // According to the opcode table in the display-list tests, these are set model-view (6), set
    // projection (8), blending (12), depth function (11) and antialiasing (17), in that order.
    EXPECT_EQ(ops, (std::vector<uint16_t>{6, 8, 12, 11, 17}));
}

TEST(Canvas, ClearDepthDrawsTransparentFarTrianglesAndRestoresTheState)
{
    RecordingCanvas canvas;
    canvas.modelView = Translation(5, 0);
    canvas.projection = Translation(0, 7);
    canvas.SetDepthTest(1, 1);
    canvas.SetDepthFunc(2);
    canvas.SetAntialiasing(1);
    canvas.log.clear();

    // ClearDepth swaps in its own matrices and a blended, depth-writing state with depth function
    // 4. It draws the quad, then puts back every piece of state it touched. Blending returns to 0
    // because it was 0 before.
    canvas.ClearDepth();
    EXPECT_EQ(canvas.log, (std::vector<std::string>{
                              "SetModelViewMatrixNow", "SetProjectionMatrixNow", "SetBlending(1)",
                              "SetDepthTest(1,0)", "SetDepthFunc(4)", "DrawTriangles", "SetModelViewMatrixNow",
                              "SetProjectionMatrixNow", "SetDepthTest(1,1)", "SetBlending(0)", "SetDepthFunc(2)",
                              "SetAntialiasing(1)"}));
    ASSERT_EQ(canvas.draws.size(), 1u);
    const RecordedDraw& d = canvas.draws[0];
    EXPECT_TRUE(d.modelView == UT_Matrix4::Identity());
    EXPECT_EQ(d.colors, VS_ColorArray(6, VS_MakeColorWord(0, 0, 0, 0)));
    ASSERT_EQ(d.vertices.size(), 6u);
    // Six vertices at z = 1 with x and y of ±1: two transparent triangles over the whole clip
    // square at the far plane.
    for (const UT_Vector3& v : d.vertices) {
        EXPECT_EQ(v.z, 1.0f);
        EXPECT_EQ(std::abs(v.x), 1.0f);
        EXPECT_EQ(std::abs(v.y), 1.0f);
    }
    EXPECT_TRUE(canvas.modelView == Translation(5, 0));
    EXPECT_TRUE(canvas.projection == Translation(0, 7));
    EXPECT_EQ(canvas.GetBlending(), 0);
}

TEST(Builder, LineWidthIsClampedToOneAtOnce)
{
    RecordingCanvas canvas;
    // On an immediate canvas the width is clamped at once. A recorded list keeps -3 and clamps
    // only at replay (see ZeroAndNegativeLineWidthsBecomeOneAtReplay).
    canvas.SetLineWidth(0);
    EXPECT_EQ(canvas.lineWidth, 1);
    canvas.SetLineWidth(-3);
    EXPECT_EQ(canvas.lineWidth, 1);
    canvas.SetLineWidth(2);
    EXPECT_EQ(canvas.lineWidth, 2);
}

TEST(Builder, LineWidthInPixelsUsesTheSmallerDeviceScale)
{
    RecordingCanvas canvas;
    UT_Matrix4 d = UT_Matrix4::Identity();
    // Device scales of 2 in x and 4 in y. The conversion uses the smaller one, 2.
    d.m[0] = 2.0f;
    d.m[5] = 4.0f;
    canvas.deviceOverride = d;
    canvas.SetLineWidthInPixels(3.0f);
    EXPECT_EQ(canvas.lineWidth, 5); // 0.707 · 3 · 2 · √2 = 5.999…, truncated

    d.m[0] = 4.0f;
    d.m[5] = 2.0f;
    canvas.deviceOverride = d;
    // With the scales swapped the smaller is still 2, so the width is again 5.
    canvas.SetLineWidthInPixels(3.0f);
    EXPECT_EQ(canvas.lineWidth, 5);

    // 0.707 · 0.25 · 2 · √2 ≈ 0.5, which truncates to 0 and is then raised to the minimum of 1.
    canvas.SetLineWidthInPixels(0.25f);
    EXPECT_EQ(canvas.lineWidth, 1);
}

TEST(Builder, MatrixProductsFollowTheRowVectorConvention)
{
    RecordingCanvas canvas;
    UT_Matrix4 scale;
    scale.SetScaling(2.0);
    canvas.modelView = scale;
    // Translating by 1 first and then scaling by 2 sends the origin to x = 2.
    canvas.MultModelViewMatrix(Translation(1, 0));
    // The new step applies first, in model coordinates.
    const UT_Vector3 p = canvas.modelView.TransformPoint(UT_Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(p.x, 2.0f);

    canvas.projection = scale;
    // Here the scale by 2 comes first and leaves the origin at 0; the translation then moves it to
    // x = 1.
    canvas.MultProjectionMatrix(Translation(1, 0));
    // The new step applies last, in clip coordinates.
    const UT_Vector3 q = canvas.projection.TransformPoint(UT_Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(q.x, 1.0f);
}

TEST(Builder, ColourBeforeBeginBecomesThePaintOfTheNextPrimitive)
{
    RecordingCanvas canvas;
    canvas.Color(VS_Color(10, 20, 30, 40));
    canvas.BeginTriangles();
    // The colour set before Begin is the paint when the first vertex is added.
    canvas.Vertex(UT_Vector3(0, 0, 0));
    canvas.Color(VS_Color(1, 1, 1, 1));
    canvas.Vertex(UT_Vector3(1, 0, 0));
    canvas.Vertex(UT_Vector3(0, 1, 0));
    canvas.End();
    ASSERT_EQ(canvas.draws.size(), 1u);
    // Colours pair with vertices by position; the rest take the paint.
    const uint32_t one = VS_MakeColorWord(1, 1, 1, 1);
    // The array holds one given colour, (1,1,1,1), paired with vertex 0 even though it came after
    // that vertex. Vertices 1 and 2 take the paint, which is (1,1,1,1) by then as well, so the
    // earlier (10,20,30,40) appears nowhere.
    EXPECT_EQ(canvas.draws[0].colors, (VS_ColorArray{one, one, one}));
    // End returns the builder to no open primitive.
    EXPECT_EQ(canvas.GetPrimitiveKind(), 0);
}

TEST(Builder, PathPrimitivesDrawWithThePaintInImmediateMode)
{
    RecordingCanvas canvas;
    GR_BezierPath2d path;
    path.points = {{0, 0}, {2, 2}};
    path.anchors = {0, 1};
    canvas.Color(VS_Color(0, 0, 255, 255));
    canvas.BeginPathStroke();
    canvas.AddBezierPath(path);
    canvas.AddBezierPath(path);
    canvas.End();
    ASSERT_EQ(canvas.draws.size(), 1u);
    EXPECT_EQ(canvas.draws[0].stroke, 1);
    // Both paths added between Begin and End go out in a single stroke draw.
    EXPECT_EQ(canvas.draws[0].paths.size(), 2u);
    EXPECT_EQ(VS_ColorWord(canvas.draws[0].paint), VS_MakeColorWord(0, 0, 255, 255));
}

namespace {

class BitmapCanvas : public RecordingCanvas
{
public:
    // Replaces the bitmap drawing with one point-size call, so the list built for a bitmap holds
    // exactly one 8-byte record.
    void DrawBitmap(BM_Bitmap&) override { SetPointSize(9); }
    // Keeps the list's size instead of replaying it, so the test can tell whether a list was
    // executed.
    void ExecuteCanvasObj(VS_CanvasObj* list) override { executedSize = list->ByteSize(); }
    uint32_t executedSize = 0;
};

} // namespace

TEST(Builder, BitmapObjectUsesATemporaryListOrTheOpenOne)
{
    BitmapCanvas canvas;
    BM_PixelMap<BM_PixelRgba32> bitmap;
    // With no list open, the bitmap is drawn into a temporary list, which is executed and then
    // dropped, leaving recording off.
    canvas.DrawBitmapObject(bitmap);
    EXPECT_EQ(canvas.executedSize, 8u);
    EXPECT_FALSE(canvas.IsRecording());

    canvas.executedSize = 0;
    canvas.BeginCanvasObj();
    // With a list already open, the record goes into that list and nothing is executed.
    canvas.DrawBitmapObject(bitmap);
    std::unique_ptr<VS_CanvasObj> list(canvas.DetachCanvasObj());
    EXPECT_EQ(canvas.executedSize, 0u);
    EXPECT_EQ(list->ByteSize(), 8u);
}

TEST(Paint, PlainColourAssignmentDropsReferenceAndSource)
{
    CGraphicOps ops;
    VS_GradientData paint;
    paint.SetColorRef(GR_ColorRef(new GR_Color(5)));
    paint.SetSource(&ops);
    paint.SetGradientFlag(1);

    // Copying keeps the gradient flag, the colour reference and the source.
    VS_GradientData copy(paint);
    EXPECT_TRUE(copy.HasGradient());
    EXPECT_EQ(copy.GetColorRef(), paint.GetColorRef());
    EXPECT_EQ(copy.GetSource(), &ops);

    VS_GradientData assigned;
    // Assignment through a VS_Color reference still carries the reference and source, because the
    // object assigned from is a paint.
    assigned = static_cast<const VS_Color&>(paint); // dynamic type is a paint
    EXPECT_EQ(assigned.GetColorRef(), paint.GetColorRef());
    EXPECT_EQ(assigned.GetSource(), &ops);

    // Assigning a plain colour drops the gradient flag, the reference and the source, and keeps
    // only the word.
    copy = VS_Color(1, 2, 3, 4);
    EXPECT_FALSE(copy.HasGradient());
    EXPECT_EQ(copy.GetColorRef().Get(), nullptr);
    EXPECT_EQ(copy.GetSource(), nullptr);
    EXPECT_EQ(VS_ColorWord(copy), VS_MakeColorWord(1, 2, 3, 4));

    VS_GradientData word = paint;
    // SetColorWord clears the gradient flag but keeps the reference and the source.
    word.SetColorWord(VS_MakeColorWord(9, 9, 9, 9));
    EXPECT_FALSE(word.HasGradient());
    EXPECT_EQ(word.GetColorRef(), paint.GetColorRef());
    EXPECT_EQ(word.GetSource(), &ops);

    VS_GradientData solid = paint;
    // SetSolidColor drops the reference and the source as well.
    solid.SetSolidColor(VS_MakeColorWord(9, 9, 9, 9));
    EXPECT_EQ(solid.GetColorRef().Get(), nullptr);
    EXPECT_EQ(solid.GetSource(), nullptr);
}
