// Pictures of unchanged layers on the OpenGL and Cairo canvases: a frame
// composited from them shows what drawing the lists gives, and only a layer
// whose list changed, or a changed view, is rasterised again.
#include "support/CairoCanvasSupport.h"
#include "support/GLLayerScene.h"
#include "support/VectorTestSupport.h"

#include "Stroke/GR_LineStyle.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Builds three layers on a 64-pixel OpenGL scene: a square outline with its region tinted, a
// translucent polyline, and an opaque line. Frame draws them in order and returns the pixels.
// PlainFrame draws the same layers without pictures, giving the reference that composited frames
// are compared with.
struct LayerPicturesScene
{
    // scene(64) sets the side of the square frame, so Frame returns 64 * 64 pixels.
    LayerPicturesScene() : scene(64)
    {
        // glass (alpha 128) and tint (alpha 160) are translucent, so compositing a picture must
        // blend over what lies below it exactly as drawing the lists does.
        const uint64_t glass = scene.AddSolid(CM_RGBA(0, 0, 255, 128));
        const uint64_t ink = scene.AddSolid(CM_RGBA(200, 30, 30, 255));
        const uint64_t tint = scene.AddSolid(CM_RGBA(30, 200, 30, 160));
        for (int i = 0; i < 3; ++i)
            layers.push_back(std::make_unique<GR_Layer>());
        // Sets a type-4 line style with the given colour id and width, and returns the stroke so a
        // newly made stroke can be styled and added in one expression.
        auto styled = [](GR_VectorStroke* s, uint64_t c, double w) {
            s->data.lineStyle = GR_LineStyle(4, c, w);
            return s;
        };
        for (GR_VectorStroke* s : AddSquare(*layers[0], 6, 6, 40, 40))
            styled(s, ink, 1.0);
        // Paints the region inside the square. It takes the first inner contour of the first root
        // component, which is the square's region only if AddSquare made a single root component
        // on the empty layer.
        layers[0]->RootComponents()[0]->inner[0]->PaintRegion(GR_ColorRef(new GR_Color(tint)));
        layers[1]->AddStroke(styled(
            MakePolyline({GR_Point2d(4, 50), GR_Point2d(30, 10), GR_Point2d(34, 58), GR_Point2d(60, 8)}), glass, 3.0));
        layers[2]->AddStroke(styled(MakeLine(10, 30, 58, 34), ink, 2.0));
    }

    // Pixels are read row by row, so pixel (x, y) is at index y * size + x. An empty vector means
    // Begin failed.
    std::vector<std::array<uint8_t, 4>> Frame()
    {
        std::vector<std::array<uint8_t, 4>> pixels;
        if (!scene.Begin())
            return pixels;
        for (auto& layer : layers)
            scene.Draw(*layer);
        for (int y = 0; y < scene.size; ++y)
            for (int x = 0; x < scene.size; ++x)
                pixels.push_back(scene.Pixel(x, y));
        // The pixels are read before End, while the frame is still open.
        scene.End();
        return pixels;
    }

    // The same frame drawn from the lists, without pictures.
    std::vector<std::array<uint8_t, 4>> PlainFrame()
    {
        // The reference frame is drawn straight from the lists with pictures turned off, and
        // pictures are turned back on so the next Frame call uses them again.
        scene.canvas->SetUsesLayerPictures(false);
        auto pixels = Frame();
        scene.canvas->SetUsesLayerPictures(true);
        return pixels;
    }

    // Rasterised is a running total kept by the canvas's picture cache, so tests compare totals: 0
    // after one frame, 3 after the second, 4 after an edit.
    uint32_t Rasterised() { return scene.canvas->LayerPictures().Rasterised(); }

    GLLayerScene scene;
    std::vector<std::unique_ptr<GR_Layer>> layers;
};

