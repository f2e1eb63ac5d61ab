// One frame of the drawing view's nine layers on Mesa off screen: a scene of
// three levels with drawings held over several frames, with the onion skin,
// the automatic light table and pinned drawings under and over. Each washed
// drawing must show the wash of its own amount; overlaps show the layer
// order; the whole frame is checked against a stored picture.
#include "TestPaths.h"
#include "support/DrawingViewTestScene.h"

#include "Controls/CAutoLightTableControl.h"
#include "Controls/COnionSkinControl.h"
#include "Controls/DS_StaticLightTableControl.h"
#include "Controls/DS_StaticLightTableElement.h"
#include "View/CDrawingView.h"

#include "Cache/VS_CanvasObjManager.h"
#include "Color/CM_Color.h"
#include "Color/CM_PaletteList.h"
#include "Color/GR_GraphicOpsWashColorTransform.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"
#include "OpenGL/VS_CanvasGL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>
#include <cstdlib>
#include <cstdio>
#include <string>

namespace {

constexpr int32_t kDrawingViewPixelsWidth = 400;
constexpr int32_t kDrawingViewPixelsHeight = 300;

// Level A (red) holds seven drawings of two frames each, one band a
// drawing, 500 units apart (a band of width w covers w units on each side
// of its line and at its round ends); the current cell is its fourth drawing (frame
// 6). Level B (green) and C (blue) change drawings at frame 6: the earlier
// ones are pinned, the later ones are what the automatic light table shows.
class DrawingViewPixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        red = scene.AddColor(180, 40, 40);
        green = scene.AddColor(40, 150, 40);
        blue = scene.AddColor(40, 40, 170);
        a = scene.AddLevel("A");
        b = scene.AddLevel("B");
        c = scene.AddLevel("C");
        const char* names[] = {"a1", "a2", "a3", "a4", "a5", "a6", "a7"};
        for (int32_t i = 0; i < 7; ++i)
            scene.Expose(a, names[i], 2 * i, 2 * i + 1, red, {{-2300, -1300, 1500.0 - 500.0 * i, 100}});
        // Pinned under: a band across the current drawing's band, wider
        // than it.
        scene.Expose(b, "b0", 0, 5, green, {{-300, 700, 1500, 100}, {-2100, -2000, 0, 200}});
        // Under the onion skin's fifth drawing.
        scene.Expose(b, "b1", 6, 13, green, {{-300, 700, 0, 100}, {-2000, -1500, -500, 200}});
        // Pinned over: a band across the current drawing's band.
        scene.Expose(c, "c0", 0, 5, blue, {{1200, 2200, -1500, 100}, {-1500, -1400, 0, 200}});
        scene.Expose(c, "c1", 6, 13, blue, {{1200, 2200, 0, 100}});
        scene.SetCurrentCell(6, 0);

        view = std::make_unique<CDrawingView>(&scene.set, nullptr, &onion, &autoLight);
        view->Initialize();
        DS_StaticLightTableControl* pins = DS_StaticLightTableControl::GetInstance();
        ASSERT_NE(pins, nullptr);
        Pin(*pins, b, 0, false);
        Pin(*pins, c, 0, true);
        DrawingViewTest_setUpView(ops, kDrawingViewPixelsWidth, kDrawingViewPixelsHeight);
        ops.SetPaletteList(scene.palettes);
    }

    void TearDown() override
    {
        view->DetachView();
        view.reset();
    }

    void Pin(DS_StaticLightTableControl& pins, AS_VectorGraphicLevelObj* level, int32_t frame, bool over)
    {
        AS_DopeSheetDrawingObj* drawing = level->GetDrawingAt(frame);
        const DS_StaticLightTableKey key{scene.scene->GetSceneId(), level->GetLevelId(), drawing->GetKey()};
        ASSERT_NE(pins.Add(drawing, key, drawing->GetName(), scene.palettes, true), nullptr);
        if (over)
            pins.Find(key)->SetOverlay(true);
    }

    DrawingViewTestPixels Frame()
    {
        DrawingViewTestGL gl(kDrawingViewPixelsWidth, kDrawingViewPixelsHeight);
        if (!gl.ok)
            return {};
        return gl.Frame(*view->GetCanvasObjList(), ops);
    }

    // The colour `washAmount` makes of `color`; a negative amount: the
    // colour itself.
    CM_RGBA Expected(uint64_t color, double washAmount) const
    {
        const CM_RGBA base = scene.colors.at(color);
        return washAmount < 0 ? base : GR_GraphicOpsWashColorTransform(washAmount).Wash(base);
    }

    std::string At(const DrawingViewTestPixels& image, double x, double y) const
    {
        const POINT p = ops.WorldToDeviceRounded(x, y);
        const uint8_t* rgb = image.At(p.x, p.y);
        char text[32];
        std::snprintf(text, sizeof text, "%d %d %d", rgb[0], rgb[1], rgb[2]);
        return text;
    }

    // Within one unit in each channel.
    void ExpectColor(const DrawingViewTestPixels& image, double x, double y, const CM_RGBA& want,
                     const char* what) const
    {
        const POINT p = ops.WorldToDeviceRounded(x, y);
        const uint8_t* rgb = image.At(p.x, p.y);
        EXPECT_NEAR(rgb[0], want.r, 1) << what << ": " << At(image, x, y);
        EXPECT_NEAR(rgb[1], want.g, 1) << what << ": " << At(image, x, y);
        EXPECT_NEAR(rgb[2], want.b, 1) << what << ": " << At(image, x, y);
    }

    void ExpectWhite(const DrawingViewTestPixels& image, double x, double y, const char* what) const
    {
        ExpectColor(image, x, y, CM_RGBA(255, 255, 255, 255), what);
    }

    DrawingViewTestScene scene;
    uint64_t red = 0, green = 0, blue = 0;
    AS_VectorGraphicLevelObj* a = nullptr;
    AS_VectorGraphicLevelObj* b = nullptr;
    AS_VectorGraphicLevelObj* c = nullptr;
    COnionSkinControl onion;
    CAutoLightTableControl autoLight;
    std::unique_ptr<CDrawingView> view;
    CGraphicOps ops;
};

} // namespace

TEST_F(DrawingViewPixels, EachAidWashesItsDrawingsByItsOwnAmountInTheLayerOrder)
{
    onion.OnPreviousDrawingThree();
    onion.OnNextDrawingThree();
    autoLight.OnAutoLightTable();
    const DrawingViewTestPixels image = Frame();
    if (image.width == 0)
        GTEST_SKIP() << "no off-screen OpenGL here";

    struct Sample {
        double x, y;
        uint64_t* color;
        double wash;
        const char* what;
    };
    const Sample samples[] = {
        {-1400, 1500, &red, 0.975, "third earlier drawing"},
        {-1400, 1000, &red, 0.85, "second earlier drawing"},
        {-1400, 500, &red, 0.725, "previous drawing"},
        {-1750, 0, &red, -1, "current drawing, unwashed"},
        {-1400, -500, &red, 0.725, "next drawing"},
        {-1400, -1000, &red, 0.85, "second later drawing"},
        {-1400, -1500, &red, 0.975, "third later drawing"},
        {200, 0, &green, 0.6, "level B at this frame"},
        {1700, 0, &blue, 0.6, "level C at this frame"},
        {200, 1500, &green, 0.7, "pinned under"},
        {1700, -1500, &blue, 0.7, "pinned over"},
        {-2050, 0, &red, -1, "the current drawing covers the pin under it"},
        {-2050, 160, &green, 0.7, "the pin under, beside the current drawing"},
        {-1450, 0, &blue, 0.7, "the pin over covers the current drawing"},
        {-1750, -500, &red, 0.725, "the onion skin covers the light table"},
        {-1750, -660, &green, 0.6, "the light table beside the onion skin"},
    };
    for (const Sample& s : samples)
        ExpectColor(image, s.x, s.y, Expected(*s.color, s.wash), s.what);

    const std::string path = TestDataDir() + "/DrawingViewLayers.png";
    const char* update = std::getenv("QUENLO_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(DrawingViewTest_writePng(image, path));
        GTEST_SKIP() << "reference picture written to " << path;
    }
    const DrawingViewTestPixels stored = DrawingViewTest_readPng(path);
    ASSERT_EQ(stored.width, image.width) << "missing reference " << path << "; run with QUENLO_UPDATE_GOLDEN=1";
    ASSERT_EQ(stored.height, image.height);
    // Antialiasing is off: every pixel within one unit, but for a few at
    // the round stroke ends of another Mesa.
    int differing = 0;
    for (size_t i = 0; i < image.rgb.size(); ++i)
        differing += std::abs(int(image.rgb[i]) - int(stored.rgb[i])) > 1 ? 1 : 0;
    EXPECT_LE(differing, 60);
}

