#include "EndToEndImage.h"
#include "EndToEndSession.h"
#include "TemplateFileBytes.h"

#include "Defaults/NSUserDefaultsRef.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Preferences/FileURLText.h"
#include "PropertyList/PlistValue.h"
#include "TemplateBrowser_RegisterPersistentTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// The template window in the built program, under a virtual X display with
// a window manager, by mouse and keys (EndToEndTemplates.sh), over a global
// template folder of fixtures that the preferences name: it opens from the
// Window menu, opens a catalog's column when the button goes up, renames a
// template in place as one undoable step, follows the key table, imports
// through its panel, enables its context menu's items by what is selected,
// shows a template's levels in the properties dialog, and outlives the
// project's close.

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A picture of one colour, as a photo program leaves it.
void WritePicture(const fs::path& path, int width, int height, const char* colour)
{
    fs::create_directories(path.parent_path());
    const std::string command = "convert -size " + std::to_string(width) + "x" + std::to_string(height) + " 'xc:" +
                                colour + "' '" + path.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The global folder: a catalog of templates whose levels the properties
// dialog lists (the same two levels, written four ways) and a picture, and
// a catalog of twenty frames for the keys that move by pages.
void WriteGlobalFolder(const fs::path& folder)
{
    DragDrop_RegisterPersistentTypes();
    TemplateBrowser_RegisterPersistentTypes();
    const fs::path walks = folder / "Walks";
    // A vector level run twice (10 and 5 frames), a sound level one deeper.
    WriteFile(walks / "walk.zvx", TemplateFileBytes({{'v', 1, {0, 10, 0, 5}}, {'s', 2, {0, 15}}}));
    WriteFile(walks / "whole.zvx", TemplateFileBytes({{'v', 1, {0, 15}}, {'s', 2, {0, 15}}}));
    // A depth word far past the levels there are.
    WriteFile(walks / "deep.zvx", TemplateFileBytes({{'v', 1, {0, 15}}, {'s', 2000000000, {0, 15}}}));
    WriteFile(walks / "flat.zvx", TemplateFileBytes({{'v', 1, {0, 15}}, {'s', 1, {0, 15}}}));
    WritePicture(walks / "picture.jpg", 256, 256, "rgb(40,120,200)");
    for (int i = 0; i < 20; ++i)
        WritePicture(folder / "Frames" / ((i < 10 ? "f0" : "f") + std::to_string(i) + ".jpg"), 16, 16, "white");
}

// Files to import, one of them no template at all.
void WriteImports(const fs::path& folder)
{
    WritePicture(folder / "leaf.jpg", 20, 20, "green");
    WritePicture(folder / "other.jpg", 20, 20, "red");
    WriteFile(folder / "bell.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
    WriteFile(folder / "broken.zvx", "not a template");
}

// The user's preferences name the global folder, as the preferences
// window stores it.
void ChooseGlobalFolder(const fs::path& config, const fs::path& folder)
{
    NSUserDefaultsRef defaults(config / "Quenlo" / "Quenlo.plist");
    const std::optional<std::string> url = FileURLText_FromPath(folder.string());
    ASSERT_TRUE(url);
    defaults.setObject(PlistValue(PlistValue::Dictionary{{"GlobalTemplateFolder", *url}}), "Template");
    ASSERT_TRUE(defaults.synchronize());
}

// The names in a folder, sorted or in the order the file system lists them
// (the order of a catalog's entries).
std::vector<std::string> Names(const fs::path& folder, bool sorted = true)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    if (sorted)
        std::sort(names.begin(), names.end());
    return names;
}

// A menu's items from the top, as the screenshot of its window shows them:
// '1' for one drawn in the dark of an enabled item, '-' for a greyed one.
// Lines of text are told apart by the blank rows between them; the border
// and the separator lines run across the whole menu and are left out.
std::string MenuItemsEnabled(const EndToEndImage& menu)
{
    std::string items;
    int darkest = -1;
    for (int y = 1; y < menu.height - 1; ++y) {
        int ink = 0;
        int least = 255;
        for (int x = 20; x < menu.width - 20; ++x) {
            const uint8_t* p = menu.At(x, y);
            const int value = std::min({p[0], p[1], p[2]});
            ink += value < 230;
            least = std::min(least, value);
        }
        const bool line = ink >= (menu.width - 40) * 9 / 10;
        if (ink > 0 && !line) {
            darkest = darkest < 0 ? least : std::min(darkest, least);
        } else if (darkest >= 0) {
            items += darkest < 120 ? '1' : '-';
            darkest = -1;
        }
    }
    return items;
}

// The pixels of a rectangle, row by row.
std::vector<uint8_t> Crop(const EndToEndImage& image, int x0, int y0, int width, int height)
{
    std::vector<uint8_t> pixels;
    for (int y = y0; y < std::min(y0 + height, image.height); ++y)
        for (int x = x0; x < std::min(x0 + width, image.width); ++x)
            pixels.insert(pixels.end(), image.At(x, y), image.At(x, y) + 3);
    return pixels;
}

// How many pixels of a rectangle are near the colour (each channel within
// `tolerance`), and the box around them.
struct ColourArea {
    int count = 0;
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
};
ColourArea FindColour(const EndToEndImage& image, int x0, int y0, int x1, int y1, int r, int g, int b, int tolerance)
{
    ColourArea area;
    for (int y = y0; y < std::min(y1, image.height); ++y)
        for (int x = x0; x < std::min(x1, image.width); ++x) {
            const uint8_t* p = image.At(x, y);
            if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance) {
                ++area.count;
                area.left = std::min(area.left, x);
                area.top = std::min(area.top, y);
                area.right = std::max(area.right, x);
                area.bottom = std::max(area.bottom, y);
            }
        }
    return area;
}

