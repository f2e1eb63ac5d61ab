/*
 * Drives the dope sheet's dialog controllers with real key and mouse events, then checks which
 * alert each OK press raised and what values the controller reports afterwards. The fixture points
 * the standard user defaults at a file in a scratch folder. It also swaps in a message panel
 * presenter that records each alert instead of showing it, and TearDown puts both back. Each case
 * goes through run, which starts the dialog modally and queues the test's actions on the event
 * loop, so the input arrives while the modal loop is spinning. A dialog still open one turn after
 * those actions is treated as having refused OK: it is cancelled and run reports 0.
 */
#include "DopeSheet/Dialogs/AddLevelController.h"
#include "DopeSheet/Dialogs/AnnotationController.h"
#include "DopeSheet/Dialogs/CreateCellController.h"
#include "DopeSheet/Dialogs/ExposureController.h"
#include "DopeSheet/Dialogs/ImportVectorizeController.h"
#include "DopeSheet/Dialogs/RenameCellController.h"
#include "DopeSheet/Dialogs/RenameElementController.h"

#include "Shell/KivoHelpManager.h"

#include "Defaults/NSUserDefaultsRef.h"
#include "Interface/MessagePanel.h"
#include "Text/LocalizedText.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

namespace {

// Looks the key up in the localized strings, so the expectations compare against the text the
// alerts actually carry rather than a literal English string.
std::string Text(const char* key) { return CString_localizedString(key).str(); }

// Which alert showed: its title, or its message when it has none.
const std::string kNoAlert;
std::string RangeAlert() { return Text("DS_IntegerRangeErrorTitle"); }
std::string DurationAlert() { return Text("DS_DurationRangeErrorTitle"); }
std::string EmptyNameAlert() { return Text("DS_InvalidNameAlertTitle"); }
std::string NameInUseAlert() { return Text("DS_RENAME_ELEMENT_ERROR_TITLE"); }
std::string CharacterAlert() { return Text("DS_InvalidCharacterAlert"); }

// Shared by every dialog test: each test gets its own defaults file, and alerts are captured so
// none blocks the modal loop.
class DopeSheetDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Makes any value a dialog stores or reads come from this test's own file in the scratch
        // folder.
        NSUserDefaultsRef::setStandardUserDefaultsFile(m_scratch / "defaults.plist");
        // The previous presenter is kept for TearDown. The replacement records the title, or the
        // message when the title is empty, in alerts, and every message in messages. It then
        // answers 1 without showing anything.
        m_previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request.title.empty() ? request.message : request.title);
            messages.push_back(request.message);
            return 1;
        });
    }
    void TearDown() override
    {
        // Restores the presenter first, then points the defaults at another file, so nothing
        // refers to this test's defaults.plist once the test is over.
        MessagePanel_SetPresenter(m_previous);
        NSUserDefaultsRef::setStandardUserDefaultsFile(m_scratch / "unused.plist");
    }

    // Runs the dialog modally and lets `act` drive it; when the dialog is
    // still open on the next turn of the loop, OK was refused: it is then
    // cancelled and the answer is 0.
    int run(DialogController& dialog, const std::function<void()>& act)
    {
        // Cleared on each run, so alert() and messages describe only this run, even when one
        // dialog object is run twice.
        alerts.clear();
        messages.clear();
        bool stayedOpen = false;
        // Timers of the run's own, so that none outlives it.
        QTimer acting, cancelling;
        // Both timers fire once. acting fires on the modal loop's first turn, and cancelling is
        // armed only after act returns. If OK closed the dialog, run returns and destroys
        // cancelling before it can fire.
        acting.setSingleShot(true);
        cancelling.setSingleShot(true);
        // Reaching this timeout means the modal loop kept running after act. stayedOpen makes run
        // return 0 instead of whatever code onCancel gives runModal.
        QObject::connect(&cancelling, &QTimer::timeout, &dialog, [&dialog, &stayedOpen] {
            stayedOpen = true;
            dialog.onCancel();
        });
        // The dialog is the connection's context, so the lambda goes with it. act runs inside the
        // modal loop, and the refusal check comes one turn after any OK click it made.
        QObject::connect(&acting, &QTimer::timeout, &dialog, [&act, &cancelling] {
            act();
            cancelling.start(0);
        });
        acting.start(0);
        // Blocks in the dialog's own loop until OK is accepted or the cancelling timer closes it.
        const int code = dialog.runModal();
        return stayedOpen ? 0 : code;
    }

    // The one alert of the last run, or kNoAlert.
    std::string alert() const
    {
        // A run that raised more than one alert fails here. The first alert is still returned, so
        // the caller's check shows which one came first.
        EXPECT_LE(alerts.size(), 1u);
        return alerts.empty() ? kNoAlert : alerts.front();
    }

    // Replaces the whole content as a user would: Ctrl+A selects all, Delete clears it, then each
    // character is sent as a key event. The field therefore reacts as it does to typing, not to
    // setText.
    static void type(QLineEdit* field, const std::string& text)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, QString::fromStdString(text));
    }

    // On the indicator: a button's label may end before its middle.
    static void click(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    static void clickOK(DialogController& dialog)
    {
        // Finds the button by object name, so every dialog tested here must name its OK button
        // okButton.
        QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    }

    std::vector<std::string> alerts;
    std::vector<std::string> messages;

private:
    // Owns the folder that holds this test's defaults files.
    ScratchFolder m_scratch;
    MessagePanelPresenter m_previous;
};

