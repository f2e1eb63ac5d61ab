// Shared drawing data: drawing keys, drawing names, finding drawings, and the
// renaming that makes the next project save write every drawing under the new
// name and remove the files of the old one.

#include "support/LevelTestSupport.h"

#include "Drawing/GR_BitmapDrawingObj.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Persistent/BM_ZVXBitmap.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <gtest/gtest.h>

namespace {

class SharedLevelDataTests : public ::testing::Test {
protected:
    void SetUp() override { RegisterFixtures(); }

    // A drawing entry made the way a drawing level makes one.
    static AS_DopeSheetDrawingObj& AddNamed(AS_CommonDrawingLevel& data, const char* name)
    {
        AS_DopeSheetDrawingObj& drawing = data.NewDrawing();
        drawing.Init(drawing.GetKey(), &data);
        drawing.SetName(name);
        return drawing;
    }

    // Saves into a project-file archive and returns its bytes.
    static Bytes SaveToProject(const CPersistentObjBase& object)
    {
        // File mode is the mode under which the tests below see drawing files saved, removed and
        // renamed in the layer.
        auto archive = NewArchive(DB_Archive::kModeFile);
        archive->WriteObject(&object);
        return WrittenBytes(*archive);
    }

    static std::unique_ptr<AS_CommonVectorDrawingLevel> ReadProject(const Bytes& bytes)
    {
        auto archive = ArchiveOver(bytes, DB_Archive::kCurrentVersion, DB_Archive::kModeFile);
        std::unique_ptr<CPersistentObjBase> object(archive->ReadNewObject());
        auto* data = dynamic_cast<AS_CommonVectorDrawingLevel*>(object.get());
        EXPECT_TRUE(data);
        // Ownership moves from the generic pointer to the typed one, so the object is owned
        // exactly once.
        object.release();
        // Called after reading, as LevelOnDisk does after Load, so the entries point back to their
        // level.
        data->AttachCreator();
        return std::unique_ptr<AS_CommonVectorDrawingLevel>(data);
    }
};

TEST_F(SharedLevelDataTests, DrawingKeysStartAt1002AndContinueAfterReload)
{
    AS_CommonVectorDrawingLevel data("Tree");
    EXPECT_EQ(AddNamed(data, "1").GetKey(), 1002);
    EXPECT_EQ(AddNamed(data, "2").GetKey(), 1003);

    auto reloaded = ReadProject(SaveToProject(data));
    EXPECT_EQ(reloaded->GetDrawings().size(), 2u);
    EXPECT_STREQ(reloaded->FindDrawingByKey(1003)->GetName().c_str(), "2");
    // The key counter is part of the stored form, so numbering continues at 1004 after a reload
    // instead of reusing 1002.
    EXPECT_EQ(AddNamed(*reloaded, "3").GetKey(), 1004);
}

TEST_F(SharedLevelDataTests, NextDrawingName)
{
    // The next name is one more than the largest leading number. Names without a leading digit
    // ("A", "-5") count as none and give "1". "12b" reads 12 and gives 13, and " 4" gives 5.
    // 99999999999 is held at 2147483647 and then increased to 2147483648.
    const std::vector<std::pair<std::vector<const char*>, const char*>> cases = {
        {{}, "1"},
        {{"1", "2", "7"}, "8"},
        {{"A", "B"}, "1"},
        {{"-5"}, "1"},
        {{"12b", "3"}, "13"},
        {{" 4"}, "5"},
        // Larger than an int: kept within range instead of overflowing.
        {{"99999999999"}, "2147483648"},
    };
    for (const auto& [names, expected] : cases) {
        AS_CommonVectorDrawingLevel data("L");
        for (const char* name : names)
            AddNamed(data, name);
        EXPECT_STREQ(data.NextDrawingName().c_str(), expected) << (names.empty() ? "(none)" : names.front());
    }
}

TEST_F(SharedLevelDataTests, FindDrawingByNameIgnoresCaseAndPrefersSmallerKey)
{
    AS_CommonVectorDrawingLevel data("L");
    AS_DopeSheetDrawingObj& upper = AddNamed(data, "A");
    AddNamed(data, "a");
    // "A" and "a" both match. The one with the smaller key, 1002, wins.
    EXPECT_EQ(data.FindDrawingByName("a"), &upper);
    EXPECT_EQ(data.FindDrawingByName("b"), nullptr);
}

TEST_F(SharedLevelDataTests, AddDrawingWithPresentKeyKeepsNameAndCounter)
{
    AS_CommonVectorDrawingLevel data("L");
    AS_DopeSheetDrawingObj& drawing = AddNamed(data, "x");
    drawing.SetCreator(nullptr);
    // Adding a key already present returns the same entry with its name and restores its creator.
    AS_DopeSheetDrawingObj& again = data.AddDrawing(1002);
    EXPECT_EQ(&again, &drawing);
    EXPECT_STREQ(again.GetName().c_str(), "x");
    EXPECT_EQ(again.GetCreator(), &data);
    // A larger outside key such as 5000 does not move the counter, which still holds the last key
    // handed out, 1002.
    data.AddDrawing(5000);
    EXPECT_EQ(data.GetKeyCounter(), 1002u);
}

TEST_F(SharedLevelDataTests, DrawingPathAndFileName)
{
    AS_CommonVectorDrawingLevel vector("Tree");
    vector.SetFolder("/p/Scene 1");
    AS_DopeSheetDrawingObj& drawing = AddNamed(vector, "3");
    // The file name is the level name, a dash and the drawing name.
    EXPECT_STREQ(drawing.GetFileName().c_str(), "Tree-3");
    // Vector drawings go under Drawing with .zvd, and bitmap drawings under Bitmap with .tga.
    EXPECT_STREQ(vector.GetDrawingPath("Tree-3").c_str(), "/p/Scene 1/Drawing/Tree-3.zvd");
    AS_CommonBitmapDrawingLevel bitmap("Sky");
    bitmap.SetFolder("/p/Scene 1");
    EXPECT_STREQ(bitmap.GetDrawingPath("Sky-1").c_str(), "/p/Scene 1/Bitmap/Sky-1.tga");
}

TEST_F(SharedLevelDataTests, NamesFromAFileStayInTheLevelFolder)
{
    AS_CommonVectorDrawingLevel vector("Tree");
    vector.SetFolder("/p/Scene 1");
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"../../../etc/passwd", "/p/Scene 1/Drawing/..:..:..:etc:passwd.zvd"},
        {"/abs", "/p/Scene 1/Drawing/:abs.zvd"},
        {"..", "/p/Scene 1/Drawing/...zvd"},
        {"a/b", "/p/Scene 1/Drawing/a:b.zvd"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(vector.GetDrawingPath(c.name).c_str(), c.path) << c.name;
}

// Content of a class no archive knows.
class SharedLevelDataTestsUntaggedDrawing final : public GR_VectorDrawingObj {};

// A level with drawings on disk under "A": entries with files, not loaded.
std::unique_ptr<AS_CommonVectorDrawingLevel> LevelOnDisk(RecordingFileLayer& layer)
{
    auto data = std::make_unique<AS_CommonVectorDrawingLevel>("A");
    data->SetFolder("/s");
    for (const char* name : {"1", "2"}) {
        AS_DopeSheetDrawingObj& drawing = data->NewDrawing();
        drawing.Init(drawing.GetKey(), data.get());
        drawing.SetName(name);
        layer.files.insert(std::string("/s/Drawing/A-") + name + ".zvd");
    }
    // Saved once so that every entry has its file.
    auto archive = NewArchive(DB_Archive::kModeFile);
    // Every entry gets content so that Save writes a file for each one.
    for (auto& [key, entry] : const_cast<AS_CommonDrawingLevel::DrawingMap&>(data->GetDrawings()))
        entry.SetDrawing(new GR_VectorDrawingObj());
    data->Save(*archive);
    data->ReleaseDrawings();
    // ReleaseDrawings forgets the files; read the level back as a project does.
    auto reader = ArchiveOver(WrittenBytes(*archive), DB_Archive::kCurrentVersion, DB_Archive::kModeFile);
    auto loaded = std::make_unique<AS_CommonVectorDrawingLevel>();
    loaded->Load(*reader);
    loaded->AttachCreator();
    loaded->SetFolder("/s");
    // Calls made while building are dropped, so tests see only their own.
    layer.calls.clear();
    return loaded;
}

TEST_F(SharedLevelDataTests, RenamesBeforeASaveWriteUnderLastNameAndRemoveOnlyFirst)
{
    RecordingFileLayer layer;
    auto data = LevelOnDisk(layer);
    data->SetName("B");
    data->SetName("C");
    // Each drawing was loaded once, under its file's name.
    EXPECT_EQ(layer.Calls("load"), (std::vector<std::string>{"/s/Drawing/A-1.zvd", "/s/Drawing/A-2.zvd"}));

    SaveToProject(*data);
    // The save writes under the last name, C, and removes the files of the first name, A. No B
    // files exist, so there are none to remove.
    EXPECT_EQ(layer.Calls("save"), (std::vector<std::string>{"/s/Drawing/C-1.zvd", "/s/Drawing/C-2.zvd"}));
    EXPECT_EQ(layer.Calls("remove"), (std::vector<std::string>{"/s/Drawing/A-1.zvd", "/s/Drawing/A-2.zvd"}));
    // Until the save has committed, a retry must journal the removal again.
    EXPECT_TRUE(data->IsRenamePending());
    layer.calls.clear();
    SaveToProject(*data);
    EXPECT_EQ(layer.Calls("remove"), (std::vector<std::string>{"/s/Drawing/A-1.zvd", "/s/Drawing/A-2.zvd"}));

    // Once committed, the next save has nothing left to remove.
    data->MarkFilesSaved();
    EXPECT_FALSE(data->IsRenamePending());
    layer.calls.clear();
    SaveToProject(*data);
    // With the rename committed and nothing modified, the save makes no file calls at all.
    EXPECT_TRUE(layer.calls.empty());
}

TEST_F(SharedLevelDataTests, SnapshotSaveLeavesTheRenamePending)
{
    RecordingFileLayer layer;
    auto data = LevelOnDisk(layer);
    data->SetName("B");
    // A snapshot succeeds, or fails on content it cannot tag: the rename must
    // survive it either way.
    Graphics_RegisterPersistentTypes();
    auto snapshot = NewArchive(DB_Archive::kModeTransfer);
    EXPECT_NO_THROW(data->Save(*snapshot));
    EXPECT_TRUE(data->IsRenamePending());
    auto& drawings = const_cast<AS_CommonDrawingLevel::DrawingMap&>(data->GetDrawings());
    // The last entry gets content of the untagged class, so the second snapshot throws.
    drawings.rbegin()->second.SetDrawing(new SharedLevelDataTestsUntaggedDrawing());
    auto failed = NewArchive(DB_Archive::kModeTransfer);
    EXPECT_THROW(data->Save(*failed), DB_Exception);
    EXPECT_TRUE(data->IsRenamePending());
    SaveToProject(*data);
    EXPECT_EQ(layer.Calls("remove"), (std::vector<std::string>{"/s/Drawing/A-1.zvd", "/s/Drawing/A-2.zvd"}));
}

TEST_F(SharedLevelDataTests, RenamingToTheSameNameLoadsNothing)
{
    RecordingFileLayer layer;
    auto data = LevelOnDisk(layer);
    // The same name changes nothing, but a change of case counts as a rename.
    data->SetName("A");
    EXPECT_TRUE(layer.calls.empty());
    EXPECT_FALSE(data->IsRenamePending());
    // A change of case is a rename.
    data->SetName("a");
    EXPECT_TRUE(data->IsRenamePending());
}

TEST_F(SharedLevelDataTests, RenamedBackBeforeSaveRemovesNothing)
{
    RecordingFileLayer layer;
    auto data = LevelOnDisk(layer);
    data->SetName("B");
    data->SetName("A");
    SaveToProject(*data);
    // After renaming back, the drawings are written under A again and nothing is removed.
    EXPECT_EQ(layer.Calls("save"), (std::vector<std::string>{"/s/Drawing/A-1.zvd", "/s/Drawing/A-2.zvd"}));
    EXPECT_TRUE(layer.Calls("remove").empty());
}

// A drawing that cannot be read when its level is renamed stays referenced:
// the save moves its file to the new name instead of removing it.
TEST_F(SharedLevelDataTests, RenamingALevelTakesTheFilesOfUnreadableDrawingsAlong)
{
    RecordingFileLayer layer;
    auto data = LevelOnDisk(layer);
    layer.files.erase("/s/Drawing/A-1.zvd");
    data->SetName("B");
    EXPECT_TRUE(data->FindDrawingByKey(1002)->HasFile());

    SaveToProject(*data);
    // Drawing 1002 could not be read, so only B-2 is written and only A-2 removed. A-1 is renamed
    // to B-1, and the entry keeps its file.
    EXPECT_EQ(layer.Calls("save"), (std::vector<std::string>{"/s/Drawing/B-2.zvd"}));
    EXPECT_EQ(layer.Calls("remove"), (std::vector<std::string>{"/s/Drawing/A-2.zvd"}));
    EXPECT_EQ(layer.Calls("rename"), (std::vector<std::string>{"/s/Drawing/A-1.zvd /s/Drawing/B-1.zvd"}));
    EXPECT_TRUE(data->FindDrawingByKey(1002)->HasFile());
}

TEST_F(SharedLevelDataTests, MissingFileKeepsHasFile)
{
    RecordingFileLayer layer;
    auto data = LevelOnDisk(layer);
    layer.files.erase("/s/Drawing/A-1.zvd");
    AS_DopeSheetDrawingObj* drawing = data->FindDrawingByKey(1002);
    EXPECT_TRUE(drawing->HasFile());
    // A missing file gives a null drawing but leaves HasFile true. The readable drawing loads
    // unmodified.
    EXPECT_EQ(drawing->GetDrawing(), nullptr);
    EXPECT_TRUE(drawing->HasFile());
    ASSERT_NE(data->FindDrawingByKey(1003)->GetDrawing(), nullptr);
    EXPECT_FALSE(data->FindDrawingByKey(1003)->GetDrawing()->IsModified());
}

TEST_F(SharedLevelDataTests, RemoveDrawingFilesRemovesExistingOnes)
{
    RecordingFileLayer layer;
    auto data = LevelOnDisk(layer);
    layer.files.erase("/s/Drawing/A-2.zvd");
    // Only files still present in the layer are removed.
    data->RemoveDrawingFiles();
    EXPECT_EQ(layer.Calls("remove"), (std::vector<std::string>{"/s/Drawing/A-1.zvd"}));
}

TEST_F(SharedLevelDataTests, BitmapDrawingsWithoutBitmapLeaveNoFile)
{
    RecordingFileLayer layer;
    AS_CommonBitmapDrawingLevel data("Sky");
    data.SetFolder("/s");
    AS_DopeSheetDrawingObj& empty = AddNamed(data, "1");
    empty.SetDrawing(new GR_BitmapDrawingObj());
    AS_DopeSheetDrawingObj& painted = AddNamed(data, "2");
    auto* content = new GR_BitmapDrawingObj();
    content->SetBitmap(new BM_ZVXBitmap());
    painted.SetDrawing(content);

    SaveToProject(data);
    // The drawing without a bitmap writes no file. The painted one is saved as Sky-2.tga and
    // marked as having a file.
    EXPECT_EQ(layer.Calls("save"), (std::vector<std::string>{"/s/Bitmap/Sky-2.tga"}));
    EXPECT_TRUE(painted.HasFile());

    // Loading gives a drawing without a bitmap one to read into.
    GR_BitmapDrawingObj loaded;
    data.LoadDrawing(loaded, "Sky-2");
    EXPECT_NE(loaded.GetBitmap(), nullptr);
    EXPECT_EQ(layer.Calls("load"), (std::vector<std::string>{"/s/Bitmap/Sky-2.tga"}));
}

TEST_F(SharedLevelDataTests, UnreadableImageIsReported)
{
    GR_BitmapDrawingObj drawing;
    drawing.SetBitmap(new BM_ZVXBitmap());
    // DBMessage captures the thrown message. It must be the localized cannot-load text carrying
    // the path.
    EXPECT_EQ(DBMessage([&] { DB_LoadImage("/nonexistent/Sky-1.tga", drawing); }),
              DB_Exception::LocalizedMessage("DB_CANT_LOAD_IMAGE", "/nonexistent/Sky-1.tga").c_str());
}

TEST_F(SharedLevelDataTests, EmptyLevelRoundTrip)
{
    AS_CommonBitmapDrawingLevel data("Sky");
    auto archive = NewArchive(DB_Archive::kModeFile);
    archive->WriteObject(&data);
    const Bytes expected = ByteWriter().u16(16).str("Sky").u32(0xFFFFFFFF).u32(0).u32(1001).u32(0).bytes;
    // The whole stored form is compared byte for byte, so any change to the written fields of an
    // empty bitmap level fails here.
    EXPECT_EQ(WrittenBytes(*archive), expected);
}

} // namespace
