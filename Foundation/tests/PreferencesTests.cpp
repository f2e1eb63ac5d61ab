/*
 * Tests the PR_Preferences registry and its six groups: colours, playback, templates, units, scene
 * and renderer. Each group loads from and stores to its own dictionary in user defaults. The
 * registry is a singleton, built on first Instance() and destroyed between tests by the fixture.
 * Restart imitates the next launch: it writes pending defaults to disk, drops the registry and
 * reopens the same defaults file. Several tests ask for a group's own singleton before calling
 * PR_Preferences::Instance(), whose construction loads the registered groups. The last tests cover
 * the full-user-name rule and the handler that shows the preferences window.
 */
#include "Preferences/PR_Color.h"
#include "Preferences/PR_PlaybackPref.h"
#include "Preferences/PR_Preferences.h"
#include "Preferences/PR_Renderer.h"
#include "Preferences/PR_Scene.h"
#include "Preferences/PR_TemplatePref.h"
#include "Preferences/PR_Units.h"
#include "Preferences/PreferencesConverter.h"

#include "Account/NSUserAccount.h"
#include "FileManager/NSTemporaryDirectory.h"

#include "support/UserDefaultsFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Dict = PlistValue::Dictionary;

class PreferencesTest : public UserDefaultsFixture {
protected:
    void SetUp() override
    {
        UserDefaultsFixture::SetUp();
        // Drops any registry left behind, so each test starts from the defaults the base fixture
        // prepared.
        PR_Preferences::DestroyInstance();
    }
    void TearDown() override
    {
        PR_Preferences::DestroyInstance();
        UserDefaultsFixture::TearDown();
    }

    // The top-level keys of the defaults file as it stands on disk.
    std::set<std::string> KeysOnDisk() const
    {
        std::set<std::string> keys;
        for (const auto& [key, value] : OnDisk())
            keys.insert(key);
        return keys;
    }

    // Looks the group up by class name. The cast to a reference throws std::bad_cast when the
    // group is another type.
    template <class Group> static Group& Get(const char* key)
    {
        PR_Base* group = PR_Preferences::Instance().Find(key);
        EXPECT_NE(group, nullptr) << key;
        return dynamic_cast<Group&>(*group);
    }

    // A fresh registry over what the disk holds, as at the next start.
    void Restart()
    {
        // Without synchronize, changes still in memory would never reach the file that the next
        // registry reads.
        ASSERT_TRUE(Defaults().synchronize());
        PR_Preferences::DestroyInstance();
        // Reopening the file drops every value held only in memory.
        NSUserDefaultsRef::setStandardUserDefaultsFile(DefaultsFile());
    }
};

TEST_F(PreferencesTest, FirstUseWritesPlaybackOnlyAndReloadingAddsTheFailedGroups)
{
    PR_Preferences& registry = PR_Preferences::Instance();
    // Creating the registry registers all six groups, but on first use only "Playback" reaches the
    // disk.
    EXPECT_EQ(registry.GetCount(), 6u);
    EXPECT_EQ(KeysOnDisk(), (std::set<std::string>{"Playback"}));
    // Playback defaults: resolution index 1, both flags false, and the system temporary folder.
    EXPECT_EQ(OnDisk().at("Playback"), PlistValue(Dict{{"ResolutionMode", 1},
                                                       {"32bitColorPalette", false},
                                                       {"DiskStreaming", false},
                                                       {"TemporaryFolder", NSTemporaryDirectory()}}));

    // ReloadAll adds "Interface", "Scene" and "Units". "Template" and "Renderer" still have no
    // entry.
    EXPECT_TRUE(registry.ReloadAll());
    EXPECT_EQ(KeysOnDisk(), (std::set<std::string>{"Interface", "Playback", "Scene", "Units"}));

    // What was written reads back as the defaults.
    Restart();
    PR_Color& colours = PR_Color::Instance();
    // Called only to build the registry, which loads the colour group read below.
    PR_Preferences::Instance();
    EXPECT_EQ(colours.GetSoundColor(), PR_PackColor(185, 169, 214));
    EXPECT_EQ(colours.GetDrawingColor(), 0xFF008000u);
    EXPECT_EQ(colours.GetTimelineSoundBars(), 2);
    EXPECT_EQ(Get<PR_Scene>("PR_Scene").GetCoordinateUnit(), 3);
    EXPECT_EQ(Get<PR_Units>("PR_Units").GetCoordinateUnit(), 3);
}