// Selects the kind'th entry by keyboard: Home goes to the first item, then one Down per step, so
// kind 3 is the fourth entry. The change arrives as user input rather than through
// setCurrentIndex.
void ChooseKind(QComboBox* menu, int kind)
{
    menu->setFocus();
    QTest::keyClick(menu, Qt::Key_Home);
    for (int i = 0; i < kind; ++i)
        QTest::keyClick(menu, Qt::Key_Down);
}

// Each case checks that a refused OK names the first failing field and that an accepted one
// reports exactly what was typed.
TEST_F(DopeSheetDialog, AddElementsChecksCountNameAndDurationInThatOrder)
{
    struct Case {
        const char* count;
        std::string name;
        int kind;
        const char* duration; // typed while the peg is chosen, before `kind`
        std::string expected;
    };
    const Case cases[] = {
        // The count comes first, even before an empty or used name.
        {"0", "", 0, "10", RangeAlert()},
        {"101", "Taken", 3, "0", RangeAlert()},
        {"x", "A", 0, "10", RangeAlert()},
        {"100", "A", 0, "10", kNoAlert},
        {"1", "", 3, "0", EmptyNameAlert()},
        {"1", "a/b", 0, "10", CharacterAlert()},
        {"1", "Taken", 3, "0", NameInUseAlert()},
        // The duration counts for pegs and cameras only.
        {"1", "A", 3, "0", DurationAlert()},
        {"1", "A", 4, "16001", DurationAlert()},
        {"1", "A", 4, "16000", kNoAlert},
        {"1", "A", 3, "1", kNoAlert},
        {"1", "A", 0, "0", kNoAlert},
        {"1", "A", 1, "0", kNoAlert},
        {"1", "A", 2, "16001", kNoAlert},
        {"1", "A", 5, "0", kNoAlert},
    };
    for (const Case& c : cases) {
        std::vector<std::string> asked;
        // The checker records each name it is asked about and reports only "Taken" as in use.
        // asked shows whether, and how often, the dialog consulted it.
        auto dialog = AddLevelController::newWithLevelName("Drawing 2", [&asked](const std::string& name) {
            asked.push_back(name);
            return name == "Taken";
        });
        const int code = run(*dialog, [&] {
            // Kind 3 is chosen first because the duration field is enabled only for kinds 3 and 4
            // (see the next test). Switching to c.kind afterwards leaves the typed duration in a
            // field that kind may ignore.
            ChooseKind(dialog->levelTypeMenu(), 3);
            type(dialog->durationField()->field(), c.duration);
            ChooseKind(dialog->levelTypeMenu(), c.kind);
            type(dialog->numberField()->field(), c.count);
            type(dialog->nameField(), c.name);
            clickOK(*dialog);
        });
        // Labels a failing case with its count, name and kind.
        const std::string what = std::string(c.count) + " '" + c.name + "' " + std::to_string(c.kind);
        EXPECT_EQ(alert(), c.expected) << what;
        EXPECT_EQ(code, c.expected.empty() ? DialogController::kOK : 0) << what;
        // A range alert stops validation before the name is checked, so the checker must not have
        // been called, and the message must contain the limits 1 and 100.
        if (c.expected == RangeAlert()) {
            // The message names the limits.
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_NE(messages[0].find("1"), std::string::npos) << messages[0];
            EXPECT_NE(messages[0].find("100"), std::string::npos) << messages[0];
            EXPECT_TRUE(asked.empty()) << what;
        }
        // Accepted: the controller returns the typed count, name and kind, and the name was
        // checked exactly once.
        if (c.expected.empty()) {
            EXPECT_EQ(dialog->numberToAdd(), std::stoi(c.count));
            EXPECT_EQ(dialog->prefix(), c.name);
            EXPECT_EQ(dialog->levelType(), c.kind);
            EXPECT_EQ(asked, std::vector<std::string>{c.name});
        }
    }
}

