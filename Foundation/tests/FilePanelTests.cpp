/*
 * Tests the file-panel layer: per-kind default folders kept in user defaults, the table of keys,
 * file types and names for each kind, the rules that decide what a panel lists and accepts, and
 * whole runs of scripted open and save panels. The FilePanels fixture starts each test from fresh
 * defaults, a fixed HOME and an empty panel script and sheet record. Scripted tests fill
 * ScriptedPanels_script() with candidate paths, the chosen paths and the final folder, run a
 * panel, then read ScriptedPanels_lastRun() to see what the panel was given and which candidates
 * it showed.
 */
#include "FilePanels/FileExchangeEnabler.h"
#include "FilePanels/FilePanelRules.h"
#include "FilePanels/NSOpenPanelRef.h"
#include "FilePanels/PathDefaults.h"
#include "ScratchFolder.h"
#include "ScriptedPanels.h"
#include "support/UserDefaultsFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Types = std::vector<std::string>;

// Fixture for tests whose results depend on user defaults, HOME or the scripted panels; the plain
// TEST cases below call only the rule functions and need none of it.
class FilePanels : public UserDefaultsFixture {
protected:
    // The base SetUp runs first so defaults are reset before anything reads HOME or the script.
    void SetUp() override
    {
        UserDefaultsFixture::SetUp();
        // Saves HOME so TearDown can put it back; an unset HOME is kept as the empty string.
        m_home = std::getenv("HOME") ? std::getenv("HOME") : "";
        ::setenv("HOME", "/home/animator", 1);
        // Resets the whole script so candidates, chosen paths, confirm and during from an earlier
        // test cannot leak into this one.
        ScriptedPanels_script() = {};
        // Tests that count alert sheets rely on this starting at zero.
        ScriptedPanels_sheets().clear();
    }
    void TearDown() override
    {
        ::setenv("HOME", m_home.c_str(), 1);
        // Runs after HOME is restored, undoing SetUp in reverse order.
        UserDefaultsFixture::TearDown();
    }
    std::string m_home;
};

// With no stored folders every kind from 0 to 12 opens at HOME. Tilde expansion follows HOME:
// "~/Films" becomes "/home/animator/Films", while "~other/x", naming another user, is returned
// unchanged.
TEST_F(FilePanels, WithoutDefaultsEveryKindOpensAtHome)
{
    for (int kind = 0; kind <= 12; ++kind)
        EXPECT_EQ(FileExchangeEnabler::defaultDirectoryForKind(kind), "/home/animator") << kind;
    EXPECT_EQ(PathDefaults_GetPath("Nothing", std::string("~/Films")), "/home/animator/Films");
    EXPECT_EQ(PathDefaults_GetPath("Nothing", std::string("~other/x")), "~other/x");
}

// Storing a folder for one kind writes only that kind's defaults key; kinds with no folder of
// their own fall back to the project folder.
TEST_F(FilePanels, DefaultFoldersPerKindFallBackToTheProjectFolder)
{
    FileExchangeEnabler::setDefaultDirectoryForKind("/work/images", FileExchangeEnabler::kImage);
    EXPECT_EQ(Defaults().stringForKey("DefaultImageDirectory"), "/work/images");
    // The panels' own folder follows the project folder, here still home.
    EXPECT_EQ(Defaults().stringForKey("NSDefaultOpenDirectory"), "/home/animator");
    EXPECT_EQ(FileExchangeEnabler::defaultDirectoryForKind(FileExchangeEnabler::kImage), "/work/images");

    // The tilde is expanded before storing, so the defaults hold "/home/animator/Projects".
    FileExchangeEnabler::setDefaultDirectoryForKind("~/Projects", FileExchangeEnabler::kProjectLocation);
    EXPECT_EQ(Defaults().stringForKey("NSDefaultOpenDirectory"), "/home/animator/Projects");
    // Sound has no stored folder, so it gets the project folder set just above.
    EXPECT_EQ(FileExchangeEnabler::defaultDirectoryForKind(FileExchangeEnabler::kSound), "/home/animator/Projects");
    // Kind 12 has no key in the kind table, yet it still reads back the project folder.
    EXPECT_EQ(FileExchangeEnabler::defaultDirectoryForKind(12), "/home/animator/Projects");

    // Kinds 0, 12 and -1 are refused by the setter: the defaults dictionary must be identical
    // before and after, so nothing is written even for kind 0, which has a key.
    const auto before = Defaults().dictionaryRepresentation();
    FileExchangeEnabler::setDefaultDirectoryForKind("/elsewhere", 0);
    FileExchangeEnabler::setDefaultDirectoryForKind("/elsewhere", 12);
    FileExchangeEnabler::setDefaultDirectoryForKind("/elsewhere", -1);
    EXPECT_EQ(Defaults().dictionaryRepresentation(), before);
}

