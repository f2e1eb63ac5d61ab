// Layers and bitmap drawings drawn by the Cairo back end into real image
// surfaces, and picked through the shared picking canvas.

#include "support/CairoCanvasSupport.h"
#include "support/VectorTestSupport.h"

#include "Cache/VS_CanvasObjManager.h"
#include "Color/CM_Color.h"
#include "Color/CM_ColorRegistry.h"
#include "Color/CM_PaletteList.h"
#include "Color/GR_GraphicOpsColorTransform.h"
#include "Drawing/GR_BitmapDrawingObj.h"
#include "Persistent/BM_ZVXBitmap.h"
#include "Picking/GR_PickingCanvas.h"
#include "Quartz/GR_LayerRendererCG.h"
#include "Quartz/VS_CorePickingCanvas.h"
#include "Renderers/GR_BitmapDrawingRendering.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_ManipulableObj.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

constexpr int kLayerCGSize = 40;

// A 40 x 40 picture; world units are pixels, y down.
class QuartzLayerFixture : public ::testing::Test
{
protected:
    // Registers both fixture colours in the palette's registry before any stroke refers to them by
    // GetId(), so line styles and fill references resolve to red and blue when drawn; the canvas
    // is a fresh 40 x 40 bitmap for each test.
    void SetUp() override
    {
        red.AddMarker(CM_GradientData(0.0, CM_RGBA(255, 0, 0, 255)));
        blue.AddMarker(CM_GradientData(0.0, CM_RGBA(0, 0, 255, 255)));
        CM_RegisterColor(palette.GetRegistry(), &red);
        CM_RegisterColor(palette.GetRegistry(), &blue);
        ops.SetPaletteList(&palette);
        canvas = CairoSupport_MakeCanvas(kLayerCGSize, kLayerCGSize);
    }
    // Undoes the two registrations made in SetUp, in the same registry, since the colours are
    // members of this fixture.
    void TearDown() override
    {
        CM_UnregisterColor(palette.GetRegistry(), &red);
        CM_UnregisterColor(palette.GetRegistry(), &blue);
    }

    // Puts the canvas under the view state with pixel matrices.
    void Target(VS_Canvas& target)
    {
        // The canvas is attached to ops before its matrices are set, and the projection maps world
        // units one to one onto pixels with y down.
        ops.SetCanvas(&target);
        target.SetProjectionMatrix(CairoSupport_PixelProjection(kLayerCGSize, kLayerCGSize));
        target.SetModelViewMatrix(UT_Matrix4::Identity());
    }

    // A closed square whose inside is coloured.
    GR_VectorStroke* FilledSquare(double x0, double y0, double x1, double y1, const CM_Color& fill, uint8_t penType)
    {
        GR_VectorStroke* s = AddClosedSquare(layer, x0, y0, x1, y1);
        s->data.leftColor = GR_ColorRef(new GR_Color(static_cast<uint64_t>(fill.GetId())));
        s->data.rightColor = s->data.leftColor;
        // Every square gets a 0.5-wide blue pen whose type the caller picks: the tests use 3 for a
        // hairline, 1 for no line and 4 for a wide pen.
        s->data.lineStyle = GR_LineStyle(penType, static_cast<uint64_t>(blue.GetId()), 0.5);
        return s;
    }

    void Draw()
    {
        Target(*canvas);
        // ASSERT_TRUE here returns only from Draw, not from the calling test, so a failed
        // BeginDrawing still lets the caller's pixel checks run on an undrawn canvas.
        ASSERT_TRUE(canvas->BeginDrawing(nullptr, 1));
        canvas->GetLayerRenderer(ops)->DrawLayer(&layer);
        canvas->EndDrawing(0);
        // Detaches the canvas from ops after each drawing, so a second Draw starts again from
        // Target.
        ops.SetCanvas(nullptr);
    }

    CairoSupport_Rgba At(int x, int y) { return CairoSupport_Pixel(*canvas, x, y); }