TEST_F(PreferencesTest, GroupsAreFiledUnderTheirClassNames)
{
    PR_Preferences& registry = PR_Preferences::Instance();
    // Each group's key is its class name, and its status is 0 after creation.
    for (const char* key : {"PR_Color", "PR_PlaybackPref", "PR_TemplatePref", "PR_Units", "PR_Scene", "PR_Renderer"}) {
        PR_Base* group = registry.Find(key);
        ASSERT_NE(group, nullptr) << key;
        EXPECT_EQ(std::string(group->GetKey().c_str()), key);
        EXPECT_EQ(group->GetStatus(), 0);
    }
    // The same group comes back on every call, and the colour and renderer entries are those
    // classes' own singletons.
    EXPECT_EQ(registry.Find("PR_Scene"), registry.Find("PR_Scene"));
    EXPECT_EQ(registry.Find("PR_Color"), &PR_Color::Instance());
    EXPECT_EQ(registry.Find("PR_Renderer"), &PR_Renderer::Instance());
    EXPECT_EQ(registry.Find("PR_Base"), nullptr);
    EXPECT_EQ(std::string(registry.Find("PR_Units")->GetTitle().c_str()), "Unit Preferences");
}

TEST_F(PreferencesTest, AddingTheColoursAgainReloadsThem)
{
    PR_Preferences& registry = PR_Preferences::Instance();
    Defaults().setObject(Dict{{"PegsColor", "1:0:0:1"}}, "Interface");
    // Adding a group already in the registry does not grow the count, but it does reload the group
    // from the stored dictionary.
    registry.Add(&PR_Color::Instance());
    EXPECT_EQ(registry.GetCount(), 6u);
    EXPECT_EQ(PR_Color::Instance().GetPegsColor(), PR_PackColor(255, 0, 0));
    // A key missing from the dictionary reads as its default.
    EXPECT_EQ(PR_Color::Instance().GetCameraColor(), PR_PackColor(255, 128, 128));
}

TEST_F(PreferencesTest, ColoursComeBackUnchanged)
{
    PR_Color& colours = PR_Color::Instance();
    PR_Preferences::Instance();
    // Bytes such as 185, which once darkened when saved, and a partial alpha must come back
    // exactly.
    const uint32_t odd = PR_PackColor(185, 1, 254, 77);
    colours.SetPegsColor(odd);
    colours.SetMediaColor(PR_PackColor(3, 251, 129, 128));
    colours.SetTimelineSoundBars(5);
    ASSERT_TRUE(PR_Preferences::Instance().StoreAll());

    for (int trip = 0; trip < 3; ++trip) {
        Restart();
        PR_Color& again = PR_Color::Instance();
        // Storing again on every trip shows that repeated saves do not drift.
        PR_Preferences::Instance().StoreAll();
        EXPECT_EQ(again.GetPegsColor(), odd) << trip;
        EXPECT_EQ(again.GetMediaColor(), PR_PackColor(3, 251, 129, 128)) << trip;
        EXPECT_EQ(again.GetSoundColor(), PR_PackColor(185, 169, 214)) << trip;
        EXPECT_EQ(again.GetTimelineSoundBars(), 5) << trip;
    }
}

