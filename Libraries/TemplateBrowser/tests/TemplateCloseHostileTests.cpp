#include <gtest/gtest.h>

#include "support/TemplateProjectStandIn.h"
#include "support/TemplateTestSupport.h"
#include "support/TemplateWindowRecorder.h"

#include "Bridges/TB_Bridges.h"
#include "Browser/TB_BrowserImpl.h"
#include "Drop/DD_DragMessage.h"
#include "Interface/MessagePanel.h"
#include "Manager/TB_Frame.h"
#include "Manager/TB_TemplateMgr.h"
#include "Nodes/TB_CatalogAliasNode.h"
#include "Nodes/TB_Node.h"
#include "Preferences/PR_Preferences.h"
#include "Preferences/PR_TemplatePref.h"
#include "ScratchFolder.h"
#include "Window/TB_WindowOperations.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

// The project closes under a browser that shows its templates, and the
// user goes on clicking, resizing and hovering: nothing the browser does
// afterwards may reach a node of the tree that went with the project.
namespace {

namespace fsc = std::filesystem;

class TemplateCloseHostileTests : public ::testing::Test {
public:
    void SetUp() override
    {
        TemplateTestRegisterTypes();
        previousPresenter = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request.title + " | " + request.message);
            return 1;
        });
        preferences = dynamic_cast<PR_TemplatePref*>(PR_Preferences::Instance().Find("PR_TemplatePref"));
        ASSERT_NE(preferences, nullptr);
        savedFolder = preferences->GetGlobalTemplateFolder();
        fsc::create_directories(folder / "Library/Shared");
        fsc::create_directories(folder / "Film/Templates/Walks");
        const TemplateBytes walk = WriteTemplateBytes("vs", "(c) Ann", "Ann");
        folder.WriteFile("Library/Shared/pose.zvx", std::string(walk.begin(), walk.end()));
        folder.WriteFile("Film/Templates/Walks/walk.zvx", std::string(walk.begin(), walk.end()));
        folder.WriteFile("Film/Templates/Walks/run.jpg", "listed");
        folder.WriteFile("Film/Templates/stand.zvx", std::string(walk.begin(), walk.end()));
        preferences->SetGlobalTemplateFolder(UT_String(folder / "Library/"));
        manager().ReloadFromPreferences();
        TemplateWindowCalls().clear();
        TemplateBrowserPoints().clear();
    }
    void TearDown() override
    {
        TemplateBrowserPoints().clear();
        manager().SetProjectFolder(UT_String());
        if (preferences) {
            preferences->SetGlobalTemplateFolder(savedFolder);
            manager().ReloadFromPreferences();
        }
        MessagePanel_SetPresenter(previousPresenter);
    }

    static TB_TemplateMgr& manager() { return TB_TemplateMgr::Instance(); }

    // What the browser's reload puts in a column: one row per child, the
    // column's x and the row's y being the point asked about.
    static void ShowColumn(int column, TB_Node* catalog)
    {
        for (int32_t row = 0; row < TB_Node_childCount(catalog); ++row)
            TemplateBrowserPoints()[{column, row}] = TB_Node_childAt(catalog, row);
    }
    static void ShowRoots()
    {
        for (int row = 0; row < TB_TemplateMgr_rootCount(); ++row)
            TemplateBrowserPoints()[{0, row}] = TB_TemplateMgr_root(row);
    }

    ScratchFolder folder;
    PR_TemplatePref* preferences = nullptr;
    UT_String savedFolder;
    std::vector<std::string> alerts;
    MessagePanelPresenter previousPresenter;
};

