// The static light table: pins by key, what its two layers draw, the
// thumbnails and their refresh after an edit, and pins whose level goes.
#include "TestPaths.h"
#include "support/DrawingViewTestScene.h"
#include "TestThumbnailImages.h"

#include "Controls/DS_MakeDrawingThumbnail.h"
#include "Controls/DS_StaticLightTableControl.h"
#include "Controls/DS_StaticLightTableElement.h"

#include "Color/GR_GraphicOpsWashColorTransform.h"
#include "Images/NSObjectHolder.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Level Ink holds a wide band on frames 0 to 1 and a small band on frame 2. Level Paint holds one
// band on frame 0, crossing the origin.
class StaticLightTableTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        pins = DS_StaticLightTableControl::Acquire();
        red = scene.AddColor(200, 30, 30);
        level = scene.AddLevel("Ink");
        other = scene.AddLevel("Paint");
        wide = scene.Expose(level, "wide", 0, 1, red, {{-2000, 2000, 300, 100}});
        small = scene.Expose(level, "small", 2, 2, red, {{-100, 100, -800, 100}});
        scene.Expose(other, "p", 0, 0, red, {{-500, 500, 0, 100}});
        scene.SetCurrentCell(0, 0);
        DrawingViewTest_setUpView(ops, 200, 150);
        ops.SetPaletteList(scene.palettes);
    }
    void TearDown() override
    {
        while (DS_StaticLightTableControl::GetReferenceCount() > 0)
            DS_StaticLightTableControl::Release();
    }

    // A pin's key is the scene id, the level id and the drawing's key, in that order.
    DS_StaticLightTableKey KeyOf(AS_VectorGraphicLevelObj* l, int32_t frame) const
    {
        return {scene.scene->GetSceneId(), l->GetLevelId(), l->GetDrawingAt(frame)->GetKey()};
    }
    // Returns null when nothing is added, for example when the drawing is already pinned.
    DS_StaticLightTableElement* Pin(AS_VectorGraphicLevelObj* l, int32_t frame)
    {
        AS_DopeSheetDrawingObj* d = l->GetDrawingAt(frame);
        return pins->Add(d, KeyOf(l, frame), d->GetName(), scene.palettes, true);
    }
    static const TestThumbnailImage* Image(const DS_StaticLightTableElement* e)
    {
        return TestThumbnailImage_of(e->GetThumbnail()->GetImage());
    }

    DrawingViewTestScene scene;
    DS_StaticLightTableControl* pins = nullptr;
    uint64_t red = 0;
    AS_VectorGraphicLevelObj* level = nullptr;
    AS_VectorGraphicLevelObj* other = nullptr;
    GR_VectorDrawingObj* wide = nullptr;
    GR_VectorDrawingObj* small = nullptr;
    CGraphicOps ops;
};

} // namespace

TEST_F(StaticLightTableTests, ACellAddedTwiceIsPinnedOnceAndKeysKeepTheirSignedOrder)
{
    ASSERT_NE(Pin(level, 0), nullptr);
    // Frames 0 and 1 share one drawing and so one key. The second Add is refused and leaves one
    // pin.
    EXPECT_EQ(Pin(level, 1), nullptr) << "frame 1 holds the same drawing";
    EXPECT_EQ(pins->GetElements().size(), 1u);
    // A null drawing is refused whatever its key.
    EXPECT_EQ(pins->Add(nullptr, {9, 9, 9}, UT_String("x"), scene.palettes, true), nullptr);

    DS_StaticLightTableControl* set = pins;
    AS_DopeSheetDrawingObj* d = level->GetDrawingAt(2);
    // Pins one drawing under five made-up keys to show how the map orders them.
    const std::vector<DS_StaticLightTableKey> keys = {{2, 1, 1}, {-1, 5, 5}, {1, 3, -7}, {1, 3, 2}, {1, -2, 9}};
    for (const DS_StaticLightTableKey& k : keys)
        ASSERT_NE(set->Add(d, k, UT_String("n"), scene.palettes, true), nullptr);
    std::vector<DS_StaticLightTableKey> order;
    for (const auto& [k, e] : set->GetElements()) {
        order.push_back(k);
        EXPECT_EQ(e->GetKey(), k);
    }
    // Keys order field by field: scene id first, then level id, then drawing key, all compared as
    // signed numbers. So -1 comes before 1, -2 before 3, and -7 before 2. The real pin's key falls
    // between {1, 3, 2} and {2, 1, 1}.
    const std::vector<DS_StaticLightTableKey> sorted = {
        {-1, 5, 5}, {1, -2, 9}, {1, 3, -7}, {1, 3, 2}, KeyOf(level, 0), {2, 1, 1}};
    EXPECT_EQ(order, sorted);
    // Removing reports whether the key was found, so a second removal of the same key returns
    // false.
    EXPECT_TRUE(set->Remove({1, 3, -7}));
    EXPECT_FALSE(set->Remove({1, 3, -7}));
}

