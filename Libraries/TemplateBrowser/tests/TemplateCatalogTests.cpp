/*
 * Tests the catalog nodes against real scratch folders. The fixture's helpers build entries as a
 * scan would leave them: each file or folder exists on disk and its modified flags are cleared, so
 * nothing is pending. A test then changes the tree in memory and calls Commit to write the changes
 * to disk. Tree snapshots the folder so the disk can be compared before and after. Other tests
 * cover which files a scan lists, rescans driven by the folder's date, lookup by path, unique
 * names, refused renames and loading from an archive. Alerts are captured by the presenter, and
 * TearDown clears any file-fault hook so no failure carries into the next test.
 */
#include <gtest/gtest.h>

#include "support/TemplateTestSupport.h"

#include "Archive/DB_Exception.h"
#include "Files/CMemFile.h"
#include "Files/DD_DragFile.h"
#include "Files/TB_FileCommit.h"
#include "Interface/MessagePanel.h"
#include "Nodes/TB_CatalogAliasNode.h"
#include "Nodes/TB_ImageFileNode.h"
#include "ScratchFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Every file and folder under `folder` (hidden ones too, links as links),
// with the bytes of each file.
std::map<std::string, std::string> Tree(const std::string& folder)
{
    // The path's own status is checked with symlink_status, so a top that is itself a link counts
    // as existing.
    std::map<std::string, std::string> entries;
    if (!fs::exists(fs::symlink_status(folder)))
        return entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string relative = entry.path().lexically_relative(folder).string();
        // Links are tested first and recorded as "-> target", so the snapshot shows the link
        // itself and not what it points at.
        if (entry.is_symlink())
            entries[relative] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            entries[relative] = "<folder>";
        else {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            entries[relative] = text.str();
        }
    }
    return entries;
}

class TemplateCatalogTests : public ::testing::Test {
public:
    void SetUp() override
    {
        TemplateTestRegisterTypes();
        // The presenter always answers 1.
        previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request.message);
            return 1;
        });
        // The root is deferred: changes stay pending until Commit.
        root = std::make_unique<TB_CatalogAliasNode>("Local", UT_String(folder.Path()), true);
    }
    void TearDown() override
    {
        // Clears any fault hook a test installed, so later file steps run normally.
        TB_SetFileFaultHook({});
        MessagePanel_SetPresenter(previous);
    }

    // A catalog as a scan finds it: on disk, nothing pending.
    TB_CatalogNode* Catalog(TB_CatalogNode* parent, const char* name)
    {
        // Creates the folder first, then adds the node with its last argument false and clears the
        // modified flags on both catalog and parent, so nothing is pending.
        fs::create_directories(parent->GetDiskPath().str() + "/" + name);
        auto* catalog = static_cast<TB_CatalogNode*>(parent->AddChild(new TB_CatalogNode(parent, name, TB_Date(), false)));
        catalog->SetModified(false);
        parent->SetModified(false);
        return catalog;
    }
    // A media file as a scan finds it.
    TB_Node* Image(TB_CatalogNode* parent, const char* name, const std::string& bytes)
    {
        // Writes the bytes, then adds a node whose size is their length.
        std::ofstream(parent->GetDiskPath().str() + "/" + name, std::ios::binary) << bytes;
        auto* node = parent->AddChild(new TB_ImageFileNode(parent, name, "", "", uint32_t(bytes.size()), TB_Date(),
                                                           TB_ImageFileNode::TypeText(), false));
        parent->SetModified(false);
        return node;
    }

    ScratchFolder folder;
    std::unique_ptr<TB_CatalogAliasNode> root;
    std::vector<std::string> alerts;
    MessagePanelPresenter previous;
};

