/*
 * Tests how MenuRepository turns a list of slash-separated menu paths into recorded indices,
 * resolves those paths to the application's live menu items in each mode, and forgets removed
 * paths. It also tests how single menu items are built from plist dictionaries. The index and
 * removal tests build a repository from a description alone, passing null for the menu and the
 * application. The resolving tests need a launched ShellFixture so that the main menu and its
 * outlets exist. A path segment may carry an explicit index after a colon, and a "-" segment takes
 * a row without ever becoming a node.
 */
#include "support/ShellFixture.h"

#include "Shell/MenuFromDictionary.h"
#include "Shell/MenuRepository.h"

#include "Bundle/NSBundleRef.h"
#include "PropertyList/PlistXml.h"
#include "QtCommandRouting.h"

namespace {

// Wraps each C string as a plist string inside one array, the shape the repository reads as its
// description; the order of the paths is the order of the rows.
PlistValue Paths(std::initializer_list<const char*> paths)
{
    PlistValue::Array array;
    for (const char* path : paths)
        array.emplace_back(path);
    return PlistValue(array);
}

} // namespace

// Indices the repository records, one case per list of paths.
TEST(MenuRepositoryIndices, FollowThePathRules)
{
    struct Case {
        std::initializer_list<const char*> paths;
        const char* path;             // whose index is asked
        std::optional<int> index;     // empty: no node
    };
    // Rules traced by these cases: an unindexed entry takes one more than its previous sibling, so
    // after B:5 comes C at 6. An explicit index is taken as written, even 0 or a negative one. A
    // "-" counts a row (File/Open is 2) but is never a node, nor is anything below it. A repeated
    // parent keeps its first index (File stays 2 despite the later :7), while its child starts at
    // 0. An empty path or an empty first segment records nothing.
    const Case cases[] = {
        {{"A", "B:5", "C"}, "A", 0},
        {{"A", "B:5", "C"}, "B", 5},
        {{"A", "B:5", "C"}, "C", 6},
        {{"A", "B", "C:0"}, "C", 0},
        {{"File/New", "File/-", "File/Open"}, "File/New", 0},
        {{"File/New", "File/-", "File/Open"}, "File/Open", 2},
        {{"File/New", "File/-", "File/Open"}, "File/-", std::nullopt},
        {{"A/-/B"}, "A/-/B", std::nullopt},
        {{"File:2", "File:7/Open"}, "File", 2},
        {{"File:2", "File:7/Open"}, "File/Open", 0},
        {{"View:-3"}, "View", -3},
        {{""}, "", std::nullopt},
        {{"/A"}, "A", std::nullopt},
    };
    for (const Case& c : cases) {
        const PlistValue description = Paths(c.paths);
        // With a null menu and application, these cases exercise only the index bookkeeping, not
        // resolution.
        MenuRepository repository(nullptr, &description, nullptr);
        EXPECT_EQ(repository.indexOfPath(c.path), c.index) << c.path;
    }
    // The next free index: "A, B, C:0" leaves 2; "View:-3" leaves 0.
    const PlistValue abc = Paths({"A", "B", "C:0"});
    // An empty path asks about the top level of the description.
    EXPECT_EQ(MenuRepository(nullptr, &abc, nullptr).maxIndexOfPath(""), 2);
    const PlistValue view = Paths({"View:-3"});
    EXPECT_EQ(MenuRepository(nullptr, &view, nullptr).maxIndexOfPath(""), 0);
}

TEST(MenuRepositoryIndices, RemovingKeepsTheSiblings)
{
    const PlistValue description = Paths({"File/New", "File/Open", "File/Close"});
    MenuRepository repository(nullptr, &description, nullptr);
    // Removing a node leaves its siblings' indices alone (Close stays 2) and does not lower the
    // next free index, which stays 3.
    repository.removeMenuPath("File/Open");
    EXPECT_EQ(repository.indexOfPath("File/Open"), std::nullopt);
    EXPECT_EQ(repository.indexOfPath("File/Close"), 2);
    EXPECT_EQ(repository.maxIndexOfPath("File"), 3);
    // A path that was never recorded can be removed without changing anything.
    repository.removeMenuPath("Edit/Undo");
    EXPECT_EQ(repository.indexOfPath("File/New"), 0);
}

