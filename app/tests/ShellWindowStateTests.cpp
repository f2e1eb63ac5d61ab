/*
 * Tests the shell's window-state handling: choosing a stored layout by screen size and shifting it
 * by the display height, reading accelerator strings into key equivalents and modifier masks, and
 * window controllers built from window-list dictionaries. Each palette is a KivoWindowController
 * set up by initWithDictionary from a PaletteEntry, then driven through adoptNamedState and
 * populateNamedState round trips, menu toggling through an ItemOf wrapped around a QAction, and
 * attachment to documents. A temporary Qt message handler collects warnings while edited marks are
 * synced. The last test reads the shipped registration defaults and the bundle's window list and
 * checks each show/hide tool window's place per mode and screen size.
 */
#include "support/ShellFixture.h"

#include "Shell/BundleLists.h"
#include "Shell/MenuFromDictionary.h"
#include "Shell/WindowStates.h"

#include "QtCommandRouting.h"
#include "Responder/NSValidatedUserInterfaceItem.h"

#include <QGuiApplication>
#include <QRectF>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// From these cases, the largest key that fits the screen wins whatever its place in the list; with
// none fitting, "1024x768" comes back, as for 1600x1200 on a 1280x1024 screen; a key with negative
// sizes is passed over.
TEST(WindowStates, BestScreenSizeKey)
{
    struct Case {
        std::vector<std::string> keys;
        int width, height;
        const char* best;
    };
    // Of 1280x800 and 1152x900 on a 1280x1024 screen, the first listed, 1280x800, is kept even
    // though 1152x900 is taller.
    const Case cases[] = {
        {{"1024x768", "1280x1024"}, 1280, 1024, "1280x1024"},
        {{"1280x1024", "1024x768"}, 1280, 1024, "1280x1024"},
        {{"1600x1200"}, 1280, 1024, "1024x768"},
        {{"1024x768"}, 800, 600, "1024x768"},
        {{"1280x800", "1152x900"}, 1280, 1024, "1280x800"}, // wider but lower does not replace
        {{"-5x-5", "800x600"}, 1280, 1024, "800x600"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BestScreenSizeKey(c.keys, c.width, c.height), c.best) << c.keys.front();
    // The offset is the display height minus the key's height: 1024 − 768 = 256, and 600 − 768 =
    // −168 on a lower screen.
    EXPECT_EQ(ScreenHeightOffsetForKey("1024x768", 1024), 256);
    EXPECT_EQ(ScreenHeightOffsetForKey("1024x768", 600), -168);
}

// The key comes first and colon-separated modifiers follow, so "::cmd" is the colon key with cmd;
// cmd becomes Ctrl, ctrl becomes Meta, alt stays Alt, and a lower-case key shows upper-case in the
// shortcut.
TEST(WindowStates, Accelerators)
{
    struct Case {
        const char* accelerator;
        const char* key;
        unsigned mask;
        const char* shortcut;
    };
    const Case cases[] = {
        {"t:cmd:shift", "t", kMenuCommandKeyMask | kMenuShiftKeyMask, "Ctrl+Shift+T"},
        {"::cmd", ":", kMenuCommandKeyMask, "Ctrl+:"},
        {"", "", 0, ""},
        {"t", "t", 0, "T"},
        {"k:ctrl:alt", "k", kMenuControlKeyMask | kMenuAlternateKeyMask, "Meta+Alt+K"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyEquivalentFromAccelerator(c.accelerator), c.key) << c.accelerator;
        EXPECT_EQ(ModifierMaskFromAccelerator(c.accelerator), c.mask) << c.accelerator;
        EXPECT_EQ(MenuItem_shortcutFor(QString::fromStdString(c.key), c.mask), QKeySequence(c.shortcut))
            << c.accelerator;
    }
}

namespace {

// A QAction as the controllers' menu operations see it.
class ItemOf : public NSValidatedUserInterfaceItem {
public:
    // Holds the action without owning it, so the QAction must outlive the item; in the tests both
    // are locals and the action is declared first.
    explicit ItemOf(QAction* action) : m_action(action) {}
    std::string action() const override { return QtAction_selector(m_action); }
    int tag() const override { return QtAction_tag(m_action); }
    // Reports 1 for a checked action and 0 otherwise, never an empty state.
    std::optional<int> state() const override { return m_action->isChecked() ? 1 : 0; }
    // Makes the action checkable first, so a check mark can show even on an action made without
    // one; only state 1 checks it.
    bool setState(int state) override
    {
        m_action->setCheckable(true);
        m_action->setChecked(state == 1);
        return true;
    }
    bool setTitle(const std::string& title) override
    {
        m_action->setText(QString::fromStdString(title));
        return true;
    }

private:
    QAction* m_action;
};

// A window-list entry for an OffModeWindow palette offered in DrawingMode, with a show/hide item
// in the Window menu under cmd+shift+t; with prefixStyle the item's title flips between the two
// prefix strings instead of carrying a check mark, and visibleFlag fills wants_initial_visibility.
PlistValue PaletteEntry(bool prefixStyle, const char* visibleFlag = "NO")
{
    PlistValue::Dictionary menu{{"menu_item_action", "menu_item_showhide_action"}, {"menu_item_accel", "t:cmd:shift"}};
    if (prefixStyle) {
        menu["menu_item_prefix_toggling_style"] =
            PlistValue::Dictionary{{"menu_item_prefix_shown", "HideWindowPrefix"},
                                   {"menu_item_prefix_hidden", "ShowWindowPrefix"}};
    }
    // The mixed-case "yEs" for has_storable_state is still read as yes, which
    // StoredVisibilityAndScreenVariants checks through hasStorableState.
    return PlistValue::Dictionary{{"nib_name", "OffModeWindow"},
                                  {"internal_name", "OffModeWindow"},
                                  {"modes", PlistValue::Array{PlistValue("DrawingMode")}},
                                  {"has_storable_state", "yEs"},
                                  {"wants_initial_visibility", visibleFlag},
                                  {"menus", PlistValue::Dictionary{{"WindowMenu", menu}}}};
}

} // namespace

using Palette = ShellFixture;

TEST_F(Palette, ShowHideItemTogglesItsPrefixOrItsCheckMark)
{
    KivoWindowController palette;
    ASSERT_TRUE(palette.initWithDictionary(PaletteEntry(true)));
    QAction action;
    // Reading the entry's menus for the Window menu in DrawingMode sets the action's shortcut from
    // the accelerator.
    palette.processMenuItemBeforeInstantiating(&action, "WindowMenu", "DrawingMode");
    EXPECT_EQ(action.shortcut(), QKeySequence("Ctrl+Shift+T"));
    ItemOf item(&action);

    // Shown, the prefix style titles the item with the hide prefix and leaves it unchecked.
    palette.showWindow(nullptr);
    palette.applyTogglingStyleToMenuItem(&item);
    EXPECT_EQ(action.text(), "Hide Quenlo");
    EXPECT_FALSE(action.isChecked());
    // The show/hide action hides the shown window, after which the title turns to the show prefix.
    palette.menuItemAction(&item);
    EXPECT_FALSE(palette.window()->isVisible());
    palette.applyTogglingStyleToMenuItem(&item);
    EXPECT_EQ(action.text(), "Show Quenlo");

    // Without the prefix style the title stays the plain name and the check mark alone tells that
    // the window is shown.
    KivoWindowController checked;
    ASSERT_TRUE(checked.initWithDictionary(PaletteEntry(false)));
    QAction checkAction;
    checked.processMenuItemBeforeInstantiating(&checkAction, "WindowMenu", "DrawingMode");
    ItemOf checkItem(&checkAction);
    checked.showWindow(nullptr);
    checked.applyTogglingStyleToMenuItem(&checkItem);
    EXPECT_TRUE(checkAction.isChecked());
    EXPECT_EQ(checkAction.text(), "Quenlo");
}

TEST_F(Palette, StoredVisibilityAndScreenVariants)
{
    KivoWindowController palette;
    ASSERT_TRUE(palette.initWithDictionary(PaletteEntry(false)));
    EXPECT_TRUE(palette.hasStorableState());

    palette.adoptNamedState({{"visible", "yes"}});
    EXPECT_FALSE(palette.window()->isVisible()); // only "YES" shows
    palette.adoptNamedState({});
    EXPECT_TRUE(palette.window()->isVisible()); // missing means shown
    // Malformed frames leave the window where it is.
    const QRect before = palette.window()->frameGeometry();
    // Wrong field counts, NaN, infinity and an overflowing 1e308 are each rejected; the visible
    // flag beside them is still applied, as the check after the loop shows.
    for (const char* frame : {"1:2:3", "nan:0:100:100", "0:1e308:100:100", "0:0:inf:100", "1:2:3:4:5"}) {
        palette.adoptNamedState({{"visible", "NO"}, {"frame", frame}});
        EXPECT_EQ(palette.window()->frameGeometry(), before) << frame;
    }
    EXPECT_FALSE(palette.window()->isVisible());

    // A layout for the fallback screen size, placed by the display height.
    int width = 0;
    int height = 0;
    MainDisplaySize(width, height);
    // The 99999x99999 layout fits no screen, so the 1024x768 one is used; its y counts up from the
    // bottom, so on a 1024-high display the offset is 256 and the top is 1024 − (20 + 256 + 100) =
    // 648.
    palette.adoptNamedState(
        {{"modes", PlistValue::Dictionary{{"1024x768", PlistValue::Dictionary{{"frame", "10:20:200:100"}}},
                                          {"99999x99999", PlistValue::Dictionary{{"frame", "0:0:50:50"}}}}}});
    const int offset = height - 768;
    EXPECT_EQ(palette.window()->frameGeometry(), QRect(10, height - (20 + offset + 100), 200, 100));

    KivoWindowController always;
    // wants_initial_visibility "YES" overrides a stored "NO", keeping the window shown.
    ASSERT_TRUE(always.initWithDictionary(PaletteEntry(false, "YES")));
    always.adoptNamedState({{"visible", "NO"}});
    EXPECT_TRUE(always.window()->isVisible());
}

// A size the settings file made up is cut to the screens: a window as
// large as stored would cost X gigabytes.
TEST_F(Palette, AStoredFrameLargerThanTheScreensIsCutToThem)
{
    KivoWindowController palette;
    ASSERT_TRUE(palette.initWithDictionary(PaletteEntry(false)));
    const QSize screens = QGuiApplication::primaryScreen()->virtualSize();
    // Checked once with a frame alone and once with a client area beside it, so neither stored
    // size gets past the cut to the virtual screen size.
    for (const char* key : {"frame", "content"}) {
        PlistValue::Dictionary state{{"visible", "NO"}, {"frame", "0:0:100000:100000"}};
        if (std::string(key) == "content")
            state["content"] = "10:10:99000:99000";
        palette.adoptNamedState(state);
        EXPECT_LE(palette.window()->width(), screens.width()) << key;
        EXPECT_LE(palette.window()->height(), screens.height()) << key;
    }
}

TEST_F(Palette, StoredFrameHasSixDecimals)
{
    KivoWindowController palette;
    ASSERT_TRUE(palette.initWithDictionary(PaletteEntry(false)));
    // Stored as integers, the frame comes back in fixed six-decimal form, and visibility as the
    // upper-case "NO".
    palette.adoptNamedState({{"frame", "100:200:300:400"}, {"visible", "NO"}});
    PlistValue::Dictionary state;
    palette.populateNamedState(state);
    EXPECT_EQ(*state["frame"].AsString(), "100.000000:200.000000:300.000000:400.000000");
    EXPECT_EQ(*state["visible"].AsString(), "NO");
}

TEST_F(Palette, ClientAreaStoredBesideTheFrame)
{
    KivoWindowController palette;
    ASSERT_TRUE(palette.initWithDictionary(PaletteEntry(false)));
    int width = 0;
    int height = 0;
    MainDisplaySize(width, height);

    // Inside its frame the client area places the window's contents.
    palette.adoptNamedState({{"visible", "NO"}, {"frame", "100:200:300:400"}, {"content", "101:205:298:375"}});
    // The client area becomes the widget geometry, flipped to a top-left origin: top = height −
    // (205 + 375).
    EXPECT_EQ(palette.window()->geometry(), QRect(101, height - (205 + 375), 298, 375));
    PlistValue::Dictionary state;
    palette.populateNamedState(state);
    EXPECT_EQ(*state["content"].AsString(), "101.000000:205.000000:298.000000:375.000000");

    // Outside it, the frame was moved by a program that knew nothing of the
    // client area: the frame counts, and no client area is stored until the
    // window has one of its own.
    palette.adoptNamedState({{"visible", "NO"}, {"frame", "500:200:300:400"}, {"content", "101:205:298:375"}});
    // Here the frame alone places the window: top = height − (200 + 400).
    EXPECT_EQ(palette.window()->frameGeometry(), QRect(500, height - 600, 300, 400));
    palette.populateNamedState(state);
    EXPECT_EQ(*state["frame"].AsString(), "500.000000:200.000000:300.000000:400.000000");
    EXPECT_EQ(state.count("content"), 0u);
}

// Of the three entries only the last is made: an unknown controller name and an entry without
// nib_name are both skipped.
TEST(WindowControllers, DictionaryFlagsAndEntries)
{
    ShellClasses_register();
    const PlistValue::Array list{
        PlistValue::Dictionary{{"controller_name", "NoSuchController"}, {"nib_name", "OffModeWindow"}},
        PlistValue::Dictionary{{"controller_name", "KivoWindowController"}},
        PlistValue::Dictionary{{"controller_name", "KivoWindowController"},
                               {"nib_name", "OffModeWindow"},
                               {"is_main_window", "1"},
                               {"full_screen_mode", "true"},
                               {"localized_description_key", "OffModeWindow"},
                               {"remove_all_but_close_button", "NO"},
                               {"sort_hint", "150"}},
    };
    const auto controllers = KivoWindowController::makeWindowsWithArray(list);
    ASSERT_EQ(controllers.size(), 1u);
    const KivoWindowController& made = *controllers.front();
    // "1" and "true" are not read as yes for is_main_window or full_screen_mode.
    EXPECT_FALSE(made.isMainWindow());
    EXPECT_FALSE(made.supportsFullScreenMode());
    EXPECT_FALSE(made.bindable());
    EXPECT_FALSE(made.localizedCommandDescription().has_value());
    EXPECT_TRUE(made.removesAllButCloseButton());
    EXPECT_EQ(made.sortingHint(), 150);
    // The entry lists no modes, so the controller is valid for none.
    EXPECT_FALSE(made.isValidForModeNamed("OffMode"));
    // "NO" still takes the zoom and minimise buttons away.
    const Qt::WindowFlags flags = controllers.front()->window()->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

// attachedMainWindowCount counts main windows attached to documents; shouldCloseDocument is true
// only for the last one left, so closing the second-to-last main window keeps the document open.
TEST(WindowControllers, TheLastMainWindowClosesTheDocument)
{
    ShellClasses_register();
    const PlistValue entry = PlistValue::Dictionary{{"nib_name", "ProjectWindow"}, {"is_main_window", "YES"},
                                                    {"is_document_adoptable", "YES"}};
    // Declared before the document, the controllers outlive it, so its destruction can detach them
    // while they still exist.
    KivoWindowController first;
    KivoWindowController second;
    ASSERT_TRUE(first.initWithDictionary(entry));
    ASSERT_TRUE(second.initWithDictionary(entry));
    const int before = KivoWindowController::attachedMainWindowCount();
    {
        NamedDocument document("Walk Cycle");
        document.addWindowController(&first);
        document.addWindowController(&second);
        EXPECT_EQ(KivoWindowController::attachedMainWindowCount(), before + 2);
        EXPECT_FALSE(first.shouldCloseDocument());
        document.removeWindowController(&second);
        EXPECT_TRUE(first.shouldCloseDocument());
    }
    // The document took its controllers along when it went.
    EXPECT_EQ(first.document(), nullptr);
    EXPECT_EQ(KivoWindowController::attachedMainWindowCount(), before);
}

namespace {

// A document whose unsaved changes the test sets.
class EditableDocument : public NamedDocument {
public:
    using NamedDocument::NamedDocument;
    // Set directly by the test to flip the document between edited and clean.
    bool edited = false;
    bool isDocumentEdited() const override { return edited; }
};

// Points at the test's list only while WindowStateWarnings is installed; null otherwise, so a
// stray message is dropped.
std::vector<std::string>* g_windowStateWarnings = nullptr;

// Records warnings and worse, skipping debug and info messages.
void WindowStateWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // The offscreen platform's own notes about size hints are not ours.
    if (g_windowStateWarnings && type != QtDebugMsg && type != QtInfoMsg && !text.contains("propagateSizeHints"))
        g_windowStateWarnings->push_back(text.toStdString());
}

} // namespace

TEST(WindowControllers, OnlyMainWindowsShowTheEditedMarkAndQtIsNeverAskedForAMarkWithoutAPlace)
{
    ShellClasses_register();
    KivoWindowController main;
    KivoWindowController tool;
    KivoWindowController ownTitle;
    ASSERT_TRUE(main.initWithDictionary(PlistValue::Dictionary{
        {"nib_name", "ProjectWindow"}, {"is_main_window", "YES"}, {"is_document_adoptable", "YES"}}));
    ASSERT_TRUE(tool.initWithDictionary(
        PlistValue::Dictionary{{"nib_name", "ProjectWindow"}, {"internal_name", "InspectorWindow"}}));
    ASSERT_TRUE(ownTitle.initWithDictionary(
        PlistValue::Dictionary{{"nib_name", "ProjectWindow"}, {"internal_name", "TemplateBrowser"}}));
    std::vector<std::string> warnings;
    g_windowStateWarnings = &warnings;
    // Every warning raised while the marks are synced lands in the local list; the previous
    // handler is restored before the list is checked.
    const QtMessageHandler previous = qInstallMessageHandler(WindowStateWarnings);
    {
        EditableDocument document("Walk Cycle");
        for (KivoWindowController* c : {&main, &tool, &ownTitle}) {
            c->window()->show();
            document.addWindowController(c);
        }
        // A window that titles itself (the template browser names its folder).
        ownTitle.window()->setWindowTitle("Templates - Local");

        // Edited, clean, then edited again, so the mark is seen to appear, go away and come back.
        for (const bool edited : {true, false, true}) {
            document.edited = edited;
            document.synchronizeWindowsEditedMark();
            // What the window system is given as the title.
            EXPECT_EQ(main.window()->windowHandle()->title().toStdString(), edited ? "Walk Cycle*" : "Walk Cycle");
            EXPECT_FALSE(tool.window()->windowHandle()->title().contains('*')) << edited;
            EXPECT_EQ(ownTitle.window()->windowHandle()->title().toStdString(), "Templates - Local");
            EXPECT_FALSE(tool.window()->isWindowModified());
            EXPECT_FALSE(ownTitle.window()->isWindowModified());
        }
    }
    qInstallMessageHandler(previous);
    g_windowStateWarnings = nullptr;
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

// The layouts shipped for a first start: for every screen size they are
// made for, each tool window that the Window menu of a mode offers has a
// place of its own in that mode, on the screen and over no other tool
// window (the palettes among them).
TEST(WindowStates, ShippedLayoutsGiveEveryToolWindowItsOwnPlaceOnScreen)
{
    // The shipped layouts sit under the bundle identifier's key in the registration defaults, by
    // mode, then window name, then screen size.
    const PlistValue defaults = BundleList_read("RegistrationDefaults");
    const std::optional<PlistValue> identifier = NSBundle_objectForInfoDictionaryKey("CFBundleIdentifier");
    ASSERT_TRUE(identifier && identifier->AsString());
    const PlistValue* layouts = defaults.Find(*identifier->AsString());
    ASSERT_TRUE(layouts);
    const PlistValue::Array windows = fetchInfoArray("kivo_windows", "KivoWindows");
    for (const char* mode : {"DrawingMode", "ScenePlanningMode"}) {
        for (const char* screen : {"1024x768", "1280x800", "1280x1024", "1440x900", "1920x1080"}) {
            SCOPED_TRACE(std::string(mode) + " " + screen);
            // The screen key "WxH" is split with stoi for the width and with stoi after the 'x'
            // for the height.
            const int width = std::stoi(screen);
            const int height = std::stoi(std::strchr(screen, 'x') + 1);
            std::vector<std::pair<std::string, QRectF>> placed;
            for (const PlistValue& window : windows) {
                const std::string name = *window.Find("internal_name")->AsString();
                const PlistValue* modes = window.Find("modes");
                const PlistValue* action = window.Find("menus") ? window.Find("menus")->Find("WindowMenu") : nullptr;
                const PlistValue::Array* modeList = modes ? modes->AsArray() : nullptr;
                const bool inMode = modeList && std::any_of(modeList->begin(), modeList->end(), [&](const PlistValue& m) {
                    return m.AsString() && *m.AsString() == mode;
                });
                // The document's own windows (brought to front) may lie under
                // the tool windows; tool windows are shown and hidden.
                if (!inMode || !action || !action->Find("menu_item_action")
                    || *action->Find("menu_item_action")->AsString() != "menu_item_showhide_action")
                    continue;
                const PlistValue* entry = layouts->Find(mode) ? layouts->Find(mode)->Find(name) : nullptr;
                const PlistValue* variant = entry && entry->Find("modes") ? entry->Find("modes")->Find(screen) : nullptr;
                const PlistValue* frame = variant ? variant->Find("frame") : nullptr;
                ASSERT_TRUE(frame && frame->AsString()) << name << " has no place";
                // A frame must parse to exactly four numbers; containment in (0, 0, width, height)
                // holds whichever way y is counted.
                double x = 0, y = 0, w = 0, h = 0;
                ASSERT_EQ(std::sscanf(frame->AsString()->c_str(), "%lf:%lf:%lf:%lf", &x, &y, &w, &h), 4) << name;
                const QRectF rect(x, y, w, h);
                EXPECT_TRUE(QRectF(0, 0, width, height).contains(rect)) << name << " is off the screen";
                // Each window is checked against every window placed before it in this mode and
                // screen size, so every pair is compared once.
                for (const auto& [other, otherRect] : placed)
                    EXPECT_FALSE(rect.intersects(otherRect)) << name << " covers " << other;
                placed.emplace_back(name, rect);
            }
            // At least five tool windows must be found, so an empty or unreadable window list
            // cannot pass unchecked.
            EXPECT_GE(placed.size(), 5u);
        }
    }
}
