/*
 * Pins the binder's static shortcut forms: the store form parsed and printed back, the modifier
 * mask and shift-driven case of the uniform form, and the user form built from the bundle's
 * replace table. The replace-table tests point the bundle's resources at scratch folders and reset
 * the path afterwards, so later tests see no table.
 */
#include "UIBinder.h"

#include "Bundle/NSBundleRef.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kFormsShift = UIBinder::kShiftKeyMask;
constexpr std::uint32_t kFormsCtrl = UIBinder::kControlKeyMask;
constexpr std::uint32_t kFormsAlt = UIBinder::kAlternateKeyMask;
constexpr std::uint32_t kFormsCmd = UIBinder::kCommandKeyMask;
constexpr std::uint32_t kFormsNum = UIBinder::kNumericPadKeyMask;
// A bit outside the modifier mask, used to show that masking drops it.
constexpr std::uint32_t kFormsCapsLock = 0x00010000;

struct FormsStoreCase {
    const char* store;
    const char* key;
    std::uint32_t flags;
    // What printing the parsed shortcut gives back (null: the store itself).
    const char* printed;
};

} // namespace

TEST(ShortcutForms, StoreFormParsesAndPrintsBack)
{
    // Each case parses a store string, then prints the parsed key and flags; a non-null printed
    // field marks a store string that does not come back unchanged.
    const FormsStoreCase cases[] = {
        {"cmd-S", "s", kFormsCmd, nullptr},
        {"shift-cmd-S", "S", kFormsShift | kFormsCmd, nullptr},
        {"ctrl--", "-", kFormsCtrl, nullptr},
        {"-", "-", 0, nullptr},
        {"", "", 0, nullptr},
        // The case follows only the flags read before the key.
        {"S-shift", "s", kFormsShift, "shift-S"},
        // A second key is ignored, and so are words that are no flag.
        {"cmd-S-T", "s", kFormsCmd, "cmd-S"},
        {"super-cmd-K", "k", kFormsCmd, "cmd-K"},
        // Two or more characters without a dash are no key.
        {"cmd", "", kFormsCmd, ""},
        {"ST", "", 0, ""},
        {"shift-ctrl-alt-cmd-num-1", "1", kFormsShift | kFormsCtrl | kFormsAlt | kFormsCmd | kFormsNum, nullptr},
        {"alt-\xC3\xA9", "\xC3\xA9", kFormsAlt, "alt-\xC3\x89"},
    };
    for (const FormsStoreCase& c : cases) {
        // All bits are set, so a case passes only when parsing writes the flags, zero included.
        std::uint32_t flags = 0xFFFFFFFF;
        const std::string key = UIBinder::shortcutFromStoreRepresentation(c.store, &flags);
        EXPECT_EQ(key, c.key) << c.store;
        EXPECT_EQ(flags, c.flags) << c.store;
        EXPECT_EQ(UIBinder::storeRepresentationOfShortcut(key, flags), c.printed ? c.printed : c.store) << c.store;
    }
    // A null flags pointer is accepted and still yields the key.
    EXPECT_EQ(UIBinder::shortcutFromStoreRepresentation("cmd-S", nullptr), "s");
}

TEST(ShortcutForms, UniformFormFollowsShiftOnlyAndMaskDropsOtherFlags)
{
    // Only the modifier bits survive; the extra high bit and the low byte are dropped along with
    // caps lock.
    EXPECT_EQ(UIBinder::uniformModifierFlags(kFormsCmd | kFormsCapsLock | 0x00800000 | 0xFF), kFormsCmd);
    EXPECT_EQ(UIBinder::uniformShortcutRepresentation("s", kFormsShift), "S");
    // Case follows shift alone: command with the extra bit still gives lower case.
    EXPECT_EQ(UIBinder::uniformShortcutRepresentation("S", kFormsCmd | kFormsCapsLock), "s");
    EXPECT_EQ(UIBinder::uniformShortcutRepresentation("", kFormsShift), "");
    EXPECT_EQ(UIBinder::storeRepresentationOfShortcut("", kFormsCmd), "");
}

TEST(ShortcutForms, UserFormNamesLinuxKeysInTheFixedOrderThroughTheReplaceTable)
{
    ScratchFolder resources;
    // The entry that is no dictionary is ignored, so X maps to itself in both directions.
    resources.WriteFile("UIBindReplaceTable.list",
                        "<plist version=\"1.0\"><dict>"
                        "<key>\x7F</key><dict><key>user</key><string>Backspace</string>"
                        "<key>target</key><string>d</string></dict>"
                        "<key>X</key><string>not a dictionary</string>"
                        "</dict></plist>");
    NSBundle_setResourcesPath(resources.Path());
    // Modifiers print in a fixed order whatever the bits' order: Meta for control, Alt, Shift,
    // Ctrl for command, then Num, as the second check shows.
    EXPECT_EQ(UIBinder::userRepresentationOfShortcut("s", kFormsShift | kFormsCmd), "Shift+Ctrl+S");
    EXPECT_EQ(UIBinder::userRepresentationOfShortcut("k", kFormsCtrl | kFormsAlt | kFormsShift | kFormsCmd | kFormsNum),
              "Meta+Alt+Shift+Ctrl+Num+K");
    // The key's user side comes from the replace table.
    EXPECT_EQ(UIBinder::userRepresentationOfShortcut("\x7F", kFormsCmd), "Ctrl+Backspace");
    EXPECT_EQ(UIBinder::replaceTargetRepresentation("\x7F"), "d");
    EXPECT_EQ(UIBinder::replaceTargetRepresentation("x"), "x");
    EXPECT_EQ(UIBinder::replaceUserRepresentation("X"), "X");
    NSBundle_setResourcesPath({});
}

// The table is read from the bundle's resources of the moment: resources
// that move take their table with them.
TEST(ShortcutForms, TheReplaceTableFollowsTheBundlesResources)
{
    // The third folder repeats the first, so an answer cached from the second folder would fail.
    const std::pair<const char*, const char*> folders[] = {{"d", "Delete"}, {"e", "Erase"}, {"d", "Delete"}};
    std::vector<std::unique_ptr<ScratchFolder>> kept;
    for (const auto& [target, user] : folders) {
        auto& resources = kept.emplace_back(std::make_unique<ScratchFolder>());
        resources->WriteFile("UIBindReplaceTable.list",
                             std::string("<plist version=\"1.0\"><dict><key>\x7F</key><dict><key>user</key><string>") +
                                 user + "</string><key>target</key><string>" + target + "</string></dict></dict></plist>");
        NSBundle_setResourcesPath(resources->Path());
        EXPECT_EQ(UIBinder::replaceTargetRepresentation("\x7F"), target);
        EXPECT_EQ(UIBinder::replaceUserRepresentation("\x7F"), user);
    }
    NSBundle_setResourcesPath({});
}