// Colours multiplied by coverage in the picture round once more.
int LayerPicturesDiffering(const std::vector<std::array<uint8_t, 4>>& a, const std::vector<std::array<uint8_t, 4>>& b)
{
    // Counts colour channels that differ by more than 2, over RGB only, because alpha is not
    // compared. A size mismatch adds 1, so an empty frame from a failed Begin never matches. For
    // example, (100,50,50) against (103,50,50) counts 1, while (102,50,50) counts 0.
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int c = 0; c < 3; ++c)
            n += std::abs(int(a[i][c]) - int(b[i][c])) > 2 ? 1 : 0;
    return n + int(a.size() != b.size());
}

} // namespace

// Shows that a layer is rasterised into a picture the second time it is seen unchanged, and not
// before. Every composited frame still matches the frame drawn from the lists.
TEST(LayerPicturesGL, UnchangedLayersAreCompositedNotDrawnAgain)
{
    LayerPicturesScene s;
    // Without an attached off-screen context there is nothing to draw into, so the test is skipped
    // rather than failed.
    if (!s.scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    const auto plain = s.PlainFrame();
    EXPECT_EQ(s.Rasterised(), 0u);
    const auto first = s.Frame();
    EXPECT_EQ(s.Rasterised(), 0u) << "a list drawn once is drawn as it is";
    const auto second = s.Frame();
    // Each of the three layers was drawn unchanged for the second time, which gives one picture
    // per layer.
    EXPECT_EQ(s.Rasterised(), 3u);
    const auto third = s.Frame();
    EXPECT_EQ(s.Rasterised(), 3u) << "a frame with nothing changed rasterises nothing";
    // The cache holds one picture per layer.
    EXPECT_EQ(s.scene.canvas->LayerPictures().Size(), 3u);
    EXPECT_EQ(LayerPicturesDiffering(first, plain), 0);
    EXPECT_EQ(LayerPicturesDiffering(second, plain), 0);
    EXPECT_EQ(LayerPicturesDiffering(third, plain), 0);
}

// After two warm-up frames all three layers have pictures. Adding a stroke to layer 1 changes only
// that layer's list, so after two more frames the total rises by one.
TEST(LayerPicturesGL, AnEditRasterisesOnlyItsLayer)
{
    LayerPicturesScene s;
    if (!s.scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    s.Frame();
    s.Frame();
    ASSERT_EQ(s.Rasterised(), 3u);
    GR_VectorStroke* added = MakeLine(8, 56, 56, 56);
    // The new stroke reuses the colour id of layer 1's first stroke, which is the translucent
    // glass colour.
    added->data.lineStyle = GR_LineStyle(4, (*s.layers[1]->Strokes().begin())->data.lineStyle.GetColorId(), 2.0);
    s.layers[1]->AddStroke(added);
    s.Frame();
    const auto edited = s.Frame();
    EXPECT_EQ(s.Rasterised(), 4u) << "the edited layer only";
    EXPECT_EQ(LayerPicturesDiffering(edited, s.PlainFrame()), 0);
    // Index 56 * 64 + 30 is the pixel at x = 30, y = 56, which lies on the added line from (8,56)
    // to (56,56). It must not be white paper.
    const auto pixel = edited[size_t(56 * 64 + 30)];
    EXPECT_NE(pixel, (std::array<uint8_t, 4>{255, 255, 255, 255})) << "the new stroke shows";
}

// Moving the view makes every picture stale. Two frames in the new view rasterise all three layers
// again, so the total goes from 3 to 6, and a further frame adds nothing.
TEST(LayerPicturesGL, AChangedViewRasterisesEveryLayer)
{
    LayerPicturesScene s;
    if (!s.scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    s.Frame();
    s.Frame();
    ASSERT_EQ(s.Rasterised(), 3u);
    // The view change takes three steps in this order: set the centre, recompute the view
    // matrices, then hand the canvas back to the ops.
    s.scene.ops.SetCenter(30.0, 28.0);
    s.scene.ops.UpdateViewMatrices();
    s.scene.ops.SetCanvas(s.scene.canvas.get());
    s.Frame();
    const auto moved = s.Frame();
    EXPECT_EQ(s.Rasterised(), 6u) << "every layer in the new view";
    EXPECT_EQ(LayerPicturesDiffering(moved, s.PlainFrame()), 0);
    s.Frame();
    EXPECT_EQ(s.Rasterised(), 6u);
}

// The pictures of a new view take the textures of pictures dropped before
// them, and show nothing those held.
TEST(LayerPicturesGL, NewPicturesReuseDroppedTexturesWithoutTheirOldPixels)
{
    // Three views in turn. The first view's pictures are made by frame three, the second view's by
    // its second frame, and the third view's within three frames, giving a total of 9. Because
    // TexturesMade does not change during the third view, its three pictures were given textures
    // the cache already had.
    LayerPicturesScene s;
    if (!s.scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    // Performs the same three-step view change as in the test above, so each move invalidates
    // every picture.
    auto moveTo = [&](double x, double y) {
        s.scene.ops.SetCenter(x, y);
        s.scene.ops.UpdateViewMatrices();
        s.scene.ops.SetCanvas(s.scene.canvas.get());
    };
    for (int f = 0; f < 3; ++f)
        s.Frame();
    moveTo(26.0, 36.0);
    // Long enough for the first view's pictures and run to be dropped.
    for (int f = 0; f < 6; ++f)
        s.Frame();
    // Snapshot of the textures made once the second view has settled; the third view must not add
    // to it.
    const uint32_t made = s.scene.canvas->LayerPictures().TexturesMade();
    moveTo(38.0, 26.0);
    for (int f = 0; f < 2; ++f)
        s.Frame();
    const auto moved = s.Frame();
    EXPECT_EQ(s.Rasterised(), 9u);
    EXPECT_EQ(s.scene.canvas->LayerPictures().TexturesMade(), made) << "every texture a dropped one";
    EXPECT_EQ(LayerPicturesDiffering(moved, s.PlainFrame()), 0);
}

// Tracks runs, where several unchanged layers are composited as one picture. No run exists after
// two frames. The third frame makes one and lays a single picture for all three layers. An edit
// breaks the run, yet every frame after it still matches the edited lists.
TEST(LayerPicturesGL, AFrameOfUnchangedLayersLaysOnePicture)
{
    LayerPicturesScene s;
    if (!s.scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    // A reference to the canvas's cache, so its counters can be read between frames.
    VS_LayerPictureCacheGL& pictures = s.scene.canvas->LayerPictures();
    const auto plain = s.PlainFrame();
    s.Frame();
    s.Frame();
    EXPECT_EQ(pictures.RunsMade(), 0u) << "a run gets its picture the second time it is seen";
    // Laid is cumulative, so the difference across one frame counts the pictures laid in that
    // frame.
    uint32_t laid = pictures.Laid();
    const auto merged = s.Frame();
    EXPECT_EQ(pictures.RunsMade(), 1u);
    EXPECT_EQ(pictures.Laid() - laid, 1u) << "three layers, one picture";
    laid = pictures.Laid();
    const auto again = s.Frame();
    EXPECT_EQ(pictures.Laid() - laid, 1u);
    EXPECT_EQ(pictures.RunsMade(), 1u);
    EXPECT_EQ(LayerPicturesDiffering(merged, plain), 0);
    EXPECT_EQ(LayerPicturesDiffering(again, plain), 0);

    // An edit splits the run until the new one is seen twice.
    GR_VectorStroke* added = MakeLine(8, 56, 56, 56);
    added->data.lineStyle = GR_LineStyle(4, (*s.layers[1]->Strokes().begin())->data.lineStyle.GetColorId(), 2.0);
    s.layers[1]->AddStroke(added);
    // The reference for the edited layers is taken before the pictured frames are checked against
    // it.
    const auto edited = s.PlainFrame();
    // Each of the four frames while the run is being rebuilt must match the plain frame.
    for (int frame = 0; frame < 4; ++frame)
        EXPECT_EQ(LayerPicturesDiffering(s.Frame(), edited), 0) << "frame " << frame << " after the edit";
    laid = pictures.Laid();
    // By the fifth frame after the edit the rebuilt run is laid as a single picture, and only
    // layer 1 was rasterised again.
    s.Frame();
    EXPECT_EQ(pictures.Laid() - laid, 1u);
    EXPECT_EQ(s.Rasterised(), 4u) << "the edited layer only";
}

// Layers first on a cleared frame: their run is made over the paper and
// copied into the frame, which shows what drawing the lists gives; another
// paper colour gets a run of its own.
TEST(LayerPicturesGL, ARunOnAClearedFrameIsCopiedOverItsPaper)
{
    // Copied counts frames whose run was copied into the frame. It stays 0 through the two warm-up
    // frames, then rises by one each frame.
    LayerPicturesScene s;
    if (!s.scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    VS_LayerPictureCacheGL& pictures = s.scene.canvas->LayerPictures();
    const auto plain = s.PlainFrame();
    s.Frame();
    s.Frame();
    EXPECT_EQ(pictures.Copied(), 0u);
    for (int frame = 0; frame < 3; ++frame) {
        const auto copied = s.Frame();
        EXPECT_EQ(pictures.Copied(), uint32_t(frame + 1));
        EXPECT_EQ(LayerPicturesDiffering(copied, plain), 0) << "frame " << frame;
    }
    EXPECT_EQ(pictures.RunsMade(), 1u);

    // Changing the paper colour needs a run made over the new paper. The first grey frame is not
    // copied; the next two are, so Copied goes from 3 to 5.
    const uint8_t grey[4] = {120, 130, 140, 255};
    s.scene.canvas->SetBackgroundColor(grey);
    const auto greyPlain = s.PlainFrame();
    // The last pixel, at (63,63), is bare paper, which shows that the background colour took
    // effect.
    ASSERT_EQ(greyPlain.back(), (std::array<uint8_t, 4>{120, 130, 140, 255}));
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(LayerPicturesDiffering(s.Frame(), greyPlain), 0) << "grey frame " << frame;
    EXPECT_EQ(pictures.RunsMade(), 2u);
    EXPECT_EQ(pictures.Copied(), 5u) << "the grey run is made the second time it is seen";
}

// An opaque grey triangle drawn between layer 0 and layer 1 must stay under layers 1 and 2 and
// over layer 0 when pictures are used. The triangle's corners are (0,0), (48,0) and (0,48) in
// world units.
TEST(LayerPicturesGL, DrawingBetweenLayersKeepsItsPlace)
{
    LayerPicturesScene s;
    if (!s.scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    GLLayerScene& scene = s.scene;
    // Sets the picture mode for each frame explicitly; false gives the reference.
    auto frame = [&](bool pictures) {
        scene.canvas->SetUsesLayerPictures(pictures);
        std::vector<std::array<uint8_t, 4>> pixels;
        if (!scene.Begin())
            return pixels;
        scene.Draw(*s.layers[0]);
        // Drawn at once, over the first layer and under the others.
        VS_Canvas* canvas = scene.canvas.get();
        canvas->BeginTriangles();
        canvas->Color(VS_Color(90, 90, 90, 255));
        canvas->Vertex(UT_Vector3(0.0, 0.0, 0.0));
        canvas->Vertex(UT_Vector3(48.0, 0.0, 0.0));
        canvas->Vertex(UT_Vector3(0.0, 48.0, 0.0));
        canvas->End();
        scene.Draw(*s.layers[1]);
        scene.Draw(*s.layers[2]);
        for (int y = 0; y < scene.size; ++y)
            for (int x = 0; x < scene.size; ++x)
                pixels.push_back(scene.Pixel(x, y));
        scene.End();
        return pixels;
    };
    const auto plain = frame(false);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(LayerPicturesDiffering(frame(true), plain), 0) << "frame " << i;
    EXPECT_GT(scene.canvas->LayerPictures().RunsMade(), 0u) << "the two layers after the triangle make a run";
}

namespace {

// The same layers on a Cairo bitmap canvas, world units its pixels.
struct LayerPicturesCairo
{
    // Binds the shared ops to the Cairo canvas. It sets a white background, turns blending on, and
    // uses a pixel projection with an identity model-view, so world coordinates map straight to
    // pixels.
    LayerPicturesCairo() : canvas(CairoSupport_MakeCanvas(64, 64))
    {
        const uint8_t white[4] = {255, 255, 255, 255};
        canvas->SetBackgroundColor(white);
        canvas->SetBlending(1);
        s.scene.ops.SetCanvas(canvas.get());
        canvas->SetProjectionMatrix(CairoSupport_PixelProjection(64, 64));
        canvas->SetModelViewMatrix(UT_Matrix4::Identity());
    }
    // Unlike the OpenGL Frame, drawing is ended before the pixels are read. Each layer goes
    // through the renderer the canvas returns for the ops.
    std::vector<std::array<uint8_t, 4>> Frame()
    {
        std::vector<std::array<uint8_t, 4>> pixels;
        if (!canvas->BeginDrawing(nullptr, 1))
            return pixels;
        for (auto& layer : s.layers)
            canvas->GetLayerRenderer(s.scene.ops)->DrawLayer(layer.get());
        canvas->EndDrawing(0);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const CairoSupport_Rgba p = CairoSupport_Pixel(*canvas, x, y);
                pixels.push_back({p.r, p.g, p.b, p.a});
            }
        return pixels;
    }
    std::vector<std::array<uint8_t, 4>> PlainFrame()
    {
        canvas->SetUsesLayerPictures(false);
        auto pixels = Frame();
        canvas->SetUsesLayerPictures(true);
        return pixels;
    }
    uint32_t Rasterised() { return canvas->LayerPictures().Rasterised(); }

    // Supplies the layers, colours and ops. It is declared before canvas, so it is constructed
    // first and destroyed last.
    LayerPicturesScene s;
    std::unique_ptr<VS_CoreBitmapCanvas> canvas;
};

} // namespace

// Follows the OpenGL pattern on Cairo. No picture exists after one frame, three are made by the
// second, and none is made by the third. Editing layer 1 then rasterises only that layer, and the
// edited frame differs from the old reference.
TEST(LayerPicturesCairo, UnchangedLayersArePaintedNotDrawnAgainAndAnEditRedrawsItsLayer)
{
    LayerPicturesCairo c;
    const auto plain = c.PlainFrame();
    c.Frame();
    EXPECT_EQ(c.Rasterised(), 0u);
    const auto second = c.Frame();
    EXPECT_EQ(c.Rasterised(), 3u);
    const auto third = c.Frame();
    EXPECT_EQ(c.Rasterised(), 3u) << "a frame with nothing changed draws no layer again";
    EXPECT_EQ(LayerPicturesDiffering(second, plain), 0);
    EXPECT_EQ(LayerPicturesDiffering(third, plain), 0);

    GR_VectorStroke* added = MakeLine(8, 56, 56, 56);
    added->data.lineStyle = GR_LineStyle(4, (*c.s.layers[1]->Strokes().begin())->data.lineStyle.GetColorId(), 2.0);
    c.s.layers[1]->AddStroke(added);
    c.Frame();
    const auto edited = c.Frame();
    EXPECT_EQ(c.Rasterised(), 4u) << "the edited layer only";
    EXPECT_EQ(LayerPicturesDiffering(edited, c.PlainFrame()), 0);
    EXPECT_NE(LayerPicturesDiffering(edited, plain), 0) << "the new stroke shows";
}

// With three unchanged layers, the third frame makes one run and paints it as a single picture,
// matching the plain frame.
TEST(LayerPicturesCairo, AFrameOfUnchangedLayersPaintsOnePicture)
{
    LayerPicturesCairo c;
    VS_LayerPictureCacheCG& pictures = c.canvas->LayerPictures();
    const auto plain = c.PlainFrame();
    c.Frame();
    c.Frame();
    EXPECT_EQ(pictures.RunsMade(), 0u) << "a run gets its picture the second time it is seen";
    uint32_t laid = pictures.Laid();
    const auto merged = c.Frame();
    EXPECT_EQ(pictures.RunsMade(), 1u);
    EXPECT_EQ(pictures.Laid() - laid, 1u) << "three layers, one picture";
    laid = pictures.Laid();
    const auto again = c.Frame();
    EXPECT_EQ(pictures.Laid() - laid, 1u);
    EXPECT_EQ(LayerPicturesDiffering(merged, plain), 0);
    EXPECT_EQ(LayerPicturesDiffering(again, plain), 0);
}

// On a frame cleared to transparency the pictures (then their run) are
// copied in rather than painted over it, with the same pixels.
TEST(LayerPicturesCairo, PicturesOnAClearFrameAreCopiedIn)
{
    LayerPicturesCairo c;
    // A map with transparency, as the bench's: its frames clear to nothing.
    c.canvas->SetBitmap(new BM_PixelMap<BM_PixelRgba32>(64, 64), true);
    c.canvas->SetViewport(0, 0, 64, 64);
    VS_LayerPictureCacheCG& pictures = c.canvas->LayerPictures();
    const auto plain = c.PlainFrame();
    // Pixel (0,0) is bare paper, and its alpha of 0 shows the frame clears to transparency.
    ASSERT_EQ(plain.front()[3], 0) << "the paper is transparent";
    c.Frame();
    EXPECT_EQ(pictures.Copied(), 0u);
    // After a single warm-up frame, every later frame is copied in and still matches the plain
    // frame, and only one run is made.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(LayerPicturesDiffering(c.Frame(), plain), 0) << "frame " << frame;
        EXPECT_EQ(pictures.Copied(), uint32_t(frame + 1));
    }
    EXPECT_EQ(pictures.RunsMade(), 1u);
}

// The Cairo version of the between-layers test. All three layers of a frame go through one
// renderer obtained after BeginDrawing.
TEST(LayerPicturesCairo, DrawingBetweenLayersKeepsItsPlace)
{
    LayerPicturesCairo c;
    auto frame = [&](bool pictures) {
        c.canvas->SetUsesLayerPictures(pictures);
        std::vector<std::array<uint8_t, 4>> pixels;
        if (!c.canvas->BeginDrawing(nullptr, 1))
            return pixels;
        GR_LayerRenderer* renderer = c.canvas->GetLayerRenderer(c.s.scene.ops);
        renderer->DrawLayer(c.s.layers[0].get());
        // Drawn at once, over the first layer and under the others.
        VS_Canvas* canvas = c.canvas.get();
        canvas->BeginTriangles();
        canvas->Color(VS_Color(90, 90, 90, 255));
        canvas->Vertex(UT_Vector3(0.0, 0.0, 0.0));
        canvas->Vertex(UT_Vector3(48.0, 0.0, 0.0));
        canvas->Vertex(UT_Vector3(0.0, 48.0, 0.0));
        canvas->End();
        renderer->DrawLayer(c.s.layers[1].get());
        renderer->DrawLayer(c.s.layers[2].get());
        c.canvas->EndDrawing(0);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const CairoSupport_Rgba p = CairoSupport_Pixel(*c.canvas, x, y);
                pixels.push_back({p.r, p.g, p.b, p.a});
            }
        return pixels;
    };
    const auto plain = frame(false);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(LayerPicturesDiffering(frame(true), plain), 0) << "frame " << i;
    EXPECT_GT(c.canvas->LayerPictures().RunsMade(), 0u) << "the two layers after the triangle make a run";
}
