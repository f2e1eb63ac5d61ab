/*
 * Drives a binder built from the two-category definitions list through its life. The tests cover
 * building categories, commands and servers, reverting from and applying to the user defaults, and
 * reassigning a shortcut. They also cover importing and exporting bindings files and refusing bad
 * definitions. The fixture supplies a scratch bundle and a resolver that records every server it
 * makes and the head of their chain. Helpers find a command by name and read its server's first
 * menu item.
 */
#include "support/BindingFixture.h"

#include "UICategory.h"
#include "UICommand.h"

#include "Defaults/NSUserDefaultsRef.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "PropertyList/PlistXml.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

constexpr std::uint32_t kBinderCmd = UIBinder::kCommandKeyMask;
constexpr std::uint32_t kBinderShift = UIBinder::kShiftKeyMask;

class Binder : public ::testing::Test {
protected:
    BindingBundle bundle;
    ChainResolver resolver;

    // Writes the definitions before each create, so every test starts from the same list.
    std::unique_ptr<UIBinder> build()
    {
        bundle.writeDefinitions(kTwoCategoryDefinitions);
        return UIBinder::create(&resolver);
    }
    // Searches allCommands in order and answers null for an unknown name.
    static UICommand* command(UIBinder& binder, const char* name)
    {
        for (UICommand* command : binder.allCommands()) {
            if (command->name() == name)
                return command;
        }
        return nullptr;
    }
    // Assumes the command's server is a UITarget with at least one item, and that the item is a
    // RecordingMenuItem.
    static const RecordingMenuItem& firstItem(UICommand* command)
    {
        return static_cast<const RecordingMenuItem&>(*static_cast<UITarget*>(command->target())->menuItems().front());
    }
};

std::vector<std::string> Names(const std::vector<UICommand*>& commands)
{
    std::vector<std::string> names;
    for (UICommand* command : commands)
        names.push_back(command->name());
    return names;
}

} // namespace

TEST_F(Binder, TwoCategoryListBuildsCategoriesCommandsAndServers)
{
    int contentChanges = 0;
    // The observer is removed right after building, so only notifications posted by create are
    // counted.
    NSNotificationCenterRef::defaultCenter().addObserver(
        this, [&](const NSNotification&) { ++contentChanges; }, "UIBinderContentChangedNotification");
    std::unique_ptr<UIBinder> binder = build();
    NSNotificationCenterRef::defaultCenter().removeObserver(this);
    ASSERT_NE(binder, nullptr);
    EXPECT_EQ(UIBinder::sharedBinder(), binder.get());
    // Building is one batch of content changes.
    EXPECT_EQ(contentChanges, 1);

    ASSERT_EQ(binder->allCategories().size(), 2u);
    EXPECT_EQ(binder->allCategories()[0]->name(), "File");
    EXPECT_EQ(binder->allCategories()[0]->localizedName(), "Files");
    EXPECT_EQ(binder->allCategories()[1]->localizedName(), "Edit_category");
    // The command of a category that is not listed is in no list.
    EXPECT_EQ(Names(binder->allCommands()), (std::vector<std::string>{"save", "close", "undo", "redo"}));
    EXPECT_EQ(command(*binder, "save")->localizedName(), "Save");
    EXPECT_EQ(command(*binder, "close")->localizedName(), "close_command");

    // Every connection was resolved; the servers no command took are gone,
    // and the chain runs newest first.
    ASSERT_EQ(resolver.made.size(), 7u);
    EXPECT_EQ(command(*binder, "save")->target()->action(), "saveDocument:");
    EXPECT_EQ(command(*binder, "close")->target()->action(), "closeDocument:");
    // The last connection of a command wins; "fullscreen" counts by presence.
    UIlessTarget* undo = command(*binder, "undo")->target();
    EXPECT_EQ(undo->action(), "undo:");
    EXPECT_TRUE(undo->worksInFullScreenMode());
    EXPECT_TRUE(resolver.made[2].expired());
    EXPECT_TRUE(resolver.made[5].expired());
    EXPECT_TRUE(resolver.made[6].expired());
    std::vector<std::string> chain;
    // Walking from the head lists the kept servers newest first, the reverse of the command order.
    for (UIlessTarget* server = resolver.head.next(); server; server = server->next())
        chain.push_back(server->action());
    EXPECT_EQ(chain, (std::vector<std::string>{"redo:", "undo:", "closeDocument:", "saveDocument:"}));

    // Destroying the binder clears the shared binder and unchains every server it kept.
    binder.reset();
    EXPECT_EQ(UIBinder::sharedBinder(), nullptr);
    EXPECT_EQ(resolver.head.next(), nullptr);
}

