// Writing project folders: a failed copy, rename or write never costs the
// project that was there, the open project is never removed or copied into
// itself, and a name typed in capitals ends as one folder the document names.

#include "support/DocumentTestSupport.h"

#include "ProjectFolderWriter.h"
#include "ProjectPaths.h"
#include "Project/CAnimationSetObj.h"
#include "ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Reads a whole file as one binary string, so an archive can be compared byte for byte before and
// after a failed save; a file that cannot be opened gives an empty string.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The stat result is not checked, so a missing path gives the zeroed inode 0. A folder saved in
// place keeps its inode, while one replaced by a rename or copy gets a new one.
ino_t Inode(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

// Directory order is unspecified, so the names are sorted to compare them with a sorted expected
// list.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FolderWriter : public ::testing::Test {
protected:
    // The persistent types must be registered before any document is created, loaded or written.
    void SetUp() override { RegisterDocumentTypes(); }

    // A saved project with the given frame rate, closed again.
    void WriteProject(const std::string& folder, int32_t rate)
    {
        // Each call uses its own owner and document, destroyed at the end of the scope, so no open
        // document is left behind.
        RecordingOwner owner;
        CCorvaneDocImp doc(&owner);
        ASSERT_TRUE(doc.New());
        doc.SetProjectSettings(500, 375, rate);
        ProjectFolderWriter writer(doc);
        // The result must equal the folder given, so callers pass folders that already end in the
        // lower-case extension.
        ASSERT_EQ(writer.Write(folder, kProjectDocumentType, kProjectSave, ""), folder);
    }

    // The project at the folder opens and has the frame rate.
    static void ExpectProject(const std::string& folder, int32_t rate)
    {
        RecordingOwner owner;
        CCorvaneDocImp doc(&owner);
        // Only the frame rate is compared; width and height are read but ignored.
        ASSERT_TRUE(doc.Load(UT_String(folder))) << folder;
        int32_t width = 0, height = 0, found = 0;
        doc.GetProjectSettings(&width, &height, &found);
        EXPECT_EQ(found, rate) << folder;
    }

    // Nothing but the listed names is left in the scratch folder (no staging
    // folder survives).
    void ExpectOnly(std::vector<std::string> names) const
    {
        // Sorted to match Names, which sorts what it finds.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(Names(scratch.Path()), names);
    }

    RecordingAlertPanel alerts;
    ScratchFolder scratch;
};

// A new, unsaved document is saved over a project written with rate 12, and one step is made to
// fail on each pass.
TEST_F(FolderWriter, NewOverAnExistingProjectKeepsItWhenAnyStepFails)
{
    const std::string target = scratch / "Walk.zvpd";
    WriteProject(target, 12);
    const std::string archive = Bytes(target + "/Walk.zvp");

    // No swap on the file system and the old project cannot step aside.
    struct NoSwap final : public ProjectFolderOps {
        bool Exchange(const std::string&, const std::string&) override { return false; }
        bool Move(const std::string&, const std::string&) override { return false; }
    };
    // The "no swap" pass uses NoSwap, where both Exchange and Move fail, so the old project can
    // neither be swapped nor moved aside. The other passes fail one kind of FaultyFolderOps step,
    // or the storage write.
    for (const std::string failing : {"staging", "mkdir", "write", "no swap"}) {
        RecordingOwner owner;
        CCorvaneDocImp doc(&owner);
        ASSERT_TRUE(doc.New());
        doc.SetProjectSettings(500, 375, 30);
        FaultyFolderOps faulty;
        NoSwap noSwap;
        FailingStorageOps storage;
        // Only writes whose path contains ".saving-" fail, so the old project's own files stay
        // writable.
        if (failing == "write")
            storage.failWritesIn = ".saving-";
        else
            faulty.failing = failing;
        // The cast to the base gives both branches of the conditional one reference type.
        ProjectFolderOps& ops = failing == "no swap" ? static_cast<ProjectFolderOps&>(noSwap) : faulty;
        ProjectFolderWriter writer(doc, ops);
        // An empty result means failure. The old archive keeps its bytes and still opens with rate
        // 12. No staging folder is left, and the document stays modified, so nothing claims it was
        // saved.
        EXPECT_EQ(writer.Write(target, kProjectDocumentType, kProjectSave, ""), "") << failing;
        EXPECT_EQ(Bytes(target + "/Walk.zvp"), archive) << failing;
        ExpectProject(target, 12);
        ExpectOnly({"Walk.zvpd"});
        EXPECT_TRUE(doc.IsModified()) << failing;
    }
}

