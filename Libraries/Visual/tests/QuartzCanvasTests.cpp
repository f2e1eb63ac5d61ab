// The Cairo canvas and its drawer on real Cairo image surfaces: the
// primitive rules, far-plane clipping, pixel space, snapping, replayed path
// records and gradients laid out along their paths.

#include "support/CairoCanvasSupport.h"

#include "Cache/VS_CanvasObjManager.h"
#include "Color/CM_Color.h"
#include "Color/CM_ColorRegistry.h"
#include "Color/CM_PaletteList.h"
#include "Quartz/VS_CoreCanvas.h"
#include "Quartz/VS_CoreCanvasDrawer.h"
#include "View/CGraphicOps.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Opaque white makes every painted pixel test as set against the black of pixels that must stay
// untouched.
const VS_Color kQuartzWhite(255, 255, 255, 255);

struct QuartzCanvasCase
{
    const char* name;
    int32_t kind;
    std::vector<UT_Vector3> vertices;
    std::vector<uint16_t> indices;
    // Pixels that must be painted and pixels that must stay black. Lines run
    // through pixel centres, as snapped points do with antialiasing off.
    std::vector<std::pair<int, int>> painted;
    std::vector<std::pair<int, int>> untouched;
};

// The case kind picks the Begin call, and an unknown kind fails the test and returns. One colour
// is set before any vertex, so every vertex is white. Indices follow the vertices and are fed only
// in the indexed cases.
void QuartzCanvasDraw(VS_Canvas& canvas, const QuartzCanvasCase& c)
{
    switch (c.kind) {
    case VS_OpTriangleFan: canvas.BeginTriangleFan(); break;
    case VS_OpTriangleStrip: canvas.BeginTriangleStrip(); break;
    case VS_OpTriangles: canvas.BeginTriangles(); break;
    case VS_OpLines: canvas.BeginLines(); break;
    case VS_OpLineStrip: canvas.BeginLineStrip(); break;
    case VS_OpPoints: canvas.BeginPoints(); break;
    case VS_OpIndexedTriangles: canvas.BeginIndexedTriangles(); break;
    case VS_OpIndexedTriangleFan: canvas.BeginIndexedTriangleFan(); break;
    default: FAIL() << c.name;
    }
    canvas.Color(kQuartzWhite);
    for (const UT_Vector3& v : c.vertices)
        canvas.Vertex(v);
    for (uint16_t i : c.indices)
        canvas.Index(i);
    canvas.End();
}