// Checks, for kinds 0 to 8, the defaults key, the readable types, the type a save panel requires
// and the preset file name; std::nullopt marks a kind that has none of that entry.
TEST_F(FilePanels, KindTable)
{
    struct Row {
        int kind;
        const char* key;
        std::optional<Types> readable;
        std::optional<std::string> required;
        std::optional<std::string> name;
    };
    const Row rows[] = {
        {0, "NSDefaultOpenDirectory", std::nullopt, std::nullopt, std::nullopt},
        {1, "OpenSaveProjectDirectory", Types{"zvpd", "zvp", "zvd"}, "zvd", std::nullopt},
        {2, "DefaultTemplateDirectory", Types{"zvx"}, "zvx", std::nullopt},
        {3, "DefaultImageDirectory", Types{"tif", "tiff", "bmp", "jpg", "jpeg", "tga"}, std::nullopt, std::nullopt},
        {4, "DefaultSoundDirectory", Types{"wav", "mp3", "aif", "aiff"}, "", std::nullopt},
        {5, "DefaultMovieDirectory", Types{"swf"}, "swf", "My Zarvo Movie"},
        {6, "DefaultAIDirectory", Types{"ai"}, "ai", std::nullopt},
        {7, "DefaultQTDirectory", Types{"mov", "avi"}, "mov", "My Zarvo Movie"},
        {8, "DefaultProjectDirectory", Types{"zvpd", "zvp", "zvd"}, "zvd", std::nullopt},
    };
    for (const Row& row : rows) {
        // Tags every failure in the loop with the row's kind.
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(FileExchangeEnabler::defaultsKeyForKind(row.kind), row.key);
        EXPECT_EQ(FileExchangeEnabler::readableFileTypesForKind(row.kind), row.readable);
        EXPECT_EQ(FileExchangeEnabler::requiredFileTypeForKind(row.kind), row.required);
        EXPECT_EQ(FileExchangeEnabler::defaultFileNameForKind(row.kind), row.name);
    }
    // Kind 9 is past the table: it has neither a key nor readable types.
    EXPECT_EQ(FileExchangeEnabler::defaultsKeyForKind(9), std::nullopt);
    EXPECT_EQ(FileExchangeEnabler::readableFileTypesForKind(9), std::nullopt);
}

