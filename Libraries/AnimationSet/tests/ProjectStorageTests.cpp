/*
 * Exercises saving a project folder with DB_SaveProject and opening it with DB_LoadProject, each
 * test working in a fresh scratch folder with a recording alert panel that holds whatever the user
 * would have been told. A FaultyFileOps created around a save records its steps and can fail a
 * step, kill the process at one, lock a path or leave flushes out. StepOfSave first runs the same
 * save on a copy of the folder to find a step's index, so that a second run can fail or stop
 * exactly there. The tests follow the journal, save.log, that a save writes before committing its
 * ".new" files: what a failed commit leaves, and how the next open rolls such a journal back or
 * forward. Other tests cover how many flushes a first save makes and the disk operations' own edge
 * cases.
 */
#include "support/StorageTestSupport.h"

#include "ScratchFolder.h"
#include "Storage/DB_ProjectStorage.h"

#include "Bundle/NSBundleRef.h"

#include <functional>
#include <set>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;


// Identity of the file at `path`, so a test can tell a file left in place from one replaced by a
// new file under the same name.
ino_t Inode(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

// Each test gets a scratch folder, a project folder path inside it that no save has created yet,
// and an alert panel that lives as long as the test.
class ProjectStorage : public ::testing::Test {
protected:
    void SetUp() override { RegisterStorageFixtures(); }

    // Three scenes, a few drawings each.
    static void Fill(FxProject& project)
    {
        // Drawing d gets 100 × d extra 'x' characters, so the four drawings of a scene differ in
        // size: d0 has none and d3 has 300.
        for (int32_t scene = 1; scene <= 3; ++scene)
            for (int d = 0; d < 4; ++d)
                project.Put(scene, "d" + std::to_string(d), "scene " + std::to_string(scene) + " drawing " +
                                                             std::to_string(d) + std::string(100 * d, 'x'));
    }

    // Opens the folder into a fresh project and returns its contents; the load's result goes to
    // `result` when asked, and the opened name is kept in openedName.
    std::map<std::string, std::string> Open(const std::string& folder, int* result = nullptr)
    {
        FxProject opened;
        const int r = DB_LoadProject(U(folder), opened);
        if (result)
            *result = r;
        openedName = opened.name;
        return opened.Contents();
    }

    // The index of the first step matching `match` when `project` is saved
    // into a copy of the folder (the steps of a save do not depend on where
    // the folder is).
    int StepOfSave(FxProject project,
                   const std::function<bool(const FaultyFileOps::Step&, const std::string&)>& match)
    {
        // The save runs on a copy, so the real folder is untouched and the caller's later run
        // starts from the same state.
        ScratchFolder other;
        const std::string twin = other / "Project.zvpd";
        fs::copy(folder, twin, fs::copy_options::recursive);
        // `project` is taken by value, so pointing it at the copy leaves the caller's project
        // pointing at the original folder.
        project.folder = twin;
        // A panel of its own keeps any alert of this counting run out of the fixture's panel.
        RecordingAlertPanel quiet;
        // Records only this run's steps and is gone before the caller sets up its own
        // FaultyFileOps.
        FaultyFileOps counting;
        DB_SaveProject(U(twin), project);
        // The recorded paths lie under `twin`, which is why the matcher is given it.
        for (int i = 0; i < counting.StepCount(); ++i)
            if (match(counting.steps[i], twin))
                return i;
        // -1 when no step matches; every caller asserts that the index is not negative.
        return -1;
    }

    ScratchFolder scratch;
    const std::string folder = scratch / "Project.zvpd";
    RecordingAlertPanel panel;
    std::string openedName;
};

TEST_F(ProjectStorage, SavedFolderOpensWithTheSameContent)
{
    FxProject project;
    Fill(project);
    project.folder = folder;
    ASSERT_EQ(DB_SaveProject(U(folder), project), 1);
    EXPECT_EQ(project.savedCount, 1);
    EXPECT_TRUE(fs::exists(folder + "/Project.zvp"));
    EXPECT_TRUE(fs::exists(folder + "/Scene-002/Drawing/d3.zvd"));
    // A save that succeeds leaves no journal behind.
    EXPECT_FALSE(fs::exists(folder + "/save.log"));
    int result = 0;
    EXPECT_EQ(Open(folder, &result), project.Contents());
    EXPECT_EQ(result, 1);
    EXPECT_EQ(openedName, "Project");
    EXPECT_TRUE(panel.alerts.empty());
}

TEST_F(ProjectStorage, LaterSaveRewritesOnlyEditedDrawingsAndAppliesRemovals)
{
    FxProject project;
    Fill(project);
    project.folder = folder;
    ASSERT_EQ(DB_SaveProject(U(folder), project), 1);
    // Inodes taken before the second save: the unedited d1 must keep its file, while the edited d2
    // must end up in a different one.
    const ino_t kept = Inode(project.DrawingPath(1, "d1"));
    const ino_t edited = Inode(project.DrawingPath(1, "d2"));

    project.Put(1, "d2", "edited");
    project.Put(4, "new", "in a new scene");
    project.Drop(2, "d0");
    project.DropScene(3);
    ASSERT_EQ(DB_SaveProject(U(folder), project), 1);

    EXPECT_EQ(Inode(project.DrawingPath(1, "d1")), kept);
    EXPECT_NE(Inode(project.DrawingPath(1, "d2")), edited);
    EXPECT_FALSE(fs::exists(project.DrawingPath(2, "d0")));
    // Dropping a whole scene removes its folder, not only its drawings.
    EXPECT_FALSE(fs::exists(project.SceneFolder(3)));
    EXPECT_EQ(Open(folder), project.Contents());
}

TEST_F(ProjectStorage, UsersOwnFilesInTheFolderSurviveSaves)
{
    FxProject project;
    Fill(project);
    project.folder = folder;
    ASSERT_EQ(DB_SaveProject(U(folder), project), 1);
    WriteText(folder + "/notes.txt", "mine");
    WriteText(folder + "/reference.png", "mine too");
    // A name ending in ".new" is taken for a save's leftover and removed by the next save, while
    // the user's other files stay as they were.
    WriteText(folder + "/Stale.zvp.new", "left by a failed save");
    project.Put(1, "d0", "again");
    ASSERT_EQ(DB_SaveProject(U(folder), project), 1);
    EXPECT_EQ(ReadText(folder + "/notes.txt"), "mine");
    EXPECT_EQ(ReadText(folder + "/reference.png"), "mine too");
    EXPECT_FALSE(fs::exists(folder + "/Stale.zvp.new"));
}

TEST_F(ProjectStorage, RenamedFolderOpensAndItsNextSaveReplacesTheOldArchive)
{
    FxProject project;
    Fill(project);
    project.folder = folder;
    ASSERT_EQ(DB_SaveProject(U(folder), project), 1);
    const std::string renamed = scratch / "Renamed.zvpd";
    fs::rename(folder, renamed);

    FxProject opened;
    ASSERT_EQ(DB_LoadProject(U(renamed), opened), 1);
    // The name read back is still Project, the name of the archive in the renamed folder.
    EXPECT_EQ(opened.name, "Project");
    EXPECT_EQ(opened.Contents(), project.Contents());

    // The document names the project after its folder before saving.
    opened.name = "Renamed";
    ASSERT_EQ(DB_SaveProject(U(renamed), opened), 1);
    // Saving under the new name writes Renamed.zvp and removes Project.zvp, so the folder is left
    // with one archive.
    EXPECT_TRUE(fs::exists(renamed + "/Renamed.zvp"));
    EXPECT_FALSE(fs::exists(renamed + "/Project.zvp"));
    EXPECT_EQ(Open(renamed), project.Contents());
    EXPECT_EQ(openedName, "Renamed");
}

TEST_F(ProjectStorage, LockedOldDrawingRollsTheSaveBackWithOneAlert)
{
    FxProject project;
    Fill(project);
    project.folder = folder;
    ASSERT_EQ(DB_SaveProject(U(folder), project), 1);
    // The folder as the first save left it, so the rolled-back save can be shown to have changed,
    // added and left nothing.
    const auto before = TreeOf(folder);
    const auto old = project.Contents();

    project.Put(2, "d1", "edited");
    project.Put(1, "d0", "edited too");
    {
        FaultyFileOps ops;
        // Only scene 2's d1 is locked; scene 1's d0, edited as well, must not reach the disk
        // either, which the tree comparison checks.
        ops.locked.insert(project.DrawingPath(2, "d1"));
        EXPECT_EQ(DB_SaveProject(U(folder), project), 0);
    }
    ASSERT_EQ(panel.alerts.size(), 1u);
    EXPECT_NE(panel.alerts[0].message.find(project.DrawingPath(2, "d1")), std::string::npos);
    EXPECT_EQ(panel.alerts[0].title, NSBundle_localizedString("DB_ERROR_WHILE_SAVING"));
    EXPECT_EQ(TreeOf(folder), before);
    EXPECT_EQ(Open(folder), old);
    // A failed save is not counted.
    EXPECT_EQ(project.savedCount, 1);
}

TEST_F(ProjectStorage, JournalThatCannotBeWrittenFailsTheSaveWithAnAlert)
{
    FxProject project;
    Fill(project);
    project.folder = folder;
    ASSERT_EQ(DB_SaveProject(U(folder), project), 1);
    project.Put(1, "d0", "edited");
    // The journal is first written to save.log.new; failing that write must leave the old project
    // and an alert.
    const int step = StepOfSave(project, [](const FaultyFileOps::Step& s, const std::string& twin) {
        return s.kind == "write" && s.path == twin + "/save.log.new";
    });
    ASSERT_GE(step, 0);
    const auto old = Open(folder);
    {
        FaultyFileOps ops;
        ops.failAt = step;
        EXPECT_EQ(DB_SaveProject(U(folder), project), 0);
    }
    ASSERT_EQ(panel.alerts.size(), 1u);
    EXPECT_NE(panel.alerts[0].message.find(folder + "/save.log"), std::string::npos);
    EXPECT_EQ(Open(folder), old);
}

TEST_F(ProjectStorage, CommitFailingAfterItsCheckKeepsTheJournalAndTheNextOpenCompletesIt)
{
    FxProject project;
    Fill(project);
    project.folder = folder;
    ASSERT_EQ(DB_SaveProject(U(folder), project), 1);
    project.Put(1, "d0", "edited");
    project.Put(3, "d3", "edited");
    const int step =
        StepOfSave(project, [](const FaultyFileOps::Step& s, const std::string&) { return s.kind == "move"; });
    ASSERT_GE(step, 0);
    {
        FaultyFileOps ops;
        ops.failAt = step;
        EXPECT_EQ(DB_SaveProject(U(folder), project), 0);
    }
    EXPECT_TRUE(fs::exists(folder + "/save.log"));
    ASSERT_EQ(panel.alerts.size(), 1u);
    EXPECT_NE(panel.alerts[0].message.find(".new"), std::string::npos);
    EXPECT_EQ(project.savedCount, 1);
    // The next open finishes the commit from the journal: it returns the new contents and removes
    // save.log.
    EXPECT_EQ(Open(folder), project.Contents());
    EXPECT_FALSE(fs::exists(folder + "/save.log"));
}

TEST_F(ProjectStorage, LeftOverJournalIsCommittedWhenTheArchiveIsGoneAndRolledBackWhenItIsThere)
{
    FxProject project;
    Fill(project);
    project.folder = folder;
    ASSERT_EQ(DB_SaveProject(U(folder), project), 1);
    const auto old = project.Contents();

    // A save's files and journal, as a save leaves them before its commit.
    const std::string archive = folder + "/Project.zvp";
    fs::copy_file(archive, archive + ".new");
    {
        FxDrawing drawing;
        drawing.content = "new content";
        CGraphicObjFileIO().Save(U(project.DrawingPath(1, "d0") + ".new"), &drawing, nullptr);
    }
    // Written by hand: each ".new" file is paired with the name it replaces, in the form the open
    // reads.
    const std::string journal = "1\nProject.zvp.new\nProject.zvp\n1\nScene-001/Drawing/d0.zvd.new\nScene-001/Drawing/d0.zvd\n";
    WriteText(folder + "/save.log", journal);
    // With the old archive still present, the open rolls back: old contents, and neither the
    // ".new" files nor the journal remain.
    EXPECT_EQ(Open(folder), old);
    EXPECT_FALSE(fs::exists(archive + ".new"));
    EXPECT_FALSE(fs::exists(project.DrawingPath(1, "d0") + ".new"));
    EXPECT_FALSE(fs::exists(folder + "/save.log"));

    // Now as a commit leaves them once it removed the old archive.
    fs::copy_file(archive, archive + ".new");
    {
        FxDrawing drawing;
        drawing.content = "new content";
        CGraphicObjFileIO().Save(U(project.DrawingPath(1, "d0") + ".new"), &drawing, nullptr);
    }
    // Removing the old archive is what turns the same journal into a roll-forward.
    fs::remove(archive);
    WriteText(folder + "/save.log", journal);
    auto expected = old;
    expected["1/d0"] = "new content";
    int result = 0;
    EXPECT_EQ(Open(folder, &result), expected);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(fs::exists(archive));
    EXPECT_FALSE(fs::exists(folder + "/save.log"));
}

// A journal that reached the disk ahead of some of the files it names, as a
// file system that reorders its writes may leave it after a power cut. The
// open keeps the old project, leaves no trace of the lost save, and says so.
TEST_F(ProjectStorage, JournalAheadOfItsFilesKeepsTheOldProjectAndSaysSo)
{
    struct Loss {
        const char* label;
        bool renamed;  // saved under a new project name
        // Deletes or truncates part of what the save wrote, once the journal is on disk.
        std::function<void(const FxProject&)> lose;
    };
    const auto archiveNew = [](const FxProject& p) { fs::remove(p.folder + "/" + p.name + ".zvp.new"); };
    const Loss losses[] = {
        {"the archive's new file", false, archiveNew},
        {"the archive's new file and a new scene folder", false,
         [archiveNew](const FxProject& p) {
             archiveNew(p);
             fs::remove_all(p.SceneFolder(4));
         }},
        {"the renamed archive's new file", true, archiveNew},
        {"a drawing's bytes", true, [](const FxProject& p) { fs::resize_file(p.DrawingPath(1, "d0") + ".new", 3); }},
        {"a drawing's new file", true, [](const FxProject& p) { fs::remove(p.DrawingPath(2, "d1") + ".new"); }},
    };
    // Every regular file in the folder, as full paths, so the final check also catches a leftover
    // ".new" file or journal.
    const auto plainFiles = [this] {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files.insert(entry.path().string());
        return files;
    };
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.label);
        // Each case starts from an empty folder and an empty panel, so the files and alerts of the
        // case before do not count.
        fs::remove_all(folder);
        panel.alerts.clear();
        FxProject project;
        Fill(project);
        project.folder = folder;
        ASSERT_EQ(DB_SaveProject(U(folder), project), 1);
        const auto old = project.Contents();
        const auto oldFiles = plainFiles();
        project.Put(1, "d0", "edited");
        project.Put(2, "d1", "edited too");
        project.Put(4, "d0", "in a new scene");
        if (loss.renamed)
            project.name = "Renamed";
        {
            // Stopped once the journal is stored, before the commit's first
            // removal.
            FaultyFileOps ops;
            ops.killOn = loss.renamed ? project.DrawingPath(1, "d0") : folder + "/Project.zvp";
            EXPECT_THROW(DB_SaveProject(U(folder), project), ProcessKilled);
        }
        ASSERT_TRUE(fs::exists(folder + "/save.log"));
        // The loss happens after the kill, as a power cut would leave the disk, and before the
        // next open.
        loss.lose(project);

        int result = 0;
        EXPECT_EQ(Open(folder, &result), old);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(openedName, "Project");
        // Exactly one alert, naming the journal: the open reports the lost save instead of opening
        // a mix of old and new files.
        ASSERT_EQ(panel.alerts.size(), 1u);
        EXPECT_NE(panel.alerts[0].message.find(folder + "/save.log"), std::string::npos) << panel.alerts[0].message;
        // No ".new" file or journal is left; the files are exactly those of the old project.
        EXPECT_EQ(plainFiles(), oldFiles);
    }
}

