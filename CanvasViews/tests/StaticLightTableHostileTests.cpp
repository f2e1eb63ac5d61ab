// Pins whose level or scene is removed, purged by a save and put back by an
// undo, with no panel to unpin them: the light table must never reach the
// freed objects (run under the address sanitizer), a lost pin draws nothing
// and gets a blank thumbnail, and the pin shows again once the undo brings
// its drawing back.
#include "support/DrawingViewTestScene.h"
#include "TestThumbnailImages.h"

#include "Controls/DS_StaticLightTableControl.h"
#include "Controls/DS_StaticLightTableElement.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Archive/DB_Archive.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Files/CMemFile.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Images/NSObjectHolder.h"
#include "LevelCommands/DC_RemoveLevelCommand.h"
#include "SceneCommands/DC_DeleteScene.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// No picture, or a white one.
bool StaticLightTableRemovalsBlank(const TestThumbnailImage* image)
{
    // An empty picture has no bytes to test, so it counts as blank, as does one where every RGBA
    // byte is 255.
    for (uint8_t byte : image->rgba)
        if (byte != 255)
            return false;
    return true;
}

class StaticLightTableRemovals : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registers the persistent types that Save's archive needs to write the set.
        AnimationSet_RegisterPersistentTypes();
        Graphics_RegisterPersistentTypes();
        // This reference keeps the pins alive with no panel attached. TearDown returns it.
        pins = DS_StaticLightTableControl::Acquire();
        const uint64_t red = scene.AddColor(200, 30, 30);
        kept = scene.AddLevel("Kept");
        // The two levels draw in separate horizontal areas, so each layer's ink can be measured on
        // its own.
        scene.Expose(kept, "k", 0, 0, red, {{-1500, -1000, 0, 100}});
        pinned = scene.AddLevel("Pinned");
        scene.Expose(pinned, "p", 0, 0, red, {{500, 1500, 0, 100}});
        // A second scene, so that the first can be deleted.
        auto second = std::make_unique<CDopeSheetObj>();
        second->Init(scene.set.NewSceneId(), "Second", scene.palettes);
        scene.set.AddScene(second.release(), -1);
        scene.SetCurrentCell(0, 0);
        DrawingViewTest_setUpView(ops, 200, 150);
        ops.SetPaletteList(scene.palettes);

        AS_DopeSheetDrawingObj* d = pinned->GetDrawingAt(0);
        key = {scene.scene->GetSceneId(), pinned->GetLevelId(), d->GetKey()};
        ASSERT_NE(pins->Add(d, key, d->GetName(), scene.palettes, true), nullptr);
        AS_DopeSheetDrawingObj* k = kept->GetDrawingAt(0);
        keptKey = {scene.scene->GetSceneId(), kept->GetLevelId(), k->GetKey()};
        ASSERT_NE(pins->Add(k, keptKey, k->GetName(), scene.palettes, true), nullptr);
        // Putting the kept pin in the overlay leaves Ink, which draws the underlay, measuring only
        // the pinned drawing.
        pins->Find(keptKey)->SetOverlay(true);
        // The pinned drawing's ink before any removal. The undo must restore exactly this much.
        pinnedInk = Ink();
        ASSERT_GT(pinnedInk, 0);
    }
    void TearDown() override
    {
        while (DS_StaticLightTableControl::GetReferenceCount() > 0)
            DS_StaticLightTableControl::Release();
    }

    int Ink()
    {
        return DrawingViewTestCairo::Ink(cairo.Frame(ops, [this](CGraphicOps& o) { pins->DrawUnderlay(o); }));
    }
    int OverInk()
    {
        return DrawingViewTestCairo::Ink(cairo.Frame(ops, [this](CGraphicOps& o) { pins->DrawOverlay(o); }));
    }

    // What a committed project save does to removed levels and scenes.
    void Save()
    {
        // Writes the whole set into a memory file. The archive lets go of the file before it is
        // destroyed, then the set is marked saved.
        CMemFile file(4096);
        {
            DB_Archive archive(&file, DB_Archive::kModeTransfer);
            scene.set.Save(archive);
            archive.DetachFile();
        }
        scene.set.MarkSaved(1);
    }

    // Runs the removal, then a save, then checks. The underlay draws nothing and the pin keeps a
    // blank 64-wide thumbnail in the same image. The pin entry itself survives. The undo restores
    // the drawing and its thumbnail, and the redo and a second save make it vanish again.
    // keptGoesToo is true when the removal also takes the kept level, which empties the overlay.
    void RemoveSaveUndo(const std::function<void()>& remove, bool keptGoesToo)
    {
        UT_UndoRedoManager& history = *scene.set.GetCommandHistory();
        remove();
        EXPECT_EQ(Ink(), 0) << "a removed level's pin draws nothing";
        Save();
        EXPECT_EQ(Ink(), 0) << "nor once the save destroyed it";
        EXPECT_EQ(OverInk() == 0, keptGoesToo);
        // Until thumbnails are updated, the pin still shows the picture made while its drawing
        // existed.
        const TestThumbnailImage* before = TestThumbnailImage_of(pins->Find(key)->GetThumbnail()->GetImage());
        EXPECT_FALSE(StaticLightTableRemovalsBlank(before));
        EXPECT_TRUE(pins->UpdateChangedThumbnails(scene.palettes));
        const TestThumbnailImage* blank = TestThumbnailImage_of(pins->Find(key)->GetThumbnail()->GetImage());
        EXPECT_EQ(blank, before) << "the holder keeps its image";
        EXPECT_TRUE(StaticLightTableRemovalsBlank(blank)) << "the lost pin's thumbnail is blank";
        EXPECT_EQ(blank->width, 64u);
        // Once blanked, the lost pin no longer counts as changed.
        EXPECT_FALSE(pins->UpdateChangedThumbnails(scene.palettes)) << "blanked once";
        // Rebuilding every thumbnail or just this one keeps the lost pin blank, and neither call
        // reaches the freed drawing.
        pins->RebuildAllThumbnails(scene.palettes);
        pins->RebuildThumbnail(pins->Find(key), scene.palettes);
        EXPECT_TRUE(StaticLightTableRemovalsBlank(TestThumbnailImage_of(pins->Find(key)->GetThumbnail()->GetImage())));
        EXPECT_EQ(pins->GetElements().size(), 2u) << "the pin itself stays";

        ASSERT_TRUE(history.Undo());
        EXPECT_EQ(Ink(), pinnedInk) << "the undo brings the drawing back under its key";
        EXPECT_TRUE(pins->UpdateChangedThumbnails(scene.palettes));
        EXPECT_FALSE(StaticLightTableRemovalsBlank(TestThumbnailImage_of(pins->Find(key)->GetThumbnail()->GetImage())));
        // And once more, with the restored objects removed and purged.
        ASSERT_TRUE(history.Redo());
        Save();
        EXPECT_EQ(Ink(), 0);
        // Updating and removing pins after the second purge must also leave the freed objects
        // untouched.
        pins->UpdateChangedThumbnails(scene.palettes);
        pins->RemoveAll();
    }

    DrawingViewTestScene scene;
    DrawingViewTestCairo cairo{200, 150};
    CGraphicOps ops;
    DS_StaticLightTableControl* pins = nullptr;
    AS_VectorGraphicLevelObj* kept = nullptr;
    AS_VectorGraphicLevelObj* pinned = nullptr;
    DS_StaticLightTableKey key;
    DS_StaticLightTableKey keptKey;
    int pinnedInk = 0;
};

} // namespace

TEST_F(StaticLightTableRemovals, RemovingThePinnedLevelSavingAndUndoingNeverReachesTheFreedDrawing)
{
    RemoveSaveUndo(
        [this] {
            // Runs through the command history so that the test's Undo and Redo can restore and
            // remove the level.
            DC_RemoveLevelCommand remove(&scene.set, 1, scene.scene->GetSceneId(), {pinned->GetLevelId()}, 0);
            ASSERT_TRUE(scene.set.GetCommandHistory()->Execute(remove, "Remove Level"));
        },
        false);
}

TEST_F(StaticLightTableRemovals, RemovingThePinnedScenesSceneSavingAndUndoingNeverReachesTheFreedDrawing)
{
    RemoveSaveUndo(
        [this] {
            // Deletes the first scene, which holds both levels, so the kept pin goes dark as well.
            DC_DeleteScene remove(&scene.set, scene.scene->GetSceneId(), 1, nullptr);
            ASSERT_TRUE(scene.set.GetCommandHistory()->Execute(remove, "Delete Scene"));
        },
        true);
}