// Each case builds a tree over real files, makes its change in memory and
// commits; the files the library never showed must all be there after,
// byte for byte, and the library's own deleted entries gone.
TEST_F(TemplateCatalogTests, ACommitNeverTakesWhatTheLibraryDidNotShow)
{
    struct Case {
        const char* what;
        // Makes the change; returns the paths (relative) the commit must remove.
        std::function<std::vector<std::string>(TemplateCatalogTests&)> change;
    };
    const Case cases[] = {
        {"entry deleted in a catalog renamed onto an unrelated folder",
         [](TemplateCatalogTests& t) {
             // Renames Walks onto a folder that already holds the user's run.png, then deletes the
             // listed run.png: only Walks/run.png may go, and Runs/run.png keeps the user's bytes.
             TB_CatalogNode* walks = t.Catalog(t.root.get(), "Walks");
             TB_Node* run = t.Image(walks, "run.png", "listed");
             fs::create_directories(t.folder / "Runs");
             t.folder.WriteFile("Runs/run.png", "the user's own");
             EXPECT_TRUE(walks->Rename("Runs"));
             walks->RemoveChild(run);
             return std::vector<std::string>{"Walks/run.png"};
         }},
        {"catalog deleted whose folder holds other documents",
         [](TemplateCatalogTests& t) {
             // Work holds two listed images next to a document, a hidden file, an unlisted
             // subfolder and a file inside the listed Inner; only the two images may be removed.
             TB_CatalogNode* work = t.Catalog(t.root.get(), "Work");
             t.Image(work, "run.png", "listed");
             TB_CatalogNode* inner = t.Catalog(work, "Inner");
             t.Image(inner, "jump.png", "listed too");
             t.folder.WriteFile("Work/report.pdf", "%PDF-1.4");
             t.folder.WriteFile("Work/.hidden", "dot file");
             t.folder.WriteFile("Inner.txt", "beside");
             fs::create_directories(t.folder / "Work/misc");
             t.folder.WriteFile("Work/misc/data.bin", "unknown kind");
             t.folder.WriteFile("Work/Inner/notes.odt", "inside a listed catalog");
             t.root->RemoveChild(work);
             return std::vector<std::string>{"Work/run.png", "Work/Inner/jump.png"};
         }},
        {"catalog that is a link to a folder elsewhere",
         [](TemplateCatalogTests& t) {
             // Linked is a link to elsewhere/; removing it may take only the link, while
             // elsewhere/run.png stays.
             fs::create_directories(t.folder / "elsewhere");
             t.folder.WriteFile("elsewhere/run.png", "not through the link");
             fs::create_directory_symlink(t.folder / "elsewhere", t.folder / "Linked");
             auto* linked = static_cast<TB_CatalogNode*>(
                 t.root->AddChild(new TB_CatalogNode(t.root.get(), "Linked", TB_Date(), false)));
             linked->AddChild(new TB_ImageFileNode(linked, "run.png", "", "", 3, TB_Date(),
                                                   TB_ImageFileNode::TypeText(), false));
             t.root->RemoveChild(linked);
             return std::vector<std::string>{"Linked"};
         }},
        {"file dropped under a taken name, then deleted",
         [](TemplateCatalogTests& t) {
             t.folder.WriteFile("notes.jpg", "the user's own");
             // The pending drop carries 7 bytes ("dropped" fits in the 8 allocated with its
             // terminator) under a name the user's notes.jpg already takes; deleting it must leave
             // the user's file.
             auto* dropped = t.root->AddChild(new TB_ImageFileNode(
                 t.root.get(), "notes.jpg", TB_ImageFileNode::TypeText(),
                 DD_DragFile("/x/notes.jpg", reinterpret_cast<uint8_t*>(std::strcpy(new char[8], "dropped")), 7, true),
                 true));
             t.root->RemoveChild(dropped);
             return std::vector<std::string>{};
         }},
        {"deletion undone, then the write fails",
         [](TemplateCatalogTests& t) {
             TB_Node* run = t.Image(t.root.get(), "run.png", "precious");
             // The node round-trips through an archive, so a new object comes back in the deleted
             // one's place; every file step then fails with ENOSPC, and the user's "precious" file
             // must survive.
             DB_Archive snapshot(new CMemFile(), DB_Archive::kModeTransfer);
             snapshot.WriteObject(run);
             t.root->RemoveChild(run);
             snapshot.Rewind();
             t.root->AddChild(dynamic_cast<TB_Node*>(snapshot.ReadNewObject()));
             TB_SetFileFaultHook([](TB_FileStep, const std::string&) { return ENOSPC; });
             return std::vector<std::string>{};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh root per case, since the earlier cases' nodes are gone.
        root = std::make_unique<TB_CatalogAliasNode>("Local", UT_String(folder.Path()), true);
        const std::vector<std::string> removed = c.change(*this);
        // The expectation is taken from the disk before the commit, minus the paths the case
        // named.
        auto expected = Tree(folder.Path());
        for (const std::string& path : removed)
            expected.erase(path);
        root->Commit();
        // Cleared before reading, so the hook affects only the commit.
        TB_SetFileFaultHook({});
        EXPECT_EQ(Tree(folder.Path()), expected);
        // Every case shares the scratch folder, so it is emptied before the next one.
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            fs::remove_all(entry.path());
    }
}

TEST_F(TemplateCatalogTests, ACatalogGoesWhenOnlyTheLibrarysEntriesWereInIt)
{
    TB_CatalogNode* work = Catalog(root.get(), "Work");
    Image(work, "run.png", "listed");
    Image(Catalog(work, "Inner"), "jump.png", "listed");
    // Every entry in Work and Inner is listed, so the commit may remove the whole folder, and it
    // raises no alert.
    root->RemoveChild(work);
    EXPECT_TRUE(root->HasPendingChanges());
    root->Commit();
    EXPECT_FALSE(fs::exists(folder / "Work"));
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(root->HasPendingChanges());
}

TEST_F(TemplateCatalogTests, AKeptFolderIsToldToTheUser)
{
    TB_CatalogNode* work = Catalog(root.get(), "Work");
    folder.WriteFile("Work/report.pdf", "%PDF");
    root->RemoveChild(work);
    root->Commit();
    EXPECT_TRUE(fs::exists(folder / "Work/report.pdf"));
    // The folder stays because it holds an unlisted file, and the user is told once.
    EXPECT_EQ(alerts, std::vector<std::string>{"IDS_CATALOG_KEPT_UNLISTED"});
}

TEST_F(TemplateCatalogTests, ARenamedCatalogMovesOnCommitAndNewOnesAreMade)
{
    TB_CatalogNode* walks = Catalog(root.get(), "Walks");
    Image(walks, "run.png", "listed");
    ASSERT_TRUE(walks->Rename("Runs"));
    root->AddChild(new TB_CatalogNode(root.get(), "Fresh", TB_Date(), true));
    root->Commit();
    EXPECT_EQ(Tree(folder.Path()),
              (std::map<std::string, std::string>{
                  {"Fresh", "<folder>"}, {"Runs", "<folder>"}, {"Runs/run.png", "listed"}}));
    EXPECT_FALSE(root->HasPendingChanges());
    // The node's disk path follows the rename after the commit.
    EXPECT_EQ(walks->GetDiskPath(), UT_String(folder / "Runs"));
}

TEST_F(TemplateCatalogTests, ACatalogNameThatWouldMoveOrHideTheFolderIsRefused)
{
    TB_CatalogNode* walks = Catalog(root.get(), "Walks");
    // Each name is refused with one alert, and the catalog keeps "Walks".
    const std::string names[] = {"a/b", "..", ".", "../x", ".x", ""};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        alerts.clear();
        EXPECT_FALSE(walks->Rename(UT_String(std::string_view(name))));
        EXPECT_EQ(walks->GetName(), UT_String("Walks"));
        EXPECT_EQ(alerts, std::vector<std::string>{"IDS_RENAME_BAD_NAME"});
    }
    root->Commit();
    EXPECT_TRUE(fs::is_directory(folder / "Walks"));
    // Only the Walks folder exists on disk.
    EXPECT_EQ(Tree(folder.Path()).size(), 1u);
}

// A snapshot is outside data: its arrays hold only the library's nodes.
TEST_F(TemplateCatalogTests, AStoredCatalogHoldsOnlyNodes)
{
    DB_Archive archive(new CMemFile(), DB_Archive::kModeTransfer);
    TB_CatalogNode stored(nullptr, "Work", TB_Date(), false);
    // Writes an array count of 1 followed by an object that is not a node, then a count of 0 and
    // the node's own fields; loading must throw and add no child.
    archive << uint32_t(1);
    DD_DragFile foreign("/x/run.png", nullptr, 0, false);
    archive.WriteObject(&foreign);
    archive << uint32_t(0);
    stored.TB_Node::Save(archive);
    archive.Rewind();
    TB_CatalogNode loaded;
    EXPECT_THROW(loaded.Load(archive), DB_Exception);
    EXPECT_EQ(loaded.GetChildCount(), 0);

    // A count the remaining bytes cannot hold.
    DB_Archive huge(new CMemFile(), DB_Archive::kModeTransfer);
    // 0x7fffffff entries with only four more bytes behind them.
    huge << uint32_t(0x7fffffff) << uint32_t(0);
    huge.Rewind();
    EXPECT_THROW(loaded.Load(huge), DB_Exception);
}

// What a catalog shows: each child's name, with "!" when read-only.
std::vector<std::string> Shown(const TB_CatalogNode& catalog)
{
    // Loaded children, sorted, so the comparison does not depend on scan order.
    std::vector<std::string> names;
    for (int32_t i = 0; i < catalog.GetLoadedChildCount(); ++i)
        names.push_back(catalog.GetChildAt(i)->GetName().str() + (catalog.GetChildAt(i)->IsReadOnly() ? "!" : ""));
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(TemplateCatalogTests, AScanShowsWhatTheLibraryCanUse)
{
    const TemplateBytes walk = WriteTemplateBytes("vs");
    std::ofstream(folder / "walk.zvx", std::ios::binary).write(reinterpret_cast<const char*>(walk.data()),
                                                              std::streamsize(walk.size()));
    folder.WriteFile("broken.zvx", "not a template");
    folder.WriteFile("pic.jpg", "png");
    folder.WriteFile("song.wav", "wav");
    folder.WriteFile("notes.txt", "text");
    folder.WriteFile(".hidden.jpg", "hidden");
    folder.WriteFile("locked.jpg", "locked");
    ::chmod((folder / "locked.jpg").c_str(), 0444);
    folder.WriteFile("secret.jpg", "secret");
    ::chmod((folder / "secret.jpg").c_str(), 0);
    fs::create_directories(folder / "Walks");
    fs::create_directories(folder / ".cache");
    fs::create_symlink(folder / "pic.jpg", folder / "alias.jpg");
    fs::create_symlink(folder / "gone.jpg", folder / "dangling.jpg");

    root->Rescan(false);
    // Unlisted are broken.zvx, notes.txt, .hidden.jpg, secret.jpg (mode 0), .cache and the
    // dangling link; locked.jpg is marked "!" as read-only.
    const std::vector<std::string> expected = {"Walks", "alias.jpg", "locked.jpg!", "pic.jpg", "song.wav", "walk.zvx"};
    EXPECT_EQ(Shown(*root), expected);

    // Unchanged folder: nothing added twice; forced: the same list.
    root->Rescan(false);
    root->Rescan(true);
    EXPECT_EQ(Shown(*root), expected);

    // A deferred catalog keeps its pending changes across a forced scan: a
    // deleted entry stays away and a renamed folder is not listed again.
    for (int32_t i = root->GetChildCount() - 1; i >= 0; --i) {
        TB_Node* child = root->GetChildAt(i);
        if (child->GetName() == "pic.jpg")
            root->RemoveChild(child);
        else if (child->GetName() == "Walks")
            ASSERT_TRUE(child->Rename("Runs"));
    }
    // The new file is shown by the forced scan, next to the pending changes.
    folder.WriteFile("new.jpg", "new");
    root->Rescan(true);
    EXPECT_EQ(Shown(*root),
              (std::vector<std::string>{"Runs", "alias.jpg", "locked.jpg!", "new.jpg", "song.wav", "walk.zvx"}));
}

// A catalog looks at its folder again whenever it is asked for its
// children: what was added or removed outside the program shows once the
// folder's date moved, and a deferred catalog keeps what it listed.
TEST_F(TemplateCatalogTests, FilesChangedOutsideShowAtTheNextLookOnceTheFolderDateMoves)
{
    struct Case {
        const char* name;
        bool deferred;
        bool add;
        bool dateMoves;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"deferred, added", true, true, true, {"a.jpg", "b.jpg"}},
        {"immediate, added", false, true, true, {"a.jpg", "b.jpg"}},
        {"immediate, removed", false, false, true, {}},
        {"deferred, removed: kept until the commit", true, false, true, {"a.jpg"}},
        {"deferred, added, same folder date", true, true, false, {"a.jpg"}},
        {"immediate, removed, same folder date", false, false, false, {"a.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        scratch.WriteFile("a.jpg", "a");
        const std::string path = scratch.Path();
        // Sets both the folder's access and modification times to seconds.
        const auto setFolderTime = [&path](time_t seconds) {
            const timespec times[2] = {{seconds, 0}, {seconds, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << std::strerror(errno);
        };
        // The folder's date is fixed before the first look; resetting it after the change to the
        // same value hides the change, while 100 seconds later reveals it.
        setFolderTime(1000000000);
        TB_CatalogAliasNode catalog("Local", UT_String(path), c.deferred);
        // The first call to GetChildCount lists a.jpg.
        ASSERT_EQ(catalog.GetChildCount(), 1);
        if (c.add)
            scratch.WriteFile("b.jpg", "b");
        else
            fs::remove(scratch / "a.jpg");
        setFolderTime(c.dateMoves ? 1000000100 : 1000000000);
        EXPECT_EQ(catalog.GetChildCount(), int32_t(c.shown.size()));
        EXPECT_EQ(Shown(catalog), c.shown);
        if (c.add && c.dateMoves)
            EXPECT_NE(catalog.FindNodeByPath(UT_String(scratch / "b.jpg")), nullptr);
    }
}

TEST_F(TemplateCatalogTests, NodesAreFoundByTheirCurrentPath)
{
    TB_CatalogNode* walks = Catalog(root.get(), "Walks");
    TB_Node* run = Image(walks, "run.jpg", "run");
    TB_CatalogNode* walksTwo = Catalog(root.get(), "Walks2");
    TB_Node* jump = Image(walksTwo, "jump.jpg", "jump");
    ASSERT_TRUE(run->Rename("sprint"));
    struct Case {
        std::string path;
        TB_Node* found;
    };
    const Case cases[] = {
        {folder / "Walks", walks},
        // A parent folder in another letter case is another folder; the
        // last component may differ in case.
        {folder / "walks/SPRINT.jpg", nullptr},
        {folder / "Walks/SPRINT.jpg", run},
        {folder / "WALKS2/jump.jpg", nullptr},
        {folder / "Walks/run.jpg", nullptr},
        {folder / "Walks2/jump.jpg", jump},
        {folder / "Walks/jump.jpg", nullptr},
        {folder / "Walks2x", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(root->FindNodeByPath(UT_String(c.path)), c.found);
    }
    // A second node of a name the catalog holds is not added.
    TB_Node* twin = root->AddChild(new TB_CatalogNode(root.get(), "WALKS", TB_Date(), true));
    EXPECT_EQ(twin, walks);
    EXPECT_EQ(root->GetChildCount(), 2);
}

TEST_F(TemplateCatalogTests, UniqueNamesCountUpPastChildrenAndFiles)
{
    // Worked steps: "Walk (9)" becomes "Walk (10)"; "Walk (x)" has no number in its brackets, so
    // it gets " (2)".
    const std::pair<const char*, const char*> increments[] = {
        {"Walk", "Walk (2)"}, {"Walk (2)", "Walk (3)"}, {"Walk (9)", "Walk (10)"},
        {"Walk(4)", "Wal (5)"}, {"Walk (x)", "Walk (x) (2)"}, {"(", "( (2)"}};
    for (const auto& [name, next] : increments)
        EXPECT_EQ(TB_CatalogNode::IncrementName(UT_String(name)), UT_String(next)) << name;

    Image(root.get(), "Walk.jpg", "walk");
    // Walk.jpg is taken, so the answer is "Walk (2)"; once a file of that name exists on disk,
    // even unlisted, it is "Walk (3)".
    EXPECT_EQ(root->MakeUniqueName(UT_String("Walk"), UT_String("jpg")), UT_String("Walk (2)"));
    folder.WriteFile("Walk (2).jpg", "the user's, not shown");
    EXPECT_EQ(root->MakeUniqueName(UT_String("Walk"), UT_String("jpg")), UT_String("Walk (3)"));
    // A file a pending rename moves away frees its name.
    TB_Node* renamed = Image(root.get(), "Run.jpg", "run");
    ASSERT_TRUE(renamed->Rename("Sprint"));
    EXPECT_EQ(root->MakeUniqueName(UT_String("Run"), UT_String("jpg")), UT_String("Run"));
    // A catalog's bare name.
    Catalog(root.get(), "New Catalog");
    // With no extension, the bare catalog name is counted up.
    EXPECT_EQ(root->MakeUniqueName(UT_String("New Catalog"), UT_String()), UT_String("New Catalog (2)"));
}

TEST_F(TemplateCatalogTests, ACommitMakesTheDiskMatchTheTree)
{
    TB_CatalogNode* walks = Catalog(root.get(), "Walks");
    Image(walks, "run.png", "run");
    Image(root.get(), "old.png", "old");
    // The forced scan lists the files just written before the tree is changed.
    root->Rescan(true);
    for (int32_t i = root->GetChildCount() - 1; i >= 0; --i)
        if (root->GetChildAt(i)->GetName() == "old.png")
            root->RemoveChild(root->GetChildAt(i));
    ASSERT_TRUE(walks->Rename("Runs"));
    root->AddChild(new TB_CatalogNode(root.get(), "Fresh", TB_Date(), true));
    root->Commit();
    EXPECT_FALSE(root->HasPendingChanges());

    // A fresh tree read from the disk shows what the committed one holds.
    TB_CatalogAliasNode again("Local", UT_String(folder.Path()), true);
    again.Rescan(true);
    EXPECT_EQ(Shown(again), Shown(*root));
    EXPECT_EQ(Shown(again), (std::vector<std::string>{"Fresh", "Runs"}));
}

} // namespace
