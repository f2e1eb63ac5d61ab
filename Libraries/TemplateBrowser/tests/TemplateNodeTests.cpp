/*
 * Tests the node classes of the template tree. It covers deferred renames and the names they
 * accept, path building under the root folder, templates made from dropped levels, and the
 * snapshots that nodes write to and read from an archive. Nodes hang from a TB_CatalogAliasNode
 * root built in memory over a path, which is sometimes a scratch folder holding real files. The
 * fixture replaces the message panel presenter so that any alert is recorded instead of shown.
 * RoundTrip writes a node into a transfer archive over a CMemFile and reads a new object back,
 * which is how copies are checked to keep their class and data.
 */
#include <gtest/gtest.h>

#include "support/TemplateTestSupport.h"

#include "Descriptors/DD_DragObject.h"
#include "Files/CMemFile.h"
#include "Files/DD_DragFile.h"
#include "Files/TB_ZarvonixTemplateReader.h"
#include "Interface/MessagePanel.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Nodes/TB_CatalogAliasNode.h"
#include "Nodes/TB_ImageFileNode.h"
#include "Nodes/TB_MovieFileNode.h"
#include "Nodes/TB_SoundFileNode.h"
#include "Nodes/TB_ZarvonixTemplate.h"
#include "Preferences/PR_Preferences.h"
#include "Preferences/PR_TemplatePref.h"
#include "ScratchFolder.h"
#include "Store/DD_DragDataStore.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Copies the text's bytes into a new[] buffer for a DD_DragFile to take.
uint8_t* CopyOf(const std::string& text)
{
    auto* bytes = new uint8_t[text.size() + 1];
    std::memcpy(bytes, text.data(), text.size());
    return bytes;
}

// The drag object of dropped levels.
std::unique_ptr<DD_DragObject> LevelDrag(const std::string& kinds, int32_t frames = 1)
{
    // Both lists are released into the drag object, which takes them as its levels and its
    // descriptors.
    TemplateLevels levels = MakeTemplateLevels(kinds, frames);
    return std::make_unique<DD_DragObject>(levels.levels.release(), levels.descriptors.release(), DD_OperationAll);
}

class TemplateNodeTests : public ::testing::Test {
public:
    void SetUp() override
    {
        TemplateTestRegisterTypes();
        previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request.title);
            return 1;
        });
    }
    void TearDown() override { MessagePanel_SetPresenter(previous); }

    // A snapshot of the node read back as a new node of its class.
    static std::unique_ptr<TB_Node> RoundTrip(const TB_Node& node)
    {
        DB_Archive out(new CMemFile(), DB_Archive::kModeTransfer);
        out.WriteObject(&node);
        out.Rewind();
        // The dynamic_cast yields null when the object read back is not a TB_Node, and the tests
        // then fail on that null.
        return std::unique_ptr<TB_Node>(dynamic_cast<TB_Node*>(out.ReadNewObject()));
    }

    std::vector<std::string> alerts;
    MessagePanelPresenter previous;
};