using Resolving = ShellFixture;

// Paths resolve through the application's codes to the master items,
// whichever mode the menu bar shows.
TEST_F(Resolving, PathsReachTheMasterItemsInEveryMode)
{
    launch();
    const PlistValue description = Paths({"File:0/New:0", "File/Open", "File/-", "File/Close", "View:3/Grid:9",
                                          "SceneView:-3/Top:1", "Window:7", "File/Close/Deeper", "Nowhere"});
    // This repository, unlike the index-only ones, has the main menu and the application to
    // resolve against. The description mixes valid paths with a separator, a path below a leaf
    // item and an unknown name.
    MenuRepository repository(app->mainMenu(), &description, app.get());
    NamedDocument document("Walk Cycle");
    app->setCurrentDocument(&document);
    // OffMode is the mode at launch, so it is checked without a switch; each later mode must still
    // resolve to the same master items.
    for (const char* mode : {"OffMode", "ScenePlanningMode", "DrawingMode"}) {
        if (std::string(mode) != "OffMode")
            app->activateModeNamed(mode);
        auto* grid = qobject_cast<QAction*>(repository.resolveMenuPath("View:3/Grid:9"));
        ASSERT_NE(grid, nullptr) << mode;
        // The explicit index wins: Grid is the action at index 9 of the canvas view menu outlet.
        EXPECT_EQ(grid, app->menuForOutlet("canvasViewMenu")->actions().at(9)) << mode;
        EXPECT_EQ(QtAction_selector(grid), "onGridOnOff:");
        // Written without codes, the path still resolves through the indices recorded for
        // SceneView:-3/Top:1.
        auto* top = qobject_cast<QAction*>(repository.resolveMenuPath("SceneView/Top"));
        ASSERT_NE(top, nullptr) << mode;
        EXPECT_EQ(top->text(), "Top View");
        EXPECT_EQ(repository.resolveMenuPath("Window"), app->canvasWindowMenu()) << mode;
        EXPECT_EQ(qobject_cast<QAction*>(repository.resolveMenuPath("File/Open"))->text(), "Open Project…");
        EXPECT_EQ(qobject_cast<QAction*>(repository.resolveMenuPath("File/Close"))->text(), "Close");
    }
    // Separators, paths below a leaf item, unknown names and the empty path all resolve to null.
    EXPECT_EQ(repository.resolveMenuPath("File/-"), nullptr);
    EXPECT_EQ(repository.resolveMenuPath("File/Close/Deeper"), nullptr);
    EXPECT_EQ(repository.resolveMenuPath("Nowhere"), nullptr);
    EXPECT_EQ(repository.resolveMenuPath(""), nullptr);
    app->setCurrentDocument(nullptr);
}

TEST_F(Resolving, IndexZeroOnTheMainMenuIsItsFirstItem)
{
    // Non-negative indices count the actions of the given menu, and -3 answers the scene view menu
    // outlet. Other negatives, a null menu and an index past the end give null.
    EXPECT_EQ(app->menuWithIndex(0, app->mainMenu()), app->mainMenu()->actions().at(0));
    EXPECT_EQ(app->menuWithIndex(-3, app->mainMenu()), app->menuForOutlet("sceneViewMenu"));
    EXPECT_EQ(app->menuWithIndex(-2, app->mainMenu()), nullptr);
    EXPECT_EQ(app->menuWithIndex(3, nullptr), nullptr);
    EXPECT_EQ(app->menuWithIndex(99, app->mainMenu()), nullptr);
}

