/*
 * Exercises the file utility layer against real files in a scratch folder. It covers path text,
 * existence and access checks, folder creation, temporary names and folders, copying, name rules,
 * links, packages, file-time conversion, find-data records and folder deletion. Each test builds
 * its fixture with POSIX calls, calls the utility, then checks both the returned value and what is
 * left on disk. Tests that must run without privileges do their calls inside a lambda passed to
 * RunUnprivileged and compare the string it returns. The folder-deletion test also shares a global
 * string with an error-reporter callback.
 */
#include "FileUtils/DB_DeleteFolder.h"
#include "FileUtils/FileUtils.h"
#include "FileUtils/UT_FileUtils.h"
#include "FileUtils/UT_FindData.h"
#include "FileManager/NSTemporaryDirectory.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets both access and modification time of path to the same whole second. AT_FDCWD resolves a
// relative path against the working directory, and flag 0 follows a final symbolic link.
void SetModified(const std::string& path, time_t seconds)
{
    // The first entry is the access time, the second the modification time; both get zero
    // nanoseconds.
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Uses lstat, so a symbolic link counts as present even when its target is missing; a dangling
// link answers true.
bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Reads count bytes at at as an unsigned little-endian number, walking from the highest byte down
// and shifting 8 bits per step: bytes 05 00 00 00 with count 4 give 5, and count 0 gives 0.
std::uint64_t LittleEndian(const std::uint8_t* at, int count)
{
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | at[i];
    return value;
}

} // namespace

// Each row checks four helpers against one path, with "wav" as the new extension. The rows show
// that a trailing slash is dropped before splitting, a leading dot starts a title rather than an
// extension, and only a dot after the final slash counts. The root path maps to itself for all
// helpers but the extension.
TEST(FileUtils, PathTexts)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* title;
        const char* parent;
        const char* replaced; // extension "wav"
    } cases[] = {
        {"/a/b/c.txt", "txt", "c", "/a/b", "/a/b/c.wav"},
        {"/a/b/", "", "b", "/a", "/a/b.wav"},
        {"/a.d/b", "", "b", "/a.d", "/a.d/b.wav"},
        {"/x/.hidden", "", ".hidden", "/x", "/x/.hidden.wav"},
        {"/x/.cfg.txt", "txt", ".cfg", "/x", "/x/.cfg.wav"},
        {"name.tar.gz", "gz", "name.tar", "", "name.tar.wav"},
        {"/top", "", "top", "/", "/top.wav"},
        {"/", "", "/", "/", "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileUtils_GetPathExtension(c.path), c.extension);
        EXPECT_EQ(FileUtils_GetLastPathComponent(c.path, false), c.title);
        EXPECT_EQ(FileUtils_DeleteLastPathComponent(c.path), c.parent);
        EXPECT_EQ(FileUtils_ReplacePathExtension(c.path, "wav"), c.replaced);
    }
    // With true as the second argument the extension stays in the last component.
    EXPECT_EQ(FileUtils_GetLastPathComponent("/a/c.txt", true), "c.txt");
    EXPECT_EQ(FileUtils_AddTrailingSlash("/a"), "/a/");
    EXPECT_EQ(FileUtils_AddTrailingSlash("/a/"), "/a/");
    // Both "." and ".." segments are resolved and the trailing slash is dropped.
    EXPECT_EQ(FileUtils_StandardizePath("/a/./b/../c/"), "/a/c");
    // The UT_String wrappers give the same title and replaced extension as the std::string
    // helpers.
    EXPECT_STREQ(UT_GetFileTitle(UT_String("/p/s.zvp"), false).c_str(), "s");
    EXPECT_STREQ(UT_ReplaceExtension(UT_String("/p/s.zvp"), UT_String("new")).c_str(), "/p/s.new");
}

// These expectations hold only if ".." is applied to the path text before the lookup, since the
// kernel alone would fail on the missing folder in "missing/../f".
TEST(FileUtils, FileExistsResolvesParentFolders)
{
    ScratchFolder dir;
    dir.WriteFile("f", "");
    EXPECT_TRUE(FileUtils_FileExists(dir / "missing/../f"));
    EXPECT_FALSE(FileUtils_FileExists(dir / "f/../missing"));
}

