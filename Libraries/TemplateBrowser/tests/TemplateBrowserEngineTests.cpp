// The template browser's engine on real folders: drops onto catalogs and
// drags out of them, through the in-memory pasteboard and the open
// project's history, with the library committed after each step as a
// project save does.

#include <gtest/gtest.h>

#include "support/TemplateTestSupport.h"
#include "support/TemplateWindowRecorder.h"

#include "Browser/TB_BrowserImpl.h"
#include "Commands/TB_BaseCommand.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Descriptors/DD_DragObject.h"
#include "Descriptors/DD_DragObjectDescriptorList.h"
#include "Drop/DD_DragMessage.h"
#include "Drop/DD_LastDropResult.h"
#include "FileUtils/UT_DragFileUtils.h"
#include "Files/DD_DragFile.h"
#include "Files/DD_DragFileDescriptorKinds.h"
#include "Interface/MessagePanel.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Nodes/TB_CatalogAliasNode.h"
#include "Nodes/TB_ZarvonixTemplate.h"
#include "Pasteboard/DD_DragBridge.h"
#include "Pasteboard/DD_MemoryPasteboard.h"
#include "Pasteboard/DD_PasteboardTypes.h"
#include "Pasteboard/DD_ZarvonixDDSource.h"
#include "ScratchFolder.h"
#include "Shell/UT_ShellHooks.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fsb = std::filesystem;

using BrowserDisk = std::map<std::string, std::string>;

// The open project as the engine reaches it: the history, the mode and the
// current scene, through the hooks the shell and the document model install.
struct BrowserProject {
    // Every step the engine records lands in this manager, because the installed commandHistory
    // hook returns it; the tests read undo counts and titles from here.
    UT_UndoRedoManager history;
    // The activateMode hook overwrites this and currentMode returns it.
    int mode = kUT_DrawingMode;
    // currentSceneID returns this value and setCurrentSceneById stores the id it is given.
    int32_t scene = 7;

    // The hook lambdas capture this, so the object must stay at one address while they are
    // installed; that is why copying is deleted.
    BrowserProject()
    {
        UT_ShellHooks shell;
        shell.currentMode = [this] { return mode; };
        shell.activateMode = [this](int m) { mode = m; };
        // The hooks that were installed before are kept so the destructor can put them back.
        previousShell = UT_InstallShellHooks(std::move(shell));
        UT_AnimationSetHooks set;
        set.currentSceneID = [this](CAnimationSetObj*) { return scene; };
        set.setCurrentSceneById = [this](CAnimationSetObj*, int32_t id) {
            scene = id;
            // notifySceneSwitched ignores its arguments, so a null dope sheet is enough here.
            return static_cast<CDopeSheetObj*>(nullptr);
        };
        set.notifySceneSwitched = [](CAnimationSetObj*, CDopeSheetObj*) {};
        set.commandHistory = [this](CAnimationSetObj*) { return &history; };
        previousSet = UT_InstallAnimationSetHooks(std::move(set));
        previousOpen = gCurrentAnimationSet;
        // The installed hooks ignore their CAnimationSetObj argument, so the address of token
        // serves only as a non-null marker that a project is open.
        gCurrentAnimationSet = reinterpret_cast<CAnimationSetObj*>(&token);
    }
    // Restores in the reverse order of installation, so the globals end up as they were before
    // construction.
    ~BrowserProject()
    {
        gCurrentAnimationSet = previousOpen;
        UT_InstallAnimationSetHooks(std::move(previousSet));
        UT_InstallShellHooks(std::move(previousShell));
    }
    BrowserProject(const BrowserProject&) = delete;
    BrowserProject& operator=(const BrowserProject&) = delete;

    // Makes the engine see no open project; the destructor still restores previousOpen afterwards.
    void Close() { gCurrentAnimationSet = nullptr; }

    int token = 0;
    UT_ShellHooks previousShell;
    UT_AnimationSetHooks previousSet;
    CAnimationSetObj* previousOpen = nullptr;
};

