/*
 * Tests of the file manager functions on scratch folders. Cases cover directory creation, moves
 * and copies that never replace, tree copies and comparison, link-aware sizes and dates, and moves
 * across file systems. They also cover recursive permission checks and the private temporary
 * folder. The cross-device tests find a writable folder on another file system and skip when there
 * is none. The permission cases run under RunUnprivileged.
 */
#include "FileManager/NSFileManagerRef.h"
#include "FileManager/NSTemporaryDirectory.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

NSFileManagerRef FM() { return NSFileManagerRef_defaultManager(); }

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

dev_t DeviceOf(const std::string& path)
{
    struct stat st {};
    // A failed stat gives device 0, which OtherDevice treats as unusable.
    return ::stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
}

// A folder on another file system than the scratch folders, if any.
std::string OtherDevice(const std::string& than)
{
    // A candidate must exist, sit on a different device from the given path and be writable.
    for (const char* candidate : {"/dev/shm", "/run", "/var/tmp"})
        if (DeviceOf(candidate) != 0 && DeviceOf(candidate) != DeviceOf(than) && ::access(candidate, W_OK) == 0)
            return candidate;
    return {};
}

} // namespace

TEST(FileManager, CreateDirectoryAnswersForWhatIsThere)
{
    ScratchFolder dir;
    const std::string file = dir.WriteFile("f", "x");
    // A directory that already exists counts as success.
    EXPECT_TRUE(NSFileManagerRef_createDirectoryAtPath(FM(), dir.Path()));
    EXPECT_FALSE(NSFileManagerRef_createDirectoryAtPath(FM(), file));
    // The missing parent is not created, so the call fails.
    EXPECT_FALSE(NSFileManagerRef_createDirectoryAtPath(FM(), dir / "no/such"));
    EXPECT_TRUE(NSFileManagerRef_createDirectoryAtPath(FM(), dir / "new"));
    EXPECT_TRUE(NSFileManagerRef_isDirectory(FM(), dir / "new"));
    EXPECT_FALSE(NSFileManagerRef_isDirectory(FM(), dir / "missing"));
    EXPECT_FALSE(NSFileManagerRef_isDirectory(FM(), file));
}

TEST(FileManager, MoveNeverReplaces)
{
    ScratchFolder dir;
    const std::string a = dir.WriteFile("a", "first"), b = dir.WriteFile("b", "second");
    ::mkdir((dir / "d1").c_str(), 0755);
    ::mkdir((dir / "d2").c_str(), 0755);
    // Moving or copying onto an existing file or directory fails and leaves both as they were.
    EXPECT_FALSE(NSFileManagerRef_movePath(FM(), a, b));
    EXPECT_FALSE(NSFileManagerRef_movePath(FM(), dir / "d1", dir / "d2"));
    EXPECT_FALSE(NSFileManagerRef_copyPath(FM(), a, b));
    EXPECT_EQ(ReadAll(a), "first");
    EXPECT_EQ(ReadAll(b), "second");
    EXPECT_TRUE(NSFileManagerRef_movePath(FM(), a, dir / "c"));
    EXPECT_FALSE(NSFileManagerRef_fileExistsAtPath(FM(), a));
    EXPECT_EQ(ReadAll(dir / "c"), "first");
}

TEST(FileManager, CopyRemoveAndCompareTrees)
{
    ScratchFolder dir;
    ::mkdir((dir / "t").c_str(), 0755);
    ::mkdir((dir / "t/sub").c_str(), 0755);
    dir.WriteFile("t/sub/x", "xyz");
    // The link's text is relative to its own folder, t.
    NSFileManagerRef_createSymbolicLinkAtPath(FM(), dir / "t/link", "sub/x");
    ASSERT_TRUE(NSFileManagerRef_copyPath(FM(), dir / "t", dir / "u"));
    EXPECT_TRUE(NSFileManagerRef_contentsEqualAtPath(FM(), dir / "t", dir / "u"));
    // The copy keeps the link as a link with the same text rather than following it.
    EXPECT_EQ(NSFileManagerRef_pathContentOfSymbolicLinkAtPath(FM(), dir / "u/link"), "sub/x");
    // Changing one byte of the copy is enough to make the trees unequal.
    dir.WriteFile("u/sub/x", "xyZ");
    EXPECT_FALSE(NSFileManagerRef_contentsEqualAtPath(FM(), dir / "t", dir / "u"));
    ASSERT_TRUE(NSFileManagerRef_linkPath(FM(), dir / "t", dir / "v"));
    EXPECT_TRUE(NSFileManagerRef_contentsEqualAtPath(FM(), dir / "t", dir / "v"));
    EXPECT_TRUE(NSFileManagerRef_removeFileAtPath(FM(), dir / "u"));
    EXPECT_FALSE(NSFileManagerRef_fileExistsAtPath(FM(), dir / "u"));
    // Removing the copy leaves the original tree intact.
    EXPECT_EQ(ReadAll(dir / "t/sub/x"), "xyz");
}

