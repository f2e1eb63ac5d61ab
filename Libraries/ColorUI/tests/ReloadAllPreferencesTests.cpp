/*
 * Points the user defaults at a temporary plist, writes a Scene group as the preferences window
 * would, and checks that reloading reads the unit and creates the Interface and Units groups.
 */
#include "Preferences/PR_ReloadAllPreferences.h"

#include "Preferences/PR_Preferences.h"
#include "Preferences/PR_Scene.h"

#include "Defaults/NSUserDefaultsRef.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(ReloadAllPreferencesTest, ReadsWhatTheWindowWroteAndCreatesMissingGroups)
{
    const char* base = std::getenv("TMPDIR");
    // mkdtemp replaces the trailing XXXXXX in place, so the folder name must stay writable.
    std::string folder = std::string(base && *base ? base : "/tmp") + "/quenlo-colorui-XXXXXX";
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::filesystem::path file = std::filesystem::path(folder) / "Quenlo.plist";
    NSUserDefaultsRef::setStandardUserDefaultsFile(file);
    // Destroying the instance makes the next Instance() read from the new defaults file.
    PR_Preferences::DestroyInstance();

    auto& scene = dynamic_cast<PR_Scene&>(*PR_Preferences::Instance().Find("PR_Scene"));
    // What the preferences window stores when the user picks inches.
    NSUserDefaultsRef::standardUserDefaults().setObject(PlistValue::Dictionary{{"CurrentCoordinateUnit", 1}}, "Scene");
    PR_ReloadAllPreferences();
    EXPECT_EQ(scene.GetCoordinateUnit(), 1);
    EXPECT_TRUE(NSUserDefaultsRef::standardUserDefaults().dictionaryForKey("Interface"));
    EXPECT_TRUE(NSUserDefaultsRef::standardUserDefaults().dictionaryForKey("Units"));

    PR_Preferences::DestroyInstance();
    NSUserDefaultsRef::setStandardUserDefaultsFile(file);
    std::filesystem::remove_all(folder);
}

} // namespace