    CM_Color red{"red", CM_Color::kSolid, 41, 1};
    CM_Color blue{"blue", CM_Color::kSolid, 42, 1};
    CM_PaletteList palette;
    CGraphicOps ops;
    GR_Layer layer;
    std::unique_ptr<VS_CoreBitmapCanvas> canvas;
};

// Black is what the canvas shows where nothing was drawn, as the checks outside the shapes expect.
const CairoSupport_Rgba kLayerCGRed{255, 0, 0, 255};
const CairoSupport_Rgba kLayerCGBlue{0, 0, 255, 255};
const CairoSupport_Rgba kLayerCGBlack{0, 0, 0, 255};

TEST_F(QuartzLayerFixture, RegionsAreFilledAndStrokedWithTheirPens)
{
    // Half-pixel corners put the square's edges on pixel centres: (18, 18) lies inside, (18, 5) on
    // the top edge and (2, 2) outside.
    FilledSquare(5.5, 5.5, 30.5, 30.5, red, 3);
    Draw();
    EXPECT_EQ(At(18, 18), kLayerCGRed);
    EXPECT_EQ(At(18, 5), kLayerCGBlue) << "a hairline along the edge";
    EXPECT_EQ(At(2, 2), kLayerCGBlack);
}

TEST_F(QuartzLayerFixture, IslandsCutHolesIntoTheRegionAroundThem)
{
    FilledSquare(2.5, 2.5, 37.5, 37.5, red, 3);
    // The island gets a pen but no fill colour, so only the ring between the two squares is red.
    GR_VectorStroke* island = AddClosedSquare(layer, 12.5, 12.5, 26.5, 26.5);
    island->data.lineStyle = GR_LineStyle(3, static_cast<uint64_t>(blue.GetId()), 0.5);
    Draw();
    EXPECT_EQ(At(6, 6), kLayerCGRed);
    EXPECT_EQ(At(19, 19), kLayerCGBlack) << "the island has no colour of its own";
}

TEST_F(QuartzLayerFixture, InvisiblePensShowOnlyAsStrokePaths)
{
    FilledSquare(5.5, 5.5, 30.5, 30.5, red, 1);
    Draw();
    EXPECT_EQ(At(18, 5), kLayerCGRed) << "a type-1 pen draws no line";
    // The cached list of the first drawing would be replayed otherwise.
    VS_CanvasObjManager::Instance().RemoveCanvas(canvas.get());
    // With stroke paths shown, the type-1 edge that drew nothing before is drawn in the highlight
    // colour checked below.
    ops.SetShowStrokePaths(1);
    Draw();
    const CairoSupport_Rgba highlight{64, 128, 255, 255};
    EXPECT_EQ(At(18, 5), highlight);
}

TEST_F(QuartzLayerFixture, AWidePenIsTwiceItsWidthAcross)
{
    GR_VectorStroke* line = MakeLine(4, 20, 36, 20);
    line->data.lineStyle = GR_LineStyle(4, static_cast<uint64_t>(blue.GetId()), 3.0);
    layer.AddStroke(line);
    Draw();
    // 6 units across, which the builder's pixel width truncates to 5 or 6
    // whole pixels around row 20.
    int rows = 0;
    for (int y = 0; y < kLayerCGSize; ++y)
        rows += At(20, y) == kLayerCGBlue;
    EXPECT_GE(rows, 5);
    EXPECT_LE(rows, 6);
    // Width 3 paints 3 pixels each side of y = 20, rows 17 to 23; rows 17 and 22 depend on the
    // truncation, so only 18 to 21 must be blue and 16 and 23 must stay black.
    for (int y : {18, 19, 20, 21})
        EXPECT_EQ(At(20, y), kLayerCGBlue) << y;
    for (int y : {16, 23})
        EXPECT_EQ(At(20, y), kLayerCGBlack) << y;
}