// The stray file shows that the old folder is replaced whole, not merged with the new one.
TEST_F(FolderWriter, NewOverAnExistingProjectReplacesItWhole)
{
    const std::string target = scratch / "Walk.zvpd";
    WriteProject(target, 12);
    scratch.WriteFile("Walk.zvpd/stray.txt", "old");
    RecordingOwner owner;
    CCorvaneDocImp doc(&owner);
    ASSERT_TRUE(doc.New());
    doc.SetProjectSettings(500, 375, 30);
    ProjectFolderWriter writer(doc);
    EXPECT_EQ(writer.Write(target, kProjectDocumentType, kProjectSave, ""), target);
    EXPECT_FALSE(fs::exists(target + "/stray.txt"));
    // After a successful save the engine names the target as its project path.
    EXPECT_EQ(doc.GetAnimationSet()->GetProjectPath().str(), target);
    ExpectOnly({"Walk.zvpd"});
    ExpectProject(target, 30);
}

// Save As from Open (rate 12) over Other (rate 25), with the document changed to rate 8 and one
// step failing on each pass.
TEST_F(FolderWriter, SaveAsOverAnotherProjectKeepsItWhenAnyStepFails)
{
    const std::string open = scratch / "Open.zvpd";
    const std::string other = scratch / "Other.zvpd";
    WriteProject(open, 12);
    WriteProject(other, 25);
    const std::string otherArchive = Bytes(other + "/Other.zvp");

    struct Fault {
        const char* kind;
        int index;
    };
    // The copy of the old folder, the rename of its archive, the engine's
    // write, the swap and the fallback moves.
    for (const Fault fault :
         {Fault{"copy", 0}, Fault{"move", 0}, Fault{"write", 0}, Fault{"flushtree", 0}, Fault{"exchange", 0}}) {
        RecordingOwner owner;
        CCorvaneDocImp doc(&owner);
        ASSERT_TRUE(doc.Load(UT_String(open)));
        doc.SetProjectSettings(500, 375, 8);
        FaultyFolderOps ops;
        FailingStorageOps storage;
        if (std::string(fault.kind) == "write")
            storage.failWritesIn = ".saving-";
        else
            ops.failing = fault.kind;
        if (std::string(fault.kind) == "exchange") {
            ops.failing = "exchange";
        }
        ProjectFolderWriter writer(doc, ops);
        const std::string result = writer.Write(other, kProjectDocumentType, kProjectSaveAs, open);
        // A failed exchange is not a failed save: the writer falls back to moving the old project
        // aside.
        if (std::string(fault.kind) == "exchange") {
            // Without the swap the old project steps aside and the new one
            // takes its place: a complete save.
            EXPECT_EQ(result, other);
            ExpectProject(other, 8);
            // Other is written again with rate 25 so the next pass starts from the same state.
            WriteProject(other, 25);
        } else {
            EXPECT_EQ(result, "") << fault.kind;
            EXPECT_EQ(Bytes(other + "/Other.zvp"), otherArchive) << fault.kind;
            ExpectProject(other, 25);
            // The engine still names the open project and has its changes.
            EXPECT_EQ(doc.GetAnimationSet()->GetProjectPath().str(), open) << fault.kind;
            EXPECT_EQ(doc.GetAnimationSet()->GetName().str(), "Open") << fault.kind;
            EXPECT_TRUE(doc.IsModified()) << fault.kind;
        }
        // Whatever happened, the open project is untouched and no staging or set-aside folder
        // remains.
        ExpectProject(open, 12);
        ExpectOnly({"Open.zvpd", "Other.zvpd"});
    }
}

