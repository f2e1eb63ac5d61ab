// Feeds arbitrary bytes, as the settings file a former run left (the user
// defaults), to what reads it at start-up: the six preference groups, the
// profile settings and the default folders. A file that is no dictionary
// reads as empty; values of the wrong kind fall back to the defaults. Each
// group then stores itself, and what it stored must load again. A crash,
// leak or overflow is a finding.

#include "Defaults/NSUserDefaultsRef.h"
#include "FilePanels/PathDefaults.h"
#include "Preferences/PR_Preferences.h"
#include "ScratchFolder.h"
#include "WinEmulation/WinProfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A private folder for the settings file, removed at exit.
struct SettingsFileFuzzerFolder {
    ~SettingsFileFuzzerFolder()
    {
        // The last database writes into a folder that is going.
        NSUserDefaultsRef::setStandardUserDefaultsFile(path / "Quenlo.plist");
    }
    const ScratchFolder scratch;
    const std::filesystem::path path = scratch.Path();
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SettingsFileFuzzerFolder folder;
    const std::filesystem::path file = folder.path / "Quenlo.plist";
    // The last input's database writes elsewhere before this one is laid.
    NSUserDefaultsRef::setStandardUserDefaultsFile(folder.path / "previous.plist");
    std::error_code ec;
    std::filesystem::remove(file.string() + ".corrupt", ec);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    NSUserDefaultsRef::setStandardUserDefaultsFile(file);

    PR_Preferences::DestroyInstance();
    PR_Preferences& preferences = PR_Preferences::Instance();
    preferences.ReloadAll();
    (void)WinProfile_GetProfileInt(nullptr, "AutomaticRecovery", 1);
    (void)WinProfile_GetProfileInt("Settings", "Window", -1);
    for (const char* key : {"DefaultProjectDirectory", "DefaultImageDirectory", "DefaultTemplateDirectory",
                            "NSDefaultOpenDirectory"})
        (void)PathDefaults_GetPath(key, std::nullopt);
    preferences.StoreAll();
    // What the groups stored is a settings file the next run reads whole.
    NSUserDefaultsRef::setStandardUserDefaultsFile(file);
    PR_Preferences::DestroyInstance();
    PR_Preferences& again = PR_Preferences::Instance();
    for (const char* key : {"PR_Color", "PR_Renderer", "PR_PlaybackPref", "PR_TemplatePref", "PR_Units", "PR_Scene"}) {
        PR_Base* group = again.Find(UT_String(key));
        if (group && !group->Load()) {
            std::fprintf(stderr, "settings fuzzer: %s does not load what it stored\n", key);
            std::abort();
        }
    }
    PR_Preferences::DestroyInstance();
    return 0;
}