TEST(FileManager, DatesAndSizesDoNotFollowLinks)
{
    ScratchFolder dir;
    const std::string f = dir.WriteFile("f", "12345");
    NSFileManagerRef_createSymbolicLinkAtPath(FM(), dir / "l", "f");
    EXPECT_EQ(NSFileManagerRef_fileSize(FM(), f), 5u);
    // The size of a link is its own length: the text "f" is 1 byte.
    EXPECT_EQ(NSFileManagerRef_fileSize(FM(), dir / "l"), 1u);
    const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimensat(AT_FDCWD, f.c_str(), old, 0);
    const auto date = NSFileManagerRef_fileModificationDate(FM(), f);
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(date->time_since_epoch()).count(), 1000000000);
    // The link's own date is read, not the date of the file it names.
    EXPECT_NE(NSFileManagerRef_fileModificationDate(FM(), dir / "l"), date);
    EXPECT_FALSE(NSFileManagerRef_fileModificationDate(FM(), dir / "missing").has_value());
    EXPECT_GT(NSFileManagerRef_freeSpace(FM(), dir.Path()), 0);
    // A path that cannot be queried gives -1 free space.
    EXPECT_EQ(NSFileManagerRef_freeSpace(FM(), dir / "missing"), -1);
    EXPECT_EQ(NSFileManagerRef_contentsAtPath(FM(), f)->size(), 5u);
    EXPECT_FALSE(NSFileManagerRef_contentsAtPath(FM(), dir / "missing").has_value());
}

TEST(FileManager, MoveAcrossDevicesCopiesThenRemoves)
{
    ScratchFolder dir;
    const std::string other = OtherDevice(dir.Path());
    if (other.empty())
        GTEST_SKIP() << "no second file system";
    ::mkdir((dir / "tree").c_str(), 0755);
    dir.WriteFile("tree/a", "alpha");
    // The copy kept here is compared with the tree after the move.
    ASSERT_TRUE(NSFileManagerRef_copyPath(FM(), dir / "tree", dir / "keep"));
    // Adding the process id keeps target names in the shared folder apart between concurrent runs.
    const std::string target = other + "/quenlo-move-" + std::to_string(::getpid());
    ASSERT_TRUE(NSFileManagerRef_movePath(FM(), dir / "tree", target));
    EXPECT_FALSE(NSFileManagerRef_fileExistsAtPath(FM(), dir / "tree"));
    EXPECT_TRUE(NSFileManagerRef_contentsEqualAtPath(FM(), dir / "keep", target));
    NSFileManagerRef_removeFileAtPath(FM(), target);
}

// A failed removal that leaves the source in place stops the move: it
// fails and both copies remain.
TEST(FileManager, MoveAcrossDevicesStopsWhenSourceStays)
{
    ScratchFolder dir;
    const std::string other = OtherDevice(dir.Path());
    if (other.empty())
        GTEST_SKIP() << "no second file system";
    ::mkdir((dir / "locked").c_str(), 0777);
    dir.WriteFile("locked/f", "data");
    ::chmod((dir / "locked").c_str(), 0555);
    const std::string target = other + "/quenlo-move2-" + std::to_string(::getpid());
    ::mkdir(target.c_str(), 0777);
    ::chmod(target.c_str(), 0777);
    const std::string answer = RunUnprivileged([&] {
        return std::string(NSFileManagerRef_movePath(FM(), dir / "locked/f", target + "/f") ? "moved" : "failed");
    });
    // If the target turns out to be on the scratch folder's device, no copy across devices took
    // place, and the test is skipped.
    if (DeviceOf(target) == DeviceOf(dir.Path()))
        GTEST_SKIP();
    EXPECT_EQ(answer, "failed");
    EXPECT_EQ(ReadAll(dir / "locked/f"), "data");
    EXPECT_EQ(ReadAll(target + "/f"), "data");
    NSFileManagerRef_removeFileAtPath(FM(), target);
}

