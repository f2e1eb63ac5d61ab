// The render list of a scene: which levels a frame shows, their world
// matrices through nested pegs at several frames, the drawing order and the
// bounds (with the media that media links show), checked against matrices
// written out by hand.

#include "support/SceneTestSupport.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Cells/AS_CellIterator.h"
#include "Curves/CFunctionBase.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "FileUtils/UT_FileUtils.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Media/AS_MediaObj.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Preferences/PR_Renderer.h"
#include "Render/AS_DopeSheetRenderData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

namespace {

// A vector element that shows a 10 by 20 rectangle at every frame.
class FxBoxedVector : public AS_VectorGraphicLevelObj {
public:
    // Each instance gets its own common drawing level, named by the second argument.
    FxBoxedVector(int32_t id, const char* name) : AS_VectorGraphicLevelObj(id, new AS_CommonVectorDrawingLevel(name)) {}
    // Bounds ignore the frame, so the expected box can be written by hand from the corners (0,0)
    // and (10,20).
    RECT GetBoundsAt(int32_t) override { return RECT{0, 0, 10, 20}; }
};

UT_Matrix4 RenderT(double x, double y, double z)
{
    UT_Matrix4 m;
    m.SetTranslation(x, y, z);
    return m;
}

UT_Matrix4 RenderRz(double degrees)
{
    UT_Matrix4 m;
    // Degrees to radians: 90 becomes pi/2.
    m.SetRotationZ(degrees * std::numbers::pi / 180.0);
    return m;
}

UT_Matrix4 RenderS(double sx, double sy)
{
    UT_Matrix4 m;
    m.SetScaling(sx, sy, 1.0);
    return m;
}

void ExpectNear(const UT_Matrix4& actual, const UT_Matrix4& expected, const std::string& what)
{
    // All 16 entries within 1e-3, since a 90-degree rotation gives cosines near zero, not exactly
    // zero.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-3) << what << " element " << i;
}

class RenderListTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = NewScene(1);
        // The scene-planning order that Build walks and that reparenting changes; it comes from
        // the scene.
        order = scene->GetSPCompositionOrder();
    }

    // Level ids in the order the render data holds its elements, which is the drawing order the
    // tests check.
    std::vector<int32_t> Ids(const AS_DopeSheetRenderData& data) const
    {
        std::vector<int32_t> ids;
        for (const AS_RenderElement& element : data.GetElements())
            ids.push_back(element.level->GetLevelId());
        return ids;
    }

    // First element for the level, or nullptr when the frame does not show it.
    const AS_RenderElement* Find(const AS_DopeSheetRenderData& data, int32_t id) const
    {
        for (const AS_RenderElement& element : data.GetElements())
            if (element.level->GetLevelId() == id)
                return &element;
        return nullptr;
    }

    // By default no level is current (-1), shown pegs are included and hidden ones are not.
    AS_DopeSheetRenderData Build(int32_t frame, int32_t current = -1, bool pegs = true, bool allPegs = false)
    {
        AS_DopeSheetRenderData data;
        AS_CellIterator iterator(scene.get(), order);
        data.Build(iterator, frame, current, nullptr, pegs, allPegs, 0);
        return data;
    }

    // P2 (2001) carries P1 (2002), which carries drawing A (2003); drawing B
    // (2004) and the camera (2005) stand alone.
    void BuildNestedScene()
    {
        p2 = AS_PegLevelObj::Create("P2", 2001, 10);
        p1 = AS_PegLevelObj::Create("P1", 2002, 10);
        a = new FxBoxedVector(2003, "A");
        b = new FxBoxedVector(2004, "B");
        camera = AS_CameraLevelObj::Create("Cam", 2005, 10, 0, 0);
        // Added camera first and P2 last; each new level heads the order, and all five nodes must
        // exist before the reparenting below.
        for (AS_DopeSheetLevelObj* level : std::initializer_list<AS_DopeSheetLevelObj*>{camera, b, a, p1, p2})
            scene->AddLevel(level);
        // Makes the chain P2, P1, A.
        order->ReparentNode(order->FindNode(2002), order->FindNode(2001));
        order->ReparentNode(order->FindNode(2003), order->FindNode(2002));
        // A's own placement, (1,2,3), is the first factor of its expected world matrix.
        a->SetPositionEW(1.0);
        a->SetPositionNS(2.0);
        a->SetPositionFB(3.0);
        // B stands at z 50, which sets the top of the z bounds.
        b->SetPositionFB(50.0);
        p1->SetOffsetEW(10.0);
        double value = 90.0, keyFrame = 9.0;
        // The test expects P1's angle to be 0 at frame 0 and 90 at frame 9 and after it, including
        // frame 20.
        p1->GetSharedData()->GetRotationCurve()->SetPointValue(1, value, keyFrame);
        p2->SetOffsetNS(-30.0);
        // Gives P2 the scale (1,3) that its children inherit.
        p2->GetSharedData()->SetBaseScaleY(3.0);
    }

    FixtureLevelServices services;
    std::unique_ptr<CDopeSheetObj> scene;
    AS_SPCompositionOrder* order = nullptr;
    AS_PegLevelObj* p1 = nullptr;
    AS_PegLevelObj* p2 = nullptr;
    FxBoxedVector* a = nullptr;
    FxBoxedVector* b = nullptr;
    AS_CameraLevelObj* camera = nullptr;
};

