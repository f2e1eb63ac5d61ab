/*
 * Tests UT_Path and its relatives: parsing text into host, drive, directory, segments, name and
 * extension; building a path relative to a base file; reading file URLs; creating folders; picking
 * unused numbered names; case-blind search; and probing files for existence, writability and
 * creatability. Segments and U are small helpers that turn a path's segments into comparable text
 * and build a UT_String. Tests that touch the disk work in a ScratchFolder. Checks that rely on
 * permission bits run their probe through RunUnprivileged and compare the text it hands back.
 */
#include "Files/CFileException.h"
#include "Paths/UT_NameUtils.h"
#include "Paths/UT_Path.h"
#include "Paths/UT_URL.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Joins the segments with commas, so empty segments from doubled slashes stay visible ("a,,b").
std::string Segments(const UT_Path& p)
{
    std::string s;
    for (int i = 0; i < p.GetSegmentCount(); ++i)
        s += std::string(i ? "," : "") + p.GetSegment(i);
    return s;
}

// Builds the UT_String through a string_view of the whole std::string.
UT_String U(const std::string& s) { return UT_String(std::string_view(s)); }

} // namespace

TEST(Paths, Parsing)
{
    // In the rows with flag 3, the last part is a file name split at its last dot ("n.x.y" gives
    // "n.x" and "y"). In the rows with flag 1, the whole text is a folder and gains a trailing "/"
    // ("rel/"; "" becomes "/"), unless it ends in a backslash, which is kept as a name. A leading
    // "//server" is the host and "C:" the drive. A file at the root has an empty directory.
    // Segments leave out the name and keep "..".
    struct Case {
        const char* text;
        int flag;
        const char* full;
        const char* host;
        const char* drive;
        const char* directory;
        const char* segments;
        const char* name;
        const char* extension;
    } cases[] = {
        {"/a/b/c.wav", 3, "/a/b/c.wav", "", "", "/a/b/", "a,b", "c", "wav"},
        {"/file.txt", 3, "/file.txt", "", "", "", "", "file", "txt"},
        {"C:/dir/x", 3, "C:/dir/x", "", "C:", "/dir/", "dir", "x", ""},
        {"//srv/share/f", 3, "//srv/share/f", "//srv", "", "/share/", "share", "f", ""},
        {"//srv", 3, "//srv", "//srv", "", "", "", "", ""},
        {"/a.b/c", 3, "/a.b/c", "", "", "/a.b/", "a.b", "c", ""},
        {"rel", 1, "rel/", "", "", "", "", "", ""},
        {"", 1, "/", "", "", "", "", "", ""},
        {"/a/b", 1, "/a/b/", "", "", "/a/b/", "a,b", "", ""},
        {"/a/b\\", 1, "/a/b\\", "", "", "/a/", "a", "b\\", ""},
        {"/a//b/n.x.y", 3, "/a//b/n.x.y", "", "", "/a//b/", "a,,b", "n.x", "y"},
        {"name.tar", 3, "name.tar", "", "", "", "", "name", "tar"},
        {"/a/../b/", 3, "/a/../b/", "", "", "/a/../b/", "a,..,b", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const UT_Path p(c.text, c.flag);
        EXPECT_STREQ(p.GetCString(), c.full);
        EXPECT_STREQ(p.GetHost(), c.host);
        EXPECT_STREQ(p.GetDrive(), c.drive);
        EXPECT_STREQ(p.GetDirectory(), c.directory);
        EXPECT_EQ(Segments(p), c.segments);
        EXPECT_STREQ(p.GetName(), c.name);
        EXPECT_STREQ(p.GetExtension(), c.extension);
    }
    const UT_Path p("/a/b/a/c", 3);
    // FindSegment compares whole segments and gives the first match, so the repeated "a" reports 0
    // and "ab" reports -1.
    EXPECT_EQ(p.FindSegment("a"), 0);
    EXPECT_EQ(p.FindSegment("b"), 1);
    EXPECT_EQ(p.FindSegment("ab"), -1);
    // A segment index past the end gives "" rather than failing.
    EXPECT_STREQ(UT_Path("/x", 3).GetSegment(0), "");
}

TEST(Paths, RelativePaths)
{
    struct Case {
        const char* base;
        const char* target;
        const char* relative;
    } cases[] = {
        {"/a/b/p.zvp", "/a/b/sounds/x.wav", "/sounds/x.wav"},
        {"/a/b/c/p.zvp", "/a/b/d/x.wav", "../d/x.wav"},
        {"/a/b/p.zvp", "/a/b/x.wav", "/x.wav"},
        {"/a/b/p.zvp", "/z/y/x.wav", "/z/y/x.wav"},
        {"/a/b/p.zvp", "/a/b/s/noext", "/s/noext"},
        {"/a/b/c/d/p.zvp", "/a/x.wav", "../../../x.wav"},
        {"/a/b/p.zvp", "/x.wav", "/x.wav"},
        // Matching runs from the root: a folder name that only recurs
        // deeper in the base does not make the paths relatives.
        {"/x/a/b/p.zvp", "/a/b/y.wav", "/a/b/y.wav"},
        {"/a/b/c/p.zvp", "/a/c/x.wav", "../../c/x.wav"},
        {"/a/b/a/p.zvp", "/a/x/y.wav", "../../x/y.wav"},
    };
    for (const auto& c : cases) {
        const UT_Path base(c.base, 3), target(c.target, 3);
        char out[256];
        EXPECT_TRUE(base.MakeRelativePath(target, out));
        EXPECT_STREQ(out, c.relative) << c.base << " -> " << c.target;
    }
    // The buffer takes four characters plus the NUL: the output is cut to "/lon" and the call
    // reports false.
    char tiny[5];
    EXPECT_FALSE(UT_Path("/a/p", 3).MakeRelativePath(UT_Path("/a/long.wav", 3), tiny));
    EXPECT_STREQ(tiny, "/lon");
}

TEST(Paths, FileLocators)
{
    // A file URL splits into a scheme part ("file") and a path, and GetText rebuilds the original
    // text.
    const UT_FileLocator url("file:///Users/x/y.zvx");
    ASSERT_NE(url.GetPath(), nullptr);
    EXPECT_STREQ(url.GetPath()->GetCString(), "/Users/x/y.zvx");
    EXPECT_STREQ(url.GetPath()->GetName(), "y");
    EXPECT_STREQ(url.GetSchemePart()->GetName(), "file");
    char text[64];
    EXPECT_TRUE(url.GetText(text));
    EXPECT_STREQ(text, "file:///Users/x/y.zvx");
    // Text with no scheme is read as a plain path, and the trailing slash makes it all directory.
    const UT_FileLocator plain("/t/Templates/");
    EXPECT_STREQ(plain.GetPath()->GetDirectory(), "/t/Templates/");
    // A default URL has no scheme part and returns null.
    EXPECT_EQ(UT_URL().GetSchemePart(), nullptr);
}

TEST(Paths, CreateDirectories)
{
    ScratchFolder dir;
    // Every folder in the directory part is created. A last component with no trailing slash
    // counts as a file name and is not created.
    UT_CreateDirectories(U(dir / "a/b/c/"));
    struct stat st;
    EXPECT_EQ(::stat((dir / "a/b/c").c_str(), &st), 0);
    UT_CreateDirectories(U(dir / "d/e/file"));
    EXPECT_EQ(::stat((dir / "d/e").c_str(), &st), 0);
    EXPECT_NE(::stat((dir / "d/e/file").c_str(), &st), 0);
}

TEST(Paths, UniqueNames)
{
    ScratchFolder dir;
    dir.WriteFile("Scene.zvd", "");
    dir.WriteFile("Scene (2).zvd", "");
    dir.WriteFile("Take (7).zvd", "");
    dir.WriteFile("x(3).zvd", "");
    struct Case {
        const char* path;
        const char* unique;
    } cases[] = {
        {"Free", "Free"},
        {"Scene", "Scene (3)"},
        {"Take (7)", "Take (2)"},
        {"x(3)", "x (2)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UT_MakeUniqueName(U(dir / c.path), UT_String(".zvd")).str(), dir / c.unique) << c.path;
    // Counting starts at the given number and moves past taken ones: 2 is taken, so 3; 5 is free,
    // so 5.
    EXPECT_EQ(UT_MakeNumberedName(U(dir / "Scene"), 2, UT_String(".zvd")).str(), dir / "Scene (3)");
    EXPECT_EQ(UT_MakeNumberedName(U(dir / "Scene"), 5, UT_String(".zvd")).str(), dir / "Scene (5)");
    EXPECT_TRUE(UT_FileExistsWithSuffix(U(dir / "Scene"), UT_String(".zvd")));
}

TEST(Paths, FindNoCase)
{
    // The match is case-blind. An empty needle is found at 0, and a needle longer than the text
    // gives -1.
    EXPECT_EQ(UT_FindNoCase(UT_String("Sound.WAV"), UT_String(".wav")), 5);
    EXPECT_EQ(UT_FindNoCase(UT_String("abc"), UT_String("")), 0);
    EXPECT_EQ(UT_FindNoCase(UT_String("abc"), UT_String("abcd")), -1);
    EXPECT_EQ(UT_FindNoCase(UT_String("abc"), UT_String("x")), -1);
}

TEST(Paths, Probes)
{
    ScratchFolder dir;
    const std::string ro = dir.WriteFile("ro", "");
    ::chmod(ro.c_str(), 0444);
    const int skip = 1, probe = 0;
    // When the pointed-to value is 1 (skip), a missing path reports 0 instead of 2. A null pointer
    // on an existing file reports 0.
    EXPECT_EQ(UT_CheckExists(U(dir / "missing"), &probe), 2);
    EXPECT_EQ(UT_CheckExists(U(dir / "missing"), &skip), 0);
    EXPECT_EQ(UT_CheckExists(U(ro), nullptr), 0);
    EXPECT_EQ(UT_CheckWritable(U(dir / "missing"), &probe), 2);
    EXPECT_EQ(UT_CheckWritable(U(dir / "missing"), &skip), 0);
    EXPECT_EQ(UT_CheckWritable(U(dir.Path()), &probe), 0);
    // Run unprivileged because root passes permission checks whatever the mode bits.
    const std::string answer = RunUnprivileged([&] { return std::to_string(UT_CheckWritable(U(ro), nullptr)); });
    EXPECT_EQ(answer, "1");
}

TEST(Paths, TestCreateFileLeavesNothingBehind)
{
    ScratchFolder dir;
    const int skip = 1;
    // With skip set, a missing folder reports 1 without throwing.
    EXPECT_EQ(UT_TestCreateFile(U(dir / "missing"), &skip), 1);
    EXPECT_EQ(UT_TestCreateFile(U(dir.Path()), nullptr), 1);
    // The probe file made in the real folder must be removed again.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    try {
        // With a null pointer, a missing folder throws CFileException carrying ENOENT.
        UT_TestCreateFile(U(dir / "missing"), nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.GetError(), ENOENT);
    }
    ::mkdir((dir / "ro").c_str(), 0555);
    ::chmod((dir / "ro").c_str(), 0555);
    const std::string answer = RunUnprivileged([&] {
        try {
            return std::to_string(UT_TestCreateFile(U(dir / "ro"), nullptr));
        } catch (const CFileException& e) {
            return std::string("error ") + std::to_string(e.GetError());
        }
    });
    EXPECT_EQ(answer, "error " + std::to_string(EACCES));
}