// A copy is not on disk until flushed: the staged project must be before
// the rename makes it the project, and the rename before the project it
// replaced is removed, or a power cut could leave the target naming a
// project with empty files, or one already removed.
TEST_F(FolderWriter, SaveAsPutsTheStagedProjectOnDiskBeforeItsRenameAndTheRenameBeforeTheOldGoes)
{
    const std::string open = scratch / "Open.zvpd";
    const std::string other = scratch / "Other.zvpd";
    WriteProject(open, 12);
    WriteProject(other, 25);
    RecordingOwner owner;
    CCorvaneDocImp doc(&owner);
    ASSERT_TRUE(doc.Load(UT_String(open)));
    doc.SetProjectSettings(500, 375, 8);
    FaultyFolderOps ops;
    ProjectFolderWriter writer(doc, ops);
    ASSERT_EQ(writer.Write(other, kProjectDocumentType, kProjectSaveAs, open), other);
    // Gives the index of the first step of a kind, or the number of steps if it never ran.
    const auto at = [&](const std::string& kind) {
        return std::find(ops.steps.begin(), ops.steps.end(), kind) - ops.steps.begin();
    };
    const auto last = static_cast<std::ptrdiff_t>(ops.steps.size());
    // Without these asserts, a missing flush would sit at the end of the list and the order checks
    // below could pass by accident.
    ASSERT_LT(at("flushtree"), last);
    ASSERT_LT(at("flushfolder"), last);
    EXPECT_LT(at("copy"), at("flushtree"));
    EXPECT_LT(at("flushtree"), at("exchange"));
    EXPECT_LT(at("exchange"), at("flushfolder"));
    EXPECT_LT(at("flushfolder"), at("remove"));
    ExpectProject(other, 8);
    ExpectOnly({"Open.zvpd", "Other.zvpd"});

    // A rename that may not be on disk keeps the project it replaced.
    CCorvaneDocImp next(&owner);
    ASSERT_TRUE(next.Load(UT_String(open)));
    next.SetProjectSettings(500, 375, 6);
    FaultyFolderOps unsure;
    unsure.failing = "flushfolder";
    ProjectFolderWriter again(next, unsure);
    EXPECT_EQ(again.Write(other, kProjectDocumentType, kProjectSaveAs, open), other);
    ExpectProject(other, 6);
    EXPECT_EQ(std::count(unsure.steps.begin(), unsure.steps.end(), "remove"), 0);
    EXPECT_EQ(Names(scratch.Path()).size(), 3u);
}

// keep.txt shows that the whole folder, media included, is copied, while the archive inside is
// renamed after the new folder.
TEST_F(FolderWriter, SaveAsCopiesAndRenamesTheArchive)
{
    const std::string open = scratch / "Open.zvpd";
    WriteProject(open, 12);
    scratch.WriteFile("Open.zvpd/keep.txt", "media");
    RecordingOwner owner;
    CCorvaneDocImp doc(&owner);
    ASSERT_TRUE(doc.Load(UT_String(open)));
    ProjectFolderWriter writer(doc);
    const std::string copy = scratch / "Copy.zvpd";
    EXPECT_EQ(writer.Write(copy, kProjectDocumentType, kProjectSaveAs, open), copy);
    EXPECT_TRUE(fs::exists(copy + "/Copy.zvp"));
    EXPECT_FALSE(fs::exists(copy + "/Open.zvp"));
    EXPECT_EQ(Bytes(copy + "/keep.txt"), "media");
    EXPECT_EQ(doc.GetAnimationSet()->GetProjectPath().str(), copy);
    // Both open with rate 12 because the document was not changed before the copy.
    ExpectProject(open, 12);
    ExpectProject(copy, 12);
}

// Each spelling (through a link, with a trailing slash, with "/." or through "..") names the open
// folder. The save must happen in place: the open spelling is returned, nothing is copied or
// removed, and the inode stays the same.
TEST_F(FolderWriter, SaveAsThroughALinkedSpellingSavesInPlace)
{
    const std::string open = scratch / "Open.zvpd";
    WriteProject(open, 12);
    fs::create_directory_symlink(scratch.Path(), scratch / "link");
    const ino_t before = Inode(open);
    fs::create_directory(scratch / "other");
    for (const std::string spelling : {scratch / "link/Open.zvpd", open + "/", open + "/.", scratch / "other/../Open.zvpd"}) {
        RecordingOwner owner;
        CCorvaneDocImp doc(&owner);
        ASSERT_TRUE(doc.Load(UT_String(open)));
        doc.SetProjectSettings(500, 375, 15);
        FaultyFolderOps ops;
        ProjectFolderWriter writer(doc, ops);
        EXPECT_EQ(writer.Write(spelling, kProjectDocumentType, kProjectSaveAs, open), open) << spelling;
        EXPECT_TRUE(std::find(ops.steps.begin(), ops.steps.end(), "copy") == ops.steps.end()) << spelling;
        EXPECT_TRUE(std::find(ops.steps.begin(), ops.steps.end(), "remove") == ops.steps.end()) << spelling;
        EXPECT_EQ(Inode(open), before) << spelling;
        ExpectProject(open, 15);
        WriteProject(scratch / "scrap.zvpd", 1);
        fs::remove_all(scratch / "scrap.zvpd");
    }
}