TEST(FileManager, RecursiveTestsOfAMissingPathPass)
{
    ScratchFolder dir;
    std::string failing = "stale";
    EXPECT_TRUE(NSFileManagerRef_isRecursivelyDeletable(FM(), dir / "missing", &failing));
    // A passing check clears the failing path to empty.
    EXPECT_EQ(failing, "");
    EXPECT_TRUE(NSFileManagerRef_isRecursivelyReadableFileAtPath(FM(), dir / "missing"));
    EXPECT_TRUE(NSFileManagerRef_isRecursivelyWritableFileAtPath(FM(), dir / "missing"));
}

// Tree: top/ a-open/ { ok }, b/ { inner/ (0555) { deep } }; shut/ (0600);
// ro-file (0444). Checked as an account without privileges that owns none
// of it.
TEST(FileManager, RecursiveTestsReportTheDeepestFailure)
{
    ScratchFolder dir;
    for (const char* folder : {"top", "top/a-open", "top/b", "top/b/inner"})
        ::mkdir((dir / folder).c_str(), 0777);
    for (const char* folder : {"top", "top/a-open", "top/b"})
        ::chmod((dir / folder).c_str(), 0777);
    dir.WriteFile("top/a-open/ok", "1");
    dir.WriteFile("top/b/inner/deep", "2");
    ::chmod((dir / "top/a-open/ok").c_str(), 0666);
    ::chmod((dir / "top/b/inner/deep").c_str(), 0666);
    ::chmod((dir / "top/b/inner").c_str(), 0555);
    ::mkdir((dir / "shut").c_str(), 0600);
    dir.WriteFile("ro-file", "3");
    ::chmod((dir / "ro-file").c_str(), 0444);

    const std::string answer = RunUnprivileged([&] {
        std::string out, failing;
        // Strips the scratch folder and its slash. The min keeps substr in range when the failing
        // path is empty.
        auto rel = [&](const std::string& p) { return p.substr(std::min(p.size(), dir.Path().size() + 1)); };
        for (const char* path : {"top/a-open", "top", "shut"}) {
            out += NSFileManagerRef_isRecursivelyDeletable(FM(), dir / path, &failing) ? "T" : "F";
            out += std::string(1, '[').append(rel(failing)).append("] ");
        }
        out += NSFileManagerRef_isRecursivelyWritableFileAtPath(FM(), dir / "ro-file") ? "T" : "F";
        out += NSFileManagerRef_isRecursivelyWritableFileAtPath(FM(), dir / "top") ? "T" : "F";
        out += NSFileManagerRef_isRecursivelyReadableFileAtPath(FM(), dir / "top") ? "T" : "F";
        return out;
    });
    // a-open passes. top fails at deep, which cannot be removed from the 0555 inner folder. shut
    // fails at itself, since mode 0600 gives no search permission. ro-file is not writable, while
    // top still reads as writable and readable.
    EXPECT_EQ(answer, "T[] F[top/b/inner/deep] F[shut] FTT");
}

TEST(FileManager, TemporaryFolderIsPrivate)
{
    ScratchFolder dir;
    const char* savedCache = std::getenv("XDG_CACHE_HOME");
    const char* savedTmp = std::getenv("TMPDIR");
    // The values are copied, since setenv may invalidate the pointers getenv returned.
    const std::string keepCache = savedCache ? savedCache : "", keepTmp = savedTmp ? savedTmp : "";
    ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    ::setenv("TMPDIR", (dir / "shared").c_str(), 1);
    ::mkdir((dir / "shared").c_str(), 0777);

    const std::string path = NSTemporaryDirectory();
    // With XDG_CACHE_HOME set, the folder goes under it and is made with mode 0700.
    EXPECT_EQ(path, dir / "cache/Quenlo/tmp");
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A folder planted as a link elsewhere is not used.
    NSFileManagerRef_removeFileAtPath(FM(), path);
    ::symlink((dir / "shared").c_str(), path.c_str());
    // Once that path is a link, the folder falls back to TMPDIR, named with the effective user id.
    EXPECT_EQ(NSTemporaryDirectory(), dir / "shared/quenlo-" + std::to_string(::geteuid()));

    // The environment is put back as it was, including unsetting variables that were absent.
    if (savedCache) ::setenv("XDG_CACHE_HOME", keepCache.c_str(), 1); else ::unsetenv("XDG_CACHE_HOME");
    if (savedTmp) ::setenv("TMPDIR", keepTmp.c_str(), 1); else ::unsetenv("TMPDIR");
}
