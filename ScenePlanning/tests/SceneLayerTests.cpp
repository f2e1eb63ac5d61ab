// The scene layer over a seeded scene: pictures of the camera, side and top
// views drawn by Mesa off screen against stored references
// (QUENLO_UPDATE_GOLDEN=1 rewrites them), the depth and order rules read
// from a recording canvas, and what the scene's box takes in of cameras.
#include "support/SceneViewOfKind.h"
#include "support/DrawingObjScene.h"
#include "support/RecordingCanvas.h"
#include "support/SceneLayerScene.h"

#include "Cells/AS_CellIterator.h"
#include "FileUtils/UT_FileUtils.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Media/AS_MediaObj.h"
#include "SceneLayer/SP_SceneCanvasAdapter.h"
#include "Tools/SP_CanvasZoomTool.h"
#include "Views/AS_CameraView.h"
#include "Views/AS_SideView.h"
#include "Views/AS_TopView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

std::unique_ptr<AS_View> SceneLayerTestsView(int32_t kind, AS_CameraLevelObj* camera)
{
    std::unique_ptr<AS_View> view = SceneViewOfKind(kind, camera);
    if (kind != 1)
        view->SetZoomStep(-9);
    return view;
}

// Logs the depth clears and the model-view changes among the draws, so
// that their place in the frame shows.
class SceneLayerTestsCanvas : public RecordingCanvas {
public:
    void ClearDepth() override { Mark("ClearDepth", modelView); }
    void SetModelViewMatrixNow(const UT_Matrix4& m) override
    {
        RecordingCanvas::SetModelViewMatrixNow(m);
        Mark("ModelView", m);
    }

private:
    void Mark(const char* op, const UT_Matrix4& m)
    {
        RecordedDraw marker;
        marker.op = op;
        marker.modelView = m;
        draws.push_back(marker);
    }
};

class SceneLayer : public ::testing::Test {
public:
    // Draws the view into the recording canvas and answers, for every draw,
    // the id of the level being drawn: the level whose placement the canvas
    // model-view took last (the drawing objects place some marks by the
    // identity or by device pixels, which no level shares), 0 for a depth
    // clear, -1 before any level.
    std::vector<int32_t> DrawnLevels(int32_t kind)
    {
        canvas = std::make_unique<SceneLayerTestsCanvas>();
        ops = CGraphicOps();
        ops.SetFixedScale(0);
        ops.SetViewRect(RECT{0, 0, 200, 200});
        ops.SetCanvas(canvas.get());
        view = SceneLayerTestsView(kind, seeded.camera);
        SP_SceneCanvasAdapter layer(&source, &seeded.settings, view.get());
        canvas->BeginDrawing(nullptr, 1);
        layer.Draw(ops);
        canvas->EndDrawing(1);
        std::vector<int32_t> levels;
        int32_t current = -1;
        for (const RecordedDraw& draw : canvas->draws) {
            if (draw.op == "ModelView") {
                if (Describe(draw.modelView) != Describe(UT_Matrix4::Identity()))
                    for (const AS_RenderElement& record : source.GetRenderData().GetElements())
                        if (Describe(record.matrix) == Describe(draw.modelView))
                            current = record.level->GetLevelId();
            } else {
                levels.push_back(draw.op == "ClearDepth" ? 0 : current);
            }
        }
        return levels;
    }

    static int32_t First(const std::vector<int32_t>& levels, int32_t id)
    {
        for (size_t i = 0; i < levels.size(); ++i)
            if (levels[i] == id)
                return int32_t(i);
        return -1;
    }
    static int32_t Last(const std::vector<int32_t>& levels, int32_t id)
    {
        for (size_t i = levels.size(); i-- > 0;)
            if (levels[i] == id)
                return int32_t(i);
        return -1;
    }

