// Window toolbars built from the test toolbar dictionary on a real window
// (run under xvfb-run on the xcb platform).
#include "Shell/ClassRegistry.h"
#include "Shell/ImageStateMenuItem.h"
#include "Shell/KivoWindowController.h"
#include "Shell/ShellClasses.h"
#include "Shell/Toolbars/ModeSwitchProgramEnvironment.h"
#include "Shell/Toolbars/ToolbarController.h"
#include "Shell/Toolbars/ToolbarItemButton.h"
#include "Shell/Toolbars/ToolbarItemCameraList.h"
#include "Shell/Toolbars/ToolbarItemDoubleStateButton.h"
#include "Shell/Toolbars/ToolbarItemPopupButton.h"
#include "Shell/Toolbars/ToolbarModeSwitchControl.h"
#include "Shell/Toolbars/ZVDToolbar.h"
#include "Shell/Toolbars/ZVDToolbarItem.h"
#include "Shell/ZVApplication.h"

#include "Defaults/NSUserDefaultsRef.h"
#include "ModeSwitchCell.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "QtCommandRouting.h"
#include "QtResponderChain.h"
#include "Responder/NSResponder.h"
#include "Responder/NSValidatedUserInterfaceItem.h"
#include "ScratchFolder.h"
#include "support/TestBundleOverlay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <map>
#include <memory>

namespace {

const char* const kTestToolbarIdentifier = "QuenloTest Toolbar Identifier";

// Empty main window class; SetUp registers it as "TestToolbarWindow" so the controller's
// "nib_name" entry can name it.
class TestToolbarWindow : public QMainWindow {};

class TestToolbarWindowController : public KivoWindowController {
public:
    bool isToolbarSupported() const override { return true; }
    // Names the toolbar dictionary that the test bundle overlay supplies; the item order, texts
    // and sizes checked below come from it.
    std::optional<std::string> toolbarDictionaryName() const override { return std::string("TestToolbar"); }
    std::optional<std::string> toolbarIdentifier() const override { return std::string(kTestToolbarIdentifier); }
};

// The application's end of the responder chain: answers the test items'
// actions, counts validations and says what each verdict is.
class ToolbarTestResponder : public NSResponder {
public:
    // Registers all six test actions. Each handler appends its action name to performed, so a
    // check can tell which action was sent and in what order.
    ToolbarTestResponder()
    {
        for (const char* action : {"onTestPlain:", "onTestDraw:", "onTestPaint:", "onTestErase:", "onTestButton:", "onTestLock:"})
            addAction(action, [this, action](NSValidatedUserInterfaceItem*) { performed.push_back(action); });
    }
    bool respondsToValidation() const override { return true; }
    // Counts every call per action, applies a title override if one is set, then gives the
    // verdict. An action with no entry in verdicts is allowed, so with empty maps every item
    // validates as enabled; setting verdicts["onTestErase:"] = false refuses only that action.
    bool validateUserInterfaceItem(NSValidatedUserInterfaceItem* item) override
    {
        ++validations[item->action()];
        if (const auto title = titles.find(item->action()); title != titles.end())
            item->setTitle(title->second);
        const auto found = verdicts.find(item->action());
        return found == verdicts.end() || found->second;
    }

    // Calls per action since the last clear; checks clear it first so counts from showing the
    // window are not mixed in.
    std::map<std::string, int> validations;
    // Only actions listed here can be refused; absent means allowed.
    std::map<std::string, bool> verdicts;
    // Titles handed to setTitle on the validated item, which is how
    // ValidatorsTitleBecomesTheItemsToolTip renames the button's tooltip.
    std::map<std::string, std::string> titles;
    std::vector<std::string> performed;
};

class ShellToolbarTest : public ::testing::Test {
protected:
    // Classes are registered before any controller is made, since makeController looks up
    // "TestToolbarWindow" by name. Standard defaults point into the fixture's scratch folder, so a
    // toolbar configuration saved in one test is not read by another.
    void SetUp() override
    {
        ShellClasses_register();
        ClassRegistry_add<TestToolbarWindow>("TestToolbarWindow");
        ModeSwitchProgramEnvironment_install();
        NSUserDefaultsRef::setStandardUserDefaultsFile(m_scratch / "defaults.plist");
        // The responder becomes the application delegate, the end of the chain that answers and
        // validates the items' actions.
        QtResponderChain_setApplicationDelegate(&responder);
    }
    // The controller goes first, while the delegate and defaults file are still in place. The
    // delegate is then cleared so nothing keeps the responder's address after the fixture is gone.
    void TearDown() override
    {
        m_controller.reset();
        QtResponderChain_setApplicationDelegate(nullptr);
        NSUserDefaultsRef::setStandardUserDefaultsFile(m_scratch / "unused.plist");
    }

