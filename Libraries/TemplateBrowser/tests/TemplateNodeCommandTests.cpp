/*
 * Runs TB_NewNodeCommand, TB_DeleteNodeCommand and TB_RenameNodeCommand through UT_UndoRedoManager
 * against a template library on a scratch folder, and compares the folder with the expected tree
 * after each commit. CommandLibrary builds that library and records its first disk state. The
 * fixture swaps in a message panel presenter that only collects alerts. It also names an int as
 * the current browser, so the window refresh calls captured by TemplateWindowCalls can be checked
 * against it. The tests cover edits that are done, undone and redone, commands whose target path
 * has gone stale, and the memory cost and refresh rules of the commands.
 */
#include <gtest/gtest.h>

#include "support/TemplateTestSupport.h"
#include "support/TemplateWindowRecorder.h"

#include "Commands/TB_BaseCommand.h"
#include "Commands/TB_DeleteNodeCommand.h"
#include "Commands/TB_NewNodeCommand.h"
#include "Commands/TB_RenameNodeCommand.h"
#include "Commands/UT_StreamCommand.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Interface/MessagePanel.h"
#include "Nodes/TB_CatalogAliasNode.h"
#include "ScratchFolder.h"

#include <filesystem>
#include <functional>
#include <map>

namespace {

namespace fsc = std::filesystem;

using DiskTree = TemplateDiskTree;

// A deferred library root over a real folder holding Walks/run.jpg and
// Walks/walk.zvx, scanned as the window would find it.
struct CommandLibrary {
    CommandLibrary()
    {
        fsc::create_directories(folder / "Walks");
        folder.WriteFile("Walks/run.jpg", "listed");
        const TemplateBytes walk = WriteTemplateBytes("vs");
        folder.WriteFile("Walks/walk.zvx", std::string(walk.begin(), walk.end()));
        root = std::make_unique<TB_CatalogAliasNode>("Local", UT_String(folder.Path()), true);
        // Rescan(true) fills the tree from the folder before anything is edited.
        root->Rescan(true);
        // The catalog as the browser shows it once opened.
        Find("Walks/run.jpg");
        // The disk state is taken after the catalog is opened, so every case compares against the
        // same starting tree.
        initial = Disk();
    }

    // An empty relative path names the library folder itself.
    std::string PathOf(const std::string& relative) const { return relative.empty() ? folder.Path() : folder / relative; }
    TB_Node* Find(const std::string& relative) const { return root->FindNodeByPath(UT_String(PathOf(relative))); }

    // The folder is read as a map from path to bytes, which is compared whole against the expected
    // trees.
    DiskTree Disk() const { return ReadDiskTree(folder.Path()); }

    ScratchFolder folder;
    std::unique_ptr<TB_CatalogAliasNode> root;
    DiskTree initial;
};

class TemplateNodeCommandTests : public ::testing::Test {
public:
    void SetUp() override
    {
        TemplateTestRegisterTypes();
        // Every message panel is recorded instead of shown and answered with 1; the previous
        // presenter is kept for TearDown.
        previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request.message);
            return 1;
        });
        // Commands address their refreshes to this browser; the int's address serves only to tell
        // it apart.
        TB_BaseCommand::SetCurrentBrowser(&browser);
        TemplateWindowCalls().clear();
    }
    void TearDown() override
    {
        // Both globals are restored, because later tests run in the same process.
        TB_BaseCommand::SetCurrentBrowser(nullptr);
        MessagePanel_SetPresenter(previous);
    }

    // The columns refreshed since the last call, each checked to be this
    // browser's.
    std::vector<int> Refreshed()
    {
        std::vector<int> columns;
        for (const TemplateWindowCall& call : TemplateWindowCalls()) {
            EXPECT_EQ(call.target, &browser);
            // The column number is the text after the first space of the recorded call, so a call
            // text ending in " 1" yields 1.
            columns.push_back(std::stoi(call.what.substr(call.what.find(' ') + 1)));
        }
        // The list is cleared, so the next call returns only newer refreshes.
        TemplateWindowCalls().clear();
        return columns;
    }

    int browser = 0;
    std::vector<std::string> alerts;
    MessagePanelPresenter previous;
};

