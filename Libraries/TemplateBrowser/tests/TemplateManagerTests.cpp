/*
 * Tests TB_TemplateMgr, the singleton that holds a global template root taken from PR_TemplatePref
 * and a local root under the project folder, and that tells TB_TemplateMgrListener objects when
 * either root changes. The manager and the preferences outlive each test, so the fixture points
 * the global folder at a scratch Library folder and restores the saved folder afterwards,
 * reloading both times. The tests cover how roots follow folder changes, and that edits stay in
 * memory until they are committed and are dropped on reset. They also check that listeners may
 * remove themselves while being told, and that a TB_Frame listens only while it exists.
 */
#include <gtest/gtest.h>

#include "support/TemplateTestSupport.h"
#include "support/TemplateWindowRecorder.h"

#include "Manager/TB_Frame.h"
#include "Manager/TB_TemplateMgr.h"
#include "Manager/TB_TemplateMgrListener.h"
#include "Nodes/TB_CatalogAliasNode.h"
#include "Paths/UT_URL.h"
#include "Preferences/PR_Preferences.h"
#include "Preferences/PR_TemplatePref.h"
#include "ScratchFolder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fsm = std::filesystem;

// Writes down what it is told, and what the manager's local tree looked
// like at that moment.
class TemplateManagerRecorder : public TB_TemplateMgrListener {
public:
    void GlobalRootChanged(const char* folder) override { events.push_back("global " + Text(folder)); }
    void LocalRootChanged(const char* folder) override
    {
        std::string seen = "local " + Text(folder);
        // The tree is read at the moment of the call, which shows whether listeners are told
        // before or after the manager swaps its local root.
        if (TB_CatalogAliasNode* root = TB_TemplateMgr::Instance().GetLocalRoot())
            seen += " (tree " + root->GetPath().str() + ", " + std::to_string(root->GetChildCount()) + " entries)";
        events.push_back(seen);
    }
    static std::string Text(const char* folder) { return folder ? folder : "<none>"; }

    std::vector<std::string> events;
};

class TemplateManagerTests : public ::testing::Test {
public:
    void SetUp() override
    {
        TemplateTestRegisterTypes();
        preferences = dynamic_cast<PR_TemplatePref*>(PR_Preferences::Instance().Find("PR_TemplatePref"));
        ASSERT_NE(preferences, nullptr);
        savedFolder = preferences->GetGlobalTemplateFolder();
        preferences->SetGlobalTemplateFolder(UT_String(folder / "Library/"));
        // This applies the scratch folder; the recorder is added later, so it never sees this
        // change.
        manager().ReloadFromPreferences();
    }
    void TearDown() override
    {
        // The recorder dies with the fixture, so it must not stay registered with the singleton
        // manager.
        manager().RemoveListener(&recorder);
        preferences->SetGlobalTemplateFolder(savedFolder);
        manager().ReloadFromPreferences();
    }

    static TB_TemplateMgr& manager() { return TB_TemplateMgr::Instance(); }
    // A catalog made in the library, not yet on disk.
    static TB_CatalogNode* NewCatalog(TB_CatalogNode* parent, const char* name)
    {
        // The new catalog exists only in memory; AddChild returns the node it added.
        return static_cast<TB_CatalogNode*>(parent->AddChild(new TB_CatalogNode(parent, name, TB_Date(), true)));
    }

    ScratchFolder folder;
    PR_TemplatePref* preferences = nullptr;
    UT_String savedFolder;
    TemplateManagerRecorder recorder;
};

