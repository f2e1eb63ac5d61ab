/*
 * Checks the template window's node operations on a real folder. Library lays out a catalog folder
 * with an image and a template, builds a deferred catalog alias root over it and records the disk
 * as a map of paths to bytes. Edits run through the bridge functions while a project's history is
 * open; the root is then committed and the disk compared with that map changed by the expected
 * edits. Alerts go through a presenter set in SetUp, which records "title | message" and answers
 * with the fixture's button, so tests check what the user was told and choose between Cancel and
 * OK. Root tests also repoint the global template folder preference and restore it in TearDown.
 */
#include <gtest/gtest.h>

#include "support/TemplateProjectStandIn.h"
#include "support/TemplateTestSupport.h"

#include "Bridges/TB_Bridges.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Files/TB_FileCommit.h"
#include "Interface/MessagePanel.h"
#include "Manager/TB_TemplateMgr.h"
#include "Nodes/TB_CatalogAliasNode.h"
#include "Nodes/TB_ZarvonixTemplate.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Preferences/PR_Preferences.h"
#include "Preferences/PR_TemplatePref.h"
#include "RecordingImages.h"
#include "ScratchFolder.h"
#include "Shell/UT_ShellHooks.h"
#include "Text/ByteSizeText.h"
#include "Window/TB_WindowOperations.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

namespace fsw = std::filesystem;


// Made once the stored classes are registered.
const TemplateBytes& WalkBytes()
{
    // A function-local static: written on the first call, then shared by every Library and every
    // expected value that names walk.zvx.
    static const TemplateBytes bytes = WriteTemplateBytes("vs", "(c) Ann", "Ann");
    return bytes;
}

// A deferred root over a real folder: Walks/run.jpg and Walks/walk.zvx,
// plus whatever a test adds before the first look.
struct Library {
    // The folder is filled first and the test's own entries next; only then is the root built and
    // the disk snapshot taken, so both include what the test added.
    explicit Library(const std::function<void(ScratchFolder&)>& more = {})
    {
        fsw::create_directories(folder / "Walks");
        folder.WriteFile("Walks/run.jpg", "listed");
        folder.WriteFile("Walks/walk.zvx", std::string(WalkBytes().begin(), WalkBytes().end()));
        if (more)
            more(folder);
        root = std::make_unique<TB_CatalogAliasNode>("Local", UT_String(folder.Path()), true);
        initial = Disk();
    }

    // An empty relative path stands for the folder itself.
    std::string PathOf(const std::string& relative) const { return relative.empty() ? folder.Path() : folder / relative; }
    TB_Node* Find(const std::string& relative) const
    {
        // Empty gives the root; anything else is looked up by its absolute path and may give null.
        return relative.empty() ? root.get() : root->FindNodeByPath(UT_String(PathOf(relative)));
    }
    TemplateDiskTree Disk() const { return ReadDiskTree(folder.Path()); }
    // Expected disk after edits: the snapshot with each listed path set to its bytes, or removed
    // when the bytes are empty; folders carry "<folder>". {"Walks/run.jpg", ""} with
    // {"Walks/jog.jpg", "listed"} describes a rename. An added file with empty contents cannot be
    // written this way.
    TemplateDiskTree With(const std::map<std::string, std::string>& changes) const
    {
        TemplateDiskTree edited = initial;
        for (const auto& [path, bytes] : changes)
            if (bytes.empty())
                edited.erase(path);
            else
                edited[path] = bytes;
        return edited;
    }

    ScratchFolder folder;
    std::unique_ptr<TB_CatalogAliasNode> root;
    TemplateDiskTree initial;
};

// Builds the request the panel would get and formats it the way the SetUp presenter records it, so
// an expected alert has the same localized title, message and filled arguments.
std::string Said(MessagePanelStyle style, const char* title, const char* message,
                 const std::vector<FormatArgument>& arguments = {})
{
    const MessagePanelRequest request = MessagePanel_makeRequest(style, title, message, nullptr, nullptr, nullptr,
                                                                 arguments);
    return request.title + " | " + request.message;
}

class TemplateWindowOperationTests : public ::testing::Test {
public:
    void SetUp() override
    {
        TemplateTestRegisterTypes();
        // Every alert is recorded and answered with answer, which is 1 unless a test sets it; the
        // old presenter is kept for TearDown.
        previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request.title + " | " + request.message);
            return answer;
        });
    }
    void TearDown() override
    {
        // Clears any file fault hook a test set, then puts back the presenter, so neither reaches
        // the next test.
        TB_SetFileFaultHook({});
        MessagePanel_SetPresenter(previous);
    }

    // Returns the alerts so far and empties the list, so each check sees only what was said since
    // the last one.
    std::vector<std::string> TakeAlerts() { return std::exchange(alerts, {}); }

    int answer = 1;
    std::vector<std::string> alerts;
    MessagePanelPresenter previous;
};