TEST_F(QuartzLayerFixture, AHighlightedRegionIsFilledEvenWithoutAColour)
{
    AddClosedSquare(layer, 5.5, 5.5, 30.5, 30.5);
    Target(*canvas);
    // Blending is on so the translucent highlight mixes with the black beneath instead of
    // replacing it.
    canvas->SetBlending(1);
    ASSERT_TRUE(canvas->BeginDrawing(nullptr, 1));
    GR_LayerRendererCG* renderer = static_cast<GR_LayerRendererCG*>(canvas->GetLayerRenderer(ops));
    const GR_Contour* inner = nullptr;
    // A closed square yields an outer contour and an inner one; the last contour that is not outer
    // is the one drawn as highlighted.
    for (GR_Contour* c : layer.Contours())
        if (!c->IsOuter())
            inner = c;
    ASSERT_NE(inner, nullptr);
    renderer->DrawContour(*inner, 1);
    canvas->EndDrawing(0);
    const CairoSupport_Rgba p = At(18, 18);
    EXPECT_NEAR(p.b, 128, 2) << "half of the translucent blue over black";
    EXPECT_NEAR(p.g, 64, 2);
}

TEST_F(QuartzLayerFixture, PickingFindsRegionsAndStrokes)
{
    GR_VectorStroke* square = FilledSquare(5.5, 5.5, 30.5, 30.5, red, 4);
    VS_CoreCanvas view;
    view.SetViewport(0, 0, kLayerCGSize, kLayerCGSize);
    GR_PickingCanvas picker;
    ops.SetRenderMode(2);
    ASSERT_TRUE(picker.BeginFull(&view, &ops));
    // BeginFull installs the picking canvas in ops, so the matrices go on that shared canvas, not
    // on the fixture's bitmap canvas.
    VS_Canvas* shared = ops.GetCanvas();
    shared->SetProjectionMatrix(CairoSupport_PixelProjection(kLayerCGSize, kLayerCGSize));
    shared->SetModelViewMatrix(UT_Matrix4::Identity());
    shared->GetLayerRenderer(ops)->DrawLayer(&layer);
    picker.End();
    // The centre picks the square's inner region, the top edge picks the wide stroke itself, and a
    // corner outside both picks nothing.
    auto* region = dynamic_cast<GR_SolidContourData*>(picker.PickAt(18, 18, 0));
    ASSERT_NE(region, nullptr);
    EXPECT_FALSE(region->contour->IsOuter());
    auto* stroke = dynamic_cast<GR_StyledStrokeData*>(picker.PickAt(18, 5, 0));
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(stroke->stroke, square);
    EXPECT_EQ(picker.PickAt(1, 1, 0), nullptr);
}

// A 4 x 2 picture: red on the top row, blue below.
BM_ZVXBitmap* QuartzLayerPicture()
{
    auto* map = new BM_PixelMap<BM_PixelRgba32>(4, 2);
    for (uint32_t x = 0; x < 4; ++x) {
        uint8_t* top = map->GetPixelAddress(x, 0);
        uint8_t* bottom = map->GetPixelAddress(x, 1);
        // Byte 0 and alpha make the top row red and byte 2 and alpha make the bottom row blue, so
        // a flipped drawing swaps the colours checked in the tests.
        top[0] = 255, top[3] = 255;
        bottom[2] = 255, bottom[3] = 255;
    }
    return new BM_ZVXBitmap(map);
}

TEST_F(QuartzLayerFixture, ABitmapDrawingShowsItsPictureUprightInItsPlacement)
{
    GR_BitmapDrawingObj drawing(QuartzLayerPicture());
    Target(*canvas);
    // 5000 drawing units across 40 pixels, y up, origin at the centre.
    UT_Matrix4 mv = UT_Matrix4::Scaling(UT_Vector3(40.0 / 5000.0, -40.0 / 5000.0, 1.0));
    mv.Translate(UT_Vector3(20.0, 20.0, 0.0));
    canvas->SetModelViewMatrix(mv);
    ASSERT_TRUE(canvas->BeginDrawing(nullptr, 1));
    GR_DrawBitmapDrawingPicture(drawing, ops);
    canvas->EndDrawing(0);
    // The placement is 40 x 20 pixels around the centre: rows 10 to 29.
    EXPECT_EQ(At(5, 12), kLayerCGRed) << "the first row at the top";
    EXPECT_EQ(At(35, 27), kLayerCGBlue);
    EXPECT_EQ(At(20, 5), kLayerCGBlack);
    EXPECT_EQ(At(20, 34), kLayerCGBlack);
}

// A 32-bit picture of one colour at alpha 128, drawn over the opaque red and
// blue picture, blends with it instead of covering it.
TEST_F(QuartzLayerFixture, AHalfTransparentPictureBlendsOverWhatLiesBeneath)
{
    GR_BitmapDrawingObj beneath(QuartzLayerPicture());
    auto* map = new BM_PixelMap<BM_PixelBgra32>(4, 2);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 4; ++x) {
            uint8_t* p = map->GetPixelAddress(x, y);
            // In this BGRA layout byte 0 is blue and byte 2 red, so the pixel is red 100, green
            // 200, blue 20, as the blend checks below use.
            p[0] = 20, p[1] = 200, p[2] = 100, p[3] = 128;
        }
    GR_BitmapDrawingObj glass(new BM_ZVXBitmap(map));
    Target(*canvas);
    UT_Matrix4 mv = UT_Matrix4::Scaling(UT_Vector3(40.0 / 5000.0, -40.0 / 5000.0, 1.0));
    mv.Translate(UT_Vector3(20.0, 20.0, 0.0));
    canvas->SetModelViewMatrix(mv);
    ASSERT_TRUE(canvas->BeginDrawing(nullptr, 1));
    GR_DrawBitmapDrawingPicture(beneath, ops);
    GR_DrawBitmapDrawingPicture(glass, ops);
    canvas->EndDrawing(0);
    const double a = 128.0 / 255.0;
    // Worked example over red: a is about 0.502, so red shows about 100 * 0.502 + 255 * 0.498 =
    // 177, green about 100 and blue about 10.
    auto blend = [a](int over, int under) { return over * a + under * (1.0 - a); };
    struct Case
    {
        int x, y;
        int r, g, b;  // beneath
    };
    for (const Case& c : {Case{5, 12, 255, 0, 0}, Case{35, 27, 0, 0, 255}}) {
        const CairoSupport_Rgba shown = At(c.x, c.y);
        EXPECT_NEAR(shown.r, blend(100, c.r), 2.0) << c.x << "," << c.y;
        EXPECT_NEAR(shown.g, blend(200, c.g), 2.0) << c.x << "," << c.y;
        EXPECT_NEAR(shown.b, blend(20, c.b), 2.0) << c.x << "," << c.y;
    }
}

// Any transform that is not the normal one.
class QuartzLayerWash : public GR_GraphicOpsColorTransform
{
public:
    // Every colour query returns a default CM_RGBA; only the fact that the transform is not the
    // normal one matters to the test.
    CM_RGBA TransformColorObj(const GR_ColorRef&, const CM_Color*) override { return CM_RGBA(); }
    CM_RGBA TransformGradientAt(const GR_ColorRef&, const CM_Color*, double, double) override { return CM_RGBA(); }
    CM_RGBA TransformSolid(const CM_Color*) override { return CM_RGBA(); }
};

