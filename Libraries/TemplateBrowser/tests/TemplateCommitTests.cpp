/*
 * Tests that committing template and image nodes into a scratch folder writes only their own files
 * and leaves the rest of the folder as it was. SetUp registers the types, installs a message
 * presenter that records each alert's title and answers 1, writes two files the library does not
 * show, and roots a catalog alias node at the folder. Each test adds nodes under that root, calls
 * Commit, and checks the modified flag, the alert count and the folder's bytes. TearDown clears
 * the fault hook and restores the previous presenter, so neither carries over into later tests.
 */
#include <gtest/gtest.h>

#include "support/TemplateTestSupport.h"

#include "Descriptors/DD_DragObject.h"
#include "Files/CDiskFile.h"
#include "Files/DD_DragFile.h"
#include "Files/TB_FileCommit.h"
#include "Files/TB_ZarvonixTemplateReader.h"
#include "Interface/MessagePanel.h"
#include "Nodes/TB_CatalogAliasNode.h"
#include "Nodes/TB_ImageFileNode.h"
#include "Nodes/TB_ZarvonixTemplate.h"
#include "ScratchFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path)
{
    // Binary mode, so the bytes compare exactly with what was written.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every entry of the folder (hidden ones too) with its bytes.
std::map<std::string, std::string> Listing(const std::string& folder)
{
    std::map<std::string, std::string> entries;
    // A std::map is equal only when both the names and every file's bytes match, so a leftover
    // temporary file or a changed neighbour fails the before/after comparisons.
    for (const auto& entry : fs::directory_iterator(folder))
        entries[entry.path().filename().string()] = ReadAll(entry.path().string());
    return entries;
}

bool IsTemplateFile(const std::string& path)
{
    // The file counts as a template only if the reader accepts it and gets as far as kBodyRead, so
    // a file cut short or a non-template file gives false.
    DB_Archive archive(CDiskFile::OpenFile(UT_String(path), O_RDONLY), DB_Archive::kModeFile);
    TB_ZarvonixTemplateReader reader(archive, true);
    return reader.IsValid() && reader.GetState() == TB_ZarvonixTemplateReader::kBodyRead;
}

class TemplateCommitTests : public ::testing::Test {
public:
    void SetUp() override
    {
        TemplateTestRegisterTypes();
        previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request.title);
            return 1;
        });
        // Files the library does not show: a case twin of the new template
        // and a note standing at a pending file's name.
        folder.WriteFile("walk.ZVX", "twin bytes");
        folder.WriteFile("notes.txt", "my notes");
        // Passing true, unlike the false in ImmediateCatalogsWriteAtOnce, leaves writing to an
        // explicit Commit.
        root = std::make_unique<TB_CatalogAliasNode>("Local", UT_String(folder.Path()), true);
    }
    void TearDown() override
    {
        TB_SetFileFaultHook({});
        MessagePanel_SetPresenter(previous);
    }

    TB_ZarvonixTemplate* NewTemplate(const char* name)
    {
        TemplateLevels levels = MakeTemplateLevels("vs");
        // The levels and descriptors are released into the drag object, and the node is added
        // without being written to disk.
        DD_DragObject drag(levels.levels.release(), levels.descriptors.release(), DD_OperationAll);
        return static_cast<TB_ZarvonixTemplate*>(root->AddChild(new TB_ZarvonixTemplate(root.get(), name, drag, true)));
    }

    ScratchFolder folder;
    std::unique_ptr<TB_CatalogAliasNode> root;
    std::vector<std::string> alerts;
    MessagePanelPresenter previous;
};

TEST_F(TemplateCommitTests, AFailedStepLeavesNothingBehindAndTheNextCommitWrites)
{
    const TB_FileStep steps[] = {TB_FileStep::kCreate, TB_FileStep::kWrite, TB_FileStep::kFlush, TB_FileStep::kMove};
    for (TB_FileStep step : steps) {
        SCOPED_TRACE(int(step));
        // A catalog holds one node per name: each round starts a new tree.
        root = std::make_unique<TB_CatalogAliasNode>("Local", UT_String(folder.Path()), true);
        const auto before = Listing(folder.Path());
        TB_ZarvonixTemplate* node = NewTemplate("Walk.zvx");
        // Only the chosen step fails, with ENOSPC; every other step gets 0 and goes on.
        TB_SetFileFaultHook([step](TB_FileStep at, const std::string&) { return at == step ? ENOSPC : 0; });
        alerts.clear();
        node->Commit();
        // A failed commit keeps the node modified and raises exactly one alert.
        EXPECT_TRUE(node->IsModified());
        EXPECT_EQ(alerts.size(), 1u);
        // No partial template, no temporary file, the twin untouched.
        EXPECT_EQ(Listing(folder.Path()), before);

        TB_SetFileFaultHook({});
        // With the hook cleared, the same node commits and is no longer modified.
        node->Commit();
        EXPECT_FALSE(node->IsModified());
        EXPECT_TRUE(IsTemplateFile(folder / "Walk.zvx"));
        EXPECT_EQ(ReadAll(folder / "walk.ZVX"), "twin bytes");
        // Exactly one new entry shows that Walk.zvx was made beside walk.ZVX, which differs only
        // in case, rather than written over it.
        EXPECT_EQ(Listing(folder.Path()).size(), before.size() + 1);
        // Removed so that the next round's listing starts from the same files.
        fs::remove(folder / "Walk.zvx");
    }
}