TEST_F(TemplateWindowOperationTests, ColumnTextsByNodeKind)
{
    Library library;
    TB_Node* walks = library.Find("Walks");
    TB_Node* walk = library.Find("Walks/walk.zvx");
    TB_Node* run = library.Find("Walks/run.jpg");
    ASSERT_TRUE(walks && walk && run);
    const auto dateOf = [](TB_Node* node) {
        return TB_Bridges_formatDate(UT_String::Localized("DATE_FORMAT"), node->GetDate()).str();
    };
    const auto sizeOf = [](uint32_t bytes) {
        return CString_byteSizeString(bytes, kCString_StandardByteSizeOptions, true)->str();
    };
    struct Row {
        TB_Node* node;
        int column;
        std::optional<std::string> text;
    };
    const Row rows[] = {
        {walk, 0, "walk.zvx"},
        {walk, 1, UT_String::Localized("IDS_TEMPLATE_FILE").str()},
        {walk, 2, walk->GetVersion().str()},
        {walk, 3, "Ann"},
        {walk, 4, "(c) Ann"},
        {walk, 5, dateOf(walk)},
        {walk, 6, sizeOf(uint32_t(WalkBytes().size()))},
        {walk, 7, "zvx"},
        {run, 1, UT_String::Localized("IDS_IMAGE_FILE").str()},
        // Only templates have a version.
        {run, 2, ""},
        {run, 6, sizeOf(6)},
        {run, 7, "jpg"},
        {walks, 0, "Walks"},
        {walks, 2, ""},
        {walks, 5, dateOf(walks)},
        // The format itself, with no number in it.
        {walks, 6, UT_String::Localized("CATALOG_SIZE_FORMAT").str()},
        {walks, 7, ""},
        {walk, 8, std::nullopt},
        {walk, -1, std::nullopt},
    };
    // The template's version must not be empty, or its column 2 row could pass with the same empty
    // text the image and the catalog give.
    EXPECT_FALSE(walk->GetVersion().IsEmpty());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.node->GetName().str() + " column " + std::to_string(row.column));
        const std::optional<UT_String> text = TB_Node_columnText(row.node, row.column);
        ASSERT_EQ(text.has_value(), row.text.has_value());
        if (text)
            EXPECT_EQ(text->str(), *row.text);
    }
    // Both kind tests answer false for null.
    EXPECT_TRUE(TB_Node_isCatalog(walks));
    EXPECT_FALSE(TB_Node_isCatalog(walk));
    EXPECT_FALSE(TB_Node_isCatalog(nullptr));
    EXPECT_TRUE(TB_Node_isTemplate(walk));
    EXPECT_FALSE(TB_Node_isTemplate(run));
    EXPECT_FALSE(TB_Node_isTemplate(nullptr));
}

TEST_F(TemplateWindowOperationTests, TheNameTypedKeepsTheExtension)
{
    Library library;
    TB_Node* walk = library.Find("Walks/walk.zvx");
    TB_Node* walks = library.Find("Walks");
    struct Row {
        TB_Node* node;
        const char* typed;
        const char* name;
    };
    const Row rows[] = {
        {walk, "run", "run.zvx"},
        {walk, "run.ZVX", "run.ZVX"},
        {walk, "run.txt", "run.txt.zvx"},
        {walk, "", ""},
        // The node's own name: what was typed goes on, and the rename
        // then does nothing.
        {walk, "WALK.zvx", "WALK.zvx"},
        {walk, "walk", "walk"},
        {walks, "Runs.zvx", "Runs.zvx"},
    };
    // With no extension .zvx is added, .zvx in any case is kept, any other extension gets .zvx
    // after it, empty stays empty, and a catalog's name is taken as typed.
    for (const Row& row : rows)
        EXPECT_EQ(TB_Node_nameKeepingExtension(row.node, UT_String(row.typed)).str(), row.name) << row.typed;
}

