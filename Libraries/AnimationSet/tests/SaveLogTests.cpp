/*
 * Exercises DB_SaveLog, the journal of file operations a save records, along with the error list
 * and localized message helpers. The tests follow a journal through its life. Entries are added
 * with AddNewFile, AddRename, AddRemoveFile and AddRemoveFolder, then written to text and read
 * back. They are checked with IsConfinedTo and NamesCompleteFiles, then applied with CanCommit,
 * Commit and RenameNewFiles, or undone with Rollback. FaultyFileOps makes a file look locked, and
 * failures land in whichever DB_ErrorList is current, which each test clears again.
 */
#include "support/StorageTestSupport.h"

#include "Bundle/NSBundleRef.h"
#include "FileUtils/DB_DeleteFolder.h"
#include "ScratchFolder.h"
#include "Storage/DB_ErrorList.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// One Read case: the journal text, whether Read must return 1, and the entry count expected when
// it does.
struct ReadCase {
    const char* text;
    bool ok;
    size_t entries;
};

TEST(SaveLog, ReadsOnlyWholeEntriesOfKnownOperations)
{
    // One bad entry fails the whole file: operations outside 1 to 4, a missing or non-numeric
    // operation, and a trailing entry without its path lines are all refused. The first case shows
    // the final newline is optional, and empty text reads as zero entries.
    const ReadCase cases[] = {
        {"2\n/a\n/b", true, 1},        {"2\n/a\n/b\n", true, 1},   {"", true, 0},
        {"0\n/a\n/b\n", false, 0},     {"5\n/a\n/b\n", false, 0},  {"x\n/a\n/b\n", false, 0},
        {"\n/a\n/b\n", false, 0},      {"1\n", false, 0},          {"1\n/a.new\n", false, 0},
        {"3\n\n/a\n4\n\n/d\n", true, 2}, {"2\n/a\n/b\n7", false, 0},
        // What follows the number is ignored, but for a new file's length
        // and digest.
        {"1 12 00000000000000ab\n/a.new\n/a\n", true, 1}, {"1 12 abc\n/a.new\n/a\n", true, 1},
        {"2 12 00000000000000ab\n/a\n/b\n", true, 1},   {"1x\n/a.new\n/a\n", true, 1},
    };
    ScratchFolder scratch;
    for (const ReadCase& c : cases) {
        const std::string path = scratch.WriteFile("save.log", c.text);
        DB_SaveLog log;
        EXPECT_EQ(log.Read(U(path)), c.ok ? 1 : 0) << c.text;
        if (c.ok) {
            EXPECT_EQ(log.GetEntries().size(), c.entries) << c.text;
        }
    }
    // A file that is not there counts as a failed read, unlike an empty one.
    DB_SaveLog missing;
    EXPECT_EQ(missing.Read(U(scratch / "none")), 0);
}

TEST(SaveLog, WriteStoresPathsInsideItsFolderRelativelyAndReadsThemBack)
{
    ScratchFolder scratch;
    DB_SaveLog log;
    // AddNewFile returns the path the save must write to: the final path with ".new" appended.
    EXPECT_EQ(log.AddNewFile(U(scratch / "P.zvp")).str(), scratch / "P.zvp.new");
    log.AddRename(U(scratch / "a"), U(scratch / "b"));
    log.AddRemoveFile(U(scratch / "Scene-001/Drawing/x.zvd"));
    log.AddRemoveFolder(U(scratch / "Scene-002"));
    ASSERT_EQ(log.Write(U(scratch / "save.log")), 1);
    // Paths inside the journal's folder are stored relative to it, and the operations come out as
    // 1 new file, 2 rename, 3 remove file, 4 remove folder, each removal with an empty first-path
    // line.
    EXPECT_EQ(ReadText(scratch / "save.log"),
              "1\nP.zvp.new\nP.zvp\n2\na\nb\n3\n\nScene-001/Drawing/x.zvd\n4\n\nScene-002\n");
    // Write leaves no save.log.new beside the journal.
    EXPECT_FALSE(std::filesystem::exists(scratch / "save.log.new"));

    DB_SaveLog read;
    ASSERT_EQ(read.Read(U(scratch / "save.log")), 1);
    ASSERT_EQ(read.GetEntries().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(read.GetEntries()[i].operation, log.GetEntries()[i].operation);
        EXPECT_EQ(read.GetEntries()[i].first.str(), log.GetEntries()[i].first.str());
        EXPECT_EQ(read.GetEntries()[i].second.str(), log.GetEntries()[i].second.str());
    }
    // Relative paths read back are confined to the folder the journal was written in.
    EXPECT_TRUE(read.IsConfinedTo(U(scratch.Path())));
}

