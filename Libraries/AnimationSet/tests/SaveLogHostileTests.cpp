/*
 * Plants hostile save.log journals in a project folder and checks that loading and saving the
 * project leave a sibling "victim" tree unchanged. SetUp builds the victim folder with files, a
 * bait file and a subfolder. It saves a one-drawing project, points the folder's "link" entry at
 * the victim and snapshots the victim with TreeOf. Check writes the journal before the load and
 * again before the save, so the save meets it whatever the load did with it, and compares the
 * snapshot after each step. The two tests feed it hand-written entries and truncated or
 * byte-flipped copies of one journal.
 */
#include "support/StorageTestSupport.h"

#include "ScratchFolder.h"
#include "Storage/DB_ProjectStorage.h"

#include <gtest/gtest.h>
#include <random>

// A "save.log" found in a project folder is outside input: whatever it says,
// opening or saving the project touches nothing outside the folder.

namespace {

namespace fs = std::filesystem;


class HostileJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStorageFixtures();
        fs::create_directories(victim + "/inner");
        WriteText(victim + "/precious.txt", "keep");
        WriteText(victim + "/inner/deep.txt", "keep too");
        WriteText(victim + "/bait.new", "planted");
        project.folder = folder;
        project.Put(1, "d0", "content");
        ASSERT_EQ(DB_SaveProject(U(folder), project), 1);
        // The link points at the victim, so an entry that walks through "link" reaches outside the
        // folder by a path that names only a folder entry.
        fs::create_directory_symlink(victim, folder + "/link");
        // The snapshot is taken after all setup, so any later difference can only come from the
        // journal.
        before = TreeOf(victim);
    }

    // Opens and saves with the journal in place; the victim must not change.
    void Check(const std::string& journal, const std::string& label)
    {
        WriteText(folder + "/save.log", journal);
        FxProject opened;
        // A load may refuse the journal with a DB_Exception; only the victim's state is judged
        // here.
        try {
            DB_LoadProject(U(folder), opened);
        } catch (const DB_Exception&) {
        }
        EXPECT_EQ(TreeOf(victim), before) << label;
        WriteText(folder + "/save.log", journal);
        project.Put(1, "d0", "edited");
        DB_SaveProject(U(folder), project);
        EXPECT_EQ(TreeOf(victim), before) << label;
        // Removed so no journal is left in the folder once the case ends.
        fs::remove(folder + "/save.log");
    }

    ScratchFolder scratch;
    const std::string victim = scratch / "victim";
    const std::string folder = scratch / "Project.zvpd";
    FxProject project;
    RecordingAlertPanel panel;
    std::map<std::string, std::string> before;
};

TEST_F(HostileJournal, EntriesNamingPathsOutsideTheFolderAreNeverActedOn)
{
    const std::string v = victim;
    const std::string f = folder;
    // Each journal uses the stored form: an operation number line, then a first-path line and a
    // second-path line; removals leave the first path empty.
    const std::pair<const char*, std::string> cases[] = {
        {"remove outside", "3\n\n" + v + "/precious.txt\n"},
        {"remove outside folder", "4\n\n" + v + "\n"},
        {"remove through dot-dot", "3\n\n" + f + "/../victim/precious.txt\n"},
        {"remove relative dot-dot", "3\n\n../victim/precious.txt\n"},
        {"remove through a link", "3\n\nlink/precious.txt\n"},
        {"remove folder through a link", "4\n\nlink/inner\n"},
        {"remove the link's target", "4\n\nlink\n"},
        {"new file from outside", "1\n" + v + "/bait.new\n" + f + "/Project.zvp\n"},
        {"new file onto outside", "1\n" + v + "/precious.txt.new\n" + v + "/precious.txt\n"},
        {"new file not beside its target", "1\n" + f + "/Project.zvp\n" + f + "/x\n"},
        {"rename outside in", "2\n" + v + "/precious.txt\n" + f + "/stolen\n"},
        {"rename inside out", "2\n" + f + "/Project.zvp\n" + v + "/planted\n"},
        {"valid then hostile", "3\n\nScene-001/Drawing/d0.zvd\n3\n\n" + v + "/precious.txt\n"},
        {"archive gone then hostile", "1\nProject.zvp.new\nProject.zvp\n4\n\n" + v + "/inner\n"},
        {"removal with a first path", "3\n" + v + "/precious.txt\n" + f + "/x\n"},
        {"nul in path", std::string("3\n\n") + f + "/x" + std::string(1, '\0') + "/../../victim/precious.txt\n"},
        {"remove the folder itself", "4\n\n" + f + "\n"},
        {"remove the folder by dot", "4\n\n.\n"},
        {"remove root", "4\n\n/\n"},
        {"huge operation", "99999999999999999999\n\n" + v + "\n"},
        {"negative operation", "-3\n\n" + v + "/precious.txt\n"},
        {"long path", "3\n\n" + std::string(100000, 'a') + "\n"},
    };
    for (const auto& [label, journal] : cases)
        Check(journal, label);
}

TEST_F(HostileJournal, RandomBytesAndTruncationsTouchNothingOutside)
{
    // A fixed seed keeps the byte flips, and so any failing round, repeatable.
    std::mt19937 random(1234);
    const std::string base = "1\nProject.zvp.new\nProject.zvp\n3\n\n" + victim + "/precious.txt\n4\n\nlink/inner\n";
    // Every third prefix, from empty to the whole journal, stands for a write cut short at that
    // byte; for example, cut 2 leaves just "1\n".
    for (size_t cut = 0; cut <= base.size(); cut += 3)
        Check(base.substr(0, cut), "cut at " + std::to_string(cut));
    for (int round = 0; round < 40; ++round) {
        std::string journal = base;
        for (int flips = 0; flips < 4; ++flips)
            journal[random() % journal.size()] = static_cast<char>(random() % 256);
        Check(journal, "round " + std::to_string(round));
    }
}

} // namespace