TEST_F(TemplateNodeTests, RenameKeepsTheKindAndRefusesACaseChange)
{
    struct Case {
        const char* name;
        const char* newName;
        bool renamed;
        const char* result;
    };
    // A name without the node's extension gets the extension added, and a different extension
    // stays part of the name, so "Walk.txt" becomes "Walk.txt.zvx"; a change of case alone is
    // refused, with or without the extension.
    const Case cases[] = {
        {"Run.zvx", "Walk", true, "Walk.zvx"},
        {"Run.zvx", "Walk.txt", true, "Walk.txt.zvx"},
        // A separator or a leading full stop would move or hide the file.
        {"Run.zvx", "/some/folder/Walk.ZVX", false, "Run.zvx"},
        {"Run.zvx", "a/b", false, "Run.zvx"},
        {"Run.zvx", "..", false, "Run.zvx"},
        {"Run.zvx", "../x", false, "Run.zvx"},
        {"Run.zvx", ".x", false, "Run.zvx"},
        {"Run.zvx", "run.ZVX", false, "Run.zvx"},
        {"Run.zvx", "RUN", false, "Run.zvx"},
        {"Rain.wav", "Storm.mp3", true, "Storm.mp3.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " -> " + c.newName);
        // The path need not exist, because a deferred rename touches nothing on disk.
        TB_CatalogAliasNode root("Global", "/templates", true);
        auto* node = static_cast<TB_Node*>(root.AddChild(new TB_SoundFileNode(
            &root, c.name, "", "", 3, TB_Date(), TB_SoundFileNode::TypeText(), false)));
        EXPECT_EQ(node->Rename(c.newName), c.renamed);
        EXPECT_EQ(node->GetName(), c.result);
        // Only an accepted rename is pending, and only that rename marks the node modified.
        EXPECT_EQ(node->IsRenamePending(), c.renamed);
        EXPECT_EQ(node->IsModified(), c.renamed);
        // Deferred: the file is still where it was.
        EXPECT_EQ(node->GetDiskPath(), UT_String("/templates/") + c.name);
        EXPECT_EQ(node->GetPath(), UT_String("/templates/") + c.result);
    }
}

TEST_F(TemplateNodeTests, PathsUnderTheRootFolderHaveOneSeparator)
{
    // With "/" as the root, joining names must not produce a double separator.
    TB_CatalogAliasNode root("Global", "/", true);
    auto* child = new TB_CatalogNode(&root, "Walks", TB_Date(), false);
    root.AddChild(child);
    auto* leaf = child->AddChild(new TB_ImageFileNode(child, "a.png", "", "", 1, TB_Date(), "", false));
    EXPECT_EQ(child->GetPath(), "/Walks");
    EXPECT_EQ(leaf->GetPath(), "/Walks/a.png");
    EXPECT_EQ(leaf->GetDepth(), 2);
    EXPECT_EQ(leaf->GetRoot(), &root);
}

TEST_F(TemplateNodeTests, TemplateFromDroppedLevelsIsSignedByThePreferences)
{
    auto* group = dynamic_cast<PR_TemplatePref*>(PR_Preferences::Instance().Find("PR_TemplatePref"));
    ASSERT_NE(group, nullptr);
    // These preference values sign any template made from dropped levels.
    group->SetUserName("Ada");
    group->SetCopyright("(c) Studio");
    TB_CatalogAliasNode root("Local", "/nowhere", true);
    auto drag = LevelDrag("vs");
    auto* node = new TB_ZarvonixTemplate(&root, "Walk.zvx", *drag, true);
    root.AddChild(node);
    EXPECT_EQ(node->GetArtist(), "Ada");
    EXPECT_EQ(node->GetCopyright(), "(c) Studio");
    EXPECT_EQ(node->GetVersion(), "1.2");
    EXPECT_EQ(node->GetSize(), WriteTemplateBytes("vs", "(c) Studio", "Ada").size());

    // Its drag object is both the levels and the template file.
    std::unique_ptr<DD_DragObject> out(node->MakeDragObject());
    ASSERT_TRUE(out);
    // A second template made from that drag object gets the same artist and the same size.
    auto* again = new TB_ZarvonixTemplate(&root, "Copy.zvx", *out, true);
    root.AddChild(again);
    EXPECT_EQ(again->GetArtist(), "Ada");
    EXPECT_EQ(again->GetSize(), node->GetSize());
}

TEST_F(TemplateNodeTests, TheSixClassesComeBackFromTheirSnapshots)
{
    ScratchFolder folder;
    const std::string onDisk = folder.WriteFile("scanned.png", "PNGDATA");
    TB_CatalogAliasNode root("Global", UT_String(folder.Path()), true);
    auto drag = LevelDrag("p");
    auto* withStore = new TB_ZarvonixTemplate(&root, "T.zvx", *drag, true);
    root.AddChild(withStore);
    // A dropped movie whose 4 bytes are held in memory rather than on disk.
    auto* dropped = root.AddChild(new TB_MovieFileNode(
        &root, "m.mov", TB_MovieFileNode::TypeText(), DD_DragFile("/x/m.mov", CopyOf("MOOV"), 4, true), true));
    auto* scanned = root.AddChild(new TB_ImageFileNode(&root, "scanned.png", "", "", 7, TB_Date(60.0),
                                                       TB_ImageFileNode::TypeText(), false));
    // No file named gone.wav exists in the folder, and its size is 0.
    auto* empty = root.AddChild(new TB_SoundFileNode(&root, "gone.wav", "", "", 0, TB_Date(), "", false));
    auto* catalog = new TB_CatalogNode(&root, "Sub", TB_Date(120.0), false);
    root.AddChild(catalog);
    catalog->AddChild(new TB_SoundFileNode(catalog, "s.wav", "", "", 0, TB_Date(), "", false));
    // The scanned image is renamed and not committed: its bytes are read
    // where the file still is.
    ASSERT_TRUE(scanned->Rename("renamed"));

    auto template2 = RoundTrip(*withStore);
    auto* t = dynamic_cast<TB_ZarvonixTemplate*>(template2.get());
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->GetDataStore(false), nullptr);
    EXPECT_EQ(t->GetVersion(), "1.2");
    EXPECT_EQ(t->GetName(), "T.zvx");
    // The copy is a new, uncommitted node, while the original stays unmodified.
    EXPECT_TRUE(t->IsModified());
    EXPECT_FALSE(withStore->IsModified());

    auto movie = RoundTrip(*dropped);
    auto* m = dynamic_cast<TB_MovieFileNode*>(movie.get());
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->GetPendingContents(), nullptr);
    // The dropped bytes travel inside the snapshot.
    EXPECT_EQ(m->GetPendingContents()->GetSize(), 4u);

    auto image = RoundTrip(*scanned);
    auto* i = dynamic_cast<TB_ImageFileNode*>(image.get());
    ASSERT_NE(i, nullptr);
    ASSERT_NE(i->GetPendingContents(), nullptr);
    auto* pending = const_cast<DD_DragFile*>(i->GetPendingContents());
    // The bytes come from the disk name scanned.png, because the rename was never committed.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pending->GetContents(false)), 7), "PNGDATA");
    // The rename keeps the extension, and the disk name is kept separately.
    EXPECT_EQ(i->GetName(), "renamed.png");
    EXPECT_EQ(i->GetDiskName(), "scanned.png");
    EXPECT_EQ(i->GetDate(), TB_Date(60.0));
    EXPECT_EQ(i->GetSize(), 7u);

    auto sound = RoundTrip(*empty);
    ASSERT_NE(dynamic_cast<TB_SoundFileNode*>(sound.get()), nullptr);
    // With no file to read and a size of 0, the snapshot carries no pending contents.
    EXPECT_EQ(static_cast<TB_SoundFileNode*>(sound.get())->GetPendingContents(), nullptr);

    auto sub = RoundTrip(*catalog);
    auto* c = dynamic_cast<TB_CatalogNode*>(sub.get());
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->GetChildCount(), 1);
    EXPECT_NE(dynamic_cast<TB_SoundFileNode*>(c->GetChildAt(0)), nullptr);
    EXPECT_EQ(c->GetDate(), TB_Date(120.0));

    auto whole = RoundTrip(root);
    auto* r = dynamic_cast<TB_CatalogAliasNode*>(whole.get());
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->IsDeferred());
    EXPECT_EQ(r->GetPath(), UT_String(folder.Path()));
    // These are the five nodes added directly to the root; the catalog's own child is not counted.
    EXPECT_EQ(r->GetChildCount(), 5);
    // Detaching the copy from its parent must not break its children's link to it.
    r->SetParent(nullptr);
    EXPECT_EQ(r->GetChildAt(0)->GetParent(), r);
}

TEST_F(TemplateNodeTests, AScannedTemplateSnapshotCarriesItsFileAfterTheFileIsGone)
{
    ScratchFolder folder;
    const TemplateBytes bytes = WriteTemplateBytes("vc", "C", "A");
    const std::string path = folder.WriteFile("Old.zvx", std::string(bytes.begin(), bytes.end()));
    TB_CatalogAliasNode root("Global", UT_String(folder.Path()), true);
    // A scanned template known only by its metadata and its size; its bytes are on disk.
    auto* node = root.AddChild(new TB_ZarvonixTemplate(&root, "Old.zvx", "A", "C", "1.2", uint32_t(bytes.size()),
                                                       TB_Date(), false));
    auto back = RoundTrip(*node);
    // The file is deleted after the snapshot is taken, so a template made from the snapshot can
    // only get its bytes from what the snapshot carries.
    fs::remove(path);
    std::unique_ptr<DD_DragObject> drag(back->MakeDragObject());
    ASSERT_TRUE(drag);
    auto* again = new TB_ZarvonixTemplate(&root, "New.zvx", *drag, true);
    root.AddChild(again);
    EXPECT_EQ(again->GetArtist(), "A");
    EXPECT_EQ(again->GetSize(), bytes.size());
}

} // namespace