// Each edit of the window through the project's history; after every step
// the root commits as a save does, and the disk must show the edit or the
// library as it was, byte for byte.
TEST_F(TemplateWindowOperationTests, EditsUndoAndRedoOnDisk)
{
    ScratchFolder sources;
    const TemplateBytes hopBytes = WriteTemplateBytes("vp", "(c) Bo", "Bo");
    const std::string hop(hopBytes.begin(), hopBytes.end());
    const std::string walk(WalkBytes().begin(), WalkBytes().end());
    const std::string picture = sources.WriteFile("pic.jpg", "jpeg bytes");
    const std::string beep = sources.WriteFile("Beep.WAV", "wave bytes");
    // This source named walk.zvx holds hop's bytes, so its import lands beside the library's
    // walk.zvx as "walk (2).zvx".
    const std::string walkCopy = sources.WriteFile("walk.zvx", hop);
    const std::string newCatalog = UT_String::Localized("New_Catalog").str();
    struct Case {
        const char* what;
        std::function<void(Library&)> edit;
        const char* title;
        std::map<std::string, std::string> changes;
    };
    const Case cases[] = {
        {"file renamed", [](Library& l) { EXPECT_TRUE(TB_Node_rename(l.Find("Walks/run.jpg"), "jog.jpg", true)); },
         "Rename", {{"Walks/run.jpg", ""}, {"Walks/jog.jpg", "listed"}}},
        {"catalog renamed", [](Library& l) { EXPECT_TRUE(TB_Node_rename(l.Find("Walks"), "Runs", false)); },
         "Rename",
         {{"Walks", ""}, {"Walks/run.jpg", ""}, {"Walks/walk.zvx", ""}, {"Runs", "<folder>"},
          {"Runs/run.jpg", "listed"}, {"Runs/walk.zvx", walk}}},
        {"template deleted", [](Library& l) { TB_Node_delete(l.Find("Walks/walk.zvx")); }, "Delete",
         {{"Walks/walk.zvx", ""}}},
        {"catalog deleted", [](Library& l) { TB_Node_delete(l.Find("Walks")); }, "Delete",
         {{"Walks", ""}, {"Walks/run.jpg", ""}, {"Walks/walk.zvx", ""}}},
        {"new catalog",
         [&newCatalog](Library& l) { EXPECT_EQ(TB_Node_newCatalog(l.root.get())->str(), newCatalog); },
         "NewCatalog", {{newCatalog, "<folder>"}}},
        {"image imported", [&picture](Library& l) { TB_Node_importFile(l.Find("Walks"), UT_String(picture)); },
         "ImportImage", {{"Walks/pic.jpg", "jpeg bytes"}}},
        {"sound imported, its extension's case kept",
         [&beep](Library& l) { TB_Node_importFile(l.Find("Walks"), UT_String(beep)); }, "ImportSound",
         {{"Walks/Beep.WAV", "wave bytes"}}},
        {"template imported beside one of its name",
         [&walkCopy](Library& l) { TB_Node_importFile(l.Find("Walks"), UT_String(walkCopy)); }, "ImportTemplate",
         {{"Walks/walk (2).zvx", hop}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library library;
        ProjectStandIn project;
        // The expected disk is worked out from the snapshot before the edit runs.
        const TemplateDiskTree edited = library.With(c.changes);
        c.edit(library);
        // Each edit is exactly one undo step, with the title listed for its case.
        ASSERT_EQ(project.history.GetUndoCount(), 1u);
        EXPECT_EQ(project.history.GetUndoTitle().str(), c.title);
        // Commits as a save does, then requires no pending change left and the disk equal to the
        // expected map.
        const auto commitAndCompare = [&library](const TemplateDiskTree& expected, const char* step) {
            library.root->Commit();
            EXPECT_FALSE(library.root->HasPendingChanges()) << step;
            EXPECT_EQ(library.Disk(), expected) << step;
        };
        commitAndCompare(edited, "done");
        ASSERT_TRUE(project.history.Undo());
        commitAndCompare(library.initial, "undone");
        ASSERT_TRUE(project.history.Redo());
        commitAndCompare(edited, "redone");
        // None of these edits tells the user anything.
        EXPECT_TRUE(TakeAlerts().empty());
    }
}

TEST_F(TemplateWindowOperationTests, NewCatalogsTakeTheNextFreeName)
{
    const std::string base = UT_String::Localized("New_Catalog").str();
    // The folder already holds the base name, so the first new catalog takes " (2)" and the second
    // " (3)"; each is its own undo step.
    Library library([&base](ScratchFolder& f) { fsw::create_directories(f / base); });
    ProjectStandIn project;
    EXPECT_EQ(TB_Node_newCatalog(library.root.get())->str(), base + " (2)");
    EXPECT_EQ(TB_Node_newCatalog(library.root.get())->str(), base + " (3)");
    EXPECT_EQ(project.history.GetUndoCount(), 2u);
}

// Every refusal tells the user once and leaves the tree, the disk and the
// history as they were.
TEST_F(TemplateWindowOperationTests, RenamesRefused)
{
    // notes.pdf exists in Walks on disk but is not listed by the library.
    Library library([](ScratchFolder& f) { f.WriteFile("Walks/notes.pdf", "not the library's"); });
    ProjectStandIn project;
    TB_Node* run = library.Find("Walks/run.jpg");
    // 252 + 4 = 256 bytes, one over the 255-byte limit the alert names; name255, at 251 + 4, is
    // accepted below.
    const std::string name256 = std::string(252, 'n') + ".jpg";
    struct Row {
        std::string name;
        std::string alert;
    };
    const auto renameError = [](const char* key, std::vector<FormatArgument> arguments = {}) {
        return Said(kMessagePanelCritical, "IDS_RENAME_ERROR", key, arguments);
    };
    const Row rows[] = {
        {"", renameError("IDS_NEED_FILENAME")},
        {name256, renameError("IDS_FILENAME_TOO_LONG", {255})},
        {"walk.zvx", renameError("IDS_NAME_ALREADY_IN_USE", {std::string("walk.zvx")})},
        {"WALK.ZVX", renameError("IDS_NAME_ALREADY_IN_USE", {std::string("WALK.ZVX")})},
        // On disk only: the library does not show it.
        {"notes.pdf", renameError("IDS_NAME_ALREADY_IN_USE", {std::string("notes.pdf")})},
        {"..", renameError("IDS_RENAME_BAD_NAME", {std::string("..")})},
        {"../x.jpg", renameError("IDS_RENAME_BAD_NAME", {std::string("../x.jpg")})},
        {"a/b.jpg", renameError("IDS_RENAME_BAD_NAME", {std::string("a/b.jpg")})},
        {".x.jpg", renameError("IDS_RENAME_BAD_NAME", {std::string(".x.jpg")})},
        // Its own name, in any case: nothing to do, nothing said.
        {"RUN.jpg", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.substr(0, 20));
        // Every row, the own-name one included, returns false and leaves the name as it was.
        EXPECT_FALSE(TB_Node_rename(run, UT_String(row.name), true));
        const std::vector<std::string> said = TakeAlerts();
        EXPECT_EQ(said, row.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.alert});
        EXPECT_EQ(run->GetName().str(), "run.jpg");
    }
    // Refusals record nothing, so the commit must leave the disk as the snapshot.
    EXPECT_EQ(project.history.GetUndoCount(), 0u);
    library.root->Commit();
    EXPECT_EQ(library.Disk(), library.initial);

    const std::string name255 = std::string(251, 'n') + ".jpg";
    EXPECT_TRUE(TB_Node_rename(run, UT_String(name255), true));
    library.root->Commit();
    EXPECT_EQ(library.Disk(), library.With({{"Walks/run.jpg", ""}, {"Walks/" + name255, "listed"}}));
    EXPECT_TRUE(TakeAlerts().empty());
}

// The folder's path and the name together: 1,024 bytes pass, one more does
// not (the separator between them is not counted).
TEST_F(TemplateWindowOperationTests, RenameAtTheLongestPath)
{
    std::string relative = "Walks";
    Library library([&relative](ScratchFolder& f) {
        // Adds 121-byte segments ("/" plus 120 d) while the folder path, its separator and the
        // relative path stay within 924 bytes; once it has run, that string ends between 804 and
        // 924 bytes.
        while (f.Path().size() + 1 + relative.size() + 121 <= 1024 - 100)
            relative += "/" + std::string(120, 'd');
        fsw::create_directories(f / relative);
        f.WriteFile(relative + "/x.jpg", "deep");
    });
    ProjectStandIn project;
    TB_Node* deep = library.Find(relative + "/x.jpg");
    ASSERT_NE(deep, nullptr);
    // Bytes left for the name under the 1,024 limit; the asserts keep it under the 255-byte name
    // limit so only the path rule can refuse. With a 900-byte parent path, free is 124: a 125-byte
    // name is refused and a 124-byte one accepted.
    const size_t free = 1024 - deep->GetParent()->GetPath().str().size();
    ASSERT_GE(free, 100u);
    ASSERT_LE(free, 255u);
    const std::string tooLong = std::string(free + 1 - 4, 'y') + ".jpg";
    EXPECT_FALSE(TB_Node_rename(deep, UT_String(tooLong), true));
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{Said(kMessagePanelCritical, "IDS_RENAME_ERROR",
                                                          "IDS_PATH_TOO_LONG", {1024})});
    const std::string longest = std::string(free - 4, 'y') + ".jpg";
    EXPECT_TRUE(TB_Node_rename(deep, UT_String(longest), true));
    library.root->Commit();
    EXPECT_TRUE(fsw::exists(library.folder / (relative + "/" + longest)));
    EXPECT_TRUE(TakeAlerts().empty());
}