// Reads the file as binary; a file that cannot be opened gives an empty string.
std::string BrowserReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A library root over lib/ (Walks/walk.zvx, Walks/run.jpg, an empty
// Sounds/) and, beside it, files of the user's elsewhere (outside/).
struct BrowserLibrary {
    // beforeScan runs after the files are written but before the root exists, so a case can change
    // the disk (for example its permissions) ahead of the first scan; deferred is passed to the
    // root unchanged.
    explicit BrowserLibrary(bool deferred = true, const std::function<void(BrowserLibrary&)>& beforeScan = {})
    {
        fsb::create_directories(folder / "lib/Walks");
        fsb::create_directories(folder / "lib/Sounds");
        fsb::create_directories(folder / "outside");
        // The template bytes are kept in walkBytes so a test can compare a saved walk.zvx with
        // them.
        const TemplateBytes walk = WriteTemplateBytes("vs");
        walkBytes.assign(walk.begin(), walk.end());
        folder.WriteFile("lib/Walks/walk.zvx", walkBytes);
        folder.WriteFile("lib/Walks/run.jpg", "listed");
        folder.WriteFile("outside/pic.jpg", "JPEG bytes");
        folder.WriteFile("outside/shot.JPG", "JPEG capital");
        folder.WriteFile("outside/boom.wav", "RIFF bytes");
        folder.WriteFile("outside/clip.swf", "FWS bytes");
        const TemplateBytes good = WriteTemplateBytes("b");
        folder.WriteFile("outside/good.zvx", std::string(good.begin(), good.end()));
        // This file holds text that is not a template; it feeds the damaged-template cases.
        folder.WriteFile("outside/bad.zvx", "not a template at all");
        if (beforeScan)
            beforeScan(*this);
        root = std::make_unique<TB_CatalogAliasNode>("Local", UT_String(Lib("")), deferred);
        root->Rescan(true);
        Find("Walks/run.jpg");
        // Snapshot of outside/ taken at construction, so a test can check later that drops only
        // read those files.
        outsideBefore = Tree(folder / "outside");
    }
    // The destructor body runs before any member is destroyed, so folder still exists when
    // permissions are reset: 0755 for folders and 0644 for files, undoing the 0555 and 0444 some
    // cases set.
    ~BrowserLibrary()
    {
        // Put permissions back so the scratch folder can go.
        for (const auto& entry : fsb::recursive_directory_iterator(folder.Path()))
            ::chmod(entry.path().c_str(), entry.is_directory() ? 0755 : 0644);
    }

    // An empty argument gives the lib folder itself; otherwise the result is lib/ plus the
    // argument, so Lib("Walks") gives <scratch>/lib/Walks.
    std::string Lib(const std::string& relative) const
    {
        return relative.empty() ? folder / "lib" : folder / ("lib/" + relative);
    }
    // An empty path gives the root; any other path is looked up by its absolute disk path, and the
    // lookup may find nothing.
    TB_Node* Find(const std::string& relative) const
    {
        return relative.empty() ? root.get() : root->FindNodeByPath(UT_String(Lib(relative)));
    }
    // Maps each relative path to the file's bytes, or to "<folder>" for a folder. A missing top
    // gives an empty map, so a removed folder compares as empty. Keys are sorted, so comparisons
    // do not depend on the order entries are walked.
    static BrowserDisk Tree(const std::string& top)
    {
        BrowserDisk entries;
        if (!fsb::exists(top))
            return entries;
        for (const auto& entry : fsb::recursive_directory_iterator(top)) {
            const std::string relative = entry.path().lexically_relative(top).string();
            entries[relative] = entry.is_directory() ? "<folder>" : BrowserReadWhole(entry.path());
        }
        return entries;
    }
    // Reads the disk without committing, so it shows only what has already been written.
    BrowserDisk Disk() const { return Tree(folder / "lib"); }
    // Commits as a project save does and answers the disk.
    BrowserDisk Saved() const
    {
        // Commit first, so pending deferred changes reach the disk before it is read.
        root->Commit();
        EXPECT_FALSE(root->HasPendingChanges());
        return Disk();
    }

    // folder is declared before root, so it is built first and destroyed last.
    ScratchFolder folder;
    std::unique_ptr<TB_CatalogAliasNode> root;
    std::string walkBytes;
    BrowserDisk outsideBefore;
};

// A drag of files from elsewhere: one file of the kind its name gives.
DD_DragObject* BrowserDraggedFile(const std::string& path)
{
    // The dragged file refers to path; its kind is decided from the name alone.
    DD_DragFile source{UT_String(path), true};
    const UT_String name(path);
    DD_DragFileDescriptor* kind = nullptr;
    // A kind outside 1 to 4 leaves kind null, which gives a drag with no specific file descriptor.
    switch (UT_GetFileKind(name)) {
    case 1: kind = new DD_DragTemplateFileDescriptor(); break;
    case 2: kind = new DD_DragImageFileDescriptor(); break;
    case 3: kind = new DD_DragMovieFileDescriptor(); break;
    case 4: kind = new DD_DragSoundFileDescriptor(); break;
    default: break;
    }
    return UT_MakeFileDragObject(name, source, kind);
}

// Levels dragged from the exposure sheet.
DD_DragObject* BrowserDraggedLevels(const std::string& kinds)
{
    // The levels and their descriptors are both released into the drag object, with every
    // operation allowed.
    TemplateLevels levels = MakeTemplateLevels(kinds);
    return new DD_DragObject(levels.levels.release(), levels.descriptors.release(), DD_OperationAll);
}

class TemplateBrowserEngineTests : public ::testing::Test {
public:
    // Each message is recorded as text and the presenter answers with answer, so a test picks the
    // user's reply by setting it beforehand.
    void SetUp() override
    {
        TemplateTestRegisterTypes();
        previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            // A critical message gets "!" appended, so a critical IDS_FILE_IS_CORRUPTED is
            // recorded as "IDS_FILE_IS_CORRUPTED!".
            alerts.push_back(request.message + (request.style == kMessagePanelCritical ? "!" : ""));
            return answer;
        });
        // browser's address is the identity the commands and the engines are given.
        TB_BaseCommand::SetCurrentBrowser(&browser);
        TemplateWindowCalls().clear();
        TemplateBrowserPoints().clear();
        DD_ResetLastDropResult();
    }
    void TearDown() override
    {
        TB_BaseCommand::SetCurrentBrowser(nullptr);
        MessagePanel_SetPresenter(previous);
        TemplateBrowserPoints().clear();
        DD_ResetLastDropResult();
    }

    // The window's selections since the last call.
    std::vector<std::string> Selections()
    {
        // Keeps only calls that start with "selectNodeNamed " and drops that 16-character prefix,
        // so "selectNodeNamed walk.zvx edit" yields "walk.zvx edit". The recorder is then cleared,
        // so the next call reports only later selections.
        std::vector<std::string> selections;
        for (const TemplateWindowCall& call : TemplateWindowCalls())
            if (call.what.rfind("selectNodeNamed ", 0) == 0)
                selections.push_back(call.what.substr(16));
        TemplateWindowCalls().clear();
        return selections;
    }

    // A drop at a point over the row of `onto` ("" for no row), delivered as
    // the window system does: the bytes of the drag through the bridge.
    bool Drop(TB_BrowserImpl& engine, BrowserLibrary& library, const DD_PasteboardBytes& payload,
              const DD_PasteboardBytes& descriptor, const char* onto, bool option)
    {
        // Only point (40, 12) is mapped to a row; a null onto leaves the map empty, so no row is
        // under the pointer.
        TemplateBrowserPoints().clear();
        if (onto)
            TemplateBrowserPoints()[{40, 12}] = library.Find(onto);
        // The drop is delivered at (40, 12) with the Option flag and the serialized bytes, the
        // same path as a drag from another process.
        return DD_DropReceiver_performDrop(&engine, option, 0, 0, 0, 40, 12, payload, descriptor);
    }
    bool Drop(TB_BrowserImpl& engine, BrowserLibrary& library, DD_DragObject& dragged, const char* onto, bool option)
    {
        // Each drop through this overload first checks that the engine accepts the drag's
        // descriptor.
        EXPECT_EQ(engine.CanAccept(dragged.GetDescriptor()), 1);
        return Drop(engine, library, *DD_DragObject_copyData(&dragged), DD_DragObject_copyDescriptorData(dragged),
                    onto, option);
    }

    int browser = 0;
    // The reply starts as 1 unless a case changes it.
    int answer = 1;
    std::vector<std::string> alerts;
    MessagePanelPresenter previous;
};