TEST_F(QuartzLayerFixture, UnderAWashTheBitmapIsDimmedBySparseSquares)
{
    // 640 x 480: 25 columns and 19 rows of 200-unit cells, the last row 150
    // high; its squares stay 50 x 50.
    auto* map = new BM_PixelMap<BM_PixelRgba32>(640, 480);
    // Filling every byte with 255 makes the whole bitmap opaque white, so any pixel that is not
    // white was dimmed.
    std::memset(map->GetPixels(), 255, map->GetBufferSize());
    GR_BitmapDrawingObj drawing(new BM_ZVXBitmap(map));
    QuartzLayerWash wash;
    ops.SetColorTransform(&wash);
    auto big = CairoSupport_MakeCanvas(500, 375);
    ops.SetCanvas(big.get());
    big->SetProjectionMatrix(CairoSupport_PixelProjection(500, 375));
    // One pixel for ten drawing units, y up, the placement filling the picture.
    UT_Matrix4 mv = UT_Matrix4::Scaling(UT_Vector3(0.1, -0.1, 1.0));
    mv.Translate(UT_Vector3(250.0, 187.5, 0.0));
    big->SetModelViewMatrix(mv);
    big->SetBlending(0);
    ops.SetFixedScale(0);
    ASSERT_TRUE(big->BeginDrawing(nullptr, 1));
    GR_DrawBitmapDrawingPicture(drawing, ops);
    big->EndDrawing(0);
    ops.SetCanvas(nullptr);
    const CairoSupport_Rgba grey{64, 64, 64, 255};
    const CairoSupport_Rgba white{255, 255, 255, 255};
    // Cell (0, 0) starts at C0, the lower left: its square is 5 x 5 pixels.
    EXPECT_EQ(CairoSupport_Pixel(*big, 2, 372), grey);
    EXPECT_EQ(CairoSupport_Pixel(*big, 7, 372), white);
    // Cell (1, 0) is left alone, cell (2, 0) has its square.
    EXPECT_EQ(CairoSupport_Pixel(*big, 22, 372), white);
    EXPECT_EQ(CairoSupport_Pixel(*big, 42, 372), grey);
    // The last row (r = 18, from 3600 units up) keeps 50-unit squares.
    EXPECT_EQ(CairoSupport_Pixel(*big, 2, 375 - 362), grey);
    EXPECT_EQ(CairoSupport_Pixel(*big, 2, 375 - 368), white);
    // Puts the normal transform back so ops no longer points at the local wash once the test ends.
    ops.SetColorTransform(&GR_GraphicNormalColorTransform::Instance());
}

TEST_F(QuartzLayerFixture, WhilePickingTheBitmapIsOnePickableArea)
{
    GR_BitmapDrawingObj drawing(QuartzLayerPicture());
    VS_CoreCanvas view;
    view.SetViewport(0, 0, kLayerCGSize, kLayerCGSize);
    GR_PickingCanvas picker;
    ASSERT_TRUE(picker.BeginFull(&view, &ops));
    VS_Canvas* shared = ops.GetCanvas();
    shared->SetProjectionMatrix(CairoSupport_PixelProjection(kLayerCGSize, kLayerCGSize));
    UT_Matrix4 mv = UT_Matrix4::Scaling(UT_Vector3(40.0 / 5000.0, -40.0 / 5000.0, 1.0));
    mv.Translate(UT_Vector3(20.0, 20.0, 0.0));
    shared->SetModelViewMatrix(mv);
    GR_PickingColorTransform* transform = ops.GetPickingColorTransform();
    auto* marker = new GR_SolidContourData;
    // PushPickable gives back the pick colour in force, and SetPickColor restores it after the
    // bitmap is drawn under the marker's colour.
    const CM_RGBA previous = transform->PushPickable(marker);
    GR_DrawBitmapDrawingPicture(drawing, ops);
    transform->SetPickColor(previous);
    picker.End();
    // The red top half and the blue bottom half both pick the same marker, so the picture's own
    // colours play no part while picking; outside the placement nothing is picked.
    EXPECT_EQ(picker.PickAt(5, 12, 0), marker);
    EXPECT_EQ(picker.PickAt(35, 27, 0), marker);
    EXPECT_EQ(picker.PickAt(20, 5, 0), nullptr);
}

} // namespace