// A read-only entry asks first; Cancel leaves everything as it was, OK goes
// on. A missing one (under a root that acts at once) is refused.
TEST_F(TemplateWindowOperationTests, ReadOnlyEntriesAskFirst)
{
    struct Case {
        const char* what;
        const char* entry;
        const char* key;
        // True when the change went ahead.
        std::function<bool(TB_Node*, ProjectStandIn&)> change;
    };
    // The deletes give no result, so they count as done when exactly one undo step was recorded;
    // the comma in their lambdas runs the delete first and then returns that check.
    const auto recorded = [](ProjectStandIn& p) { return p.history.GetUndoCount() == 1; };
    const Case cases[] = {
        {"rename file", "Walks/run.jpg", "IDS_RENAME_READ_ONLY_FILE",
         [](TB_Node* n, ProjectStandIn&) { return TB_Node_mayRename(n); }},
        {"rename catalog", "Locked", "IDS_RENAME_READ_ONLY_CATALOG",
         [](TB_Node* n, ProjectStandIn&) { return TB_Node_mayRename(n); }},
        {"delete file", "Walks/run.jpg", "IDS_DELETE_READ_ONLY_FILE",
         [recorded](TB_Node* n, ProjectStandIn& p) { return TB_Node_delete(n), recorded(p); }},
        {"delete catalog", "Locked", "IDS_DELETE_READ_ONLY_CATALOG",
         [recorded](TB_Node* n, ProjectStandIn& p) { return TB_Node_delete(n), recorded(p); }},
        {"new catalog", "Locked", "IDS_CREATE_READ_ONLY_CATALOG",
         [](TB_Node* n, ProjectStandIn&) { return TB_Node_newCatalog(n).has_value(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library library([](ScratchFolder& f) {
            fsw::create_directories(f / "Locked");
            // A read-only file and a catalog with no write permission, so each change below must
            // ask first.
            fsw::permissions(f / "Walks/run.jpg", fsw::perms(0444));
            fsw::permissions(f / "Locked", fsw::perms(0555));
        });
        ProjectStandIn project;
        TB_Node* node = library.Find(c.entry);
        ASSERT_NE(node, nullptr);
        const std::string question = Said(kMessagePanelInformational, "IDS_Confirmation", c.key,
                                          {node->GetName().str()});
        // Button 0 answers Cancel, then 1 answers OK on the same node; each press must ask the one
        // question exactly once.
        for (int button : {0, 1}) {
            answer = button;
            EXPECT_EQ(c.change(node, project), button == 1);
            EXPECT_EQ(TakeAlerts(), std::vector<std::string>{question});
            if (button == 0) {
                EXPECT_EQ(project.history.GetUndoCount(), 0u);
                EXPECT_FALSE(library.root->HasPendingChanges());
            }
        }
        // Locked is made writable again before the case's library goes out of scope.
        fsw::permissions(library.folder / "Locked", fsw::perms(0755));
    }

    ScratchFolder folder;
    folder.WriteFile("gone.jpg", "x");
    TB_CatalogAliasNode atOnce("Global", UT_String(folder.Path()), false);
    TB_Node* gone = atOnce.FindNodeByPath(UT_String(folder / "gone.jpg"));
    ASSERT_NE(gone, nullptr);
    // The file goes after its node was found, so the node names a missing entry; asking then fails
    // with an operation error instead of a question.
    fsw::remove(folder / "gone.jpg");
    EXPECT_FALSE(TB_Node_confirmChange(gone, "IDS_DELETE_READ_ONLY_FILE"));
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{Said(kMessagePanelCritical, "IDS_ERROR", "IDS_OPERATION_ERROR",
                                                          {std::string("gone.jpg")})});
    // A null node is refused as well.
    EXPECT_FALSE(TB_Node_confirmChange(nullptr, "IDS_DELETE_READ_ONLY_FILE"));
}

// Without an open project there is no history to record into: nothing is
// changed.
TEST_F(TemplateWindowOperationTests, NoEditsWithoutAProject)
{
    ScratchFolder sources;
    const std::string picture = sources.WriteFile("pic.jpg", "jpeg bytes");
    Library library;
    // No project is open here; each edit is still tried.
    ASSERT_EQ(gCurrentAnimationSet, nullptr);
    EXPECT_FALSE(TB_Node_rename(library.Find("Walks/run.jpg"), "jog.jpg", true));
    TB_Node_delete(library.Find("Walks/walk.zvx"));
    EXPECT_FALSE(TB_Node_newCatalog(library.root.get()).has_value());
    TB_Node_importFile(library.Find("Walks"), UT_String(picture));
    // Nothing is pending and nothing is said: every edit was dropped.
    EXPECT_FALSE(library.root->HasPendingChanges());
    EXPECT_TRUE(TakeAlerts().empty());
}

// Each chosen file is its own step: one that fails is told and the next
// one goes on.
TEST_F(TemplateWindowOperationTests, ImportsThatFail)
{
    ScratchFolder sources;
    // Text under a template's extension, not a readable template.
    const std::string bad = sources.WriteFile("bad.zvx", "Template - but no more");
    const std::string notes = sources.WriteFile("notes.txt", "text");
    const std::string huge = sources / "huge.mov";
    sources.WriteFile("huge.mov", "");
    // 1 << 32 = 4294967296 bytes, one more than a uint32_t can hold.
    fsw::resize_file(huge, uint64_t(1) << 32);
    const std::string picture = sources.WriteFile("pic.jpg", "jpeg bytes");
    Library library;
    ProjectStandIn project;
    TB_Node* walks = library.Find("Walks");
    // Five files are chosen but only three alerts come: the bad template, the text file and the
    // huge movie; the missing file brings none.
    const std::vector<std::string> chosen = {bad, notes, huge, sources / "missing.jpg", picture};
    for (const std::string& file : chosen)
        TB_Node_importFile(walks, UT_String(file));
    const std::string importError = UT_String::Localized("IDS_IMPORT_ERROR").str();
    // The bad template's message is formatted with its full path, while the other two name the
    // file alone.
    EXPECT_EQ(TakeAlerts(),
              (std::vector<std::string>{
                  importError + " | " + UT_String::LocalizedFormatted("IDS_INVALID_TEMPLATE_FILE", bad.c_str()).str(),
                  Said(kMessagePanelCritical, "IDS_IMPORT_ERROR", "IDS_UNABLE_TO_IMPORT_FILE",
                       {std::string("notes.txt")}),
                  Said(kMessagePanelCritical, "IDS_IMPORT_ERROR", "IDS_UNABLE_TO_IMPORT_FILE",
                       {std::string("huge.mov")})}));
    // Only the picture is imported, as a single undo step.
    ASSERT_EQ(project.history.GetUndoCount(), 1u);
    EXPECT_EQ(project.history.GetUndoTitle().str(), "ImportImage");
    library.root->Commit();
    EXPECT_EQ(library.Disk(), library.With({{"Walks/pic.jpg", "jpeg bytes"}}));
}

TEST_F(TemplateWindowOperationTests, IconsSmallAndLarge)
{
    Library library([](ScratchFolder& f) {
        f.WriteFile("Walks/big.jpg", "");
        // 2 × 1048576 = 2097152 bytes of zeros, with no image in them.
        fsw::resize_file(f / "Walks/big.jpg", 2 * 1048576);
    });
    TB_Node* run = library.Find("Walks/run.jpg");
    TB_Node* big = library.Find("Walks/big.jpg");
    TB_Node* walk = library.Find("Walks/walk.zvx");
    // The small icon is the node's own.
    EXPECT_EQ(TB_Node_icon(run, true), run->GetIcon());
    NSImageRef image = TB_Node_icon(run, false);
    ASSERT_NE(image, nullptr);
    // The large icon of a readable image is a file image named after its path.
    EXPECT_EQ(RecordingImage_of(image)->name, "file " + library.PathOf("Walks/run.jpg"));
    BM_NSObjectRelease(image);
    // Too big to read for an icon, and a template: composed thumbnails.
    for (TB_Node* node : {big, walk}) {
        NSImageRef thumbnail = TB_Node_icon(node, false);
        ASSERT_NE(thumbnail, nullptr);
        EXPECT_EQ(RecordingImage_of(thumbnail)->name, "");
        EXPECT_EQ(RecordingImage_of(thumbnail)->width, 128);
        EXPECT_FALSE(RecordingImage_of(thumbnail)->drawn.empty());
        BM_NSObjectRelease(thumbnail);
    }
}

class TemplateRootTests : public TemplateWindowOperationTests {
public:
    void SetUp() override
    {
        TemplateWindowOperationTests::SetUp();
        // Finds the template preference, keeps its global folder and points it at folder/A, then
        // reloads the manager so its global root sits on A.
        preferences = dynamic_cast<PR_TemplatePref*>(PR_Preferences::Instance().Find("PR_TemplatePref"));
        ASSERT_NE(preferences, nullptr);
        savedFolder = preferences->GetGlobalTemplateFolder();
        preferences->SetGlobalTemplateFolder(UT_String(folder / "A"));
        manager().ReloadFromPreferences();
    }
    void TearDown() override
    {
        // Restores the saved folder and reloads before the base TearDown puts the presenter back.
        preferences->SetGlobalTemplateFolder(savedFolder);
        manager().ReloadFromPreferences();
        TemplateWindowOperationTests::TearDown();
    }
    static TB_TemplateMgr& manager() { return TB_TemplateMgr::Instance(); }
    // What the preferences window's OK does once it has stored them.
    void PreferencesOk(const std::string& global)
    {
        preferences->SetGlobalTemplateFolder(UT_String(global));
        // Posts the preferences-changed notification; the tests expect the global root to follow
        // it.
        NSNotificationCenterRef::defaultCenter().postNotificationName(kPreferencesChangedNotification, this);
    }

    ScratchFolder folder;
    PR_TemplatePref* preferences = nullptr;
    UT_String savedFolder;
};

TEST_F(TemplateRootTests, LocalRootFirst)
{
    // Without a project folder there is only the global root, and index 1 still gives it. Once a
    // project folder is set the local root comes first, and indexes outside 0 and 1 give null.
    EXPECT_EQ(TB_TemplateMgr_rootCount(), 1);
    EXPECT_EQ(TB_TemplateMgr_root(0), manager().GetGlobalRoot());
    EXPECT_EQ(TB_TemplateMgr_root(1), manager().GetGlobalRoot());
    manager().SetProjectFolder(UT_String(folder / "Film"));
    EXPECT_EQ(TB_TemplateMgr_rootCount(), 2);
    EXPECT_EQ(TB_TemplateMgr_root(0), manager().GetLocalRoot());
    EXPECT_EQ(TB_TemplateMgr_root(1), manager().GetGlobalRoot());
    EXPECT_EQ(TB_TemplateMgr_root(2), nullptr);
    EXPECT_EQ(TB_TemplateMgr_root(-1), nullptr);
}

// The global root follows the preferences at their window's OK. What the
// old tree had not committed reaches its folder first; edits of the old
// tree left in the history change nothing afterwards.
TEST_F(TemplateRootTests, TheGlobalRootFollowsThePreferencesAtOk)
{
    ProjectStandIn project;
    const std::string catalog = UT_String::Localized("New_Catalog").str();
    ASSERT_TRUE(TB_Node_newCatalog(manager().GetGlobalRoot()).has_value());
    // The trailing slash is dropped from the new root's path; B is created, and the catalog still
    // pending under A is committed there before the switch.
    PreferencesOk(folder / "B/");
    EXPECT_EQ(manager().GetGlobalRoot()->GetPath().str(), folder / "B");
    EXPECT_TRUE(fsw::is_directory(folder / "B"));
    EXPECT_TRUE(fsw::is_directory(folder / ("A/" + catalog)));
    EXPECT_FALSE(manager().HasPendingChanges());

    // The step of the old root finds its root no more.
    project.history.Undo();
    manager().CommitAll();
    EXPECT_TRUE(fsw::is_directory(folder / ("A/" + catalog)));
    EXPECT_TRUE(fsw::is_empty(folder / "B"));

    // The same folder again: the tree and its pending changes stay.
    TB_CatalogAliasNode* root = manager().GetGlobalRoot();
    ASSERT_TRUE(TB_Node_newCatalog(root).has_value());
    // The same folder, written without the slash this time.
    PreferencesOk(folder / "B");
    EXPECT_EQ(manager().GetGlobalRoot(), root);
    EXPECT_TRUE(manager().HasPendingChanges());
    EXPECT_TRUE(TakeAlerts().empty());
}

TEST_F(TemplateRootTests, AFailedCommitKeepsTheOldGlobalRoot)
{
    ProjectStandIn project;
    ScratchFolder sources;
    const std::string picture = sources.WriteFile("pic.jpg", "jpeg bytes");
    TB_Node_importFile(manager().GetGlobalRoot(), UT_String(picture));
    // Every write step fails with ENOSPC; other steps go through.
    TB_SetFileFaultHook([](TB_FileStep step, const std::string&) { return step == TB_FileStep::kWrite ? ENOSPC : 0; });
    PreferencesOk(folder / "B");
    // The commit into A fails, so the root stays on A with its import still pending, and the last
    // alert says the old folder was kept.
    EXPECT_EQ(manager().GetGlobalRoot()->GetPath().str(), folder / "A");
    EXPECT_TRUE(manager().HasPendingChanges());
    const std::vector<std::string> said = TakeAlerts();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), Said(kMessagePanelCritical, "IDS_ERROR", "IDS_GLOBAL_FOLDER_KEPT", {folder / "A"}));

    // Once the write goes through, the next OK moves the root.
    TB_SetFileFaultHook({});
    PreferencesOk(folder / "B");
    EXPECT_EQ(manager().GetGlobalRoot()->GetPath().str(), folder / "B");
    // The pending import was written into A before the root moved to B.
    EXPECT_EQ(ReadDiskTree(folder / "A"), (TemplateDiskTree{{"pic.jpg", "jpeg bytes"}}));
    EXPECT_TRUE(TakeAlerts().empty());
}