TEST_F(DopeSheetDialog, AddElementsOpensWithTheProposedNameAndEnablesByKind)
{
    // An empty checker function: no name is reported as taken.
    auto dialog = AddLevelController::newWithLevelName("Drawing 3", {});
    EXPECT_EQ(dialog->dialogName(), "DS_AddLevel");
    EXPECT_EQ(dialog->prefix(), "Drawing 3");
    EXPECT_EQ(dialog->numberToAdd(), 1);
    EXPECT_EQ(dialog->levelType(), 0);
    EXPECT_EQ(dialog->imageType(), 0);
    // Kind 1 alone enables the image types, and only kinds 3 and 4 enable the duration.
    const struct {
        int kind;
        bool imageTypes, duration;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, false},
                 {3, false, true},  {4, false, true}, {5, false, false}};
    for (const auto& c : cases) {
        ChooseKind(dialog->levelTypeMenu(), c.kind);
        EXPECT_EQ(dialog->levelType(), c.kind);
        // isEnabledTo looks only up to the dialog, so the check holds even though the dialog is
        // never shown here.
        EXPECT_EQ(dialog->imageTypes()->isEnabledTo(dialog.get()), c.imageTypes) << c.kind;
        EXPECT_EQ(dialog->durationField()->isEnabledTo(dialog.get()), c.duration) << c.kind;
    }
    // The stepper keeps within the count's limits.
    QTest::mouseClick(dialog->numberField()->downButton(), Qt::LeftButton);
    // Down from 1 stays at 1, the same lower bound that makes a typed 0 a range alert in the
    // previous test.
    EXPECT_EQ(dialog->numberToAdd(), 1);
    QTest::mouseClick(dialog->numberField()->upButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->numberToAdd(), 2);
}

// An element's name makes the names of its drawings' files.
TEST_F(DopeSheetDialog, ElementNamesAreOnesAFileCanCarry)
{
    // Both the add and the rename dialogs must accept or refuse each name alike. A forbidden
    // character and a name that is too long raise the same CharacterAlert: 249 x's pass, and 250
    // or more fail.
    const struct {
        std::string name;
        bool accepted;
    } cases[] = {
        {".", false},  {"a/b", false}, {"a.b", false},          {"a:b", false},
        {"a\\b", false}, {std::string(1025, 'x'), false}, {std::string(251, 'x'), false},
        {"Ink 2", true}, {std::string(249, 'x'), true}, {std::string(250, 'x'), false},
    };
    for (const auto& c : cases) {
        // The first eight characters plus the length, so the long names don't flood the failure
        // output.
        const std::string what = c.name.substr(0, 8) + " (" + std::to_string(c.name.size()) + ")";
        auto add = AddLevelController::newWithLevelName("", {});
        const int added = run(*add, [&] {
            type(add->nameField(), c.name);
            clickOK(*add);
        });
        EXPECT_EQ(added, c.accepted ? DialogController::kOK : 0) << what;
        EXPECT_EQ(alert(), c.accepted ? kNoAlert : CharacterAlert()) << what;

        // The second argument becomes the rename dialog's window title.
        auto rename = RenameElementController::newWithName("Drawing", "Rename Drawing Element");
        EXPECT_EQ(rename->windowTitle(), "Rename Drawing Element");
        const int renamed = run(*rename, [&] {
            type(rename->nameField(), c.name);
            clickOK(*rename);
        });
        EXPECT_EQ(renamed, c.accepted ? DialogController::kOK : 0) << what;
        EXPECT_EQ(alert(), c.accepted ? kNoAlert : CharacterAlert()) << what;
        if (c.accepted) {
            EXPECT_EQ(rename->newName(), c.name);
        }
    }
    // An empty name gets its own alert, not the character one.
    auto rename = RenameElementController::newWithName("Drawing", "Rename");
    EXPECT_EQ(run(*rename,
                  [&] {
                      type(rename->nameField(), "");
                      clickOK(*rename);
                  }),
              0);
    EXPECT_EQ(alert(), EmptyNameAlert());
}