// A journal whose every file is complete is rolled forward, whether a new
// file is still at its ".new" path or already renamed into place.
TEST_F(ProjectStorage, JournalWithEveryFileCompleteIsRolledForwardWithoutAWord)
{
    FxProject project;
    Fill(project);
    project.folder = folder;
    ASSERT_EQ(DB_SaveProject(U(folder), project), 1);
    project.Put(1, "d0", "edited");
    project.Put(3, "d2", "edited too");
    // Stopped after the commit removed the old archive and renamed the last
    // drawing into place, before it renamed the first.
    const int step = StepOfSave(project, [](const FaultyFileOps::Step& s, const std::string& twin) {
        return s.kind == "move" && s.path == twin + "/Scene-001/Drawing/d0.zvd.new";
    });
    ASSERT_GE(step, 0);
    {
        FaultyFileOps ops;
        ops.killAt = step;
        EXPECT_THROW(DB_SaveProject(U(folder), project), ProcessKilled);
    }
    // The kill leaves a commit halfway done: d0's new file not yet moved, d2's already moved, the
    // journal still there and the old archive removed.
    ASSERT_TRUE(fs::exists(project.DrawingPath(1, "d0") + ".new"));
    ASSERT_FALSE(fs::exists(project.DrawingPath(3, "d2") + ".new"));
    ASSERT_TRUE(fs::exists(folder + "/save.log"));
    ASSERT_FALSE(fs::exists(folder + "/Project.zvp"));
    EXPECT_EQ(Open(folder), project.Contents());
    // Finishing a complete journal is not worth an alert.
    EXPECT_TRUE(panel.alerts.empty());
    EXPECT_FALSE(fs::exists(folder + "/save.log"));
}

