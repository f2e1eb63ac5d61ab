/*
 * Checks UT_String's path helpers: splitting a path into its last component, parent and extension;
 * appending components and extensions; expanding and abbreviating "~"; standardizing; resolving
 * symlinks; and giving the file system form. Most tests are tables, and each row goes through
 * every method under test, with the input streamed out on failure so a broken row can be found.
 * HomeFixture pins HOME for the tilde and standardizing tables and puts the saved value back
 * afterwards. The symlink test builds a real folder tree under a fresh mkdtemp folder and compares
 * against realpath, so it does not depend on where the temp folder lives.
 */
#include "String/UT_String.h"
#include "Text/LocalizedText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class HomeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* home = std::getenv("HOME");
        m_saved = home ? home : "";
        // The trailing slash is kept on purpose: the expected expansions, such as "~" to
        // "/home/tester", show that the slash must be dropped when HOME is spliced in.
        setenv("HOME", "/home/tester/", 1);
    }
    void TearDown() override { setenv("HOME", m_saved.c_str(), 1); }

private:
    std::string m_saved;
};

// Resolves through realpath into a PATH_MAX buffer and gives "" when the path cannot be resolved.
// Expectations are built from it so they match whatever the temp folder itself resolves to.
std::string RealPath(const std::string& path)
{
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? buffer : "";
}

} // namespace

// The rows follow the examples Foundation documents for its NSString path methods.
TEST(PathText, ComponentsAndExtensions)
{
    struct Case {
        const char* path;
        const char* last;
        const char* parent;
        const char* extension;
        const char* withoutExtension;
    };
    // Trailing slashes go before the last component is taken ("scratch///" gives "scratch"). A
    // lone leading dot or a trailing dot is no extension (".tiff", "scratch."). "/" stays "/", and
    // "" gives "" everywhere. Repeated slashes collapse in the parent ("/tmp//dir.d" gives
    // "/tmp/dir.d").
    const Case cases[] = {
        {"/tmp/scratch.tiff", "scratch.tiff", "/tmp", "tiff", "/tmp/scratch"},
        {"/tmp/scratch", "scratch", "/tmp", "", "/tmp/scratch"},
        {"/tmp/", "tmp", "/", "", "/tmp"},
        {"/tmp", "tmp", "/", "", "/tmp"},
        {"/tmp/lock/", "lock", "/tmp", "", "/tmp/lock"},
        {"scratch///", "scratch", "", "", "scratch"},
        {"/", "/", "/", "", "/"},
        {"", "", "", "", ""},
        {"scratch.tiff", "scratch.tiff", "", "tiff", "scratch"},
        {"scratch.bundle/", "scratch.bundle", "", "bundle", "scratch"},
        {"scratch..tiff", "scratch..tiff", "", "tiff", "scratch."},
        {".tiff", ".tiff", "", "", ".tiff"},
        {"/tmp/.scratch.tiff", ".scratch.tiff", "/tmp", "tiff", "/tmp/.scratch"},
        {"/tmp//dir.d/file", "file", "/tmp/dir.d", "", "/tmp/dir.d/file"},
        {"/tmp/scratch.", "scratch.", "/tmp", "", "/tmp/scratch."},
        {"/é/ü.ä", "ü.ä", "/é", "ä", "/é/ü"},
    };
    for (const Case& c : cases) {
        const UT_String path(c.path);
        EXPECT_STREQ(path.GetLastPathComponent().c_str(), c.last) << c.path;
        EXPECT_STREQ(path.GetParentPath().c_str(), c.parent) << c.path;
        EXPECT_STREQ(path.GetPathExtension().c_str(), c.extension) << c.path;
        EXPECT_STREQ(path.DeletingPathExtension().c_str(), c.withoutExtension) << c.path;
        // The free function must agree with the member on every row.
        EXPECT_STREQ(CString_lastPathComponent(path).c_str(), c.last) << c.path;
    }
}