// A catalog is read on its first count, and one never opened is read down
// to its last catalog before it is deleted: the commit removes what the
// library lists in it (and leaves the rest), and the undo brings back every
// entry byte for byte.
TEST_F(TemplateWindowOperationTests, DeletingACatalogNeverOpened)
{
    const std::string a = "old bytes";
    Library library([&a](ScratchFolder& f) {
        fsw::create_directories(f / "Walks/Old");
        f.WriteFile("Walks/Old/a.jpg", a);
        f.WriteFile("Walks/notes.pdf", "the user's");
        f.WriteFile("Walks/.hidden", "the user's too");
    });
    ProjectStandIn project;
    // The root lists one catalog, Walks, and none of its children has been read yet.
    ASSERT_EQ(TB_Node_childCount(library.root.get()), 1);
    TB_Node* walks = TB_Node_childAt(library.root.get(), 0);
    auto* walksCatalog = static_cast<TB_CatalogNode*>(walks);
    EXPECT_EQ(walksCatalog->GetLoadedChildCount(), 0);

    TB_Node_delete(walks);
    library.root->Commit();
    // Walks and its two unlisted files stay; run.jpg, walk.zvx and all of Old are gone, and the
    // user is told the catalog was kept.
    EXPECT_EQ(library.Disk(), (TemplateDiskTree{{"Walks", "<folder>"},
                                                {"Walks/notes.pdf", "the user's"},
                                                {"Walks/.hidden", "the user's too"}}));
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{Said(kMessagePanelCritical, "IDS_DELETE_ERROR",
                                                          "IDS_CATALOG_KEPT_UNLISTED", {std::string("Walks")})});
    // Undo and a commit bring back every removed entry, Old/a.jpg included.
    ASSERT_TRUE(project.history.Undo());
    library.root->Commit();
    EXPECT_EQ(library.Disk(), library.initial);
    EXPECT_FALSE(library.root->HasPendingChanges());

    // Opened now: its count reads the folder, and reads it again only once
    // the folder's date moved.
    Library fresh;
    TB_Node* catalog = fresh.Find("Walks");
    // run.jpg and walk.zvx.
    EXPECT_EQ(TB_Node_childCount(catalog), 2);
    const std::string walksFolder = fresh.folder / "Walks";
    struct stat before {};
    ASSERT_EQ(::stat(walksFolder.c_str(), &before), 0);
    fresh.folder.WriteFile("Walks/later.jpg", "later");
    const auto setFolderTime = [&walksFolder](const timespec& time) {
        const timespec times[2] = {time, time};
        ASSERT_EQ(::utimensat(AT_FDCWD, walksFolder.c_str(), times, 0), 0);
    };
    // The folder's time is put back after later.jpg was written, so the count stays at 2; ten
    // seconds later the folder is read again and gives 3.
    setFolderTime(before.st_mtim);
    EXPECT_EQ(TB_Node_childCount(catalog), 2);
    setFolderTime({before.st_mtim.tv_sec + 10, 0});
    EXPECT_EQ(TB_Node_childCount(catalog), 3);
}