// z of model points maps to itself under the test projection.
TEST(QuartzCanvas, PrimitivesFollowTheirPathRules)
{
    // Fan: with the hub at (2,2) the rim polygon is (12,2), (12,12), (2,12), so (11,4) and (10,10)
    // lie inside while (3,3) does not. Strip: the outline is the rectangle 2..12 by 2..6, so (4,8)
    // falls outside. Points: a size-4 square at 8 covers pixels 6..9 but not 5 or 10. The point
    // size is set on each canvas below.
    const std::vector<QuartzCanvasCase> cases = {
        // The hub is not part of the fan's path: an open pie slice fills only
        // the polygon of its rim, leaving the hub's corner empty.
        {"fan leaves out its hub", VS_OpTriangleFan,
         {{2, 2, 0}, {12, 2, 0}, {12, 12, 0}, {2, 12, 0}}, {}, {{10, 10}, {11, 4}}, {{3, 3}}},
        // The strip of six is filled as the polygon 0, 1, 3, 5, 4, 2.
        {"strip outline", VS_OpTriangleStrip,
         {{2, 2, 0}, {2, 6, 0}, {6, 2, 0}, {6, 6, 0}, {12, 2, 0}, {12, 6, 0}}, {}, {{4, 4}, {10, 4}}, {{4, 8}}},
        {"triangles", VS_OpTriangles, {{2, 2, 0}, {12, 2, 0}, {2, 12, 0}}, {}, {{3, 3}}, {{11, 11}}},
        // Lines with an end point on the near or far plane are skipped.
        {"lines inside the depth range", VS_OpLines,
         {{2, 3.5f, 0.999f}, {12, 3.5f, 0}, {2, 8.5f, 1.0f}, {12, 8.5f, 0}, {2, 11.5f, -1.0f}, {12, 11.5f, 0}}, {},
         {{6, 3}}, {{6, 8}, {6, 11}}},
        // A vertex with z below -1 starts a new piece.
        {"line strip restarts", VS_OpLineStrip, {{2, 3.5f, 0}, {12, 3.5f, 0}, {2, 9.5f, -2.0f}, {12, 9.5f, 0}}, {},
         {{6, 3}, {6, 9}}, {{2, 6}}},
        {"points are squares of the point size", VS_OpPoints, {{8, 8, 0}}, {}, {{6, 6}, {9, 9}}, {{5, 8}, {10, 8}}},
        {"indexed triangles", VS_OpIndexedTriangles, {{2, 2, 0}, {12, 2, 0}, {2, 12, 0}, {12, 12, 0}},
         {0, 1, 2, 1, 3, 2}, {{3, 3}, {11, 11}}, {}},
        {"indexed fan", VS_OpIndexedTriangleFan, {{7, 7, 0}, {2, 2, 0}, {12, 2, 0}, {12, 12, 0}, {2, 12, 0}},
         {0, 1, 2, 3, 4}, {{3, 3}, {11, 11}}, {}},
    };
    for (const QuartzCanvasCase& c : cases) {
        // Each case draws on a fresh 16x16 canvas, so no pixels carry over between cases.
        auto canvas = CairoSupport_MakeCanvas(16, 16);
        canvas->SetPointSize(4);
        ASSERT_TRUE(canvas->BeginDrawing(nullptr, 1)) << c.name;
        QuartzCanvasDraw(*canvas, c);
        canvas->EndDrawing(0);
        for (auto [x, y] : c.painted)
            EXPECT_TRUE(CairoSupport_IsSet(*canvas, x, y)) << c.name << " at " << x << "," << y;
        for (auto [x, y] : c.untouched)
            EXPECT_FALSE(CairoSupport_IsSet(*canvas, x, y)) << c.name << " at " << x << "," << y;
    }
}

TEST(QuartzCanvas, FarPlaneClippingKeepsThePiecesApart)
{
    // The vertex at z 3 lies behind the far plane. The test expects it removed and six vertices
    // out: x 0, 1, 1, 3, 3, 4. The pieces starting at x 0 and x 3 carry z -2, the mark that starts
    // a new strip piece.
    VS_VertexArray v = {{0, 0, 0}, {1, 0, 0}, {2, 0, 3}, {3, 0, 0}, {4, 0, 0}};
    VS_CoreCanvas::ClipVerticesToDepth(v, VS_OpLineStrip);
    const std::vector<std::pair<float, float>> expected = {{0, -2}, {1, 0}, {1, 0}, {3, -2}, {3, 0}, {4, 0}};
    ASSERT_EQ(v.size(), expected.size());
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].x, expected[i].first) << i;
        EXPECT_EQ(v[i].z, expected[i].second) << i;
    }

    // When every vertex is behind the far plane, nothing is left.
    VS_VertexArray behind = {{0, 0, 2}, {1, 0, 5}};
    VS_CoreCanvas::ClipVerticesToDepth(behind, VS_OpTriangleFan);
    EXPECT_TRUE(behind.empty());

    // Drawn: the middle vertex behind the far plane breaks the strip in two.
    auto canvas = CairoSupport_MakeCanvas(16, 16);
    ASSERT_TRUE(canvas->BeginDrawing(nullptr, 1));
    canvas->BeginLineStrip();
    canvas->Color(kQuartzWhite);
    // The third point has z 3, so it is clipped. The strip is drawn as (2,3.5)-(12,3.5) and
    // (2,12.5)-(12,12.5), with nothing joining them.
    for (const UT_Vector3& p : {UT_Vector3(2, 3.5, 0), UT_Vector3(12, 3.5, 0), UT_Vector3(12, 8.5, 3),
                                UT_Vector3(2, 12.5, 0), UT_Vector3(12, 12.5, 0)})
        canvas->Vertex(p);
    canvas->End();
    canvas->EndDrawing(0);
    EXPECT_TRUE(CairoSupport_IsSet(*canvas, 7, 3));
    EXPECT_TRUE(CairoSupport_IsSet(*canvas, 7, 12));
    EXPECT_FALSE(CairoSupport_IsSet(*canvas, 12, 6)) << "no line towards the clipped vertex";
    EXPECT_FALSE(CairoSupport_IsSet(*canvas, 7, 7)) << "no line from the first piece to the second";
}