// A drawing's file is its element's name, "-" and its own name.
TEST_F(DopeSheetDialog, DrawingNamesKeepTheirFileOneComponentWithin255Bytes)
{
    // The limit on the drawing name shrinks as the element name grows. With 200 e's, 200 + 1 + 50
    // + 4 = 255 bytes, so 50 d's fit; 51 d's give 256 and are refused. Unlike element names, "a.b"
    // is accepted here.
    const struct {
        std::string element, name, expected;
    } cases[] = {
        {"E", "a/b", CharacterAlert()},
        {"E", "a.b", kNoAlert},
        {"E", "1", kNoAlert},
        {"E", "", EmptyNameAlert()},
        // 1 + 1 + 249 + an extension of 4 is 255 bytes.
        {"E", std::string(249, 'd'), kNoAlert},
        {"E", std::string(250, 'd'), CharacterAlert()},
        {std::string(200, 'e'), std::string(50, 'd'), kNoAlert},
        {std::string(200, 'e'), std::string(51, 'd'), CharacterAlert()},
    };
    for (const auto& c : cases) {
        const std::string what = c.name.substr(0, 8) + " (" + std::to_string(c.name.size()) + ")";
        // Opens on drawing "1" of the case's element, and newName reports that name before any
        // typing.
        auto dialog = RenameCellController::newWithName("1", c.element);
        EXPECT_EQ(dialog->newName(), "1");
        const int code = run(*dialog, [&] {
            type(dialog->nameField(), c.name);
            clickOK(*dialog);
        });
        EXPECT_EQ(alert(), c.expected) << what;
        EXPECT_EQ(code, c.expected.empty() ? DialogController::kOK : 0) << what;
        if (c.expected.empty()) {
            EXPECT_EQ(dialog->newName(), c.name);
        }
    }
    // Text a file system cannot hold, which no key gives.
    auto dialog = RenameCellController::newWithName("1", "E");
    EXPECT_EQ(run(*dialog,
                  [&] {
                      // setText bypasses the keyboard. A lone high surrogate U+D800 has no UTF-8
                      // encoding, and the next run embeds a NUL between two letters. The same
                      // dialog is reused because run clears the recorded alerts each time.
                      dialog->nameField()->setText(QString(QChar(0xD800)));
                      clickOK(*dialog);
                  }),
              0);
    EXPECT_EQ(alert(), CharacterAlert());
    EXPECT_EQ(run(*dialog,
                  [&] {
                      dialog->nameField()->setText(QString("a") + QChar(0) + "b");
                      clickOK(*dialog);
                  }),
              0);
    EXPECT_EQ(alert(), CharacterAlert());
}

// OK succeeds for every input, including out-of-range and non-numeric text, which end up at the 0
// or 255 ends. 50 gives 127 because 50 × 255 / 100 = 127.5 is truncated, and 20 gives exactly 51.
// The table expects 254 for 100.
TEST_F(DopeSheetDialog, ThresholdIsThePercentTimes255HundredthsTruncated)
{
    const std::pair<const char*, int> cases[] = {
        {"100", 254}, {"50", 127}, {"20", 51}, {"0", 0}, {"101", 255}, {"-5", 0}, {"abc", 0},
    };
    for (const auto& [text, level] : cases) {
        auto dialog = ImportVectorizeController::create();
        EXPECT_EQ(run(*dialog,
                      [&] {
                          type(dialog->thresholdField()->field(), text);
                          clickOK(*dialog);
                      }),
                  DialogController::kOK)
            << text;
        EXPECT_EQ(dialog->threshold(), level) << text;
    }
    // The free conversion function must agree with the dialog for 100%.
    EXPECT_EQ(ImportVectorizeController_thresholdFromPercent(100.0f), 254);
}

TEST_F(DopeSheetDialog, EachOptionRowGivesItsFilter)
{
    // Each radio row maps to its own option value; row 4's value is also the one given when no row
    // is chosen.
    const std::pair<int, unsigned> cases[] = {{0, 2}, {1, 4}, {2, 32}, {3, 128}, {4, 1}};
    for (const auto& [row, option] : cases) {
        auto dialog = ImportVectorizeController::create();
        EXPECT_EQ(run(*dialog,
                      [&] {
                          click(dialog->optionMatrix()->button(row));
                          clickOK(*dialog);
                      }),
                  DialogController::kOK);
        EXPECT_EQ(dialog->options(), option) << row;
    }
    // No row chosen.
    auto dialog = ImportVectorizeController::create();
    // In an exclusive group the checked button can't be unchecked, so exclusivity is turned off
    // first to leave no row checked.
    dialog->optionMatrix()->setExclusive(false);
    dialog->optionMatrix()->checkedButton()->setChecked(false);
    EXPECT_EQ(dialog->options(), 1u);
    // Row -1 maps to the same value as no row chosen.
    EXPECT_EQ(ImportVectorizeController_optionForRow(-1), 1u);
}

