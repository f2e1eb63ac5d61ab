// Which folder a chosen file opens, how a typed project name is spelled on
// disk, and when two spellings are one folder or one lies inside another.

#include "ProjectPaths.h"

#include "ScratchFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The type comes from the path first. Lower-case archive and drawing names inside a project climb
// to the project folder, while capitals are kept as they are.
TEST(ProjectPathsTests, FolderToOpen)
{
    struct Case {
        const char* path;
        const char* folder;
    };
    const Case cases[] = {
        {"/p/Walk.zvpd", "/p/Walk.zvpd"},
        {"/p/Walk.zvpd/", "/p/Walk.zvpd"},
        {"/p/Walk.zvpd/Walk.zvp", "/p/Walk.zvpd"},
        // In capitals the archive is taken as the folder itself (and then is
        // no folder, so the open fails).
        {"/p/Walk.zvpd/Walk.ZVP", "/p/Walk.zvpd/Walk.ZVP"},
        {"/p/Walk.zvpd/Scene-1/Drawing/Ink.zvd", "/p/Walk.zvpd"},
        {"/p/Walk.zvpd/Scene-1/Drawing/Ink.ZVD", "/p/Walk.zvpd/Scene-1/Drawing/Ink.ZVD"},
    };
    for (const Case& c : cases) {
        const std::string type = ProjectPaths_documentTypeForPath(c.path);
        EXPECT_EQ(ProjectPaths_folderToOpen(c.path, type), c.folder) << c.path;
    }
    // The type test ignores case, unlike the climb to the folder above.
    EXPECT_EQ(ProjectPaths_documentTypeForPath("/p/a.ZVD"), kDrawingDocumentType);
    EXPECT_EQ(ProjectPaths_documentTypeForPath("/p/a.zvp"), kProjectDocumentType);
    // A type that is neither project nor drawing opens no folder.
    EXPECT_EQ(ProjectPaths_folderToOpen("/p/Walk.zvpd", "Some Movie"), "");
}

// The extension is forced to lower case and a trailing slash is dropped. Another suffix such as
// ".v2" is kept and the extension is added after it. The archive name is the folder's stem with
// ".zvp".
TEST(ProjectPathsTests, ProjectExtensionIsLowerCase)
{
    EXPECT_EQ(ProjectPaths_withProjectExtension("/p/Walk"), "/p/Walk.zvpd");
    EXPECT_EQ(ProjectPaths_withProjectExtension("/p/Walk.ZVPD"), "/p/Walk.zvpd");
    EXPECT_EQ(ProjectPaths_withProjectExtension("/p/Walk.Zvpd/"), "/p/Walk.zvpd");
    EXPECT_EQ(ProjectPaths_withProjectExtension("/p/Walk.zvpd"), "/p/Walk.zvpd");
    EXPECT_EQ(ProjectPaths_withProjectExtension("/p/Walk.v2"), "/p/Walk.v2.zvpd");
    EXPECT_EQ(ProjectPaths_archiveName("/p/Walk Cycle.zvpd"), "Walk Cycle.zvp");
}

// "link" points at the scratch folder itself, so "link/Walk.zvpd" reaches the project through a
// symlink.
TEST(ProjectPathsTests, SpellingsOfOneFolder)
{
    ScratchFolder scratch;
    const std::string project = scratch / "Walk.zvpd";
    fs::create_directory(project);
    fs::create_directory(scratch / "other");
    fs::create_directory_symlink(scratch.Path(), scratch / "link");

    EXPECT_TRUE(ProjectPaths_isSameFolder(project, project + "/"));
    EXPECT_TRUE(ProjectPaths_isSameFolder(project, project + "/."));
    EXPECT_TRUE(ProjectPaths_isSameFolder(project, scratch / "other/../Walk.zvpd"));
    EXPECT_TRUE(ProjectPaths_isSameFolder(project, scratch / "link/Walk.zvpd"));
    // A spelling that differs only in case does not count as the same folder here.
    EXPECT_FALSE(ProjectPaths_isSameFolder(project, scratch / "Walk.ZVPD"));
    EXPECT_FALSE(ProjectPaths_isSameFolder(project, scratch / "other"));
}

// Containment is by whole path components after resolving links and dot segments, so a shared text
// prefix such as "Walk.zvpd-old" does not count.
TEST(ProjectPathsTests, InsideComparesWholeComponents)
{
    ScratchFolder scratch;
    const std::string project = scratch / "Walk.zvpd";
    fs::create_directories(project + "/Scene-1");
    fs::create_directory_symlink(project, scratch / "into");

    EXPECT_FALSE(ProjectPaths_isInside(scratch / "Walk.zvpd-old", project));
    EXPECT_FALSE(ProjectPaths_isInside(scratch / "Walk.zvpd-old/x.zvpd", project));
    // A folder is not inside itself.
    EXPECT_FALSE(ProjectPaths_isInside(project, project));
    EXPECT_FALSE(ProjectPaths_isInside(scratch / "WALK.zvpd/x", project));
    EXPECT_TRUE(ProjectPaths_isInside(project + "/Scene-1/new.zvpd", project));
    EXPECT_TRUE(ProjectPaths_isInside(scratch / "into/new.zvpd", project));
    // The dot segments are resolved even though "x" does not exist.
    EXPECT_TRUE(ProjectPaths_isInside(project + "/./x/../y.zvpd", project));
}

TEST(ProjectPathsTests, AccessOfAProjectTree)
{
    ScratchFolder scratch;
    const std::string open = scratch / "Open.zvpd";
    const std::string readOnly = scratch / "ReadOnly.zvpd";
    const std::string hidden = scratch / "Hidden.zvpd";
    for (const std::string& folder : {open, readOnly, hidden}) {
        fs::create_directories(folder + "/Scene-1");
        // Permissions are set explicitly so the umask does not affect the result.
        fs::permissions(folder, fs::perms::all);
        fs::permissions(folder + "/Scene-1", fs::perms::all);
    }
    // Nobody may write a drawing of the read-only project, nor enter one
    // scene of the hidden one.
    const std::string drawing = scratch.WriteFile("ReadOnly.zvpd/Scene-1/Ink.zvd", "x");
    fs::permissions(drawing, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(hidden + "/Scene-1", fs::perms::none);
    // The checks run unprivileged because a privileged process would pass these permission checks
    // regardless.
    const std::string answer = RunUnprivileged([&] {
        return std::to_string(ProjectPaths_accessOfFolder(open)) + std::to_string(ProjectPaths_accessOfFolder(readOnly))
            + std::to_string(ProjectPaths_accessOfFolder(hidden));
    });
    // Restored before the expectation, so the tree can be entered and removed afterwards even if
    // the check fails.
    fs::permissions(hidden + "/Scene-1", fs::perms::all);
    // The three digits are joined in order: open gives 2, read-only 1, hidden 0.
    EXPECT_EQ(answer, "210");
}

} // namespace