TEST(PathText, Appending)
{
    struct Case {
        const char* path;
        const char* addition;
        const char* component;
        const char* extension;
    };
    // Components are joined with a single slash, with doubled and trailing slashes removed
    // ("a//b/" plus "c/" gives "a/b/c"). An extension loses the base's trailing slash ("/tmp/"
    // gives "/tmp.scratch.tiff") and gives "" when the base is "/" or "" or the addition starts
    // with "/".
    const Case cases[] = {
        {"/tmp", "scratch.tiff", "/tmp/scratch.tiff", "/tmp.scratch.tiff"},
        {"/tmp/", "scratch.tiff", "/tmp/scratch.tiff", "/tmp.scratch.tiff"},
        {"/", "scratch.tiff", "/scratch.tiff", ""},
        {"", "scratch.tiff", "scratch.tiff", ""},
        {"/tmp/scratch.old", "tiff", "/tmp/scratch.old/tiff", "/tmp/scratch.old.tiff"},
        {"/tmp/scratch.", "tiff", "/tmp/scratch./tiff", "/tmp/scratch..tiff"},
        {"scratch", "tiff", "scratch/tiff", "scratch.tiff"},
        {"a//b/", "c/", "a/b/c", "a/b.c"},
        {"a", "/b", "a/b", ""},
    };
    for (const Case& c : cases) {
        const UT_String path(c.path);
        EXPECT_STREQ(path.AppendingPathComponent(UT_String(c.addition)).c_str(), c.component) << c.path;
        EXPECT_STREQ(path.AppendingPathExtension(UT_String(c.addition)).c_str(), c.extension) << c.path;
    }
    // Appending an empty component only drops the trailing slash.
    EXPECT_STREQ(UT_String("/tmp/").AppendingPathComponent(UT_String()).c_str(), "/tmp");
    // A leading "/" or "~" makes a path absolute. A tilde later in the path ("a/~") does not.
    for (const char* absolute : {"/a", "~", "~/a", "~user/a"})
        EXPECT_TRUE(UT_String(absolute).IsAbsolutePath()) << absolute;
    for (const char* relative : {"", "a", "./a", "a/~"})
        EXPECT_FALSE(UT_String(relative).IsAbsolutePath()) << relative;
}

TEST_F(HomeFixture, Tilde)
{
    struct Case {
        const char* path;
        const char* expanded;
        const char* abbreviated;
    };
    // Abbreviation needs HOME followed by "/" or the end of the text, so "/home/testerX/a" keeps
    // its prefix. A user name that cannot be looked up is left as written, in both directions.
    const Case cases[] = {
        {"~", "/home/tester", "~"},
        {"~/Docs/", "/home/tester/Docs", "~/Docs"},
        {"/home/tester/Docs", "/home/tester/Docs", "~/Docs"},
        {"/home/tester", "/home/tester", "~"},
        {"/home/testerX/a", "/home/testerX/a", "/home/testerX/a"},
        {"a/~", "a/~", "a/~"},
        {"~no_such_user_for_tests/x", "~no_such_user_for_tests/x", "~no_such_user_for_tests/x"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(UT_String(c.path).ExpandingTildeInPath().c_str(), c.expanded) << c.path;
        EXPECT_STREQ(UT_String(c.path).AbbreviatingTildeInPath().c_str(), c.abbreviated) << c.path;
    }
    // "~name" goes through the user database, so "~root" becomes root's home folder.
    EXPECT_STREQ(UT_String("~root/x").ExpandingTildeInPath().c_str(), "/root/x");
}

TEST_F(HomeFixture, Standardizing)
{
    struct Case {
        const char* path;
        const char* standard;
    };
    // "." parts, repeated slashes and a trailing slash are removed, and the tilde is expanded.
    // ".." is resolved only in absolute paths ("a/./b/../c" keeps "b/../c"), and it can resolve
    // against folders that do not exist. "/.." stays at "/".
    const Case cases[] = {
        {"~/./a//b/", "/home/tester/a/b"},
        {"/usr/./bin//", "/usr/bin"},
        {"a/./b/../c", "a/b/../c"},
        {"../a", "../a"},
        {"/no_such_folder_for_tests/a/../b", "/no_such_folder_for_tests/b"},
        {"/..", "/"},
        {"/", "/"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(UT_String(c.path).StandardizingPath().c_str(), c.standard) << c.path;
}

TEST(PathText, ResolvingSymlinks)
{
    namespace fs = std::filesystem;
    // mkdtemp replaces the XXXXXX in place, so it writes into the string's own buffer.
    std::string pattern = (fs::temp_directory_path() / "quenlo-paths-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    fs::create_directories(root / "real" / "inner");
    fs::create_directory_symlink(root / "real" / "inner", root / "link");
    // The resolved root. Each expected path below is built on it.
    const std::string real = RealPath(root.string());

    EXPECT_EQ(UT_String((root / "link" / "file").string()).ResolvingSymlinksInPath().str(),
              RealPath((root / "real" / "inner").string()) + "/file");
    // ".." leads to the real parent of the link's target.
    EXPECT_EQ(UT_String((root / "link" / "..").string()).ResolvingSymlinksInPath().str(), real + "/real");
    // StandardizingPath gives the same answer, with the trailing slash dropped: the ".." after a
    // link is taken through the link, not by deleting the link's name.
    EXPECT_EQ(UT_String((root / "link" / ".." / "").string()).StandardizingPath().str(), real + "/real");
    // A relative path with no links is only tidied.
    EXPECT_STREQ(UT_String("a/./b//").ResolvingSymlinksInPath().c_str(), "a/b");
    // Runs even after failed EXPECTs, because they do not return. The ASSERT above returns before
    // anything is created.
    fs::remove_all(root);
}

TEST(PathText, FileSystemRepresentation)
{
    // The UTF-8 bytes pass through unchanged, and an empty string gives "".
    EXPECT_EQ(CString_fileSystemRepresentation(UT_String("/tmp/é")), "/tmp/é");
    EXPECT_EQ(CString_fileSystemRepresentation(UT_String()), "");
}