// Pixels of text: dark on the cells' white.
int DarkPixels(const EndToEndImage& image, int x0, int y0, int x1, int y1)
{
    int dark = 0;
    for (int y = y0; y < std::min(y1, image.height); ++y)
        for (int x = x0; x < std::min(x1, image.width); ++x)
            dark += *std::max_element(image.At(x, y), image.At(x, y) + 3) < 100;
    return dark;
}

// The browser in the window's screenshots: below the window's menu bar,
// columns 160 wide, rows 18 high.
constexpr int kBrowserTop = 20;
constexpr int kColumn = 160;
constexpr int kRow = 18;

// The key table, from Frames opened with nothing chosen in it: each key's
// record is "<keys> <bells rung> <path in the title>". The catalog lists
// its files in the file system's order.
void ExpectKeyTable(std::map<std::string, std::string>& records, const std::vector<std::string>& frames)
{
    const bool hearsBells = std::system("command -v xkbevd >/dev/null") == 0;
    const std::string in = "Global/Frames/";
    struct Row {
        const char* keys;
        std::string path;
        int bells;
    };
    const Row keys[] = {
        {"Right", in + frames[0], 0},       {"Down", in + frames[1], 0},       {"Up", in + frames[0], 0},
        {"Up", in + frames[0], 0},          {"Page_Down", in + frames[7], 0},  {"Page_Down", in + frames[14], 0},
        {"Page_Down", in + frames[19], 0},  {"Down", in + frames[19], 0},      {"Page_Up", in + frames[12], 0},
        {"End", in + frames[12], 0},        {"Home", in + frames[12], 0},      {"Right", in + frames[12], 1},
        // Return starts renaming, "Jog" typed and Return end it; Enter
        // starts renaming the renamed entry, and "Hop" typed and Enter end
        // it. A rename's end names the entry anew in the title at once.
        {"Return", in + frames[12], 0},     {"Return", in + "Jog.jpg", 0},     {"KP_Enter", in + "Jog.jpg", 0},
        {"KP_Enter", in + "Hop.jpg", 0},    {"Left", "Global/Frames", 0},      {"Left", "Global", 0},
        {"Left", "Global", 1},
    };
    int number = 0;
    for (const Row& row : keys) {
        const std::string record = records["key" + std::to_string(++number)];
        const std::string expected = std::string(row.keys) + " " + std::to_string(row.bells) + " " + row.path;
        if (hearsBells)
            EXPECT_EQ(record, expected) << "key " << number;
        else
            EXPECT_EQ(record.substr(record.rfind(' ')), expected.substr(expected.rfind(' '))) << "key " << number;
    }
}

