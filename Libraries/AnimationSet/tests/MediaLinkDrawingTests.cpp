// A media-link level draws, at each of its frames, the items of the media
// frame its run maps that frame to: through the rendering services, into a
// real view state and a recording canvas, placed under the view's model-view
// and coloured through the media's own palettes.

#include "Color/CM_PaletteList.h"
#include "Drawing/GR_RenderingServices.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "FileUtils/UT_FileUtils.h"
#include "Files/DD_DragFile.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Media/AS_MediaObj.h"
#include "Project/AS_MediaManager.h"
#include "Scene/CDopeSheetObj.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "View/CGraphicOps.h"
#include "support/LevelTestSupport.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

namespace {

struct LinkedDraw {
    GR_DrawingObj* drawing = nullptr;
    UT_Matrix4 canvasProjection;
    CM_PaletteList* palettes = nullptr;
};

// The rendering library's services with the drawing itself replaced by a
// record of what reached the canvas when the drawing was drawn.
class LinkedDrawRecorder : public GR_RenderingServices {
public:
    explicit LinkedDrawRecorder(RecordingCanvas& canvas) : canvas(canvas) {}
    void DrawVectorDrawing(GR_VectorDrawingObj& d, CGraphicOps& ops) override
    {
        draws.push_back({&d, canvas.projection, ops.GetPaletteList()});
    }
    void DrawBitmapDrawing(GR_BitmapDrawingObj&, CGraphicOps&) override {}
    int32_t NewCacheOwnerId() override { return ++lastId; }
    void DropCacheOwner(int32_t) override {}
    CM_Color* FindColorObject(CGraphicOps& ops, uint64_t id) override { return ops.FindColorObject(id); }
    void GetModelViewMatrix(CGraphicOps& ops, UT_Matrix4& m) override { m = ops.GetModelViewMatrix(); }
    void SetModelViewMatrix(CGraphicOps& ops, const UT_Matrix4& m) override { ops.SetModelViewMatrix(m); }
    CM_PaletteList* SetPaletteList(CGraphicOps& ops, CM_PaletteList* list) override
    {
        return ops.SetPaletteList(list);
    }

    RecordingCanvas& canvas;
    std::vector<LinkedDraw> draws;
    int32_t lastId = 0;
};

bool SameMatrix(const UT_Matrix4& a, const UT_Matrix4& b)
{
    for (int i = 0; i < 16; ++i)
        if (std::abs(a.m[i] - b.m[i]) > 1e-4f)
            return false;
    return true;
}

class MediaLinkDrawingTests : public testing::Test {
protected:
    static constexpr int32_t kMediaFrames = 6;

    void SetUp() override
    {
        RegisterFixtures();
        folder = UT_AddTrailingSlash(UT_MakeTempFolder()).str();
        std::ofstream(folder + "walk.zvx") << "template";
        // Each media frame shows a drawing of its own.
        AS_MediaObj::SetSceneLoader([this](CDopeSheetObj& scene, DD_DragFile&, const CPersistentObjBase*) {
            AS_VectorGraphicLevelObj* level = AS_CreateVectorLevel(UT_String("Walk"), scene.NewLevelId());
            for (int32_t f = 0; f < kMediaFrames; ++f) {
                const UT_String name = UT_String::Formatted("%d", f + 1);
                AS_DopeSheetDrawingObj* drawing = level->CreateDrawing(name);
                auto* content = new GR_VectorDrawingObj();
                drawing->SetDrawing(content);
                level->SetCellDrawing(name, f);
                shownAt[content] = f;
            }
            // Turned, moved and set back, so that its placement tells the
            // order of the products apart.
            level->SetAngle(90);
            level->SetPositionEW(30);
            level->SetPositionFB(500);
            scene.AddLevel(level);
            return true;
        });

        ops.SetCanvas(&canvas);
        UT_Matrix4 identity;
        identity.SetIdentity();
        ops.SetProjectionMatrix(identity);
        base.SetIdentity();
        base.m[12] = 40.0f;
        base.m[13] = -25.0f;
        ops.SetModelViewMatrix(base);
        ops.SetPaletteList(&viewPalettes);
        GR_RenderingServices::Install(&services);

        level.reset(AS_CreateMediaLinkLevel(UT_String("Link"), 4001));
        level->SetMediaManager(&manager);
    }
    void TearDown() override
    {
        GR_RenderingServices::Install(nullptr);
        level.reset();
        AS_MediaObj::SetSceneLoader({});
        std::filesystem::remove_all(folder);
    }