TEST(QuartzCanvas, IndexedPrimitivesAreNotClipped)
{
    // Indexed triangles keep all three vertices even though one has z 3.
    VS_VertexArray v = {{0, 0, 0}, {1, 0, 3}, {2, 0, 0}};
    VS_CoreCanvas::ClipVerticesToDepth(v, VS_OpIndexedTriangles);
    EXPECT_EQ(v.size(), 3u);
}

TEST(QuartzCanvas, PixelSpaceMapsPixelsToTheDevice)
{
    struct Case
    {
        int32_t vx, vy;
        double px, py;
        double dx, dy;
    };
    // The viewport is 200x100. Pixel (0,0) maps to device (0,100) and (200,100) to (200,0), so x
    // passes through while y flips across the 100-pixel height. With the viewport at (10,20), its
    // corner pixel (10,20) lands at (10,120).
    for (const Case& c : {Case{0, 0, 0, 0, 0, 100}, Case{0, 0, 200, 100, 200, 0}, Case{10, 20, 10, 20, 10, 120}}) {
        auto canvas = CairoSupport_MakeCanvas(220, 130);
        canvas->SetViewport(c.vx, c.vy, 200, 100);
        ASSERT_TRUE(canvas->BeginDrawing(nullptr, 0));
        canvas->SetPixelSpace(1);
        UT_Matrix4 d;
        canvas->GetDeviceMatrix(d);
        const UT_Vector3 p = d.TransformPoint(UT_Vector3(c.px, c.py, 0));
        EXPECT_NEAR(p.x, c.dx, 1e-3);
        EXPECT_NEAR(p.y, c.dy, 1e-3);
        // Pixel space is switched off again before the frame ends.
        canvas->SetPixelSpace(0);
        canvas->EndDrawing(0);
    }
}

TEST(QuartzCanvas, MatricesSetOutsideAFrameReachTheDrawerAtTheNextFrame)
{
    auto canvas = CairoSupport_MakeCanvas(16, 16);
    UT_Matrix4 m = UT_Matrix4::Scaling(UT_Vector3(0.5, 0.5, 1.0));
    // The matrix is set outside a frame. The canvas answers with it at once, but the drawer still
    // holds its own value until BeginDrawing hands it over.
    canvas->SetProjectionMatrixNow(m);
    UT_Matrix4 answered;
    canvas->GetProjectionMatrix(answered);
    EXPECT_EQ(answered, m);
    UT_Matrix4 drawer;
    canvas->GetDrawer()->GetProjectionMatrix(&drawer);
    EXPECT_FALSE(drawer == m);
    ASSERT_TRUE(canvas->BeginDrawing(nullptr, 0));
    canvas->GetDrawer()->GetProjectionMatrix(&drawer);
    EXPECT_EQ(drawer, m);
    canvas->EndDrawing(0);
}

TEST(QuartzCanvas, SnappingPutsProjectedPointsOnPixelCentres)
{
    VS_CoreCanvasDrawer drawer;
    drawer.SetViewportRect(UT_Rect(0, 0, 100, 100));
    UT_Matrix4 p = UT_Matrix4::Identity();
    // Scaling by 0.02 and shifting by -1 makes the projection the inverse of the drawer's mapping
    // from the 100x100 viewport, so a point comes back in pixels.
    p.Scale(0.02, 0.02, 1.0);
    p.Translate(UT_Vector3(-1.0, -1.0, 0.0));
    drawer.SetProjectionMatrix(p);
    UT_Point out;
    // With antialiasing off, a point snaps to the centre of the pixel it falls in: 10.7 lies in
    // pixel 10 and becomes 10.5, and 3.2 lies in pixel 3 and becomes 3.5. With antialiasing on it
    // stays at 10.7.
    drawer.SetAntialiasing(false);
    drawer.ProjectPoint(UT_Point(10.7, 3.2), &out);
    EXPECT_DOUBLE_EQ(out.x, 10.5);
    EXPECT_DOUBLE_EQ(out.y, 3.5);
    drawer.SetAntialiasing(true);
    drawer.ProjectPoint(UT_Point(10.7, 3.2), &out);
    EXPECT_NEAR(out.x, 10.7, 1e-4);
}

TEST(QuartzCanvas, ColourModeAndBlendingShapeTheColourSet)
{
    struct Case
    {
        int32_t mode;
        int32_t blending;
        VS_Color in;
        CairoSupport_Rgba out;
    };
    // Over a grey background, mode 1 with blending on turns (0,0,1) into white and the alpha-51
    // black into opaque black, with no grey showing through.
    const Case cases[] = {
        {1, 1, VS_Color(0, 0, 1, 255), {255, 255, 255, 255}},
        {1, 1, VS_Color(0, 0, 0, 51), {0, 0, 0, 255}},
        // With blending off the alpha is ignored: the colour lands opaque.
        {0, 0, VS_Color(200, 100, 50, 128), {200, 100, 50, 255}},
    };
    for (const Case& c : cases) {
        auto canvas = CairoSupport_MakeCanvas(8, 8);
        const uint8_t grey[4] = {90, 90, 90, 255};
        canvas->SetBackgroundColor(grey);
        canvas->SetBlending(c.blending);
        canvas->GetDrawer()->SetColorMode(c.mode);
        ASSERT_TRUE(canvas->BeginDrawing(nullptr, 1));
        CairoSupport_FillRect(*canvas, 0, 0, 8, 8, c.in);
        canvas->EndDrawing(0);
        EXPECT_EQ(CairoSupport_Pixel(*canvas, 4, 4), c.out) << c.mode << " " << c.blending;
    }
}