    // A window controller of the test window, its toolbar attached.
    KivoWindowController* makeController()
    {
        // Replaces, and so destroys, any earlier controller;
        // SavedConfigurationWinsOverTheDictionarys relies on a second call reading what the first
        // saved.
        m_controller = std::make_unique<TestToolbarWindowController>();
        PlistValue::Dictionary entry;
        entry["nib_name"] = "TestToolbarWindow";
        entry["internal_name"] = "TestToolbarWindow";
        EXPECT_TRUE(m_controller->initWithDictionary(PlistValue(entry)));
        // The result is discarded; the call is made so the window and its toolbar exist as soon as
        // makeController returns, since toolbar() is used right after.
        m_controller->window();
        return m_controller.get();
    }

    // Valid only after makeController; it dereferences the controller without a check.
    QtToolbar* toolbar() const { return m_controller->toolbarController()->toolbar(); }

    // Linear search that returns the first match, or nullptr. Separator identifiers occur twice,
    // so only the first of them could be found this way.
    QtToolbarItem* item(const std::string& identifier) const
    {
        for (QtToolbarItem* item : toolbar()->items())
            if (item->itemIdentifier() == identifier)
                return item;
        return nullptr;
    }

    // An ASSERT inside this helper returns only from the helper. A window that never gets exposed
    // records a failure, but the calling test goes on.
    void showWindow()
    {
        QWidget* window = m_controller->window();
        window->resize(900, 120);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    void hideWindow() { m_controller->window()->hide(); }

    // The application object is the sender. A notification from any other sender triggers no
    // validation, as ItemsValidateOncePerUpdateAndNotWhileHidden shows; validation has happened by
    // the time this returns.
    static void postUpdate()
    {
        NSNotificationCenterRef::defaultCenter().postNotificationName("ToolbarUpdateNotification",
                                                                      ZVApplication::shared());
    }

    ToolbarController* controller() const { return m_controller->toolbarController(); }
    void dropController() { m_controller.reset(); }

    // Public so tests can set verdicts and titles and read counts. Declared before m_controller,
    // so it outlives the controller whose chain ends in it.
    ToolbarTestResponder responder;

private:
    // The test toolbar is the tests' own resource.
    TestBundleOverlay m_bundle;
    ScratchFolder m_scratch;
    std::unique_ptr<KivoWindowController> m_controller;
};

} // namespace

TEST_F(ShellToolbarTest, DictionaryBuildsTheDefaultItemsInOrder)
{
    makeController();
    ASSERT_TRUE(toolbar());
    EXPECT_NE(dynamic_cast<ZVDToolbar*>(toolbar()), nullptr);
    EXPECT_EQ(toolbar()->identifier(), kTestToolbarIdentifier);
    // Nine identifiers in dictionary order. The standard separator and flexible space appear under
    // their Qt identifiers.
    const std::vector<std::string> expected = {"TestPlainItem", QtToolbarSeparatorItemIdentifier,
                                               "TestModeSwitchItem", QtToolbarFlexibleSpaceItemIdentifier,
                                               QtToolbarSeparatorItemIdentifier, "TestButtonItem",
                                               "TestDoubleStateItem", "TestPopupItem", "TestCameraListItem"};
    EXPECT_EQ(toolbar()->itemIdentifiers(), expected);

    // The dictionary's configuration, applied because nothing was saved.
    EXPECT_FALSE(toolbar()->allowsUserCustomization());
    EXPECT_TRUE(toolbar()->autosavesConfiguration());
    // Nothing is saved in the fresh defaults file, so these four values are the dictionary's own.
    EXPECT_EQ(toolbar()->displayMode(), QtToolbar::DisplayModeIconAndLabel);
    EXPECT_TRUE(toolbar()->isShown());

    // Texts through the dictionary's string tables; the palette label as given.
    QtToolbarItem* plain = item("TestPlainItem");
    ASSERT_TRUE(plain);
    EXPECT_NE(dynamic_cast<ZVDToolbarItem*>(plain), nullptr);
    EXPECT_EQ(plain->label(), "Plain");
    EXPECT_EQ(plain->paletteLabel(), "Plain Item");
    EXPECT_EQ(plain->toolTip(), "A plain item of the test toolbar");
    EXPECT_EQ(plain->itemAction(), "onTestPlain:");
    EXPECT_FALSE(plain->icon().isNull());

    // The view item: its control from the view dictionary, its sizes from
    // the view and "minWidth".
    QtToolbarItem* modes = item("TestModeSwitchItem");
    ASSERT_TRUE(modes);
    auto* control = dynamic_cast<ToolbarModeSwitchControl*>(modes->view());
    ASSERT_TRUE(control);
    EXPECT_EQ(control->toolbarItem(), modes);
    EXPECT_EQ(control->cellCount(), 3);
    EXPECT_EQ(control->tag(), 5);
    EXPECT_EQ(control->cellAtIndex(1)->action(), "onTestPaint:");
    EXPECT_FALSE(control->cellAtIndex(0)->image().isNull());
    EXPECT_TRUE(control->cellAtIndex(2)->image().isNull());
    // The minimum width, 120, is larger than the maximum, 77; both are checked exactly as the
    // toolbar reports them.
    EXPECT_EQ(modes->minSize(), QSizeF(120, 26));
    EXPECT_EQ(modes->maxSize(), QSizeF(77, 26));
    // Without "menuRepresentation": a menu form titled with the label.
    ASSERT_TRUE(modes->menuFormRepresentation());
    EXPECT_EQ(modes->menuFormRepresentation()->text(), "Modes");
}

TEST_F(ShellToolbarTest, StandardIdentifiersAreSubstitutedEverywhere)
{
    std::vector<std::string> identifiers = {"NSToolbarSeparatorItemIdentifier", "Mine",
                                            "NSToolbarSeparatorItemIdentifier", "NSToolbarPrintItemIdentifier",
                                            "NSToolbarShowColorsItemIdentifier"};
    // Rewrites the vector in place. Every standard name, repeated ones included, becomes its Qt
    // identifier, and "Mine" passes through untouched.
    ToolbarController::mergeArrayWithSub(&identifiers);
    const std::vector<std::string> expected = {QtToolbarSeparatorItemIdentifier, "Mine",
                                               QtToolbarSeparatorItemIdentifier, QtToolbarPrintItemIdentifier,
                                               QtToolbarShowColorsItemIdentifier};
    EXPECT_EQ(identifiers, expected);
    // The shared table has seven entries, of which only three kinds appear above.
    EXPECT_EQ(ToolbarController::sharedSubstitutionArray().size(), 7u);
}

TEST_F(ShellToolbarTest, ItemsTheDictionaryCannotMake)
{
    makeController();
    // An identifier without info gives no item; a view class that does not
    // exist gives an item without a view, with its texts.
    EXPECT_EQ(controller()->itemForItemIdentifier(toolbar(), "TestNoSuchItem", true), nullptr);
    // The returned item is not put in the toolbar; the unique_ptr makes the test own and delete
    // it.
    std::unique_ptr<QtToolbarItem> missing(controller()->itemForItemIdentifier(toolbar(), "TestMissingViewItem", true));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->view(), nullptr);
    EXPECT_EQ(missing->label(), "Missing");
}