TEST_F(Binder, RevertAndApplyRoundTripThroughTheUserDefaultsAcrossARestart)
{
    std::unique_ptr<UIBinder> binder = build();
    ASSERT_NE(binder, nullptr);
    int applied = 0;
    NSNotificationCenterRef::defaultCenter().addObserver(
        this, [&](const NSNotification&) { ++applied; }, "UIBinderPreferencesChangedNotification");
    // Revert posts the preferences notification once, as apply does later.
    binder->revert();
    EXPECT_EQ(applied, 1);
    // The registered defaults reached the commands, the servers and the menus.
    UICommand* save = command(*binder, "save");
    EXPECT_EQ(save->shortcut(), "s");
    EXPECT_EQ(save->target()->shortcut(), "s");
    EXPECT_EQ(firstItem(command(*binder, "redo")).keyEquivalent(), "Z");
    // Redo's menu item gets the upper-case key together with shift and command.
    EXPECT_EQ(firstItem(command(*binder, "redo")).keyEquivalentModifierMask(), kBinderShift | kBinderCmd);
    // The first apply stores every command, the empty string for none.
    EXPECT_EQ(NSUserDefaultsRef::standardUserDefaults().dictionaryForKey("CommandBinding"),
              (PlistValue::Dictionary{{"save", "cmd-S"}, {"close", ""}, {"undo", "cmd-Z"}, {"redo", "shift-cmd-Z"}}));

    // The user's change: close gets shift-cmd-W; until apply the server
    // keeps what it had.
    command(*binder, "close")->setShortcut("W", kBinderShift | kBinderCmd | 0x00010000);
    EXPECT_EQ(command(*binder, "close")->target()->shortcut(), "");
    binder->apply();
    EXPECT_EQ(command(*binder, "close")->target()->shortcut(), "W");
    EXPECT_EQ(applied, 2);
    NSNotificationCenterRef::defaultCenter().removeObserver(this);
    binder.reset();

    // A new run reads the stored form back.
    bundle.restartDefaults();
    binder = UIBinder::create(&resolver);
    ASSERT_NE(binder, nullptr);
    binder->revert();
    EXPECT_EQ(command(*binder, "close")->shortcut(), "W");
    EXPECT_EQ(command(*binder, "close")->modifierFlags(), kBinderShift | kBinderCmd);
    EXPECT_EQ(command(*binder, "save")->target()->shortcut(), "s");
}

TEST_F(Binder, AShortcutGivenToASecondCommandLeavesTheFirst)
{
    std::unique_ptr<UIBinder> binder = build();
    binder->revert();
    // Upper-case S with command alone becomes s in uniform form and moves off save.
    command(*binder, "close")->setShortcut("S", kBinderCmd);
    EXPECT_EQ(command(*binder, "close")->shortcut(), "s");
    EXPECT_EQ(command(*binder, "save")->shortcut(), "");
    EXPECT_EQ(Names(binder->commandsWithShortcut("s", kBinderCmd)), std::vector<std::string>{"close"});
    // An empty shortcut matches no command, not even those without one.
    EXPECT_TRUE(binder->commandsWithShortcut("", 0).empty());
    binder->apply();
    // The cleared command is stored as the empty string, and its menu item loses its key
    // equivalent.
    EXPECT_EQ(NSUserDefaultsRef::standardUserDefaults().dictionaryForKey("CommandBinding")->at("save"), PlistValue(""));
    EXPECT_EQ(firstItem(command(*binder, "save")).keyEquivalent(), "");
}

TEST_F(Binder, ImportAndExportRoundTrip)
{
    std::unique_ptr<UIBinder> binder = build();
    binder->revert();
    const std::string exported = bundle.scratch("bindings.plist");
    ASSERT_TRUE(binder->exportBindingsToFile(exported));
    // The file is the bare binding dictionary.
    EXPECT_EQ(PlistXml_ReadFile(exported),
              PlistValue(PlistValue::Dictionary{
                  {"save", "cmd-S"}, {"close", ""}, {"undo", "cmd-Z"}, {"redo", "shift-cmd-Z"}}));

    // An import that gives two commands one shortcut leaves it on the later
    // one; nothing is stored or pushed until apply; an entry that is no
    // string keeps the command's shortcut.
    const std::string wrapped = bundle.scratch("wrapped.plist");
    std::ofstream(wrapped) << "<plist version=\"1.0\"><dict><key>CommandBinding</key><dict>"
                              "<key>save</key><string>cmd-K</string><key>undo</key><string>cmd-K</string>"
                              "<key>redo</key><integer>3</integer></dict></dict></plist>";
    ASSERT_TRUE(binder->importBindingsFromFile(wrapped));
    // Save loses cmd-K to undo, redo keeps Z because its entry is an integer, and undo's server
    // still has z.
    EXPECT_EQ(command(*binder, "save")->shortcut(), "");
    EXPECT_EQ(command(*binder, "undo")->shortcut(), "k");
    EXPECT_EQ(command(*binder, "redo")->shortcut(), "Z");
    EXPECT_EQ(command(*binder, "undo")->target()->shortcut(), "z");
    // The store keeps the old form until apply.
    EXPECT_EQ(NSUserDefaultsRef::standardUserDefaults().dictionaryForKey("CommandBinding")->at("undo"),
              PlistValue("cmd-Z"));

    // Reading the export back restores what was exported.
    ASSERT_TRUE(binder->importBindingsFromFile(exported));
    EXPECT_EQ(command(*binder, "save")->shortcut(), "s");
    EXPECT_EQ(command(*binder, "undo")->shortcut(), "z");

    // Files that are no dictionary change nothing.
    const std::string array = bundle.scratch("array.plist");
    std::ofstream(array) << "<plist version=\"1.0\"><array><string>cmd-Q</string></array></plist>";
    // An array root or a missing file answers false and leaves save's shortcut as it was.
    EXPECT_FALSE(binder->importBindingsFromFile(array));
    EXPECT_FALSE(binder->importBindingsFromFile(bundle.scratch("missing.plist")));
    EXPECT_EQ(command(*binder, "save")->shortcut(), "s");
    // Writing into a folder that does not exist fails.
    EXPECT_FALSE(binder->exportBindingsToFile(bundle.scratch("no/such/folder/out.plist")));
}

TEST_F(Binder, MissingOrMalformedDefinitionsGiveNoBinder)
{
    // The null entry writes no list, so the fixture's fresh bundle has none.
    const char* const lists[] = {nullptr, "<array/>", "<dict><key>categories</key>", "not xml at all"};
    for (const char* list : lists) {
        if (list)
            bundle.writeDefinitions(list);
        EXPECT_EQ(UIBinder::create(&resolver), nullptr) << (list ? list : "(no list)");
        // A failed create leaves no shared binder behind.
        EXPECT_EQ(UIBinder::sharedBinder(), nullptr);
    }
}