// Text after the last slash is taken as a file name: "a/b/c.zvx" makes a and b but not c.zvx,
// while a trailing slash makes "d" a folder as well.
TEST(FileUtils, CreateFoldersMakesEveryMissingFolderAndTheLastOnlyWithASlash)
{
    ScratchFolder dir;
    UT_CreateFolders(UT_String(dir / "a/b/c.zvx"));
    // Passes whether a/b came out as a link or as a plain entry.
    EXPECT_TRUE(FileUtils_IsAliasFile(dir / "a/b", nullptr) || Exists(dir / "a/b"));
    EXPECT_FALSE(Exists(dir / "a/b/c.zvx"));
    UT_CreateFolders(UT_String(dir / "a/b/d/"));
    struct stat st;
    ASSERT_EQ(::stat((dir / "a/b/d").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // A file in the way stays a file, and nothing is said.
    dir.WriteFile("f", "x");
    UT_CreateFolders(UT_String(dir / "f/g/"));
    EXPECT_FALSE(Exists(dir / "f/g"));

    // The folder is accepted with or without a trailing slash. On this file system "F" does not
    // match "f", and a dangling link counts as present.
    EXPECT_TRUE(UT_FileExistsInFolder(UT_String(dir.Path()), "f"));
    EXPECT_TRUE(UT_FileExistsInFolder(UT_String(dir.Path() + "/"), "f"));
    EXPECT_FALSE(UT_FileExistsInFolder(UT_String(dir.Path()), "F"));
    ASSERT_EQ(::symlink("nowhere", (dir / "dangling").c_str()), 0);
    EXPECT_TRUE(UT_FileExistsInFolder(UT_String(dir.Path()), "dangling"));
}

// Access answers as a table: writable, marked read-only, missing, a link to
// nothing, folders; with the skip flag nothing is looked at.
TEST(FileUtils, CheckFileAccessAnswersByPermissionAndPresence)
{
    ScratchFolder dir;
    dir.WriteFile("open.txt", "x");
    dir.WriteFile("locked.txt", "x");
    ASSERT_EQ(::chmod((dir / "locked.txt").c_str(), 0444), 0);
    // Mode 0555 leaves the folder readable but not writable. It is set back to 0755 at the end so
    // the scratch folder can be cleared.
    ASSERT_EQ(::mkdir((dir / "shut").c_str(), 0555), 0);
    ASSERT_EQ(::mkdir((dir / "room").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("nowhere", (dir / "dangling").c_str()), 0);
    ASSERT_EQ(::symlink("open.txt", (dir / "alias").c_str()), 0);
    // Expected codes are 0 for the writable file, the writable folder and the link to the writable
    // file. They are 1 for the 0444 file and the 0555 folder, and 2 for a missing name or a
    // dangling link. With skip true each name answers 0.
    const struct {
        const char* name;
        bool skip;
        int answer;
    } cases[] = {
        {"open.txt", false, 0}, {"locked.txt", false, 1}, {"missing", false, 2}, {"dangling", false, 2},
        {"alias", false, 0},    {"shut", false, 1},       {"room", false, 0},    {"missing", true, 0},
        {"locked.txt", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.skip ? " skipped" : ""));
        EXPECT_EQ(UT_CheckFileAccess(UT_String(dir / c.name), c.skip), c.answer);
    }
    ::chmod((dir / "shut").c_str(), 0755);
}

// The creation check never opens a file of the folder (a user's own "tmp"
// keeps its bytes and date) and leaves nothing behind.
TEST(FileUtils, CanCreateInFolderLeavesTheFolderAsItWas)
{
    ScratchFolder dir;
    ASSERT_EQ(::mkdir((dir / "docs").c_str(), 0755), 0);
    dir.WriteFile("docs/tmp", "the user's own notes");
    ::chmod((dir / "docs/tmp").c_str(), 0666);
    // An old date and mode 0666 make any rewrite or replacement of tmp show up in the checks at
    // the end.
    SetModified(dir / "docs/tmp", 1000000000);
    dir.WriteFile("plain", "x");
    // Lists every entry, "." and ".." included, sorted so that two listings compare regardless of
    // readdir order; a folder that cannot be opened gives an empty list.
    const auto listing = [&](const std::string& folder) {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(folder.c_str())) {
            while (dirent* e = ::readdir(d))
                names.push_back(e->d_name);
            ::closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = listing(dir / "docs");

    const struct {
        std::string folder;
        bool skip;
        bool answer;
    } cases[] = {
        {dir / "docs", false, true},     {dir / "docs/", false, true}, {dir / "missing", false, false},
        {dir / "plain", false, false},   {dir / "missing", true, true}, {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder + (c.skip ? " skipped" : ""));
        EXPECT_EQ(UT_CanCreateInFolder(UT_String(c.folder), c.skip), c.answer);
    }
    // An unchanged listing shows that no probe file was left in docs.
    EXPECT_EQ(listing(dir / "docs"), before);
    // tmp keeps its text, its 1000000000-second date and its 0666 mode, so the check neither wrote
    // to it nor replaced it.
    std::ifstream kept(dir / "docs/tmp");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the user's own notes");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "docs/tmp").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1000000000);
    EXPECT_EQ(st.st_mode & 0777, 0666u);
    EXPECT_FALSE(Exists(dir / "missing"));

    // A folder this user cannot write to refuses, and an open one still
    // keeps nothing (run as an account without privileges).
    ASSERT_EQ(::mkdir((dir / "shut").c_str(), 0555), 0);
    // The mode is set again with chmod because mkdir's mode is reduced by the umask.
    ASSERT_EQ(::mkdir((dir / "open").c_str(), 0777), 0);
    ::chmod((dir / "open").c_str(), 0777);
    // Both checks run in one unprivileged call and are folded into one string, so a wrong answer
    // shows which folder failed.
    const std::string answers = RunUnprivileged([&] {
        return std::string(UT_CanCreateInFolder(UT_String(dir / "shut"), false) ? "shut:yes " : "shut:no ") +
               (UT_CanCreateInFolder(UT_String(dir / "open"), false) ? "open:yes" : "open:no");
    });
    EXPECT_EQ(answers, "shut:no open:yes");
    // shut stays empty, so matching its listing shows the successful probe left nothing in open.
    EXPECT_EQ(listing(dir / "open"), listing(dir / "shut"));
    ::chmod((dir / "shut").c_str(), 0755);
}

// The newest project archive: files of the folder itself only, dot-files
// never, the extension compared exactly.
TEST(FileUtils, FindNewestFileSkipsSubFoldersAndDotFiles)
{
    ScratchFolder dir;
    ::mkdir((dir / "sub").c_str(), 0755);
    ::mkdir((dir / "folder.zvp").c_str(), 0755);
    // Every decoy is newer than x.zvp: a file in a sub-folder, a dot-file, an upper-case
    // extension, a longer extension, and the folder folder.zvp dated 9999. x.zvp at 2000 beats
    // old.zvp at 1000 only if all of them are skipped.
    struct {
        const char* name;
        time_t modified;
    } files[] = {{"old.zvp", 1000}, {"x.zvp", 2000}, {"sub/y.zvp", 9000}, {".hidden.zvp", 9000},
                 {"upper.ZVP", 9000}, {"x.zvpx", 9000}};
    for (const auto& f : files)
        SetModified(dir.WriteFile(f.name, "p"), f.modified);
    SetModified(dir / "folder.zvp", 9999);
    EXPECT_EQ(FileUtils_FindNewestFile(dir.Path(), "zvp"), dir / "x.zvp");
    // No matching file and a missing folder both give nullopt.
    EXPECT_EQ(FileUtils_FindNewestFile(dir.Path(), "none"), std::nullopt);
    EXPECT_EQ(FileUtils_FindNewestFile(dir / "missing", "zvp"), std::nullopt);
}

// Plain files at the top level are removed, dot-files included, while the named file, the
// sub-folder and its contents stay. "p.zvp.new" shows that the kept name is matched whole, not as
// a prefix.
TEST(FileUtils, RemoveFilesExceptKeepsTheNamedFileAndSubFolders)
{
    ScratchFolder dir;
    ::mkdir((dir / "sub").c_str(), 0755);
    for (const char* name : {"p.zvp", "p.zvp.new", "save.log", ".dot", "sub/inner"})
        dir.WriteFile(name, "x");
    FileUtils_RemoveFilesExcept(dir.Path(), "p.zvp");
    EXPECT_TRUE(Exists(dir / "p.zvp"));
    EXPECT_TRUE(Exists(dir / "sub/inner"));
    for (const char* name : {"p.zvp.new", "save.log", ".dot"})
        EXPECT_FALSE(Exists(dir / name)) << name;
}

TEST(FileUtils, TemporaryFilesGetConsecutiveNumbers)
{
    ScratchFolder dir;
    // With true passed, each call leaves a file at the returned name, which is the folder, "zvq",
    // a number and the source's extension.
    const std::string first = FileUtils_MakeTempFilePath("/any/sample.kPB", dir.Path(), true);
    const std::string second = FileUtils_MakeTempFilePath("/any/sample.kPB", dir.Path(), true);
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(first.starts_with(dir / "zvq") && first.ends_with(".kPB")) << first;
    // Skips the folder, its slash and the three-letter prefix (size + 4), then parses digits;
    // stoll stops at ".kPB".
    auto number = [&](const std::string& p) { return std::stoll(p.substr(dir.Path().size() + 4)); };
    EXPECT_EQ(number(second), number(first) + 1);
    EXPECT_TRUE(Exists(first));
    EXPECT_TRUE(Exists(second));

    // Without a folder the name lies in the private temporary folder.
    const UT_String own = UT_MakeTempFilePath(UT_String("x.wav"), nullptr, true);
    EXPECT_TRUE(own.str().starts_with(NSTemporaryDirectory() + "/zvq")) << own.c_str();
    EXPECT_TRUE(own.str().ends_with(".wav"));
    ::unlink(own.c_str());

    // A name taken by a dangling link is not handed out.
    const std::string next = dir / ("zvq" + std::to_string(number(second) + 1) + ".kPB");
    ::symlink("/nonexistent", next.c_str());
    // With zvq(n+1) taken by a dangling link, the next name is zvq(n+2), so a link counts as taken
    // even when its target is missing.
    EXPECT_EQ(number(FileUtils_MakeTempFilePath("s.kPB", dir.Path(), false)), number(second) + 2);
}

TEST(FileUtils, TemporaryFolderIsPrivate)
{
    // The result must be a real folder, checked with lstat so a link fails, under the temporary
    // directory with prefix "ZvqDir" and mode 0700.
    const std::string folder = FileUtils_MakeTempFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(folder.starts_with(NSTemporaryDirectory() + "/ZvqDir"));
    struct stat st;
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ::rmdir(folder.c_str());
}

TEST(FileUtils, CopyFileNeverOverwrites)
{
    ScratchFolder dir;
    // The arguments read as destination, source and a flag; each path is wrapped through
    // string_view.
    const UT_String a(std::string_view(dir.WriteFile("a", "A"))), b(std::string_view(dir.WriteFile("b", "B")));
    const UT_String c(std::string_view(dir / "c")), missing(std::string_view(dir / "missing"));
    // An existing destination refuses and a missing source fails. Flag true removes the source
    // after copying, so a is gone; flag false leaves c in place.
    EXPECT_FALSE(UT_CopyFile(b, a, false));
    EXPECT_FALSE(UT_CopyFile(c, missing, true));
    EXPECT_TRUE(UT_CopyFile(c, a, true));
    EXPECT_FALSE(Exists(dir / "a"));
    EXPECT_TRUE(UT_CopyFile(UT_String(std::string_view(dir / "d")), c, false));
    EXPECT_TRUE(Exists(dir / "c"));
    EXPECT_TRUE(UT_DeleteFile(c));
    EXPECT_FALSE(Exists(dir / "c"));
}

TEST(FileUtils, FileNameChecks)
{
    // platform is the answer of FileUtils_IsValidFileName and engine that of UT_IsValidFileName.
    // The empty name passes only the platform check. Both reject dot, slash, backslash, colon,
    // wildcards, quotes, angle brackets and bar, and both accept spaces and multi-byte UTF-8.
    struct Case {
        const char* name;
        bool platform;
        bool engine;
    } cases[] = {
        {"", true, false},           {"Scene 1", true, true}, {"a.b", false, false}, {"a/b", false, false},
        {"a\\b", false, false},      {"a:b", false, false},   {"a*", false, false},  {"a?", false, false},
        {"\"a\"", false, false},     {"<a>", false, false},   {"a|b", false, false}, {"\xc3\xa9t\xc3\xa9", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileUtils_IsValidFileName(c.name), c.platform) << c.name;
        EXPECT_EQ(UT_IsValidFileName(c.name), c.engine) << c.name;
    }
    // Both checks allow 1024 one-byte letters and reject 1025.
    const std::string longest(1024, 'a'), tooLong(1025, 'a');
    EXPECT_TRUE(FileUtils_IsValidFileName(longest));
    EXPECT_FALSE(FileUtils_IsValidFileName(tooLong));
    EXPECT_TRUE(UT_IsValidFileName(longest.c_str()));
    EXPECT_FALSE(UT_IsValidFileName(tooLong.c_str()));
    // 600 two-byte letters: 1200 bytes but 600 UTF-16 units.
    std::string accented;
    for (int i = 0; i < 600; ++i)
        accented += "\xc3\xa9";
    // The platform check passes 600 two-byte letters and the engine check refuses them, so only
    // the engine limit counts bytes.
    EXPECT_TRUE(FileUtils_IsValidFileName(accented));
    EXPECT_FALSE(UT_IsValidFileName(accented.c_str()));
}

// Links are made with relative and absolute targets: l2 points to l1, which points to file, plus a
// dangling link and a link to itself.
TEST(FileUtils, AliasesAreSymbolicLinks)
{
    ScratchFolder dir;
    const std::string file = dir.WriteFile("file", "x");
    ::mkdir((dir / "folder").c_str(), 0755);
    ::symlink("file", (dir / "l1").c_str());
    ::symlink((dir / "l1").c_str(), (dir / "l2").c_str());
    ::symlink("missing", (dir / "broken").c_str());
    ::symlink("loop", (dir / "loop").c_str());
    // Starts true so that the false after the call shows the flag was written.
    bool isFolder = true;
    EXPECT_TRUE(FileUtils_IsAliasFile(dir / "l2", &isFolder));
    EXPECT_FALSE(isFolder);
    EXPECT_FALSE(FileUtils_IsAliasFile(file, &isFolder));
    EXPECT_TRUE(FileUtils_IsAliasFile(dir / "folder", nullptr) == false);
    // The return is ignored; the call is repeated only to read the flag for a folder, which is set
    // although the folder is no alias.
    FileUtils_IsAliasFile(dir / "folder", &isFolder);
    EXPECT_TRUE(isFolder);
    EXPECT_FALSE(FileUtils_IsAliasFile(dir / "missing", &isFolder));
    // Resolution follows the whole chain. A non-link path comes back unchanged, and a dangling
    // link or a self-loop gives nullopt.
    EXPECT_EQ(FileUtils_ResolveAlias(dir / "l2"), file);
    EXPECT_EQ(FileUtils_ResolveAlias(file), file);
    EXPECT_EQ(FileUtils_ResolveAlias(dir / "broken"), std::nullopt);
    EXPECT_EQ(FileUtils_ResolveAlias(dir / "loop"), std::nullopt);
}

// A package is a folder whose name ends in ".zvpd", with or without a trailing slash. A folder
// without that extension, or a file with it, is not one. Setting the flag fails on such a file,
// and clearing it on a plain folder succeeds.
TEST(FileUtils, PackagesAreZvpdFolders)
{
    ScratchFolder dir;
    ::mkdir((dir / "p.zvpd").c_str(), 0755);
    ::mkdir((dir / "p").c_str(), 0755);
    dir.WriteFile("f.zvpd", "");
    EXPECT_TRUE(FileUtils_IsPackage(dir / "p.zvpd"));
    EXPECT_TRUE(FileUtils_IsPackage(dir / "p.zvpd/"));
    EXPECT_FALSE(FileUtils_IsPackage(dir / "p"));
    EXPECT_FALSE(FileUtils_IsPackage(dir / "f.zvpd"));
    EXPECT_TRUE(FileUtils_SetPackageFlag(dir / "p.zvpd"));
    EXPECT_FALSE(FileUtils_SetPackageFlag(dir / "f.zvpd"));
    EXPECT_TRUE(FileUtils_ClearPackageFlag(dir / "p"));
}

// Expected ticks are whole seconds plus fixed offsets, times 10000000. Each unit of the first
// field adds 2^32 seconds, and a third field of 0xFFFF changes nothing. In the last row 0xFFFFFFF0
// + 31 wraps at 32 bits to 15.
TEST(FileUtils, FileTimeOfFileSystemDates)
{
    struct Case {
        UTCDateTime date;
        std::uint64_t ticks;
    } cases[] = {
        {{0, 0, 0}, (31ull + 9561628800ull) * 10000000ull},
        {{0, 0, 0xFFFF}, (31ull + 9561628800ull) * 10000000ull},
        {{1, 0, 0}, ((1ull << 32) + 31ull + 9561628800ull) * 10000000ull},
        // The low part wraps on its own, as the format defines.
        {{0, 0xFFFFFFF0u, 0}, (15ull + 9561628800ull) * 10000000ull},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UT_ToFileTime(c.date), c.ticks);
}

TEST(FileUtils, FindDataOfAFiveByteFile)
{
    ScratchFolder dir;
    const std::string path = dir.WriteFile("five", "12345");
    SetModified(path, 1000000000);
    UT_FindDataRecord record;
    // A return of 0 marks success; the record is then read as raw bytes.
    ASSERT_EQ(UT_GetFindData(UT_String(std::string_view(path)), &record), 0);
    const std::uint8_t* b = record.bytes;
    const std::uint8_t head[] = {0x20, 0, 0, 0};
    EXPECT_EQ(std::memcmp(b, head, 4), 0);
    // Bytes 28 to 31 are zero and bytes 32 to 35 hold 5 in little-endian order.
    const std::uint8_t sizeFields[] = {0, 0, 0, 0, 5, 0, 0, 0};
    EXPECT_EQ(std::memcmp(b + 28, sizeFields, 8), 0);
    // The seconds set above plus fixed offsets, in units of 10^-7 second. The times at 12 and 20
    // must equal it, while the one at 4 only has to be non-zero.
    const std::uint64_t written = (1000000000ull + 2082844800ull + 31ull + 9561628800ull) * 10000000ull;
    EXPECT_EQ(LittleEndian(b + 20, 8), written);
    EXPECT_EQ(LittleEndian(b + 12, 8), written);
    EXPECT_NE(LittleEndian(b + 4, 8), 0u);
    // Every byte from 36 to the end of the record must be zero.
    for (int i = 36; i < UT_FindDataRecord::kSize; ++i)
        ASSERT_EQ(b[i], 0) << i;

    UT_FindDataRecord missing;
    // Byte 100 is set first, so reading 0 after the failed call shows the record is cleared on
    // failure.
    missing.bytes[100] = 7;
    EXPECT_NE(UT_GetFindData(UT_String(std::string_view(dir / "missing")), &missing), 0);
    EXPECT_EQ(missing.bytes[100], 0);
}

TEST(FileUtils, FileUnchangedUntilRewritten)
{
    ScratchFolder dir;
    const std::string path = dir.WriteFile("s.wav", "abc");
    SetModified(path, 1500000000);
    const UT_String p{std::string_view(path)};
    UT_FindDataRecord record;
    ASSERT_EQ(UT_GetFindData(p, &record), 0);
    // A one-second date change, a size change with the old date put back, and removal each make
    // the stored record stale.
    EXPECT_TRUE(UT_IsFileUnchanged(p, record));
    SetModified(path, 1500000001);
    EXPECT_FALSE(UT_IsFileUnchanged(p, record));
    dir.WriteFile("s.wav", "abcd");
    SetModified(path, 1500000000);
    EXPECT_FALSE(UT_IsFileUnchanged(p, record));
    ::unlink(path.c_str());
    EXPECT_FALSE(UT_IsFileUnchanged(p, record));
}

TEST(FileUtils, CreateFileFSRef)
{
    ScratchFolder dir;
    FSRef ref;
    // Returns 0 and stores the path for a new name, and -1 when the parent folder is missing.
    // MakeFSRef on a missing file returns ENOENT instead.
    EXPECT_EQ(UT_CreateFileFSRef(UT_String(std::string_view(dir / "new")), &ref), 0);
    EXPECT_EQ(ref.path, dir / "new");
    EXPECT_EQ(UT_CreateFileFSRef(UT_String(std::string_view(dir / "no/such")), &ref), -1);
    EXPECT_EQ(UT_MakeFSRef(UT_String(std::string_view(dir / "missing")), &ref), ENOENT);
}

namespace {
// Collects each report as "key path;" so the order and number of reports compare as one string.
std::string gReported;
void Record(const char* key, const UT_String& path) { gReported += std::string(key) + " " + path.str() + ";"; }
} // namespace

// A folder that stays reports its failure; nothing to remove is success.
TEST(FileUtils, DeleteFolderReportsFailure)
{
    ScratchFolder dir;
    ::mkdir((dir / "gone").c_str(), 0755);
    // gone holds a file, so deleting it must remove contents first. locked/ro is 0555 with a file
    // inside, and fixed is 0555 around an empty folder; these set up the two failures. Later chmod
    // 0777 calls undo the umask.
    dir.WriteFile("gone/f", "x");
    ::mkdir((dir / "locked").c_str(), 0777);
    ::chmod((dir / "locked").c_str(), 0777);
    ::mkdir((dir / "locked/ro").c_str(), 0755);
    ::close(::open((dir / "locked/ro/f").c_str(), O_CREAT | O_WRONLY, 0644));
    ::chmod((dir / "locked/ro").c_str(), 0555);
    ::mkdir((dir / "fixed").c_str(), 0755);
    ::mkdir((dir / "fixed/empty").c_str(), 0777);
    ::chmod((dir / "fixed/empty").c_str(), 0777);
    ::chmod((dir / "fixed").c_str(), 0555);

    // Runs without privileges so the 0555 folders really refuse. The reporter is set before the
    // calls and cleared after, and the lambda returns the three results followed by the reports.
    const std::string answer = RunUnprivileged([&] {
        gReported.clear();
        DB_SetFileErrorReporter(Record);
        std::string out;
        for (const char* name : {"missing", "locked/ro", "fixed/empty"})
            out += std::to_string(DB_DeleteFolder(UT_String(std::string_view(dir / name))));
        DB_SetFileErrorReporter(nullptr);
        return out + " " + gReported;
    });
    // Results 1, 0, 0: a missing folder counts as success, and each failure is reported once with
    // its key and the folder that stayed.
    EXPECT_EQ(answer, "100 DB_FILE_IS_READ_ONLY " + (dir / "locked/ro") + ";DB_UNABLE_TO_REMOVE_FOLDER " +
                          (dir / "fixed/empty") + ";");
    // Outside the unprivileged run, a folder with contents is removed completely and answers 1.
    EXPECT_EQ(DB_DeleteFolder(UT_String(std::string_view(dir / "gone"))), 1);
    EXPECT_FALSE(Exists(dir / "gone"));
    EXPECT_EQ(DB_DeleteFolder(UT_String(std::string_view(dir / "missing"))), 1);
}