TEST_F(ShellToolbarTest, SavedConfigurationWinsOverTheDictionarys)
{
    makeController();
    // Removes TestPlainItem and changes the display mode; with autosavesConfiguration on, dropping
    // the controller leaves these in the defaults file.
    toolbar()->removeItemAtIndex(0);
    toolbar()->setDisplayMode(QtToolbar::DisplayModeLabelOnly);
    const std::vector<std::string> saved = toolbar()->itemIdentifiers();
    dropController();

    makeController();
    EXPECT_EQ(toolbar()->itemIdentifiers(), saved);
    EXPECT_EQ(toolbar()->displayMode(), QtToolbar::DisplayModeLabelOnly);
    // The dictionary's configuration was not read.
    EXPECT_TRUE(toolbar()->allowsUserCustomization());
}

TEST_F(ShellToolbarTest, AnyDefaultsKeyWithTheIdentifierKeepsTheDictionaryConfigurationOut)
{
    // The key merely contains the identifier and its value is a plain string, not a configuration.
    NSUserDefaultsRef::standardUserDefaults().setObject(PlistValue("x"), std::string("Old ") + kTestToolbarIdentifier);
    makeController();
    EXPECT_TRUE(controller()->writtenInUserDefaults());
    // The nine default items are still built. Customization and IconOnly mode are not the
    // dictionary's values, so its configuration was skipped.
    EXPECT_EQ(toolbar()->itemIdentifiers().size(), 9u);
    EXPECT_TRUE(toolbar()->allowsUserCustomization());
    EXPECT_EQ(toolbar()->displayMode(), QtToolbar::DisplayModeIconOnly);
}