TEST_F(ProjectStorage, FolderThatCannotBeCreatedAlertsAndWritesNothing)
{
    FxProject project;
    Fill(project);
    // The parent folders do not exist, so the project folder cannot be made.
    EXPECT_EQ(DB_SaveProject(U(scratch / "missing/parent/P.zvpd"), project), 0);
    ASSERT_EQ(panel.alerts.size(), 1u);
    EXPECT_EQ(panel.alerts[0].message, NSBundle_localizedString("DBM_UnableCreateDir"));
    // The failed save is not counted.
    EXPECT_EQ(project.savedCount, 0);
}

// A first save (or Save As) writes every drawing and folder anew; its
// flushes must not grow with them, or a large project takes many times a
// copy's time.
TEST_F(ProjectStorage, FirstSaveFlushesAsOftenForManyDrawingsAndScenesAsForFew)
{
    const auto flushesOfFirstSave = [](int32_t scenes, int drawingsPerScene) {
        ScratchFolder where;
        FxProject project;
        project.folder = where / "Project.zvpd";
        for (int32_t scene = 1; scene <= scenes; ++scene)
            for (int d = 0; d < drawingsPerScene; ++d)
                project.Put(scene, "d" + std::to_string(d), "drawing " + std::to_string(d));
        FaultyFileOps counting;
        // The flushes are left out, but the steps are still recorded, which the count below needs.
        counting.flush = false;
        EXPECT_EQ(DB_SaveProject(U(project.folder), project), 1);
        int flushes = 0;
        std::set<std::string> flushed;
        for (const FaultyFileOps::Step& step : counting.steps) {
            // Each flush step counts once, whether it covers one file or many.
            flushes += step.kind == "fsync" || step.kind == "fsyncdir" || step.kind == "syncfiles" ||
                       step.kind == "syncfolders";
            // `files` lists the files that one batch flush covers.
            flushed.insert(step.files.begin(), step.files.end());
        }
        // Every drawing is among the files flushed together.
        for (const auto& [id, scene] : project.scenes)
            for (const auto& [name, drawing] : scene)
                EXPECT_EQ(flushed.count(project.DrawingPath(id, name) + ".new"), 1u) << name;
        return flushes;
    };
    const int few = flushesOfFirstSave(2, 2);
    // Fifteen times the drawings or six times the scenes must give the same number of flushes.
    EXPECT_EQ(flushesOfFirstSave(2, 30), few);
    EXPECT_EQ(flushesOfFirstSave(12, 2), few);
}