// A new file's written bytes go into the journal as its length and digest,
// which tell its complete bytes from any others, wherever the file stands.
TEST(SaveLog, NewFilesCarryTheirLengthAndDigestAcrossWriteAndRead)
{
    ScratchFolder scratch;
    DB_SaveLog log;
    const std::string newPath = log.AddNewFile(U(scratch / "P.zvp")).str();
    // The second note names a path with no entry, and the check below shows it adds nothing to the
    // journal.
    log.NoteWritten(newPath, "the new archive");
    log.NoteWritten(scratch / "elsewhere", "ignored");
    ASSERT_EQ(log.Write(U(scratch / "save.log")), 1);
    const std::string text = ReadText(scratch / "save.log");
    // Compared by length only: the operation, the 15 bytes of "the new archive" and a 16-digit
    // digest; for example, "1 15 0123456789abcdef" is 21 characters.
    EXPECT_EQ(text.substr(0, text.find('\n')).size(), std::string("1 15 0123456789abcdef").size()) << text;

    DB_SaveLog read;
    ASSERT_EQ(read.Read(U(scratch / "save.log")), 1);
    ASSERT_EQ(read.GetEntries().size(), 1u);
    const DB_SaveLog::Entry& entry = read.GetEntries()[0];
    EXPECT_TRUE(entry.hasDigest);
    EXPECT_EQ(entry.size, 15u);
    EXPECT_EQ(entry.digest, log.GetEntries()[0].digest);
    // Only that exact form is a digest.
    for (const char* line : {"1 15 00000000000000AB", "1 15 abc", "1 15", "1 x 00000000000000ab",
                             "1 15 00000000000000ab ", "1  15 00000000000000ab"}) {
        WriteText(scratch / "odd.log", std::string(line) + "\nP.zvp.new\nP.zvp\n");
        DB_SaveLog odd;
        // Each odd line still reads as a new-file entry; only the digest is dropped.
        ASSERT_EQ(odd.Read(U(scratch / "odd.log")), 1) << line;
        EXPECT_FALSE(odd.GetEntries()[0].hasDigest) << line;
    }

    struct Case {
        const char* atNew;
        const char* atFinal;
        bool complete;
    };
    // Complete means the full written bytes stand at the new path or at the final path; a
    // shortened copy, a one-byte change or no file at all fails.
    const Case cases[] = {
        {"the new archive", "the old archive", true}, {nullptr, "the new archive", true},
        {nullptr, "the old archive", false},          {"the new archiv", "the old archive", false},
        {"the new archivE", nullptr, false},          {nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        // Both files are cleared so each case sees only what it writes itself.
        std::filesystem::remove(newPath);
        std::filesystem::remove(scratch / "P.zvp");
        if (c.atNew)
            WriteText(newPath, c.atNew);
        if (c.atFinal)
            WriteText(scratch / "P.zvp", c.atFinal);
        EXPECT_EQ(read.NamesCompleteFiles(), c.complete)
            << (c.atNew ? c.atNew : "-") << " / " << (c.atFinal ? c.atFinal : "-");
    }
}

TEST(SaveLog, CommitWithoutOldFilesRenamesEveryNewFileAndMissingSourcesCountAsDone)
{
    ScratchFolder scratch;
    DB_SaveLog log;
    WriteText(log.AddNewFile(U(scratch / "a")).str(), "A");
    WriteText(log.AddNewFile(U(scratch / "b")).str(), "B");
    // The rename's source never exists; Commit is expected to treat it as already done.
    log.AddRename(U(scratch / "gone"), U(scratch / "c"));
    EXPECT_EQ(log.CanCommit(), 1);
    EXPECT_EQ(log.Commit(), 1);
    // RenameNewFiles then moves each .new file onto its final path, and neither final path existed
    // before.
    EXPECT_EQ(log.RenameNewFiles(), 1);
    EXPECT_EQ(ReadText(scratch / "a"), "A");
    EXPECT_EQ(ReadText(scratch / "b"), "B");
    EXPECT_FALSE(std::filesystem::exists(scratch / "a.new"));
}

TEST(SaveLog, ResumedCommitKeepsFilesAlreadyRenamedIn)
{
    ScratchFolder scratch;
    scratch.WriteFile("d.zvd", "old");
    DB_SaveLog log;
    WriteText(log.AddNewFile(U(scratch / "d.zvd")).str(), "new");
    // Recorded as dropped and written again within one save.
    log.AddRemoveFile(U(scratch / "d.zvd"));
    // After this first run, d.zvd already holds the new bytes and d.zvd.new is gone; the second
    // run must keep them.
    ASSERT_EQ(log.Commit(), 1);
    ASSERT_EQ(log.RenameNewFiles(), 1);
    ASSERT_EQ(ReadText(scratch / "d.zvd"), "new");
    // Run again, as an open does after an interruption.
    EXPECT_EQ(log.Commit(), 1);
    EXPECT_EQ(log.RenameNewFiles(), 1);
    EXPECT_EQ(ReadText(scratch / "d.zvd"), "new");
}

TEST(SaveLog, LockedOldFileFailsTheCheckAndChangesNothing)
{
    ScratchFolder scratch;
    scratch.WriteFile("a", "old");
    FaultyFileOps ops;
    // With "a" marked locked, the check must fail before any file step is taken, which the
    // StepCount of 0 below confirms.
    ops.locked.insert(scratch / "a");
    DB_ErrorList errors;
    // The error list is current only around Commit, so its failure message is collected here and
    // later code sees no list.
    DB_SetCurrentErrorList(&errors);
    DB_SaveLog log;
    WriteText(log.AddNewFile(U(scratch / "a")).str(), "new");
    EXPECT_EQ(log.Commit(), 0);
    DB_SetCurrentErrorList(nullptr);
    EXPECT_TRUE(errors.CommitCheckFailed());
    ASSERT_EQ(errors.GetLines().size(), 1u);
    EXPECT_NE(errors.GetLines()[0].str().find(scratch / "a"), std::string::npos);
    EXPECT_EQ(ReadText(scratch / "a"), "old");
    EXPECT_EQ(ops.StepCount(), 0);
    // Rollback after the failed check removes the a.new that was written.
    EXPECT_EQ(log.Rollback(), 1);
    EXPECT_FALSE(std::filesystem::exists(scratch / "a.new"));
}

TEST(SaveLog, ConfinementRejectsEntriesReachingOutsideTheFolder)
{
    ScratchFolder scratch;
    const std::string project = scratch / "P.zvpd";
    std::filesystem::create_directories(project);
    // The link points back at the scratch root, so project/link/outside names a path outside the
    // project.
    std::filesystem::create_directory_symlink(scratch.Path(), project + "/link");
    const std::string in = project + "/a";
    struct Case {
        int op;
        std::string first, second;
        bool ok;
    } cases[] = {
        {1, in + ".new", in, true},
        {1, scratch / "x.new", in, false},       // new file not beside its final path
        {1, in + ".tmp", in, false},
        {2, scratch / "outside", in, false},
        {2, in, scratch / "outside", false},
        {3, "", scratch / "outside", false},
        {3, "", project + "/../outside", false},
        {3, "", project + "/link/outside", false}, // through a link
        {4, "", project, false},                  // the folder itself
        {4, "", project + "/.", false},
        {3, in, in + "2", false},                 // removals carry no first path
        {3, "", "../outside", false},            // relative to the folder
        {3, "", "Scene-001/x.zvd", true},
    };
    for (const Case& c : cases) {
        DB_SaveLog log;
        // Each case is written as one journal entry and read back, so confinement is judged on
        // paths exactly as Read returns them.
        const std::string text = std::to_string(c.op) + "\n" + c.first + "\n" + c.second + "\n";
        WriteText(project + "/save.log", text);
        ASSERT_EQ(log.Read(U(project + "/save.log")), 1) << text;
        EXPECT_EQ(log.IsConfinedTo(U(project)), c.ok) << text;
    }
}

TEST(ErrorList, ShowsElevenLinesThenTheMoreErrorsText)
{
    RecordingAlertPanel panel;
    const std::string more = NSBundle_localizedString("DB_MORE_ERRORS");
    // With 10 lines, all show; with 11, the more-errors text follows the eleventh line; with 12,
    // eleven lines show and then that text.
    for (int count : {10, 11, 12}) {
        DB_ErrorList errors;
        for (int i = 1; i <= count; ++i)
            errors.Add(U("line " + std::to_string(i)));
        errors.Show(U("Title"));
        std::string expected;
        for (int i = 1; i <= std::min(count, 11); ++i)
            expected += "line " + std::to_string(i) + "\n";
        if (count >= 11)
            expected += more;
        EXPECT_EQ(panel.alerts.back().message, expected) << count;
        EXPECT_EQ(panel.alerts.back().title, "Title");
    }
    // Each Show records one alert on the panel, so three in all.
    EXPECT_EQ(panel.alerts.size(), 3u);
}

TEST(ErrorList, CollectsFolderRemovalFailuresWhileCurrent)
{
    ScratchFolder scratch;
    const std::string folder = scratch / "F";
    std::filesystem::create_directories(folder + "/inner");
    // A folder with mode 0555 forbids removing its entries, so deleting "inner" fails; the work
    // runs unprivileged because a superuser would bypass the permission.
    const std::string reported = RunUnprivileged([&] {
        ::chmod(folder.c_str(), 0555);
        DB_ErrorList errors;
        DB_SetCurrentErrorList(&errors);
        const int result = DB_DeleteFolder(U(folder));
        DB_SetCurrentErrorList(nullptr);
        // The result and the first error line come back as one string, so the checks run outside
        // the unprivileged block.
        return std::to_string(result) + ":" + (errors.IsEmpty() ? "" : errors.GetLines()[0].str());
    });
    EXPECT_EQ(reported.substr(0, 2), "0:");
    EXPECT_NE(reported.find(folder), std::string::npos) << reported;
    // Clearing the current list also leaves no file error reporter set.
    EXPECT_EQ(DB_GetFileErrorReporter(), nullptr);
}

TEST(LocalizedMessage, FillsPlaceHoldersInOrderWithoutReadingArgumentsAsFormats)
{
    // The first argument holds %s and %n; the checks show it appears literally and ahead of the
    // second, so arguments are never expanded as formats.
    const UT_String text = DB_LocalizedMessage("DB_UNABLE_TO_RENAME_FILE", U("/a%s%n"), U("/b"));
    EXPECT_NE(text.str().find("/a%s%n"), std::string::npos);
    EXPECT_NE(text.str().find("/b"), std::string::npos);
    EXPECT_LT(text.str().find("/a%s%n"), text.str().find("/b"));
}

} // namespace