TEST_F(ShellToolbarTest, ItemsValidateOncePerUpdateAndNotWhileHidden)
{
    makeController();
    showWindow();
    // Read as the generic ModeSwitchControl so isEnabled reflects the whole control, not one cell.
    auto* control = dynamic_cast<ModeSwitchControl*>(item("TestModeSwitchItem")->view());
    ASSERT_TRUE(control);
    responder.validations.clear();

    // The routing's own pass after input events validates nothing here.
    QtCommandRouting_updateToolbars();
    EXPECT_TRUE(responder.validations.empty());

    postUpdate();
    // The popup button's entries share the mode switch's actions.
    const std::map<std::string, int> once = {{"onTestPlain:", 1}, {"onTestDraw:", 2},  {"onTestPaint:", 2},
                                             {"onTestErase:", 1}, {"onTestButton:", 1}, {"onTestLock:", 1}};
    EXPECT_EQ(responder.validations, once);
    EXPECT_TRUE(control->isEnabled());
    EXPECT_TRUE(item("TestPlainItem")->isEnabled());

    // The last cell's refusal disables the whole control.
    responder.verdicts["onTestErase:"] = false;
    // Plain is refused too, to check that a simple item is disabled by the same update.
    responder.verdicts["onTestPlain:"] = false;
    postUpdate();
    EXPECT_FALSE(control->isEnabled());
    EXPECT_FALSE(item("TestPlainItem")->isEnabled());

    // Another sender's notification is not the application's.
    responder.validations.clear();
    NSNotificationCenterRef::defaultCenter().postNotificationName("ToolbarUpdateNotification", &responder);
    EXPECT_TRUE(responder.validations.empty());

    // A hidden toolbar and a hidden window each stop validation. The toolbar is shown again before
    // the window is hidden, so the last check covers the window alone.
    toolbar()->setShown(false);
    postUpdate();
    EXPECT_TRUE(responder.validations.empty());
    toolbar()->setShown(true);
    hideWindow();
    postUpdate();
    EXPECT_TRUE(responder.validations.empty());
}

TEST_F(ShellToolbarTest, LabelOnlyModeKeepsTheMenuFormInStep)
{
    makeController();
    showWindow();
    toolbar()->setDisplayMode(QtToolbar::DisplayModeLabelOnly);
    QtToolbarItem* modes = item("TestModeSwitchItem");
    postUpdate();
    ASSERT_TRUE(modes->menuFormRepresentation());
    EXPECT_TRUE(modes->menuFormRepresentation()->isEnabled());
    // The same refusal that disables the control in icon modes disables its menu form once the
    // display is label-only.
    responder.verdicts["onTestErase:"] = false;
    postUpdate();
    EXPECT_FALSE(modes->menuFormRepresentation()->isEnabled());
}

TEST_F(ShellToolbarTest, ModeSwitchCellSendsItsActionDownTheChain)
{
    makeController();
    showWindow();
    postUpdate();
    auto* control = dynamic_cast<ModeSwitchControl*>(item("TestModeSwitchItem")->view());
    ASSERT_TRUE(control && control->isEnabled());
    // The middle of the second cell (x 28 to 48), rows from the top.
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(38, 13));
    EXPECT_EQ(control->indexOfSelectedCell(), 1);
    EXPECT_EQ(responder.performed, std::vector<std::string>{"onTestPaint:"});
}