// Each item below changes only the fields it names, so every other field keeps PanelItemFacts'
// default; a case therefore tests exactly one fact.
TEST(FilePanelRules, WhatAPanelLists)
{
    const Types images{"tif", "jpg"};
    PanelItemFacts file;
    file.extension = "JPG";
    PanelItemFacts bare;
    bare.extension = "";
    PanelItemFacts folder;
    // The comma joins two assignments in one statement: a folder is not a regular file.
    folder.isFolder = true, folder.isRegularFile = false;
    // A package starts as a folder and adds the package flag and an extension.
    PanelItemFacts package = folder;
    package.isPackage = true, package.extension = "zvpd";
    PanelItemFacts device;
    device.isRegularFile = false;
    PanelItemFacts brokenLink;
    brokenLink.resolves = false;
    // An alias that does not resolve but points at a folder; unlike brokenLink it is listed.
    PanelItemFacts linkFolder = brokenLink;
    linkFolder.aliasToFolder = true;
    PanelItemFacts gone;
    gone.exists = false;

    // Builds the context of an open panel with packages not entered; previous is the earlier
    // delegate's answer, absent when there was none.
    auto open = [&](std::optional<Types> types, std::optional<bool> previous = std::nullopt) {
        return PanelFilterContext{true, false, std::move(types), previous};
    };
    struct Case {
        const char* what;
        PanelItemFacts item;
        PanelFilterContext context;
        bool shown;
    };
    // Rules the cases pin down: extensions match ignoring case; an item without extension is never
    // shown; for a file with an extension the earlier delegate's answer, when given, wins over the
    // type match; with no types kept only the delegate can show a file. Save panels hide files,
    // list folders, and list packages only when packages are entered.
    const Case cases[] = {
        {"extension compared ignoring case", file, open(images), true},
        {"other extension", file, open(Types{"tif"}), false},
        {"no extension", bare, open(images), false},
        {"no extension, even when the delegate says yes", bare, open(images, true), false},
        {"previous delegate hides a matching file", file, open(images, false), false},
        {"previous delegate shows an unmatched file", file, open(Types{"tif"}, true), true},
        {"no kept types, no delegate", file, open(std::nullopt), false},
        {"no kept types, delegate says yes", file, open(std::nullopt, true), true},
        {"folders are listed", folder, open(images), true},
        {"packages are listed", package, open(images), true},
        {"neither file nor folder", device, open(images), false},
        {"broken alias", brokenLink, open(images), false},
        {"alias that is a folder", linkFolder, open(images), true},
        {"missing item", gone, open(images), false},
        {"save: files hidden", file, PanelFilterContext{false, false, std::nullopt, true}, false},
        {"save: folders listed", folder, PanelFilterContext{false, false, std::nullopt, std::nullopt}, true},
        {"save: packages hidden", package, PanelFilterContext{false, false, std::nullopt, std::nullopt}, false},
        {"save: packages entered", package, PanelFilterContext{false, true, std::nullopt, std::nullopt}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilePanelRules_shouldShow(c.item, c.context), c.shown) << c.what;
}

// Each case gives open or save, the item's readability and writability, the earlier delegate's
// answer, and the expected validity and refusal flag.
TEST(FilePanelRules, WhatAPanelAccepts)
{
    struct Case {
        bool open, readable, writable;
        std::optional<bool> previous;
        bool valid, refused;
    };
    // Open needs readable and save needs writable; an item lacking that is invalid and refused. A
    // delegate's false makes the item invalid without counting as a refusal, as does an earlier
    // delegate's true when the required access is missing.
    const Case cases[] = {
        {true, true, false, std::nullopt, true, false},  {true, false, true, std::nullopt, false, true},
        {true, true, false, false, false, false},        {false, false, true, std::nullopt, true, false},
        {false, true, false, true, false, true},         {false, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        // Starts with the opposite of the expected flag, so the test passes only if the call
        // writes the flag in every case.
        bool refused = !c.refused;
        EXPECT_EQ(FilePanelRules_isValid(c.open, c.readable, c.writable, c.previous, &refused), c.valid);
        EXPECT_EQ(refused, c.refused);
    }
}

// A delegate that was there before the class took over.
struct HidingDelegate : NSFilePanelDelegate {
    // Hides every filename, overriding the class's own type match.
    std::optional<bool> panelShouldShowFilename(NSSavePanelRef, const std::string&) override { return false; }
    // Marks the name so the test can see the call was passed on to this delegate.
    std::optional<std::string> panelUserEnteredFilename(NSSavePanelRef, const std::string& name, bool) override
    {
        return name + ".checked";
    }
};

// Runs an open panel for images over a folder of mixed items and checks the filtering, the
// delegate swap and the remembered folder.
TEST_F(FilePanels, OpenPanelFiltersThroughTheClassAndGivesTheDelegateBack)
{
    ScratchFolder folder;
    const std::string photo = folder.WriteFile("photo.JPG", "x");
    const std::string bare = folder.WriteFile("README", "x");
    const std::string clip = folder.WriteFile("clip.wav", "x");
    std::filesystem::create_directory(folder / "Sub");
    std::filesystem::create_directory(folder / "Old.zvpd");
    std::filesystem::create_symlink(folder / "missing", folder / "dangling");

    ScriptedPanelScript& script = ScriptedPanels_script();
    // Of these six, photo matches an image type ignoring case, bare has no extension, clip is a
    // sound, and dangling is a broken link, so only photo and the two folders may show.
    script.candidates = {photo, bare, clip, folder / "Sub", folder / "Old.zvpd", folder / "dangling"};
    script.chosen = {photo};
    script.directory = folder.Path();
    NSSavePanelRef panel = NSOpenPanelRef_create();
    // Kind kImage selects the image readable types and the DefaultImageDirectory key.
    const auto chosen = FileExchangeEnabler::pathFromOpenPanel(panel, FileExchangeEnabler::kImage, std::nullopt, false);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, photo);
    const ScriptedPanelRun& run = ScriptedPanels_lastRun();
    // No image folder is stored yet, so the panel opens at HOME.
    EXPECT_EQ(run.folder, "/home/animator");
    EXPECT_EQ(run.types, FileExchangeEnabler::readableFileTypesForKind(FileExchangeEnabler::kImage));
    // The class puts its own delegate on the panel for the run and leaves the panel's earlier
    // delegate, here none, afterwards.
    EXPECT_NE(run.delegateWhileRunning, nullptr);
    EXPECT_EQ(run.shown, (Types{photo, folder / "Sub", folder / "Old.zvpd"}));
    EXPECT_EQ(NSSavePanel_delegate(panel), nullptr);
    // The folder the run ended in becomes the image kind's default.
    EXPECT_EQ(FileExchangeEnabler::defaultDirectoryForKind(FileExchangeEnabler::kImage), folder.Path());

    // A previous delegate that hides everything hides matching files too,
    // and is back in place after a cancelled run.
    HidingDelegate hiding;
    // With a delegate installed, the class must consult it and restore it after the run.
    NSSavePanel_setDelegate(panel, &hiding);
    script.confirm = false;
    // During the run, name checks are passed to the earlier delegate.
    script.during = [](NSSavePanelRef p) {
        EXPECT_EQ(FileExchangeEnabler::panelUserEnteredFilename(p, "a", true), "a.checked");
    };
    EXPECT_FALSE(FileExchangeEnabler::pathFromOpenPanel(panel, FileExchangeEnabler::kImage, std::nullopt, false));
    // The hiding delegate removes photo too; folders are still listed.
    EXPECT_EQ(ScriptedPanels_lastRun().shown, (Types{folder / "Sub", folder / "Old.zvpd"}));
    EXPECT_EQ(NSSavePanel_delegate(panel), &hiding);
    NSSavePanel_setDelegate(panel, nullptr);
    // A cancelled run leaves the stored image folder as it was.
    EXPECT_EQ(FileExchangeEnabler::defaultDirectoryForKind(FileExchangeEnabler::kImage), folder.Path());
    EXPECT_EQ(FileExchangeEnabler::panelUserEnteredFilename(panel, "a", true), "a");  // no panel running
    NSOpenPanelRef_release(panel);
}

// An image run with several files passes no types to the panel, so only the class's delegate
// decides: a.png and b.pict show, c.ai does not.
TEST_F(FilePanels, SeveralFilesFilterThroughTheDelegateOnly)
{
    ScratchFolder folder;
    const std::string a = folder.WriteFile("a.png", "x"), b = folder.WriteFile("b.pict", "x");
    const std::string c = folder.WriteFile("c.ai", "x");
    ScriptedPanelScript& script = ScriptedPanels_script();
    script.candidates = {a, b, c};
    script.chosen = {a, b};
    script.directory = folder.Path();
    NSOpenPanelRef panel = NSOpenPanelRef_create();
    ASSERT_TRUE(NSOpenPanelRef_runForImageFiles(panel));
    EXPECT_EQ(ScriptedPanels_lastRun().types, std::nullopt);
    EXPECT_TRUE(ScriptedPanels_lastRun().allowsMultipleSelection);
    EXPECT_TRUE(ScriptedPanels_lastRun().treatsPackagesAsDirectories);
    EXPECT_EQ(ScriptedPanels_lastRun().shown, (Types{a, b}));
    ASSERT_EQ(NSOpenPanelRef_fileCount(panel), 2u);
    // File indexes start at 0, so index 1 is b and index 2 is past the end and gives null.
    EXPECT_STREQ(NSOpenPanelRef_fileName(panel, 1), b.c_str());
    EXPECT_EQ(NSOpenPanelRef_fileName(panel, 2), nullptr);

    script.chosen = {c};
    // The Illustrator run allows one file and gives the panel the "ai" type.
    EXPECT_TRUE(NSOpenPanelRef_runForIllustratorFile(panel));
    EXPECT_FALSE(ScriptedPanels_lastRun().allowsMultipleSelection);
    EXPECT_EQ(ScriptedPanels_lastRun().types, Types{"ai"});

    // Released only when the platform's hold and the caller's are left.
    NSSavePanelRef extra = NSOpenPanelRef_create();
    // Records panel's count before the second reference is released through the wrapper.
    const int held = NSSavePanel_retainCount(panel);
    NSOpenPanelRef_release(extra);
    EXPECT_EQ(NSSavePanel_retainCount(panel), held);
    NSSavePanel_release(extra);
    NSOpenPanelRef_release(panel);
    // After both releases only one hold remains.
    EXPECT_EQ(NSSavePanel_retainCount(panel), 1);
}

// A Flash movie save presets the kind's name and required type, stores the chosen folder, and on
// an unwritable folder shows one sheet and returns nothing.
TEST_F(FilePanels, SavePanelPresetsNameAndTypeAndRefusesUnwritableFolders)
{
    ScratchFolder folder;
    ScriptedPanelScript& script = ScriptedPanels_script();
    script.chosen = {folder / "Short.swf"};
    script.directory = folder.Path();
    // The name, required type and key all come from kind 5's row in the kind table.
    const auto saved = FileExchangeEnabler::pathFromSavePanelForKind(FileExchangeEnabler::kFlashMovie, false, true);
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, folder / "Short.swf");
    EXPECT_EQ(ScriptedPanels_lastRun().name, "My Zarvo Movie");
    EXPECT_EQ(ScriptedPanels_lastRun().requiredFileType, "swf");
    // A save panel gets a required type but no list of readable types.
    EXPECT_EQ(ScriptedPanels_lastRun().types, std::nullopt);
    EXPECT_EQ(Defaults().stringForKey("DefaultMovieDirectory"), folder.Path());
    EXPECT_TRUE(ScriptedPanels_sheets().empty());

    script.chosen = {"/proc/no-such-folder/Short.swf"};
    EXPECT_FALSE(FileExchangeEnabler::pathFromSavePanelForKind(FileExchangeEnabler::kFlashMovie, false, true));
    // Each sheet records its title, message and button in that order, as the indexes below read
    // them.
    ASSERT_EQ(ScriptedPanels_sheets().size(), 1u);
    EXPECT_EQ(ScriptedPanels_sheets()[0][0], "Save");
    EXPECT_NE(ScriptedPanels_sheets()[0][1].find("/proc/no-such-folder/Short.swf"), std::string::npos);
    EXPECT_EQ(ScriptedPanels_sheets()[0][2], "OK");
}

} // namespace