TEST_F(Resolving, TheBundleDescriptionResolvesEveryPath)
{
    launch();
    // Reads the description shipped in the bundle and checks each of its paths against the shared
    // repository built at launch.
    const PlistValue description = PlistXml_ReadFile(NSBundle_pathForResource("MenuDescription", "list"));
    ASSERT_NE(MenuRepository::sharedRepository(), nullptr);
    for (const PlistValue& path : *description.AsArray()) {
        const std::string& text = *path.AsString();
        // Separator paths never resolve, so they are skipped.
        if (text.find("/-") != std::string::npos)
            continue;
        auto* item = qobject_cast<QAction*>(MenuRepository::sharedRepository()->resolveMenuPath(text));
        ASSERT_NE(item, nullptr) << text;
        // Paths count rows: an item added to a menu but not to the list
        // hands every row below it the shortcut of the one above.
        const std::string name = text.substr(text.rfind('/') + 1);
        // An item with a submenu is named by the submenu's title, otherwise by its own text.
        const std::string shown = item->menu() ? item->menu()->title().toStdString() : item->text().toStdString();
        // Only the name up to the first colon or space is compared, so a segment such as "Grid:9"
        // looks for "Grid" in the shown text.
        const std::string word = name.substr(0, name.find_first_of(": "));
        EXPECT_NE(shown.find(word), std::string::npos) << text << " names \"" << shown << "\"";
    }
}

TEST(MenusFromDictionaries, ItemKeys)
{
    const PlistValue both = PlistValue::Dictionary{
        {"title", "Open Recent"}, {"action", "openRecent:"},
        {"menu", PlistValue::Dictionary{{"items", PlistValue::Array{PlistValue::Dictionary{{"title", "a"}}}}}}};
    // When a dictionary has both a menu and an action, the submenu wins and no selector is set,
    // while the title is kept.
    std::unique_ptr<QAction> submenuItem(MenuItem_withDictionary(&both, nullptr));
    ASSERT_NE(submenuItem->menu(), nullptr);
    EXPECT_EQ(QtAction_selector(submenuItem.get()), "");
    EXPECT_EQ(submenuItem->text(), "Open Recent");

    // A separator ignores any title it is given.
    const PlistValue separator = PlistValue::Dictionary{{"kind", "separator"}, {"title", "x"}};
    std::unique_ptr<QAction> line(MenuItem_withDictionary(&separator, nullptr));
    EXPECT_TRUE(line->isSeparator());
    EXPECT_EQ(line->text(), "");

    // String values are parsed: tag "12" becomes 12 and enabled "NO" disables the item. An
    // upper-case key letter gives Ctrl+Shift, and an unknown image leaves a null icon rather than
    // failing.
    const PlistValue plain = PlistValue::Dictionary{{"title", "Grid"}, {"action", "onGrid:"}, {"key", "G"},
                                                   {"tag", "12"}, {"state", 1}, {"enabled", "NO"},
                                                   {"image", "NoSuchImage"}};
    std::unique_ptr<QAction> item(MenuItem_withDictionary(&plain, nullptr));
    EXPECT_EQ(QtAction_selector(item.get()), "onGrid:");
    EXPECT_EQ(QtAction_tag(item.get()), 12);
    EXPECT_EQ(item->shortcut(), QKeySequence("Ctrl+Shift+G"));
    EXPECT_TRUE(item->isChecked());
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(item->icon().isNull());

    // A lower-case "yes" enables the item as well.
    const PlistValue maybe = PlistValue::Dictionary{{"title", "T"}, {"enabled", "yes"}};
    std::unique_ptr<QAction> enabled(MenuItem_withDictionary(&maybe, nullptr));
    EXPECT_TRUE(enabled->isEnabled());

    // A null dictionary still yields an empty, untitled menu, not null.
    std::unique_ptr<QMenu> empty(Menu_withDictionary(nullptr));
    EXPECT_EQ(empty->title(), "");
    EXPECT_TRUE(empty->actions().isEmpty());
}