// The Edit menu: after the rename its Undo item is enabled ("Undo Rename")
// and Redo is not; one undo leaves nothing to undo; the redo names the same
// step again.
void ExpectOneRenameInTheEditMenu(const EndToEndSession& home)
{
    const EndToEndImage renamedMenu = EndToEndImage::Read(home / "editmenu-renamed.ppm");
    const EndToEndImage undoneMenu = EndToEndImage::Read(home / "editmenu-undone.ppm");
    const EndToEndImage redoneMenu = EndToEndImage::Read(home / "editmenu-redone.ppm");
    EXPECT_EQ(MenuItemsEnabled(renamedMenu).substr(0, 2), "1-");
    EXPECT_EQ(MenuItemsEnabled(undoneMenu).substr(0, 2), "-1");
    EXPECT_EQ(Crop(renamedMenu, 0, 0, renamedMenu.width, 22), Crop(redoneMenu, 0, 0, redoneMenu.width, 22));
}

// The browser's pictures: a file's information rows, both roots with a
// thumbnail, and a column scrolled by End and Home.
void ExpectBrowserPictures(const EndToEndSession& home)
{
    // A file shows its two information rows: the thumbnail, then the
    // properties text below its 138 points.
    const EndToEndImage file = EndToEndImage::Read(home / "file.ppm");
    const int info = 3 * kColumn;
    EXPECT_GT(DarkPixels(file, info, kBrowserTop, info + kColumn - 20, kBrowserTop + 138), 100) << "thumbnail";
    EXPECT_GT(DarkPixels(file, info, kBrowserTop + 138, info + kColumn - 20, kBrowserTop + 276), 100) << "properties";

    // Both roots, Walks open and the picture's thumbnail: 256 x 256 shown at
    // 128 x 128.
    const EndToEndImage roots = EndToEndImage::Read(home / "roots.ppm");
    EXPECT_GT(DarkPixels(roots, 20, kBrowserTop, kColumn - 20, kBrowserTop + kRow), 20) << "the project's root";
    const ColourArea selected = FindColour(roots, 0, kBrowserTop + kRow, kColumn - 20, kBrowserTop + 2 * kRow, 48, 140,
                                           199, 30);
    EXPECT_GT(selected.count, 1000) << "the global root chosen";
    EXPECT_EQ(DarkPixels(roots, 0, kBrowserTop + 2 * kRow, kColumn - 20, 360), 0) << "no third root";
    const ColourArea thumbnail = FindColour(roots, info, kBrowserTop, info + kColumn, kBrowserTop + 138, 40, 120, 200, 16);
    EXPECT_EQ(thumbnail.right - thumbnail.left + 1, 128);
    EXPECT_EQ(thumbnail.bottom - thumbnail.top + 1, 128);
    EXPECT_GT(thumbnail.count, 128 * 128 * 9 / 10);

    // End and Home scroll the column of the selection, which stays.
    const EndToEndImage end = EndToEndImage::Read(home / "keys-end.ppm");
    const EndToEndImage top = EndToEndImage::Read(home / "keys-home.ppm");
    ASSERT_GT(end.width, 3 * kColumn);
    EXPECT_NE(Crop(end, 2 * kColumn, kBrowserTop, kColumn - 20, 300),
              Crop(top, 2 * kColumn, kBrowserTop, kColumn - 20, 300));
}

// The context menu's items as the selection allows: Rename, Delete, New
// Catalog, Properties, then the five imports.
void ExpectContextMenus(const EndToEndSession& home)
{
    EXPECT_EQ(MenuItemsEnabled(EndToEndImage::Read(home / "menu-root.ppm")), "--1111111");
    EXPECT_EQ(MenuItemsEnabled(EndToEndImage::Read(home / "menu-catalog.ppm")), "111111111");
    EXPECT_EQ(MenuItemsEnabled(EndToEndImage::Read(home / "menu-file.ppm")), "11-1-----");
}