TEST_F(ShellToolbarTest, MenuFormOfAnImageStateBuilderStartsOff)
{
    makeController();
    auto* form = dynamic_cast<ImageStateMenuItem*>(item("TestPlainItem")->menuFormRepresentation());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->text(), "Plain");
    // State 0 is off; the entry starts unchecked even though switching is allowed.
    EXPECT_EQ(form->state(), 0);
    EXPECT_TRUE(form->switchingAllowed());
    EXPECT_FALSE(form->isChecked());
}

TEST_F(ShellToolbarTest, CustomizationPaletteEditsAndSavesTheConfiguration)
{
    makeController();
    showWindow();
    // The dictionary turned customization off, so the palette would not be offered without this.
    toolbar()->setAllowsUserCustomization(true);
    // Erase refused would normally disable the mode switch; enabledWhileOpen shows the palette
    // overrides that.
    responder.verdicts["onTestErase:"] = false;
    auto* control = dynamic_cast<ModeSwitchControl*>(item("TestModeSwitchItem")->view());
    bool enabledWhileOpen = false;
    std::vector<std::string> offered;
    // runCustomizationPalette below blocks in the dialog. The zero-delay timer therefore runs
    // inside that dialog's event loop, where the palette is the active modal widget. An ASSERT
    // here returns only from the lambda.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        // While the palette is open every view item is enabled.
        postUpdate();
        enabledWhileOpen = control->isEnabled();
        auto* allowed = dialog->findChild<QListWidget*>("allowedItems");
        auto* current = dialog->findChild<QListWidget*>("currentItems");
        auto* mode = dialog->findChild<QComboBox*>("displayMode");
        ASSERT_TRUE(allowed && current && mode);
        for (int row = 0; row < allowed->count(); ++row)
            offered.push_back(allowed->item(row)->text().toStdString());
        // Selects the first current item, TestPlainItem, then presses every button labelled
        // "Remove".
        current->setCurrentRow(0);
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == "Remove")
                button->click();
        mode->setCurrentIndex(mode->findText("Label Only"));
        // Accepting commits the edits; the checks after the palette returns see the removal and
        // the label-only mode.
        static_cast<QDialog*>(dialog)->accept();
    });
    toolbar()->runCustomizationPalette();
    EXPECT_TRUE(enabledWhileOpen);
    // Eleven entries are offered, listed by palette label, beginning with "Plain Item".
    EXPECT_EQ(offered.size(), 11u);
    EXPECT_EQ(offered.front(), "Plain Item");
    EXPECT_EQ(toolbar()->itemIdentifiers().front(), QtToolbarSeparatorItemIdentifier);
    EXPECT_EQ(toolbar()->displayMode(), QtToolbar::DisplayModeLabelOnly);
    // Saved under a key holding the toolbar's identifier.
    const auto saved = NSUserDefaultsRef::standardUserDefaults().dictionaryForKey(
        QtToolbar::defaultsKeyForIdentifier(kTestToolbarIdentifier));
    ASSERT_TRUE(saved);
    // Eight identifiers: the nine defaults less the removed plain item.
    EXPECT_EQ(saved->at("TB Item Identifiers").AsArray()->size(), 8u);
}

TEST_F(ShellToolbarTest, DoubleStateButtonSwapsItsSetsOnEveryChange)
{
    makeController();
    QtToolbarItem* item = this->item("TestDoubleStateItem");
    ASSERT_TRUE(item);
    auto* button = dynamic_cast<ToolbarItemDoubleStateButton*>(item->view());
    ASSERT_TRUE(button);
    // The image's cache key stands in for its identity, so the comparison tells which image set is
    // shown.
    const qint64 plainImage = button->image().cacheKey();
    const QString plainLabel = item->label();
    const int plainTag = button->contextHelpTag();
    struct Shown {
        bool plain;
    };
    const struct {
        int state;
        bool plain;
    } steps[] = {{1, true}, {0, false}, {1, true}, {0, false}, {-1, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.state);
        button->setState(step.state);
        EXPECT_EQ(button->image().cacheKey() == plainImage, step.plain);
        EXPECT_EQ(item->label() == plainLabel, step.plain);
        EXPECT_EQ(item->label(), step.plain ? QString("Lock") : QString("Unlock"));
        EXPECT_EQ(button->contextHelpTag(), step.plain ? plainTag : -9002);
    }
}