TEST_F(StaticLightTableTests, TheLayersDrawTheVisiblePinsUnderOrOverThroughTheirWash)
{
    DrawingViewTestCairo cairo(200, 150);
    auto under = [this](CGraphicOps& o) { pins->DrawUnderlay(o); };
    auto over = [this](CGraphicOps& o) { pins->DrawOverlay(o); };
    EXPECT_EQ(DrawingViewTestCairo::Ink(cairo.Frame(ops, under)), 0) << "an empty set";
    // Drawing an empty set leaves the ops' colour transform at its default.
    EXPECT_EQ(ops.GetColorTransform(), CGraphicOps().GetColorTransform());

    // New pins go into the underlay, so the overlay draws nothing.
    Pin(level, 2);
    Pin(other, 0);
    const int both = DrawingViewTestCairo::Ink(cairo.Frame(ops, under));
    EXPECT_GT(both, 0);
    EXPECT_EQ(DrawingViewTestCairo::Ink(cairo.Frame(ops, over)), 0);
    // The colour is the wash of 0.7.
    const DrawingViewTestPixels image = cairo.Frame(ops, under);
    // The Paint band covers the origin. Its pixel there is red washed at 0.7, within one unit per
    // channel.
    const POINT p = ops.WorldToDeviceRounded(0.0, 0.0);
    const CM_RGBA want = GR_GraphicOpsWashColorTransform(0.7).Wash(scene.colors.at(red));
    EXPECT_NEAR(image.At(p.x, p.y)[0], want.r, 1);
    EXPECT_NEAR(image.At(p.x, p.y)[1], want.g, 1);
    EXPECT_NEAR(image.At(p.x, p.y)[2], want.b, 1);

    // Showing only the small drawing hides the Paint pin, so less ink is drawn.
    pins->ShowOnly(KeyOf(level, 2));
    const int one = DrawingViewTestCairo::Ink(cairo.Frame(ops, under));
    EXPECT_GT(one, 0);
    EXPECT_LT(one, both);
    // A key that matches no pin leaves every pin hidden.
    pins->ShowOnly({77, 77, 77});
    EXPECT_EQ(DrawingViewTestCairo::Ink(cairo.Frame(ops, under)), 0) << "an unknown key hides every pin";
    pins->SetVisibleAll(true);
    // Moves every pin to the overlay. All the ink moves there unchanged.
    pins->SetOverlayAll(true);
    EXPECT_EQ(DrawingViewTestCairo::Ink(cairo.Frame(ops, under)), 0);
    EXPECT_EQ(DrawingViewTestCairo::Ink(cairo.Frame(ops, over)), both);
    // Hiding Paint leaves only the small drawing, the same ink as before.
    pins->ToggleVisible(KeyOf(other, 0));
    EXPECT_EQ(DrawingViewTestCairo::Ink(cairo.Frame(ops, over)), one);
}

TEST_F(StaticLightTableTests, AWideDrawingsThumbnailFitsItsWidthAndIsCentred)
{
    DS_StaticLightTableElement* e = Pin(level, 0);
    ASSERT_NE(e, nullptr);
    // The thumbnail is 64 by 66 with four bytes per pixel.
    const TestThumbnailImage* image = Image(e);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->width, 64u);
    ASSERT_EQ(image->height, 66u);
    ASSERT_EQ(image->rgba.size(), 64u * 66u * 4u);
    // The band runs 4200 units wide with its round ends and 200 high: the
    // whole width, and 200 / 4200 of the height around the middle row.
    int32_t left = 64, right = -1, top = 66, bottom = -1;
    for (int32_t y = 0; y < 66; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            const uint8_t* p = &image->rgba[(size_t(y) * 64 + size_t(x)) * 4];
            // Every thumbnail pixel is opaque.
            EXPECT_EQ(p[3], 255);
            // Pixels with green above 200 count as background. The band's red has a green of 30.
            if (p[1] > 200)
                continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    EXPECT_LE(left, 1);
    EXPECT_GE(right, 62);
    // The band sits about the middle of 66 rows (centre 32.5). 200/4200 of 64 is about 3 pixels,
    // so it spans at most 5 rows.
    EXPECT_NEAR((top + bottom) / 2.0, 32.5, 1.5);
    EXPECT_LE(bottom - top, 5);

    DrawingViewTestPixels picture;
    picture.width = 64;
    picture.height = 66;
    // Drops the alpha byte to compare RGB with the stored reference picture.
    for (size_t i = 0; i < image->rgba.size(); i += 4)
        picture.rgb.insert(picture.rgb.end(), {image->rgba[i], image->rgba[i + 1], image->rgba[i + 2]});
    const std::string path = TestDataDir() + "/WideDrawingThumbnail.png";
    const char* update = std::getenv("QUENLO_UPDATE_GOLDEN");
    // With the variable set to 1, the test writes the reference picture and skips the comparison.
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(DrawingViewTest_writePng(picture, path));
        GTEST_SKIP() << "reference picture written to " << path;
    }
    const DrawingViewTestPixels stored = DrawingViewTest_readPng(path);
    ASSERT_EQ(stored.width, 64) << "missing reference " << path << "; run with QUENLO_UPDATE_GOLDEN=1";
    int differing = 0;
    // Up to 10 channel values may differ from the reference by more than 8.
    for (size_t i = 0; i < picture.rgb.size(); ++i)
        differing += std::abs(int(picture.rgb[i]) - int(stored.rgb[i])) > 8 ? 1 : 0;
    EXPECT_LE(differing, 10);
}