TEST_F(ProjectStorage, NewFilesThatCannotBeFlushedFailTheSaveNamingOneAndKeepTheOldProject)
{
    FxProject project;
    Fill(project);
    project.folder = folder;
    ASSERT_EQ(DB_SaveProject(U(folder), project), 1);
    project.Put(1, "d0", "edited");
    project.Put(2, "d9", "added");
    std::string named;
    // Matching stops at the first flush of many files, so `named` keeps that step's path; the
    // assertion below rules out the case where nothing matched and it holds the last step's path.
    const int step = StepOfSave(project, [&named](const FaultyFileOps::Step& s, const std::string&) {
        named = s.path;
        return s.kind == "syncfiles";
    });
    ASSERT_GE(step, 0);
    const auto old = Open(folder);
    {
        FaultyFileOps ops;
        ops.failAt = step;
        EXPECT_EQ(DB_SaveProject(U(folder), project), 0);
    }
    ASSERT_EQ(panel.alerts.size(), 1u);
    const std::string file = fs::path(named).filename().string();
    // The alert is searched for the file's name only, not its full path.
    EXPECT_NE(panel.alerts[0].message.find(file), std::string::npos) << panel.alerts[0].message;
    EXPECT_FALSE(fs::exists(folder + "/save.log"));
    EXPECT_EQ(Open(folder), old);
}