TEST_F(DrawingViewPixels, OneAndOneShowsOnlyTheNearestDrawingsAndShowAllLeavesTheLevelsUnwashed)
{
    onion.OnPreviousDrawingOne();
    onion.OnNextDrawingOne();
    autoLight.SetShowAll(1);
    const DrawingViewTestPixels image = Frame();
    if (image.width == 0)
        GTEST_SKIP() << "no off-screen OpenGL here";
    ExpectColor(image, -1400, 500, Expected(red, 0.725), "previous drawing");
    ExpectColor(image, -1400, -500, Expected(red, 0.725), "next drawing");
    for (double y : {1500.0, 1000.0, -1000.0, -1500.0})
        ExpectWhite(image, -1400, y, "farther drawings are not shown");
    ExpectColor(image, 200, 0, Expected(green, -1), "level B in its own colour");
    ExpectColor(image, 1700, 0, Expected(blue, -1), "level C in its own colour");
}

TEST_F(DrawingViewPixels, PlaybackHidesTheOnionSkinAndShowsAllLevelsUnwashedUntilItStops)
{
    onion.OnPreviousDrawingThree();
    onion.OnNextDrawingThree();
    autoLight.OnAutoLightTable();
    view->OnPlaybackStart();
    DrawingViewTestPixels image = Frame();
    if (image.width == 0)
        GTEST_SKIP() << "no off-screen OpenGL here";
    ExpectWhite(image, -1400, 500, "no onion skin during playback");
    ExpectColor(image, 200, 0, Expected(green, -1), "the other levels unwashed");
    view->OnPlaybackStop();
    image = Frame();
    ExpectColor(image, -1400, 500, Expected(red, 0.725), "the onion skin is back");
    ExpectColor(image, 200, 0, Expected(green, 0.6), "the light table washes again");
    EXPECT_EQ(onion.GetPreviousCount(), 3);
    EXPECT_EQ(autoLight.IsOn(), 1);
}

namespace {

// Drawing-view playback of a scene on one Mesa canvas, each frame also drawn
// on a second canvas straight from the lists, without pictures or held
// frames. The scene is filled in first, then Start() opens the view.
struct DrawingViewPlayback {
    DrawingViewPlayback()
        : gl(kDrawingViewPixelsWidth, kDrawingViewPixelsHeight), plain(kDrawingViewPixelsWidth, kDrawingViewPixelsHeight)
    {
    }
    ~DrawingViewPlayback()
    {
        if (!view)
            return;
        view->OnPlaybackStop();
        view->DetachView();
    }
    void Start(bool onionSkin)
    {
        scene.SetCurrentCell(0, 0);
        view = std::make_unique<CDrawingView>(&scene.set, nullptr, &onion, &autoLight);
        view->Initialize();
        if (onionSkin)
            onion.OnPreviousDrawingThree();
        autoLight.OnAutoLightTable();
        DrawingViewTest_setUpView(ops, kDrawingViewPixelsWidth, kDrawingViewPixelsHeight);
        ops.SetPaletteList(scene.palettes);
        plain.Canvas().SetUsesLayerPictures(false);
        view->GetCanvasObjList()->SetTarget(nullptr, &gl.Canvas());
        view->OnPlaybackStart();
    }

    DrawingViewTestPixels Frame() { return gl.Frame(*view->GetCanvasObjList(), ops); }
    DrawingViewTestPixels Plain() { return plain.Frame(*view->GetCanvasObjList(), ops); }
    const VS_LayerPictureCacheGL& Pictures() { return gl.Canvas().LayerPictures(); }