TEST_F(StaticLightTableTests, EditingAPinnedDrawingRendersThatThumbnailOnceAndNoOther)
{
    DS_StaticLightTableElement* a = Pin(level, 0);
    DS_StaticLightTableElement* b = Pin(other, 0);
    ASSERT_TRUE(a && b);
    const TestThumbnailImage* imageA = Image(a);
    const TestThumbnailImage* imageB = Image(b);
    // installs counts how many times a picture has been rendered into that image.
    EXPECT_EQ(imageA->installs, 1);
    EXPECT_FALSE(pins->UpdateChangedThumbnails(scene.palettes)) << "nothing changed";

    // Adding a band to the wide drawing raises its change counter. Only pin a is re-rendered, into
    // the same image, and its revision takes the new counter.
    DrawingViewTestScene::AddBand(*wide, red, {-2000, 2000, -300, 100});
    EXPECT_TRUE(pins->UpdateChangedThumbnails(scene.palettes));
    EXPECT_EQ(Image(a), imageA) << "the holder keeps its image";
    EXPECT_EQ(imageA->installs, 2);
    EXPECT_EQ(imageB->installs, 1);
    EXPECT_EQ(a->GetRevision(), int32_t(wide->GetChangeCounter()));
    EXPECT_FALSE(pins->UpdateChangedThumbnails(scene.palettes));
    EXPECT_EQ(imageA->installs, 2);

    // A full rebuild re-renders every pin whether or not it changed.
    EXPECT_TRUE(pins->RebuildAllThumbnails(scene.palettes));
    EXPECT_EQ(imageB->installs, 2);
    pins->RebuildThumbnail(b, scene.palettes);
    EXPECT_NE(Image(b), nullptr);
}

TEST_F(StaticLightTableTests, AfterTheLastReleaseTheNextAcquireStartsEmpty)
{
    Pin(level, 0);
    const int32_t held = DS_StaticLightTableControl::GetReferenceCount();
    // Gives back every reference still held, after which no instance exists.
    for (int32_t i = 0; i < held; ++i)
        DS_StaticLightTableControl::Release();
    EXPECT_EQ(DS_StaticLightTableControl::GetInstance(), nullptr);
    // A Release at zero references leaves the count at zero.
    DS_StaticLightTableControl::Release();
    EXPECT_EQ(DS_StaticLightTableControl::GetReferenceCount(), 0);
    // The new instance does not carry over the earlier pin.
    pins = DS_StaticLightTableControl::Acquire();
    EXPECT_TRUE(pins->GetElements().empty());
    pins->Invalidate();
}

TEST_F(StaticLightTableTests, AMissingDrawingGivesAnEmptyThumbnailOfTheSize)
{
    // Frame 3 gets an empty drawing. Its pin has revision 0 and a 64-wide image with no pixel
    // data.
    level->SetCellDrawing("blank", 3);
    AS_DopeSheetDrawingObj* blank = level->GetDrawingAt(3);
    DS_StaticLightTableElement* e = pins->Add(blank, KeyOf(level, 3), blank->GetName(), scene.palettes, true);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetRevision(), 0);
    ASSERT_NE(Image(e), nullptr);
    EXPECT_EQ(Image(e)->width, 64u);
    EXPECT_TRUE(Image(e)->rgba.empty());
    NSObjectHolder holder;
    // Renders the wide drawing at 50 by 50 on a background of 0xff00. Its first pixel is
    // background and reads 0, 255, 0.
    DS_MakeDrawingThumbnail(holder, level->GetDrawingAt(0), 0xff00, 50, 50, scene.palettes);
    ASSERT_NE(TestThumbnailImage_of(holder.GetImage()), nullptr);
    const std::vector<uint8_t>& rgba = TestThumbnailImage_of(holder.GetImage())->rgba;
    ASSERT_EQ(rgba.size(), 50u * 50u * 4u);
    EXPECT_EQ(rgba[0], 0) << "the background colour, red in the low byte";
    EXPECT_EQ(rgba[1], 255);
    EXPECT_EQ(rgba[2], 0);
}