// The properties dialog's levels: the vector level, then the sound level
// indented one step and its 15 frames, whether written as runs of 10 and 5
// or as one run, or with a depth word of 2,000,000,000; the same levels at
// one depth look otherwise. A catalog lists no levels.
void ExpectPropertiesLevels(const EndToEndSession& home)
{
    const auto levels = [&home](const char* name) {
        return Crop(EndToEndImage::Read(home / ("properties-" + std::string(name) + ".ppm")), 12, 199, 455, 58);
    };
    const std::vector<uint8_t> walk = levels("walk");
    ASSERT_FALSE(walk.empty());
    EXPECT_EQ(levels("whole"), walk);
    EXPECT_EQ(levels("deep"), walk);
    EXPECT_NE(levels("flat"), walk);
    const EndToEndImage catalog = EndToEndImage::Read(home / "properties-catalog.ppm");
    EXPECT_EQ(DarkPixels(catalog, 12, 199, 467, 400), 0);
}

TEST(EndToEndTemplates, BrowseRenameKeysImportPropertiesAndTheProjectsClose)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;
    WriteGlobalFolder(home / "Library");
    WriteImports(home / "Outside");
    ChooseGlobalFolder(home / "config", home / "Library");
    const std::vector<std::string> frames = Names(home / "Library/Frames", false);
    ASSERT_EQ(home.RunTestScript("EndToEndTemplates.sh"), 0);
    auto records = home.Records();

    // The window opens on its roots; the press selects nothing, the release
    // opens the catalog.
    EXPECT_EQ(records["opened"], "");
    EXPECT_EQ(records["pressed"], "");
    EXPECT_EQ(records["released"], "Global");
    // The second click renamed the template; undone and done again in one
    // step each.
    EXPECT_EQ(records["renamed"], "Global/Walks/Run.zvx");
    EXPECT_EQ(records["undone"], "Global/Walks/walk.zvx");
    EXPECT_EQ(records["redone"], "Global/Walks/Run.zvx");
    ExpectOneRenameInTheEditMenu(home);
    ExpectKeyTable(records, frames);
    ExpectBrowserPictures(home);
    ExpectContextMenus(home);

    // The import: one message, for the damaged template; the next panel
    // opened in the folder of the first file, where a name alone found
    // other.jpg.
    EXPECT_EQ(records["alerts"], "1");
    EXPECT_EQ(records["alert1"], "Import Error");
    EXPECT_EQ(records.count("again"), 0u) << "the second panel did not find other.jpg";
    ExpectPropertiesLevels(home);

    // The second start: the window is shown again; the rename was saved
    // with the project; a catalog made in the project's root; the project's
    // close hid the window and the dialog, and the program lived on; opened
    // again, the window shows the project's tree anew, and takes clicks, a
    // resize and a tool tip.
    EXPECT_EQ(records["reopened"], "yes") << "the window shown at the quit comes back with the project";
    EXPECT_EQ(records["kept"], "Global/Walks/Run.zvx");
    EXPECT_EQ(records["made"], "Local/Scenes");
    EXPECT_EQ(records["closed"], "alive");
    EXPECT_EQ(records.count("closedwindow"), 0u);
    EXPECT_EQ(records.count("closeddialog"), 0u);
    EXPECT_EQ(records["returned"], "");
    EXPECT_EQ(records["clicked"], "Local/Scenes");
    EXPECT_EQ(records["alive"], "yes");

    // On disk after the saves: the rename, the two imports and the renames
    // of the keys; the project's catalog.
    EXPECT_EQ(Names(home / "Library/Walks"),
              (std::vector<std::string>{"Run.zvx", "bell.wav", "deep.zvx", "flat.zvx", "leaf.jpg", "other.jpg",
                                        "picture.jpg", "whole.zvx"}));
    std::vector<std::string> renamedFrames = frames;
    renamedFrames[12] = "Hop.jpg";
    std::sort(renamedFrames.begin(), renamedFrames.end());
    EXPECT_EQ(Names(home / "Library/Frames"), renamedFrames);
    EXPECT_TRUE(fs::is_directory(home / "Lib.zvpd/Templates/Scenes"));
}

} // namespace