// Drops from elsewhere, one after another onto the same library: each
// becomes one entry named as the library names drops, is one undo step,
// and after a save its file holds the dropped bytes; undone and saved it is
// gone, redone and saved it is back.
TEST_F(TemplateBrowserEngineTests, DropsBecomeEntriesOfTheirCatalog)
{
    BrowserProject project;
    BrowserLibrary library;
    TB_BrowserImpl engine(&browser);
    const std::string good = BrowserReadWhole(library.folder / "outside/good.zvx");
    struct Case {
        const char* what;
        std::function<DD_DragObject*()> drag;
        const char* onto;
        bool option;
        const char* entry;
        // The file's bytes after a save; "" for a valid template.
        std::string bytes;
    };
    const std::string outside = library.folder / "outside/";
    // The cases share one library and run in order, so the second levels drop falls into Walks,
    // where the first case already took New_Template.zvx, and gets "New_Template (2).zvx".
    const Case cases[] = {
        {"levels", [] { return BrowserDraggedLevels("vs"); }, "Walks", false, "Walks/New_Template.zvx", ""},
        {"levels onto a template's row", [] { return BrowserDraggedLevels("vbp"); }, "Walks/walk.zvx", false,
         "Walks/New_Template (2).zvx", ""},
        {"an image copied", [&] { return BrowserDraggedFile(outside + "pic.jpg"); }, "Sounds", false,
         "Sounds/New_Image.jpg", "JPEG bytes"},
        {"a sound copied", [&] { return BrowserDraggedFile(outside + "boom.wav"); }, "Sounds", false,
         "Sounds/New_Sound.wav", "RIFF bytes"},
        {"a sound with Option keeps its name", [&] { return BrowserDraggedFile(outside + "boom.wav"); }, "Sounds", true,
         "Sounds/boom.wav", "RIFF bytes"},
        {"a movie onto a file's row", [&] { return BrowserDraggedFile(outside + "clip.swf"); }, "Walks/run.jpg", false,
         "Walks/New_Movie.swf", "FWS bytes"},
        {"a template file", [&] { return BrowserDraggedFile(outside + "good.zvx"); }, "Sounds", false,
         "Sounds/New_Template.zvx", ""},
        {"an image with Option keeps the letter case of its extension",
         [&] { return BrowserDraggedFile(outside + "shot.JPG"); }, "Walks", true, "Walks/shot.JPG", "JPEG capital"},
    };
    // Each case adds one undo step and ends on a redo, so after the n-th case the history holds n
    // steps.
    size_t steps = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The baseline is saved after the previous case, so only this case's change is compared.
        const BrowserDisk before = library.Saved();
        std::unique_ptr<DD_DragObject> dragged(c.drag());
        ASSERT_TRUE(dragged);
        ASSERT_TRUE(Drop(engine, library, *dragged, c.onto, c.option));
        // With Option a drop from elsewhere reports a move, and without it a copy.
        EXPECT_EQ(DD_GetLastDropResult(), c.option ? DS_CellRange::MakeMove() : DS_CellRange::MakeCopy());
        const std::string name = fsb::path(c.entry).filename().string();
        // The new entry is selected for editing its name, as its file name followed by " edit".
        EXPECT_EQ(Selections(), std::vector<std::string>{name + " edit"});
        ASSERT_NE(library.Find(c.entry), nullptr);
        EXPECT_EQ(project.history.GetUndoCount(), ++steps);
        EXPECT_EQ(project.history.GetUndoTitle().str(), "Add to catalog");

        const BrowserDisk added = library.Saved();
        ASSERT_EQ(added.count(c.entry), 1u);
        if (c.bytes.empty())
            EXPECT_TRUE(TB_ZarvonixTemplate::ReadTemplateInfo(UT_String(library.Lib(c.entry))).valid);
        else
            EXPECT_EQ(added.at(c.entry), c.bytes);
        // The only change to the library is the new entry: every other path and byte stays as
        // before.
        BrowserDisk expected = before;
        expected[c.entry] = added.at(c.entry);
        EXPECT_EQ(added, expected);

        // Undoing and saving removes the file; redoing and saving writes the same bytes again.
        ASSERT_TRUE(project.history.Undo());
        EXPECT_EQ(library.Find(c.entry), nullptr);
        EXPECT_EQ(library.Saved(), before);
        ASSERT_TRUE(project.history.Redo());
        EXPECT_EQ(library.Saved(), added);
    }
    EXPECT_TRUE(alerts.empty());
    // The dropped files themselves were only read.
    EXPECT_EQ(BrowserLibrary::Tree(library.folder / "outside"), library.outsideBefore);
    // A fresh scan shows what the saves wrote.
    TB_CatalogAliasNode again("Local", UT_String(library.Lib("")), true);
    // The scan is forced so the fresh tree reads the folder now rather than relying on any earlier
    // look.
    again.Rescan(true);
    for (const Case& c : cases)
        EXPECT_NE(again.FindNodeByPath(UT_String(library.Lib(c.entry))), nullptr) << c.entry;
}

