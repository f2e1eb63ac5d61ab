/*
 * These tests cover how a media object places its file. A file below the project's Templates
 * folder is kept relative to the local root, one below the global Templates folder relative to the
 * global root, and any other path as absolute. The fixture points both folders into a scratch
 * folder before each test. The tests check placement, resolving a stored path against a root, and
 * a save and load across a move of the global folder, where a global-rooted link follows the new
 * folder and an absolute one stays as it was.
 */
#include "Manager/TB_TemplateMgr.h"
#include "support/LevelTestSupport.h"
#include "support/MediaTestSupport.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

// The library makes its global folder: the roots lie in a scratch folder.
class MediaObjTests : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterFixtures();
        RegisterMediaFixtures();
        TB_TemplateMgr::Instance().SetGlobalFolder(UT_String(At("/lib/Templates")));
        TB_TemplateMgr::Instance().SetProjectFolder(UT_String(At("/work/Film")));
    }
    // Only the project folder is cleared here; SetUp sets the global folder again before each
    // test.
    void TearDown() override { TB_TemplateMgr::Instance().SetProjectFolder(UT_String()); }

    std::string At(const std::string& path) const { return scratch.Path() + path; }

    ScratchFolder scratch;
};

TEST_F(MediaObjTests, PlacesFilesBelowTheirTemplateRoot)
{
    struct Case {
        std::string path;
        int32_t root;
        std::string stored;
    } cases[] = {
        {At("/work/Film/Templates/walk.zvx"), AS_MediaObj::kLocalRoot, "walk.zvx"},
        {At("/lib/Templates/sub/rain.mov"), AS_MediaObj::kGlobalRoot, "sub/rain.mov"},
        {At("/lib/TemplatesOld/x.mov"), AS_MediaObj::kAbsolute, At("/lib/TemplatesOld/x.mov")},
        {"/elsewhere/y.wav", AS_MediaObj::kAbsolute, "/elsewhere/y.wav"},
    };
    for (const Case& c : cases) {
        AS_MediaObj media{UT_String(c.path)};
        EXPECT_EQ(media.GetRoot(), c.root) << c.path;
        EXPECT_EQ(media.GetRelativePath(), c.stored) << c.path;
        EXPECT_EQ(media.GetAbsolutePath().str(), c.path) << c.path;
    }
}

TEST_F(MediaObjTests, ResolvesAsAPathComponent)
{
    // A leading slash or backslash is dropped, so the path is joined as a component below the
    // root's folder. Root 0 resolves against the global folder and root 1 against the project one.
    EXPECT_EQ(AS_MediaObj::ResolvePath("/a.mov", 0).str(), At("/lib/Templates/a.mov"));
    EXPECT_EQ(AS_MediaObj::ResolvePath("\\a.mov", 0).str(), At("/lib/Templates/a.mov"));
    EXPECT_EQ(AS_MediaObj::ResolvePath("a.mov", 0).str(), At("/lib/Templates/a.mov"));
    EXPECT_EQ(AS_MediaObj::ResolvePath("a/b.mov", 1).str(), At("/work/Film/Templates/a/b.mov"));
}

TEST_F(MediaObjTests, StoredFormKeepsThePlaceAcrossReopening)
{
    for (const std::string& path : {At("/lib/Templates/sub/rain.mov"), std::string("/elsewhere/y.wav")}) {
        FxLengthMedia media(UT_String(path), 5);
        auto archive = NewArchive();
        // The qualified call runs AS_MediaObj's own Save, not any override in FxLengthMedia.
        media.AS_MediaObj::Save(*archive);
        // The library moves: the link follows its root.
        TB_TemplateMgr::Instance().SetGlobalFolder(UT_String(At("/new/Templates")));
        AS_MediaObj loaded;
        loaded.Load(*ArchiveOver(WrittenBytes(*archive)));
        EXPECT_EQ(loaded.GetRoot(), media.GetRoot());
        EXPECT_EQ(loaded.GetRelativePath(), media.GetRelativePath());
        ASSERT_NE(loaded.GetDescriptor(), nullptr);
        EXPECT_NE(dynamic_cast<const DD_DragFileDescriptor*>(loaded.GetDescriptor()), nullptr);
        if (media.GetRoot() == AS_MediaObj::kGlobalRoot)
            EXPECT_EQ(loaded.GetAbsolutePath().str(), At("/new/Templates/sub/rain.mov"));
        else
            EXPECT_EQ(loaded.GetAbsolutePath().str(), path);
        // Put back the global folder for the next path.
        TB_TemplateMgr::Instance().SetGlobalFolder(UT_String(At("/lib/Templates")));
    }
    AS_MediaObj bare{UT_String("/x.mov")};
    auto archive = NewArchive();
    // A plain media object for this path cannot be saved: Save throws DB_Exception.
    EXPECT_THROW(bare.Save(*archive), DB_Exception);
}

} // namespace