// A template whose file this tree never wrote deletes the file of its name
// only when that file holds the template's bytes; the template the library
// found or wrote itself goes as before.
TEST_F(TemplateWindowOperationTests, TemplatesDeleteOnlyTheirOwnFile)
{
    const std::string damaged = "Template - Zarvonix Technologies (c)2000 but damaged";
    // A file of an older version: a copy of it is written in today's
    // format, so its bytes are not the copy's.
    const TemplateBytes oldBytes = WriteOldTemplateBytes("1.0", "Pat", "Ann", "vv");
    const std::string old(oldBytes.begin(), oldBytes.end());
    struct Case {
        const char* what;
        const char* entry;
        std::function<void(Library&, ProjectStandIn&, const std::string&)> steps;
        std::string left;
    };
    // Deletes the named entry under Walks.
    const auto remove = [](Library& l, const std::string& entry) { TB_Node_delete(l.Find("Walks/" + entry)); };
    const Case cases[] = {
        {"a damaged file put at the name after the deletion was saved", "walk.zvx",
         [&damaged, remove](Library& l, ProjectStandIn& p, const std::string& entry) {
             remove(l, entry);
             l.root->Commit();
             // The deletion was saved; then a different file is put at the same name.
             l.folder.WriteFile("Walks/" + entry, damaged);
             // Brought back: the file there is not its own and stays.
             ASSERT_TRUE(p.history.Undo());
             l.root->Commit();
             ASSERT_TRUE(p.history.Redo());
             l.root->Commit();
         },
         damaged},
        {"deleted, undone before a save, deleted again", "old.zvx",
         [remove](Library& l, ProjectStandIn& p, const std::string& entry) {
             // Undone before any commit, so the file was never removed; the second delete must
             // still remove it.
             remove(l, entry);
             ASSERT_TRUE(p.history.Undo());
             l.root->Commit();
             remove(l, entry);
             l.root->Commit();
         },
         ""},
        {"its catalog deleted and undone, then the template deleted", "old.zvx",
         [remove](Library& l, ProjectStandIn& p, const std::string& entry) {
             // The catalog is deleted and undone before the template's own delete.
             TB_Node_delete(l.Find("Walks"));
             ASSERT_TRUE(p.history.Undo());
             l.root->Commit();
             remove(l, entry);
             l.root->Commit();
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a folder holding old.zvx in the older format beside walk.zvx.
        Library library([&old](ScratchFolder& f) { f.WriteFile("Walks/old.zvx", old); });
        ProjectStandIn project;
        c.steps(library, project, c.entry);
        const TemplateDiskTree disk = library.Disk();
        const auto found = disk.find(std::string("Walks/") + c.entry);
        // A missing file reads as "", so a "" in left means the file must be gone.
        EXPECT_EQ(found == disk.end() ? "" : found->second, c.left);
        EXPECT_EQ(disk.at("Walks/run.jpg"), "listed");
        // Nothing else changed: the other template is where it was.
        const std::string other = std::string(c.entry) == "old.zvx" ? "Walks/walk.zvx" : "Walks/old.zvx";
        // The template the case does not name keeps its initial bytes.
        EXPECT_EQ(disk.at(other), library.initial.at(other));
        // Alerts are not checked here; taking them keeps them out of later passes.
        TakeAlerts();
    }
}

} // namespace