// Drops the library refuses: at most one message, no history step, the
// tree and the disk as they were, and no drop result a drag's source could
// take for a move.
TEST_F(TemplateBrowserEngineTests, RefusedDropsChangeNothing)
{
    // beforeScan changes the disk before the library's first scan; afterScan changes it after, and
    // may also close the project.
    struct Case {
        const char* what;
        bool deferred;
        std::function<void(BrowserLibrary&)> beforeScan;
        std::function<void(BrowserLibrary&, BrowserProject&)> afterScan;
        std::function<DD_DragObject*(BrowserLibrary&)> drag;
        const char* onto;
        bool option;
        std::vector<std::string> alerts;
    };
    const auto levels = [](BrowserLibrary&) { return BrowserDraggedLevels("vs"); };
    const auto nothing = [](BrowserLibrary&, BrowserProject&) {};
    // Mode 0555 takes away write permission on Sounds.
    const auto readOnlySounds = [](BrowserLibrary& l) { ::chmod(l.Lib("Sounds").c_str(), 0555); };
    const Case cases[] = {
        {"a read-only folder", false, {}, [&](BrowserLibrary& l, BrowserProject&) { readOnlySounds(l); }, levels,
         "Sounds", false, {"IDS_OPERATION_ERROR"}},
        {"a missing folder", false, {}, [](BrowserLibrary& l, BrowserProject&) { fsb::remove(l.Lib("Sounds")); },
         levels, "Sounds", false, {"IDS_OPERATION_ERROR"}},
        {"a folder the scan found read-only", true, readOnlySounds, nothing, levels, "Sounds", false,
         {"IDS_OPERATION_ERROR"}},
        {"a damaged template file", true, {}, nothing,
         [](BrowserLibrary& l) { return BrowserDraggedFile(l.folder / "outside/bad.zvx"); }, "Sounds", false,
         {"IDS_FILE_IS_CORRUPTED!"}},
        {"no row under the pointer", true, {}, nothing, levels, nullptr, false, {}},
        {"a file moved onto its own folder", true, {}, nothing,
         [](BrowserLibrary& l) { return BrowserDraggedFile(l.Lib("Walks/run.jpg")); }, "Walks", true, {}},
        {"no project open", true, {}, [](BrowserLibrary&, BrowserProject& p) { p.Close(); }, levels, "Sounds",
         false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        // Each case gets its own project and library, so no state carries from one case to the
        // next.
        BrowserProject project;
        BrowserLibrary library(c.deferred, c.beforeScan);
        c.afterScan(library, project);
        // The baseline is taken after afterScan, so a removed folder is already absent from it.
        const BrowserDisk before = library.Disk();
        TB_BrowserImpl engine(&browser);
        std::unique_ptr<DD_DragObject> dragged(c.drag(library));
        ASSERT_TRUE(dragged);
        EXPECT_FALSE(Drop(engine, library, *dragged, c.onto, c.option));
        EXPECT_EQ(alerts, c.alerts);
        // An empty range is neither a copy nor a move, so a drag's source cannot take it for a
        // move.
        EXPECT_EQ(DD_GetLastDropResult(), DS_CellRange());
        EXPECT_TRUE(project.history.IsUndoEmpty());
        EXPECT_TRUE(Selections().empty());
        EXPECT_FALSE(library.root->HasPendingChanges());
        EXPECT_EQ(library.Disk(), before);
        // Committing after a refusal writes nothing, so the refusal left no deferred change
        // queued.
        library.root->Commit();
        EXPECT_EQ(library.Disk(), before);
    }
}

// What the browser accepts: levels and the four file kinds, judged by the
// levels of a package, else by its first file.
TEST_F(TemplateBrowserEngineTests, AcceptsLevelsAndLibraryFiles)
{
    TB_BrowserImpl engine(&browser);
    // Builds a descriptor list from the given entries, in order, each added with true.
    const auto list = [](std::initializer_list<DD_DragObjectDescriptor*> entries) {
        auto* descriptors = new DD_DragObjectDescriptorList();
        for (DD_DragObjectDescriptor* entry : entries)
            descriptors->Add(entry, true);
        return descriptors;
    };
    const auto levels = [](const std::string& kinds) { return MakeTemplateLevels(kinds).descriptors.release(); };
    const struct {
        const char* what;
        DD_DragObjectDescriptor* descriptor;
        int answer;
    } cases[] = {
        {"levels of every kind", levels("vbspc"), 1},
        {"a media-link level among them", levels("vm"), 0},
        {"an image", new DD_DragImageFileDescriptor(), 1},
        {"a plain file", new DD_DragFileDescriptor(), 0},
        {"a template file before levels", list({new DD_DragTemplateFileDescriptor(), levels("v")}), 1},
        {"files: a sound first", list({new DD_DragSoundFileDescriptor(), new DD_DragFileDescriptor()}), 1},
        {"files: a plain file first", list({new DD_DragFileDescriptor(), new DD_DragSoundFileDescriptor()}), 0},
        {"media-link levels and a template", list({levels("m"), new DD_DragTemplateFileDescriptor()}), 0},
        {"an empty list", list({}), 0},
    };
    // Each descriptor is deleted once, right after its answer is checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine.CanAccept(c.descriptor), c.answer);
        delete c.descriptor;
    }
    // A null descriptor is refused.
    EXPECT_EQ(engine.CanAccept(nullptr), 0);
}