TEST_F(RenderListTests, NestedPegsAtSeveralFrames)
{
    BuildNestedScene();
    struct Case {
        int32_t frame;
        double angle;
    } cases[] = {{0, 0.0}, {9, 90.0}, {20, 90.0}};
    for (const auto& c : cases) {
        const std::string at = "frame " + std::to_string(c.frame);
        const AS_DopeSheetRenderData data = Build(c.frame);
        // Drawings by z, the camera by its distance, then the pegs.
        EXPECT_EQ(Ids(data), (std::vector<int32_t>{2003, 2004, 2005, 2002, 2001})) << at;
        // Products are written child first, parent last: P1 turns by its angle and then shifts by
        // its offset of 10.
        const UT_Matrix4 m1 = RenderRz(c.angle) * RenderT(10, 0, 0);
        const UT_Matrix4 m2 = RenderS(1, 3) * RenderT(0, -30, 0);
        const UT_Matrix4 expectedA = RenderT(1, 2, 3) * m1 * m2;
        ExpectNear(Find(data, 2003)->matrix, expectedA, at + " A");
        ExpectNear(Find(data, 2004)->matrix, RenderT(0, 0, 50), at + " B");
        // A peg's own element matrix holds its offset and its parent but not its own rotation, so
        // P1's matrix is the same at every frame.
        ExpectNear(Find(data, 2002)->matrix, RenderT(10, 0, 0) * m2, at + " P1 offset under P2");
        ExpectNear(Find(data, 2001)->matrix, RenderT(0, -30, 0), at + " P2 offset");
        // The camera sits under no peg and has no position set.
        ExpectNear(Find(data, 2005)->matrix, UT_Matrix4::Identity(), at + " camera");

        // Bounds: A's rectangle through its matrix, B's, and the two pegs'
        // paths (one point each: the paths stand still).
        std::vector<UT_Vector3> points;
        for (auto [x, y] : {std::pair{0, 0}, std::pair{10, 0}, std::pair{0, 20}, std::pair{10, 20}}) {
            points.push_back(expectedA.TransformPoint(UT_Vector3(x, y, 0)));
            // B's matrix is only the move to z 50, so its corners are the rectangle at that depth.
            points.push_back(UT_Vector3(x, y, 50));
        }
        // Each peg adds the point its origin reaches.
        points.push_back((RenderT(10, 0, 0) * m2).TransformPoint(UT_Vector3(0, 0, 0)));
        points.push_back(UT_Vector3(0, -30, 0));
        UT_Vector3 lo = points[0], hi = points[0];
        for (const UT_Vector3& p : points) {
            lo = UT_Vector3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = UT_Vector3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
        UT_Vector3 min, max;
        data.GetMinMax(min, max);
        EXPECT_NEAR(min.x, lo.x, 1e-3) << at;
        EXPECT_NEAR(min.y, lo.y, 1e-3) << at;
        EXPECT_NEAR(max.x, hi.x, 1e-3) << at;
        EXPECT_NEAR(max.y, hi.y, 1e-3) << at;
        // Lowest z is 0 from the peg points: A stays at z 3, since its pegs rotate about z and
        // move only in x and y.
        EXPECT_NEAR(min.z, 0.0, 1e-3) << at;
        EXPECT_NEAR(max.z, 50.0, 1e-3) << at;
    }
}

TEST_F(RenderListTests, PegsAndCamerasOnlyOnRequest)
{
    BuildNestedScene();
    // With pegs off, even the current level 2002 is left out, and the camera too.
    EXPECT_EQ(Ids(Build(0, 2002, false)), (std::vector<int32_t>{2003, 2004}));
    // Hidden pegs come back with "all pegs" or as the current level.
    order->SetNodeFlag4(order->FindNode(2001), 0);
    order->SetNodeFlag4(order->FindNode(2002), 0);
    // Hidden pegs drop out while the camera stays.
    EXPECT_EQ(Ids(Build(0)), (std::vector<int32_t>{2003, 2004, 2005}));
    // The current peg comes back, but its hidden parent 2001 does not.
    EXPECT_EQ(Ids(Build(0, 2002)), (std::vector<int32_t>{2003, 2004, 2005, 2002}));
    EXPECT_EQ(Ids(Build(0, -1, true, true)), (std::vector<int32_t>{2003, 2004, 2005, 2002, 2001}));
    const AS_DopeSheetRenderData shown = Build(0);
    for (const AS_RenderElement& element : shown.GetElements()) {
        EXPECT_TRUE(AS_DopeSheetRenderData::IsDrawable(element));
        // The camera is the only element here that counts as not part of the scene.
        EXPECT_EQ(AS_DopeSheetRenderData::IsNotSceneElement(element), element.level->GetKind() == kAS_CameraKind);
    }
}

TEST_F(RenderListTests, SoundOnlySceneIsEmpty)
{
    scene->AddLevel(new FxSoundLevel(2001, new AS_CommonSoundLevel("S")));
    const AS_DopeSheetRenderData data = Build(0, 2001, true, true);
    // A sound level yields no element even as the current level with all pegs asked for.
    EXPECT_TRUE(data.GetElements().empty());
    // The bounds report empty rather than a zero-sized box.
    EXPECT_TRUE(data.GetBounds().isEmpty);
}

TEST_F(RenderListTests, SameDepthDrawsTheLaterColumnFirst)
{
    scene->AddLevel(new FxBoxedVector(2001, "First"));
    scene->AddLevel(new FxBoxedVector(2002, "Second"));
    // The newer level heads the order, so the first column is 2002.
    EXPECT_EQ(Ids(Build(0)), (std::vector<int32_t>{2001, 2002}));
}

TEST_F(RenderListTests, OpenGLRendererDrawsCamerasLast)
{
    BuildNestedScene();
    PR_Renderer& renderer = PR_Renderer::Instance();
    // The renderer setting is shared by the whole process, so it is saved here and put back before
    // the next checks.
    const int32_t previous = renderer.GetDrawingRenderer();
    renderer.SetDrawingRenderer(kPR_RendererOpenGL);
    // Under OpenGL the camera moves after the pegs.
    EXPECT_EQ(Ids(Build(0)), (std::vector<int32_t>{2003, 2004, 2002, 2001, 2005}));
    renderer.SetDrawingRenderer(previous);
    // With the 2D renderer a camera nearer than a drawing comes first.
    camera->positionFB = -100.0;
    EXPECT_EQ(Ids(Build(0)), (std::vector<int32_t>{2005, 2003, 2004, 2002, 2001}));
}

// A media link far from the origin widens the bounds by the box of the
// media frame it shows, placed by its own matrix, on the frames its run
// covers and not elsewhere.
TEST_F(RenderListTests, MediaLinksAddTheBoxOfTheMediaTheyShow)
{
    // The media object is given the path of an existing file in a new temporary folder.
    const std::string folder = UT_AddTrailingSlash(UT_MakeTempFolder()).str();
    std::ofstream(folder + "far.zvx") << "template";
    // The media shows a 10 by 20 drawing 40 units in front of its origin on
    // each of its frames.
    AS_MediaObj::SetSceneLoader([](CDopeSheetObj& media, DD_DragFile&, const CPersistentObjBase*) {
        auto* shown = new FxBoxedVector(media.NewLevelId(), "Shown");
        for (int32_t f = 0; f < 4; ++f) {
            const UT_String name = UT_String::Formatted("%d", f + 1);
            shown->CreateDrawing(name);
            // Frames 0 to 3 show drawings "1" to "4".
            shown->SetCellDrawing(name, f);
        }
        // The media corners sit at z 40 before the link's own placement, so the lowest z becomes
        // -3000 + 40.
        shown->SetPositionFB(40.0);
        media.AddLevel(shown);
        return true;
    });
    auto* near = new FxBoxedVector(2001, "Near");
    AS_MediaLinkLevelObj* link = AS_CreateMediaLinkLevel(UT_String("Link"), 2002);
    scene->AddLevel(near);
    scene->AddLevel(link);
    // A positive result means the media was linked.
    ASSERT_GT(link->LinkMediaObject(new AS_MediaObj(UT_String(folder + "far.zvx")), 0, -1), 0);
    // Placed far from the origin, the media box decides the bounds: x near 20000, y near -5000.
    link->SetPositionEW(20000.0);
    link->SetPositionNS(-5000.0);
    link->SetPositionFB(-3000.0);
    link->SetAngle(90.0);

    const RECT media = link->GetBoundsAt(0);
    // At frame 0 the link's bounds are the media drawing's 10 by 20 box.
    ASSERT_EQ(media.right, 10);
    ASSERT_EQ(media.bottom, 20);

    const struct {
        int32_t frame;
        bool shown;
    } cases[] = {{0, true}, {1, true}, {60, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        const AS_DopeSheetRenderData data = Build(c.frame);
        UT_Vector3 min, max;
        data.GetMinMax(min, max);
        if (!c.shown) {
            EXPECT_EQ(min, UT_Vector3(0, 0, 0));
            // Only the near drawing remains, at z 0, so the bounds are exactly its rectangle.
            EXPECT_EQ(max, UT_Vector3(10, 20, 0)) << "the near drawing alone";
            continue;
        }
        // The media's corners through the link's placement (turned a quarter,
        // then moved), with the near drawing's rectangle at z 0.
        UT_Vector3 lo(0, 0, 0), hi(10, 20, 0);
        for (auto [x, y] : {std::pair{0, 0}, std::pair{10, 0}, std::pair{0, 20}, std::pair{10, 20}}) {
            const UT_Vector3 p = link->GetTransform().TransformPoint(UT_Vector3(x, y, 40));
            lo = UT_Vector3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = UT_Vector3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
        // These guards confirm the link's transform really moved the media far away, so the
        // closeness checks below mean something.
        ASSERT_GT(hi.x, 19000.0f);
        ASSERT_LT(lo.y, -4900.0f);
        EXPECT_NEAR(min.x, lo.x, 1e-2);
        EXPECT_NEAR(max.x, hi.x, 1e-2);
        EXPECT_NEAR(min.y, lo.y, 1e-2);
        EXPECT_NEAR(max.y, hi.y, 1e-2);
        EXPECT_NEAR(min.z, -3000.0 + 40.0, 1e-2);
        // The highest z, 0, is the near drawing's.
        EXPECT_NEAR(max.z, 0.0, 1e-3);
    }
    AS_MediaObj::SetSceneLoader({});
    // Restores the default loading hook and removes the temporary folder.
    std::filesystem::remove_all(folder);
}

} // namespace