TEST_F(TemplateCommitTests, ANameTakenByAnotherFileIsNeverWrittenOver)
{
    // A media file dropped under the note's name.
    auto* image = root->AddChild(new TB_ImageFileNode(
        root.get(), "notes.txt", TB_ImageFileNode::TypeText(),
        DD_DragFile("/x/notes.txt", reinterpret_cast<uint8_t*>(std::strcpy(new char[6], "image")), 5, true), true));
    // The folder already holds a notes.txt, so the commit is refused and the note keeps its bytes.
    image->Commit();
    EXPECT_TRUE(image->IsModified());
    EXPECT_EQ(ReadAll(folder / "notes.txt"), "my notes");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], UT_String::Localized("IDS_UNABLE_TO_SAVE_FILE_TITLE").str());

    // Renamed to a free name, it is written there; the note stays.
    ASSERT_TRUE(image->Rename("pic"));
    image->Commit();
    EXPECT_FALSE(image->IsModified());
    // The rename keeps the extension, so "pic" is written as pic.txt.
    EXPECT_EQ(ReadAll(folder / "pic.txt"), "image");
    EXPECT_EQ(ReadAll(folder / "notes.txt"), "my notes");

    // A template renamed onto a name that is taken keeps its own file.
    TB_ZarvonixTemplate* node = NewTemplate("Walk.zvx");
    node->Commit();
    ASSERT_FALSE(node->IsModified());
    const std::string written = ReadAll(folder / "Walk.zvx");
    folder.WriteFile("Run.zvx", "someone's run");
    ASSERT_TRUE(node->Rename("Run"));
    alerts.clear();
    // The move to Run.zvx is refused because that name is taken; the node stays modified and
    // Walk.zvx is kept.
    node->Commit();
    EXPECT_TRUE(node->IsModified());
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(ReadAll(folder / "Run.zvx"), "someone's run");
    EXPECT_EQ(ReadAll(folder / "Walk.zvx"), written);
    // Once the name is free the move goes through.
    fs::remove(folder / "Run.zvx");
    node->Commit();
    EXPECT_FALSE(node->IsModified());
    EXPECT_EQ(ReadAll(folder / "Run.zvx"), written);
    // The move takes the old file with it, so Walk.zvx no longer exists afterwards.
    EXPECT_FALSE(fs::exists(folder / "Walk.zvx"));
    EXPECT_EQ(ReadAll(folder / "walk.ZVX"), "twin bytes");
}

TEST_F(TemplateCommitTests, ANodeBroughtBackWritesWhatIsMissingOnly)
{
    TB_ZarvonixTemplate* node = NewTemplate("Walk.zvx");
    node->Commit();
    ASSERT_FALSE(node->IsModified());
    // An undo brings a snapshot back while the file is still there: its
    // own bytes, so nothing to say.
    DB_Archive out(new CMemFile(), DB_Archive::kModeTransfer);
    out.WriteObject(node);
    out.Rewind();
    std::unique_ptr<TB_Node> back(dynamic_cast<TB_Node*>(out.ReadNewObject()));
    // The parent is set so that the copy commits into the scratch folder.
    back->SetParent(root.get());
    EXPECT_TRUE(back->IsModified());
    back->Commit();
    EXPECT_FALSE(back->IsModified());
    EXPECT_TRUE(alerts.empty());
    // Gone from disk meanwhile: written again.
    fs::remove(folder / "Walk.zvx");
    // The flag is set again so that Commit acts and writes the missing file.
    back->SetModified(true);
    back->Commit();
    EXPECT_TRUE(IsTemplateFile(folder / "Walk.zvx"));
}

TEST_F(TemplateCommitTests, ImmediateCatalogsWriteAtOnce)
{
    // false makes the catalog write at once; the folder new/sub does not exist yet and is made by
    // the write.
    root = std::make_unique<TB_CatalogAliasNode>("Local", UT_String(folder / "new/sub"), false);
    TemplateLevels levels = MakeTemplateLevels("c");
    DD_DragObject drag(levels.levels.release(), levels.descriptors.release(), DD_OperationAll);
    auto* node = new TB_ZarvonixTemplate(root.get(), "Cam.zvx", drag, true);
    root->AddChild(node);
    EXPECT_TRUE(IsTemplateFile(folder / "new/sub/Cam.zvx"));
    ASSERT_TRUE(node->Rename("Camera"));
    // A rename in this catalog also renames the file on disk, and the disk name keeps the .zvx
    // extension.
    EXPECT_TRUE(IsTemplateFile(folder / "new/sub/Camera.zvx"));
    EXPECT_EQ(node->GetDiskName(), "Camera.zvx");
}

} // namespace
