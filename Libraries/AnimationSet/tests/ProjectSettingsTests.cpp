// Project settings and the media manager: defaults, finding media by key,
// purging unshared media after a save, and the stored list of media.

#include "support/LevelTestSupport.h"

#include "Project/AS_MediaManager.h"
#include "Project/AS_Settings.h"

#include <gtest/gtest.h>

namespace {

TEST(ProjectSettingsTests, NewSettings)
{
    AS_Settings settings;
    EXPECT_EQ(settings.m_frameRate, 12);
    EXPECT_EQ(settings.m_cameraWidth, 500);
    // Checked through the getter rather than a field; 375 against the default width of 500 is a
    // 4:3 frame.
    EXPECT_EQ(settings.GetCameraHeight(), 375);
    EXPECT_EQ(settings.GetStatus(), 0);
    // A preference page that never touches the user defaults.
    PR_Base& page = settings;
    EXPECT_TRUE(page.Load());
    EXPECT_TRUE(page.Store());
    EXPECT_STREQ(settings.GetTitle().c_str(), "Project Settings");
}

TEST(ProjectSettingsTests, FindComparesKeys)
{
    AS_MediaManager manager;
    auto* first = new FxMediaObj(1, "Movies/a.mov");
    manager.Add(first);
    // An equal-keyed duplicate and an object differing only in its first argument are added after
    // `first`, so Find must return the earliest match and must tell the two keys apart.
    manager.Add(new FxMediaObj(1, "Movies/a.mov"));
    manager.Add(new FxMediaObj(0, "Movies/a.mov"));
    EXPECT_EQ(manager.Find(FxMediaObj(1, "Movies/a.mov")).Get(), first);
    EXPECT_EQ(manager.Find(FxMediaObj(1, "Movies/b.mov")).Get(), nullptr);
    // The first argument is part of the key: the (0, ...) lookup must not land on the (1, ...)
    // object.
    EXPECT_NE(manager.Find(FxMediaObj(0, "Movies/a.mov")).Get(), first);
}

TEST(ProjectSettingsTests, MarkSavedDropsMediaNobodyShares)
{
    AS_MediaManager manager;
    auto* unshared = new FxMediaObj(0, "u");
    auto* shared = new FxMediaObj(0, "s");
    auto* marked = new FxMediaObj(0, "m");
    manager.Add(unshared);
    manager.Add(shared);
    manager.Add(marked);
    // This second share of `shared`, held outside the manager, is what keeps it through Purge and
    // MarkSaved; its share count is 2 at the end.
    UT_SharePtr<AS_MediaObj> level(shared);
    // The marker keeps `marked` through Purge but not through MarkSaved, which drops it as well.
    marked->SetMarker(1);

    // Purge drops only `unshared` and keeps the order of the others.
    manager.Purge();
    ASSERT_EQ(manager.GetMedia().size(), 2u);
    EXPECT_EQ(manager.GetMedia()[0].Get(), shared);
    EXPECT_EQ(manager.GetMedia()[1].Get(), marked);

    manager.MarkSaved();
    ASSERT_EQ(manager.GetMedia().size(), 1u);
    EXPECT_EQ(manager.GetMedia()[0].Get(), shared);
    EXPECT_EQ(shared->GetShareCount(), 2);
}

TEST(ProjectSettingsTests, MediaRoundTripKeepsSharing)
{
    RegisterFixtures();
    AS_MediaManager manager;
    auto* media = new FxMediaObj(1, "a.mov");
    manager.Add(media);
    manager.Add(media);
    auto archive = NewArchive();
    manager.Save(*archive);
    // The bytes are checked exactly, so any change to how the manager writes its list fails here,
    // including how one object added twice is written.
    const Bytes expected = ByteWriter().u32(2).u16(1).u16(953).u32(1).str("a.mov").u16(0).u32(1).bytes;
    ASSERT_EQ(WrittenBytes(*archive), expected);

    AS_MediaManager read;
    // An entry present before Load must be gone afterwards: Load replaces the list rather than
    // appending to it.
    read.Add(new FxMediaObj(0, "dropped"));
    auto reader = ArchiveOver(expected);
    read.Load(*reader);
    ASSERT_EQ(read.GetMedia().size(), 2u);
    EXPECT_EQ(read.GetMedia()[0], read.GetMedia()[1]);
    EXPECT_EQ(read.GetMedia()[0]->GetShareCount(), 2);
    EXPECT_EQ(read.GetMedia()[0]->GetKey(), media->GetKey());
}

TEST(ProjectSettingsTests, Version25ProjectsHaveNoMedia)
{
    AS_MediaManager manager;
    manager.Add(new FxMediaObj(0, "x"));
    // With version 25 the reader consumes nothing: all 4 bytes stay unread, and the list is still
    // emptied.
    auto reader = ArchiveOver(ByteWriter().u32(5).bytes, 25);
    manager.Load(*reader);
    EXPECT_TRUE(manager.GetMedia().empty());
    EXPECT_EQ(reader->GetRemaining(), 4u);
}

} // namespace