    DrawingViewTestScene scene;
    DrawingViewTestGL gl;
    DrawingViewTestGL plain;
    COnionSkinControl onion;
    CAutoLightTableControl autoLight;
    std::unique_ptr<CDrawingView> view;
    CGraphicOps ops;
};

// Level A (red) holds a drawing for two frames, level B (green) one drawing
// throughout, shown by the automatic light table.
struct DrawingViewHeldFrames : DrawingViewPlayback {
    DrawingViewHeldFrames()
    {
        red = scene.AddColor(180, 40, 40);
        const uint64_t green = scene.AddColor(40, 150, 40);
        a = scene.AddLevel("A");
        AS_VectorGraphicLevelObj* b = scene.AddLevel("B");
        const char* names[] = {"a1", "a2", "a3"};
        for (int32_t i = 0; i < 3; ++i)
            drawings.push_back(scene.Expose(a, names[i], 2 * i, 2 * i + 1, red, {{-2000, 0, 800.0 - 700.0 * i, 120}}));
        scene.Expose(b, "b1", 0, 5, green, {{-500, 1800, 300, 150}});
        Start(true);
    }

    uint64_t red = 0;
    AS_VectorGraphicLevelObj* a = nullptr;
    std::vector<GR_VectorDrawingObj*> drawings;
};

// Channels more than 2 apart.
int DrawingViewHeldFramesDiffering(const DrawingViewTestPixels& a, const DrawingViewTestPixels& b)
{
    int n = int(a.rgb.size() != b.rgb.size());
    for (size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i)
        n += std::abs(int(a.rgb[i]) - int(b.rgb[i])) > 2 ? 1 : 0;
    return n;
}

} // namespace

TEST(DrawingViewHeldFramesTest, AHeldFrameIsCopiedWithoutDrawingOrMakingPictures)
{
    DrawingViewHeldFrames s;
    if (!s.gl.ok)
        GTEST_SKIP() << "no off-screen OpenGL here";
    const VS_LayerPictureCacheGL& pictures = s.Pictures();
    s.Frame();
    const uint32_t replayed = pictures.Replayed();
    ASSERT_GT(replayed, 0u);
    for (int32_t hold = 0; hold < 2; ++hold) {
        const DrawingViewTestPixels held = s.Frame();
        EXPECT_EQ(pictures.Replayed(), replayed) << "hold " << hold << ": no list drawn again";
        EXPECT_EQ(pictures.Rasterised(), 0u) << "hold " << hold << ": no picture made";
        EXPECT_EQ(pictures.HeldFramesCopied(), uint32_t(hold + 1));
        EXPECT_EQ(DrawingViewHeldFramesDiffering(held, s.Plain()), 0) << "hold " << hold;
    }
}

// After a held frame, any change is drawn: the frame must match the lists
// drawn plainly, and nothing is copied.
TEST(DrawingViewHeldFramesTest, AFrameThatChangedAnythingIsDrawnAgain)
{
    using Change = void (*)(DrawingViewHeldFrames&);
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"the next drawing", [](DrawingViewHeldFrames& s) { s.scene.SetCurrentCell(2, 0); }},
        {"the drawing edited",
         [](DrawingViewHeldFrames& s) { DrawingViewTestScene::AddBand(*s.drawings[0], s.red, {-2000, 0, -1500, 120}); }},
        {"the light table washing its levels", [](DrawingViewHeldFrames& s) { s.autoLight.SetShowAll(0); }},
        {"a zoom",
         [](DrawingViewHeldFrames& s) {
             s.ops.SetZoom(s.ops.GetZoom() * 1.5);
             s.ops.UpdateViewMatrices();
         }},
        {"another paper",
         [](DrawingViewHeldFrames& s) {
             const uint8_t grey[4] = {200, 210, 220, 255};
             s.gl.Canvas().SetBackgroundColor(grey);
             s.plain.Canvas().SetBackgroundColor(grey);
         }},
    };
    for (const auto& c : cases) {
        DrawingViewHeldFrames s;
        if (!s.gl.ok)
            GTEST_SKIP() << "no off-screen OpenGL here";
        const DrawingViewTestPixels first = s.Frame();
        s.Frame();
        ASSERT_EQ(s.Pictures().HeldFramesCopied(), 1u) << c.what;
        c.change(s);
        const DrawingViewTestPixels changed = s.Frame();
        EXPECT_EQ(s.Pictures().HeldFramesCopied(), 1u) << c.what << ": not copied";
        EXPECT_EQ(DrawingViewHeldFramesDiffering(changed, s.Plain()), 0) << c.what;
        EXPECT_GT(DrawingViewHeldFramesDiffering(changed, first), 0) << c.what << ": the change shows";
    }
}

namespace {

// Playback over three levels, A the current one (drawn over the light
// table's B and C), where one level gets a new drawing every second frame
// and the other two hold one drawing throughout; their bands cross.
struct DrawingViewOneLevelChanging : DrawingViewPlayback {
    explicit DrawingViewOneLevelChanging(int32_t changing)
    {
        const uint64_t colors[] = {scene.AddColor(180, 40, 40), scene.AddColor(40, 150, 40), scene.AddColor(40, 40, 170)};
        const char* levels[] = {"A", "B", "C"};
        for (int32_t l = 0; l < 3; ++l) {
            AS_VectorGraphicLevelObj* level = scene.AddLevel(levels[l]);
            const int32_t drawings = l == changing ? 4 : 1;
            const int32_t length = 8 / drawings;
            for (int32_t i = 0; i < drawings; ++i) {
                const std::string name = std::string(levels[l]) + std::to_string(i);
                const double y = 700.0 - 350.0 * i - 150.0 * l;
                scene.Expose(level, name.c_str(), length * i, length * i + length - 1, colors[l],
                             {{-1800.0 + 600.0 * l, 600.0 + 600.0 * l, y, 200}, {-300.0 * l, 200.0, -y, 150}});
            }
        }
        Start(false);
    }
};

} // namespace

// Once playback has seen a level change under or over levels that hold,
// each later change draws at most that level's list and the lists over it
// (the levels under it come from the frame kept below the change), the frame
// after it is copied without drawing anything, and every frame still
// matches the lists drawn plainly.
TEST(DrawingViewHeldFramesTest, AChangeDrawsNothingUnderItAgainAndTheFrameStaysTheSame)
{
    // Lists go B, C (the light table), then A.
    const struct {
        const char* what;
        int32_t changing;
        uint32_t drawn;
    } cases[] = {
        {"the current level, over the light table", 0, 1},
        {"the light table's upper level, between two that hold", 2, 2},
        {"the light table's lower level, under two that hold", 1, 3},
    };
    for (const auto& c : cases) {
        DrawingViewOneLevelChanging s(c.changing);
        if (!s.gl.ok)
            GTEST_SKIP() << "no off-screen OpenGL here";
        const VS_LayerPictureCacheGL& pictures = s.Pictures();
        DrawingViewTestPixels before;
        for (int32_t frame = 0; frame < 8; ++frame) {
            s.scene.SetCurrentCell(frame, 0);
            const uint32_t drawn = pictures.Replayed() + pictures.Rasterised();
            const uint32_t copied = pictures.HeldFramesCopied();
            const DrawingViewTestPixels image = s.Frame();
            EXPECT_EQ(DrawingViewHeldFramesDiffering(image, s.Plain()), 0)
                << c.what << ", frame " << frame;
            const bool changed = frame % 2 == 0;
            if (frame >= 4) {
                EXPECT_LE(pictures.Replayed() + pictures.Rasterised() - drawn, changed ? c.drawn : 0u)
                    << c.what << ", frame " << frame;
                EXPECT_EQ(pictures.HeldFramesCopied() - copied, changed ? 0u : 1u) << c.what << ", frame " << frame;
                EXPECT_EQ(DrawingViewHeldFramesDiffering(image, before) > 0, changed) << c.what << ", frame " << frame;
            }
            before = image;
        }
    }
}

// While playback runs, the drawing that comes next is recorded while the
// frame before it shows: the frame where it appears records no list, and
// still shows what a canvas recording every list as it draws it shows.
TEST(DrawingViewHeldFramesTest, PlaybackRecordsTheNextDrawingWhileTheFrameBeforeShows)
{
    VS_CanvasObjManager& cache = VS_CanvasObjManager::Instance();
    const auto listsOn = [&cache](const VS_Canvas* canvas) {
        const std::vector<VS_CanvasObjKey> keys = cache.Keys();
        return std::count_if(keys.begin(), keys.end(),
                             [canvas](const VS_CanvasObjKey& k) { return k.canvas == canvas; });
    };
    for (int32_t changing = 0; changing < 3; ++changing) {
        DrawingViewOneLevelChanging s(changing);
        if (!s.gl.ok)
            GTEST_SKIP() << "no off-screen OpenGL here";
        for (int32_t frame = 0; frame < 8; ++frame) {
            s.scene.SetCurrentCell(frame, 0);
            const auto lists = listsOn(&s.gl.Canvas());
            const DrawingViewTestPixels image = s.Frame();
            cache.RemoveCanvas(&s.plain.Canvas());
            EXPECT_EQ(DrawingViewHeldFramesDiffering(image, s.Plain()), 0)
                << "level " << changing << ", frame " << frame;
            // The level's drawings last two frames each, and the scene ends
            // with the eighth frame.
            const bool nextChanges = frame % 2 == 1 && frame < 7;
            if (frame > 0)
                EXPECT_EQ(listsOn(&s.gl.Canvas()) - lists, nextChanges ? 1 : 0)
                    << "level " << changing << ", frame " << frame;
        }
    }
}

namespace {

// A palette colour given a new value, as the colour panel does.
void DrawingViewPixelsRecolor(DrawingViewTestScene& scene, uint64_t color, const CM_RGBA& to)
{
    CM_Color* object = scene.palettes->FindColorObject(color);
    ASSERT_NE(object, nullptr);
    CM_GradientData marker = object->GetMarkers().front();
    marker.color = to;
    object->UpdateMarker(marker);
}

} // namespace

// A colour change patches the colours of the lists cached for the canvas
// instead of recording them again; the frame after it is byte for byte the
// frame of lists recorded anew in the new colours. A change of opacity (the
// list's shape depends on it) drops the list instead, and its frame is
// right too.
TEST_F(DrawingViewPixels, AColourChangeGivesTheFrameOfListsRecordedAnew)
{
    onion.OnPreviousDrawingThree();
    onion.OnNextDrawingThree();
    autoLight.OnAutoLightTable();
    DrawingViewTestGL gl(kDrawingViewPixelsWidth, kDrawingViewPixelsHeight);
    if (!gl.ok)
        GTEST_SKIP() << "no off-screen OpenGL here";
    struct Change {
        const char* what;
        uint64_t* color;
        CM_RGBA to;
        bool patched;
    };
    const Change changes[] = {
        {"another red", &red, CM_RGBA(30, 200, 220, 255), true},
        {"the same red again", &red, CM_RGBA(30, 200, 220, 255), true},
        {"green, seen washed and pinned", &green, CM_RGBA(250, 250, 10, 255), true},
        {"blue made translucent", &blue, CM_RGBA(40, 40, 170, 120), false},
        {"red made the same as green", &red, CM_RGBA(250, 250, 10, 255), true},
    };
    VS_CanvasObjManager& cache = VS_CanvasObjManager::Instance();
    gl.Frame(*view->GetCanvasObjList(), ops);
    for (const Change& change : changes) {
        DrawingViewPixelsRecolor(scene, *change.color, change.to);
        const size_t lists = cache.Count();
        CDrawingView::RecolorCachedLists(gl.Canvas(), ops);
        if (change.patched)
            EXPECT_EQ(cache.Count(), lists) << change.what << ": every list patched";
        else
            EXPECT_LT(cache.Count(), lists) << change.what << ": a list dropped";
        const DrawingViewTestPixels patched = gl.Frame(*view->GetCanvasObjList(), ops);
        cache.RemoveCanvas(&gl.Canvas());
        const DrawingViewTestPixels recorded = gl.Frame(*view->GetCanvasObjList(), ops);
        EXPECT_TRUE(patched.rgb == recorded.rgb) << change.what;
        EXPECT_GT(std::count(patched.rgb.begin(), patched.rgb.end(), uint8_t(255)), 0) << change.what;
    }
}