TEST_F(PreferencesTest, StoredUnitPlacesMapToEngineUnits)
{
    // Stored place in "Scene"/"Units" → engine unit after a load (3 when
    // the place names nothing usable).
    struct Case {
        PlistValue stored;
        int32_t sceneUnit;
        int32_t unitsUnit;
    };
    // 0 and 1 map to themselves. 2 names nothing usable and reads as 3, and the store at 960
    // writes engine unit 3 as place 2. A string is rejected, but a double holding a whole number
    // is accepted.
    const Case cases[] = {
        {0, 0, 0},   {1, 1, 1},   {2, 3, 3},
        {3, 3, 3},   {4, 3, 3},   {-1, 3, 3},
        {"1", 3, 3}, {1.0, 1, 1},
    };
    for (const Case& c : cases) {
        Defaults().setObject(Dict{{"CurrentCoordinateUnit", c.stored}}, "Scene");
        Defaults().setObject(Dict{{"CurrentCoordinateUnit", c.stored}}, "Units");
        PR_Scene scene;
        PR_Units units;
        EXPECT_TRUE(scene.Load());
        units.Load();
        // Prints the stored number, or −99 when it is not a number.
        EXPECT_EQ(scene.GetCoordinateUnit(), c.sceneUnit) << PlistValue(c.stored).Number().value_or(-99);
        EXPECT_EQ(units.GetCoordinateUnit(), c.unitsUnit) << PlistValue(c.stored).Number().value_or(-99);
    }

    // A stored place beyond the bundle's three units is no usable "Units".
    Defaults().setObject(Dict{{"CurrentCoordinateUnit", 3}}, "Units");
    EXPECT_FALSE(PR_Units().Load());

    PR_Scene scene;
    scene.SetCoordinateUnit(3);
    // 0.5 is exact in a float, so the stored double equals 0.5.
    scene.SetTension(0.5f);
    ASSERT_TRUE(scene.Store());
    EXPECT_EQ(Defaults().dictionaryForKey("Scene")->at("CurrentCoordinateUnit"), PlistValue(2));
    EXPECT_EQ(Defaults().dictionaryForKey("Scene")->at("Tension"), PlistValue(0.5));
    PR_Units units;
    units.SetCoordinateUnit(1);
    ASSERT_TRUE(units.Store());
    EXPECT_EQ(Defaults().dictionaryForKey("Units")->at("CurrentCoordinateUnit"), PlistValue(1));
}

TEST_F(PreferencesTest, MissingSceneDictionaryChangesNothing)
{
    PR_Scene scene;
    scene.SetCoordinateUnit(1);
    scene.SetBias(0.25f);
    // With no "Scene" dictionary, Load reports false and leaves the values already set.
    EXPECT_FALSE(scene.Load());
    EXPECT_EQ(scene.GetCoordinateUnit(), 1);
    EXPECT_EQ(scene.GetBias(), 0.25f);

    Defaults().setObject("not a dictionary", "Scene");
    EXPECT_FALSE(scene.Load());
    // Inside a dictionary, a wrong-kind value is not kept: the string Bias reads as 0, not the
    // earlier 0.25.
    Defaults().setObject(Dict{{"Tension", 0.75}, {"Bias", "0.5"}}, "Scene");
    EXPECT_TRUE(scene.Load());
    EXPECT_EQ(scene.GetTension(), 0.75f);
    EXPECT_EQ(scene.GetBias(), 0.0f);
}

// The angle unit lives for the session only: "Scene" keeps exactly the keys
// it always had, and a load leaves the unit as it is.
TEST_F(PreferencesTest, SceneAngleUnitIsNeitherStoredNorLoaded)
{
    PR_Scene scene;
    EXPECT_EQ(scene.GetAngleUnit(), 0);
    scene.SetAngleUnit(1);
    ASSERT_TRUE(scene.Store());
    const std::optional<Dict> stored = Defaults().dictionaryForKey("Scene");
    ASSERT_TRUE(stored);
    std::set<std::string> keys;
    for (const auto& entry : *stored)
        keys.insert(entry.first);
    EXPECT_EQ(keys, (std::set<std::string>{"Bias", "Continuity", "CurrentCoordinateUnit", "Tension"}));
    EXPECT_TRUE(scene.Load());
    EXPECT_EQ(scene.GetAngleUnit(), 1);
    // A new object starts at angle unit 0, whatever an earlier object set.
    PR_Scene fresh;
    EXPECT_TRUE(fresh.Load());
    EXPECT_EQ(fresh.GetAngleUnit(), 0);
}

