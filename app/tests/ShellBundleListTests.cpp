/*
 * Tests the shell's reading of lists named in the bundle's Info.plist against a scratch bundle
 * written by OwnBundle. Info.plist maps keys to list files that are a valid dict, an empty dict,
 * an array, unparsable text, or never written (NotThere). The tests check which ShellAssertion
 * message fetchInfoArray raises for each wrong key or file, and that broken defaults are reported
 * through the callback while launching goes on. They also check how the cursor list fills and
 * empties the cursor registry, and that a launch without windows or menus still reaches OffMode
 * and opens the welcome page once.
 */
#include "support/ShellFixture.h"

#include "Shell/BundleLists.h"
#include "Shell/CursorList.h"
#include "Shell/ShellAssertion.h"
#include "Shell/Workspace.h"

#include "Bundle/NSBundleRef.h"
#include "Cursors/CursorRegistry.h"

#include <filesystem>

namespace {

// The XML prologue shared by every valid list written below.
const char* const kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";

// A bundle of its own: an Info.plist naming lists, and the lists.
class OwnBundle : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        m_scratch.WriteFile("Info.plist", std::string(kHeader) +
                                              "<dict><key>CFBundleIdentifier</key><string>org.example.test</string>"
                                              "<key>KivoWindows</key><string>Windows</string>"
                                              "<key>KivoCursors</key><string>Cursors</string>"
                                              "<key>RegistrationDefaults</key><string>Broken</string>"
                                              "<key>UIDefaultBindings</key><string>Bindings</string>"
                                              "<key>MenuDescription</key><string>NotThere</string>"
                                              "<key>Listed</key><string>Array</string></dict></plist>");
        m_scratch.WriteFile("Windows.list", std::string(kHeader) + "<dict/></plist>");
        m_scratch.WriteFile("Array.list", std::string(kHeader) + "<array/></plist>");
        // Three cursor entries: two with integer IDs, and one with a string ID and a name whose
        // image the bundle does not hold.
        m_scratch.WriteFile("Cursors.list",
                            std::string(kHeader) + "<dict><key>kivo_cursors</key><array>"
                                                   "<dict><key>id</key><integer>32513</integer></dict>"
                                                   "<dict><key>id</key><integer>32512</integer></dict>"
                                                   "<dict><key>id</key><string>700</string><key>name</key>"
                                                   "<string>Missing</string></dict></array></dict></plist>");
        // Unparsable on purpose, so registering RegistrationDefaults fails.
        m_scratch.WriteFile("Broken.list", "not a property list");
        m_scratch.WriteFile("Bindings.list", std::string(kHeader) +
                                                 "<dict><key>CommandBinding</key><string>x</string></dict></plist>");
        // Points bundle lookups at the scratch directory; TearDown clears this before the
        // fixture's own teardown.
        NSBundle_setResourcesPath(m_scratch.Path());
    }

    void TearDown() override
    {
        NSBundle_setResourcesPath({});
        ShellFixture::TearDown();
    }
};

// Returns the message of a thrown ShellAssertion, or an empty string when run() throws nothing.
// Any other exception passes through.
std::string Failure(const std::function<void()>& run)
{
    try {
        run();
    } catch (const ShellAssertion& failure) {
        return failure.what();
    }
    return {};
}

} // namespace

using BundleLists = OwnBundle;

TEST_F(BundleLists, FetchInfoArrayAssertsOnWhatIsMissing)
{
    // Trace: NoSuchKey is absent from Info.plist, so the name check fails. MenuDescription names a
    // file that was never written, so the location check fails. Listed names an array, not a dict.
    // A real file without the list key gives an empty array.
    EXPECT_EQ(Failure([] { fetchInfoArray("kivo_windows", "NoSuchKey"); }),
              "Invalid parameter not satisfying: windowListName != nil");
    EXPECT_EQ(Failure([] { fetchInfoArray("x", "MenuDescription"); }),
              "Invalid parameter not satisfying: windowListLocation");
    EXPECT_EQ(Failure([] { fetchInfoArray("kivo_windows", "Listed"); }),
              "Invalid parameter not satisfying: windowInfoDict && [windowInfoDict isKindOfClass:[NSDictionary class]]");
    EXPECT_EQ(fetchInfoArray("no_such_list_key", "KivoCursors").size(), 0u);
    EXPECT_EQ(fetchInfoArray("kivo_cursors", "KivoCursors").size(), 3u);
}

TEST_F(BundleLists, BrokenDefaultsAreReportedAndLaunchingGoesOn)
{
    std::vector<std::string> reports;
    registerDefaultsForKey("RegistrationDefaults", [&](const std::exception& e) { reports.push_back(e.what()); });
    registerDefaultsForKey("UIDefaultBindings", [&](const std::exception& e) { reports.push_back(e.what()); });
    registerDefaultsForKey("NoSuchKey", [&](const std::exception& e) { reports.push_back(e.what()); });
    // Only the unparsable list is reported; a key missing from Info.plist is passed over silently,
    // and the bindings still register.
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(NSUserDefaultsRef::standardUserDefaults().stringForKey("CommandBinding"), "x");
}

TEST_F(BundleLists, CursorListFillsTheRegistryAndStartsOverWhenDone)
{
    const PlistValue::Array list = fetchInfoArray("kivo_cursors", "KivoCursors");
    CursorList_load(list);
    // IDs 32512 and 32513 map to the registry's arrow and I-beam cursors. Unloading removes them
    // again.
    EXPECT_EQ(NSCursorRef_cursorWithID(32512), NSCursorRef_arrowCursor());
    EXPECT_EQ(NSCursorRef_cursorWithID(32513), NSCursorRef_IBeamCursor());
    EXPECT_EQ(NSCursorRef_cursorWithID(700), nullptr); // its image is missing
    CursorList_unload();
    EXPECT_EQ(NSCursorRef_cursorWithID(32512), nullptr);

    // An empty list answers NO at once; a new walk begins at the first entry.
    PlistValue::Array empty;
    NSCursor* cursor = nullptr;
    std::uint32_t id = 0;
    EXPECT_EQ(nextCursorFromList(&cursor, &id, &empty), 0);
    auto copy = list;
    // Starting on a fresh copy, the walk yields the first entry, 32513, and returns 1.
    EXPECT_EQ(nextCursorFromList(&cursor, &id, &copy), 1);
    EXPECT_EQ(id, 32513u);
    releaseListCursor(cursor, id, nullptr);
}

TEST_F(BundleLists, LaunchWithoutWindowsOrMenuPathsStillReachesOffMode)
{
    std::vector<std::filesystem::path> opened;
    Workspace_setOpener([&](const std::filesystem::path& path) {
        opened.push_back(path);
        return true;
    });
    // The welcome page that launch opens through the workspace opener set above.
    std::filesystem::create_directory(m_scratch / "Quenlo Info");
    m_scratch.WriteFile("Quenlo Info/zvq_welcome.html", "<html></html>");
    launch();
    EXPECT_EQ(app->activeModeName(), "OffMode");
    EXPECT_TRUE(app->windowControllers().empty());
    ASSERT_NE(MenuRepository::sharedRepository(), nullptr);
    EXPECT_EQ(MenuRepository::sharedRepository()->resolveMenuPath("File"), nullptr);
    // The welcome page opens on the first run only.
    EXPECT_EQ(opened.size(), 1u);
    // makeApp() builds a new app on the same state; the second launch opens nothing, since it is
    // no longer the first run.
    makeApp();
    launch();
    EXPECT_EQ(opened.size(), 1u);
    Workspace_setOpener({});
}