// Each edit runs through the project's history; after every step the root
// commits, as a project save does, and the disk must show the edit or the
// library as it was, byte for byte.
TEST_F(TemplateNodeCommandTests, EditsUndoAndRedoOnDisk)
{
    using Make = std::function<std::unique_ptr<UT_Command>(CommandLibrary&)>;
    struct Case {
        const char* what;
        Make make;
        // The changes to the initial disk: a path and its bytes, or "" for gone.
        std::map<std::string, std::string> changes;
        // This is the browser column that the command refreshes each time it runs.
        int column;
    };
    const TemplateBytes walkBytes = WriteTemplateBytes("vs");
    const std::string walk(walkBytes.begin(), walkBytes.end());
    const Case cases[] = {
        {"new catalog in the root",
         [](CommandLibrary& l) {
             // The model node belongs to the lambda and is destroyed once the command is made, so
             // the command must keep its own copy.
             TB_CatalogNode runs(nullptr, "Runs", TB_Date(), true);
             return std::make_unique<TB_NewNodeCommand>(runs, UT_String(l.PathOf("")), l.root.get(), 0, 0);
         },
         {{"Runs", "<folder>"}},
         0},
        {"file deleted",
         [](CommandLibrary& l) {
             return std::make_unique<TB_DeleteNodeCommand>(*l.Find("Walks/run.jpg"), l.root.get(), 0, 0);
         },
         {{"Walks/run.jpg", ""}},
         1},
        {"template deleted",
         [](CommandLibrary& l) {
             return std::make_unique<TB_DeleteNodeCommand>(*l.Find("Walks/walk.zvx"), l.root.get(), 0, 0);
         },
         {{"Walks/walk.zvx", ""}},
         1},
        {"catalog deleted with its entries",
         [](CommandLibrary& l) {
             return std::make_unique<TB_DeleteNodeCommand>(*l.Find("Walks"), l.root.get(), 0, 0);
         },
         {{"Walks", ""}, {"Walks/run.jpg", ""}, {"Walks/walk.zvx", ""}},
         0},
        {"file renamed",
         [](CommandLibrary& l) {
             return std::make_unique<TB_RenameNodeCommand>(l.root.get(), UT_String(l.PathOf("Walks/run.jpg")),
                                                           "jog.jpg", 0, 0);
         },
         {{"Walks/run.jpg", ""}, {"Walks/jog.jpg", "listed"}},
         1},
        {"catalog renamed",
         [](CommandLibrary& l) {
             return std::make_unique<TB_RenameNodeCommand>(l.root.get(), UT_String(l.PathOf("Walks")), "Runs", 0, 0);
         },
         {{"Walks", ""}, {"Walks/run.jpg", ""}, {"Walks/walk.zvx", ""}, {"Runs", "<folder>"},
          {"Runs/run.jpg", "listed"}, {"Runs/walk.zvx", walk}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandLibrary library;
        // Applies the case's changes to the first tree: a "" value removes the path and any other
        // value sets it. For example, the catalog rename removes the three Walks paths and adds
        // Runs with both of its files.
        DiskTree edited = library.initial;
        for (const auto& [path, bytes] : c.changes)
            if (bytes.empty())
                edited.erase(path);
            else
                edited[path] = bytes;
        UT_UndoRedoManager history;
        std::unique_ptr<UT_Command> command = c.make(library);
        // This discards the refreshes recorded while the library and the command were built.
        Refreshed();

        ASSERT_TRUE(history.Execute(*command, "Edit"));
        // The command is destroyed right after Execute, so Undo and Redo below can work only from
        // what the history kept.
        command.reset();
        EXPECT_EQ(Refreshed(), std::vector<int>{c.column});
        // Commit stands in for a project save; after it nothing may be pending and the disk must
        // match byte for byte.
        const auto commitAndCompare = [&library](const DiskTree& expected, const char* step) {
            library.root->Commit();
            EXPECT_FALSE(library.root->HasPendingChanges()) << step;
            EXPECT_EQ(library.Disk(), expected) << step;
        };
        commitAndCompare(edited, "done");
        ASSERT_TRUE(history.Undo());
        commitAndCompare(library.initial, "undone");
        ASSERT_TRUE(history.Redo());
        commitAndCompare(edited, "redone");
        ASSERT_TRUE(history.Undo());
        commitAndCompare(library.initial, "undone again");
        // These are one refresh each for the undo, the redo and the second undo; the refresh from
        // Execute was taken above.
        EXPECT_EQ(Refreshed(), (std::vector<int>{c.column, c.column, c.column}));
        // After the final undo, the edit waits once more on the redo side.
        EXPECT_EQ(history.GetRedoCount(), 1u);
    }
    // No case may raise a message panel.
    EXPECT_TRUE(alerts.empty());
}

// A path that no longer names what the command was made for: nothing in
// the tree or on disk changes, nothing is added in another place, and the
// history keeps the steps it had.
TEST_F(TemplateNodeCommandTests, ACommandWhosePathIsGoneChangesNothing)
{
    CommandLibrary library;
    UT_UndoRedoManager history;
    TB_RenameNodeCommand earlier(library.root.get(), UT_String(library.PathOf("Walks/run.jpg")), "jog.jpg", 0, 0);
    // This step succeeds, and the refused commands below must not remove it from the history.
    ASSERT_TRUE(history.Execute(earlier, "Rename"));

    TB_Node* walk = library.Find("Walks/walk.zvx");
    TB_DeleteNodeCommand deletion(*walk, library.root.get(), 0, 0);
    TB_RenameNodeCommand rename(library.root.get(), UT_String(library.PathOf("Walks/walk.zvx")), "run.zvx", 0, 0);
    TB_CatalogNode runs(nullptr, "Runs", TB_Date(), true);
    // This command targets a catalog that does not exist.
    TB_NewNodeCommand intoGone(runs, UT_String(library.PathOf("Gone")), library.root.get(), 0, 0);
    // A catalog of a name the root already holds: its undo would take the
    // user's catalog away.
    TB_CatalogNode walks(nullptr, "Walks", TB_Date(), true);
    TB_NewNodeCommand ontoTaken(walks, UT_String(library.PathOf("")), library.root.get(), 0, 0);
    // The entry is renamed behind the commands' backs.
    ASSERT_TRUE(walk->Rename("other.zvx"));
    // Clears the refresh from the earlier rename, so any refresh seen later comes from the refused
    // commands.
    Refreshed();

    UT_Command* commands[] = {&deletion, &rename, &intoGone, &ontoTaken};
    for (UT_Command* command : commands) {
        // Each command is refused both through the history and when run directly, where it returns
        // no undo command.
        EXPECT_FALSE(history.Execute(*command, "Edit"));
        EXPECT_EQ(command->Execute(), nullptr);
    }
    // Only the earlier rename remains in the history.
    EXPECT_EQ(history.GetUndoCount(), 1u);
    EXPECT_TRUE(Refreshed().empty());
    EXPECT_EQ(library.root->GetChildCount(), 1);
    auto* walksNode = static_cast<TB_CatalogNode*>(library.Find("Walks"));
    ASSERT_NE(walksNode, nullptr);
    EXPECT_EQ(walksNode->GetChildCount(), 2);
    // The refused deletion left nothing marked for deletion in the catalog.
    EXPECT_EQ(walksNode->GetPendingDeletionCount(), 0);
    EXPECT_NE(library.Find("Walks/other.zvx"), nullptr);

    // After the commit, the disk shows only the two renames that did happen: run.jpg to jog.jpg
    // and walk.zvx to other.zvx.
    library.root->Commit();
    DiskTree expected = library.initial;
    expected.erase("Walks/run.jpg");
    expected["Walks/jog.jpg"] = "listed";
    expected["Walks/other.zvx"] = expected["Walks/walk.zvx"];
    expected.erase("Walks/walk.zvx");
    EXPECT_EQ(library.Disk(), expected);
}

TEST_F(TemplateNodeCommandTests, CostsAndRefreshesFollowTheCommand)
{
    CommandLibrary library;
    TB_Node* walk = library.Find("Walks/walk.zvx");
    const UT_String catalogPath(library.PathOf("Walks"));
    // A stream command with no action, used to measure what storing the node alone costs.
    struct BareSnapshot : UT_StreamCommand {
        std::unique_ptr<UT_Command> Execute() override { return nullptr; }
    } bare;
    bare.StoreObject(*walk);
    TB_NewNodeCommand adding(*walk, catalogPath, library.root.get(), 0, 0);
    // The cost of a new-node command is the node snapshot plus the length of its destination path.
    EXPECT_EQ(adding.GetMemoryCost(), bare.GetMemoryCost() + catalogPath.str().size());
    // The snapshot of the node costs more than the node's file size.
    EXPECT_GT(adding.GetMemoryCost(), walk->GetSize());
    TB_DeleteNodeCommand deletion(*walk, library.root.get(), 0, 0);
    // A deletion command reports only the default cost.
    EXPECT_EQ(deletion.GetMemoryCost(), UT_Command::kDefaultMemoryCost);

    // Made while no template window is open: the edit runs, nothing is
    // refreshed, and neither is its undo.
    TB_BaseCommand::SetCurrentBrowser(nullptr);
    TB_RenameNodeCommand rename(library.root.get(), UT_String(library.PathOf("Walks/run.jpg")), "jog.jpg", 0, 0);
    // Execute returns the undo command, here a rename back to run.jpg.
    std::unique_ptr<UT_Command> back = rename.Execute();
    ASSERT_NE(back, nullptr);
    EXPECT_NE(library.Find("Walks/jog.jpg"), nullptr);
    EXPECT_NE(back->Execute(), nullptr);
    EXPECT_NE(library.Find("Walks/run.jpg"), nullptr);
    EXPECT_TRUE(Refreshed().empty());

    // Renaming without the refresh (the window refreshes itself).
    TB_BaseCommand::SetCurrentBrowser(&browser);
    TB_RenameNodeCommand quiet(library.root.get(), UT_String(library.PathOf("Walks/run.jpg")), "jog.jpg", 0, 0);
    // DoRename(false) still renames and returns its undo command, but asks no window to refresh.
    EXPECT_NE(quiet.DoRename(false), nullptr);
    EXPECT_TRUE(Refreshed().empty());
}

} // namespace