// The operation a drag shows: Option turns a copy from elsewhere into a
// move and a move of the browser's own node into a copy; the browser's own
// node moves only over a catalog; with no project nothing is offered.
TEST_F(TemplateBrowserEngineTests, OptionTurnsTheOperationAround)
{
    BrowserProject project;
    BrowserLibrary library;
    TB_BrowserImpl engine(&browser);
    // Point (1,1) lies over the Walks catalog and (2,2) over a template row; point 3 is mapped to
    // no row.
    TemplateBrowserPoints()[{1, 1}] = library.Find("Walks");
    TemplateBrowserPoints()[{2, 2}] = library.Find("Walks/walk.zvx");
    const DS_CellRange none, copy = DS_CellRange::MakeCopy(), move = DS_CellRange::MakeMove();
    struct Case {
        bool fromHere;
        bool option;
        int at;
        DS_CellRange entered, updated;
    };
    // For example, {true,false,1,none,move}: the browser's own node without Option shows nothing
    // on entering but a move once updated over a catalog.
    const Case cases[] = {
        {false, false, 1, copy, copy}, {false, true, 1, move, move}, {false, false, 2, copy, copy},
        {false, true, 3, move, move},  {true, false, 1, none, move}, {true, true, 1, copy, copy},
        {true, false, 2, none, none},  {true, false, 3, none, none}, {true, true, 2, copy, copy},
    };
    // After this the engine is the drag's source, while other stands for a receiver somewhere
    // else.
    ASSERT_EQ(engine.BeginDrag(library.Find("Walks/run.jpg")), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fromHere ? "from here" : "from elsewhere") + (c.option ? ", Option" : "") +
                     ", point " + std::to_string(c.at));
        TB_BrowserImpl other(&browser);
        TB_BrowserImpl& receiver = c.fromHere ? engine : other;
        // The message carries the Option flag and the point (at, at).
        const DD_DragMessage message(c.option, 0, 0, 0, c.at, c.at);
        EXPECT_EQ(receiver.DragEntered(message, nullptr), c.entered);
        EXPECT_EQ(receiver.DragUpdated(message, nullptr), c.updated);
    }
    // A drag ended without any drop records no history step.
    engine.EndDrag();
    EXPECT_TRUE(project.history.IsUndoEmpty());
    // Once the project is closed, neither entering nor updating offers an operation.
    project.Close();
    EXPECT_EQ(engine.DragEntered(DD_DragMessage(0, 0, 0, 0, 1, 1), nullptr), none);
    EXPECT_EQ(engine.DragUpdated(DD_DragMessage(1, 0, 0, 0, 1, 1), nullptr), none);
}