TEST_F(ShellToolbarTest, ToolbarButtonValidatesThroughItsItem)
{
    makeController();
    showWindow();
    auto* button = dynamic_cast<ToolbarItemButton*>(item("TestButtonItem")->view());
    ASSERT_TRUE(button);
    responder.verdicts["onTestButton:"] = false;
    postUpdate();
    EXPECT_FALSE(button->isEnabled());
    // A disabled button keeps its recorded images.
    EXPECT_FALSE(button->image().isNull());
    responder.verdicts["onTestButton:"] = true;
    postUpdate();
    EXPECT_TRUE(button->isEnabled());
    // Once allowed again the button is enabled and its state is off.
    EXPECT_EQ(button->state(), NSOffState);
}

TEST_F(ShellToolbarTest, CameraListMenuFormFollowsItsEntries)
{
    makeController();
    showWindow();
    QtToolbarItem* item = this->item("TestCameraListItem");
    auto* list = dynamic_cast<ToolbarItemCameraList*>(item->view());
    ASSERT_TRUE(list);
    // Placed in the toolbar: it has its model.
    EXPECT_NE(list->impRef(), nullptr);
    postUpdate();
    // With its initial content the update leaves the list disabled; after two entries and a
    // selection the same update enables it.
    EXPECT_FALSE(list->isEnabled());

    list->ClearContent();
    EXPECT_EQ(item->menuFormRepresentation(), nullptr);
    list->AddItemNamed(UT_String("Camera 1"));
    list->AddItemNamed(UT_String("Camera 2"));
    // Index 1 selects "Camera 2", so only the second menu entry validates as checked.
    list->SelectItem(1);
    postUpdate();
    EXPECT_TRUE(list->isEnabled());
    QAction* form = item->menuFormRepresentation();
    ASSERT_TRUE(form && form->menu());
    const QList<QAction*> entries = form->menu()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), "Camera 1");
    EXPECT_FALSE(list->validateMenuItem(entries[0]) && entries[0]->isChecked());
    EXPECT_TRUE(list->validateMenuItem(entries[1]));
    EXPECT_TRUE(entries[1]->isChecked());

    // Choosing in the menu form selects the same camera in the list.
    entries[0]->trigger();
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_TRUE(list->validateMenuItem(entries[0]));
    EXPECT_TRUE(entries[0]->isChecked());

    // Disabled: no entry is on.
    list->setEnabled(false);
    EXPECT_FALSE(list->validateMenuItem(entries[0]));
    EXPECT_FALSE(entries[0]->isChecked());

    // Cleared: the menu form goes.
    list->ClearContent();
    EXPECT_EQ(item->menuFormRepresentation(), nullptr);

    // Taken out of the toolbar: no model.
    toolbar()->removeItemAtIndex(static_cast<int>(toolbar()->items().size()) - 1);
}

TEST_F(ShellToolbarTest, ValidatorsTitleBecomesTheItemsToolTip)
{
    makeController();
    showWindow();
    responder.titles["onTestButton:"] = "Renamed";
    postUpdate();
    QtToolbarItem* item = this->item("TestButtonItem");
    EXPECT_EQ(item->toolTip(), "Renamed");
    // The validator's title goes to the tooltip only; the button keeps showing no text.
    EXPECT_TRUE(dynamic_cast<ToolbarItemButton*>(item->view())->text().isEmpty());
}

TEST_F(ShellToolbarTest, PopupButtonShowsTheFirstEntryItsReceiverTakes)
{
    makeController();
    showWindow();
    auto* button = dynamic_cast<ToolbarItemPopupButton*>(item("TestPopupItem")->view());
    ASSERT_TRUE(button);
    // A zero popup delay is expected from the dictionary.
    EXPECT_EQ(button->menuPopupDelay(), 0.0);
    // With Draw refused, the button takes the next entry, Paint, whose receiver accepts it, and
    // stays enabled.
    responder.verdicts["onTestDraw:"] = false;
    postUpdate();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->action(), "onTestPaint:");
    // With both entry actions refused, no entry is taken and the button is disabled.
    responder.verdicts["onTestPaint:"] = false;
    postUpdate();
    EXPECT_FALSE(button->isEnabled());
}
