/*
 * Tests the preferences window and its pages against the real user defaults and the PR_Preferences
 * engine singleton. The Preferences fixture points XDG_DATA_HOME at the scratch folder, launches
 * the application, recreates the engine singleton and takes the shared controller. TearDown undoes
 * those steps and restores the variable. Tests edit page controls or write defaults directly, then
 * press OK, Cancel or Escape and compare the defaults, the engine and the file on disk. PrefsKeys
 * and PrefsMeaning compare groups by their key set or by their values regardless of number form.
 * The same checks cover number parsing, colour wells and the shared colour dialog, the template
 * warning, and shortcut capture, assignment and use.
 */
#include "support/ShellFixture.h"

#include "Shell/KivoHelpManager.h"
#include "Shell/Preferences/AcceleratorPrefTabView.h"
#include "Shell/Preferences/AcceleratorTextField.h"
#include "Shell/Preferences/InterfacePrefTabView.h"
#include "Shell/Preferences/PlaybackPrefTabView.h"
#include "Shell/Preferences/PreferencesController.h"
#include "Shell/Preferences/RendererPrefTabView.h"
#include "Shell/Preferences/ScenePrefTabView.h"
#include "Shell/Preferences/SharedColorPanel.h"
#include "Shell/Preferences/TemplatePrefTabView.h"

#include "FileManager/NSTemporaryDirectory.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Preferences/FileURLText.h"
#include "Preferences/PR_Color.h"
#include "Preferences/PR_PlaybackPref.h"
#include "Preferences/PR_Preferences.h"
#include "Preferences/PR_Scene.h"
#include "Preferences/PR_TemplatePref.h"
#include "PropertyList/PlistXml.h"
#include "QtResponderChain.h"
#include "Responder/NSResponder.h"
#include "UIBinder.h"
#include "UICategory.h"
#include "UICommand.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <set>