TEST_F(FolderWriter, SaveAsIntoTheProjectIsRefused)
{
    const std::string open = scratch / "Walk.zvpd";
    WriteProject(open, 12);
    fs::create_directory_symlink(open, scratch / "into");
    RecordingOwner owner;
    CCorvaneDocImp doc(&owner);
    ASSERT_TRUE(doc.Load(UT_String(open)));
    ProjectFolderWriter writer(doc);
    // Each target lies inside the open project, directly, through the link into it, or by ".."
    // that still lands inside it. The check refuses it and Write writes nothing.
    for (const std::string target : {open + "/Inner.zvpd", scratch / "into/Inner.zvpd", open + "/Scene-1/../x"}) {
        EXPECT_FALSE(ProjectFolderWriter::IsAcceptableTarget(target, open)) << target;
        EXPECT_EQ(writer.Write(target, kProjectDocumentType, kProjectSaveAs, open), "") << target;
    }
    EXPECT_FALSE(fs::exists(open + "/Inner.zvpd"));
    // A sibling whose name only begins like the project is another folder.
    const std::string sibling = scratch / "Walk.zvpd-old";
    EXPECT_TRUE(ProjectFolderWriter::IsAcceptableTarget(sibling, open));
    // The extension is appended, giving "Walk.zvpd-old.zvpd".
    EXPECT_EQ(writer.Write(sibling, kProjectDocumentType, kProjectSaveAs, open), sibling + ".zvpd");
    ExpectProject(open, 12);
}

// Saving over the folder that holds the open project would remove it, so the writer refuses.
TEST_F(FolderWriter, SaveAsOverAFolderHoldingTheProjectIsRefused)
{
    const std::string open = scratch / "Outer.zvpd/Walk.zvpd";
    fs::create_directory(scratch / "Outer.zvpd");
    WriteProject(open, 12);
    RecordingOwner owner;
    CCorvaneDocImp doc(&owner);
    ASSERT_TRUE(doc.Load(UT_String(open)));
    ProjectFolderWriter writer(doc);
    EXPECT_EQ(writer.Write(scratch / "Outer.zvpd", kProjectDocumentType, kProjectSaveAs, open), "");
    ExpectProject(open, 12);
}

TEST_F(FolderWriter, CapitalExtensionEndsAsOneLowerCaseFolder)
{
    RecordingOwner owner;
    CCorvaneDocImp doc(&owner);
    ASSERT_TRUE(doc.New());
    ProjectFolderWriter writer(doc);
    // "Walk.ZVPD" comes back as "Walk.zvpd".
    const std::string written = writer.Write(scratch / "Walk.ZVPD", kProjectDocumentType, kProjectSaveAs, "");
    EXPECT_EQ(written, scratch / "Walk.zvpd");
    doc.SetProjectSettings(500, 375, 20);
    // The next save goes to the same folder, whole.
    EXPECT_EQ(writer.Write(written, kProjectDocumentType, kProjectSave, written), written);
    ExpectOnly({"Walk.zvpd"});
    EXPECT_TRUE(fs::exists(written + "/Walk.zvp"));
    ExpectProject(written, 20);
}

// A drawing type, or the operation value 7 that is neither save nor Save As, makes Write return ""
// and leaves the scratch folder empty.
TEST_F(FolderWriter, WrongTypeOrOperationWritesNothing)
{
    RecordingOwner owner;
    CCorvaneDocImp doc(&owner);
    ASSERT_TRUE(doc.New());
    ProjectFolderWriter writer(doc);
    EXPECT_EQ(writer.Write(scratch / "A.zvpd", kDrawingDocumentType, kProjectSave, ""), "");
    EXPECT_EQ(writer.Write(scratch / "A.zvpd", kProjectDocumentType, 7, ""), "");
    ExpectOnly({});
}

} // namespace