// Drags out of the browser through the in-memory pasteboard: what the drop
// and the deletion of a move record is one history step named after the
// operation, undone as a whole; a read-only source stays and the step is a
// copy; a refused or missing drop records nothing and deletes nothing.
TEST_F(TemplateBrowserEngineTests, DragsOutAreOneStepEach)
{
    struct Case {
        const char* what;
        std::function<void(BrowserLibrary&)> beforeScan;
        const char* dragged;
        // Where the drop lands in this browser; null: elsewhere or nowhere.
        const char* onto;
        bool option;
        // The drop result another receiver leaves, when the drop is not ours.
        DS_CellRange elsewhere;
        int answer;
        const char* title;
        std::vector<std::string> alerts;
        // Paths map to new bytes, where "" means the file is gone and "<walk>" stands for
        // walkBytes.
        std::map<std::string, std::string> changes; // "" for gone
    };
    // Only a copy is selected for renaming; a move keeps its name.
    const std::map<std::string, std::vector<std::string>> selected = {
        {"a template copied with Option", {"New_Template.zvx edit"}}};
    // Puts a file the library never listed at Sounds/walk.zvx, so a move of walk.zvx collides with
    // it; an answer of 1 keeps the move as "walk (2).zvx" and 0 cancels it.
    const auto theirs = [](BrowserLibrary& l) { l.folder.WriteFile("lib/Sounds/walk.zvx", "somebody's notes"); };
    // Mode 0444 makes the template read-only, which turns a move into a copy.
    const auto locked = [](BrowserLibrary& l) { ::chmod(l.Lib("Walks/walk.zvx").c_str(), 0444); };
    const std::string walk = "<walk>";
    const Case cases[] = {
        {"a template moved", {}, "Walks/walk.zvx", "Sounds", false, {}, 1, "Move", {},
         {{"Walks/walk.zvx", ""}, {"Sounds/walk.zvx", walk}}},
        {"a file moved onto a file's row", {}, "Walks/run.jpg", "Sounds", false, {}, 1, "Move", {},
         {{"Walks/run.jpg", ""}, {"Sounds/run.jpg", "listed"}}},
        {"a template copied with Option", {}, "Walks/walk.zvx", "Sounds", true, {}, 1, "Copy", {},
         {{"Sounds/New_Template.zvx", walk}}},
        {"a template moved onto its own catalog", {}, "Walks/walk.zvx", "Walks", false, {}, 1, nullptr, {}, {}},
        {"a name taken on disk, kept", theirs, "Walks/walk.zvx", "Sounds", false, {}, 1, "Move",
         {"IDS_TEMPLATE_NAME_EXISTS"}, {{"Walks/walk.zvx", ""}, {"Sounds/walk (2).zvx", walk}}},
        {"a name taken on disk, cancelled", theirs, "Walks/walk.zvx", "Sounds", false, {}, 0, nullptr,
         {"IDS_TEMPLATE_NAME_EXISTS"}, {}},
        {"a read-only template moved", locked, "Walks/walk.zvx", "Sounds", false, {}, 1, "Copy",
         {"IDS_CANT_MOVE_FILE"}, {{"Sounds/walk.zvx", walk}}},
        {"moved by another view", {}, "Walks/walk.zvx", nullptr, false, DS_CellRange::MakeMove(), 1, "Move", {},
         {{"Walks/walk.zvx", ""}}},
        {"a read-only template moved by another view", locked, "Walks/walk.zvx", nullptr, false,
         DS_CellRange::MakeMove(), 1, nullptr, {"IDS_CANT_MOVE_FILE"}, {}},
        {"dropped nowhere", {}, "Walks/walk.zvx", nullptr, false, {}, 1, nullptr, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        // Set before the drag, so the presenter answers the collision question with this value.
        answer = c.answer;
        BrowserProject project;
        BrowserLibrary library(true, c.beforeScan);
        const BrowserDisk before = library.Disk();
        BrowserDisk expected = before;
        for (const auto& [path, bytes] : c.changes) {
            if (bytes.empty())
                expected.erase(path);
            else
                expected[path] = bytes == walk ? library.walkBytes : bytes;
        }
        // The engine gets a source backed by an in-memory pasteboard, so beginning a drag writes
        // the drag's bytes there.
        DD_MemoryPasteboard pasteboard;
        DD_ZarvonixDDSource source;
        source.SetDragPasteboard(&pasteboard);
        TB_BrowserImpl engine(&browser, &source);

        // Beginning a drag opens a history group, which stays open until the drag ends.
        ASSERT_EQ(TB_BrowserImpl_beginDrag(&engine, library.Find(c.dragged)), 1);
        EXPECT_TRUE(project.history.IsGroupOpen());
        EXPECT_TRUE(engine.IsDraggingFromHere());
        // A drop in this browser is fed the very bytes the drag put on the pasteboard, under both
        // formats.
        if (c.onto) {
            const std::optional<DD_PasteboardBytes> descriptor =
                pasteboard.DataForType(GetZarvonixDropObjectDescriptorFormat());
            const std::optional<DD_PasteboardBytes> payload = pasteboard.DataForType(GetZarvonixDropObjectFormat());
            ASSERT_TRUE(descriptor && payload);
            Drop(engine, library, *payload, *descriptor, c.onto, c.option);
        } else if (c.elsewhere.copy || c.elsewhere.move) {
            DD_SetLastDropResult(c.elsewhere);
        }
        // The engine's end closes the group and then the source's drag ends.
        TB_BrowserImpl_endDrag(&engine);
        source.EndDrag();
        // Only the Option copy selects its entry for renaming.
        EXPECT_EQ(Selections(), selected.count(c.what) ? selected.at(c.what) : std::vector<std::string>());

        EXPECT_FALSE(project.history.IsGroupOpen());
        EXPECT_FALSE(engine.IsDraggingFromHere());
        EXPECT_EQ(alerts, c.alerts);
        // A titled case leaves exactly one step; any other case leaves none.
        EXPECT_EQ(project.history.GetUndoCount(), c.title ? 1u : 0u);
        if (c.title)
            EXPECT_EQ(project.history.GetUndoTitle().str(), c.title);
        EXPECT_EQ(library.Saved(), expected);
        // Cases that recorded nothing have nothing to undo.
        if (!c.title)
            continue;
        ASSERT_TRUE(project.history.Undo());
        EXPECT_EQ(library.Saved(), before);
        ASSERT_TRUE(project.history.Redo());
        EXPECT_EQ(library.Saved(), expected);
    }
}

// Drags that never start: a catalog, no project, and a template whose file
// was damaged behind the library's back (reported; no group stays open).
TEST_F(TemplateBrowserEngineTests, DragsThatNeverStartRecordNothing)
{
    struct Case {
        const char* what;
        const char* dragged;
        bool projectOpen;
        int begun;
        std::vector<std::string> alerts;
    };
    const Case cases[] = {
        {"a catalog", "Walks", true, 1, {}},
        {"no project open", "Walks/walk.zvx", false, 0, {}},
        {"a damaged template", "Walks/walk.zvx", true, 0, {"IDS_FILE_IS_CORRUPTED!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        BrowserProject project;
        BrowserLibrary library;
        // The file is overwritten after the scan, so the library still lists walk.zvx while its
        // bytes are no longer a template.
        library.folder.WriteFile("lib/Walks/walk.zvx", "damaged since the scan");
        if (!c.projectOpen)
            project.Close();
        const BrowserDisk before = library.Disk();
        DD_MemoryPasteboard pasteboard;
        DD_ZarvonixDDSource source;
        source.SetDragPasteboard(&pasteboard);
        TB_BrowserImpl engine(&browser, &source);
        // Dragging a catalog answers 1, yet like the other cases it opens no group and puts
        // nothing on the pasteboard.
        EXPECT_EQ(engine.BeginDrag(library.Find(c.dragged)), c.begun);
        EXPECT_FALSE(project.history.IsGroupOpen());
        EXPECT_FALSE(engine.IsDraggingFromHere());
        EXPECT_TRUE(pasteboard.Types().empty());
        EXPECT_EQ(alerts, c.alerts);
        // The view ends every drag it began; a move result found then is
        // not this drag's.
        DD_SetLastDropResult(DS_CellRange::MakeMove());
        // Ending a drag that never started must ignore the move result, so nothing is deleted and
        // no step is recorded.
        engine.EndDrag();
        EXPECT_TRUE(project.history.IsUndoEmpty());
        EXPECT_EQ(library.Saved(), before);
    }
}

// The entry points the view calls, and the names the catalog gives drops.
TEST_F(TemplateBrowserEngineTests, SuggestedNamesFollowTheDrop)
{
    BrowserLibrary library;
    // Walks is a folder, so its node is used as a catalog.
    auto* walks = static_cast<TB_CatalogNode*>(library.Find("Walks"));
    const std::string outside = library.folder / "outside/";
    struct Case {
        const char* what;
        std::function<DD_DragObject*()> drag;
        bool move;
        const char* base;
        const char* extension;
        bool alreadyThere;
    };
    // A move keeps the file's own base name and a copy gets New_ followed by the kind; only a file
    // of this catalog that is moved is already there.
    const Case cases[] = {
        {"levels", [] { return BrowserDraggedLevels("v"); }, false, "New_Template", ".zvx", false},
        {"levels moved", [] { return BrowserDraggedLevels("v"); }, true, "New_Template", ".zvx", false},
        {"a movie copied", [&] { return BrowserDraggedFile(outside + "clip.swf"); }, false, "New_Movie", ".swf", false},
        {"a movie moved", [&] { return BrowserDraggedFile(outside + "clip.swf"); }, true, "clip", ".swf", false},
        {"a file of this catalog moved", [&] { return BrowserDraggedFile(library.Lib("Walks/run.jpg")); }, true, "run",
         ".jpg", true},
        {"a file of this catalog copied", [&] { return BrowserDraggedFile(library.Lib("Walks/run.jpg")); }, false,
         "New_Image", ".jpg", false},
        {"an empty drag", [] { return new DD_DragObject(static_cast<CPersistentObjBase*>(nullptr), new DD_DragObjectDescriptorList(), 31); }, false,
         "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<DD_DragObject> dragged(c.drag());
        // base starts as "given", so each case shows that SuggestName overwrote it, down to "" for
        // an empty drag.
        UT_String base("given");
        bool alreadyThere = false;
        // The extension, with its dot, is the return value, while the base name is written through
        // the first argument.
        EXPECT_EQ(walks->SuggestName(base, *dragged, c.move, &alreadyThere).str(), c.extension);
        EXPECT_EQ(base.str(), c.base);
        EXPECT_EQ(alreadyThere, c.alreadyThere);
        std::unique_ptr<TB_Node> node(TB_CatalogNode::MakeNodeFromDragObject(walks, "x.y", *dragged));
        // A node is made exactly when a non-empty extension was suggested.
        EXPECT_EQ(node != nullptr, *c.extension != '\0');
    }

    TB_BrowserImpl* engine = TB_BrowserImpl_create(&browser);
    ASSERT_NE(engine, nullptr);
    // The C entry points are called with null: beginDrag answers 0, and endDrag and delete are
    // expected to return without failing.
    EXPECT_EQ(TB_BrowserImpl_beginDrag(nullptr, library.Find("Walks/walk.zvx")), 0);
    TB_BrowserImpl_endDrag(nullptr);
    TB_BrowserImpl_delete(engine);
    TB_BrowserImpl_delete(nullptr);
}

} // namespace

namespace {

// Names that differ only in letter case are one name to the library, also
// where folding changes their length or maps another script's letter onto
// a plain one: a scan lists one entry of each.
TEST(TemplateCatalogScanNames, OneEntryPerNameWhateverItsCase)
{
    ScratchFolder folder;
    // Eight names, made of seven files and two folders, fold to the five names the test expects.
    const char* files[] = {"Walk.jpg", "walk.JPG", "Stra\xc3\x9f" "e.jpg", "STRASSE.jpg", "\xe2\x84\xaa" "ite.jpg",
                           "kite.jpg", "other.jpg"};
    for (const char* name : files)
        folder.WriteFile(name, name);
    fsb::create_directories(folder / "Runs");
    fsb::create_directories(folder / "RUNS");
    TB_CatalogAliasNode root("Local", UT_String(folder.Path()), true);
    root.Rescan(true);
    std::vector<std::string> shown;
    for (int32_t i = 0; i < root.GetChildCount(); ++i)
        shown.push_back(root.GetChildAt(i)->GetName().str());
    ASSERT_EQ(shown.size(), 5u);
    // No two listed names are equal when letter case is ignored.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_NE(UT_String(shown[i]).CompareNoCase(UT_String(shown[j])), 0) << shown[i] << " " << shown[j];
    // A second forced scan adds nothing.
    root.Rescan(true);
    EXPECT_EQ(root.GetChildCount(), 5);
}

} // namespace
