/*
 * Tests for the folder bridges, run against scratch folders whose entries, links, modes, owners
 * and times each test sets first. ListFolder drains one enumerator into a map by name, so each
 * test compares whole listings, independent of the order the entries come in. The other tests
 * check a folder's own date, the skipping of root names, and formatting a date in the process's
 * time zone.
 */
#include <gtest/gtest.h>

#include "Bridges/TB_Bridges.h"
#include "Bundle/NSBundleRef.h"
#include "ScratchFolder.h"
#include "TestPaths.h"

#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ListedEntry {
    bool isFolder;
    double date;
    uint64_t size;
    uint32_t permissions;
};

// Calls TB_Bridges_nextFolderEntry until it returns an empty name. A null enumerator fails the
// test and yields an empty map.
std::map<std::string, ListedEntry> ListFolder(const std::string& folder, bool skipRootNames)
{
    std::map<std::string, ListedEntry> entries;
    TB_FolderEnumeratorRef enumerator = TB_Bridges_enumerateFolder(UT_String(folder));
    EXPECT_TRUE(enumerator);
    if (!enumerator)
        return entries;
    for (;;) {
        TB_Date date;
        bool isFolder = false;
        uint64_t size = 0;
        uint32_t permissions = 0;
        const UT_String name =
            TB_Bridges_nextFolderEntry(enumerator.get(), &date, &isFolder, &size, &permissions, skipRootNames);
        if (name.IsEmpty())
            break;
        entries[name.str()] = {isFolder, date.GetAbsoluteTime(), size, permissions};
    }
    return entries;
}

// AT_SYMLINK_NOFOLLOW stamps a link itself, not its target; this is how "to walks" gets its own
// time of 5.
void SetTime(const std::string& path, time_t seconds)
{
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

TEST(TemplateBridgeTests, FolderListingFollowsLinksAndSkipsBrokenOnes)
{
    ScratchFolder folder;
    folder.WriteFile("clip.wav", "12345");
    ASSERT_EQ(::chmod((folder / "clip.wav").c_str(), 0754), 0);
    ASSERT_EQ(::mkdir((folder / "Walks").c_str(), 0755), 0);
    SetTime(folder / "Walks", 1000000000);
    SetTime(folder / "clip.wav", 1100000000);
    // Relative targets name entries of the listed folder itself.
    ASSERT_EQ(::symlink("Walks", (folder / "to walks").c_str()), 0);
    ASSERT_EQ(::symlink("clip.wav", (folder / "to clip").c_str()), 0);
    ASSERT_EQ(::symlink("to clip", (folder / "chain").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", (folder / "broken").c_str()), 0);
    ASSERT_EQ(::symlink("loop b", (folder / "loop a").c_str()), 0);
    ASSERT_EQ(::symlink("loop a", (folder / "loop b").c_str()), 0);
    // The listing must report the target's time (1000000000), not this 5, which proves that links
    // are followed.
    SetTime(folder / "to walks", 5);

    // The process's own folder plays no part.
    const std::string previous = std::getenv("PWD") ? std::getenv("PWD") : "/";
    // Listing from "/" shows that the relative link targets resolve against the listed folder, not
    // the working folder.
    ASSERT_EQ(::chdir("/"), 0);
    const auto entries = ListFolder(folder.Path(), false);
    ASSERT_EQ(::chdir(previous.c_str()), 0);

    struct Expected {
        const char* name;
        bool isFolder;
        time_t date;
        uint64_t size;
        uint32_t permissions;
    };
    // Of the eight entries made, "broken", "loop a" and "loop b" cannot be resolved and must be
    // absent, which leaves these five. The file made 0754 and the folder made 0755 both read 0700:
    // only the owner's bits, in place.
    const Expected expected[] = {
        {"clip.wav", false, 1100000000, 5, 0700},
        {"Walks", true, 1000000000, 0, 0700},
        {"to walks", true, 1000000000, 0, 0700},
        {"to clip", false, 1100000000, 5, 0700},
        {"chain", false, 1100000000, 5, 0700},
    };
    EXPECT_EQ(entries.size(), std::size(expected));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const auto found = entries.find(e.name);
        ASSERT_NE(found, entries.end());
        EXPECT_EQ(found->second.isFolder, e.isFolder);
        // A TB_Date counts from a later epoch than Unix time, so the expected Unix seconds are
        // shifted by kUnixOffset.
        EXPECT_DOUBLE_EQ(found->second.date, double(e.date) - TB_Date::kUnixOffset);
        EXPECT_EQ(found->second.size, e.size);
        EXPECT_EQ(found->second.permissions, e.permissions);
    }

    TB_Date date;
    auto enumerator = TB_Bridges_enumerateFolder(UT_String(folder / "Walks"));
    ASSERT_TRUE(TB_Bridges_folderDate(enumerator.get(), &date));
    EXPECT_DOUBLE_EQ(date.GetAbsoluteTime(), 1000000000 - TB_Date::kUnixOffset);
    // Enumerating a regular file gives a null enumerator.
    EXPECT_FALSE(TB_Bridges_enumerateFolder(UT_String(folder / "clip.wav")));
}

TEST(TemplateBridgeTests, SomebodyElsesFileShowsTheOthersBitsOnly)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file away needs root";
    ScratchFolder folder;
    folder.WriteFile("theirs.png", "x");
    ASSERT_EQ(::chmod((folder / "theirs.png").c_str(), 0765), 0);
    ASSERT_EQ(::chown((folder / "theirs.png").c_str(), 65534, 65534), 0);
    const auto entries = ListFolder(folder.Path(), false);
    ASSERT_EQ(entries.count("theirs.png"), 1u);
    // The file is 0765 but owned by uid 65534, so only the others' bits, 5, are reported,
    // unshifted.
    EXPECT_EQ(entries.at("theirs.png").permissions, 05u);
}

TEST(TemplateBridgeTests, SystemFoldersAreLeftOutOnlyWhenAsked)
{
    NSBundle_setResourcesPath(TestSourceDir() + "/Resources");
    ScratchFolder folder;
    for (const char* name : {"usr", "proc", "home", "Templates"})
        ASSERT_EQ(::mkdir((folder / name).c_str(), 0755), 0);
    const auto all = ListFolder(folder.Path(), false);
    EXPECT_EQ(all.size(), 4u);
    const auto shown = ListFolder(folder.Path(), true);
    // With skipRootNames, "usr" and "proc" are in the root names and drop out; "home" and
    // "Templates" stay, so four entries become two.
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.count("home"), 1u);
    EXPECT_EQ(shown.count("Templates"), 1u);
    const auto& roots = TB_Bridges_rootNames();
    for (const char* name : {"bin", "boot", "dev", "etc", "lib", "proc", "run", "sbin", "sys", "usr", "var"})
        EXPECT_NE(std::find(roots.begin(), roots.end(), name), roots.end()) << name;
    NSBundle_setResourcesPath({});
}

TEST(TemplateBridgeTests, DatesAreFormattedInTheSystemZone)
{
    const char* old = std::getenv("TZ");
    const std::string kept = old ? old : "";
    ::setenv("TZ", "JST-9", 1);
    // 61.5 s after the epoch is 00:01:01.5 UTC; JST-9 adds nine hours, and %S drops the half
    // second, giving 09:01:01.
    EXPECT_EQ(TB_Bridges_formatDate("%Y-%m-%d %H:%M:%S", TB_Date(61.5)), "2001-01-01 09:01:01");
    // The previous TZ is restored, or removed if it was unset, and tzset reloads it, so later
    // tests keep the original zone.
    if (old)
        ::setenv("TZ", kept.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace
