// Drawing references: a drawing is read from its own file only when first
// used, written once after an edit, and keeps its file when that file cannot
// be read. File work is counted through a recording file layer.

#include "support/DrawingLevelTestSupport.h"

#include "Cells/DD_DragSequence.h"

#include <gtest/gtest.h>

namespace {

// PathOf builds folder/Drawing/<base>.zvd, the subfolder and extension the vector level reports in
// FileBaseName.
constexpr const char* kFolder = "/proj/Scene1";

std::string PathOf(const char* baseName) { return std::string(kFolder) + "/Drawing/" + baseName + ".zvd"; }

// Refuses to read the files it lists.
class UnreadableFileLayer : public RecordingFileLayer {
public:
    void LoadVectorDrawing(const UT_String& path, GR_VectorDrawingObj& drawing, CM_PaletteList* palettes) override
    {
        // The call is recorded before the throw, so a failed read still shows up among the "load"
        // calls.
        RecordingFileLayer::LoadVectorDrawing(path, drawing, palettes);
        if (unreadable.count(path.str()))
            throw DB_Exception(DB_Exception::LocalizedMessage("DB_CANT_LOAD_IMAGE", path.c_str()));
    }
    // Holds full paths as PathOf builds them.
    std::set<std::string> unreadable;
};

class DrawingReferenceTests : public ::testing::Test {
protected:
    void SetUp() override { RegisterDrawingFixtures(); }

    // A project save of the level: drawing files through the layer, the
    // level's bytes returned.
    static Bytes SaveProject(const AS_DrawingLevelObj& level)
    {
        auto archive = NewArchive(DB_Archive::kModeFile);
        archive->WriteObject(&level);
        return WrittenBytes(*archive);
    }

    static std::unique_ptr<AS_VectorGraphicLevelObj> OpenProject(const Bytes& bytes)
    {
        auto archive = ArchiveOver(bytes, DB_Archive::kCurrentVersion, DB_Archive::kModeFile);
        std::unique_ptr<CPersistentObjBase> object(archive->ReadNewObject());
        auto* level = dynamic_cast<AS_VectorGraphicLevelObj*>(object.get());
        EXPECT_TRUE(level);
        // Ownership moves from `object` to `owned`; without release both would delete the level.
        object.release();
        std::unique_ptr<AS_VectorGraphicLevelObj> owned(level);
        // The folder is set after reading, so later file work looks for drawings under kFolder.
        owned->SetFolderPath(kFolder);
        return owned;
    }