TEST_F(TemplateManagerTests, RootsComeFromThePreferencesAndTheProjectFolder)
{
    manager().AddListener(&recorder);
    // The listener is added twice on purpose: the expected events show each change only once, so
    // the second add is ignored.
    manager().AddListener(&recorder);
    const std::string library = folder / "Library";
    ASSERT_NE(manager().GetGlobalRoot(), nullptr);
    EXPECT_EQ(manager().GetGlobalRoot()->GetPath().str(), library);
    // Loading the global root creates its folder on disk.
    EXPECT_TRUE(fsm::is_directory(library));
    ASSERT_NE(manager().GetGlobalLocator()->GetPath(), nullptr);
    EXPECT_EQ(manager().GetLocalRoot(), nullptr);
    EXPECT_EQ(manager().GetLocalLocator(), nullptr);
    // With no project folder there is no local root, and its folder reads as empty.
    EXPECT_EQ(manager().GetRootFolder(1), "");

    manager().SetProjectFolder(UT_String(folder / "Film"));
    TB_CatalogAliasNode* local = manager().GetLocalRoot();
    ASSERT_NE(local, nullptr);
    NewCatalog(local, "Walks");
    // Saved under another folder: the same tree follows, changes and all.
    manager().SetProjectFolder(UT_String(folder / "Copy/"));
    // The trailing slash is dropped, and the same node is kept and pointed at Copy/Templates.
    EXPECT_EQ(manager().GetLocalRoot(), local);
    EXPECT_EQ(local->GetPath().str(), folder / "Copy/Templates");
    EXPECT_EQ(manager().GetRootFolder(1).str(), folder / "Copy/Templates");
    EXPECT_EQ(local->GetChildAt(0)->GetPath().str(), folder / "Copy/Templates/Walks");
    EXPECT_TRUE(manager().HasPendingChanges());
    // Nothing is made for the project until something is committed.
    EXPECT_FALSE(fsm::exists(folder / "Film/Templates"));
    EXPECT_FALSE(fsm::exists(folder / "Copy/Templates"));

    // The preferences window's folder, given with a trailing slash.
    preferences->SetGlobalTemplateFolder(UT_String(folder / "Shared/Deep/"));
    // Changing the global folder also drops the local root, as the last expected event shows.
    manager().ReloadFromPreferences();
    EXPECT_EQ(manager().GetRootFolder(0).str(), folder / "Shared/Deep");
    EXPECT_TRUE(fsm::is_directory(folder / "Shared/Deep"));
    EXPECT_EQ(manager().GetLocalRoot(), nullptr);

    // Each local event records the tree as it stood when the listener was told: 0 entries before
    // Walks was added and 1 entry after.
    const std::vector<std::string> expected = {
        "local " + folder / "Film/Templates" + " (tree " + folder / "Film/Templates" + ", 0 entries)",
        "local " + folder / "Copy/Templates" + " (tree " + folder / "Copy/Templates" + ", 1 entries)",
        "global " + folder / "Shared/Deep",
        // The window lets go of the old tree while it still exists.
        "local <none> (tree " + folder / "Copy/Templates" + ", 1 entries)",
    };
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(TemplateManagerTests, TheRootFolderStaysTheRoot)
{
    manager().SetGlobalFolder(UT_String("/"));
    // Stripping a trailing slash must not shrink "/" to an empty path.
    EXPECT_EQ(manager().GetRootFolder(0), "/");
}

TEST_F(TemplateManagerTests, ListenersMayLeaveWhileTheyAreTold)
{
    struct Leaving : TB_TemplateMgrListener {
        std::vector<TB_TemplateMgrListener*> leave;
        int told = 0;
        void GlobalRootChanged(const char*) override
        {
            ++told;
            // Each listener removes both listeners from inside the call, so the manager must cope
            // with its list changing while it is being walked.
            for (auto* listener : leave)
                TB_TemplateMgr::Instance().RemoveListener(listener);
        }
    } first, second;
    first.leave = {&first, &second};
    second.leave = {&first, &second};
    manager().AddListener(&first);
    manager().AddListener(&second);
    manager().SetGlobalFolder(UT_String(folder / "Library"));
    // Whichever listener is told first removes the other, so exactly one call is made.
    EXPECT_EQ(first.told + second.told, 1);
}

TEST_F(TemplateManagerTests, ChangesReachTheDiskOnlyWhenCommitted)
{
    manager().SetProjectFolder(UT_String(folder / "Film"));
    // A freshly loaded root has nothing pending.
    EXPECT_FALSE(manager().HasPendingChanges());
    NewCatalog(manager().GetLocalRoot(), "Walks");
    NewCatalog(manager().GetGlobalRoot(), "Shared");
    EXPECT_TRUE(manager().IsModified());
    manager().AddListener(&recorder);

    manager().SaveModifiedCatalogs();
    EXPECT_TRUE(fsm::is_directory(folder / "Film/Templates/Walks"));
    EXPECT_TRUE(fsm::is_directory(folder / "Library/Shared"));
    EXPECT_FALSE(manager().HasPendingChanges());
    // The save reports exactly one change, a local one; rfind with position 0 tests that the event
    // text starts with the Film/Templates path.
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].rfind("local " + folder / "Film/Templates", 0), 0u) << recorder.events[0];

    // Closing without saving drops what was not committed, in both roots.
    NewCatalog(manager().GetLocalRoot(), "Runs");
    NewCatalog(manager().GetGlobalRoot(), "Unsaved");
    // ResetFolders drops the uncommitted nodes in both roots without writing anything to disk.
    manager().ResetFolders();
    EXPECT_FALSE(manager().HasPendingChanges());
    EXPECT_FALSE(fsm::exists(folder / "Film/Templates/Runs"));
    EXPECT_FALSE(fsm::exists(folder / "Library/Unsaved"));
    TB_CatalogAliasNode* global = manager().GetGlobalRoot();
    // Rescanning reads the folder back from disk, so only the committed Shared catalog remains.
    global->Rescan(true);
    ASSERT_EQ(global->GetChildCount(), 1);
    EXPECT_EQ(global->GetChildAt(0)->GetName(), "Shared");
}

TEST_F(TemplateManagerTests, TheWindowFrameListensForItsLife)
{
    int controller = 0;
    TemplateWindowCalls().clear();
    {
        // The frame takes the controller's address as the target of the window calls it makes for
        // manager changes.
        TB_Frame frame(&controller);
        manager().SetProjectFolder(UT_String(folder / "Film"));
        manager().SetProjectFolder(UT_String());
    }
    // The frame is gone by now, so this change must reach no window, and only two calls are
    // expected.
    manager().SetProjectFolder(UT_String(folder / "Film"));
    const std::vector<std::string> expected = {"synchronizeLocal " + folder / "Film/Templates",
                                               "synchronizeLocal <none>"};
    std::vector<std::string> told;
    for (const TemplateWindowCall& call : TemplateWindowCalls()) {
        EXPECT_EQ(call.target, &controller);
        told.push_back(call.what);
    }
    EXPECT_EQ(told, expected);
}

} // namespace
