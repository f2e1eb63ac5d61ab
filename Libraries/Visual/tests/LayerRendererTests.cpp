// The drawing protocol the layer renderers share: record once per owner,
// canvas and scale, replay from the cache, apply colour transforms at
// replay, and draw a picking pass directly.

#include "support/RecordingCanvas.h"

#include "Cache/VS_CanvasObjManager.h"
#include "Color/GR_PickingColorTransform.h"
#include "Renderers/GR_LayerRenderer.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

namespace {

// Draws one red triangle per layer; counts how often it really draws.
class TriangleRenderer : public GR_LayerRenderer
{
public:
    // DrawLayer keeps the layer pointer but never dereferences it, which is why the fixture can
    // pass nullptr. All drawing goes through DrawCached under ownerId, so the lambda runs only
    // when the cache has no usable list. contentDrawn counts those runs. The tests compare it with
    // canvas.draws to tell a recording from a replay.
    void DrawLayer(GR_Layer* layer) override
    {
        m_layer = layer;
        // The lambda captures this and runs while the renderer is bound to the caller's ops, so
        // m_ops must already be set by GetLayerRenderer before DrawLayer is called.
        DrawCached(ownerId, [this] {
            ++contentDrawn;
            // This records which transform the content sees while it is being recorded. The
            // transform test expects it to be normal even when the view has a swapping transform
            // set.
            sawNormalTransform = m_ops->GetColorTransform()->IsNormal();
            VS_Canvas* c = m_ops->GetCanvas();
            // Three vertices in red form one triangle. In the replayed colour array this appears
            // as three kRed words, or as three kBlue words when the colours are swapped.
            c->BeginTriangles();
            c->Color(VS_Color(255, 0, 0, 255));
            c->Vertex(UT_Vector3(0, 0, 0));
            c->Vertex(UT_Vector3(1, 0, 0));
            c->Vertex(UT_Vector3(0, 1, 0));
            c->End();
        });
    }
    // These overrides only satisfy the base interface. No test here calls them.
    int32_t DrawStroke(const GR_BezierPath2d&, const GR_LineStyle&, double) override { return 0; }
    int32_t DrawStrokeWithColor(const GR_BezierPath2d&, CM_RGBA, int32_t, double, double) override { return 0; }
    int32_t DrawVectorStroke(const GR_VectorStroke&) override { return 0; }
    void DrawContour(const GR_Contour&, int32_t) override {}
    void DrawStrokePath(const GR_VectorStroke&, int32_t) override {}
    void FillContour(CGraphicOps&, const GR_Contour&) override {}

    // NewOwnerId fills this in the fixture. Together with the canvas and the scale it forms the
    // cache key, as the Find call in the picking test shows.
    int32_t ownerId = 0;
    int contentDrawn = 0;
    bool sawNormalTransform = false;
};

// Reporting false from IsNormal makes the view count as transformed. TransformColorList then swaps
// red and blue, so the red triangle comes out as kBlue.
class SwapRedBlueTransform : public GR_GraphicNormalColorTransform
{
public:
    bool IsNormal() const override { return false; }
    void TransformColorList(const std::vector<CM_RGBA>& in, std::vector<CM_RGBA>& out) override
    {
        // The output is cleared first so that a reused vector keeps nothing from an earlier call.
        // It ends up with one colour per input, in the same order.
        out.clear();
        for (const CM_RGBA& c : in)
            out.push_back(CM_RGBA(c.b, c.g, c.r, c.a));
    }
};

struct Fixture : ::testing::Test
{
    // The owner id is taken before anything draws, so DrawCached has a key. The renderer is
    // installed into the canvas, which then owns it. UpdateViewMatrices follows SetViewRect so the
    // matrices match the rect, and the canvas is attached last.
    Fixture()
    {
        VS_CanvasObjManager::Instance().NewOwnerId(renderer->ownerId);
        canvas.InstallLayerRenderer(renderer);
        ops.SetViewRect(RECT{-100, -100, 100, 100});
        ops.UpdateViewMatrices();
        ops.SetCanvas(&canvas);
    }
    // Cached lists live in the process-wide manager. Removing this canvas keeps a later test from
    // finding this test's recordings.
    ~Fixture() override { VS_CanvasObjManager::Instance().RemoveCanvas(&canvas); }

    // GetLayerRenderer binds ops to the installed renderer, as the first test checks. DrawLayer
    // then reads the transform and the canvas through that binding.
    void Draw()
    {
        canvas.GetLayerRenderer(ops)->DrawLayer(nullptr);
    }

    RecordingCanvas canvas;
    TriangleRenderer* renderer = new TriangleRenderer; // owned by the canvas
    CGraphicOps ops;
};

const uint32_t kRed = VS_MakeColorWord(255, 0, 0, 255);
const uint32_t kBlue = VS_MakeColorWord(0, 0, 255, 255);

} // namespace

// The canvas hands back the very renderer it was given, now bound to the caller's CGraphicOps.
TEST_F(Fixture, TheCanvasHandsOutItsRendererWithTheCallersViewState)
{
    EXPECT_EQ(canvas.GetLayerRenderer(ops), renderer);
    EXPECT_EQ(renderer->GetGraphicOps(), &ops);
}

TEST_F(Fixture, RecordsOnceAndReplaysWhileTheScaleStaysWithinAFactorOfTwo)
{
    Draw();
    Draw();
    EXPECT_EQ(renderer->contentDrawn, 1);
    EXPECT_EQ(canvas.draws.size(), 2u);
    EXPECT_FALSE(canvas.IsRecording());
    EXPECT_EQ(canvas.HasCachedObjects(), 1);

    ops.SetZoom(1.9); // scale 3.8 against 2.0 recorded: still within
    ops.UpdateViewMatrices();
    Draw();
    EXPECT_EQ(renderer->contentDrawn, 1);

    ops.SetZoom(2.5); // scale 5.0: more than twice the recorded scale
    ops.UpdateViewMatrices();
    Draw();
    EXPECT_EQ(renderer->contentDrawn, 2);
    EXPECT_EQ(canvas.draws.size(), 4u);
}

TEST_F(Fixture, ATransformedViewReplaysTheUntransformedListThroughTheTransform)
{
    Draw();
    SwapRedBlueTransform wash;
    ops.SetColorTransform(&wash);
    // contentDrawn stays 1 while the colours come out blue. The transform is therefore applied to
    // the cached list at replay, not baked into it.
    Draw();
    EXPECT_EQ(renderer->contentDrawn, 1);
    EXPECT_EQ(canvas.draws.back().colors, (VS_ColorArray{kBlue, kBlue, kBlue}));

    // Recording under a transform records plain colours.
    VS_CanvasObjManager::Instance().RemoveOwner(renderer->ownerId);
    // Dropping the owner's cache entry forces the next Draw to record while wash is still the
    // view's transform.
    canvas.draws.clear();
    Draw();
    EXPECT_EQ(renderer->contentDrawn, 2);
    // The lambda saw a normal transform, ops still holds wash afterwards, and the replay is blue.
    // Recording under wash therefore swaps in a normal transform, restores wash, then replays
    // through it.
    EXPECT_TRUE(renderer->sawNormalTransform);
    EXPECT_EQ(ops.GetColorTransform(), &wash);
    EXPECT_EQ(canvas.draws.back().colors, (VS_ColorArray{kBlue, kBlue, kBlue}));
    // Going back to the normal singleton replays the same list without recording, so the plain red
    // comes out again.
    ops.SetColorTransform(&GR_GraphicNormalColorTransform::Instance());
    Draw();
    EXPECT_EQ(canvas.draws.back().colors, (VS_ColorArray{kRed, kRed, kRed}));
}

TEST_F(Fixture, APickingPassDrawsDirectlyAndCachesNothing)
{
    GR_PickingColorTransform picking;
    ops.SetColorTransform(&picking);
    // Each Draw runs the content (contentDrawn 2) with one draw per Draw. No valid entry exists
    // for this owner at scale 2.0 afterwards.
    ops.SetRenderMode(2);
    Draw();
    Draw();
    EXPECT_EQ(renderer->contentDrawn, 2);
    EXPECT_EQ(canvas.draws.size(), 2u);
    EXPECT_FALSE(VS_CanvasObjManager::Instance().Find(renderer->ownerId, &canvas, 2.0f, 2.0f).IsValid());
}