    // A saved level whose `count` cells each show their own drawing, each
    // drawing in its file.
    static Bytes SavedLevel(RecordingFileLayer& layer, int32_t count)
    {
        // Frame f shows drawing f+1, held in file Pencil-(f+1). That path goes into the layer's
        // file list, and the calls are cleared after the save so tests count only later work.
        auto level = MakeLevel("");
        level->SetFolderPath(kFolder);
        for (int32_t frame = 0; frame < count; ++frame) {
            const UT_String name = UT_String::Formatted("%d", frame + 1);
            level->SetCellDrawing(name, frame);
            level->GetDrawingAt(frame)->SetDrawing(new GR_VectorDrawingObj());
            layer.files.insert(PathOf(("Pencil-" + name.str()).c_str()));
        }
        const Bytes bytes = SaveProject(*level);
        layer.calls.clear();
        return bytes;
    }
};

TEST_F(DrawingReferenceTests, ALevelOf1000CellsOpensWithoutReadingAnyDrawing)
{
    RecordingFileLayer layer;
    const Bytes bytes = SavedLevel(layer, 1000);

    auto level = OpenProject(bytes);
    EXPECT_EQ(level->GetCellCount(), 1000);
    // Opening touches no file. Saving untouched gives the same bytes with no calls.
    EXPECT_TRUE(layer.calls.empty());
    EXPECT_TRUE(level->GetDrawingAt(499)->HasFile());
    EXPECT_FALSE(level->GetDrawingAt(499)->IsLoaded());

    // Saving it untouched writes no drawing and keeps every file.
    const Bytes again = SaveProject(*level);
    EXPECT_TRUE(layer.calls.empty());
    EXPECT_EQ(again, bytes);

    // First use reads that one file, once.
    ASSERT_TRUE(level->GetDrawingAt(499)->GetDrawing());
    ASSERT_TRUE(level->GetDrawingAt(499)->GetDrawing());
    // Frame 499 shows drawing 500. Two GetDrawing calls lead to a single exists check and a single
    // load of Pencil-500.
    EXPECT_EQ(layer.Calls("load"), std::vector<std::string>{PathOf("Pencil-500")});
    EXPECT_EQ(layer.Calls("exists").size(), 1u);
}

TEST_F(DrawingReferenceTests, AnEditIsWrittenOnceAtTheNextSave)
{
    RecordingFileLayer layer;
    auto level = OpenProject(SavedLevel(layer, 3));
    // GetDrawingForEdit marks the drawing. The first save writes Pencil-2; after SetSaved(1) the
    // second save writes nothing more, and the drawing ends unmodified.
    level->GetDrawingAt(1)->GetDrawingForEdit();
    SaveProject(*level);
    level->SetSaved(1);
    SaveProject(*level);
    EXPECT_EQ(layer.Calls("save"), std::vector<std::string>{PathOf("Pencil-2")});
    EXPECT_FALSE(level->GetDrawingAt(1)->IsModified());
}

TEST_F(DrawingReferenceTests, AMissingFileShowsEmptyKeepsItsReferenceAndComesBackWithItsFile)
{
    RecordingFileLayer layer;
    auto level = OpenProject(SavedLevel(layer, 2));
    // With the file gone from the layer's list, GetDrawing returns null without trying a load. The
    // reference survives a save and a reopen, and once the file is back it loads.
    layer.files.erase(PathOf("Pencil-1"));
    EXPECT_EQ(level->GetDrawingAt(0)->GetDrawing(), nullptr);
    EXPECT_TRUE(level->GetDrawingAt(0)->HasFile());
    EXPECT_TRUE(layer.Calls("load").empty());

    auto reopened = OpenProject(SaveProject(*level));
    EXPECT_TRUE(reopened->GetDrawingAt(0)->HasFile());
    EXPECT_TRUE(reopened->GetDrawingAt(1)->HasFile());

    layer.files.insert(PathOf("Pencil-1"));
    EXPECT_NE(reopened->GetDrawingAt(0)->GetDrawing(), nullptr);
    EXPECT_EQ(layer.Calls("load"), std::vector<std::string>{PathOf("Pencil-1")});
}

TEST_F(DrawingReferenceTests, AnUnreadableFileIsReportedAndKept)
{
    UnreadableFileLayer layer;
    auto level = OpenProject(SavedLevel(layer, 2));
    layer.unreadable.insert(PathOf("Pencil-1"));

    // Both GetDrawing and GetBoundsAt surface the layer's localized message.
    EXPECT_EQ(DBMessage([&] { level->GetDrawingAt(0)->GetDrawing(); }),
              DB_Exception::LocalizedMessage("DB_CANT_LOAD_IMAGE", PathOf("Pencil-1").c_str()).str());
    EXPECT_EQ(DBMessage([&] { level->GetBoundsAt(0); }),
              DB_Exception::LocalizedMessage("DB_CANT_LOAD_IMAGE", PathOf("Pencil-1").c_str()).str());
    // The level keeps working: the other drawing reads, cells still edit.
    EXPECT_TRUE(level->GetDrawingAt(1)->GetDrawing());
    // The insert leaves the drawing references in place, so the reopened frame 1 is the unread
    // Pencil-1 and keeps its file, with no save or remove call.
    level->InsertCells(0, true, 1, false);
    EXPECT_EQ(Picture(*level), ". 1 2");

    // And the next save keeps the file that could not be read.
    auto reopened = OpenProject(SaveProject(*level));
    EXPECT_TRUE(reopened->GetDrawingAt(1)->HasFile());
    EXPECT_TRUE(layer.Calls("save").empty());
    EXPECT_TRUE(layer.Calls("remove").empty());
}

TEST_F(DrawingReferenceTests, RenamingLoadsNothingAndMarksLoadedContentModified)
{
    RecordingFileLayer layer;
    auto level = OpenProject(SavedLevel(layer, 2));
    // Renaming a drawing that was never loaded reads nothing. Renaming a loaded one marks it
    // modified, and the next save writes it under the new name, Pencil-two.
    level->GetDrawingAt(0)->SetName("one");
    EXPECT_FALSE(level->GetDrawingAt(0)->IsLoaded());
    EXPECT_TRUE(layer.calls.empty());

    level->GetDrawingAt(1)->GetDrawing();
    EXPECT_FALSE(level->GetDrawingAt(1)->IsModified());
    level->GetDrawingAt(1)->SetName("two");
    EXPECT_TRUE(level->GetDrawingAt(1)->IsModified());
    SaveProject(*level);
    EXPECT_EQ(layer.Calls("save"), std::vector<std::string>{PathOf("Pencil-two")});
}

// A creator whose files hold FxVectorDrawings numbered after the base name.
class FxCreator : public AS_DrawingObjCreator {
public:
    GR_DrawingObj* CreateDrawingObject() override { return new FxVectorDrawing(); }
    bool DrawingFileExists(const UT_String&) override { return true; }
    void LoadDrawing(GR_DrawingObj& drawing, const UT_String& baseName) override
    {
        loads.push_back(baseName.str());
        static_cast<FxVectorDrawing&>(drawing).value = 42;
    }
    void SaveDrawing(const GR_DrawingObj&, const UT_String& baseName) override { saves.push_back(baseName.str()); }
    // Base names are this prefix, a hyphen and the drawing name, as in "Lvl-4".
    UT_String GetFilePrefix() override { return "Lvl"; }
    bool RemoveDrawingFile(const UT_String&) override { return true; }
    // These record the base names passed to LoadDrawing and SaveDrawing, in call order.
    std::vector<std::string> loads;
    std::vector<std::string> saves;
};

TEST_F(DrawingReferenceTests, APayloadCarriesContentThatWasNeverLoaded)
{
    FxCreator creator;
    AS_DopeSheetDrawingObj inFile;
    inFile.Init(1002, &creator);
    inFile.SetName("4");
    // Read back from a project file: in its file, not loaded.
    auto project = NewArchive(DB_Archive::kModeFile);
    auto* content = new FxVectorDrawing(42);
    inFile.SetDrawing(content);
    // A file-mode save writes the set content under "Lvl-4".
    inFile.Save(*project);
    EXPECT_EQ(creator.saves, std::vector<std::string>{"Lvl-4"});
    AS_DopeSheetDrawingObj reopened;
    reopened.Load(*ArchiveOver(WrittenBytes(*project), DB_Archive::kCurrentVersion, DB_Archive::kModeFile));
    reopened.SetCreator(&creator);
    EXPECT_FALSE(reopened.IsLoaded());

    auto transfer = NewArchive(DB_Archive::kModeTransfer);
    // A transfer-mode save of the unloaded drawing reads "Lvl-4" to carry its content. The pasted
    // copy holds 42 under name "4", with no file, and is marked modified.
    reopened.Save(*transfer);
    EXPECT_EQ(creator.loads, std::vector<std::string>{"Lvl-4"});

    AS_DopeSheetDrawingObj pasted;
    pasted.Load(*ArchiveOver(WrittenBytes(*transfer)));
    EXPECT_EQ(ContentValue(&pasted), 42);
    EXPECT_FALSE(pasted.HasFile());
    EXPECT_TRUE(pasted.IsModified());
    EXPECT_STREQ(pasted.GetName().c_str(), "4");
}

TEST_F(DrawingReferenceTests, PastedDrawingsAreWrittenUnderTheirNewLevelName)
{
    RecordingFileLayer layer;
    auto source = MakeLevel("1 2", "Src");
    source->GetDrawingAt(0)->SetDrawing(new FxVectorDrawing(1));
    source->GetDrawingAt(1)->SetDrawing(new FxVectorDrawing(2));
    std::unique_ptr<CPersistentObjBase> copy(source->CopyCells(0, 2));

    auto target = MakeLevel("", "Ink");
    target->SetFolderPath(kFolder);
    // The pasted drawings have no file until the save, which writes them under the target level's
    // name: Ink-1 and Ink-2.
    target->PasteCells(0, 2, copy.get(), false, 1, nullptr);
    EXPECT_FALSE(target->GetDrawingAt(0)->HasFile());
    auto reopened = OpenProject(SaveProject(*target));
    EXPECT_EQ(layer.Calls("save"), (std::vector<std::string>{PathOf("Ink-1"), PathOf("Ink-2")}));
    EXPECT_TRUE(reopened->GetDrawingAt(1)->HasFile());
}

TEST_F(DrawingReferenceTests, DrawingsMadeInMemoryAndNeverEditedComeBackEmpty)
{
    RecordingFileLayer layer;
    auto level = MakeLevel("1");
    level->SetFolderPath(kFolder);
    // A drawing made in memory and never edited is not written, so after reopening it has no file
    // and no content.
    auto reopened = OpenProject(SaveProject(*level));
    EXPECT_TRUE(layer.Calls("save").empty());
    EXPECT_FALSE(reopened->GetDrawingAt(0)->HasFile());
    EXPECT_EQ(reopened->GetDrawingAt(0)->GetDrawing(), nullptr);
}

TEST_F(DrawingReferenceTests, ReleaseAndRemoveFiles)
{
    RecordingFileLayer layer;
    auto level = OpenProject(SavedLevel(layer, 2));
    level->GetDrawingAt(0)->GetDrawing();
    // The clone shares the drawings, so the first release leaves them loaded. Only after the clone
    // is gone does release unload them, and HasFile then also reads false.
    std::unique_ptr<AS_ClonableBase> clone(level->Clone(2002, true));
    // A clone still shows the drawings: nothing is released.
    level->ReleaseDrawings();
    EXPECT_TRUE(level->GetDrawingAt(0)->IsLoaded());
    clone.reset();
    level->ReleaseDrawings();
    EXPECT_FALSE(level->GetDrawingAt(0)->IsLoaded());
    EXPECT_FALSE(level->GetDrawingAt(0)->HasFile());

    // Every drawing whose file exists, also one no longer loaded.
    layer.calls.clear();
    // Pencil-2 was never loaded, yet its file is removed too.
    level->RemoveFiles();
    EXPECT_EQ(layer.Calls("remove"), (std::vector<std::string>{PathOf("Pencil-1"), PathOf("Pencil-2")}));
}

TEST_F(DrawingReferenceTests, FileBaseName)
{
    EXPECT_STREQ(AS_DopeSheetDrawingObj_MakeFileName("Pencil", "3").c_str(), "Pencil-3");
    auto level = MakeLevel("3", "Pencil");
    EXPECT_STREQ(level->GetDrawingAt(0)->GetFileName().c_str(), "Pencil-3");
    EXPECT_STREQ(level->GetSubfolderName().c_str(), "Drawing");
    EXPECT_STREQ(level->GetFileExtension().c_str(), "zvd");
    // A bitmap level uses the Bitmap subfolder and tga files.
    std::unique_ptr<AS_BitmapLevelObj> bitmap(AS_CreateBitmapLevel("B", 2002));
    EXPECT_STREQ(bitmap->GetSubfolderName().c_str(), "Bitmap");
    EXPECT_STREQ(bitmap->GetFileExtension().c_str(), "tga");
    EXPECT_EQ(bitmap->GetKind(), kAS_BitmapKind);
}

} // namespace