namespace {

using PrefsDict = PlistValue::Dictionary;

// The key set of a group, used to check that a page stores exactly its own keys and no others.
std::set<std::string> PrefsKeys(const PrefsDict& dict)
{
    std::set<std::string> keys;
    for (const auto& [key, value] : dict)
        keys.insert(key);
    return keys;
}

// What a group says, whatever number form each value has (the engine writes
// check boxes as booleans, the pages as 0 and 1).
std::map<std::string, std::string> PrefsMeaning(const PrefsDict& dict)
{
    // A value that converts to a number is recorded as its std::to_string text, so one and true
    // compare equal when Number gives both as 1. Text is kept as it is, and anything else becomes
    // "?".
    std::map<std::string, std::string> meaning;
    for (const auto& [key, value] : dict) {
        if (const std::optional<double> number = value.Number())
            meaning[key] = std::to_string(*number);
        else if (const std::string* text = value.AsString())
            meaning[key] = *text;
        else
            meaning[key] = "?";
    }
    return meaning;
}

// Counts "revertDocumentToSaved:" from where the open document stands.
class PrefsRevertCounter : public NSResponder {
public:
    // Every revertDocumentToSaved: that reaches this responder increments reverts. The validated
    // item argument is ignored.
    PrefsRevertCounter()
    {
        addAction("revertDocumentToSaved:", [this](NSValidatedUserInterfaceItem*) { ++reverts; });
    }
    int reverts = 0;
};

// Each test gets a launched application, a freshly created engine singleton and the shared
// preferences controller.
class Preferences : public ShellFixture {
protected:
    void SetUp() override
    {
        // The persistent per-user folders of the run go to the scratch folder.
        const char* data = std::getenv("XDG_DATA_HOME");
        // The previous value is saved, or nullopt if the variable was unset, so TearDown can
        // restore or unset it.
        m_savedDataHome = data ? std::optional<std::string>(data) : std::nullopt;
        ::setenv("XDG_DATA_HOME", (m_scratch / "data").c_str(), 1);
        ShellFixture::SetUp();
        // The delegate is installed before launch.
        ZVApplication::shared()->setDelegate(app.get());
        launch();
        // Destroyed and recreated so the test does not inherit an engine instance left by an
        // earlier test.
        PR_Preferences::DestroyInstance();
        PR_Preferences::Instance();
        prefs = PreferencesController::sharedPreferencesController();
        ASSERT_NE(prefs, nullptr);
    }
    void TearDown() override
    {
        // The controller is released before the shell is torn down.
        PreferencesController::releaseShared();
        // Cleared because one test installs a presenter whose lambda captures a local counter.
        TemplatePrefTabView::setWarningPresenter({});
        ZVApplication::shared()->setDelegate(nullptr);
        ShellFixture::TearDown();
        // Destroyed after ShellFixture::TearDown, the reverse of the order SetUp created things
        // in.
        PR_Preferences::DestroyInstance();
        if (m_savedDataHome)
            ::setenv("XDG_DATA_HOME", m_savedDataHome->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    static NSUserDefaultsRef& defaults() { return NSUserDefaultsRef::standardUserDefaults(); }
    // A group that is absent or not a dictionary reads as an empty one.
    static PrefsDict group(const char* key) { return defaults().dictionaryForKey(key).value_or(PrefsDict{}); }
    // Finds a menu item by its menu bar title and item title. Bar entries without a submenu are
    // skipped, and nullptr is returned when nothing matches.
    static QAction* barItem(QMainWindow* window, const char* menu, const char* title)
    {
        for (QAction* bar : window->menuBar()->actions()) {
            if (bar->text() != menu || !bar->menu())
                continue;
            for (QAction* item : bar->menu()->actions()) {
                if (item->text() == title)
                    return item;
            }
        }
        return nullptr;
    }
    // The ASSERT inside makes this a void helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop on failure.
    void activate(QWidget* window)
    {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    PreferencesController* prefs = nullptr;
    std::optional<std::string> m_savedDataHome;
};

} // namespace

// A settings file is the user's: a number no int holds is no integer.
TEST(PrefTabViewNumbers, IntegersAreOnlyWhatAnIntHolds)
{
    // The cases show how stored values convert. −2.75 truncates toward zero to −2. "12 apples"
    // yields its leading 12. INT_MIN is kept. 2147483648, one past INT_MAX, has no integer, and
    // neither do NaN, "nan", the infinities or a dictionary.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        PlistValue stored;
        std::optional<int> integer;
    } const cases[] = {{PlistValue(3), 3},
                       {PlistValue(-2.75), -2},
                       {PlistValue("12 apples"), 12},
                       {PlistValue(std::numeric_limits<int>::min()), std::numeric_limits<int>::min()},
                       {PlistValue(2147483648.0), std::nullopt},
                       {PlistValue(nan), std::nullopt},
                       {PlistValue("nan"), std::nullopt},
                       {PlistValue(inf), std::nullopt},
                       {PlistValue(-inf), std::nullopt},
                       {PlistValue(PrefsDict{}), std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(PrefTabView_integerValue(&c.stored), c.integer) << PlistXml_Write(c.stored);
}

TEST_F(Preferences, OkStoresExactlyEachPagesKeysThenReloadsTheEngineAndAnnouncesOnce)
{
    std::vector<std::string> seen;
    // Records, for each preferences-changed notification, who sent it and what the engine held at
    // that moment.
    const auto observer = NSNotificationCenterRef::defaultCenter().addObserver(
        nullptr,
        [&](const NSNotification& note) {
            // Both stores and the engine's reload are done when it arrives.
            const auto* scene = dynamic_cast<PR_Scene*>(PR_Preferences::Instance().Find("PR_Scene"));
            // Reports "controller" only when the sender is the preferences controller itself.
            seen.push_back(std::string(note.sender == prefs ? "controller" : "other") + " " +
                           PreferencesConverter_StringFromPackedColor(PR_Color::Instance().GetDrawingViewColor()) +
                           " unit " + std::to_string(scene ? scene->GetCoordinateUnit() : -1));
        },
        kPreferencesChangedNotification);

    prefs->showWindow();
    EXPECT_TRUE(prefs->isVisible());
    InterfacePrefTabView* interface = prefs->interfaceTabView();
    PrefColorWell* background = interface->wellForKey("DrawingViewColor");
    ASSERT_NE(background, nullptr);
    // The well edits through the shared colour dialog.
    background->click();
    EXPECT_EQ(interface->activeWell(), background);
    // Emitting the signal simulates a pick in the shared dialog. The orange 1, 0.5, 0 is stored as
    // "1.000000:0.500000:0.000000:1.000000" and reaches the engine as PR_PackColor(255, 128, 0),
    // where 0.5 × 255 = 127.5 becomes 128.
    emit SharedColorPanel_dialog()->currentColorChanged(QColor::fromRgbF(1.0f, 0.5f, 0.0f, 1.0f));
    // Coordinate unit index 1, which the engine is expected to report as unit 1 after OK.
    prefs->sceneTabView()->units()->setCurrentIndex(1);
    prefs->okButton()->click();
    // The observer is removed so later notifications cannot append to the local vector.
    NSNotificationCenterRef::defaultCenter().removeObserver(observer);

    EXPECT_FALSE(prefs->isVisible());
    const PrefsDict stored = group("Interface");
    // The exact key set: OK must write every Interface key and nothing else.
    EXPECT_EQ(PrefsKeys(stored), (std::set<std::string>{"DrawingColor", "ImageColor", "SoundColor", "PegsColor",
                                                        "MediaColor", "CameraColor", "TimelineColor",
                                                        "DrawingViewColor", "TimelineSoundBars"}));
    EXPECT_EQ(stored.at("DrawingViewColor"), PlistValue("1.000000:0.500000:0.000000:1.000000"));
    const PrefsDict scene = group("Scene");
    EXPECT_EQ(PrefsKeys(scene), (std::set<std::string>{"Tension", "Continuity", "Bias", "CurrentCoordinateUnit"}));
    EXPECT_EQ(scene.at("CurrentCoordinateUnit").Number(), 1.0);
    EXPECT_EQ(PrefsKeys(group("Renderer")),
              (std::set<std::string>{"SmoothDrawings", "EnableTransparency", "DrawingOpenGL", "SceneOpenGL"}));
    EXPECT_EQ(PrefsKeys(group("Playback")),
              (std::set<std::string>{"ResolutionMode", "32bitColorPalette", "TemporaryFolder", "DiskStreaming"}));
    // One announcement, after the engine took the new values (inches).
    const std::string orange = PreferencesConverter_StringFromPackedColor(PR_PackColor(255, 128, 0));
    // Exactly one notification, sent after the engine already held the new colour and unit.
    EXPECT_EQ(seen, (std::vector<std::string>{"controller " + orange + " unit 1"}));
    // The file on disk has them too.
    NSUserDefaultsRef reread(defaultsFile());
    EXPECT_EQ(reread.dictionaryForKey("Interface")->at("DrawingViewColor"),
              PlistValue("1.000000:0.500000:0.000000:1.000000"));
}

TEST_F(Preferences, TheColourDialogFeedsOnlyTheActiveWellAndNotWhileAnotherPartOwnsIt)
{
    prefs->showWindow();
    // A snapshot of the group, to prove at the end that the dialog alone never writes defaults.
    const PrefsDict stored = group("Interface");
    InterfacePrefTabView* page = prefs->interfaceTabView();
    PrefColorWell* pegs = page->wellForKey("PegsColor");
    PrefColorWell* media = page->wellForKey("MediaColor");
    QColorDialog* panel = SharedColorPanel_dialog();
    pegs->click();
    // The active well stops sending actions, and starts again once another well takes over or the
    // dialog closes.
    EXPECT_FALSE(pegs->sendsActions());
    media->click();
    EXPECT_EQ(page->activeWell(), media);
    EXPECT_TRUE(pegs->sendsActions());
    const std::string pegsBefore = PreferencesConverter_StringFromColor(pegs->color());
    emit panel->currentColorChanged(QColor::fromRgbF(0.0f, 0.25f, 0.75f, 1.0f));
    EXPECT_EQ(PreferencesConverter_StringFromColor(media->color()), "0.000000:0.250000:0.750000:1.000000");
    // Only the active well took the colour.
    EXPECT_EQ(PreferencesConverter_StringFromColor(pegs->color()), pegsBefore);
    // Another part of the program has taken the shared colour dialog.
    QObject owner;
    // While another object owns the shared dialog, its colour changes reach no well.
    SharedColorPanel_setOwner(&owner);
    emit panel->currentColorChanged(QColor(Qt::red));
    EXPECT_EQ(PreferencesConverter_StringFromColor(media->color()), "0.000000:0.250000:0.750000:1.000000");
    SharedColorPanel_setOwner(nullptr);
    // Rejecting the dialog clears the active well.
    panel->reject();
    EXPECT_EQ(page->activeWell(), nullptr);
    EXPECT_TRUE(media->sendsActions());
    // Nothing reached the user defaults.
    EXPECT_EQ(group("Interface"), stored);
}

TEST_F(Preferences, CancelStoresNothingAndGivesTheBinderItsShortcutsBack)
{
    prefs->showWindow();
    const PrefsDict before = defaults().dictionaryRepresentation();
    UICommand* undo = app->binder()->categoryWithName("Edit")->commandWithName("undo");
    ASSERT_NE(undo, nullptr);
    // The binder's live shortcut is changed, and Cancel is expected to put back "z".
    undo->setShortcut("u", UIBinder::kCommandKeyMask);
    // Page edits that Cancel must drop: neither reaches the defaults snapshot taken above.
    prefs->interfaceTabView()->wellForKey("PegsColor")->setColor({0.25, 0.25, 0.25, 1.0});
    prefs->sceneTabView()->units()->setCurrentIndex(2);
    prefs->cancelButton()->click();
    EXPECT_FALSE(prefs->isVisible());
    EXPECT_EQ(defaults().dictionaryRepresentation(), before);
    EXPECT_EQ(undo->shortcut(), "z");
    EXPECT_EQ(undo->modifierFlags(), UIBinder::kCommandKeyMask);
}

TEST_F(Preferences, AnOkWithoutChangesOnAFreshConfigurationChangesNothing)
{
    // The groups a fresh configuration fills in, each expected to be non-empty before OK.
    const char* const groups[] = {"Interface", "Renderer", "Playback", "Scene", "Template"};
    std::vector<std::map<std::string, std::string>> before;
    for (const char* name : groups) {
        // Compared by meaning, because OK may rewrite a value in another number form, such as a
        // boolean as 0 or 1.
        before.push_back(PrefsMeaning(group(name)));
        EXPECT_FALSE(before.back().empty()) << name;
    }
    PR_PlaybackSettings playbackBefore;
    // The engine's playback settings before OK, compared field by field afterwards.
    dynamic_cast<PR_PlaybackPref*>(PR_Preferences::Instance().Find("PR_PlaybackPref"))->GetSettings(&playbackBefore);
    prefs->showWindow();
    prefs->okButton()->click();
    for (std::size_t i = 0; i < std::size(groups); ++i)
        EXPECT_EQ(PrefsMeaning(group(groups[i])), before[i]) << groups[i];
    PR_PlaybackSettings playback;
    dynamic_cast<PR_PlaybackPref*>(PR_Preferences::Instance().Find("PR_PlaybackPref"))->GetSettings(&playback);
    EXPECT_EQ(playback.width, playbackBefore.width);
    EXPECT_EQ(playback.height, playbackBefore.height);
    EXPECT_EQ(playback.colourDepth, playbackBefore.colourDepth);
    // After an unchanged OK the engine reports coordinate unit 3.
    EXPECT_EQ(dynamic_cast<PR_Scene*>(PR_Preferences::Instance().Find("PR_Scene"))->GetCoordinateUnit(), 3);
}

TEST_F(Preferences, ShowingTheWindowReloadsEveryPage)
{
    prefs->showWindow();
    // The page index is changed first, so the reload below must overwrite it.
    prefs->sceneTabView()->units()->setCurrentIndex(0);
    defaults().setObject(PrefsDict{{"DrawingViewColor", "0.000000:0.250000:1.000000:1.000000"}}, "Interface");
    defaults().setObject(PrefsDict{{"CurrentCoordinateUnit", 2}, {"Tension", 0.5}}, "Scene");
    defaults().setObject(PrefsDict{{"DrawingOpenGL", true}, {"SmoothDrawings", 1}}, "Renderer");
    defaults().setObject(PrefsDict{{"ResolutionMode", 2}, {"TemporaryFolder", "/var/tmp"}}, "Playback");
    // Stored as a file URL. The page shows it as the path "/srv/templates", without the trailing
    // slash.
    defaults().setObject(PrefsDict{{"GlobalTemplateFolder", "file:///srv/templates/"}}, "Template");
    // A top-level key outside any group, which the template page shows as the user name.
    defaults().setObject("Ann Example", "UserName");
    // Visible already: reloaded in place.
    prefs->showWindow();
    EXPECT_EQ(PreferencesConverter_StringFromColor(prefs->interfaceTabView()->wellForKey("DrawingViewColor")->color()),
              "0.000000:0.250000:1.000000:1.000000");
    EXPECT_EQ(prefs->sceneTabView()->units()->currentIndex(), 2);
    EXPECT_EQ(prefs->sceneTabView()->tension()->text(), "0.5");
    // DrawingOpenGL true selects button 0. The renderer test shows "0" selecting button 1.
    EXPECT_EQ(prefs->renderingTabView()->drawingRendering()->checkedId(), 0);
    EXPECT_TRUE(prefs->renderingTabView()->smoothDrawings()->isChecked());
    EXPECT_EQ(prefs->playbackTabView()->resolutionModes()->currentIndex(), 2);
    EXPECT_EQ(prefs->playbackTabView()->temporaryFolder()->text(), "/var/tmp");
    EXPECT_EQ(prefs->templateTabView()->globalTemplateFolder()->text(), "/srv/templates");
    EXPECT_EQ(prefs->templateTabView()->userName()->text(), "Ann Example");
}

TEST_F(Preferences, AFieldThatRefusesItsTextKeepsTheWindowOpenAndStoresNothing)
{
    prefs->showWindow();
    const PrefsDict before = defaults().dictionaryRepresentation();
    // A value the tension field refuses.
    prefs->sceneTabView()->tension()->setText("abc");
    prefs->okButton()->click();
    // OK is refused, so the window stays open and the snapshot below still matches the defaults.
    EXPECT_TRUE(prefs->isVisible());
    EXPECT_EQ(defaults().dictionaryRepresentation(), before);
}

TEST_F(Preferences, SwitchingPagesKeepsTheWindowWhereAndAsItIs)
{
    prefs->showWindow();
    // Activated first so page switches happen in an active window, as a user would see them.
    ASSERT_NO_FATAL_FAILURE(activate(prefs));
    prefs->selectPage(PreferencesController::kTemplates);
    // The geometry after the first switch is the reference every later switch must keep.
    const QRect first = prefs->geometry();
    // Every page, twice round, from every other: the window neither moves
    // nor changes its size, and every page fits in it.
    for (int round = 0; round < 2; ++round) {
        for (int index = 0; index < PreferencesController::kPageCount; ++index) {
            SCOPED_TRACE(index);
            prefs->selectPage(index);
            QApplication::processEvents();
            EXPECT_EQ(prefs->selectedPage(), index);
            EXPECT_EQ(prefs->geometry(), first);
            // Each page must be at least its minimum size hint in both directions, so it fits
            // inside the unchanged window.
            const QSize needed = prefs->page(index)->minimumSizeHint();
            EXPECT_GE(prefs->page(index)->height(), needed.height());
            EXPECT_GE(prefs->page(index)->width(), needed.width());
        }
    }
}

// Escape is Cancel: the edits go, the stored values and the shortcuts stay.
TEST_F(Preferences, EscapeClosesTheWindowAsCancelDoes)
{
    prefs->showWindow();
    ASSERT_NO_FATAL_FAILURE(activate(prefs));
    const PrefsDict before = defaults().dictionaryRepresentation();
    UICommand* undo = app->binder()->categoryWithName("Edit")->commandWithName("undo");
    ASSERT_NE(undo, nullptr);
    // A live shortcut change that Escape must undo, as Cancel does.
    undo->setShortcut("u", UIBinder::kCommandKeyMask);
    prefs->selectPage(PreferencesController::kScene);
    QComboBox* units = prefs->sceneTabView()->units();
    const int stored = units->currentIndex();
    // Moves to the next unit, wrapping to 0 from the last, so the index always differs from the
    // stored one.
    units->setCurrentIndex((stored + 1) % units->count());
    // The Escape key is sent to the focused widget, so that widget must be inside the preferences
    // window.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    ASSERT_TRUE(prefs->isAncestorOf(focus));
    QTest::keyClick(focus, Qt::Key_Escape);
    EXPECT_FALSE(prefs->isVisible());
    EXPECT_EQ(defaults().dictionaryRepresentation(), before);
    EXPECT_EQ(undo->shortcut(), "z");
    // Reopening reloads the page, which shows the stored unit rather than the dropped edit.
    prefs->showWindow();
    EXPECT_EQ(units->currentIndex(), stored);
}

TEST_F(Preferences, TimelineSoundBarsRowsAreTwoMinusTheStoredValue)
{
    InterfacePrefTabView* page = prefs->interfaceTabView();
    struct Case {
        PlistValue stored;
        // Stored 0, 1 and 2 select rows 2, 1 and 0, and the string "1" counts as 1. The remaining
        // cases, which are no 0–2 integer, each end with row 1 selected in this sequence.
        int row;
    } const cases[] = {{PlistValue(2), 0},
                       {PlistValue(1), 1},
                       {PlistValue(0), 2},
                       {PlistValue("1"), 1},
                       {PlistValue(5), 1},
                       {PlistValue(-1), 1},
                       {PlistValue(PrefsDict{}), 1},
                       {PlistValue(std::numeric_limits<int>::min()), 1},
                       {PlistValue(std::numeric_limits<double>::quiet_NaN()), 1}};
    for (const Case& c : cases) {
        page->updateControlsToPreferences({{"TimelineSoundBars", c.stored}});
        EXPECT_EQ(page->selectedSoundBarsRow(), c.row);
    }
    // Selecting row 0 stores 2 − 0 = 2.
    page->soundBarsRow(0)->setChecked(true);
    page->storePreferences(defaults());
    EXPECT_EQ(group("Interface").at("TimelineSoundBars"), PlistValue(2));
}

TEST_F(Preferences, RendererTextsAreReadAndNumbersWritten)
{
    RendererPrefTabView* page = prefs->renderingTabView();
    // Text values are read as numbers. "0" for DrawingOpenGL selects button 1 and "1" for
    // SceneOpenGL selects button 0.
    page->updateControlsToPreferences({{"DrawingOpenGL", "0"}, {"SceneOpenGL", "1"}, {"SmoothDrawings", "1"}});
    EXPECT_EQ(page->drawingRendering()->checkedId(), 1);
    EXPECT_EQ(page->sceneRendering()->checkedId(), 0);
    EXPECT_TRUE(page->smoothDrawings()->isChecked());
    page->storePreferences(defaults());
    const PrefsDict stored = group("Renderer");
    // Written back as booleans for the two rendering choices and as a number for the check box.
    EXPECT_EQ(stored.at("DrawingOpenGL"), PlistValue(false));
    EXPECT_EQ(stored.at("SceneOpenGL"), PlistValue(true));
    EXPECT_EQ(stored.at("SmoothDrawings").Number(), 1.0);
}

TEST_F(Preferences, PlaybackFiguresAndFolderControls)
{
    PlaybackPrefTabView* page = prefs->playbackTabView();
    const int size = page->resolutionModes()->findText("320 x 240");
    ASSERT_GE(size, 0);
    page->resolutionModes()->setCurrentIndex(size);
    // Two colour depths. Index 1 is the 32-bit one, since selecting it later stores
    // 32bitColorPalette as true.
    ASSERT_EQ(page->colorPalette()->count(), 2);
    struct Case {
        int depthItem;
        int kilobytes;
    } const cases[] = {{1, 300}, {0, 150}};
    for (const Case& c : cases) {
        page->colorPalette()->setCurrentIndex(c.depthItem);
        // Called directly, since the figure is checked right after the index change.
        page->onDisplayModeChanged();
        EXPECT_EQ(page->memoryNeededKilobytes(), c.kilobytes);
        EXPECT_EQ(page->memoryNeededInfo()->text(), QString::number(c.kilobytes) + " KB");
    }
    // The text "1" selects streaming button 0.
    page->updateControlsToPreferences({{"DiskStreaming", "1"}});
    EXPECT_EQ(page->streamingModes()->checkedId(), 0);
    // Numbers that are no row leave the row as it is.
    for (const double row : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(), 4294967297.0}) {
        page->updateControlsToPreferences({{"DiskStreaming", row}});
        EXPECT_EQ(page->streamingModes()->checkedId(), 0) << row;
    }
    for (int row : {1, 0}) {
        // Row 1 is the only one that enables the folder field and its Set button.
        page->streamingModes()->button(row)->click();
        EXPECT_EQ(page->temporaryFolder()->isEnabled(), row == 1);
        EXPECT_EQ(page->setButton()->isEnabled(), row == 1);
    }
    // An empty folder is measured in the private temporary folder.
    page->temporaryFolder()->clear();
    // An empty folder field makes the page measure NSTemporaryDirectory().
    EXPECT_EQ(page->measuredFolder(), NSTemporaryDirectory());
    page->updateFigures();
    EXPECT_FALSE(page->diskInformation()->text().isEmpty());
    EXPECT_FALSE(page->ramInformation()->text().isEmpty());
    page->colorPalette()->setCurrentIndex(1);
    page->storePreferences(defaults());
    EXPECT_EQ(group("Playback").at("32bitColorPalette"), PlistValue(true));
}

TEST_F(Preferences, TheTemplateWarningShowsOncePerNewFolder)
{
    int warnings = 0;
    // Replaces the warning dialog with a counter. The fixture clears it in TearDown.
    TemplatePrefTabView::setWarningPresenter([&](const std::string&, const std::string&) { ++warnings; });
    TemplatePrefTabView* page = prefs->templateTabView();
    // The folder is given as a file URL and shown as the path "/a".
    page->updateControlsToPreferences({{"Template", PrefsDict{{"GlobalTemplateFolder", "file:///a/"}}}});
    EXPECT_EQ(page->globalTemplateFolder()->text(), "/a");
    // Steps: "/a" matches the loaded folder and gives no warning. "/b" warns. "/b" again does not.
    // "/c" warns. "/a" warns again, because it differs from the last one set.
    const std::pair<const char*, int> steps[] = {{"/a", 0}, {"/b", 1}, {"/b", 1}, {"/c", 2}, {"/a", 3}};
    for (const auto& [folder, expected] : steps) {
        page->globalTemplateFolder()->setText(folder);
        page->templateFolderDidChange();
        EXPECT_EQ(warnings, expected) << folder;
    }
}

TEST_F(Preferences, AFreshConfigurationHasAWritablePersistentTemplateFolder)
{
    const std::string folder = PR_DefaultGlobalTemplateFolder();
    // Lives under the XDG_DATA_HOME that SetUp pointed at the scratch folder.
    EXPECT_EQ(folder, m_scratch / "data/Quenlo/Templates");
    // Writing a probe file proves the folder exists and is writable.
    std::ofstream(folder + "/probe.zvt") << "x";
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/probe.zvt"));

    // Nothing stored by the user: the page shows the folder and OK keeps it.
    prefs->showWindow();
    EXPECT_EQ(prefs->templateTabView()->globalTemplateFolder()->text().toStdString(), folder);
    prefs->okButton()->click();
    // OK stores the default folder as a file URL even though the user never set one.
    EXPECT_EQ(group("Template").at("GlobalTemplateFolder"), PlistValue(*FileURLText_FromPath(folder)));
    PR_TemplatePref templates;
    // A separately loaded template preference reads the same folder back from the defaults.
    templates.Load();
    EXPECT_EQ(templates.GetGlobalTemplateFolder().str(), folder);
}

// The shortcut page.

TEST_F(Preferences, CapturingCtrlSThenReleasingCtrlKeepsCtrlS)
{
    prefs->showWindow();
    prefs->selectPage(PreferencesController::kShortcuts);
    activate(prefs);
    AcceleratorTextField* field = prefs->acceleratorTabView()->newShortcut();
    // Focus puts the field into capture mode and makes it the application's predispatcher, which
    // receives keys before the window.
    field->setFocus();
    ASSERT_TRUE(field->inCaptureMode());
    EXPECT_EQ(app->predispatcher(), field);
    QWindow* handle = prefs->windowHandle();
    // A modifier alone shows the modifier with no key yet.
    QTest::keyPress(handle, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(field->shortcutString(), std::nullopt);
    EXPECT_EQ(field->shortcutModifiers(), UIBinder::kCommandKeyMask);
    QTest::keyPress(handle, Qt::Key_S, Qt::ControlModifier);
    QTest::keyRelease(handle, Qt::Key_S, Qt::ControlModifier);
    // Releasing Ctrl after S keeps the captured Ctrl+S rather than clearing it.
    QTest::keyRelease(handle, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(field->shortcutString(), std::optional<std::string>("s"));
    EXPECT_EQ(field->shortcutModifiers(), UIBinder::kCommandKeyMask);
    EXPECT_EQ(field->text().toStdString(), UIBinder::userRepresentationOfShortcut("s", UIBinder::kCommandKeyMask));
    // A second report of the release changes nothing; a modifier pressed
    // after all were up starts a new capture.
    QTest::keyRelease(handle, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(field->shortcutString(), std::optional<std::string>("s"));
    // A modifier pressed once every key is up starts a new capture.
    QTest::keyPress(handle, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(field->shortcutString(), std::nullopt);
    EXPECT_EQ(field->shortcutModifiers(), UIBinder::kAlternateKeyMask);
    QTest::keyRelease(handle, Qt::Key_Alt, Qt::NoModifier);
    // Leaving the field gives the keys back.
    prefs->okButton()->setFocus();
    prefs->acceleratorTabView()->categoryName()->setFocus();
    EXPECT_FALSE(field->inCaptureMode());
    EXPECT_EQ(app->predispatcher(), nullptr);
}

TEST_F(Preferences, AssigningATakenCombinationNamesItsHolderAndChangesNothing)
{
    prefs->showWindow();
    AcceleratorPrefTabView* page = prefs->acceleratorTabView();
    UICategory* file = app->binder()->categoryWithName("File");
    const int fileIndex = page->categoryName()->findText(QString::fromStdString(file->localizedName()));
    ASSERT_GE(fileIndex, 0);
    page->categoryName()->setCurrentIndex(fileIndex);
    // Called directly so the command list is refilled for the File category.
    page->onChangeCurrentCategory();
    UICommand* saveAs = file->commandWithName("saveDocumentAs");
    // The list rows are taken to follow allCommands order, so the command's index is its row.
    const auto row = std::find_if(file->allCommands().begin(), file->allCommands().end(),
                                  [&](const auto& command) { return command.get() == saveAs; }) -
                     file->allCommands().begin();
    page->commandsList()->selectRow(static_cast<int>(row));
    ASSERT_EQ(page->selectedCommand(), saveAs);
    // Cmd+S already belongs to saveDocument, whose name "Save" the page shows as the holder.
    page->newShortcut()->setShortcutString("s", UIBinder::kCommandKeyMask);
    page->setShortcut();
    EXPECT_EQ(page->currentAssigned()->text(), "Save");
    // The taken combination is refused, so saveDocumentAs keeps its uppercase "S".
    EXPECT_EQ(saveAs->shortcut(), "S");
    EXPECT_EQ(file->commandWithName("saveDocument")->shortcut(), "s");

    // A free combination is taken; remove clears it; restore brings it back.
    page->newShortcut()->setShortcutString("e", UIBinder::kCommandKeyMask | UIBinder::kAlternateKeyMask);
    page->setShortcut();
    EXPECT_EQ(saveAs->shortcut(), "e");
    EXPECT_TRUE(page->currentAssigned()->text().isEmpty());
    page->removeShortcut();
    EXPECT_EQ(saveAs->shortcut(), "");
    EXPECT_EQ(page->currentKey()->text(), AcceleratorTextField_noneText());
    page->restoreDefaults();
    EXPECT_EQ(saveAs->shortcut(), "S");
    // "S" with the Shift mask is the default that restore brings back.
    EXPECT_EQ(saveAs->modifierFlags(), UIBinder::kCommandKeyMask | UIBinder::kShiftKeyMask);
}

TEST_F(Preferences, AfterOkTheMenuShowsTheNewShortcutAndTheKeyPerformsIt)
{
    auto* counter = new PrefsRevertCounter;
    // Registered as the document so revertDocumentToSaved: from the menu reaches the counter.
    QtResponderChain_setDocument(counter);
    prefs->showWindow();
    AcceleratorPrefTabView* page = prefs->acceleratorTabView();
    UICategory* file = app->binder()->categoryWithName("File");
    page->categoryName()->setCurrentIndex(page->categoryName()->findText(QString::fromStdString(file->localizedName())));
    page->onChangeCurrentCategory();
    UICommand* revert = file->commandWithName("revertDocument");
    // The row is found by selecting each one until the selection is the revert command.
    for (int row = 0; row < page->commandsList()->model()->rowCount(); ++row) {
        page->commandsList()->selectRow(row);
        if (page->selectedCommand() == revert)
            break;
    }
    ASSERT_EQ(page->selectedCommand(), revert);
    page->newShortcut()->setShortcutString("r", UIBinder::kCommandKeyMask | UIBinder::kAlternateKeyMask);
    page->setShortcut();
    // OK applies the new binding to the binder and to the menus.
    prefs->okButton()->click();
    QCoreApplication::processEvents();

    auto* window = qobject_cast<QMainWindow*>(app->windowControllerWithInternalName("OffModeWindow")->window());
    activate(window);
    QAction* item = barItem(window, "File", "Revert to Saved");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence("Ctrl+Alt+R"));
    // The key combination goes through the window's menu to the counter, proving the shortcut is
    // live and not only shown.
    QTest::keyClick(window->windowHandle(), Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(counter->reverts, 1);
    // Stored in the defaults as "alt-cmd-R".
    EXPECT_EQ(defaults().dictionaryForKey("CommandBinding")->at("revertDocument"), PlistValue("alt-cmd-R"));
    // Unregistered as the document before the counter is released.
    QtResponderChain_setDocument(nullptr);
    counter->release();
}