TEST_F(TemplateCloseHostileTests, NothingOfTheClosedProjectIsReachedAfterwards)
{
    int browser = 0;
    ProjectStandIn project;
    TB_Frame frame(&browser);
    TB_BrowserImpl engine(&browser);
    manager().SetProjectFolder(UT_String(folder / "Film"));
    ASSERT_EQ(TB_TemplateMgr_rootCount(), 2);
    TB_Node* local = TB_TemplateMgr_root(0);
    ASSERT_EQ(local, manager().GetLocalRoot());

    // Both roots, the local one open, and its catalog "Walks" open.
    ShowRoots();
    ShowColumn(1, local);
    TB_Node* walks = TemplateBrowserPoints()[{1, 0}];
    ASSERT_TRUE(walks && TB_Node_isCatalog(walks));
    ShowColumn(2, walks);
    std::set<const TB_Node*> gone;
    std::multiset<std::string> shownLocal;
    for (const auto& [point, node] : TemplateBrowserPoints())
        if (node->GetRoot() == local) {
            gone.insert(node);
            shownLocal.insert(node->GetName().str());
        }
    ASSERT_EQ(gone.size(), 5u);
    const std::string global = TB_TemplateMgr_root(1)->GetName().str();

    TemplateWindowCalls().clear();
    manager().SetProjectFolder(UT_String());
    gCurrentAnimationSet = nullptr;

    // The rows let go while the tree was still whole: each named once.
    std::multiset<std::string> letGo;
    for (const TemplateWindowCall& call : TemplateWindowCalls()) {
        EXPECT_EQ(call.target, &browser);
        if (call.what.rfind("letGo ", 0) == 0)
            letGo.insert(call.what.substr(6));
    }
    ASSERT_FALSE(TemplateWindowCalls().empty());
    EXPECT_EQ(TemplateWindowCalls().front().what, "synchronizeLocal <none>");
    shownLocal.insert(global);
    EXPECT_EQ(letGo, shownLocal);
    EXPECT_EQ(manager().GetLocalRoot(), nullptr);

    // The reload: the global root alone.
    ASSERT_EQ(TB_TemplateMgr_rootCount(), 1);
    EXPECT_EQ(TB_TemplateMgr_root(0), manager().GetGlobalRoot());
    ShowRoots();
    // Compared while nothing new is made: a node made later may take the
    // address of one that went.
    for (const auto& [point, node] : TemplateBrowserPoints())
        EXPECT_EQ(gone.count(node), 0u);
    EXPECT_EQ(TemplateBrowserPoints().size(), 1u);

    // Clicks everywhere the columns were, each opening what it hits; a
    // resize redraws every row, and a tool tip reads each row's path.
    const std::string library = folder / "Library";
    for (int round = 0; round < 2; ++round)
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y) {
                SCOPED_TRACE("click at " + std::to_string(x) + "," + std::to_string(y));
                TB_Node* hit = TB_Browser_nodeAtPoint(&browser, x, y);
                engine.CatalogAtPoint(x, y);
                engine.DragEntered(DD_DragMessage(0, 0, 0, 0, x, y), nullptr);
                engine.DragUpdated(DD_DragMessage(1, 0, 0, 0, x, y), nullptr);
                if (!hit)
                    continue;
                // No project: a catalog prepares nothing, anything else is
                // refused.
                EXPECT_EQ(engine.BeginDrag(hit), TB_Node_isCatalog(hit) ? 1 : 0);
                engine.EndDrag();
                if (TB_Node_isCatalog(hit))
                    ShowColumn(x + 1, hit);
            }
    for (const auto& [point, node] : TemplateBrowserPoints()) {
        for (int index = 0; index < 8; ++index)
            TB_Node_columnText(node, index);
        TB_Node_icon(node, true);
        const std::string path = TB_Node_path(node).str();
        EXPECT_EQ(path.rfind(library, 0), 0u) << path;
        EXPECT_FALSE(TB_Node_fileName(node).IsEmpty());
    }
    EXPECT_EQ(TB_Browser_nodeAtPoint(&browser, 1, 0)->GetName().str(), "Shared");
    EXPECT_EQ(TB_Browser_nodeAtPoint(&browser, 2, 0)->GetName().str(), "pose.zvx");
    EXPECT_TRUE(alerts.empty());
}

} // namespace