    SceneLayerScene seeded;
    SceneLayerSourceStandIn source{&seeded.set};
    std::unique_ptr<SceneLayerTestsCanvas> canvas;
    CGraphicOps ops;
    std::unique_ptr<AS_View> view;
};

} // namespace

TEST_F(SceneLayer, PicturesOfTheThreeViewsMatchTheStoredReferences)
{
    DrawingObjScene pixels(128);
    if (!pixels.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    SP_SelectionMgrObservable::Instance().Select(seeded.onB);
    const struct {
        const char* name;
        int32_t kind;
    } views[] = {{"CameraView", 1}, {"SideView", 2}, {"TopView", 3}};
    for (const auto& entry : views) {
        std::unique_ptr<AS_View> shown = SceneLayerTestsView(entry.kind, seeded.camera);
        SP_SceneCanvasAdapter layer(&source, &seeded.settings, shown.get());
        ASSERT_TRUE(pixels.Begin());
        layer.Draw(pixels.ops);
        pixels.End();
        DrawingObjExpectGolden(pixels.Picture(), std::string("SceneLayer") + entry.name);
    }
}

// Drawings first with no depth compare, then one clear, then pegs and
// cameras over them with depth compare.
TEST_F(SceneLayer, CameraViewClearsDepthOnceBeforeThePegs)
{
    const std::vector<int32_t> levels = DrawnLevels(1);
    int32_t clears = 0;
    for (int32_t id : levels)
        clears += id == 0 ? 1 : 0;
    EXPECT_EQ(clears, 1);
    const int32_t clear = First(levels, 0);
    for (int32_t element : {104, 105, 106}) {
        ASSERT_GE(Last(levels, element), 0) << element;
        EXPECT_LT(Last(levels, element), clear) << element;
    }
    for (int32_t peg : {102, 103})
        EXPECT_GT(First(levels, peg), clear) << peg;
}

TEST_F(SceneLayer, CameraViewOfDrawingsAloneNeverClearsDepth)
{
    AS_SPCompositionOrder* order = seeded.scene->GetSPCompositionOrder();
    for (int32_t peg : {102, 103})
        order->SetNodeFlag4(order->FindNode(peg), 0);
    seeded.settings.SetShowPegs(0);
    const std::vector<int32_t> levels = DrawnLevels(1);
    EXPECT_GE(First(levels, 106), 0);
    EXPECT_EQ(First(levels, 102), -1);
    EXPECT_EQ(First(levels, 0), -1);
}

// Whatever the render order, the selection is drawn over everything but the
// view camera, which comes last of all.
TEST_F(SceneLayer, TopAndSideViewsDrawTheSelectionThenTheViewCameraLast)
{
    // On a peg, the camera's placement is its own, not the identity that
    // the drawing objects use for marks in world space.
    AS_SPCompositionOrder* order = seeded.scene->GetSPCompositionOrder();
    order->ReparentNode(order->FindNode(101), order->FindNode(103));
    for (int32_t selectedId : {104, 106, 102}) {
        SP_SelectionMgrObservable::Instance().Select(seeded.scene->FindLevel(selectedId));
        for (int32_t kind : {2, 3}) {
            const std::vector<int32_t> levels = DrawnLevels(kind);
            const int32_t firstSelected = First(levels, selectedId);
            ASSERT_GE(firstSelected, 0) << selectedId << " kind " << kind;
            for (int32_t other : {102, 103, 104, 105, 106})
                if (other != selectedId) {
                    ASSERT_GE(Last(levels, other), 0) << other;
                    EXPECT_LT(Last(levels, other), firstSelected) << other << " kind " << kind;
                }
            EXPECT_GT(First(levels, 101), Last(levels, selectedId)) << selectedId << " kind " << kind;
        }
    }
}

// The zoom tool, counting its overlays and the model-view they start from.
class SceneLayerTestsZoomTool : public SP_CanvasZoomTool {
public:
    void DrawOverlay(CGraphicOps& ops) override
    {
        ++overlays;
        if (VS_Canvas* canvas = ops.GetCanvas())
            canvas->GetModelViewMatrix(modelView);
    }
    int32_t overlays = 0;
    UT_Matrix4 modelView;
};

// Every tool draws around the selection; with nothing selected the zoom
// tool still draws (its marquee), from the identity model-view.
TEST_F(SceneLayer, ToolOverlayAroundASelectionAndTheZoomMarqueeWithout)
{
    SceneLayerTestsZoomTool zoom;
    const struct {
        bool zoomTool;
        bool selected;
        int32_t overlays;
    } cases[] = {{false, false, 0}, {false, true, 1}, {true, false, 1}, {true, true, 1}};
    for (const auto& c : cases) {
        for (int32_t kind : {1, 2, 3}) {
            source.tool.overlays = 0;
            zoom.overlays = 0;
            zoom.modelView = UT_Matrix4();
            source.current = c.zoomTool ? static_cast<SP_CanvasTool*>(&zoom) : nullptr;
            if (c.selected)
                SP_SelectionMgrObservable::Instance().Select(seeded.free);
            else
                SP_SelectionMgrObservable::Instance().ClearSelection();
            DrawnLevels(kind);
            EXPECT_EQ(c.zoomTool ? zoom.overlays : source.tool.overlays, c.overlays)
                << "zoom " << c.zoomTool << " selected " << c.selected << " kind " << kind;
            if (c.zoomTool && !c.selected)
                EXPECT_TRUE(zoom.modelView == UT_Matrix4::Identity()) << kind;
        }
    }
    source.current = nullptr;
    SP_SelectionMgrObservable::Instance().ClearSelection();
}

// A second camera far in front of the one the camera view looks through
// widens the scene's box by its body and small frame, so that the camera
// view's depth range takes it in and Mesa draws it where it projects. The
// view camera's own drawing does not count, nor does any camera in the top
// and side views, which draw cameras at mid-depth.
TEST_F(SceneLayer, ACameraFarInFrontIsInsideTheCameraView)
{
    AS_CameraLevelObj* far = AS_CameraLevelObj::Create("Far", 107, 10, 640, 480);
    far->positionEW = 3000.0;
    far->positionNS = 1500.0;
    far->positionFB = -20000.0;
    seeded.scene->AddLevel(far);
    AS_SPCompositionOrder* order = seeded.scene->GetSPCompositionOrder();
    order->SetNodeFlag4(order->FindNode(107), 1);
    order->SetNodeFlag5(order->FindNode(107), 1);
    const double frameDistance = 400.0 / std::tan(15.0 * std::numbers::pi / 180.0);

    const struct {
        int32_t kind;
        AS_CameraLevelObj* viewCamera;
        double minZ, maxZ; // NaN: anything but the cameras'
    } cases[] = {
        {1, seeded.camera, -20000.0 - frameDistance, std::nan("")},
        {1, nullptr, -20000.0 - frameDistance, 1500.0},
        {2, seeded.camera, std::nan(""), std::nan("")},
        {3, seeded.camera, std::nan(""), std::nan("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.viewCamera ? "" : " without a view camera"));
        AS_DopeSheetRenderData& list = source.GetRenderData();
        list.Build(AS_CellIterator(seeded.scene, order), 0, -1, c.viewCamera, true, true, c.kind);
        const UT_Box3 box = list.GetBounds();
        ASSERT_FALSE(box.isEmpty);
        if (std::isnan(c.minZ))
            EXPECT_GT(box.GetMin().z, -1000.0f);
        else
            EXPECT_NEAR(box.GetMin().z, c.minZ, 0.5);
        if (std::isnan(c.maxZ))
            EXPECT_LT(box.GetMax().z, 1000.0f) << "the view camera sits at 1500";
        else
            EXPECT_NEAR(box.GetMax().z, c.maxZ, 0.5);
        if (c.kind == 1)
            EXPECT_NEAR(box.GetMax().x, 3400.0, 0.5) << "the far camera's small frame";
    }

    DrawingObjScene pixels(128);
    if (!pixels.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    std::unique_ptr<AS_View> shown = SceneLayerTestsView(1, seeded.camera);
    SP_SceneCanvasAdapter layer(&source, &seeded.settings, shown.get());
    ASSERT_TRUE(pixels.Begin());
    layer.Draw(pixels.ops);
    pixels.End();
    const UT_Vector3 at = pixels.Device(UT_Vector3(3000.0f, 1500.0f, -20000.0f));
    ASSERT_GT(at.x, 2.0f);
    ASSERT_LT(at.x, 125.0f);
    ASSERT_GT(at.y, 2.0f);
    ASSERT_LT(at.y, 125.0f);
    // Device depth is the normalised one, from -1 to 1.
    EXPECT_GT(at.z, -1.0f);
    EXPECT_LT(at.z, 1.0f) << "inside the depth range";
    int32_t dark = 0;
    for (int32_t dy = -2; dy <= 2; ++dy)
        for (int32_t dx = -2; dx <= 2; ++dx) {
            const std::array<uint8_t, 4> p = pixels.Pixel(at.x + dx, at.y + dy);
            dark += p[0] < 100 && p[1] < 100 && p[2] < 100 ? 1 : 0;
        }
    EXPECT_GE(dark, 9) << "the far camera's body is drawn";
}

// A media link far along the depth axis of the side view (east-west) or of
// the top view (north-south) lies inside that view's depth range: the
// scene's box takes in the box of the media it shows, so the view's eye and
// far plane reach it instead of cutting it away.
TEST_F(SceneLayer, AMediaLinkFarAlongTheLineOfSightIsInsideTheSideAndTopViews)
{
    const std::string folder = UT_AddTrailingSlash(UT_MakeTempFolder()).str();
    std::ofstream(folder + "far.zvx") << "template";
    AS_MediaObj::SetSceneLoader([](CDopeSheetObj& media, DD_DragFile&, const CPersistentObjBase*) {
        media.AddLevel(new SceneLayerElement(media.NewLevelId(), "Shown", RECT{-50, -50, 50, 50}, 0x2020A0));
        return true;
    });
    AS_MediaLinkLevelObj* link = AS_CreateMediaLinkLevel(UT_String("Link"), 108);
    seeded.scene->AddLevel(link);
    ASSERT_GT(link->LinkMediaObject(new AS_MediaObj(UT_String(folder + "far.zvx")), 0, -1), 0);
    AS_SPCompositionOrder* order = seeded.scene->GetSPCompositionOrder();
    order->SetNodeFlag4(order->FindNode(108), 1);
    order->SetNodeFlag5(order->FindNode(108), 1);

    const struct {
        int32_t kind;
        UT_Vector3 at;
    } cases[] = {{2, UT_Vector3(-20000, 0, 0)}, {3, UT_Vector3(0, -20000, 0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        link->SetPositionEW(c.at.x);
        link->SetPositionNS(c.at.y);
        DrawnLevels(c.kind);
        for (const UT_Vector3& corner : {c.at + UT_Vector3(-50, -50, 0), c.at + UT_Vector3(50, 50, 0)}) {
            const UT_Vector3 device = ops.TransformToDevice(corner);
            EXPECT_GE(device.x, 0.0f);
            EXPECT_LE(device.x, 200.0f);
            EXPECT_GE(device.y, 0.0f);
            EXPECT_LE(device.y, 200.0f);
            // Device depth is the normalised one, -1 at the near plane.
            EXPECT_GT(device.z, -1.0f) << "beyond the near plane";
            EXPECT_LT(device.z, 1.0f) << "before the far plane";
        }
    }
    AS_MediaObj::SetSceneLoader({});
    std::filesystem::remove_all(folder);
}