TEST_F(ProjectStorage, DiskFlushOfManyFilesSucceedsForWrittenFilesAndNamesAMissingOne)
{
    const std::string a = scratch / "a.new", b = scratch / "b.new", missing = scratch / "gone.new";
    DB_FileOps& disk = DB_DiskFileOps();
    ASSERT_TRUE(disk.WriteFile(a, "first") && disk.WriteFile(b, "second"));
    std::string failing;
    EXPECT_TRUE(disk.SyncFiles({a, b}, &failing));
    // An empty list succeeds.
    EXPECT_TRUE(disk.SyncFiles({}, &failing));
    EXPECT_FALSE(disk.SyncFiles({a, missing, b}, &failing));
    // When one file of the list is missing the call fails, and `failing` names that file.
    EXPECT_EQ(failing, missing);
}

// The clean-up after a save removes only what this lists: a link or a
// folder of the user's must never be taken for a plain file.
TEST_F(ProjectStorage, DiskListsPlainFilesOnlyNotLinksOrFolders)
{
    DB_FileOps& disk = DB_DiskFileOps();
    ASSERT_TRUE(disk.WriteFile(scratch / "plain.zvd.new", "bytes"));
    fs::create_directory(scratch / "folder.zvd.new");
    fs::create_symlink(scratch / "plain.zvd.new", scratch / "link.zvd.new");
    fs::create_symlink(scratch / "nowhere", scratch / "dangling.zvd.new");
    ASSERT_EQ(::mkfifo((scratch / "pipe.zvd.new").c_str(), 0600), 0);
    // Names relative to the folder, not paths; only the regular file qualifies, not a folder, a
    // link to a file, a dangling link or a named pipe, though all have the same suffix.
    const std::vector<std::string> names = disk.ListPlainFiles(scratch.Path());
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), std::set<std::string>{"plain.zvd.new"});
}

// A move whose source is missing changes nothing, and a link moves as itself.
TEST_F(ProjectStorage, DiskMoveOfAMissingSourceFailsAndALinkMovesAsItself)
{
    DB_FileOps& disk = DB_DiskFileOps();
    EXPECT_FALSE(disk.Move(scratch / "missing.new", scratch / "missing"));
    // symlink_status looks at the name itself, so even a dangling link left at the target would be
    // caught.
    EXPECT_FALSE(fs::exists(fs::symlink_status(scratch / "missing")));
    fs::create_symlink(scratch / "nowhere", scratch / "dangling.new");
    // The dangling link moves although its target does not exist, so Move does not follow links.
    EXPECT_TRUE(disk.Move(scratch / "dangling.new", scratch / "dangling"));
    EXPECT_TRUE(fs::is_symlink(scratch / "dangling"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(scratch / "dangling.new")));
}

TEST_F(ProjectStorage, OpenOfAnEmptyPathFails)
{
    FxProject project;
    // An empty path makes the open return 0 rather than throw.
    EXPECT_EQ(DB_LoadProject(UT_String(), project), 0);
}

} // namespace