TEST(QuartzCanvas, BezierSegmentsFollowTheirAnchors)
{
    auto canvas = CairoSupport_MakeCanvas(32, 32);
    ASSERT_TRUE(canvas->BeginDrawing(nullptr, 1));
    // A line, a quadratic and a cubic segment, closed: the shape covers the
    // area under the curves.
    GR_BezierPath2d path;
    // Anchor spacing sets each segment's degree. 0 to 1 is a line, 1 to 3 a quadratic with control
    // point 2, and 3 to 6 a cubic with control points 4 and 5.
    path.points = {{2, 2}, {30, 2}, {30, 16}, {30, 30}, {16, 30}, {8, 30}, {2, 30}};
    path.anchors = {0, 1, 3, 6};
    canvas->BeginPathFill();
    canvas->AddBezierPath(path);
    canvas->Color(kQuartzWhite);
    canvas->End();
    canvas->EndDrawing(0);
    EXPECT_TRUE(CairoSupport_IsSet(*canvas, 25, 25));
    EXPECT_TRUE(CairoSupport_IsSet(*canvas, 4, 28));
    EXPECT_FALSE(CairoSupport_IsSet(*canvas, 31, 31));

    // Anchors 0, 4 make no segment: nothing is painted.
    auto empty = CairoSupport_MakeCanvas(32, 32);
    ASSERT_TRUE(empty->BeginDrawing(nullptr, 1));
    path.anchors = {0, 4};
    empty->BeginPathFill();
    empty->AddBezierPath(path);
    empty->Color(kQuartzWhite);
    empty->End();
    empty->EndDrawing(0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_FALSE(CairoSupport_IsSet(*empty, x, y)) << x << "," << y;
}

TEST(QuartzCanvas, ReplayedPathRecordsLandWhereTheyWereDrawnAtEveryZoom)
{
    auto canvas = CairoSupport_MakeCanvas(32, 32);
    // BeginCanvasObj starts recording, so the fill is stored rather than painted. DetachCanvasObj
    // hands the list to the unique_ptr.
    canvas->BeginCanvasObj();
    CairoSupport_FillRect(*canvas, 2, 2, 6, 6, kQuartzWhite);
    std::unique_ptr<VS_CanvasObj> list(canvas->DetachCanvasObj());
    ASSERT_TRUE(list);

    ASSERT_TRUE(canvas->BeginDrawing(nullptr, 1));
    list->Replay(canvas.get());
    canvas->EndDrawing(0);
    // At identity the fill covers pixels 2..5, and 6 stays black.
    EXPECT_TRUE(CairoSupport_IsSet(*canvas, 2, 2));
    EXPECT_TRUE(CairoSupport_IsSet(*canvas, 5, 5));
    EXPECT_FALSE(CairoSupport_IsSet(*canvas, 6, 6));

    // Twice the zoom: the same list covers twice the pixels.
    canvas->SetModelViewMatrix(UT_Matrix4::Scaling(UT_Vector3(2.0, 2.0, 1.0)));
    ASSERT_TRUE(canvas->BeginDrawing(nullptr, 1));
    list->Replay(canvas.get());
    canvas->EndDrawing(0);
    // At 2x the 2..6 square covers device pixels 4..11, so 11 is set while 12 and 3 stay black.
    EXPECT_TRUE(CairoSupport_IsSet(*canvas, 11, 11));
    EXPECT_FALSE(CairoSupport_IsSet(*canvas, 12, 12));
    EXPECT_FALSE(CairoSupport_IsSet(*canvas, 3, 3));
}

TEST(QuartzCanvas, ReplayedPrimitiveRecordsAreBroughtIntoDeviceSpace)
{
    auto canvas = CairoSupport_MakeCanvas(32, 32);
    canvas->BeginCanvasObj();
    canvas->BeginTriangles();
    canvas->Color(kQuartzWhite);
    for (const UT_Vector3& p : {UT_Vector3(2, 2, 0), UT_Vector3(10, 2, 0), UT_Vector3(2, 10, 0)})
        canvas->Vertex(p);
    canvas->End();
    std::unique_ptr<VS_CanvasObj> list(canvas->DetachCanvasObj());
    ASSERT_TRUE(canvas->BeginDrawing(nullptr, 1));
    // The same triangle is replayed twice in one frame. (9,9) lies beyond the edge x + y = 12 and
    // stays black, so the second replay lands where the first did.
    list->Replay(canvas.get());
    list->Replay(canvas.get());
    canvas->EndDrawing(0);
    EXPECT_TRUE(CairoSupport_IsSet(*canvas, 3, 3));
    EXPECT_FALSE(CairoSupport_IsSet(*canvas, 9, 9));
}

// A palette with one gradient colour, red at 0 and blue at 1.
struct QuartzGradientFixture
{
    CM_Color color;
    CM_PaletteList palette;
    CGraphicOps ops;

    // Type 2 picks a radial colour and any other type a linear one. Registering the colour in the
    // palette that ops uses lets GR_Color find it by id. The destructor unregisters it so the
    // registry no longer refers to this member.
    explicit QuartzGradientFixture(int32_t type)
        : color("gradient", type == 2 ? CM_Color::kRadial : CM_Color::kLinear, 21, 1)
    {
        color.AddMarker(CM_GradientData(0.0, CM_RGBA(255, 0, 0, 255)));
        color.AddMarker(CM_GradientData(1.0, CM_RGBA(0, 0, 255, 255)));
        CM_RegisterColor(palette.GetRegistry(), &color);
        ops.SetPaletteList(&palette);
    }
    ~QuartzGradientFixture() { CM_UnregisterColor(palette.GetRegistry(), &color); }
    // The four numbers give the gradient axis, from (x0,y0) to (x1,y1). The colour reference
    // points to the registered colour by id.
    VS_GradientData Paint(double x0, double y0, double x1, double y1)
    {
        GR_GradientGeometry g;
        g.x0 = x0, g.y0 = y0, g.x1 = x1, g.y1 = y1;
        GR_ColorRef ref(new GR_Color(static_cast<uint64_t>(color.GetId()), g));
        return VS_GradientData(ref, &ops);
    }
};

TEST(QuartzCanvas, GradientFillRunsAlongItsAxisInsideThePath)
{
    QuartzGradientFixture fixture(1);
    auto canvas = CairoSupport_MakeCanvas(64, 16);
    ASSERT_TRUE(canvas->BeginDrawing(nullptr, 1));
    canvas->BeginPathFill();
    canvas->AddBezierPath(CairoSupport_RectPath(8, 2, 56, 14));
    // The axis runs from 8 to 56 across the filled rectangle. Pixel 32 lies 24/48 along it, so red
    // and blue are each near 128 there.
    canvas->Color(fixture.Paint(8, 0, 56, 0));
    canvas->End();
    canvas->EndDrawing(0);
    const CairoSupport_Rgba left = CairoSupport_Pixel(*canvas, 9, 8);
    const CairoSupport_Rgba middle = CairoSupport_Pixel(*canvas, 32, 8);
    const CairoSupport_Rgba right = CairoSupport_Pixel(*canvas, 55, 8);
    EXPECT_GT(left.r, 240);
    EXPECT_LT(left.b, 15);
    EXPECT_GT(right.b, 240);
    EXPECT_LT(right.r, 15);
    EXPECT_NEAR(middle.r, 128, 8);
    EXPECT_NEAR(middle.b, 128, 8);
    // Outside the path nothing is painted.
    EXPECT_FALSE(CairoSupport_IsSet(*canvas, 4, 8));
    EXPECT_FALSE(CairoSupport_IsSet(*canvas, 32, 15));
}

TEST(QuartzCanvas, GradientOfARecordedPathFollowsTheZoom)
{
    QuartzGradientFixture fixture(1);
    auto canvas = CairoSupport_MakeCanvas(64, 16);
    canvas->BeginCanvasObj();
    canvas->BeginPathFill();
    canvas->AddBezierPath(CairoSupport_RectPath(4, 1, 28, 7));
    canvas->Color(fixture.Paint(4, 0, 28, 0));
    canvas->End();
    std::unique_ptr<VS_CanvasObj> list(canvas->DetachCanvasObj());
    // The path spans 4..28 by 1..7 in model units. At 2x it replays as 8..56 by 2..14 on the
    // device.
    canvas->SetModelViewMatrix(UT_Matrix4::Scaling(UT_Vector3(2.0, 2.0, 1.0)));
    ASSERT_TRUE(canvas->BeginDrawing(nullptr, 1));
    list->Replay(canvas.get());
    canvas->EndDrawing(0);
    // The gradient rect stays in model units, 4..28, while the colours at device pixels 9 and 55
    // show that the gradient scaled with the path.
    UT_Rect r = canvas->GetDrawer()->GetGradientRect();
    EXPECT_DOUBLE_EQ(r.x0, 4);
    EXPECT_DOUBLE_EQ(r.x1, 28);
    EXPECT_GT(CairoSupport_Pixel(*canvas, 9, 8).r, 240);
    EXPECT_GT(CairoSupport_Pixel(*canvas, 55, 8).b, 240);
}

TEST(QuartzCanvas, GradientFillOfAOnePixelPathDrawsNothing)
{
    QuartzGradientFixture fixture(1);
    for (float width : {1.0f, 2.0f}) {
        auto canvas = CairoSupport_MakeCanvas(16, 16);
        ASSERT_TRUE(canvas->BeginDrawing(nullptr, 1));
        canvas->BeginPathFill();
        canvas->AddBezierPath(CairoSupport_RectPath(4, 2, 4 + width, 14));
        canvas->Color(fixture.Paint(0, 0, 16, 0));
        canvas->End();
        canvas->EndDrawing(0);
        // A rectangle 1 wide paints nothing at (4,8). One 2 wide paints it.
        EXPECT_EQ(CairoSupport_IsSet(*canvas, 4, 8), width > 1.0f) << width;
    }
}

TEST(QuartzCanvas, RadialGradientIsCentredOnTheAxisStart)
{
    QuartzGradientFixture fixture(2);
    auto canvas = CairoSupport_MakeCanvas(32, 32);
    ASSERT_TRUE(canvas->BeginDrawing(nullptr, 1));
    canvas->BeginPathFill();
    canvas->AddBezierPath(CairoSupport_RectPath(0, 0, 32, 32));
    // The centre is (16,16) and the radius is 12, the distance to (28,16). (16,30) is 14 away and
    // (0,0) about 22.6 away. Both lie past the radius and get the end colour, blue.
    canvas->Color(fixture.Paint(16, 16, 28, 16));
    canvas->End();
    canvas->EndDrawing(0);
    EXPECT_GT(CairoSupport_Pixel(*canvas, 16, 16).r, 230);
    EXPECT_GT(CairoSupport_Pixel(*canvas, 0, 0).b, 240);
    EXPECT_GT(CairoSupport_Pixel(*canvas, 16, 30).b, 240);
}

TEST(QuartzCanvas, XorModeIsKeptButChangesNothing)
{
    VS_CoreCanvas canvas;
    // SetXorMode returns the previous setting: 0 the first time, then the 1 just stored.
    EXPECT_EQ(canvas.SetXorMode(1), 0);
    EXPECT_EQ(canvas.SetXorMode(1), 1);
    EXPECT_EQ(canvas.GetCanvasKind(), VS_Canvas::kQuartz);
    EXPECT_EQ(canvas.ReadPixel(0, 0), VS_MakeColorWord(0, 0, 0, 255));
}

// A view port whose view can never draw.
cairo_t* QuartzCanvasRefuseFocus(void*)
{
    // A null context is what the focus hook returns when the view cannot draw.
    return nullptr;
}

TEST(QuartzCanvas, AFailedBeginLeavesNoFrameOpen)
{
    VS_CoreCanvas canvas;
    int view = 0;
    // The canvas is attached to a plain int, which stands as the view here.
    canvas.AttachToView(&view);
    EXPECT_FALSE(canvas.BeginDrawing(nullptr, 1));
    EXPECT_EQ(canvas.IsDrawing(), 0);
    // The hook lives in a shared view port. It is set to refuse focus, and both failed begins must
    // leave no frame and no native context. It is reset afterwards so that later tests see no
    // hook.
    VS_CoreCanvas_ViewPort().lockFocus = QuartzCanvasRefuseFocus;
    EXPECT_FALSE(canvas.BeginDrawing(nullptr, 1));
    EXPECT_EQ(canvas.IsDrawing(), 0);
    EXPECT_EQ(canvas.GetNativeContext(), nullptr);
    VS_CoreCanvas_ViewPort().lockFocus = nullptr;
}

} // namespace