// The cases show the named box offered only when neither insertFrame nor forceUnNamed is set. The
// mode read back follows the clicked mode button (mode0 gives 0, mode1 gives 1), otherwise the
// mode given at creation.
TEST_F(DopeSheetDialog, CreateCellsSetsTheModeByTagAndReadsItByRow)
{
    const struct {
        int mode;
        bool insertFrame, forceUnNamed;
        const char* click; // a mode button, or none
        const char* count;
        unsigned readMode;
        bool named, offered;
        int code;
    } cases[] = {
        {0, false, false, nullptr, "3", 0, true, true, DialogController::kOK},
        {1, false, true, nullptr, "16000", 1, false, false, DialogController::kOK},
        {1, true, false, "mode0", "2", 0, false, false, DialogController::kOK},
        {0, true, true, "mode1", "0", 1, false, false, 0},
        {0, false, false, nullptr, "16001", 0, true, true, 0},
    };
    for (const auto& c : cases) {
        auto dialog = CreateCellController::newWithMode(c.mode, 1, c.insertFrame, c.forceUnNamed);
        EXPECT_EQ(dialog->dialogName(), c.insertFrame ? "DS_CreateFrame" : "DS_CreateCell");
        EXPECT_EQ(dialog->mode(), static_cast<unsigned>(c.mode));
        EXPECT_EQ(dialog->numberToCreate(), 1);
        EXPECT_EQ(dialog->namedBox()->isVisibleTo(dialog.get()), c.offered);
        const int code = run(*dialog, [&] {
            if (c.click)
                click(dialog->findChild<QAbstractButton*>(c.click));
            // Clicked in every case; entireRow stays true even when OK is refused.
            click(dialog->entireRowBox());
            type(dialog->numberField()->field(), c.count);
            clickOK(*dialog);
        });
        // Counts 0 and 16001 are refused with a range alert, while 16000 is accepted.
        EXPECT_EQ(code, c.code) << c.count;
        EXPECT_EQ(alert(), c.code ? kNoAlert : RangeAlert()) << c.count;
        EXPECT_EQ(dialog->mode(), c.readMode);
        EXPECT_EQ(dialog->named(), c.named);
        EXPECT_TRUE(dialog->entireRow());
        if (c.code) {
            EXPECT_EQ(dialog->numberToCreate(), std::stoi(c.count));
        }
    }
}

// Counts from 1 to 16000 are accepted. 0, 16001 and an empty field each raise the range alert and
// leave run at 0.
TEST_F(DopeSheetDialog, ExposureIsAWholeNumberOfFramesFromOne)
{
    const struct {
        const char* text;
        int code;
    } cases[] = {{"1", DialogController::kOK}, {"16000", DialogController::kOK}, {"0", 0}, {"16001", 0}, {"", 0}};
    for (const auto& c : cases) {
        auto dialog = ExposureController::newWithExposure(2);
        EXPECT_EQ(dialog->exposure(), 2);
        const int code = run(*dialog, [&] {
            type(dialog->exposureField()->field(), c.text);
            clickOK(*dialog);
        });
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(alert(), c.code ? kNoAlert : RangeAlert()) << c.text;
        if (c.code) {
            EXPECT_EQ(dialog->exposure(), std::stoi(c.text));
        }
    }
    auto dialog = ExposureController::newWithExposure(16000);
    QTest::mouseClick(dialog->exposureField()->upButton(), Qt::LeftButton);
    // The up arrow doesn't go past 16000.
    EXPECT_EQ(dialog->exposure(), 16000);
    // Cancel closes the dialog itself, so run returns the dialog's own kCancel code rather than
    // the 0 used for a refused OK.
    EXPECT_EQ(run(*dialog, [&] { QTest::mouseClick(dialog->findChild<QPushButton*>("cancelButton"), Qt::LeftButton); }),
              DialogController::kCancel);
}

TEST_F(DopeSheetDialog, TypingReplacesTheWholeNoteAndTheNoteHasItsHelpPage)
{
    auto dialog = AnnotationController::newWithAnnotation("old note\nsecond line");
    EXPECT_EQ(dialog->annotation(), "old note\nsecond line");
    EXPECT_EQ(KivoHelpManager::helpTagForObject(dialog->annotationView()), -27);
    const int code = run(*dialog, [&] {
        // The note takes the keys from the start.
        EXPECT_EQ(dialog->focusWidget(), dialog->annotationView());
        // Three keystrokes leave exactly "new", so the old two-line note is replaced rather than
        // added to.
        QTest::keyClicks(dialog->annotationView(), "new");
        clickOK(*dialog);
    });
    EXPECT_EQ(code, DialogController::kOK);
    EXPECT_EQ(dialog->annotation(), "new");
    EXPECT_EQ(alert(), kNoAlert);
}

} // namespace