TEST_F(PreferencesTest, PlaybackSettings)
{
    // Index 2 is 640 × 480. A false 32-bit flag gives depth 16, and the settings hold the inverse
    // of DiskStreaming.
    Defaults().setObject(Dict{{"ResolutionMode", 2}, {"32bitColorPalette", false}, {"DiskStreaming", true},
                              {"TemporaryFolder", "/var/tmp"}},
                         "Playback");
    PR_PlaybackPref playback;
    EXPECT_TRUE(playback.Load());
    PR_PlaybackSettings settings;
    playback.GetSettings(&settings);
    EXPECT_EQ(settings.width, 640);
    EXPECT_EQ(settings.height, 480);
    EXPECT_EQ(settings.colourDepth, 16);
    EXPECT_EQ(settings.noDiskStreaming, 0);
    EXPECT_EQ(std::string(playback.GetTemporaryFolder().c_str()), "/var/tmp");

    // An index outside the list keeps the size; 32 bits when asked.
    Defaults().setObject(Dict{{"ResolutionMode", 99}, {"32bitColorPalette", true}}, "Playback");
    playback.Load();
    playback.GetSettings(&settings);
    EXPECT_EQ(settings.width, 320);
    EXPECT_EQ(settings.colourDepth, 32);
    EXPECT_EQ(settings.noDiskStreaming, 1);

    // A size the list lacks is not stored at all.
    playback.SetWidth(333);
    ASSERT_TRUE(playback.Store());
    EXPECT_EQ(Defaults().dictionaryForKey("Playback")->count("ResolutionMode"), 0u);

    // An empty folder falls back to the system temporary folder.
    playback.SetTemporaryFolder("");
    EXPECT_EQ(std::string(playback.GetTemporaryFolder().c_str()), NSTemporaryDirectory());
}

TEST_F(PreferencesTest, LongTemporaryFolderIsKeptWhole)
{
    // Longer than the 256 bytes a fixed buffer would have held.
    const std::string folder = "/tmp/" + std::string(300, 'f') + "/frames";
    PR_PlaybackPref playback;
    playback.Load();
    playback.SetTemporaryFolder(UT_String(folder.c_str()));
    ASSERT_TRUE(playback.Store());
    // The folder goes through the file on disk, not only through memory.
    Restart();
    PR_PlaybackPref again;
    again.Load();
    EXPECT_EQ(std::string(again.GetTemporaryFolder().c_str()), folder);
}

TEST_F(PreferencesTest, RendererSettings)
{
    PR_Renderer& renderer = PR_Renderer::Instance();
    PR_Preferences::Instance();
    // Renderer defaults: no smoothing, transparency on, 2D scene drawing.
    EXPECT_EQ(renderer.GetSmoothDrawings(), 0);
    EXPECT_EQ(renderer.GetTransparency(), 1);
    EXPECT_EQ(renderer.GetSceneRenderer(), kPR_Renderer2D);

    // The numeric 0 counts as false and the string "1" as true here, unlike the coordinate units
    // above, which reject strings.
    Defaults().setObject(Dict{{"SmoothDrawings", true}, {"EnableTransparency", 0}, {"SceneOpenGL", "1"},
                              {"DrawingOpenGL", false}},
                         "Renderer");
    ASSERT_TRUE(PR_Preferences::Instance().ReloadAll());
    EXPECT_EQ(renderer.GetSmoothDrawings(), 1);
    EXPECT_EQ(renderer.GetTransparency(), 0);
    EXPECT_EQ(renderer.GetSceneRenderer(), kPR_RendererOpenGL);
    EXPECT_EQ(renderer.GetDrawingRenderer(), kPR_Renderer2D);

    // Store always writes booleans, whatever kind was read.
    ASSERT_TRUE(renderer.Store());
    EXPECT_EQ(*Defaults().dictionaryForKey("Renderer"),
              (Dict{{"SmoothDrawings", true}, {"EnableTransparency", false}, {"SceneOpenGL", true},
                    {"DrawingOpenGL", false}}));
}

