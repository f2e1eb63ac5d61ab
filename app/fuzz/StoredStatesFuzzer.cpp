// Feeds arbitrary bytes, as the settings file a former run left, to what
// the shell reads back from it: the window states of every mode for the
// program's windows and palettes, a toolbar's saved configuration, the
// recent-projects list and the pages of the preferences window. Whatever
// the file holds, windows are placed somewhere and lists hold only what can
// be used; what the pages store, they read back and store unchanged. A
// crash, leak or overflow is a finding.

#include "AppFuzzSupport.h"

#include "Shell/BundleLists.h"
#include "Shell/Preferences/PreferencesController.h"
#include "Shell/KivoWindowController.h"
#include "Shell/RecentDocuments.h"
#include "Shell/Toolbars/ToolbarController.h"

#include "PropertyList/PlistXml.h"

#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The program's windows, made from its own window list once.
std::vector<std::unique_ptr<KivoWindowController>>& StoredStatesFuzzerWindows()
{
    static auto* controllers = new std::vector<std::unique_ptr<KivoWindowController>>(
        KivoWindowController::makeWindowsWithArray(fetchInfoArray("kivo_windows", "KivoWindows")));
    return *controllers;
}

// The groups the preferences window stores, as text: NaN never equals
// itself.
std::string StoredStatesFuzzerPreferenceGroups()
{
    NSUserDefaultsRef& defaults = NSUserDefaultsRef::standardUserDefaults();
    PlistValue::Dictionary groups;
    for (const char* key : {"Interface", "Playback", "Renderer", "Scene", "Template", "UserName", "Copyright"})
        if (const std::optional<PlistValue> value = defaults.objectForKey(key))
            groups.emplace(key, *value);
    return PlistXml_Write(PlistValue(std::move(groups)));
}

// The preferences window shown on these settings, confirmed, shown and
// confirmed again: the second confirmation must store what the first did.
void StoredStatesFuzzerPreferences()
{
    PreferencesController* preferences = PreferencesController::sharedPreferencesController();
    preferences->loadPreferences();
    preferences->storePreferences();
    const std::string stored = StoredStatesFuzzerPreferenceGroups();
    preferences->loadPreferences();
    preferences->storePreferences();
    if (StoredStatesFuzzerPreferenceGroups() != stored) {
        std::fprintf(stderr, "stored states fuzzer: the preferences window does not store what it read back\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    AppFuzz_start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static AppFuzzBundle bundle;
    std::vector<std::unique_ptr<KivoWindowController>>& windows = StoredStatesFuzzerWindows();
    AppFuzz_freshDefaults(data, size);
    NSUserDefaultsRef& defaults = NSUserDefaultsRef::standardUserDefaults();
    try {
        const PlistValue::Dictionary settings = defaults.dictionaryForKey("org.quenlo.Quenlo").value_or(
            PlistValue::Dictionary{});
        for (const auto& [mode, modeSettings] : settings) {
            const PlistValue::Dictionary* states = modeSettings.AsDictionary();
            if (!states)
                continue;
            for (const auto& controller : windows)
                if (controller->isValidForModeNamed(mode))
                    controller->adoptState(*states);
        }
        for (const auto& [key, value] : defaults.dictionaryRepresentation()) {
            // A toolbar's configuration is filed under its identifier.
            const std::string prefix = "NSToolbar Configuration ";
            if (key.rfind(prefix, 0) != 0)
                continue;
            auto window = std::make_unique<QWidget>();
            ToolbarController controller("DrawingModeWindow", key.substr(prefix.size()));
            controller.setupToolbarToWindow(window.get());
        }
    } catch (const ShellAssertion&) {
    }
    for (const std::string& path : RecentDocuments_paths())
        (void)path;
    StoredStatesFuzzerPreferences();
    AppFuzz_settle();
    return 0;
}
