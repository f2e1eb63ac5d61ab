/*
 * Test fixtures for the command binder. ChainResolver turns each connection dictionary the binder
 * hands it into a target server and chains it behind its own head server. BindingBundle points the
 * bundle's resources at a scratch folder holding an Info.plist, a string table and, once written,
 * a definitions list. It keeps user defaults in a scratch file with a few registered command
 * bindings. The bundle's destructor clears the resource path, so the resources are only in effect
 * while a BindingBundle is alive.
 */
#include "BindingFixture.h"

#include "Bundle/NSBundleRef.h"
#include "Defaults/NSUserDefaultsRef.h"

std::shared_ptr<UIlessTarget> ChainResolver::serverForTargetDescription(const PlistValue::Dictionary& description)
{
    // Returns a pointer into the dictionary, or null when the key is absent, so each later test
    // reads as a presence check.
    const auto entry = [&](const char* key) -> const PlistValue* {
        const auto found = description.find(key);
        return found == description.end() ? nullptr : &found->second;
    };
    const PlistValue* action = entry("action");
    // A missing or non-string "action" gives an empty selector rather than skipping the entry.
    const std::string selector =
        action && action->AsString() ? UIBinder_selectorNameWithColon(*action->AsString()) : std::string();
    std::shared_ptr<UIlessTarget> server;
    const PlistValue* menu = entry("menu");
    // A "menu" array makes a UITarget with one RecordingMenuItem per string path, and non-string
    // elements are skipped. Any other entry, including one whose "menu" is not an array, makes a
    // plain UIlessTarget.
    if (menu && menu->AsArray()) {
        auto bound = std::make_shared<UITarget>(nullptr, selector);
        for (const PlistValue& path : *menu->AsArray()) {
            if (path.AsString())
                bound->addMenuItem(std::make_unique<RecordingMenuItem>(*path.AsString()));
        }
        server = bound;
    } else {
        server = std::make_shared<UIlessTarget>(nullptr, selector);
    }
    // Only the key's presence counts, not its value: the undo connection with <false/> still ends
    // up in full-screen mode.
    server->setWorksInFullScreenMode(entry("fullscreen") != nullptr);
    // Chaining behind the head lets a walk from head reach every server made so far.
    server->chainInAfter(&head);
    // Weak pointers let tests see which servers are still alive without the resolver keeping them
    // so.
    made.push_back(server);
    return server;
}

BindingBundle::BindingBundle()
{
    // The Info.plist names "Definitions" under UIBindDefinitions; writeDefinitions supplies the
    // matching Definitions.list.
    m_resources.WriteFile("Info.plist", "<plist version=\"1.0\"><dict><key>UIBindDefinitions</key>"
                                        "<string>Definitions</string></dict></plist>");
    // The Strings directory must exist before the table can be written into it.
    std::filesystem::create_directories(m_resources / "Strings");
    m_resources.WriteFile("Strings/UIBindStrings.plist",
                          "<plist version=\"1.0\"><dict><key>save_command</key><string>Save</string>"
                          "<key>File_category</key><string>Files</string></dict></plist>");
    // Reset to empty by the destructor.
    NSBundle_setResourcesPath(m_resources.Path());
    restartDefaults();
}

BindingBundle::~BindingBundle()
{
    NSBundle_setResourcesPath({});
}

void BindingBundle::writeDefinitions(const std::string& plistBody)
{
    // Callers pass only the inner element, such as kTwoCategoryDefinitions, and the plist wrapper
    // is added here.
    m_resources.WriteFile("Definitions.list", "<plist version=\"1.0\">" + plistBody + "</plist>");
}

void BindingBundle::restartDefaults()
{
    // The same file is reused on each call, so a restart reads what the previous run stored.
    NSUserDefaultsRef::setStandardUserDefaultsFile(m_files / "defaults.plist");
    NSUserDefaultsRef::standardUserDefaults().registerDefaults(
        {{"CommandBinding", PlistValue::Dictionary{{"save", "cmd-S"}, {"undo", "cmd-Z"}, {"redo", "shift-cmd-Z"}}}});
}

// Covers edge cases: "stray" sits in the unlisted View category, a bare string sits among the
// command dicts, "undo" is connected twice, "close" has no menu, and "nobody" connects a command
// that does not exist.
const char* const kTwoCategoryDefinitions = R"(<dict>
<key>categories</key><array><string>File</string><string>Edit</string></array>
<key>commands</key><array>
  <dict><key>name</key><string>save</string><key>category</key><string>File</string></dict>
  <dict><key>name</key><string>close</string><key>category</key><string>File</string></dict>
  <dict><key>name</key><string>undo</string><key>category</key><string>Edit</string></dict>
  <dict><key>name</key><string>redo</string><key>category</key><string>Edit</string></dict>
  <dict><key>name</key><string>stray</string><key>category</key><string>View</string></dict>
  <string>not a command</string>
</array>
<key>connections</key><array>
  <dict><key>command</key><string>save</string><key>action</key><string>saveDocument</string>
        <key>menu</key><array><string>File/Save</string></array></dict>
  <dict><key>command</key><string>close</string><key>action</key><string>closeDocument:</string></dict>
  <dict><key>command</key><string>undo</string><key>action</key><string>first</string></dict>
  <dict><key>command</key><string>undo</string><key>action</key><string>undo</string>
        <key>fullscreen</key><false/><key>menu</key><array><string>Edit/Undo</string></array></dict>
  <dict><key>command</key><string>redo</string><key>action</key><string>redo</string>
        <key>menu</key><array><string>Edit/Redo</string></array></dict>
  <dict><key>command</key><string>stray</string><key>action</key><string>stray</string></dict>
  <dict><key>command</key><string>nobody</string><key>action</key><string>nothing</string></dict>
</array>
</dict>)";