TEST_F(PreferencesTest, TemplateDefaultsAndFolderUrls)
{
    PR_TemplatePref& templates = Get<PR_TemplatePref>("PR_TemplatePref");
    const std::string fullName = NSFullUserName();
    EXPECT_EQ(std::string(templates.GetUserName().c_str()), fullName.empty() ? "No Name" : fullName);
    EXPECT_EQ(std::string(templates.GetCopyright().c_str()), "No Copyright");
    EXPECT_EQ(std::string(templates.GetGlobalTemplateFolder().c_str()), PR_DefaultGlobalTemplateFolder());

    struct Case {
        const char* url;
        const char* path;
    };
    // File URLs are decoded: the host "localhost" is allowed, %20 becomes a space, and the
    // trailing slash goes. A plain path is accepted as well.
    for (const Case& c : {Case{"file:///Users/ann/Templates/", "/Users/ann/Templates"}, Case{"file:///", "/"},
                          Case{"file://localhost/a%20b/", "/a b"}, Case{"/plain/path/", "/plain/path"}}) {
        Defaults().setObject(Dict{{"GlobalTemplateFolder", c.url}}, "Template");
        EXPECT_TRUE(templates.Load());
        EXPECT_EQ(std::string(templates.GetGlobalTemplateFolder().c_str()), c.path) << c.url;
    }

    Defaults().setObject("Ann Example", "UserName");
    Defaults().setObject(42, "Copyright");
    templates.Load();
    EXPECT_EQ(std::string(templates.GetUserName().c_str()), "Ann Example");
    EXPECT_EQ(std::string(templates.GetCopyright().c_str()), "No Copyright");
}

TEST_F(PreferencesTest, TemplateFolderRoundTrips)
{
    PR_TemplatePref templates;
    // The root folder, a space and a literal percent sign must all round-trip through the stored
    // URL.
    for (const char* folder : {"/", "/home/ann/My Templates", "/home/ann/100%"}) {
        templates.SetGlobalTemplateFolder(folder);
        templates.SetCopyright("© Ann");
        ASSERT_TRUE(templates.Store());
        PR_TemplatePref again;
        again.Load();
        EXPECT_EQ(std::string(again.GetGlobalTemplateFolder().c_str()), folder);
        EXPECT_EQ(std::string(again.GetCopyright().c_str()), "© Ann");
    }
    templates.SetGlobalTemplateFolder("/home/ann/My Templates");
    templates.Store();
    // The folder is stored as a file URL with the space written as %20.
    EXPECT_EQ(Defaults().dictionaryForKey("Template")->at("GlobalTemplateFolder"),
              PlistValue("file:///home/ann/My%20Templates"));
}

TEST(FullUserNameTest, GecosFirstFieldThenLoginName)
{
    struct Case {
        const char* gecos;
        const char* login;
        const char* expected;
    };
    // The name is the first comma-separated GECOS field. When that is empty or null, the login
    // name is used, and with both null the result is "".
    for (const Case& c : {Case{"Ann Example,Room 1,555,,", "ann", "Ann Example"}, Case{"Bob", "bob", "Bob"},
                          Case{"", "carl", "carl"}, Case{",,,", "dora", "dora"}, Case{nullptr, "eve", "eve"},
                          Case{nullptr, nullptr, ""}})
        EXPECT_EQ(NSFullUserNameFromEntry(c.gecos, c.login), c.expected) << (c.login ? c.login : "null");
}

TEST_F(PreferencesTest, ShowDialogGoesThroughTheShell)
{
    int shown = 0;
    // The handler counts the local by reference.
    PR_SetShowPreferencesWindowHandler([&] { ++shown; });
    EXPECT_TRUE(PR_Preferences::Instance().ShowDialog());
    EXPECT_EQ(shown, 1);
    // The handler is cleared while `shown` is still alive. Afterwards the show call still reports
    // 1 and the old handler is not called.
    PR_SetShowPreferencesWindowHandler({});
    EXPECT_EQ(PR_ShowPreferencesWindow(), 1);
    EXPECT_EQ(shown, 1);
}

} // namespace
