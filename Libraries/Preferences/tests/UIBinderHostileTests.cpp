#include "support/BindingFixture.h"

#include "UICategory.h"
#include "UICommand.h"

#include "Defaults/NSUserDefaultsRef.h"

#include <gtest/gtest.h>

#include <fstream>

// Bindings files come from anywhere: whatever they hold, importing answers
// NO or adopts only string entries, and never crashes.
TEST(BinderHostile, ImportOfBrokenFilesChangesNothing)
{
    BindingBundle bundle;
    bundle.writeDefinitions(kTwoCategoryDefinitions);
    ChainResolver resolver;
    std::unique_ptr<UIBinder> binder = UIBinder::create(&resolver);
    ASSERT_NE(binder, nullptr);
    binder->revert();
    const std::string files[] = {
        "",
        "\x00\x01\x02 binary",
        "<plist version=\"1.0\"><dict><key>save</key>",
        "<plist version=\"1.0\"><data>////</data></plist>",
        "<plist version=\"1.0\"><dict><key>CommandBinding</key><array/></dict></plist>",
        std::string(100000, '<'),
        "<plist version=\"1.0\"><dict><key>\xFF\xFE</key><string>cmd-Z</string></dict></plist>",
    };
    for (const std::string& bytes : files) {
        const std::string path = bundle.scratch("hostile.plist");
        std::ofstream(path, std::ios::binary) << bytes;
        binder->importBindingsFromFile(path);
        for (UICommand* command : binder->allCommands())
            EXPECT_EQ(command->shortcut().empty(), command->name() == "close") << command->name();
    }
    // Store strings that are no shortcut leave no key.
    std::ofstream(bundle.scratch("odd.plist")) << "<plist version=\"1.0\"><dict><key>save</key><string>"
                                                  "cmd-ctrl-------shift-xyz--</string></dict></plist>";
    EXPECT_TRUE(binder->importBindingsFromFile(bundle.scratch("odd.plist")));
    EXPECT_EQ(binder->categoryWithName("File")->commandWithName("save")->shortcut(), "-");
}

// A stored form whose key is missing or unreadable leaves the command
// without a shortcut, modifiers included, and so it stays in the next run.
TEST(BinderHostile, StoredModifiersWithoutAKeyAreNoShortcut)
{
    BindingBundle bundle;
    bundle.writeDefinitions(kTwoCategoryDefinitions);
    for (const char* store : {"cmd-\x05:1.00", "cmd-", "shift-cmd-xyz", "ctrl-alt"}) {
        SCOPED_TRACE(store);
        bundle.restartDefaults();
        NSUserDefaultsRef::standardUserDefaults().setObject(
            PlistValue(PlistValue::Dictionary{{"save", PlistValue(std::string(store))}}), "CommandBinding");
        ChainResolver resolver;
        std::unique_ptr<UIBinder> binder = UIBinder::create(&resolver);
        ASSERT_NE(binder, nullptr);
        binder->revert();
        UICommand* save = binder->categoryWithName("File")->commandWithName("save");
        EXPECT_EQ(save->shortcut(), "");
        EXPECT_EQ(save->modifierFlags(), 0u);
    }
}