    std::string folder;
    std::map<GR_DrawingObj*, int32_t> shownAt;
    RecordingCanvas canvas;
    CGraphicOps ops;
    UT_Matrix4 base;
    CM_PaletteList viewPalettes;
    LinkedDrawRecorder services{canvas};
    AS_MediaManager manager;
    std::unique_ptr<AS_MediaLinkLevelObj> level;
};

TEST_F(MediaLinkDrawingTests, EachFrameDrawsTheMappedMediaFrameOnlyInsideItsRun)
{
    auto* media = new AS_MediaObj(UT_String(folder + "walk.zvx"));
    // A level's length counts to its last exposed frame: 5 frames.
    ASSERT_EQ(level->LinkMediaObject(media, 10, -1), 5);
    // The run keeps [12, 15) and shows the media from its frame 2 on.
    level->DeleteCells(10, 2, true);
    ASSERT_EQ(level->GetRuns().size(), 1u);
    ASSERT_EQ(level->GetRuns()[0].first, 12u);
    ASSERT_EQ(level->GetRuns()[0].offset, 2u);

    struct Case {
        int32_t frame;
        int32_t mediaFrame; // -1: nothing drawn
    };
    const Case cases[] = {{9, -1}, {10, -1}, {11, -1}, {12, 2}, {13, 3}, {14, 4}, {15, -1}, {40, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        services.draws.clear();
        level->DrawFrame(ops, c.frame);
        if (c.mediaFrame < 0) {
            EXPECT_TRUE(services.draws.empty());
            continue;
        }
        ASSERT_EQ(services.draws.size(), 1u);
        const LinkedDraw& drawn = services.draws[0];
        EXPECT_EQ(shownAt.at(drawn.drawing), c.mediaFrame);
        EXPECT_EQ(drawn.palettes, media->GetPaletteList());
        EXPECT_NE(drawn.palettes, &viewPalettes);
        UT_Matrix4 item;
        AS_DopeSheetLevelObj* drawable = nullptr;
        ASSERT_TRUE(media->GetItem(c.mediaFrame, 0, item, drawable));
        ASSERT_FALSE(SameMatrix(item * base, base * item));
        EXPECT_NE(item.m[15], 1.0f) << "depth kept as a scale";
        EXPECT_TRUE(SameMatrix(drawn.canvasProjection, item * base * ops.GetProjectionMatrix()))
            << "the item sits under the view's model-view";
    }
    // The view is left as it was found.
    EXPECT_TRUE(SameMatrix(ops.GetModelViewMatrix(), base));
    EXPECT_TRUE(SameMatrix(canvas.projection, base * ops.GetProjectionMatrix()));
    EXPECT_EQ(ops.GetPaletteList(), &viewPalettes);
}

TEST_F(MediaLinkDrawingTests, MissingMediaFramesPastTheEndAndNoRenderingDrawNothing)
{
    AS_MediaObj missing{UT_String(folder + "gone.zvx")};
    missing.DrawFrame(ops, 0);
    EXPECT_TRUE(services.draws.empty());

    AS_MediaObj media{UT_String(folder + "walk.zvx")};
    media.DrawFrame(ops, media.GetLength());
    media.DrawFrame(ops, -1);
    EXPECT_TRUE(services.draws.empty());

    // Without rendering installed the model draws nothing and leaves the
    // view alone.
    GR_RenderingServices::Install(nullptr);
    media.DrawFrame(ops, 0);
    GR_RenderingServices::Install(&services);
    EXPECT_TRUE(services.draws.empty());
    EXPECT_EQ(ops.GetPaletteList(), &viewPalettes);

    media.DrawFrame(ops, 4);
    ASSERT_EQ(services.draws.size(), 1u);
    EXPECT_EQ(shownAt.at(services.draws[0].drawing), 4);
}

} // namespace
